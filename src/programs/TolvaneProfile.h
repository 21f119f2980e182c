#pragma once
// TOLVANE's profile: what it shows, checks and reports for the WAIS-III.

#include "scale_profile/ScaleProfile.h"

const ScaleProfile& tolvaneProfile();
