#include "template/EntryChecking.h"

#include <gtest/gtest.h>

#include "FakePrompts.h"

namespace {

const std::string Caption = "Verbal Comprehension Index score:";
const std::string NumericOnlyMessage = "INPUT ERROR\r\rEnter numeric data only.";

TEST(FilterNumericKey, PassesDigitsSignPointAndEditingKeys) {
    FakePrompts prompts;
    for (char32_t key : {U'0', U'5', U'9', U'-', U'.', U'\b', U'\t', U'\r'}) {
        EXPECT_EQ(FilterNumericKey(key, prompts), static_cast<char>(key));
    }
    EXPECT_EQ(FilterNumericKey(U',', prompts), '.');
    EXPECT_TRUE(prompts.shown.empty());
}

TEST(FilterNumericKey, RefusesEverythingElseWithBeepThenWarning) {
    for (char32_t key : {U'a', U'+', U' ', U'e', U'\x03', U'\x16', U'\x1b', U'\u00e9'}) {
        SCOPED_TRACE(static_cast<int>(key));
        FakePrompts prompts;
        EXPECT_EQ(FilterNumericKey(key, prompts), '\0');
        ASSERT_EQ(prompts.shown.size(), 2U);
        EXPECT_EQ(prompts.shown[0].kind, FakePrompts::Kind::Beep);
        EXPECT_EQ(prompts.shown[1].kind, FakePrompts::Kind::Warning);
        EXPECT_EQ(prompts.shown[1].text, NumericOnlyMessage);
    }
}

// Characters are counted, not bytes: six accented letters are twelve bytes and fit.
TEST(IsLongerThanScoreField, CountsCharactersNotBytes) {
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
        EXPECT_EQ(IsLongerThanScoreField(row.text), row.longer);
    }
}

TEST(LimitInputLength, KeepsSixCharactersAfterBeepAndWarning) {
    FakePrompts prompts;
    EXPECT_EQ(LimitInputLength("1234567", prompts), "123456");
    ASSERT_EQ(prompts.shown.size(), 2U);
    EXPECT_EQ(prompts.shown[0].kind, FakePrompts::Kind::Beep);
    EXPECT_EQ(prompts.shown[1].text, "Maximum length of input is 6 characters.");
    // Characters, not bytes, for a pasted text.
    EXPECT_EQ(LimitInputLength("\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", prompts),
              "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9");
}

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
        FakePrompts prompts;
        const ParsedField parsed = ParseFieldValue(c.text, Caption, prompts);
        EXPECT_FALSE(parsed.InputErrorFlag);
        EXPECT_EQ(parsed.Value, c.value);
        EXPECT_TRUE(prompts.shown.empty());
    }
}

TEST(ParseFieldValue, RejectsMalformedTextsQuotingCaptionAndText) {
    for (const char* text : {" -5", "5-", "1.2.3", "1,5", "1e2", "+5", "abc", "5\t"}) {
        SCOPED_TRACE(text);
        FakePrompts prompts;
        EXPECT_TRUE(ParseFieldValue(text, Caption, prompts).InputErrorFlag);
        ASSERT_EQ(prompts.shown.size(), 1U);
        EXPECT_EQ(prompts.shown[0].kind, FakePrompts::Kind::Warning);
        EXPECT_EQ(prompts.shown[0].text,
                  "INPUT ERROR\r(  " + Caption + "  " + text + "  )\r\rEnter numeric data only.");
    }
}

TEST(ParseFieldValue, EmptyTextAsksForData) {
    FakePrompts prompts;
    EXPECT_TRUE(ParseFieldValue("", Caption, prompts).InputErrorFlag);
    ASSERT_EQ(prompts.Warnings().size(), 1U);
    EXPECT_EQ(prompts.Warnings()[0],
              "INPUT ERROR\r\r(  " + Caption + "  )\r\rData have not been entered in this field.");
}

// A failed parse leaves nothing behind: the good text parsed next on the same prompts has
// its own value and a clear flag, and shows no box. The failures stop part-way through a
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
        FakePrompts prompts;
        ASSERT_TRUE(ParseFieldValue(c.failing, Caption, prompts).InputErrorFlag);
        ASSERT_EQ(prompts.Warnings().size(), 1U);
        const ParsedField parsed = ParseFieldValue(c.good, Caption, prompts);
        EXPECT_FALSE(parsed.InputErrorFlag);
        EXPECT_EQ(parsed.Value, c.value);
        EXPECT_EQ(prompts.shown.size(), 1U);  // the failure's box alone
    }
}

const ScoreRange ProcessingSpeedRange{
    54, 150, "The valid range for WAIS-III Processing Speed Index scores is 54 to 150  "};

TEST(CheckScoreRange, BoundsBelongToTheRange) {
    const ScoreRange& range = ProcessingSpeedRange;
    const struct {
        double score;
        bool passes;
    } cases[] = {{54, true}, {150, true}, {53.9, false}, {150.001, false}, {100, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        FakePrompts prompts;
        EXPECT_EQ(CheckScoreRange("Processing Speed Index score:", c.score, range, prompts, '.'),
                  c.passes);
        EXPECT_EQ(prompts.Warnings().size(), c.passes ? 0U : 1U);
    }
}

TEST(CheckScoreRange, MessageHasThreeLinesWithTheFormattedScore) {
    const ScoreRange& range = ProcessingSpeedRange;
    FakePrompts prompts;
    EXPECT_FALSE(CheckScoreRange("Processing Speed Index score:", 53, range, prompts, '.'));
    EXPECT_EQ(prompts.Warnings().at(0),
              "INPUT ERROR\r(  Processing Speed Index score:  53.000  )\rThe valid range for "
              "WAIS-III Processing Speed Index scores is 54 to 150  ");
    EXPECT_FALSE(CheckScoreRange("Processing Speed Index score:", 7.5, range, prompts, ','));
    EXPECT_NE(prompts.Warnings().at(1).find("  7,500  )"), std::string::npos);
}

TEST(IntPower, ProductOfFactors) {
    EXPECT_EQ(IntPower(10, 0), 1);
    EXPECT_EQ(IntPower(10, 5), 100000);
    EXPECT_EQ(IntPower(10, -1), 1);
    EXPECT_EQ(IntPower(10, 9), 1000000000);
    EXPECT_EQ(IntPower(-2, 3), -8);
}

}  // namespace
