#pragma once
// Golden files under tests/data, and the comparison of printed text with expected text.

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// The golden files are read from the source tree, or from a copy of them that
// TEST_DATA_DIR names at run time (for a user who may not read the source tree).
inline std::string fixturePath(const std::string& name) {
    const char* copy = std::getenv("TEST_DATA_DIR");
    const std::string folder = copy != nullptr && *copy != '\0' ? copy : TEST_DATA_DIR;
    return folder + "/" + name;
}

inline std::string readFixture(const std::string& name) {
    std::ifstream file(fixturePath(name), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The parts one after another (appended: GCC 12 warns falsely on a literal + a string).
inline std::string joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts) {
        text += part;
    }
    return text;
}

// The report's lines as the viewer holds them and the golden files keep them: each line
// ended by a line feed.
inline std::string reportText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// The words of each line that holds any, in order: text extracted from a PDF keeps the
// words and lines but not every blank between columns.
inline std::vector<std::string> wordsOfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        std::istringstream words(line);
        std::string joined;
        for (std::string word; words >> word;) {
            joined += (joined.empty() ? "" : " ") + word;
        }
        if (!joined.empty()) {
            lines.push_back(joined);
        }
    }
    return lines;
}
