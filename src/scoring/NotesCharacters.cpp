#include "scoring/NotesCharacters.h"

bool isRefusedInNotes(char32_t c) {
    const bool directional = (c >= 0x202A && c <= 0x202E) ||  // embeddings, overrides
                             (c >= 0x2066 && c <= 0x2069) ||  // isolates
                             c == 0x200E || c == 0x200F ||    // left-to-right, right-to-left marks
                             c == 0x061C;                     // Arabic letter mark
    // The C0 and C1 control characters and DEL (Unicode's category Cc).
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    return directional || (control && c != U'\t' && c != U'\n' && c != U'\r');
}

bool isLineSeparatorInNotes(char32_t c) {
    return c == 0x2028 || c == 0x2029;
}
