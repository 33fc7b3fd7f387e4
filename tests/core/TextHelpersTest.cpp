/*
 * Checks the text helpers that exports use on their fields: stripping line breaks and quotes, the
 * alphanumeric cleaner, shrinking blanks, number formatting that ignores the locale, title casing,
 * trimming, CSV quoting, and the count line that closes an extract. Most checks are tables that
 * pair an input with its expected output and a label, which gtest prints when an expectation
 * fails. The number check switches both the C locale and Qt's default locale to German and sets
 * them back at its end. The EndofExtract fixture compares only the notes text that each call
 * appends.
 */
#include "support/AppTest.h"

#include "core/StringFunctions.h"
#include "core/TextRules.h"
#include "core/Utilities.h"
#include "platform/Runtime.h"

#include <QElapsedTimer>

#include <clocale>
#include <cmath>
#include <limits>

namespace {

// One table row: the label printed with a failed expectation, the text given to the helper, and
// the text it must return.
struct TextCase {
    const char* what;
    QString input;
    QString expected;
};

// Code point 160, the no-break space. ToAlphanumeric drops it, although it keeps ordinary blanks.
QString nbsp() {
    return QString(QChar(160));
}

} // namespace

TEST(TextHelpers, NoEOLNoQuoteDoubleQuote) {
    // "\r\n\n\r" gives ";;": the CR LF and the LF each become one semicolon, and the trailing CR
    // vanishes.
    const TextCase noEol[] = {
        {"crlf, lf and lone cr", "a\r\nb\nc\rd", "a;b;cd"},
        {"nothing to do", "plain", "plain"},
        {"only breaks", "\r\n\n\r", ";;"},
    };
    for (const auto& c : noEol)
        EXPECT_EQ(StringFunctions::NoEOL(c.input), c.expected) << c.what;
    // Only the ASCII apostrophe and the double quote are removed, so the typographic apostrophe
    // U+2019 passes through.
    const TextCase noQuote[] = {
        {"apostrophe and double quotes", "O'Brien \"Bob\"", "OBrien Bob"},
        {"apostrophe and double quotes around a suffix", "O'Brien \"Jr\"", "OBrien Jr"},
        {"typographic apostrophe kept", QString::fromUtf8("O\u2019Brien"), QString::fromUtf8("O\u2019Brien")},
        {"only quotes", "'\"'", ""},
        {"nothing to do", "plain", "plain"},
    };
    for (const auto& c : noQuote)
        EXPECT_EQ(StringFunctions::NoQuote(c.input), c.expected) << c.what;
    // DoubleQuote wraps the text without doubling the quotes inside it, unlike
    // TextRules::CsvQuoted further down: "a\"b" becomes "\"a\"b\"".
    EXPECT_EQ(Utilities::DoubleQuote(""), "\"\"");
    EXPECT_EQ(Utilities::DoubleQuote("a\"b"), "\"a\"b\"");
}

