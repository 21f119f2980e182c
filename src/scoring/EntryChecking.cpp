/*
 * Checks a score on its way from key press to number, and words the message for whatever is
 * refused. Keys are filtered singly, the whole text is measured or cut by characters, then parsed,
 * and the parsed number is compared with its range. The functions keep no state between calls, so
 * the caller must test the parse flag before it passes the value on to the range check.
 */
#include "scoring/EntryChecking.h"

#include <cmath>
#include <string>

#include "platform/NumberFormat.h"
#include "scoring/Utf8Characters.h"

namespace {

constexpr char LineBreak = '\n';  // within a message
// A std::string, not a literal: adding LineBreak to a char pointer would move the pointer instead
// of appending.
const std::string InputErrorHeading = "INPUT ERROR";
const std::string NumericOnly = "Enter numeric data only.";

// Up to 10^9 the 32-bit power is exact; later decimals are weighed by the true power.
double powerOfTen(int place) {
    // 10^9 is 1,000,000,000 and fits a 32-bit int; 10^10 would wrap.
    constexpr int ExactIntPowerLimit = 9;
    if (place <= ExactIntPowerLimit) {
        return static_cast<double>(intPower(10, place));
    }
    return std::pow(10.0, place);
}

}  // namespace

FilteredKey filterNumericKey(char32_t key) {
    switch (key) {
        // The parser takes only a point as separator, so a comma is changed before it reaches the
        // text.
        case U',':
            return {'.', {}};
        case U'\b':
        case U'\t':
        case U'\r':
        // The filter sees one key without its position; a misplaced minus or a second point is
        // refused later by parseFieldValue.
        case U'-':
        case U'.':
            return {static_cast<char>(key), {}};
        default:
            if (key >= U'0' && key <= U'9') {
                return {static_cast<char>(key), {}};
            }
    }
    return {'\0', InputErrorHeading + LineBreak + LineBreak + NumericOnly};
}

bool isLongerThanScoreField(std::string_view text) {
    // A text of no more bytes than the limit has no more characters, and is not counted.
    return text.size() > MaxScoreLength && utf8CharacterCount(text) > MaxScoreLength;
}

std::optional<std::string> checkScoreLength(std::string_view text) {
    if (!isLongerThanScoreField(text)) {
        return std::nullopt;
    }
    return "Maximum length of input is " + std::to_string(MaxScoreLength) + " characters.";
}

std::string limitInputLength(const std::string& text) {
    // Six characters, not bytes: a pasted text may hold multi-byte UTF-8 characters.
    return text.substr(0, utf8PrefixBytes(text, MaxScoreLength));
}

std::string fieldTextMessage(const std::string& caption, const std::string& text,
                             const std::string& reason) {
    return InputErrorHeading + LineBreak + "(  " + caption + "  " + text + "  )" + LineBreak +
           LineBreak + reason;
}

ParsedField parseFieldValue(const std::string& text, const std::string& caption) {
    // Must come before the loop, which would not run on empty text and would let it pass as a
    // valid 0.
    if (text.empty()) {
        return {0.0, true,
                InputErrorHeading + LineBreak + LineBreak + "(  " + caption + "  )" + LineBreak +
                    LineBreak + "Data have not been entered in this field."};
    }
    double value = 0.0;
    bool negative = false;
    bool inFraction = false;
    int place = 0;
    for (std::size_t position = 0; position < text.size(); ++position) {
        const char c = text[position];
        if (c == ' ') {
            continue;
        }
        // Position counts skipped spaces too, so " -5" is rejected.
        if (c == '-' && position == 0) {
            negative = true;
        } else if (c == '.' && !inFraction) {
            inFraction = true;
            place = 1;
        } else if (c >= '0' && c <= '9') {
            const int digit = c - '0';
            if (inFraction) {
                // "1.25" goes 1, then 1 + 2/10 = 1.2, then 1.2 + 5/100 = 1.25.
                value = value + digit / powerOfTen(place);
                ++place;
            } else {
                value = value * 10 + digit;
            }
        } else {
            return {0.0, true, fieldTextMessage(caption, text, NumericOnly)};
        }
    }
    // The sign is applied last because the digits build up a magnitude; "-1.5" negated early would
    // end at -0.5.
    return {negative ? -value : value, false, {}};
}

std::optional<std::string> checkScoreRange(const std::string& caption, double score,
                                           const ScoreRange& range, char decimalSeparator) {
    // Both limits are accepted. A NaN fails the comparisons and gets the message.
    if (range.lower <= score && score <= range.upper) {
        return std::nullopt;
    }
    return InputErrorHeading + LineBreak + "(  " + caption + "  " +
           formatFixed(score, 3, 3, decimalSeparator) + "  )" + LineBreak + range.rangeSentence;
}

std::string oneLineMessage(const std::string& message) {
    std::string line;
    line.reserve(message.size());
    for (const char c : message) {
        if (c != '\n' && c != '\r') {
            line += c;
        } else if (line.empty() || line.back() != ' ') {
            line += ' ';
        }
    }
    return line;
}

int intPower(int base, int exponent) {
    // Wrapping multiplication, as 32-bit factors would give; exact while it fits.
    unsigned int result = 1;
    for (int i = 0; i < exponent; ++i) {
        // Unsigned overflow is defined, signed is not: 10^10 gives 1410065408.
        result *= static_cast<unsigned int>(base);
    }
    return static_cast<int>(result);
}
