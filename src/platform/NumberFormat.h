#pragma once
// The number formats the results report, the range message and the restored score
// fields use: fixed notation "%w.df" and the general "%1.6g". Both round in two stages,
// first to 18 significant digits (to nearest) and then half away from zero at the last
// place shown, so 100.5 with no decimals gives 101 and 0.125 with two gives 0.13, not the
// even neighbour a tie-to-even rounding would give. The digits never depend on the C
// library's locale; the decimal separator is the caller's.

#include <string>

constexpr int MaxFormatDecimals = 40;  // more decimals than any double can mean

// Fixed notation with exactly `decimals` decimals (no separator when 0; taken within 0 to
// MaxFormatDecimals), right-aligned to at least `width` characters and never cut. Infinities and
// NaN are written "INF",
// "-INF" and "NAN", aligned the same way.
std::string formatFixed(double value, int width, int decimals, char decimalSeparator);

// At most `significantDigits` significant digits (1 to 17), no trailing zeros, a separator only
// for a fraction; exponent notation ("1.5E+20", "1E-07") where the exponent is below -5
// or not below the digit count. Right-aligned to at least `width`.
std::string formatGeneral(double value, int width, int significantDigits, char decimalSeparator);
