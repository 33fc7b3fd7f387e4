// Properties of the text helpers and of the CSV field rule under arbitrary input.

#include "FuzzInput.h"

#include "core/StringFunctions.h"
#include "core/Utilities.h"

using Fuzz::Check;

namespace {

bool blankAtAnEnd(const QString& text) {
    return !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
}

qsizetype codePoints(const QString& text) {
    return text.toUcs4().size();
}

QList<uint> neitherLetterNorMark(const QString& text) {
    QList<uint> out;
    for (const uint c : text.toUcs4())
        if (!QChar::isLetter(c) && !QChar::isMark(c))
            out.append(c);
    return out;
}

// Whether each letter's upper and lower case, as Qt converts a string, is one code point.
bool casesAreSingle(const QString& text) {
    for (const uint c : text.toUcs4()) {
        if (!QChar::isLetter(c))
            continue;
        const QString letter = QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
        if (codePoints(letter.toUpper()) != 1 || codePoints(letter.toLower()) != 1)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const QString allowed = (data[0] & 1) ? QStringLiteral(",") : QStringLiteral(".");
    Fuzz::Input in(data + 1, size - 1);
    const QString text = in.Text();
    const QString other = in.Text();

    // Letters, digits, blanks and the allowed characters only; no double blank, no outer blank.
    const QString alnum = StringFunctions::toAlphanumeric(text, allowed);
    Check(!alnum.contains(QStringLiteral("  ")));
    Check(!blankAtAnEnd(alnum));
    for (const uint c : alnum.toUcs4())
        Check((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 192 ||
              c == ' ' ||
              allowed.contains(QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1),
                               Qt::CaseInsensitive));

    const QString noEol = StringFunctions::NoEOL(text);
    Check(!noEol.contains(QLatin1Char('\r')) && !noEol.contains(QLatin1Char('\n')));
    Check(noEol == QString(text).remove(QLatin1Char('\r')).replace(QLatin1Char('\n'), QLatin1Char(';')));

    const QString noQuote = StringFunctions::NoQuote(text);
    Check(noQuote == QString(text).remove(QLatin1Char('"')).remove(QLatin1Char('\'')));

    const QString single = Utilities::RemoveDoubleSpaces(text);
    Check(!single.contains(QStringLiteral("  ")) && !blankAtAnEnd(single));
    Check(Utilities::RemoveDoubleSpaces(single) == single);

    Check(Utilities::Contains(text, text) == !text.isEmpty() && !Utilities::Contains(QString(), other));
    (void)Utilities::DoubleQuote(text);

    const QString trimmed = TextRules::Trim(text);
    Check(!blankAtAnEnd(trimmed) && text.contains(trimmed));
    // Title case changes letters only. A letter may become several code points ("ß" starting a
    // word gives "SS", "İ" gives "i" and a dot above), all letters and marks, so whatever is
    // neither stays as it was and in its order, and nothing is lost.
    const QString titled = TextRules::TitleCase(text);
    Check(neitherLetterNorMark(titled) == neitherLetterNorMark(text));
    Check(codePoints(titled) >= codePoints(text));
    if (casesAreSingle(text)) {
        // Then every code point keeps its place, a letter stays a letter, and a second pass finds
        // every word already cased.
        const QList<uint> before = text.toUcs4(), after = titled.toUcs4();
        Check(before.size() == after.size());
        for (qsizetype i = 0; i < before.size() && i < after.size(); ++i)
            Check(after[i] == before[i] || (QChar::isLetter(before[i]) && QChar::isLetter(after[i])));
        Check(TextRules::TitleCase(titled) == titled);
    }
    const QString first = TextRules::FirstCharacter(text);
    Check(text.startsWith(first) && codePoints(first) == (text.isEmpty() ? 0 : 1));
    (void)TextRules::Upper(text);

    // Fields split at a control character read back, minus NUL characters, from one CSV line.
    const QStringList fields = text.split(QChar(0x1E));
    QStringList written, expected;
    for (const QString& f : fields) {
        written << TextRules::CsvField(f);
        expected << Fuzz::Written(f);
    }
    const QString line = written.join(QLatin1Char(',')) + QStringLiteral("\n");
    qsizetype pos = 0;
    const auto back = Rfc4180::ReadRecord(line, pos);
    Check(back.has_value() && *back == expected && pos == line.size());
    Check(!line.contains(QChar(0)));
    // An always quoted field reads back the same way.
    pos = 0;
    const QString quoted = TextRules::CsvQuoted(text) + QStringLiteral("\n");
    const auto one = Rfc4180::ReadRecord(quoted, pos);
    Check(one.has_value() && *one == QStringList{Fuzz::Written(text)} && pos == quoted.size());
    return 0;
}
