// The field cleaners of the match-data exports, character by character.

#include "core/StringFunctions.h"
#include "core/Utilities.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

// Each row gives a field, the characters allowed beyond letters, digits and blanks, and the
// cleaned text expected. The rows show three rules: an allowed character is written twice,
// matching either case ("aA." with "a" gives "aaAA"); runs of blanks shrink to one; and the ends
// are trimmed.
TEST(TextCleaning, ToAlphanumericKeepsLettersDigitsBlanksAndAllowed) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const struct {
        QString text;
        QString allowed;
        QString result;
    } cases[] = {
        {QString::fromUtf8("  O'Brien (Zo\u00EB)  "), ".", QString::fromUtf8("OBrien Zo\u00EB")},
        {QString::fromUtf8("a\u2019b\u00D7c\u00A0d\te"), ".", QString::fromUtf8("a\u2019b\u00D7cde")},
        {"", ".", ""},
        {"1.5 cM, 2", ".", "1.5 cM 2"},
        {"New York, Ohio,,Kent", ",", "New York, Ohio,,Kent"},
        {"a b", " ", "a b"},
        {"aA.", "a", "aaAA"},
        {"x" + emoji + "y", ".", "x" + emoji + "y"},
        {"x" + emoji, emoji, "x" + emoji + emoji},
        {"tab\there  and   there", "", "tabhere and there"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The std::string forms are compared so that gtest can print both texts of a failing pair.
        EXPECT_EQ(StringFunctions::toAlphanumeric(c.text, c.allowed).toStdString(), c.result.toStdString());
    }
}

TEST(TextCleaning, NoEOLAndNoQuote) {
    // CR LF and a lone LF each become one semicolon, while a lone CR is dropped, so "a\r\nb\nc\rd"
    // gives "a;b;cd".
    EXPECT_EQ(StringFunctions::NoEOL("a\r\nb\nc\rd"), "a;b;cd");
    EXPECT_EQ(StringFunctions::NoEOL("plain"), "plain");
    // Both the apostrophe and the double quotes go, and the blank between the words stays.
    EXPECT_EQ(StringFunctions::NoQuote("O'Brien \"Jr\""), "OBrien Jr");
    EXPECT_EQ(StringFunctions::NoQuote("'\"'"), "");
    EXPECT_EQ(StringFunctions::NoQuote("plain"), "plain");
}

TEST(TextCleaning, RemoveDoubleSpacesShrinksRunsAndTrims) {
    EXPECT_EQ(Utilities::RemoveDoubleSpaces("    "), "");
    EXPECT_EQ(Utilities::RemoveDoubleSpaces(" a   b  c "), "a b c");
    EXPECT_EQ(Utilities::RemoveDoubleSpaces(" a b "), "a b");
}

} // namespace
