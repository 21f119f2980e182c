#include "platform/QtPrompts.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QTimer>

namespace {

TEST(QtPromptsBoxText, CarriageReturnAloneIsALineBreak) {
    EXPECT_EQ(QtPrompts::BoxText("INPUT ERROR\r\rEnter numeric data only."),
              QStringLiteral("INPUT ERROR\n\nEnter numeric data only."));
    EXPECT_EQ(QtPrompts::BoxText("one\r\ntwo"), QStringLiteral("one\ntwo"));
}

// What a real message box showed before a button of it was pressed.
struct BoxSeen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

// Shows a box through `show`, records it once it is up, and presses its button `answer`.
template <typename Show>
BoxSeen AnswerBox(Show&& show, QMessageBox::StandardButton answer) {
    BoxSeen seen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        watch.stop();
        seen = {box->windowTitle(), box->text(), box->icon(), {}};
        for (QAbstractButton* button : box->buttons()) {
            seen.buttons.append(button->text().remove(QLatin1Char('&')));
        }
        seen.buttons.sort();
        box->button(answer)->click();
    });
    watch.start(20);
    show();
    return seen;
}

TEST(QtPromptsBoxes, WarningConfirmationAndErrorAsTheToolkitShowsThem) {
    QtPrompts prompts;
    const BoxSeen warning = AnswerBox(
        [&] { prompts.Warning("INPUT ERROR\r\rEnter numeric data only."); }, QMessageBox::Ok);
    EXPECT_EQ(warning.title, QStringLiteral("Warning"));
    EXPECT_EQ(warning.text, QStringLiteral("INPUT ERROR\n\nEnter numeric data only."));
    EXPECT_EQ(warning.icon, QMessageBox::Warning);
    EXPECT_EQ(warning.buttons, QStringList{QStringLiteral("OK")});

    for (const auto& [answer, expected] :
         {std::pair{QMessageBox::Yes, true}, std::pair{QMessageBox::No, false}}) {
        bool confirmed = !expected;
        const BoxSeen confirm =
            AnswerBox([&] { confirmed = prompts.Confirm("Exit from program?"); }, answer);
        EXPECT_EQ(confirm.title, QStringLiteral("Confirm"));
        EXPECT_EQ(confirm.text, QStringLiteral("Exit from program?"));
        EXPECT_EQ(confirm.buttons, (QStringList{QStringLiteral("No"), QStringLiteral("Yes")}));
        EXPECT_EQ(confirmed, expected);
    }

    const BoxSeen error =
        AnswerBox([&] { prompts.ShowError("Invalid numeric input"); }, QMessageBox::Ok);
    EXPECT_EQ(error.title, QApplication::applicationName());
    EXPECT_EQ(error.text, QStringLiteral("Invalid numeric input."));
    EXPECT_EQ(error.icon, QMessageBox::Critical);
    EXPECT_EQ(error.buttons, QStringList{QStringLiteral("OK")});
}

}  // namespace
