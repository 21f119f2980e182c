#pragma once
// What the results viewer decides about its text, apart from the box that shows it: the
// kind of file a save name asks for, the bytes a text file gets, what a report appended
// to the text adds, and what a print of an empty selection says.

#include <string>
#include <string_view>
#include <vector>

enum class SavedFormat {
    Text,  // the lines as they stand, each ended by CR LF
    Pdf,   // laid out as the printed pages
};

// A name ending in ".pdf", in any case, asks for a PDF document; any other for text.
SavedFormat savedFormatFor(std::string_view fileName);

// The text with each line feed made CR LF, as a text file of the viewer is saved.
std::string withCrLf(std::string_view text);

// The text that appending a report's lines adds: each line followed by a line feed,
// opened by one more when the text ends in a line the user typed into, so that the
// report starts on a line of its own.
std::string appendedText(const std::vector<std::string>& lines, bool endsInTypedLine);

inline const std::string NoSelectionMessage = "You have not selected any text.";
