#include "platform/Prompts.h"

#include <gtest/gtest.h>

namespace {

TEST(PromptsShowError, AddsAFullStopOnlyWhenMissing) {
    EXPECT_EQ(Prompts::WithFullStop("Invalid numeric input"), "Invalid numeric input.");
    EXPECT_EQ(Prompts::WithFullStop("Already ends."), "Already ends.");
    EXPECT_EQ(Prompts::WithFullStop(""), ".");
}

}  // namespace
