#pragma once
// The entries file keeps the scores of the last Compute that passed validation in the
// entries folder (see chooseEntriesDirectory) and gives them back at the next start. It holds one
// number for each of the worksheet's eight score fields in field order, each followed by one blank:
// the parsed score in the shortest form that reads back to the same double, or nothing for a hidden
// field. Read back, it is a stream of numbers separated by characters of code 32 or below; a
// character of code 26, the end-of-file mark of DOS text files, ends the data.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "scoring/ScoreComputation.h"

// The file the program writes holds under 100 bytes; anything past this bound is not one.
constexpr std::size_t MaxEntriesFileBytes = std::size_t{64} * 1024;

std::string entriesFilePath(const std::string& directory, const std::string& fileName);

// The folder that keeps the entries file: beside the program where the user may create
// files there (a copy run from its own folder); otherwise, for an installed program, the
// user's own data folder, made for the owner alone when missing, so that no user sees
// another's client scores. Throws IoError when that folder cannot be made.
std::string chooseEntriesDirectory(const std::string& programDirectory,
                                   const std::string& userDataDirectory);

// Writes the entries file for these validated scores into the folder, making the folder
// first when it is missing (as chooseEntriesDirectory makes it), so that a folder that
// cannot be made is reported with its real cause rather than as a missing file. The file is
// the program's own: a link at its place is replaced, never followed. Throws IoError.
void writeEntriesFile(const std::string& directory, const std::string& fileName,
                      const ScoreArray& scores);

// The user's own data folder for the named program, by the XDG Base Directory rules:
// under XDG_DATA_HOME when that is an absolute path (a relative one is invalid and
// ignored), else under the home folder's .local/share.
std::string userDataDirectory(const char* xdgDataHome, const std::string& home,
                              const std::string& applicationName);

// The file's text for these validated scores; the hidden fields stay empty.
std::string entriesFileText(const ScoreArray& scores);

// The shortest decimal text, with a point, that reads back as exactly this value.
std::string shortestScoreText(double value);

struct EntriesReading {
    std::vector<double> values;  // the numbers read, in field order
    bool malformed = false;      // reading stopped at a number that is not one
};

// Reads `count` numbers. Missing numbers read as 0; numbers after `count` are ignored.
// A malformed number stops the reading with the values before it.
EntriesReading readEntries(std::string_view content, int count);

// The text a restored field shows: "%1.6g" with a point, which the field parser accepts.
std::string restoredFieldText(double value);

// Message of a malformed number, for the application's error box.
inline const std::string InvalidNumericInput = "Invalid numeric input";

// One program's entries file in its folder, as the worksheet uses it: restored at start,
// saved at each Compute that passed validation, removed by Clear Data. The copies that a
// program killed while writing it left behind go at start and at Clear Data; one that
// another running copy of the program is still writing stays.
class EntriesFile {
public:
    // `directory` empty: the working folder.
    EntriesFile(std::string directory, std::string fileName);

    std::string path() const;

    // What the worksheet shows at start: the texts of the first `storedFieldCount` fields
    // (none when there is no file), after the stale copies are gone.
    struct Restored {
        std::vector<std::string> fieldTexts;
        bool malformed = false;  // the texts stop before a number that is not one
    };
    // Throws IoError when the file cannot be read (see readRegularFile).
    Restored restore(int storedFieldCount) const;

    // Readable by its owner alone: it holds a client's scores. Throws IoError.
    void save(const ScoreArray& scores) const;

    // Removes the file and the stale copies; failures are not reported.
    void clear() const;

private:
    std::string m_directory;
    std::string m_fileName;
};
