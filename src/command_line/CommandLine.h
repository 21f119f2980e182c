#pragma once
// The programs' command line: one case (--scores) or a file of cases (--batch) scored as
// the worksheet's Compute scores them, with its checks, arithmetic and rounding, without a
// display and without the worksheet's entries file; --help, --version and --print-profile.
// Decided before any window is made.

#include <optional>
#include <string>

#include "scale_profile/ScaleProfile.h"
#include "scoring/ScoreComputation.h"

struct CommandLineProgram {
    const ScaleProfile& profile;
    std::string name;     // the command ("tolvane"), which starts each message
    std::string version;  // "1.0"
    // How --help's usage lines start, when not with the command alone
    // ("score-calculator --profile FILE").
    std::string invocation;
};

// Exit statuses.
constexpr int ExitScored = 0;
constexpr int ExitRejected = 1;  // a score, or a row of the file, failed its check
constexpr int ExitStopped = 2;   // misuse, or a file that could not be read or written

// --help's text: the usage and the options, naming the profile's count of scores and its
// indexes' short names, in lines of at most 80 columns.
std::string helpText(const CommandLineProgram& program);

// The viewer's text after one Compute of these results with these notes (line feeds
// between their lines): the report's lines, each ended by a line feed.
std::string reportText(const ScaleProfile& profile, const ResultArray& results,
                       const std::string& notes, char decimalSeparator);

// Runs the command line given by the arguments (the program's name first); the exit
// status. Nothing when the window is to open: no arguments, or a first that is an option
// of none of this command line's, which the toolkit may take as its own.
std::optional<int> runCommandLine(int argc, char** argv, const CommandLineProgram& program);

// Whether the arguments are for the window: none, or a first that is an option but none of
// this command line's, which may be one of the toolkit's ("-style Fusion", "-nograb").
bool argumentsForTheWindow(int argc, char** argv);

// Tells an argument that neither this command line nor the toolkit takes as misuse, with
// the hint to --help; the exit status.
int refuseArgument(const std::string& argument, const CommandLineProgram& program);
