/*
 * Turns scores into a line of text and back, and keeps that line in a file. Saving runs through
 * entriesFileText and writeEntriesFile; restoring runs through readEntries, which cuts the text at
 * separators and has convertNumber judge each piece. The free functions share no state, and
 * EntriesFile adds only the remembered folder and file name. An empty folder name stands for the
 * working folder throughout.
 */
#include "scoring/EntriesFile.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include "platform/FileIo.h"
#include "platform/NumberFormat.h"
#include "scoring/WorksheetRows.h"

namespace {

// Ctrl-Z (SUB), the end-of-file mark of DOS text files: editors and copy tools of that
// line put it after the last line and left whatever followed it in the file's last block
// (often the rest of a buffer). A file that passed through one reads as it did there.
constexpr char EndOfData = 26;
// The longest shortest-form double has 24 characters, so numbers the program wrote are not cut. A
// run of 70 digits would read as two fields, of 64 and 6.
constexpr std::size_t MaxNumberLength = 64;  // longer runs are cut; the rest reads next

bool isSeparator(char c) {
    // Where char is signed, bytes from 128 up are negative and would pass as separators without
    // the cast.
    return static_cast<unsigned char>(c) <= 32;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Sign, digits, optionally a point and digits, optionally an exponent with a sign and
// digits; nothing else.
bool matchesNumberGrammar(std::string_view text) {
    std::size_t i = 0;
    // Returns `start` itself when no digit stands there, which is how the callers below notice a
    // missing digit.
    const auto digitsFrom = [&](std::size_t start) {
        std::size_t end = start;
        while (end < text.size() && isDigit(text[end])) {
            ++end;
        }
        return end;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::size_t end = digitsFrom(i);
    if (end == i) {
        return false;
    }
    i = end;
    if (i < text.size() && text[i] == '.') {
        end = digitsFrom(i + 1);
        if (end == i + 1) {
            return false;
        }
        i = end;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        end = digitsFrom(i);
        if (end == i) {
            return false;
        }
        i = end;
    }
    // Anything left over refuses the text. "100" and "-1.5e+3" pass; "5.", ".5", "1e" and "12x" do
    // not.
    return i == text.size();
}

// The grammar is checked first because from_chars alone would also take "inf", "nan", "5." and
// ".5", or stop quietly at the first odd character.
std::optional<double> convertNumber(std::string_view text) {
    if (!matchesNumberGrammar(text)) {
        return std::nullopt;
    }
    // The grammar has refused empty text, so there is a first character, and "+-5" cannot get this
    // far.
    if (text.front() == '+') {
        text.remove_prefix(1);  // from_chars takes no plus sign
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;  // beyond the range of a double
    }
    return value;
}

}  // namespace

std::string entriesFilePath(const std::string& directory, const std::string& fileName) {
    // Without the test, an empty folder would give "/name", a file in the root folder.
    return directory.empty() ? fileName : directory + "/" + fileName;
}

std::string chooseEntriesDirectory(const std::string& programDirectory,
                                   const std::string& userDataDirectory) {
    if (!programDirectory.empty() && mayCreateFilesIn(programDirectory)) {
        return programDirectory;
    }
    // Reached only when the program's folder will not do, so a copy that keeps its entries beside
    // itself makes no folder in the user's home.
    createPrivateFolder(userDataDirectory);
    return userDataDirectory;
}

void writeEntriesFile(const std::string& directory, const std::string& fileName,
                      const ScoreArray& scores) {
    if (!directory.empty()) {
        createPrivateFolder(directory);
    }
    replaceFileContents(entriesFilePath(directory, fileName), entriesFileText(scores),
                        LinkAtPath::Replace, NewFileReaders::OwnerOnly);
}

std::string userDataDirectory(const char* xdgDataHome, const std::string& home,
                              const std::string& applicationName) {
    // An empty variable fails the test as well, its first character being the terminating zero.
    const std::string dataHome = xdgDataHome != nullptr && xdgDataHome[0] == '/'
                                     ? std::string(xdgDataHome)
                                     : home + "/.local/share";
    return dataHome + "/" + applicationName;
}

// to_chars without a precision gives the shortest form that reads back exactly, whatever the
// locale: 97.5 gives "97.5". The buffer has room for any double, so the error code is not looked
// at.
std::string shortestScoreText(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string entriesFileText(const ScoreArray& scores) {
    std::string text;
    for (double score : scores) {
        text += shortestScoreText(score) + ' ';
    }
    // The worksheet's rows past the profile's, hidden and empty.
    const auto rows = static_cast<std::size_t>(WorksheetFieldCount);
    // One blank for each unused row: scores 100 and 95 give "100 95 " and six more blanks. The min
    // keeps the unsigned subtraction from wrapping round if there were more scores than rows.
    text.append(rows - std::min(scores.size(), rows), ' ');
    return text;
}

// Gives exactly `count` values unless a number is malformed: "100 abc 90" gives 100 alone, with
// the flag set.
EntriesReading readEntries(std::string_view content, int count) {
    // With no mark, find returns npos and substr keeps the whole text.
    content = content.substr(0, content.find(EndOfData));
    EntriesReading reading;
    std::size_t position = 0;
    for (int field = 0; field < count; ++field) {
        while (position < content.size() && isSeparator(content[position])) {
            ++position;
        }
        const std::size_t start = position;
        while (position < content.size() && !isSeparator(content[position]) &&
               position - start < MaxNumberLength) {
            ++position;
        }
        if (start == position) {
            // The blanks written for hidden rows are skipped as separators, so those fields end up
            // here too.
            reading.values.push_back(0.0);  // the data ended first
            continue;
        }
        const std::optional<double> value = convertNumber(content.substr(start, position - start));
        if (!value) {
            reading.malformed = true;
            return reading;
        }
        reading.values.push_back(*value);
    }
    return reading;
}

std::string restoredFieldText(double value) {
    // Six significant digits, so a field may show less than the file holds: 100.1234567 comes back
    // as "100.123".
    return formatGeneral(value, 1, 6, '.');
}

EntriesFile::EntriesFile(std::string directory, std::string fileName)
    : m_directory(std::move(directory)), m_fileName(std::move(fileName)) {}

std::string EntriesFile::path() const {
    return entriesFilePath(m_directory, m_fileName);
}

EntriesFile::Restored EntriesFile::restore(int storedFieldCount) const {
    removeStaleTemporaries(m_directory, m_fileName);
    Restored restored;
    const std::optional<std::string> content = readRegularFile(path(), MaxEntriesFileBytes);
    // No file is the ordinary first start: no texts, and not malformed.
    if (!content) {
        return restored;
    }
    const EntriesReading reading = readEntries(*content, restoredFieldCount(storedFieldCount));
    // Runs for a malformed file too, so the numbers before the bad one are still restored.
    for (double value : reading.values) {
        restored.fieldTexts.push_back(restoredFieldText(value));
    }
    restored.malformed = reading.malformed;
    return restored;
}

void EntriesFile::save(const ScoreArray& scores) const {
    writeEntriesFile(m_directory, m_fileName, scores);
}

void EntriesFile::clear() const {
    deleteFileIfPresent(path());
    // Copies left by an interrupted save can hold scores as well, so deleting the file alone would
    // not clear them.
    removeStaleTemporaries(m_directory, m_fileName);
}
