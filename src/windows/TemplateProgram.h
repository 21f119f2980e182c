#pragma once
// The start-up both programs share: the application, the worksheet (which restores the
// last entries) and the event loop showing it; the results viewer follows at the first
// Compute.

#include <functional>
#include <optional>
#include <string>

#include "scale_profile/ScaleProfile.h"

// `desktopId` names the program's menu entry and icon (its .desktop file without the
// extension), by which desktops match the windows to them. The toolkit takes its own
// options ("-style Fusion", "-nograb") from the arguments; when the first argument is none
// of them, no window opens and the status is `refuseArgument`'s, given that argument.
int runTemplateProgram(int argc, char** argv, const ScaleProfile& profile,
                       const std::string& applicationName, const std::string& desktopId,
                       const std::function<int(const std::string&)>& refuseArgument);

// The program that opens any battery's profile file, the folder of its data in the user's
// data folder (shared with the package's name), and its menu entry's id.
inline const std::string ProfileProgramName = "score-calculator";
inline const std::string ProfileProgramDataFolder = "score-calculators";
inline const std::string ProfileProgramDesktopId = "org.scorecalculators.ScoreCalculator";

// score-calculator's start, as the two programs start but for the profile: the file at
// `profilePath`, or one the user picks (ProfileChoice.h), the installed examples in
// `examplesFolder` offered beside the user's own; no window when the user picks none. The
// entries file lies in the user's data folder, one for each profile.
int runProfileFileProgram(int argc, char** argv, const std::optional<std::string>& profilePath,
                          const std::string& examplesFolder,
                          const std::function<int(const std::string&)>& refuseArgument);
