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
        EXPECT_EQ(Utf8CharacterCount(row.text), row.characters);
        EXPECT_EQ(Utf8PrefixBytes(row.text, 6), row.firstSixBytes);
    }
}

}  // namespace
