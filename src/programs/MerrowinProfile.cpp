/*
 * Builds the profile at the first call and returns that same record from then on.
 */
#include "programs/MerrowinProfile.h"

#include "programs/BuiltInProfiles.h"

const ScaleProfile& merrowinProfile() {
    static const ScaleProfile profile =
        builtInProfile(MerrowinProfileFile, "merrowin.toml", "MERROWIN.txt");
    return profile;
}
