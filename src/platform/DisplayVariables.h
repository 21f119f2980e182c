#pragma once
// The environment's word on where windows are to open: the display variables a desktop
// session sets.

#include <array>
#include <cstdlib>
#include <string>

inline constexpr std::array<const char*, 3> DisplayVariables = {"DISPLAY", "WAYLAND_DISPLAY",
                                                                "QT_QPA_PLATFORM"};

// The display variables that are set, as "DISPLAY=:99, WAYLAND_DISPLAY=wayland-0"; empty
// when none is.
inline std::string displaySettings() {
    std::string named;
    for (const char* variable : DisplayVariables) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            named += (named.empty() ? "" : ", ") + std::string(variable) + "=" + value;
        }
    }
    return named;
}

// Whether any display variable is set, so that a window may open.
inline bool displayNamed() {
    return !displaySettings().empty();
}
