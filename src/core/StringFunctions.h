#pragma once

#include <QString>

#include <cstdint>

namespace StringFunctions {

// Closing lines of an export (and of the database-opening block) in the notes area.
void EndofExtract(std::int64_t count);
// CR LF and lone LF become ";", lone CR is removed.
QString NoEOL(const QString& text);
// Removes every double quote and apostrophe.
QString NoQuote(const QString& text);
// Keeps digits, letters, code points from 192 up, blanks and the characters of `allowed`; then
// trims and shrinks runs of blanks.
QString toAlphanumeric(const QString& text, const QString& allowed);

} // namespace StringFunctions
