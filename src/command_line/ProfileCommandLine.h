#pragma once
// score-calculator's arguments. A profile file, given as `--profile FILE` anywhere or as a
// first argument that is no option, sets the battery; with the options of the two
// programs' command line (CommandLine.h) it scores from the command line, else the
// worksheet opens on it. Without a profile file the worksheet asks for one; --help and
// --version need none.

#include <optional>
#include <string>
#include <vector>

struct ProfileProgramStart {
    std::optional<int> status;               // the command line ran: its exit status
    std::optional<std::string> profilePath;  // else the window opens on this, or asks
    std::vector<char*> windowArguments;      // for the toolkit: the program's name first
};

// Runs the command line when the arguments ask for it; else says what the window needs.
ProfileProgramStart runProfileProgramCommandLine(int argc, char** argv, const std::string& version);

// --help's text without a profile file: the program's ways of starting, in lines of at most
// 80 columns.
std::string profileProgramHelpText();

// Tells an argument that neither the command line nor the toolkit takes as misuse, with the
// hint to --help; the exit status.
int refuseProfileProgramArgument(const std::string& argument);
