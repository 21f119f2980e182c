#pragma once
// The start-up both programs share: the application, the worksheet (which restores the
// last entries) and the event loop showing it; the results viewer follows at the first
// Compute.

#include <functional>
#include <string>

#include "scale_profile/ScaleProfile.h"

// `desktopId` names the program's menu entry and icon (its .desktop file without the
// extension), by which desktops match the windows to them. The toolkit takes its own
// options ("-style Fusion", "-nograb") from the arguments; when the first argument is none
// of them, no window opens and the status is `refuseArgument`'s, given that argument.
int runTemplateProgram(int argc, char** argv, const ScaleProfile& profile,
                       const std::string& applicationName, const std::string& desktopId,
                       const std::function<int(const std::string&)>& refuseArgument);
