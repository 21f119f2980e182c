#include <iostream>

#include "command_line/CommandLine.h"
#include "platform/StandardDescriptors.h"
#include "programs/TolvaneProfile.h"
#include "scoring/ProfileCheck.h"
#include "windows/TemplateProgram.h"

// TOLVANE: confidence limits and percentile ranks for WAIS-III Index scores. With options
// it scores from the command line and opens no window.
int main(int argc, char** argv) {
    if (!openClosedStandardDescriptors()) {
        return ExitStopped;
    }
    // A fault of the profile would show in every window and output: none is used with one.
    if (tellProfileFaults(tolvaneProfile(), "tolvane", std::cerr)) {
        return ExitFaultyProfile;
    }
    const CommandLineProgram commandLine{tolvaneProfile(), "tolvane", PROGRAM_VERSION, {}};
    if (const std::optional<int> status = runCommandLine(argc, argv, commandLine)) {
        return *status;
    }
    return runTemplateProgram(
        argc, argv, tolvaneProfile(), "TOLVANE", "org.scorecalculators.Tolvane",
        [&](const std::string& argument) { return refuseArgument(argument, commandLine); });
}
