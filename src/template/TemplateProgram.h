#pragma once
// The start-up both programs share: the application, the worksheet (which restores the
// last entries), the hidden results viewer, and the event loop showing the worksheet.

#include <string>

#include "programs/ScaleProfile.h"

int RunTemplateProgram(int argc, char** argv, const ScaleProfile& profile,
                       const std::string& applicationName);
