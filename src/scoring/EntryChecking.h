#pragma once
// Numeric entry checking for the score fields. The routines show their own boxes through
// Prompts, as the worksheet expects, and report failure to the caller by their result.

#include <string>
#include <string_view>

#include "scale_profile/ScaleProfile.h"

class Prompts;

// Character of one key press in a score field: the character to let through, or '\0'
// when the key is refused (after a beep and a warning). A comma enters a point.
char FilterNumericKey(char32_t key, Prompts& prompts);

// The first six characters of an over-long field text, after a beep and a warning.
std::string LimitInputLength(const std::string& text, Prompts& prompts);

constexpr std::size_t MaxScoreLength = 6;  // characters a score field keeps

// Whether the text holds more characters (not bytes) than a score field keeps.
bool IsLongerThanScoreField(std::string_view text);

// Result of parsing one field: `InputErrorFlag` set means the text was rejected (and the
// user already told why); `Value` is then of no use.
struct ParsedField {
    double Value = 0.0;
    bool InputErrorFlag = false;
};

// Reads a field's text as a score. Spaces are ignored anywhere, "-" only as the first
// character, one "." separates the fraction; anything else is rejected with a warning
// that quotes the caption and the text. The point is the separator whatever the locale.
ParsedField ParseFieldValue(const std::string& text, const std::string& caption, Prompts& prompts);

// True when lower <= score <= upper; otherwise warns with the range sentence. The score in
// the message is written "%3.3f" with the given separator.
bool CheckScoreRange(const std::string& caption, double score, const ScoreRange& range,
                     Prompts& prompts, char decimalSeparator);

// base to the power exponent as a product of 32-bit factors; 1 for exponent <= 0.
int IntPower(int base, int exponent);
