#pragma once
// Text and number rules shared by every record and cleaning step, so that all files agree.

#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace TextRules {

// Trim characters for which QChar::isSpace holds.
QString Trim(const QString& text);
// Whether UTF-8 text holds nothing but what Trim removes; bytes that are not UTF-8 are no blank.
bool IsBlank(QByteArrayView utf8);
// Unicode upper case, independent of the user's locale.
QString Upper(const QString& text);
// Upper-cases the first letter of each word and lower-cases the rest; a word starts at a letter
// that follows neither a letter nor a digit. A letter whose case is several characters becomes
// all of them: "ß" starting a word gives "SS", "İ" within one gives "i" and U+0307.
QString TitleCase(const QString& text);
// First code point of the text (empty stays empty).
QString FirstCharacter(const QString& text);
// Pattern "0.0": as C's "%.1f", with "." whatever the locale.
QString FormatOneDecimal(double value);
// Pattern "0": as C's "%.0f".
QString FormatWhole(double value);
QString FormatInteger(std::int64_t value);
// The same three, appended to `out` without a text of their own (lines built field by field).
void AppendOneDecimal(QString& out, double value);
void AppendWhole(QString& out, double value);
void AppendInteger(QString& out, std::int64_t value);
// A CSV field: written as it stands unless it holds a comma, a double quote, a CR or a LF; then
// it goes between double quotes with inner double quotes doubled. NUL characters are left out of
// both: many readers take a NUL byte for the end of the text and would lose the rest of the line.
QString CsvField(const QString& text);
// Always between double quotes, inner double quotes doubled.
QString CsvQuoted(const QString& text);

} // namespace TextRules
