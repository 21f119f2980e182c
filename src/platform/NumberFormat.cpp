#include "platform/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace {

// A decimal number as a sign, a string of digits and the power of ten of its first digit.
struct DecimalDigits {
    bool negative = false;
    std::string digits;  // no leading zero unless the number is zero
    int exponent = 0;    // value = 0.d1d2d3... x 10^(exponent + 1)
};

// First stage: the value correctly rounded to 18 significant digits. std::to_chars does
// not consult the C library's locale (which the toolkit switches to the user's), so its
// separator is always a point; the digits are taken here by position and the caller's
// separator goes in later.
DecimalDigits eighteenDigitsOf(double value) {
    constexpr int DigitsAfterFirst = 17;
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value,
                                       std::chars_format::scientific, DigitsAfterFirst);
    DecimalDigits result;
    std::string_view text(buffer, written.ptr);
    if (text.front() == '-') {
        result.negative = true;
        text.remove_prefix(1);
    }
    const std::size_t e = text.find('e');
    for (char c : text.substr(0, e)) {
        if (c != '.') {
            result.digits += c;
        }
    }
    std::string_view exponent = text.substr(e + 1);
    if (exponent.front() == '+') {
        exponent.remove_prefix(1);  // from_chars takes no plus sign
    }
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), result.exponent);
    return result;
}

// Second stage: keep `keep` leading digits (possibly none), rounding half away from zero.
// The result may gain a digit ("999" kept to 2 gives "100" with the exponent raised).
void roundToLeadingDigits(DecimalDigits& number, int keep) {
    if (keep < 0) {
        number.digits.assign(1, '0');  // not = "0": GCC 12 at -O3 misreads that as an overlap
        return;
    }
    if (keep >= static_cast<int>(number.digits.size())) {
        return;
    }
    const bool roundUp = number.digits[static_cast<std::size_t>(keep)] >= '5';
    number.digits.resize(static_cast<std::size_t>(keep));
    if (roundUp) {
        int i = keep - 1;
        while (i >= 0 && number.digits[static_cast<std::size_t>(i)] == '9') {
            number.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++number.digits[static_cast<std::size_t>(i)];
        } else {
            number.digits.insert(number.digits.begin(), '1');
            ++number.exponent;
        }
    }
    if (number.digits.empty()) {
        number.digits.assign(1, '0');
    }
}

std::string padLeft(std::string text, int width) {
    if (static_cast<int>(text.size()) < width) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    }
    return text;
}

std::string nonFiniteText(double value) {
    if (std::isnan(value)) {
        return "NAN";
    }
    return value < 0 ? "-INF" : "INF";
}

bool allZero(const std::string& digits) {
    return digits.find_first_not_of('0') == std::string::npos;
}

// Digit i of the number counted from its first digit, '0' beyond those stored.
char digitAt(const DecimalDigits& number, int i) {
    return i >= 0 && i < static_cast<int>(number.digits.size())
               ? number.digits[static_cast<std::size_t>(i)]
               : '0';
}

}  // namespace

std::string formatFixed(double value, int width, int decimals, char decimalSeparator) {
    decimals = std::clamp(decimals, 0, MaxFormatDecimals);
    if (!std::isfinite(value)) {
        return padLeft(nonFiniteText(value), width);
    }
    DecimalDigits number = eighteenDigitsOf(value);
    if (!allZero(number.digits)) {
        // Digits before the point are exponent + 1; keep those and `decimals` more.
        const int keep = number.exponent + 1 + decimals;
        if (keep == 0) {
            // The first digit stands just past the last place shown: it alone decides.
            const bool roundUp = number.digits.front() >= '5';
            number.digits = roundUp ? "1" : "0";
            number.exponent += 1;
        } else {
            roundToLeadingDigits(number, keep);
        }
    }
    const bool isZero = allZero(number.digits);
    std::string text;
    if (number.negative && !isZero) {
        text += '-';
    }
    // Integer part: digit positions 0 .. exponent, or a single zero.
    if (isZero || number.exponent < 0) {
        text += '0';
    } else {
        for (int i = 0; i <= number.exponent; ++i) {
            text += digitAt(number, i);
        }
    }
    if (decimals > 0) {
        text += decimalSeparator;
        for (int place = 1; place <= decimals; ++place) {
            text += isZero ? '0' : digitAt(number, number.exponent + place);
        }
    }
    return padLeft(text, width);
}

std::string formatGeneral(double value, int width, int significantDigits, char decimalSeparator) {
    if (!std::isfinite(value)) {
        return padLeft(nonFiniteText(value), width);
    }
    constexpr int MaxSignificantDigits = 17;  // all a double holds
    significantDigits = std::clamp(significantDigits, 1, MaxSignificantDigits);
    DecimalDigits number = eighteenDigitsOf(value);
    if (allZero(number.digits)) {
        return padLeft("0", width);
    }
    roundToLeadingDigits(number, significantDigits);
    while (number.digits.size() > 1 && number.digits.back() == '0') {
        number.digits.pop_back();
    }
    std::string text = number.negative ? "-" : "";
    const int count = static_cast<int>(number.digits.size());
    if (number.exponent < -5 || number.exponent >= significantDigits) {
        text += number.digits.front();
        if (count > 1) {
            text += decimalSeparator;
            text += number.digits.substr(1);
        }
        const int magnitude = std::abs(number.exponent);
        text += number.exponent < 0 ? "E-" : "E+";
        char digits[8];
        const auto written = std::to_chars(digits, digits + sizeof digits, magnitude);
        text += magnitude < 10 ? "0" : "";
        text.append(digits, written.ptr);
    } else if (number.exponent < 0) {
        text += '0';
        text += decimalSeparator;
        text.append(static_cast<std::size_t>(-number.exponent - 1), '0');
        text += number.digits;
    } else {
        for (int i = 0; i <= number.exponent; ++i) {
            text += digitAt(number, i);
        }
        if (count > number.exponent + 1) {
            text += decimalSeparator;
            text += number.digits.substr(static_cast<std::size_t>(number.exponent) + 1);
        }
    }
    return padLeft(text, width);
}
