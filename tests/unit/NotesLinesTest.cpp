// The User's Notes as lines of a fixed-pitch column, from their characters alone: where a
// line breaks, what a character takes, and what a printed line keeps of a line's blanks.
#include "scoring/NotesLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each case gives notes, a width and the full list of lines expected. Blanks at a break stay on
// the line they end as far as the width allows: at 10 columns, "abcdefgh    ij" keeps two of its
// four blanks and "ij" starts the next line.
TEST(NotesLines, BreakWhereTheBoxBreaks) {
    const struct {
        const char* name;
        std::string notes;
        // Columns, not bytes or characters: five ideographs of two columns each fill a width of
        // 10, though they are 15 bytes of UTF-8.
        std::size_t columns;
        // An empty string here is an empty line of the notes, while an empty list means no line at
        // all. "a\n\nb\n" gives three lines, as the final line break opens no fourth.
        std::vector<std::string> lines;
    } cases[] = {
        {"no notes, no lines", "", 10, {}},
        {"words that fit", "ab cd", 10, {"ab cd"}},
        {"a word that does not fit begins the next line", "abcd efgh ij", 10, {"abcd efgh ", "ij"}},
        {"blanks past the line's end are not printed", "abcdefgh    ij", 10, {"abcdefgh  ", "ij"}},
        {"a word longer than a line is cut, on lines of its own",
         "ab cdefghijklmnop",
         10,
         {"ab ", "cdefghijkl", "mnop"}},
        {"blanks that begin a paragraph stay with its first word",
         "   abcdefghij",
         10,
         {"   abcdefg", "hij"}},
        {"after a hyphen before a letter", "aaa re-test", 10, {"aaa re-", "test"}},
        {"not inside a date", "aaaaaa 2024-05-01", 10, {"aaaaaa ", "2024-05-01"}},
        {"after a slash before a letter", "aaaa and/or", 10, {"aaaa and/", "or"}},
        {"not inside a number", "aaaaaaa 1/2", 10, {"aaaaaaa ", "1/2"}},
        {"not inside a number across a blank", "aa2 /8bc", 5, {"aa2 ", "/8bc"}},
        {"a digit that begins the paragraph begins no number", "2 /8bc", 5, {"2 /", "8bc"}},
        {"not before closing punctuation", "aaaaaaa b!?", 10, {"aaaaaaa ", "b!?"}},
        {"not after an opening bracket", "aaaaaa (bc)", 10, {"aaaaaa ", "(bc)"}},
        {"before a dash", "aaaaaaaaaa\u2014b", 10, {"aaaaaaaaaa", "\u2014b"}},
        {"after a dash", "aaaaaaaa\u2014bb", 10, {"aaaaaaaa\u2014", "bb"}},
        {"the notes' own line breaks and empty lines; none added at the end",
         "a\n\nb\n",
         10,
         {"a", "", "b"}},
        {"accents that join their letter take no column",
         "Rene\u0301e Zoe\u0308 Jose\u0301",
         10,
         {"Rene\u0301e Zoe\u0308 ", "Jose\u0301"}},
        {"ideographs take two columns and break between them",
         "\u65E5\u672C\u8A9E\u306E\u30E1\u30E2\u3067\u3059",
         10,
         {"\u65E5\u672C\u8A9E\u306E\u30E1", "\u30E2\u3067\u3059"}},
        {"a flag and a family are one picture each, two columns wide",
         "\U0001F1E9\U0001F1EA\U0001F468\u200D\U0001F469\u200D\U0001F467abc",
         4,
         {"\U0001F1E9\U0001F1EA\U0001F468\u200D\U0001F469\u200D\U0001F467", "abc"}},
        {"a tab reaches its stop, as blanks", "a\tbc\td", 20, {"a       bc      d"}},
        {"a line of the report's width",
         std::string(86, 'w') + " " + std::string(3, 'v'),
         86,
         {std::string(86, 'w'), "vvv"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(notesLines(c.notes, c.columns), c.lines);
    }
}

// Takes each code point alone. A flag's two letters add up to its width, 1 + 1 = 2, but three
// emoji joined by U+200D would add up to 6 where notesLines gives the family two columns, so
// wrapping cannot just add these values for joined pictures.
TEST(NotesLines, CellsOfACharacter) {
    const struct {
        const char* name;
        char32_t c;
        // 0 is for a character that joins its neighbour, as an accent, a skin tone or a Hangul
        // vowel jamo does; 2 is for a wide one.
        int cells;
    } cases[] = {
        {"a letter", U'a', 1},
        {"a blank", U' ', 1},
        {"a Greek letter with tonos", U'\u03AC', 1},
        {"a combining acute accent", U'\u0301', 0},
        {"a combining dot below (Vietnamese)", U'\u0323', 0},
        {"the zero-width joiner", U'\u200D', 0},
        {"an emoji variation selector", U'\uFE0F', 0},
        {"a skin tone", U'\U0001F3FD', 0},
        {"an ideograph", U'\u65E5', 2},
        {"a Hangul syllable", U'\uAC00', 2},
        {"a Hangul vowel jamo", U'\u1161', 0},
        {"a fullwidth letter", U'\uFF21', 2},
        {"an emoji", U'\U0001F600', 2},
        {"a letter of a regional-indicator pair", U'\U0001F1E9', 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(characterCells(c.c), c.cells);
    }
}

// Here the width is 10 and tab stops are eight columns apart, so "ab" and a tab become "ab" and
// six blanks before "c". A line that is too wide loses blanks, not text: twelve blanks before "x"
// shrink to nine.
TEST(NotesLines, PrintedLinesKeepTheirBlanksWithinTheWidth) {
    const struct {
        const char* name;
        std::string line;
        std::string printed;
    } cases[] = {
        {"a line that fits", "ab  ", "ab  "},
        {"blanks at the end past the width", "abcdefgh    ", "abcdefgh  "},
        {"more blanks before the text than a line holds", std::string(12, ' ') + "x",
         std::string(9, ' ') + "x"},
        {"a tab, as blanks to its stop", "ab\tc", "ab      c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fittedLine(c.line, 10), c.printed);
    }
}

// However long, in whatever characters, no line is wider than asked, and no character is
// lost to the wrapping but the blanks that ran past a line's end.
TEST(NotesLines, NoLineWiderThanItsColumns) {
    std::string notes;
    // The pieces differ in bytes, characters and columns. One word has both a combining accent and
    // a precomposed letter, and the 40 letters exceed the two smaller widths, so they must be cut.
    const std::string pieces[] = {
        "word ", "follow-up ", "\u65E5\u672C ", "e\u0301t\u00E9 ", std::string(40, 'x'), "1/2, ",
        "\t",    "  "};
    // As 7 and 8 share no factor, the index visits all eight pieces before it repeats: 0, 7, 6, 5,
    // 4, 3, 2, 1. The order is fixed, so a failure can be repeated.
    for (int i = 0; notes.size() < 2000; ++i) {
        notes += pieces[(i * 7) % 8];
    }
    // Strips what wrapping may drop or change, so the text before and after can be compared. Going
    // byte by byte works because the bytes of a multi-byte UTF-8 character are 0x80 or above and
    // cannot equal a blank, tab or line break.
    const auto visible = [](const std::string& text) {
        std::string kept;
        for (const char c : text) {
            if (c != ' ' && c != '\t' && c != '\n') {
                kept += c;
            }
        }
        return kept;
    };
    for (const std::size_t columns : {5U, 10U, 86U}) {
        SCOPED_TRACE(columns);
        const std::vector<std::string> lines = notesLines(notes, columns);
        std::string joined;
        for (const std::string& line : lines) {
            joined += line;
        }
        // Compares the text in order, so a lost, doubled or moved character fails.
        EXPECT_EQ(visible(joined), visible(notes));
        for (const std::string& line : lines) {
            std::size_t cells = 0;
            for (std::size_t i = 0; i < line.size();) {
                const auto lead = static_cast<unsigned char>(line[i]);
                // The lead byte gives the length of a UTF-8 character. This relies on each line
                // being valid UTF-8, cut between characters and not inside one.
                const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
                // The shifted mask keeps the lead byte's own bits: 0x1F for two bytes, 0x0F for
                // three, 0x07 for four. For the bytes E6 97 A5 the value grows from 6 to 0x197 to
                // 0x65E5.
                char32_t c = length == 1 ? lead : lead & (0x3FU >> (length - 1));
                for (std::size_t k = 1; k < length; ++k) {
                    c = (c << 6U) | (static_cast<unsigned char>(line[i + k]) & 0x3FU);
                }
                // Adding up single characters gives the line's width here because the pieces hold
                // no joined emoji.
                cells += static_cast<std::size_t>(characterCells(c));
                i += length;
            }
            EXPECT_LE(cells, columns) << line;
        }
    }
}

}  // namespace