// These rows show a code-point threshold. Every character from 192 up is kept even when it is not
// a letter, for example the times sign (215), U+2019 and the full-width digit. The no-break space
// (160), the tab and the inverted question mark (191) are dropped. A character outside the BMP is
// kept or doubled as one unit, never split into its two QChar halves.
TEST(TextHelpers, ToAlphanumeric) {
    const QString emoji = QString::fromUtf8("\U0001F600");
    const struct {
        const char* what;
        QString input, allowed, expected;
    } cases[] = {
        {"apostrophe and parentheses dropped, ends trimmed", "  O'Brien (Zoë)  ", ".", "OBrien Zoë"},
        {"typographic apostrophe and times sign kept", QString::fromUtf8("O\u2019Neil \u00D7 2"), ".",
         QString::fromUtf8("O\u2019Neil \u00D7 2")},
        {"no-break space and tab dropped", "a" + nbsp() + "b\tc", ".", "abc"},
        {"kept and dropped within one word", QString::fromUtf8("a\u2019b\u00D7c\u00A0d\te"), ".",
         QString::fromUtf8("a\u2019b\u00D7cde")},
        {"empty", "", ".", ""},
        {"allowed characters kept once", "1.5, 2.5", ".", "1.5 2.5"},
        {"comma dropped next to letters and digits", "1.5 cM, 2", ".", "1.5 cM 2"},
        {"comma allowed", "Smith, Jones; Brown", ",", "Smith, Jones Brown"},
        {"allowed commas kept in a row", "New York, Ohio,,Kent", ",", "New York, Ohio,,Kent"},
        {"letter also allowed is doubled", "ab", "a", "aab"},
        {"allowed match ignores case", "aA", "a", "aaAA"},
        {"allowed match ignores case, the point dropped", "aA.", "a", "aaAA"},
        {"blank also allowed is doubled, then shrunk", "a b", " ", "a b"},
        {"runs of blanks shrink", "a    b", ".", "a b"},
        {"nothing allowed: tab dropped, runs of blanks shrink", "tab\there  and   there", "",
         "tabhere and there"},
        {"line breaks dropped", "a\r\nb", ",", "ab"},
        {"astral code point kept whole", QString::fromUtf8("x\U0001F600y"), ".",
         QString::fromUtf8("x\U0001F600y")},
        {"astral code point also allowed is doubled", "x" + emoji, emoji, "x" + emoji + emoji},
        {"full-width digits are not the numeric test but are above 255", QString::fromUtf8("\uFF11"), ".",
         QString::fromUtf8("\uFF11")},
        {"latin-1 letters from 192 kept, below dropped", QString::fromUtf8("\u00BF\u00C0\u00FF"), ".",
         QString::fromUtf8("\u00C0\u00FF")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringFunctions::toAlphanumeric(c.input, c.allowed), c.expected) << c.what;
}

TEST(TextHelpers, ContainsAndRemoveDoubleSpaces) {
    // Contains ignores case, since "ABC" holds "b". An empty text holds nothing.
    EXPECT_TRUE(Utilities::Contains("ABC", "b"));
    EXPECT_FALSE(Utilities::Contains("", "b"));
    EXPECT_FALSE(Utilities::Contains("abc", "d"));
    // Tabs and line feeds at the ends are trimmed too, not only blanks, and a field of blanks
    // alone comes back empty.
    const TextCase removeDoubleSpaces[] = {
        {"five blanks", "     ", ""},
        {"four blanks", "    ", ""},
        {"runs shrink, ends trimmed", "  a   b  c ", "a b c"},
        {"runs shrink after one leading blank", " a   b  c ", "a b c"},
        {"single blanks, ends trimmed", " a b ", "a b"},
        {"tab and line feed at the ends", "\ta  b\n", "a b"},
    };
    for (const auto& c : removeDoubleSpaces)
        EXPECT_EQ(Utilities::RemoveDoubleSpaces(c.input), c.expected) << c.what;
}

TEST(TextHelpers, LongFieldsTakeLinearTime) {
    QString big;
    // Every third piece is a pair of blanks and the rest are "x'", giving 200000 characters. Piece
    // 0 is blanks, so the field also starts with blanks and the leading trim is exercised.
    for (int i = 0; i < 100000; ++i)
        big += (i % 3 == 0) ? QStringLiteral("  ") : QStringLiteral("x'");
    QElapsedTimer timer;
    timer.start();
    const QString cleaned = StringFunctions::toAlphanumeric(big, ".");
    EXPECT_LT(timer.elapsed(), 2000);
    // Checking the result as well as the time shows that the fast run still shrank every run of
    // blanks and trimmed both ends.
    EXPECT_FALSE(cleaned.contains("  "));
    EXPECT_FALSE(cleaned.startsWith(' ') || cleaned.endsWith(' '));
}

TEST(TextRules, NumbersUseThePointWhateverTheLocale) {
    // The previous locale name is copied into a std::string, because a later setlocale call may
    // overwrite the buffer this pointer refers to. A null result falls back to "C".
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // may be missing; the rule must hold either way
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Ties go to the even digit: 0.25 gives "0.2", 1234567.25 gives "1234567.2" and 2.5 gives "2".
    // The double nearest 0.05 lies slightly above it, so it gives "0.1". No value switches to
    // exponent form: 1e20 is written out with all its digits.
    const struct {
        double value;
        const char* oneDecimal;
        const char* whole;
    } cases[] = {
        {12.34, "12.3", "12"}, {7, "7.0", "7"},
        {0, "0.0", "0"},       {1234567.25, "1234567.2", "1234567"},
        {0.05, "0.1", "0"},    {0.25, "0.2", "0"},
        {-3.96, "-4.0", "-4"}, {2.5, "2.5", "2"},
        {74.4, "74.4", "74"},  {1e20, "100000000000000000000.0", "100000000000000000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextRules::FormatOneDecimal(c.value), c.oneDecimal) << c.value;
        EXPECT_EQ(TextRules::FormatWhole(c.value), c.whole) << c.value;
    }
    // Infinity and NaN come out as lower-case words instead of digits.
    EXPECT_EQ(TextRules::FormatOneDecimal(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(TextRules::FormatOneDecimal(std::nan("")), "nan");
    // The smallest int64 must come out whole, even though its magnitude has no positive int64.
    EXPECT_EQ(TextRules::FormatInteger(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    // Qt's default goes back to the C locale, not to whatever default it had before the test.
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(TextRules, CaseTrimAndCsvFields) {
    const TextCase title[] = {
        {"words", "mary ann o'brien", "Mary Ann O'Brien"},
        {"upper rest lowered", "JOHN SMITH", "John Smith"},
        {"after digit no new word", "4th street", "4th Street"},
        {"hyphen starts a word", "anne-marie", "Anne-Marie"},
        {"accented", QString::fromUtf8("élodie ÇA"), QString::fromUtf8("Élodie Ça")},
        {"combining mark stays in word", QString::fromUtf8("zoe\u0308y"), QString::fromUtf8("Zoe\u0308y")},
        // Letters whose case is more than one character.
        {"dotted capital I lowers to i and a dot", QString::fromUtf8("DEM\u0130R ali"),
         QString::fromUtf8("Demi\u0307r Ali")},
        {"ligature starting a word", QString::fromUtf8("\uFB01ne"), "FIne"},
        {"ligature within a word stays", QString::fromUtf8("o\uFB01ce"), QString::fromUtf8("O\uFB01ce")},
        {"apostrophe n", QString::fromUtf8("\u0149"), QString::fromUtf8("\u02BCN")},
        {"sharp s only starting a word", QString::fromUtf8("\u00DFa STRA\u00DFE"),
         QString::fromUtf8("SSa Stra\u00DFe")},
        {"three characters, the rest lowered", QString::fromUtf8("\u0390\u0391"),
         QString::fromUtf8("\u0399\u0308\u0301\u03B1")},
        {"after a digit lowered", QString::fromUtf8("4\u0130"), QString::fromUtf8("4i\u0307")},
        {"beyond the BMP", QString::fromUtf8("\U00010428\U00010400"),
         QString::fromUtf8("\U00010400\U00010428")},
        {"empty", "", ""},
    };
    for (const auto& c : title)
        EXPECT_EQ(TextRules::TitleCase(c.input), c.expected) << c.what;
    // Upper also uses the full mapping, so "straße" gets one character longer.
    EXPECT_EQ(TextRules::Upper(QString::fromUtf8("straße")), QString::fromUtf8("STRASSE"));
    // The first character is a whole code point, two QChar for the emoji, and an empty text gives
    // an empty result.
    EXPECT_EQ(TextRules::FirstCharacter(QString::fromUtf8("\U0001F600x")), QString::fromUtf8("\U0001F600"));
    EXPECT_EQ(TextRules::FirstCharacter(""), "");
    // Trim removes the no-break space as well as the tab, CR and LF.
    EXPECT_EQ(TextRules::Trim(" \t\u00A0a b\r\n"), "a b");

    // A field is quoted only when it holds a comma, a double quote, a CR or a LF, and inner quotes
    // are then doubled. An empty field stays empty, whereas CsvQuoted always writes the two
    // quotes.
    const TextCase csv[] = {
        {"plain", "Smith", "Smith"},
        {"comma", "Smith, John", "\"Smith, John\""},
        {"quote", "5\" tall", "\"5\"\" tall\""},
        {"cr", "a\rb", "\"a\rb\""},
        {"lf", "a\nb", "\"a\nb\""},
        {"apostrophe needs nothing", "O'Brien", "O'Brien"},
        {"empty", "", ""},
    };
    for (const auto& c : csv)
        EXPECT_EQ(TextRules::CsvField(c.input), c.expected) << c.what;
    EXPECT_EQ(TextRules::CsvQuoted(""), "\"\"");
    EXPECT_EQ(TextRules::CsvQuoted("a\"b"), "\"a\"\"b\"");
}

class EndofExtractTest : public AppTest {
protected:
    // The base set-up runs first, then UseRecordingWindow, whose notes text the test reads through
    // Notes().
    void SetUp() override {
        AppTest::SetUp();
        UseRecordingWindow();
    }
};

// A count above zero gives an "N written" line. Zero and negative counts give only the line end.
// Both are followed by ten dashes and a line end.
TEST_F(EndofExtractTest, CountLineOnlyAboveZero) {
    const QString eol = platform::EndOfLine();
    const struct {
        std::int64_t count;
        QString expected;
    } cases[] = {
        {57, "57 written" + eol + "----------" + eol},
        {1, "1 written" + eol + "----------" + eol},
        {0, eol + "----------" + eol},
        {-1, eol + "----------" + eol},
        {1234567, "1234567 written" + eol + "----------" + eol},
    };
    for (const auto& c : cases) {
        // The notes text from before the call is kept, so that only the part this call appended is
        // compared, and a check follows that the earlier part was left untouched.
        const QString before = Notes();
        StringFunctions::EndofExtract(c.count);
        EXPECT_EQ(Notes().mid(before.size()), c.expected) << c.count;
        EXPECT_TRUE(Notes().startsWith(before));
    }
}
