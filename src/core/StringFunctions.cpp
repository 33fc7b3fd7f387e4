#include "core/StringFunctions.h"

#include "core/App.h"
#include "core/TextRules.h"
#include "core/Utilities.h"
#include "platform/Runtime.h"

namespace StringFunctions {

void EndofExtract(std::int64_t count) {
    AppWindow& window = App::Instance().Window();
    const QString eol = platform::EndOfLine();
    if (count > 0)
        window.AppendNotes(QString::number(count) + QStringLiteral(" written"));
    window.AppendNotes(eol + QStringLiteral("----------") + eol);
}

QString NoEOL(const QString& text) {
    // Most values hold no line end: hand them back without a copy.
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('\n'))
            out += QLatin1Char(';');
        else if (c != QLatin1Char('\r'))
            out += c;
    }
    return out;
}

QString NoQuote(const QString& text) {
    // Most values hold no quote: hand them back without a copy.
    qsizetype first = 0;
    while (first < text.size() && text.at(first) != QLatin1Char('"') && text.at(first) != QLatin1Char('\''))
        ++first;
    if (first == text.size())
        return text;
    QString out;
    out.reserve(text.size());
    out.append(text.constData(), first);
    for (qsizetype i = first + 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('"') && c != QLatin1Char('\''))
            out += c;
    }
    return out;
}

namespace {
// `allowed` holds c, compared without regard to case as QString::contains compares.
bool isAllowed(const QString& allowed, const QChar* c, qsizetype len) {
    if (len != 1)
        return allowed.contains(QStringView(c, len), Qt::CaseInsensitive);
    const char32_t folded = QChar::toCaseFolded(static_cast<char32_t>(c->unicode()));
    for (QChar a : allowed)
        if (QChar::toCaseFolded(static_cast<char32_t>(a.unicode())) == folded)
            return true;
    return false;
}
} // namespace

QString toAlphanumeric(const QString& text, const QString& allowed) {
    const qsizetype n = text.size();
    // The tests below keep a character at most twice (one of the first five, then `allowed`, or
    // `allowed` and the blank), so twice the length is always room enough.
    QString result(n * 2, Qt::Uninitialized);
    QChar* out = result.data();
    const QChar* in = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        // One character is one code point: keep surrogate pairs together.
        qsizetype len = 1;
        char32_t code = in[i].unicode();
        if (in[i].isHighSurrogate() && i + 1 < n && in[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(in[i], in[i + 1]);
            len = 2;
        }
        int copies = 0;
        if (code >= '0' && code <= '9')
            ++copies;
        else if (code >= 65 && code <= 90)
            ++copies;
        else if (code >= 97 && code <= 122)
            ++copies;
        else if (code >= 192 && code <= 255)
            ++copies;
        else if (code > 255)
            ++copies;
        if (!allowed.isEmpty() && isAllowed(allowed, in + i, len))
            ++copies;
        if (code == ' ')
            ++copies;
        for (int k = 0; k < copies; ++k)
            for (qsizetype j = 0; j < len; ++j)
                *out++ = in[i + j];
        i += len - 1;
        platform::YieldPoint();
    }
    result.truncate(out - result.constData());
    return Utilities::RemoveDoubleSpaces(TextRules::Trim(result));
}

} // namespace StringFunctions
