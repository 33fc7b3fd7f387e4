#pragma once
// An independent RFC 4180 reader for checking written files: fields separated by commas, a field
// in double quotes may hold commas, line breaks and doubled quotes.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace Rfc4180 {

// Parses one record from `text` starting at `pos`; advances `pos` past its line end (LF or CR LF).
// Returns nothing when the record is malformed (a quote inside an unquoted field, an unclosed quote,
// text after a closing quote).
inline std::optional<QStringList> ReadRecord(const QString& text, qsizetype& pos) {
    QStringList fields;
    QString field;
    const qsizetype n = text.size();
    for (;;) {
        field.clear();
        if (pos < n && text[pos] == QLatin1Char('"')) {
            ++pos;
            for (;;) {
                if (pos >= n)
                    return std::nullopt;
                if (text[pos] == QLatin1Char('"')) {
                    if (pos + 1 < n && text[pos + 1] == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                field += text[pos++];
            }
            if (pos < n && text[pos] != QLatin1Char(',') && text[pos] != QLatin1Char('\n') &&
                text[pos] != QLatin1Char('\r'))
                return std::nullopt;
        } else {
            while (pos < n && text[pos] != QLatin1Char(',') && text[pos] != QLatin1Char('\n') &&
                   text[pos] != QLatin1Char('\r')) {
                if (text[pos] == QLatin1Char('"'))
                    return std::nullopt;
                field += text[pos++];
            }
        }
        fields << field;
        if (pos < n && text[pos] == QLatin1Char(',')) {
            ++pos;
            continue;
        }
        if (pos < n && text[pos] == QLatin1Char('\r')) {
            ++pos;
            if (pos < n && text[pos] == QLatin1Char('\n'))
                ++pos;
            else
                return std::nullopt; // a bare CR outside quotes is no line end here
        } else if (pos < n && text[pos] == QLatin1Char('\n')) {
            ++pos;
        }
        return fields;
    }
}

// Every record of a file's text, or nothing when any record is malformed.
inline std::optional<std::vector<QStringList>> ReadAll(const QString& text) {
    std::vector<QStringList> records;
    qsizetype pos = 0;
    while (pos < text.size()) {
        auto record = ReadRecord(text, pos);
        if (!record)
            return std::nullopt;
        records.push_back(*record);
    }
    return records;
}

} // namespace Rfc4180
