#include "platform_qt/QtPrompts.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <optional>

namespace {

TEST(QtPromptsBoxText, CarriageReturnAloneIsALineBreak) {
    EXPECT_EQ(QtPrompts::boxText("INPUT ERROR\r\rEnter numeric data only."),
              QStringLiteral("INPUT ERROR\n\nEnter numeric data only."));
    EXPECT_EQ(QtPrompts::boxText("one\r\ntwo"), QStringLiteral("one\ntwo"));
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
BoxSeen answerBox(Show&& show, QMessageBox::StandardButton answer) {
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
    const BoxSeen warning = answerBox(
        [&] { prompts.warning("INPUT ERROR\r\rEnter numeric data only."); }, QMessageBox::Ok);
    EXPECT_EQ(warning.title, QStringLiteral("Warning"));
    EXPECT_EQ(warning.text, QStringLiteral("INPUT ERROR\n\nEnter numeric data only."));
    EXPECT_EQ(warning.icon, QMessageBox::Warning);
    EXPECT_EQ(warning.buttons, QStringList{QStringLiteral("OK")});

    for (const auto& [answer, expected] :
         {std::pair{QMessageBox::Yes, true}, std::pair{QMessageBox::No, false}}) {
        bool confirmed = !expected;
        const BoxSeen confirm =
            answerBox([&] { confirmed = prompts.confirm("Exit from program?"); }, answer);
        EXPECT_EQ(confirm.title, QStringLiteral("Confirm"));
        EXPECT_EQ(confirm.text, QStringLiteral("Exit from program?"));
        EXPECT_EQ(confirm.buttons, (QStringList{QStringLiteral("No"), QStringLiteral("Yes")}));
        EXPECT_EQ(confirmed, expected);
    }

    const BoxSeen error =
        answerBox([&] { prompts.showError("Invalid numeric input"); }, QMessageBox::Ok);
    EXPECT_EQ(error.title, QApplication::applicationName());
    EXPECT_EQ(error.text, QStringLiteral("Invalid numeric input."));
    EXPECT_EQ(error.icon, QMessageBox::Critical);
    EXPECT_EQ(error.buttons, QStringList{QStringLiteral("OK")});
}

// The real save dialog: a name typed without an extension takes ".pdf" once the PDF
// filter is chosen, so the viewer saves the document the user picked.
TEST(QtPromptsSaveDialog, ThePdfFilterGivesANameWithoutExtensionPdf) {
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QTimer watch;
    int ticksSinceSave = -1;  // the dialog fills its folder view in the background
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (types == nullptr || name == nullptr) {
            ADD_FAILURE() << "not the toolkit's own save dialog";
            dialog->reject();
            return;
        }
        if (ticksSinceSave < 0) {
            EXPECT_EQ(types->currentText(), QStringLiteral("*.txt"));
            types->setFocus();
            QTest::keyClick(types, Qt::Key_Down);  // as the user picks it
            name->clear();
            QTest::keyClicks(name, QStringLiteral("report"));
        } else if (ticksSinceSave > 100) {
            // Still open two seconds after Save: a failure, not a test that never ends.
            ADD_FAILURE() << "the dialog stayed open with \"" << name->text().toStdString()
                          << "\" under " << types->currentText().toStdString();
            dialog->reject();
            return;
        }
        ++ticksSinceSave;
        QTest::keyClick(name, Qt::Key_Return);  // Save, again until the dialog takes it
    });
    watch.start(20);
    QtPrompts prompts;
    const std::optional<std::string> chosen =
        prompts.chooseSaveFileName(folder.filePath(QStringLiteral("results.txt")).toStdString(),
                                   "*.txt;;PDF document (*.pdf)");
    EXPECT_EQ(chosen, std::optional<std::string>(
                          folder.filePath(QStringLiteral("report.pdf")).toStdString()));
}

}  // namespace
