#include "platform/QtPrompts.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

TEST(QtPromptsBoxText, CarriageReturnAloneIsALineBreak) {
    EXPECT_EQ(QtPrompts::BoxText("INPUT ERROR\r\rEnter numeric data only."),
              QStringLiteral("INPUT ERROR\n\nEnter numeric data only."));
    EXPECT_EQ(QtPrompts::BoxText("one\r\ntwo"), QStringLiteral("one\ntwo"));
}

}  // namespace
