#pragma once
// MERROWIN's profile: what it shows, checks and reports for the WISC-IV.

#include "scale_profile/ScaleProfile.h"

const ScaleProfile& merrowinProfile();
