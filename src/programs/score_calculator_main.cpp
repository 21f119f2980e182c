#include <string>

#include "command_line/CommandLine.h"
#include "command_line/ProfileCommandLine.h"
#include "platform/FileIo.h"
#include "platform/StandardDescriptors.h"
#include "windows/TemplateProgram.h"

// score-calculator: confidence limits and percentile ranks for the scores of any battery
// that a profile file describes. With options it scores from the command line and opens no
// window.
int main(int argc, char** argv) {
    if (!openClosedStandardDescriptors()) {
        return ExitStopped;
    }
    ProfileProgramStart start = runProfileProgramCommandLine(argc, argv, PROGRAM_VERSION);
    if (start.status) {
        return *start.status;
    }
    // The examples the package installs, as the program's folder finds them.
    const std::string examples = getExeDirectory() + "/../share/doc/score-calculators/examples";
    int windowArgc = static_cast<int>(start.windowArguments.size()) - 1;
    return runProfileFileProgram(windowArgc, start.windowArguments.data(), start.profilePath,
                                 examples, refuseProfileProgramArgument);
}
