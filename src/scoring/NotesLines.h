#pragma once
// The User's Notes laid out as the lines of a fixed-pitch column, from their characters
// alone: the notes box wraps at the same number of columns in a fixed-pitch face, the
// report prints these lines under its "User's Notes:" heading, and the command line lays
// out its --notes so without a display or a font.
//
// Where a line may break follows the toolkit's line breaking for the characters notes are
// typed in, so that the box and the report break alike: after a run of blanks, after a
// hyphen or a slash before a letter, around a dash, before an ideograph, and inside a word
// only when the word is longer than a line. The toolkit lets a line's last blanks run past
// its end, where they show nothing; a printed line keeps only those within its width.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

constexpr std::size_t NotesTabColumns = 8;  // a tab reaches the next multiple of these columns

// The columns a character takes in a fixed-pitch line: 0 for one that joins the character
// before it (a combining accent, a joiner, a variation selector, a skin tone), 2 for a wide
// one (an ideograph, a Hangul syllable, most emoji), 1 for any other.
int characterCells(char32_t c);

// The notes' lines, each at most `columns` wide: their own line breaks, and the pieces a
// longer line wraps into. Tabs become the blanks up to their stop; no empty last line.
std::vector<std::string> notesLines(std::string_view notes, std::size_t columns);

// A line a box showed, as a printed line: its tabs made blanks, and the blanks that run past
// the width dropped (at its end first).
std::string fittedLine(std::string_view line, std::size_t columns);

// The notes' lines in the report: the lines the notes box showed where it gives them (as
// fittedLine prints them) and they are the notes' own text and each fits the width; else,
// for text the box wraps otherwise or wider (a character from a font of other widths), and
// wherever no box shows the notes, NotesLines.
std::vector<std::string> reportNotesLines(std::string_view notes,
                                          const std::vector<std::string>& shownLines,
                                          std::size_t columns);
