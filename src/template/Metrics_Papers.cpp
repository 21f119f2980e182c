/*
 * Checks and parses what is typed into a score field, and computes the normal distribution by
 * numerical integration. On the input side, faults are shown through Prompts at once and the
 * return value tells the caller to stop. On the numeric side, NormalCdf calls SimpsonIntegral,
 * which repeats trapezoid stages over NormalDensity until two estimates agree or the stage limit
 * is reached. The stages share one TrapezoidRefinement and must run in order from 1.
 */
#include "template/Metrics_Papers.h"

#include <cmath>
#include <string>

#include "platform/NumberFormat.h"
#include "platform/Prompts.h"
#include "template/Utf8Characters.h"

namespace {

constexpr char CR = '\r';  // a line break inside a message
const std::string InputErrorHeading = "INPUT ERROR";
const std::string NumericOnly = "Enter numeric data only.";

constexpr double DensityFactor = 0.39894228;  // eight decimals, not 1/sqrt(2 pi)
constexpr double Tolerance = 1e-6;            // relative change that ends the refinement
constexpr double Sentinel = -1e30;            // "no estimate yet"

// Up to 10^9 the 32-bit power is exact; later decimals are weighed by the true power.
double PowerOfTen(int place) {
    // 10^9 still fits a 32-bit int, whose largest value is 2147483647; 10^10 would wrap in
    // IntPower.
    constexpr int ExactIntPowerLimit = 9;
    if (place <= ExactIntPowerLimit) {
        return static_cast<double>(IntPower(10, place));
    }
    return std::pow(10.0, place);
}

}  // namespace

// Returns the character to enter, or '\0' for a refused key. A comma becomes a point because
// ParseFieldValue accepts no other decimal mark.
char FilterNumericKey(char32_t key, Prompts& prompts) {
    switch (key) {
        case U',':
            return '.';
        case U'\b':
        case U'\t':
        case U'\r':
        case U'-':
        case U'.':
            return static_cast<char>(key);
        default:
            if (key >= U'0' && key <= U'9') {
                return static_cast<char>(key);
            }
    }
    prompts.Beep();
    prompts.Warning(InputErrorHeading + CR + CR + NumericOnly);
    return '\0';
}

std::string LimitInputLength(const std::string& text, Prompts& prompts) {
    prompts.Beep();
    prompts.Warning("Maximum length of input is " + std::to_string(MaxScoreLength) +
                    " characters.");
    // Six characters, not bytes: a pasted text may hold multi-byte UTF-8 characters.
    return text.substr(0, Utf8PrefixBytes(text, MaxScoreLength));
}

// Reads left to right, so "12.5" builds 1, then 12, then adds 5/10. The flag in the result is true
// on a fault, and the 0.0 beside it is then no score.
ParsedField ParseFieldValue(const std::string& text, const std::string& caption, Prompts& prompts) {
    if (text.empty()) {
        prompts.Warning(InputErrorHeading + CR + CR + "(  " + caption + "  )" + CR + CR +
                        "Data have not been entered in this field.");
        return {0.0, true};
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
        // The position counts skipped blanks too, so a minus is taken only as the very first
        // character.
        if (c == '-' && position == 0) {
            negative = true;
        } else if (c == '.' && !inFraction) {
            inFraction = true;
            place = 1;
        } else if (c >= '0' && c <= '9') {
            const int digit = c - '0';
            if (inFraction) {
                value = value + digit / PowerOfTen(place);
                ++place;
            } else {
                value = value * 10 + digit;
            }
        } else {
            prompts.Warning(InputErrorHeading + CR + "(  " + caption + "  " + text + "  )" + CR +
                            CR + NumericOnly);
            return {0.0, true};
        }
    }
    return {negative ? -value : value, false};
}

