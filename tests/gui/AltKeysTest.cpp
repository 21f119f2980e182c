// Alt and logo-key combinations belong to the desktop (Alt+Space opens the window menu where
// the desktop offers one): held with Space, Return or Enter they press no button, and in a
// score field they type nothing and raise no warning.
#include "GuiFixture.h"

namespace {

struct Combination {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

const Combination Combinations[] = {
    {"Alt+Space", Qt::Key_Space, Qt::AltModifier},
    {"Alt+Return", Qt::Key_Return, Qt::AltModifier},
    {"Alt+Enter", Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier},
    {"Shift+Alt+Space", Qt::Key_Space, Qt::AltModifier | Qt::ShiftModifier},
    {"Logo+Space", Qt::Key_Space, Qt::MetaModifier},
    {"Alt+5", Qt::Key_5, Qt::AltModifier},
    {"Alt+A", Qt::Key_A, Qt::AltModifier},
};

using AltKeysTest = GuiFixture;

TEST_F(AltKeysTest, PressNoButtonInEitherWindow) {
    start();
    computeWorkedExample();
    activate(m_viewer);
    const QString report = resultsEdit()->toPlainText();
    for (const char* name :
         {"returnButton", "clearResultsButton", "saveButton", "resultsExitButton"}) {
        auto* button = find<QPushButton>(name);
        QSignalSpy pressed(button, &QPushButton::clicked);
        for (const Combination& combination : Combinations) {
            SCOPED_TRACE(std::string(name) + ", " + combination.name);
            button->setFocus();
            QTest::keyClick(button, combination.key, combination.modifiers);
            EXPECT_EQ(pressed.count(), 0);
            EXPECT_TRUE(m_viewer->isVisible());
        }
    }
    EXPECT_EQ(resultsEdit()->toPlainText(), report);
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(terminations, 0);
    // The plain key still presses a button.
    auto* back = find<QPushButton>("returnButton");
    back->setFocus();
    QTest::keyClick(back, Qt::Key_Space);
    EXPECT_FALSE(m_viewer->isVisible());

    activate(m_worksheet);
    auto* compute = find<QPushButton>("computeButton");
    QSignalSpy computed(compute, &QPushButton::clicked);
    for (const Combination& combination : Combinations) {
        SCOPED_TRACE(combination.name);
        compute->setFocus();
        QTest::keyClick(compute, combination.key, combination.modifiers);
    }
    EXPECT_EQ(computed.count(), 0);
}

TEST_F(AltKeysTest, TypeNothingIntoAScoreFieldAndWarnOfNothing) {
    start();
    QLineEdit* field = scoreField(2);
    field->setFocus();
    QTest::keyClicks(field, "12");
    for (const Combination& combination : Combinations) {
        SCOPED_TRACE(combination.name);
        QTest::keyClick(field, combination.key, combination.modifiers);
        EXPECT_EQ(field->text(), QStringLiteral("12"));
        EXPECT_TRUE(prompts.shown.empty());
    }
    // The field still takes and refuses plain keys as before.
    QTest::keyClicks(field, "3 ");
    EXPECT_EQ(field->text(), QStringLiteral("123"));
    EXPECT_EQ(prompts.warnings().size(), 1U);
}

}  // namespace
