/*
 * Sorts the arguments of a program whose battery comes from a profile file into a window start, a
 * command-line run or misuse. One pass takes the profile path out and gathers the rest in
 * windowArguments, and argumentsForTheWindow decides on that remainder. If it is not for the
 * window, the profile is loaded and the same remainder goes to runCommandLine, which therefore
 * never sees --profile. A status that is set ends the program's work; an empty one leaves the
 * window to the caller.
 */
#include "command_line/ProfileCommandLine.h"

#include <iostream>
#include <string_view>
#include <variant>

#include "command_line/CommandLine.h"
#include "scoring/ProfileFile.h"

namespace {

const std::string Name = "score-calculator";
constexpr std::string_view ProfileOption = "--profile";

// One line of misuse with the hint to --help; the exit status.
int misuse(const std::string& problem) {
    std::cerr << Name << ": " << problem << "; see '" << Name << " --help'\n";
    return ExitStopped;
}

}  // namespace

std::string profileProgramHelpText() {
    return "Usage: " + Name +
           " [FILE]\n"
           "  or:  " +
           Name +
           " --profile FILE --scores LIST [--notes TEXT]\n"
           "                 [--output FILE|-] [--pdf FILE|-]\n"
           "  or:  " +
           Name +
           " --profile FILE --batch FILE|-\n"
           "                 [--format csv|jsonl|report] [--unrounded] [--output FILE|-]\n"
           "  or:  " +
           Name +
           " --profile FILE --print-profile\n"
           "\n"
           "Opens the worksheet for the battery that the profile file FILE describes\n"
           "(score-profile(5)). Without FILE it asks for one, starting in the folder\n"
           "~/.local/share/score-calculators/profiles and offering the installed examples.\n"
           "With --profile FILE and the options of tolvane(1) and merrowin(1), the scores\n"
           "are computed on the command line, with no window and no display;\n"
           "'" +
           Name +
           " --profile FILE --help' lists those options with the\n"
           "profile's indexes.\n"
           "\n"
           "  --profile FILE     the profile file of the battery\n"
           "  -h, --help         show this help and exit\n"
           "  -V, --version      show the version and exit\n"
           "\n"
           "Exit status: as tolvane(1)'s; 2 also for a profile file that cannot be read or\n"
           "has faults, each told on standard error at its line and column.\n";
}

int refuseProfileProgramArgument(const std::string& argument) {
    return misuse("unexpected argument '" + argument + "'");
}

ProfileProgramStart runProfileProgramCommandLine(int argc, char** argv,
                                                 const std::string& version) {
    ProfileProgramStart start;
    std::vector<char*>& rest = start.windowArguments;
    rest.push_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // The "=" belongs to the test, so that a longer option that merely begins with --profile
        // is not taken for this one.
        if (argument == ProfileOption || argument.starts_with(std::string(ProfileOption) + "=")) {
            // Also met when a bare first argument has set the path: in "a --profile b", i = 1
            // stores "a" and i = 2 is refused.
            if (start.profilePath) {
                start.status = misuse("--profile is given twice");
                return start;
            }
            // Must come before the ++i below, which would otherwise reach the null pointer at
            // argv[argc] and build a string from it.
            if (argument == ProfileOption && i + 1 == argc) {
                start.status = misuse("--profile needs a file");
                return start;
            }
            // The joined form skips ten characters, so "--profile=a.txt" gives "a.txt". The
            // separate form takes the next argument whatever it looks like, even one that starts
            // with a dash.
            start.profilePath =
                argument == ProfileOption ? argv[++i] : argv[i] + ProfileOption.size() + 1;
            continue;
        }
        // A first argument that is no option names the profile file.
        if (i == 1 && !argument.starts_with('-')) {
            start.profilePath = argv[i];
            continue;
        }
        rest.push_back(argv[i]);
    }
    const int restCount = static_cast<int>(rest.size());
    // Ends the array with a null as argv ends. restCount was taken before, so it leaves the null
    // out; from here on the vector's size is one more than the argument count.
    rest.push_back(nullptr);
    // "--profile FILE" alone leaves just the program's name, so the window opens with the path set
    // and the file not yet loaded.
    if (argumentsForTheWindow(restCount, rest.data())) {
        return start;
    }
    if (!start.profilePath) {
        // rest[1] exists here, because having no arguments has already counted as a start for the
        // window.
        const std::string_view first = rest[1];
        if (first == "--help" || first == "-h") {
            std::cout << profileProgramHelpText() << std::flush;
            // Tested after the flush, so that output that could not be written ends with
            // ExitStopped.
            start.status = std::cout ? ExitScored : ExitStopped;
        } else if (first == "--version" || first == "-V") {
            std::cout << Name << ' ' << version << '\n' << std::flush;
            start.status = std::cout ? ExitScored : ExitStopped;
        } else {
            start.status = misuse(std::string(first) + " needs a profile: --profile FILE");
        }
        return start;
    }
    auto loaded = loadProfileFile(*start.profilePath);
    if (const auto* faults = std::get_if<std::string>(&loaded)) {
        std::cerr << *faults;
        start.status = ExitStopped;
        return start;
    }
    // The program holds the profile by reference, so `loaded` has to outlive the run.
    const CommandLineProgram program{std::get<ScaleProfile>(loaded), Name, version,
                                     Name + " --profile FILE"};
    start.status = runCommandLine(restCount, rest.data(), program);
    return start;
}
