#pragma once
// TOLVANE's profile: what it shows, checks and reports for the WAIS-III, as its profile
// file profiles/tolvane.toml states it.

#include "scale_profile/ScaleProfile.h"

const ScaleProfile& tolvaneProfile();
