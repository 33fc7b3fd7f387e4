/*
 * Each Text, OneDecimal, Whole or Integer call writes the separator unless it is the first field,
 * appends the formatted value, and returns the line so the calls chain. Take moves the buffer out.
 * The reserve size is only a starting size; a longer line grows.
 */
#pragma once
// Builds one CSV line field by field, comma between fields, in one growing buffer.

#include "core/App.h"
#include "core/TextRules.h"

#include <QString>

#include <cstdint>

class CsvLine {
public:
    explicit CsvLine(qsizetype expectedSize) { line_.reserve(expectedSize); }

    CsvLine& Text(const QString& value) {
        separate();
        line_ += TextRules::CsvField(value);
        return *this;
    }
    CsvLine& OneDecimal(double value) {
        separate();
        TextRules::AppendOneDecimal(line_, value);
        return *this;
    }
    CsvLine& Whole(double value) {
        separate();
        TextRules::AppendWhole(line_, value);
        return *this;
    }
    CsvLine& Integer(std::int64_t value) {
        separate();
        TextRules::AppendInteger(line_, value);
        return *this;
    }
    QString Take() { return std::move(line_); }

private:
    void separate() {
        if (!first_)
            line_ += comma();
        first_ = false;
    }
    static QChar comma() {
        // Only the first character of App::Comma() is used, read on the first call and kept from
        // then on.
        static const QChar c = App::Comma().at(0);
        return c;
    }
    QString line_;
    bool first_ = true;
};
