#include "platform/Prompts.h"

#include <gtest/gtest.h>

namespace {

TEST(PromptsShowError, AddsAFullStopOnlyWhenMissing) {
    EXPECT_EQ(Prompts::withFullStop("Invalid numeric input"), "Invalid numeric input.");
    EXPECT_EQ(Prompts::withFullStop("Already ends."), "Already ends.");
    EXPECT_EQ(Prompts::withFullStop(""), ".");
}

// A check's message breaks its lines with line feeds; the box takes carriage returns, as it
// always has, and the rest of the text as it stands.
TEST(PromptsWithBoxLineBreaks, MakesEachLineFeedACarriageReturn) {
    EXPECT_EQ(Prompts::withBoxLineBreaks("INPUT ERROR\n(  a  1.000  )\nThe range is 2 to 3 "),
              "INPUT ERROR\r(  a  1.000  )\rThe range is 2 to 3 ");
    EXPECT_EQ(Prompts::withBoxLineBreaks("INPUT ERROR\n\nEnter"), "INPUT ERROR\r\rEnter");
    EXPECT_EQ(Prompts::withBoxLineBreaks("Too many steps"), "Too many steps");
}

}  // namespace
