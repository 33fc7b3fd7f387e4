#include "core/TextRules.h"

#include <QList>

#include <charconv>
#include <cmath>
#include <cstring>

namespace TextRules {

QString Trim(const QString& text) {
    qsizetype start = 0, end = text.size();
    while (start < end && text.at(start).isSpace())
        ++start;
    while (end > start && text.at(end - 1).isSpace())
        --end;
    if (start == 0 && end == text.size())
        return text;
    return text.mid(start, end - start);
}

bool IsBlank(QByteArrayView utf8) {
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) // a blank beyond ASCII, such as a no-break space, needs decoding
            return Trim(QString::fromUtf8(utf8)).isEmpty();
        if (byte != ' ' && (byte < '\t' || byte > '\r'))
            return false;
    }
    return true;
}

QString Upper(const QString& text) {
    return text.toUpper();
}

namespace {
// Appends the full upper or lower case of one letter. QChar's answer is exact when it changes the
// letter; when it does not, the letter either has no other case or has one of several characters
// (ß, ﬁ, İ), and only QString's conversion writes those.
void appendCase(QList<uint>& out, char32_t letter, bool upper) {
    const char32_t simple = upper ? QChar::toUpper(letter) : QChar::toLower(letter);
    if (simple != letter || letter < 0x80) {
        out.append(simple);
        return;
    }
    const auto units = QChar::fromUcs4(letter);
    // No copy of the letter and, when it stays as it is, no copy of the answer either.
    const QString one = QString::fromRawData(reinterpret_cast<const QChar*>(units.chars), units.size());
    const QString cased = upper ? one.toUpper() : one.toLower();
    if (cased == one)
        out.append(letter);
    else
        out.append(cased.toUcs4());
}
} // namespace

QString TitleCase(const QString& text) {
    const QList<uint> codes = text.toUcs4();
    QList<uint> out;
    out.reserve(codes.size());
    bool inWord = false;
    for (uint c : codes) {
        const char32_t cp = static_cast<char32_t>(c);
        if (QChar::isLetter(cp)) {
            appendCase(out, cp, !inWord);
            inWord = true;
        } else {
            out.append(c);
            // Combining marks belong to the letter before them.
            if (!QChar::isMark(cp))
                inWord = QChar::isDigit(cp);
        }
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(out.constData()), out.size());
}

QString FirstCharacter(const QString& text) {
    if (text.isEmpty())
        return text;
    if (text.at(0).isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate())
        return text.left(2);
    return text.left(1);
}

namespace {
// Fills `buf` and returns the length; NaN and infinities are written as C's printf writes them.
qsizetype formatFixed(char (&buf)[400], double value, int decimals) {
    const char* special = nullptr;
    if (std::isnan(value))
        special = std::signbit(value) ? "-nan" : "nan";
    else if (std::isinf(value))
        special = value < 0 ? "-inf" : "inf";
    if (special) {
        const qsizetype n = static_cast<qsizetype>(std::strlen(special));
        std::memcpy(buf, special, static_cast<size_t>(n));
        return n;
    }
    auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return result.ptr - buf;
}

QString formatFixed(double value, int decimals) {
    char buf[400];
    return QString::fromLatin1(buf, formatFixed(buf, value, decimals));
}

void appendFixed(QString& out, double value, int decimals) {
    char buf[400];
    out.append(QLatin1StringView(buf, formatFixed(buf, value, decimals)));
}
} // namespace

QString FormatOneDecimal(double value) {
    return formatFixed(value, 1);
}

QString FormatWhole(double value) {
    return formatFixed(value, 0);
}

QString FormatInteger(std::int64_t value) {
    return QString::number(value);
}

void AppendOneDecimal(QString& out, double value) {
    appendFixed(out, value, 1);
}

void AppendWhole(QString& out, double value) {
    appendFixed(out, value, 0);
}

void AppendInteger(QString& out, std::int64_t value) {
    char buf[24];
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    out.append(QLatin1StringView(buf, result.ptr - buf));
}

QString CsvField(const QString& text) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u',' || u == u'"' || u == u'\r' || u == u'\n')
            return CsvQuoted(text);
        if (u == 0)
            return CsvField(QString(text).remove(QChar(0)));
    }
    return text;
}

QString CsvQuoted(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (QChar c : text) {
        if (c == QLatin1Char('"'))
            out += QLatin1Char('"');
        if (c.unicode() != 0)
            out += c;
    }
    out += QLatin1Char('"');
    return out;
}

} // namespace TextRules
