#pragma once
// Profile files: a battery's profile as a TOML file (score-profile(5)) that a clinician
// writes from a technical manual, read into the record and checked, each fault told at its
// line and column; and the record written out in full as such a file.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "scale_profile/ScaleProfile.h"

// The format this reader takes, which a file states as `format = 1`.
constexpr int ProfileFileFormat = 1;

// A profile file's size at most: a profile of eight rows takes a few kilobytes.
constexpr std::size_t ProfileFileMaxBytes = std::size_t{64} * 1024;

// The faults told one by one; past them, one line says how many more there are.
constexpr std::size_t ToldProfileFileFaults = 20;

// The citation of a profile file that states none: the paper the programs accompany.
extern const std::array<std::string, 3> DefaultCitationLines;

struct ProfileFileFault {
    int line = 0;    // from 1; 0 for the whole file
    int column = 0;  // from 1, in characters
    std::string message;

    bool operator==(const ProfileFileFault&) const = default;
};

// The profile a file states, checked as profileFaults checks a profile, or every fault
// of the file in the order of its lines. The entries file's name is no key of the file:
// the record leaves it empty for the program to set.
std::variant<ScaleProfile, std::vector<ProfileFileFault>> readProfileFile(std::string_view text);

// The faults, a line each, as GNU tools tell them ("FILE:LINE:COLUMN: message"; "FILE:
// message" for the whole file), up to ToldProfileFileFaults and then a line that counts
// the rest.
std::string profileFileFaultLines(const std::string& fileName,
                                  const std::vector<ProfileFileFault>& faults);

// The range message a file's row states none of: "The valid range for <battery> <name>
// scores is <lower> to <upper> ", the name being the label up to " score" or a final colon.
std::string defaultRangeSentence(const std::string& battery, const std::string& fieldLabel,
                                 int lower, int upper);

// The profile of the file at `path`, its entries file's name set (profileEntriesFileName),
// or what keeps it from use: the file's faults as profileFileFaultLines tells them, or the
// one line of a file that cannot be read ("PATH: No such file or directory"), each line
// ended by a line feed.
std::variant<ScaleProfile, std::string> loadProfileFile(const std::string& path);

// The name of the entries file of a profile read from a file: "profile-" and sixteen hex
// digits of a hash of the profile written out in full, so that two profiles that differ in
// anything (a row, a range, a label) keep their last scores apart, and a profile changed
// since its scores were kept finds none rather than scores in rows they were not typed in.
std::string profileEntriesFileName(const ScaleProfile& profile);

// The profile as a profile file that states every key, which reads back to an equal record
// (but for the entries file's name, which no file states).
std::string profileFileText(const ScaleProfile& profile);
