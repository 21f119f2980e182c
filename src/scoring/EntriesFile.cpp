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
constexpr std::size_t MaxNumberLength = 64;  // longer runs are cut; the rest reads next

bool IsSeparator(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Sign, digits, optionally a point and digits, optionally an exponent with a sign and
// digits; nothing else.
bool MatchesNumberGrammar(std::string_view text) {
    std::size_t i = 0;
    const auto digitsFrom = [&](std::size_t start) {
        std::size_t end = start;
        while (end < text.size() && IsDigit(text[end])) {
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
    return i == text.size();
}

std::optional<double> ConvertNumber(std::string_view text) {
    if (!MatchesNumberGrammar(text)) {
        return std::nullopt;
    }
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

std::string EntriesFilePath(const std::string& directory, const std::string& fileName) {
    return directory.empty() ? fileName : directory + "/" + fileName;
}

std::string ChooseEntriesDirectory(const std::string& programDirectory,
                                   const std::string& userDataDirectory) {
    if (!programDirectory.empty() && MayCreateFilesIn(programDirectory)) {
        return programDirectory;
    }
    CreatePrivateFolder(userDataDirectory);
    return userDataDirectory;
}

void WriteEntriesFile(const std::string& directory, const std::string& fileName,
                      const ScoreArray& scores) {
    if (!directory.empty()) {
        CreatePrivateFolder(directory);
    }
    ReplaceFileContents(EntriesFilePath(directory, fileName), EntriesFileText(scores),
                        LinkAtPath::Replace, NewFileReaders::OwnerOnly);
}

std::string UserDataDirectory(const char* xdgDataHome, const std::string& home,
                              const std::string& applicationName) {
    const std::string dataHome = xdgDataHome != nullptr && xdgDataHome[0] == '/'
                                     ? std::string(xdgDataHome)
                                     : home + "/.local/share";
    return dataHome + "/" + applicationName;
}

std::string ShortestScoreText(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string EntriesFileText(const ScoreArray& scores) {
    std::string text;
    for (double score : scores) {
        text += ShortestScoreText(score) + ' ';
    }
    // The worksheet's rows past the profile's, hidden and empty.
    const auto rows = static_cast<std::size_t>(WorksheetFieldCount);
    text.append(rows - std::min(scores.size(), rows), ' ');
    return text;
}

EntriesReading ReadEntries(std::string_view content, int count) {
    content = content.substr(0, content.find(EndOfData));
    EntriesReading reading;
    std::size_t position = 0;
    for (int field = 0; field < count; ++field) {
        while (position < content.size() && IsSeparator(content[position])) {
            ++position;
        }
        const std::size_t start = position;
        while (position < content.size() && !IsSeparator(content[position]) &&
               position - start < MaxNumberLength) {
            ++position;
        }
        if (start == position) {
            reading.Values.push_back(0.0);  // the data ended first
            continue;
        }
        const std::optional<double> value = ConvertNumber(content.substr(start, position - start));
        if (!value) {
            reading.Malformed = true;
            return reading;
        }
        reading.Values.push_back(*value);
    }
    return reading;
}

std::string RestoredFieldText(double value) {
    return FormatGeneral(value, 1, 6, '.');
}

EntriesFile::EntriesFile(std::string directory, std::string fileName)
    : m_directory(std::move(directory)), m_fileName(std::move(fileName)) {}

std::string EntriesFile::Path() const {
    return EntriesFilePath(m_directory, m_fileName);
}

EntriesFile::Restored EntriesFile::Restore(int storedFieldCount) const {
    RemoveStaleTemporaries(m_directory, m_fileName);
    Restored restored;
    const std::optional<std::string> content = ReadRegularFile(Path(), MaxEntriesFileBytes);
    if (!content) {
        return restored;
    }
    const EntriesReading reading = ReadEntries(*content, RestoredFieldCount(storedFieldCount));
    for (double value : reading.Values) {
        restored.FieldTexts.push_back(RestoredFieldText(value));
    }
    restored.Malformed = reading.Malformed;
    return restored;
}

void EntriesFile::Save(const ScoreArray& scores) const {
    WriteEntriesFile(m_directory, m_fileName, scores);
}

void EntriesFile::Clear() const {
    DeleteFileIfPresent(Path());
    RemoveStaleTemporaries(m_directory, m_fileName);
}
