#pragma once
// The user's regional settings as Qt reads them: the decimal separator the report uses.

// The decimal separator of the user's regional settings (a point where none is set, or
// where it is not a single ASCII character).
char regionalDecimalSeparator();
