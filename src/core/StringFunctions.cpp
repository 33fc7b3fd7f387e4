#include "core/StringFunctions.h"

#include "core/TextRules.h"
#include "core/Utilities.h"
#include "platform/Runtime.h"
#include "ui/Main.h"

namespace StringFunctions {

void EndofExtract(std::int64_t count) {
    auto& notes = Main::Instance().Notes();
    const QString eol = platform::EndOfLine();
    if (count > 0)
        notes.AppendText(QString::number(count) + QStringLiteral(" written"));
    notes.AppendText(eol + QStringLiteral("----------") + eol);
}

QString NoEOL(const QString& text) {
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
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c != QLatin1Char('"') && c != QLatin1Char('\''))
            out += c;
    return out;
}

QString toAlphanumeric(const QString& text, const QString& allowed) {
    QString result;
    result.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        // One character is one code point: keep surrogate pairs together.
        qsizetype len = 1;
        char32_t code = text.at(i).unicode();
        if (text.at(i).isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            len = 2;
        }
        const QStringView c(text.constData() + i, len);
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
        if (!allowed.isEmpty() && allowed.contains(c, Qt::CaseInsensitive))
            ++copies;
        if (code == ' ')
            ++copies;
        for (int k = 0; k < copies; ++k)
            result += c;
        i += len - 1;
        platform::YieldPoint();
    }
    return Utilities::RemoveDoubleSpaces(TextRules::Trim(result));
}

} // namespace StringFunctions
