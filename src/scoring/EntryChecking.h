#pragma once
// Numeric entry checking for the score fields. Each check returns what it finds wrong as the
// message the worksheet's box shows, its line breaks as '\n'; the caller shows it (the
// worksheet in a box, the command line on one line) and ends its action there.

#include <optional>
#include <string>
#include <string_view>

#include "scale_profile/ScaleProfile.h"

// What a key press enters into a score field: a comma enters a point; a refused key enters
// nothing ('\0') and says why, and the field beeps before it shows the message.
struct FilteredKey {
    char entered = '\0';
    std::string message;  // empty when the key is taken
};
FilteredKey filterNumericKey(char32_t key);

constexpr std::size_t MaxScoreLength = 6;  // characters a score field keeps

// Whether the text holds more characters (not bytes) than a score field keeps.
bool isLongerThanScoreField(std::string_view text);

// The six-character rule: its message for a text longer than a score field keeps, else
// nothing. The field beeps before it shows the message.
std::optional<std::string> checkScoreLength(std::string_view text);

// The first six characters of an over-long field text: what the field keeps of it.
std::string limitInputLength(const std::string& text);

// Result of parsing one field: `inputErrorFlag` set means the text was rejected, for the
// reason `message` gives; `value` is then of no use.
struct ParsedField {
    double value = 0.0;
    bool inputErrorFlag = false;
    std::string message;
};

// A check's message about a field's text as the boxes word it: the heading, the field's
// caption and its text in brackets, and the reason after an empty line.
std::string fieldTextMessage(const std::string& caption, const std::string& text,
                             const std::string& reason);

// Reads a field's text as a score. Spaces are ignored anywhere, "-" only as the first
// character, one "." separates the fraction; anything else is rejected with a message
// that quotes the caption and the text. The point is the separator whatever the locale.
ParsedField parseFieldValue(const std::string& text, const std::string& caption);

// Nothing when lower <= score <= upper; otherwise the message with the range sentence. The
// score in the message is written "%3.3f" with the given separator.
std::optional<std::string> checkScoreRange(const std::string& caption, double score,
                                           const ScoreRange& range, char decimalSeparator);

// A check's message on one line, as the command line tells it: each run of line breaks
// (line feeds, and carriage returns a quoted text may hold) becomes one blank, or none
// after a blank.
std::string oneLineMessage(const std::string& message);

// base to the power exponent as a product of 32-bit factors; 1 for exponent <= 0.
int intPower(int base, int exponent);
