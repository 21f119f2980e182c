#pragma once
// How score-calculator comes to its profile: the file it was started with, or one the user
// picks in the open dialog, which starts at the profile opened last, else in the user's
// profiles folder (made when first needed), and offers that folder and the installed
// examples among its places.
// A file that does not read is told in one box, every fault at its line and column, and
// the dialog comes again; the profile opened is remembered for the next start.

#include <optional>
#include <string>

#include "scale_profile/ScaleProfile.h"

class Prompts;

struct ProfilePlaces {
    std::string profilesFolder;   // the user's own, where the dialog starts
    std::string examplesFolder;   // the installed examples, offered in the dialog
    std::string lastProfileFile;  // holds the path of the profile opened last
};

// The places under the user's data folder for score-calculator (userDataDirectory).
ProfilePlaces profilePlacesIn(const std::string& userData, const std::string& examplesFolder);

// The title of the open dialog and the filter of its files.
inline const std::string OpenProfileTitle = "Open a Profile";
inline const std::string ProfileFileFilter = "Profile files (*.toml);;All files (*)";

// The profile to open, from `given` when that reads, else from the dialog until a file
// reads or the user cancels (nothing).
std::optional<ScaleProfile> chooseProfile(Prompts& prompts, const std::optional<std::string>& given,
                                          const ProfilePlaces& places);

// The box's text for a file that cannot be used: the fault lines, and what to do.
std::string unusableProfileMessage(const std::string& faultLines);
