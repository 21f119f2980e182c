#pragma once
// What the User's Notes hold, wherever they are typed: in the worksheet's notes box or on
// the command line. Both take the same characters, so that one report follows from the
// same notes either way.

constexpr int NotesMaxLength = 250;  // characters (code points)

// True for the characters the notes never take: control characters other than the tab
// and the line breaks (NUL, escape, DEL and the like would pass into the saved report), and
// the text-direction characters: the explicit embeddings, overrides and isolates, which
// would reorder the report's text around them ("evil.exe" shown as "exe.live"), and the
// marks (left-to-right, right-to-left, Arabic letter mark), invisible too, which change
// the order of the punctuation and spaces beside them.
bool isRefusedInNotes(char32_t c);

// True for the line and paragraph separators (U+2028, U+2029), which the notes take as the
// line feed that Return types: the report, the saved file and the clipboard know no other.
bool isLineSeparatorInNotes(char32_t c);
