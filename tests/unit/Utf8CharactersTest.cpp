/*
 * Table-driven checks of UTF-8 measuring: one test counts code points and finds the byte where six
 * of them end, the other finds where well-formed text stops. Each loop passes a row's text to two
 * functions, so both answers are checked against the same bytes.
 */
#include "scoring/Utf8Characters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8Characters, CountsCodePointsAndCutsOnlyBetweenThem) {
    // A hex escape takes in every hex digit after it, so the emoji row splits its literal before
    // "6"; joined, \x806 would be one escape.
    const struct {
        const char* name;
        std::string text;
        std::size_t characters;
        std::size_t firstSixBytes;
    } rows[] = {
        {"empty", "", 0, 0},
        {"digits", "1234567", 7, 6},
        {"two-byte letters", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4", 7, 12},
        {"an emoji among digits",
         "12345\xF0\x9F\x98\x80"
         "6",
         7, 9},
        {"fewer than six", "1\xE2\x82\xAC", 2, 4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(utf8CharacterCount(row.text), row.characters);
        // The limit counts characters, the result bytes: five digits and a four-byte emoji give 5
        // + 4 = 9.
        EXPECT_EQ(utf8PrefixBytes(row.text, 6), row.firstSixBytes);
    }
}

// The bytes before the first that is not well-formed UTF-8: the whole text where it all is.
TEST(Utf8Characters, ValidUtf8IsWellFormedOnly) {
    const struct {
        const char* name;
        std::string text;
        std::size_t validBytes;
    } rows[] = {
        {"empty", "", 0},
        {"ASCII", "notes", 5},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 9},
        {"the last code point", "\xF4\x8F\xBF\xBF", 4},
        {"a Latin-1 byte", "caf\xE9", 3},
        {"a stray continuation byte", "\x80", 0},
        {"a sequence cut short", "ab\xE2\x82", 2},
        {"a sequence cut by the next character",
         "\xE2\x82"
         "a",
         0},
        {"an overlong slash", "\xC0\xAF", 0},
        {"an overlong three-byte form", "\xC3\xA9\xE0\x80\xAF", 2},
        {"a surrogate", "\xED\xA0\x80", 0},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0},
        {"a byte no sequence starts with", "\xFF", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(utf8ValidPrefixBytes(row.text), row.validBytes);
        // Derived from the prefix: 3 valid bytes of 4 is false, 0 of 0 true.
        EXPECT_EQ(isValidUtf8(row.text), row.validBytes == row.text.size());
    }
}

}  // namespace
