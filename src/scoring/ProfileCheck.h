#pragma once
// A profile checked before a program uses it: every value the worksheet, the checks, the
// statistics, the report and a file of cases take from it, against what they can hold. Each
// fault names the record's field ("indexes[3].reliability", counted from 0 as the record
// counts) and says what is wrong with it.

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "scale_profile/ScaleProfile.h"

struct ProfileFault {
    std::string field;
    std::string message;
};

// The characters a field's label may have: as many of the widest letters as the worksheet's
// label shows whole beside its score field at the smallest size it fits a label to.
constexpr std::size_t FieldLabelMaxLength = 40;

// The two-sided deviate of a confidence level a profile may state (90, 95 or 99 percent),
// to five decimals as the programs have always used 1.95996; nothing for another level.
std::optional<double> confidenceDeviate(int percent);

// Every fault of the profile, in the record's order; none for a profile a program can use.
std::vector<ProfileFault> profileFaults(const ScaleProfile& profile);

// The exit status of a program whose profile is faulty: an internal error (EX_SOFTWARE).
constexpr int ExitFaultyProfile = 70;

// Tells each fault of the profile on `errors`, a line each ("tolvane: profile field
// indexes[3].reliability: ..."); true when there was any, and the program must not start.
bool tellProfileFaults(const ScaleProfile& profile, const std::string& programName,
                       std::ostream& errors);
