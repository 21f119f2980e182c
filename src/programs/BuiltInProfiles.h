#pragma once
// The programs' own profiles, each a profile file of src/programs/profiles that the build
// holds as it stands (cmake/EmbedText.cmake), read at its first use.

#include <string>
#include <string_view>

#include "scale_profile/ScaleProfile.h"

extern const std::string_view TolvaneProfileFile;
extern const std::string_view MerrowinProfileFile;

// The profile a built-in file states, with the entries file's name that the program sets.
// A file that does not read (which the tests rule out) has its faults told on standard
// error, and gives a record left as made, which the program's check of its profile refuses.
ScaleProfile builtInProfile(std::string_view fileText, const std::string& fileName,
                            const std::string& entriesFileName);
