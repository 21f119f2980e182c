#pragma once
// The question both windows ask before the program ends.

#include "platform/Prompts.h"

// True when the user answers Yes to "Exit from program?".
inline bool UserConfirmsExit(Prompts& prompts) {
    return prompts.Confirm("Exit from program?");
}
