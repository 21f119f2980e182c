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
#include "programs/ScaleProfile.h"
#include "template_forms/TemplateForm.h"
#include "template_forms/TemplateResults.h"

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
        m_viewer.reset();
        m_worksheet.reset();
    }

    // Creates both windows and shows the worksheet. Unlike start-up, which makes the viewer
    // at the first Compute, the viewer is made here at once, so tests may reach it first.
    void Start(const ScaleProfile& profile = TolvaneProfile()) { Start(profile, printer); }

    void Start(const ScaleProfile& profile, TextPrinter& printerInUse) {
        m_viewer.reset();
        m_worksheet.reset();
        m_profile = &profile;
        m_worksheet = std::make_unique<TfrmTemplate>(profile, prompts, Directory());
        m_viewer = std::make_unique<TfrmTemplateResults>(prompts, printerInUse, *m_worksheet);
        m_worksheet->SetResultsViewerMaker([this]() -> TfrmTemplateResults& { return *m_viewer; });
        m_worksheet->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_worksheet.get()));
        m_worksheet->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_worksheet.get()));
    }

    // Hides the worksheet and shows it again, as a return from the viewer does.
    void Reshow() {
        m_worksheet->hide();
        m_worksheet->show();
        Activate(m_worksheet.get());
    }

    // The offscreen platform activates a window again only when told to.
    static void Activate(QWidget* window) {
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    std::string Directory() const { return m_dir.path().toStdString(); }
    std::string EntriesPath() const { return Directory() + "/" + m_profile->EntriesFileName; }

    template <typename T>
    T* Find(const char* name) {
        T* found = m_worksheet->findChild<T*>(QLatin1String(name));
        if (found == nullptr) {
            found = m_viewer->findChild<T*>(QLatin1String(name));
        }
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QLineEdit* Field(int k) {
        return Find<QLineEdit>(k == 8 ? "txtinput8"
                                      : QStringLiteral("txtInput%1").arg(k).toLatin1().constData());
    }
    QPlainTextEdit* Notes() { return Find<QPlainTextEdit>("memoComments"); }
    QPlainTextEdit* Results() { return Find<QPlainTextEdit>("memoResults"); }

    void Click(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }

    // Types each score into its field, as the user would, after emptying the field.
    void TypeScores(const std::vector<std::string>& scores) {
        for (std::size_t i = 0; i < scores.size(); ++i) {
            QLineEdit* field = Field(static_cast<int>(i) + 1);
            field->clear();
            QTest::keyClicks(field, QString::fromStdString(scores[i]));
        }
    }

    void ComputeWorkedExample() {
        TypeScores({"100", "85", "115", "70", "130"});
        Click("cmdCompute");
    }

    QWidget* Focused() const { return QApplication::focusWidget(); }

    FakePrompts prompts;
    FakePrinter printer;
    QTemporaryDir m_dir;
    QTimer m_modalWatch;
    const ScaleProfile* m_profile = &TolvaneProfile();
    std::unique_ptr<TfrmTemplate> m_worksheet;
    std::unique_ptr<TfrmTemplateResults> m_viewer;
};
