/*
 * Keeps one profile, built on first use, for the whole run.
 */
#include "programs/TolvaneProfile.h"

#include "programs/BuiltInProfiles.h"

const ScaleProfile& tolvaneProfile() {
    static const ScaleProfile profile =
        builtInProfile(TolvaneProfileFile, "tolvane.toml", "TOLVANE.txt");
    return profile;
}
