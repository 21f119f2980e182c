/*
 * Turns a profile file's text into a ScaleProfile, or prints the reader's faults and returns a
 * default record.
 */
#include "programs/BuiltInProfiles.h"

#include <iostream>
#include <variant>
#include <vector>

#include "scoring/ProfileFile.h"

ScaleProfile builtInProfile(std::string_view fileText, const std::string& fileName,
                            const std::string& entriesFileName) {
    auto read = readProfileFile(fileText);
    if (const auto* faults = std::get_if<std::vector<ProfileFileFault>>(&read)) {
        std::cerr << profileFileFaultLines(fileName, *faults);
        return ScaleProfile();
    }
    ScaleProfile profile = std::get<ScaleProfile>(std::move(read));
    // Set after reading, so it replaces any name the reader left there.
    profile.entriesFileName = entriesFileName;
    return profile;
}
