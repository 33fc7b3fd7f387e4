#pragma once
// Builds one CSV line field by field, comma between fields, in one growing buffer.

#include "core/App.h"
#include "core/TextRules.h"

#include <QString>

#include <cstdint>

class CsvLine {
public:
    explicit CsvLine(qsizetype expectedSize) { line_.reserve(expectedSize); }

    CsvLine& Text(const QString& value) { return add(TextRules::CsvField(value)); }
    CsvLine& OneDecimal(double value) { return add(TextRules::FormatOneDecimal(value)); }
    CsvLine& Whole(double value) { return add(TextRules::FormatWhole(value)); }
    CsvLine& Integer(std::int64_t value) { return add(TextRules::FormatInteger(value)); }
    QString Take() { return std::move(line_); }

private:
    CsvLine& add(const QString& field) {
        if (!first_)
            line_ += comma();
        first_ = false;
        line_ += field;
        return *this;
    }
    static QChar comma() {
        static const QChar c = App::Comma().at(0);
        return c;
    }
    QString line_;
    bool first_ = true;
};
