#pragma once
// What the user's regional settings and text mean to the program, as Qt tells them.

#include <QString>

// The decimal separator of the user's regional settings (a point where none is set).
char RegionalDecimalSeparator();
