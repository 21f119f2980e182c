#pragma once
// MERROWIN's profile: what it shows, checks and reports for the WISC-IV, as its profile
// file profiles/merrowin.toml states it.

#include "scale_profile/ScaleProfile.h"

const ScaleProfile& merrowinProfile();
