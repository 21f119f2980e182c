/*
 * Checks isRefusedInNotes, which decides for one character at a time whether the notes may hold
 * it, against a table of code points and expected answers. Refused characters stand beside close
 * neighbours that must pass, so a rule that covers too broad a range fails here.
 */
#include "scoring/NotesCharacters.h"

#include <gtest/gtest.h>

namespace {

// The one list the notes box and the command line both ask.
TEST(NotesCharacters, RefusesControlAndTextDirectionCharactersOnly) {
    const struct {
        const char* name;
        char32_t c;
        // True for a character the notes must not hold. U+200E is refused while U+200D, one code
        // point below it, passes, so the two cannot share one range.
        bool refused;
    } rows[] = {
        {"a letter", U'a', false},
        {"an accented letter", U'\u00E9', false},
        {"a combining accent", U'\u0301', false},
        {"tab", U'\t', false},
        {"line feed", U'\n', false},
        {"carriage return", U'\r', false},
        {"NUL", U'\0', true},
        {"escape", U'\x1B', true},
        {"DEL", U'\x7F', true},
        {"a C1 control", U'\u0085', true},
        {"left-to-right embedding", U'\u202A', true},
        {"right-to-left override", U'\u202E', true},
        {"first strong isolate", U'\u2068', true},
        {"pop directional isolate", U'\u2069', true},
        {"left-to-right mark", U'\u200E', true},
        {"right-to-left mark", U'\u200F', true},
        {"Arabic letter mark", U'\u061C', true},
        {"zero width joiner, of emoji sequences", U'\u200D', false},
        {"zero width non-joiner, of Persian words", U'\u200C', false},
        {"line separator, taken as a line break", U'\u2028', false},
        {"an Arabic letter", U'\u0628', false},
        {"an emoji", U'\U0001F600', false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(isRefusedInNotes(row.c), row.refused);
    }
}

}  // namespace
