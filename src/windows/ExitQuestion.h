#pragma once
// The question both windows ask before the program ends.

#include "platform/Prompts.h"

// True when the user answers Yes to "Exit from program?".
inline bool userConfirmsExit(Prompts& prompts) {
    return prompts.confirm("Exit from program?");
}
