#pragma once
// Reading a report's text back: its lines, how many columns each takes, and the lines of
// its notes block.

#include <sstream>
#include <string>
#include <vector>

#include "scoring/Utf8Characters.h"

inline std::vector<std::string> reportLinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The columns a line of letters, digits, blanks and punctuation takes (one each).
inline std::size_t columnsOf(const std::string& line) {
    return utf8CharacterCount(line);
}

// The line without the blanks at its end, which show nothing.
inline std::string withoutTrailingBlanks(std::string line) {
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// The notes block's lines: from the one that starts with the heading to the space line
// that ends the block.
inline std::vector<std::string> notesBlockOf(const std::string& report) {
    const std::vector<std::string> lines = reportLinesOf(report);
    std::vector<std::string> block;
    bool inBlock = false;
    for (const std::string& line : lines) {
        if (line.starts_with(" User's Notes: ")) {
            inBlock = true;
        } else if (inBlock && line == " ") {
            break;
        }
        if (inBlock) {
            block.push_back(line);
        }
    }
    return block;
}

// All that is not blank or a line break, in its order: the notes lose none of it to the
// lines they are laid out in.
inline std::string visibleCharacters(const std::string& text) {
    std::string kept;
    for (const char c : text) {
        if (c != ' ' && c != '\n' && c != '\t') {
            kept += c;
        }
    }
    return kept;
}