bool CheckScoreRange(const std::string& caption, double score, const ScoreRange& range,
                     Prompts& prompts, char decimalSeparator) {
    if (range.Lower <= score && score <= range.Upper) {
        return true;
    }
    prompts.Warning(InputErrorHeading + CR + "(  " + caption + "  " +
                    FormatFixed(score, 3, 3, decimalSeparator) + "  )" + CR + range.RangeSentence);
    return false;
}

int IntPower(int base, int exponent) {
    // Wrapping multiplication, as 32-bit factors would give; exact while it fits.
    unsigned int result = 1;
    // The product is unsigned because overflow of a signed int would be undefined.
    for (int i = 0; i < exponent; ++i) {
        result *= static_cast<unsigned int>(base);
    }
    return static_cast<int>(result);
}

double NormalDensity(double x) {
    const double t = (-0.5 * x) * x;
    // Below about -745.13 exp rounds to zero, through the C library's slow underflow path;
    // far in the tail, where the integration spends most of its points, the result is
    // known. The bound leaves a margin, so every result stays the same to the bit.
    constexpr double ExpIsZeroBelow = -746.0;
    if (t < ExpIsZeroBelow) {
        return 0.0;
    }
    return std::exp(t) * DensityFactor;
}

// Stage 1 sets up the state from the two end points; each later stage reuses the sum so far and
// evaluates only new points, so a skipped or repeated stage would spoil the estimate.
double TrapezoidStage(int n, double a, double b, TrapezoidRefinement& state) {
    if (n == 1) {
        state.RunningEstimate = (NormalDensity(a) + NormalDensity(b)) * ((b - a) * 0.5);
        state.PointCount = 1;
        return state.RunningEstimate;
    }
    // The new points are the midpoints of the present intervals: from 0 to 1 with a PointCount of
    // 2, the spacing is 0.5 and x takes 0.25 and 0.75.
    const double spacing = (b - a) / state.PointCount;
    double x = a + 0.5 * spacing;
    double sum = 0.0;
    for (int i = 0; i < state.PointCount; ++i) {
        sum = sum + NormalDensity(x);
        x = x + spacing;
    }
    // The mean of the old trapezoid and the midpoint estimate is the trapezoid rule with twice as
    // many intervals.
    state.RunningEstimate = 0.5 * (state.RunningEstimate + (b - a) * (sum / state.PointCount));
    state.PointCount = 2 * state.PointCount;
    return state.RunningEstimate;
}

SimpsonResult SimpsonIntegralStages(double a, double b) {
    TrapezoidRefinement state;
    double previousSimpson = Sentinel;
    double simpson = 1.0;
    double trapezoid = Sentinel;
    int stage = 1;
    // For a zero-width range both estimates become 0, and 0 >= 0 holds, so the loop runs to the
    // stage limit.
    while (stage <= SimpsonStageLimit &&
           std::fabs(simpson - previousSimpson) >= Tolerance * std::fabs(previousSimpson)) {
        previousSimpson = simpson;
        const double previousTrapezoid = trapezoid;
        trapezoid = TrapezoidStage(stage, a, b, state);
        // Combining two trapezoids this way gives Simpson's rule. In stage 1 the sentinel makes
        // the result about 3.3e29, which keeps the loop from ending before two real estimates have
        // been compared.
        simpson = (4 * trapezoid - previousTrapezoid) / 3;
        ++stage;
    }
    return {simpson, stage - 1};
}

// Reaching the limit only adds a warning; the last estimate is still returned.
double SimpsonIntegral(double a, double b, Prompts& prompts) {
    const SimpsonResult result = SimpsonIntegralStages(a, b);
    if (result.Stages >= SimpsonStageLimit) {
        prompts.Warning("Too many steps");
    }
    return result.Value;
}

// The 0.5 is the area below the mean. For a negative x the range runs backwards and its integral
// is negative: x = -1 gives about -0.3413 + 0.5 = 0.1587.
double NormalCdf(double x, Prompts& prompts) {
    return SimpsonIntegral(0.0, x, prompts) + 0.5;
}
