#pragma once
// What the user's regional settings and text mean to the program, as Qt tells them.

#include <QString>

// The decimal separator of the user's regional settings (a point where none is set).
char RegionalDecimalSeparator();

// Characters as the user counts them: a character outside the Basic Multilingual Plane
// (an emoji) is one, though QString holds it as two UTF-16 units.
qsizetype CodePointCount(const QString& text);
