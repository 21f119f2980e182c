#include "command_line/CommandLine.h"
#include "programs/MerrowinProfile.h"
#include "windows/TemplateProgram.h"

// MERROWIN: confidence limits and percentile ranks for WISC-IV Index scores. With options
// it scores from the command line and opens no window.
int main(int argc, char** argv) {
    const CommandLineProgram commandLine{MerrowinProfile(), "merrowin", PROGRAM_VERSION};
    if (const std::optional<int> status = RunCommandLine(argc, argv, commandLine)) {
        return *status;
    }
    return RunTemplateProgram(
        argc, argv, MerrowinProfile(), "MERROWIN", "org.scorecalculators.Merrowin",
        [&](const std::string& argument) { return RefuseArgument(argument, commandLine); });
}
