/*
 * Takes a score through the checks in the order a user meets them: the single key, the length of
 * the text, its parsing into a number, and the range of the scale. Each function gets its input as
 * arguments and returns its verdict with the message as a value, so no window or prompt is needed.
 * The exact wording of the messages is part of what is held fixed here. The last tests cover two
 * helpers, one that puts a message on one line and one that raises an integer to a power.
 */
#include "scoring/EntryChecking.h"

#include <gtest/gtest.h>

namespace {

const std::string Caption = "Verbal Comprehension Index score:";
const std::string NumericOnlyMessage = "INPUT ERROR\n\nEnter numeric data only.";

TEST(FilterNumericKey, PassesDigitsSignPointAndEditingKeys) {
    for (char32_t key : {U'0', U'5', U'9', U'-', U'.', U'\b', U'\t', U'\r'}) {
        const FilteredKey filtered = filterNumericKey(key);
        EXPECT_EQ(filtered.entered, static_cast<char>(key));
        EXPECT_EQ(filtered.message, "");
    }
    // The comma of a regional keyboard is turned into a point at the key, because the parser
    // refuses a comma: "1,5" is among its malformed texts.
    EXPECT_EQ(filterNumericKey(U',').entered, '.');
    EXPECT_EQ(filterNumericKey(U',').message, "");
}

TEST(FilterNumericKey, RefusesEverythingElseSayingWhy) {
    // The sign "+" and the letter "e" are refused although the entries file's reader accepts both.
    // Control codes 3, 22 and 27 are refused as well, unlike backspace, tab and carriage return.
    for (char32_t key : {U'a', U'+', U' ', U'e', U'\x03', U'\x16', U'\x1b', U'\u00e9'}) {
        SCOPED_TRACE(static_cast<int>(key));
        const FilteredKey filtered = filterNumericKey(key);
        // A zero character means that nothing is entered; the message is what tells a refusal from
        // a key that passes.
        EXPECT_EQ(filtered.entered, '\0');
        EXPECT_EQ(filtered.message, NumericOnlyMessage);
    }
}

// Characters are counted, not bytes: six accented letters are twelve bytes and fit.
TEST(IsLongerThanScoreField, CountsCharactersNotBytes) {
    // Six is the last length that fits. The two emoji take eight bytes but count as two
    // characters, so a count of bytes would wrongly refuse them.
    const struct {
        const char* text;
        bool longer;
    } rows[] = {
        {"", false},
        {"123456", false},
        {"1234567", true},
        {"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", false},
        {"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", true},
        {"\U0001F600\U0001F600", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(isLongerThanScoreField(row.text), row.longer);
    }
}

// The rule's message for a text a score field does not take, nothing for one it takes.
TEST(CheckScoreLength, SaysWhyOnlyPastSixCharacters) {
    EXPECT_EQ(checkScoreLength("1234567"), "Maximum length of input is 6 characters.");
    EXPECT_EQ(checkScoreLength("\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"),
              "Maximum length of input is 6 characters.");
    EXPECT_EQ(checkScoreLength("123456"), std::nullopt);
    EXPECT_EQ(checkScoreLength("\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"), std::nullopt);
}

TEST(LimitInputLength, KeepsSixCharacters) {
    // The first six characters stay and the rest is dropped. Of seven accented letters that leaves
    // twelve bytes; a cut after six bytes would keep only three letters.
    EXPECT_EQ(limitInputLength("1234567"), "123456");
    // Characters, not bytes, for a pasted text.
    EXPECT_EQ(limitInputLength("\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"),
              "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9");
}

// Blanks are skipped wherever they stand among the digits, and a text without any digit, such as
// ".", "-" or two blanks, is 0 and no error. A clear flag therefore does not prove that a digit
// was typed.
TEST(ParseFieldValue, ReadsValidTexts) {
    const struct {
        const char* name;
        const char* text;
        double value;
    } cases[] = {
        {"whole number", "100", 100},
        {"spaces before, between and after", " 1 0 0 ", 100},
        {"negative", "-5", -5},
        {"minus, space, digit", "- 5", -5},
        {"leading point", ".5", 0.5},
        {"trailing point", "5.", 5},
        {"lone point", ".", 0},
        {"only spaces", "  ", 0},
        {"lone minus", "-", 0},
        {"decimals accumulate", "12.34", 12 + 3 / 10.0 + 4 / 100.0},
        {"eleventh decimal weighed by its true power", "0.00000000001", 1e-11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedField parsed = parseFieldValue(c.text, Caption);
        EXPECT_FALSE(parsed.inputErrorFlag);
        // Compared exactly. The expected value of "12.34" is written as the sum 12 + 3/10 + 4/100
        // because adding digit by digit may round differently from the literal 12.34. The eleventh
        // decimal needs 10 to the 11th, which does not fit a 32-bit integer.
        EXPECT_EQ(parsed.value, c.value);
        EXPECT_EQ(parsed.message, "");
    }
}

TEST(ParseFieldValue, RejectsMalformedTextsQuotingCaptionAndText) {
    // " -5" fails although blanks before digits are accepted: the minus has to be the very first
    // character. A tab is not skipped as a blank is.
    for (const char* text : {" -5", "5-", "1.2.3", "1,5", "1e2", "+5", "abc", "5\t"}) {
        SCOPED_TRACE(text);
        const ParsedField parsed = parseFieldValue(text, Caption);
        EXPECT_TRUE(parsed.inputErrorFlag);
        EXPECT_EQ(parsed.message,
                  "INPUT ERROR\n(  " + Caption + "  " + text + "  )\n\nEnter numeric data only.");
    }
}

TEST(ParseFieldValue, EmptyTextAsksForData) {
    // Only a text of no characters gets this message; one of blanks alone is read as 0.
    const ParsedField parsed = parseFieldValue("", Caption);
    EXPECT_TRUE(parsed.inputErrorFlag);
    EXPECT_EQ(parsed.message,
              "INPUT ERROR\n\n(  " + Caption + "  )\n\nData have not been entered in this field.");
}

// A failed parse leaves nothing behind: the good text parsed next has its own value and a
// clear flag. The failures stop part-way through a
// number (digits, a sign, a fraction already read), where a parser that kept its running
// value, sign or place from one call to the next would give the next text a wrong value.
TEST(ParseFieldValue, GoodParseAfterFailureClearsTheFlag) {
    const struct {
        const char* name;
        const char* failing;
        const char* good;
        double value;
    } cases[] = {
        {"empty text", "", "85", 85},
        {"a letter alone", "x", "85", 85},
        {"digits, then a letter", "12x", "85", 85},
        {"a minus and digits, then a letter", "-12x", "85", 85},
        {"a fraction, then a second point", "1.25.", "7.5", 7.5},
        {"a fraction, then a letter", "0.5x", "100", 100},
        {"a minus out of place after digits", "40-", "-5", -5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to fail first, or the second parse would prove nothing. With state kept from "12x",
        // the text "85" could come out as 1285, and with the sign of "-12x" as a negative number.
        ASSERT_TRUE(parseFieldValue(c.failing, Caption).inputErrorFlag);
        const ParsedField parsed = parseFieldValue(c.good, Caption);
        EXPECT_FALSE(parsed.inputErrorFlag);
        EXPECT_EQ(parsed.value, c.value);
    }
}

// The two blanks at the end belong to the message and are compared with it.
const ScoreRange ProcessingSpeedRange{
    54, 150, "The valid range for WAIS-III Processing Speed Index scores is 54 to 150  "};

TEST(CheckScoreRange, BoundsBelongToTheRange) {
    const ScoreRange& range = ProcessingSpeedRange;
    // Both limits pass, and the score is not rounded before the comparison: 53.9 does not become
    // 54, and 150.001 is already too high.
    const struct {
        double score;
        bool passes;
    } cases[] = {{54, true}, {150, true}, {53.9, false}, {150.001, false}, {100, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        const std::optional<std::string> outside =
            checkScoreRange("Processing Speed Index score:", c.score, range, '.');
        EXPECT_EQ(outside.has_value(), !c.passes);
    }
}

TEST(CheckScoreRange, MessageHasThreeLinesWithTheFormattedScore) {
    const ScoreRange& range = ProcessingSpeedRange;
    // The score is shown with three decimals whatever was typed, so 53 appears as 53.000.
    EXPECT_EQ(checkScoreRange("Processing Speed Index score:", 53, range, '.'),
              "INPUT ERROR\n(  Processing Speed Index score:  53.000  )\nThe valid range for "
              "WAIS-III Processing Speed Index scores is 54 to 150  ");
    // The last argument is the decimal mark of the message: with a comma, 7.5 is shown as 7,500.
    const std::optional<std::string> comma =
        checkScoreRange("Processing Speed Index score:", 7.5, range, ',');
    ASSERT_TRUE(comma.has_value());
    EXPECT_NE(comma->find("  7,500  )"), std::string::npos);
}

// The command line tells a message on one line: each run of its line breaks one blank, none
// after a blank, and a carriage return in a quoted text alike.
TEST(OneLineMessage, JoinsTheLinesWithOneBlank) {
    // Two line feeds in a row give one blank. After "150  " the break adds none, since a blank
    // stands there already, but the two blanks themselves are kept.
    const struct {
        const char* name;
        const char* message;
        const char* line;
    } rows[] = {
        {"an empty line between", "INPUT ERROR\n\nEnter numeric data only.",
         "INPUT ERROR Enter numeric data only."},
        {"a line ending in blanks", "(  a  )\nThe valid range is 50 to 150  \nx",
         "(  a  ) The valid range is 50 to 150  x"},
        {"a carriage return in the quoted text", "(  a  1\r2  )\n\nEnter", "(  a  1 2  ) Enter"},
        {"a line feed in the quoted text", "(  a  1\n2  )\n\nEnter", "(  a  1 2  ) Enter"},
        {"no line break", "Too many steps", "Too many steps"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(oneLineMessage(row.message), row.line);
    }
}

TEST(IntPower, ProductOfFactors) {
    EXPECT_EQ(intPower(10, 0), 1);
    EXPECT_EQ(intPower(10, 5), 100000);
    // A negative exponent multiplies no factor and gives 1, not a fraction.
    EXPECT_EQ(intPower(10, -1), 1);
    // The highest power of ten that a 32-bit int can hold.
    EXPECT_EQ(intPower(10, 9), 1000000000);
    EXPECT_EQ(intPower(-2, 3), -8);
}

}  // namespace
