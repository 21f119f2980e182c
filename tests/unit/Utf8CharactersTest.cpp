#include "scoring/Utf8Characters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8Characters, CountsCodePointsAndCutsOnlyBetweenThem) {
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
        EXPECT_EQ(utf8PrefixBytes(row.text, 6), row.firstSixBytes);
    }
}

TEST(Utf8Characters, ValidUtf8IsWellFormedOnly) {
    const struct {
        const char* name;
        std::string text;
        bool valid;
    } rows[] = {
        {"empty", "", true},
        {"ASCII", "notes", true},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true},
        {"the last code point", "\xF4\x8F\xBF\xBF", true},
        {"a Latin-1 byte", "caf\xE9", false},
        {"a stray continuation byte", "\x80", false},
        {"a sequence cut short", "\xE2\x82", false},
        {"a sequence cut by the next character",
         "\xE2\x82"
         "a",
         false},
        {"an overlong slash", "\xC0\xAF", false},
        {"an overlong three-byte form", "\xE0\x80\xAF", false},
        {"a surrogate", "\xED\xA0\x80", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
        {"a byte no sequence starts with", "\xFF", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(isValidUtf8(row.text), row.valid);
    }
}

}  // namespace
