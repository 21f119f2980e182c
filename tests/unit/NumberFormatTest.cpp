/*
 * Checks how formatFixed and formatGeneral turn a double into text: rounding, padding, the decimal
 * separator and values that are not finite. The two tables run through shared helper functions,
 * once in the tests of each formatter and once more under a German C locale, so a row added to a
 * table is tested in both settings.
 */
#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Locales.h"

namespace {

struct FixedCase {
    const char* name;
    double value;
    int width;
    int decimals;
    char separator;
    const char* expected;
};

// The expected texts include the padding on the left. Ties such as 100.5, 94.5 and -2.5 go away
// from zero, where rounding to even would give 100, 94 and -2. The literal 2.675 is stored
// slightly below its tie, so it must give 2.67.
const FixedCase FixedCases[] = {
    {"tie rounds up, not to even", 100.5, 6, 0, '.', "   101"},
    {"tie below 100 rounds up", 94.5, 3, 0, '.', " 95"},
    {"tie at hundredths", 0.125, 6, 2, '.', "  0.13"},
    {"just below a tie stays down", 2.675, 6, 2, '.', "  2.67"},
    {"just below a tie at 0.285", 0.285, 4, 2, '.', "0.28"},
    {"negative tie rounds away from zero", -2.5, 3, 0, '.', " -3"},
    {"carry through nines", 99.995, 6, 2, '.', "100.00"},
    {"first digit past the last place decides", 0.005, 4, 2, '.', "0.01"},
    {"far below the last place gives zero", 0.0004, 4, 2, '.', "0.00"},
    {"negative rounding to zero has no sign", -0.001, 5, 2, '.', " 0.00"},
    {"zero", 0.0, 13, 2, '.', "         0.00"},
    {"exactly fifty in a rank slot", 50.0, 13, 2, '.', "        50.00"},
    {"number wider than the width is not cut", 123456.0, 3, 0, '.', "123456"},
    {"three decimals", 160.0, 3, 3, '.', "160.000"},
    {"small number with three decimals", 7.5, 3, 3, '.', "7.500"},
    {"comma separator", 84.1345, 13, 2, ',', "        84,13"},
    {"large magnitude written in full", 1e20, 1, 0, '.', "100000000000000000000"},
    // 1e23 is 99999999999999991611392 as a double: past 18 digits only zeros remain.
    {"digits past the eighteenth are not shown", 1e23, 1, 0, '.', "99999999999999991600000"},
};

void expectFixedCases() {
    for (const FixedCase& c : FixedCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formatFixed(c.value, c.width, c.decimals, c.separator), c.expected);
    }
}

TEST(FormatFixed, RoundsInTwoStagesAndPads) {
    expectFixedCases();
}

// The width applies to these words too: INF gets three blanks at width 6, while -INF has four
// characters and overruns width 3 uncut.
TEST(FormatFixed, WritesNonFiniteValuesAligned) {
    EXPECT_EQ(formatFixed(std::numeric_limits<double>::infinity(), 6, 2, '.'), "   INF");
    EXPECT_EQ(formatFixed(-std::numeric_limits<double>::infinity(), 3, 0, '.'), "-INF");
    EXPECT_EQ(formatFixed(std::nan(""), 5, 1, '.'), "  NAN");
}

struct GeneralCase {
    const char* name;
    double value;
    char separator;
    const char* expected;
};

// Six significant digits decide the form: 999999.5 rounds up to 1000000, which needs seven, so it
// is written 1E+06. 0.0001 stays fixed, and 1.234565 is stored just under its tie.
const GeneralCase GeneralCases[] = {
    {"whole number", 100.0, '.', "100"},
    {"fraction", 98.5, '.', "98.5"},
    {"negative", -5.0, '.', "-5"},
    {"zero", 0.0, '.', "0"},
    {"tie at the sixth digit rounds away from zero", 123456.5, '.', "123457"},
    {"just below a tie at the sixth digit", 1.234565, '.', "1.23456"},
    {"carry adds a digit", 999999.5, '.', "1E+06"},
    {"small but fixed", 0.0001, '.', "0.0001"},
    {"very small uses an exponent", 0.000001234, '.', "1.234E-06"},
    {"large uses an exponent", 1.5e20, '.', "1.5E+20"},
    {"comma separator", 98.5, ',', "98,5"},
};

void expectGeneralCases() {
    for (const GeneralCase& c : GeneralCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formatGeneral(c.value, 1, 6, c.separator), c.expected);
    }
}

TEST(FormatGeneral, SixSignificantDigitsWithoutTrailingZeros) {
    expectGeneralCases();
}

// The toolkit switches the C library to the user's locale at start-up; the digits and the
// separator must still be the formatter's alone.
TEST(NumberFormats, SameTextWhateverTheCLibraryLocale) {
    const GermanCLocale german;
    // Without the German locale the tables could pass and prove nothing, so the test fails and
    // stops here.
    ASSERT_TRUE(cLibraryUsesGermanComma()) << LocaleMissing;
    expectFixedCases();
    expectGeneralCases();
}

}  // namespace
