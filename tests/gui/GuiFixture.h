#pragma once
// One worksheet and its results viewer, as a program creates them, on a fresh temporary
// folder for the entries file, with prompts and printer that record what they were asked.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "FakePrinter.h"
#include "FakePrompts.h"
#include "programs/TolvaneProfile.h"
#include "scale_profile/ScaleProfile.h"
#include "windows/ProgramWindows.h"

class GuiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // A real modal box would wait for a user who never comes: fail instead of hanging.
        QObject::connect(&m_modalWatch, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "a real modal window appeared: "
                              << modal->windowTitle().toStdString();
                modal->close();
            }
        });
        m_modalWatch.start(200);
    }

    void TearDown() override {
        m_viewer = nullptr;
        m_worksheet = nullptr;
        m_windows.reset();
    }

    // Creates the windows as start-up does, through the programs' own wiring, and shows the
    // worksheet. The viewer is made at once (start-up makes it at the first report) unless
    // the test asks for it not to be, so that tests may reach it before a report.
    void start(const ScaleProfile& profile = tolvaneProfile()) { start(profile, printer); }

    enum class ViewerAtOnce { Yes, No };

    void start(const ScaleProfile& profile, TextPrinter& printerInUse,
               ViewerAtOnce viewer = ViewerAtOnce::Yes) {
        TearDown();
        m_profile = &profile;
        m_windows = std::make_unique<ProgramWindows>(profile, prompts, printerInUse, directory(),
                                                     [this] { ++terminations; });
        m_worksheet = &m_windows->worksheet();
        m_viewer = viewer == ViewerAtOnce::Yes ? &m_windows->viewer() : nullptr;
        m_worksheet->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_worksheet));
        m_worksheet->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_worksheet));
    }

    // Hides the worksheet and shows it again, as a return from the viewer does.
    void reshow() {
        m_worksheet->hide();
        m_worksheet->show();
        activate(m_worksheet);
    }

    // The offscreen platform activates a window again only when told to.
    static void activate(QWidget* window) {
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    std::string directory() const { return m_dir.path().toStdString(); }
    std::string entriesPath() const { return directory() + "/" + m_profile->entriesFileName; }

    template <typename T>
    T* find(const char* name) {
        T* found = m_worksheet->findChild<T*>(QLatin1String(name));
        if (found == nullptr) {
            found = m_viewer->findChild<T*>(QLatin1String(name));
        }
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QLineEdit* scoreField(int k) {
        return find<QLineEdit>(QStringLiteral("scoreField%1").arg(k).toLatin1().constData());
    }
    QPlainTextEdit* notesEdit() { return find<QPlainTextEdit>("notesEdit"); }
    QPlainTextEdit* resultsEdit() { return find<QPlainTextEdit>("resultsEdit"); }

    void click(const char* button) { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }

    // Types each score into its field, as the user would, after emptying the field.
    void typeScores(const std::vector<std::string>& scores) {
        for (std::size_t i = 0; i < scores.size(); ++i) {
            QLineEdit* field = scoreField(static_cast<int>(i) + 1);
            field->clear();
            QTest::keyClicks(field, QString::fromStdString(scores[i]));
        }
    }

    void computeWorkedExample() {
        typeScores({"100", "85", "115", "70", "130"});
        click("computeButton");
    }

    QWidget* focused() const { return QApplication::focusWidget(); }

    FakePrompts prompts;
    FakePrinter printer;
    QTemporaryDir m_dir;
    QTimer m_modalWatch;
    const ScaleProfile* m_profile = &tolvaneProfile();
    int terminations = 0;  // the program ended, as start-up would end it
    std::unique_ptr<ProgramWindows> m_windows;
    WorksheetWindow* m_worksheet = nullptr;
    ResultsViewer* m_viewer = nullptr;
};
