// The two programs as a user meets them: each real executable on a desktop of its own (see
// run-on-desktop), typed into and clicked with xdotool, and read back as a screen reader
// reads it, through AT-SPI.
#include <atspi/atspi.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Accessible.h"
#include "FileTools.h"
#include "Locales.h"
#include "RunTool.h"
#include "TestData.h"

namespace {

using namespace std::chrono_literals;
constexpr auto Patience = 20s;  // for a window or a box to appear or go

void typeText(const QString& text) {
    runTool(QStringLiteral("xdotool"),
            {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
}

void pressKeys(const QStringList& keys) {
    runTool(
        QStringLiteral("xdotool"),
        QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")} + keys);
}

// Asks again until `find` gives an object or the patience runs out.
Accessible waitFor(const std::function<Accessible()>& find) {
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    while (std::chrono::steady_clock::now() < deadline) {
        if (Accessible found = find()) {
            return found;
        }
        std::this_thread::sleep_for(100ms);
    }
    return Accessible();
}

bool waitUntilGone(const std::function<Accessible()>& find) {
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!find()) {
            return true;
        }
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

struct ProgramCase {
    const char* name;  // the application's name
    const char* executable;
    const char* title;
    const char* entriesFile;
    const char* commaReport;  // golden report under a comma locale
};

void PrintTo(const ProgramCase& program, std::ostream* out) {
    *out << program.name;
}

// A program started as from a German desktop with a screen reader listening.
class RunningProgram {
public:
    RunningProgram(const QString& executable, const QString& workingFolder) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("LANGUAGE"));
        environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(GermanLocale));
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        m_process.setProcessEnvironment(environment);
        m_process.setWorkingDirectory(workingFolder);
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start(executable, {});
        EXPECT_TRUE(m_process.waitForStarted(10000)) << executable.toStdString();
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    ~RunningProgram() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    // The exit status once the program has ended by itself; nothing while it still runs or
    // when it crashed.
    std::optional<int> waitForEnd() {
        if (!m_process.waitForFinished(static_cast<int>(Patience / 1ms)) ||
            m_process.exitStatus() != QProcess::NormalExit) {
            return std::nullopt;
        }
        return m_process.exitCode();
    }

private:
    QProcess m_process;
};

// The window or box of that title, on the screen now, of the named application.
Accessible windowOf(const std::string& application, const std::string& title) {
    const Accessible found = applicationNamed(application);
    return found ? found.findShowing(title) : Accessible();
}

// Waits until a text field of the window has the keyboard, so that keys typed now reach it.
bool waitForKeyboardIn(const Accessible& window) {
    return static_cast<bool>(waitFor([&] {
        return window.find(
            [](const Accessible& a) { return a.role() == ATSPI_ROLE_TEXT && a.focused(); });
    }));
}

// The worked example typed into fields 1 to 5 of the worksheet, as a user tabs from field
// to field, once the window manager has given the worksheet the keyboard.
void typeWorkedExample(const Accessible& worksheet,
                       const QString& fieldFive = QStringLiteral("130")) {
    ASSERT_TRUE(waitForKeyboardIn(worksheet)) << "the worksheet never had the keyboard";
    for (const QString& score : {QStringLiteral("100"), QStringLiteral("85"), QStringLiteral("115"),
                                 QStringLiteral("70")}) {
        typeText(score);
        pressKeys({QStringLiteral("Tab")});
    }
    typeText(fieldFive);
}

// Closes the window as its title bar's close button does, once the window manager has
// taken the window on (a window shown again is a moment later in its list).
void closeWithTheWindowManager(const std::string& title) {
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    while (std::chrono::steady_clock::now() < deadline) {
        QProcess wmctrl;
        wmctrl.start(QStringLiteral("wmctrl"),
                     {QStringLiteral("-F"), QStringLiteral("-c"), QString::fromStdString(title)});
        if (wmctrl.waitForFinished(10000) && wmctrl.exitCode() == 0) {
            return;
        }
        std::this_thread::sleep_for(100ms);
    }
    ADD_FAILURE() << "the window manager never listed " << title;
}

// Presses Yes in the "Exit from program?" box.
void confirmExit(const std::string& application) {
    const Accessible confirm = waitFor([&] { return windowOf(application, "Confirm"); });
    ASSERT_TRUE(confirm) << "Exit did not ask";
    EXPECT_TRUE(confirm.find(ATSPI_ROLE_LABEL, "Exit from program?"));
    // The button's name carries its mnemonic marker as the toolkit spells it.
    confirm
        .find([](const Accessible& a) {
            return a.role() == ATSPI_ROLE_PUSH_BUTTON && (a.name() == "&Yes" || a.name() == "Yes");
        })
        .click();
}

class DesktopTest : public ::testing::TestWithParam<ProgramCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        // The programs get the same locale: it must be one the C library really has.
        const GermanCLocale german;
        ASSERT_TRUE(cLibraryUsesGermanComma()) << LocaleMissing;
    }

    Accessible window(const std::string& title) const { return windowOf(GetParam().name, title); }
    std::string entriesPath() const {
        return m_folder.filePath(QString::fromLatin1(GetParam().entriesFile)).toStdString();
    }
    std::string viewerTitle() const { return std::string("Results viewer: ") + GetParam().title; }

    // The program copied into the test's folder, so the entries file beside it is the test's.
    QString ownCopy() const {
        const QString executable = QString::fromLatin1(GetParam().executable);
        QString copy = m_folder.filePath(QFileInfo(executable).fileName());
        if (!QFile::exists(copy)) {
            EXPECT_TRUE(QFile::copy(executable, copy));
        }
        return copy;
    }

    QTemporaryDir m_folder;
};

TEST_P(DesktopTest, GermanDeskCommasInReportsPointsInTheEntriesFileAndBothWaysOut) {
    const ProgramCase& program = GetParam();
    const std::string report = readFixture(program.commaReport);
    {
        RunningProgram run(ownCopy(), m_folder.path());
        const Accessible worksheet = waitFor([&] { return window(program.title); });
        ASSERT_TRUE(worksheet) << "no worksheet titled " << program.title;
        typeWorkedExample(worksheet, QStringLiteral("200"));
        worksheet.find(ATSPI_ROLE_PUSH_BUTTON, "Compute").click();

        const Accessible warning = waitFor([&] { return window("Warning"); });
        ASSERT_TRUE(warning) << "no range message";
        const Accessible message = warning.find(
            [](const Accessible& a) { return a.role() == ATSPI_ROLE_LABEL && !a.name().empty(); });
        EXPECT_NE(message.name().find("  200,000  )\n"), std::string::npos) << message.name();
        pressKeys({QStringLiteral("Return")});
        ASSERT_TRUE(waitUntilGone([&] { return window("Warning"); }));
        ASSERT_TRUE(waitForKeyboardIn(worksheet)) << "field 5 did not get the cursor back";

        pressKeys({QStringLiteral("End"), QStringLiteral("BackSpace"), QStringLiteral("BackSpace"),
                   QStringLiteral("BackSpace")});
        typeText(QStringLiteral("130"));
        worksheet.find(ATSPI_ROLE_PUSH_BUTTON, "Compute").click();
        const Accessible viewer = waitFor([&] { return window(viewerTitle()); });
        ASSERT_TRUE(viewer) << "no results viewer";
        EXPECT_EQ(viewer.find(ATSPI_ROLE_TEXT, "Results").text(), report);

        viewer.find(ATSPI_ROLE_PUSH_BUTTON, "Exit").click();
        confirmExit(program.name);
        EXPECT_EQ(run.waitForEnd(), 0) << "Exit in the viewer did not end the program";
    }
    EXPECT_EQ(readBack(entriesPath()), "100 85 115 70 130    ");

    // The next start restores the scores, which Compute takes as they stand.
    RunningProgram run(ownCopy(), m_folder.path());
    const Accessible worksheet = waitFor([&] { return window(program.title); });
    ASSERT_TRUE(worksheet);
    std::vector<std::string> fieldTexts;  // the score fields, named by their labels
    worksheet.find([&](const Accessible& a) {
        const std::string name = a.name();
        if (a.role() == ATSPI_ROLE_TEXT &&
            (name.ends_with(" score:") || name.ends_with(" score"))) {
            fieldTexts.push_back(a.text());
        }
        return false;  // visits every object
    });
    EXPECT_EQ(fieldTexts, (std::vector<std::string>{"100", "85", "115", "70", "130"}));
    worksheet.find(ATSPI_ROLE_PUSH_BUTTON, "Compute").click();
    const Accessible viewer = waitFor([&] { return window(viewerTitle()); });
    ASSERT_TRUE(viewer) << "the restored scores were not accepted";
    EXPECT_FALSE(window("Warning"));
    EXPECT_EQ(viewer.find(ATSPI_ROLE_TEXT, "Results").text(), report);

    // Back to the worksheet, and the window closed by the window manager ends the program.
    viewer.find(ATSPI_ROLE_PUSH_BUTTON, "Return to Worksheet").click();
    ASSERT_TRUE(waitUntilGone([&] { return window(viewerTitle()); }));
    ASSERT_TRUE(waitFor([&] { return window(program.title); }));
    closeWithTheWindowManager(program.title);
    EXPECT_EQ(run.waitForEnd(), 0) << "closing the worksheet did not end the program";
}

// The keyboard alone, as a person who does not use the mouse works: Tab to Compute and
// Return, then Return on "Return to Worksheet"; and every box has a name to be read out.
TEST_P(DesktopTest, KeyboardAloneAndNamesForAScreenReader) {
    const ProgramCase& program = GetParam();
    RunningProgram run(ownCopy(), m_folder.path());
    const Accessible worksheet = waitFor([&] { return window(program.title); });
    ASSERT_TRUE(worksheet);
    EXPECT_EQ(worksheet.role(), ATSPI_ROLE_FRAME);
    EXPECT_TRUE(worksheet.find(ATSPI_ROLE_TEXT, "User's Notes"));
    EXPECT_TRUE(worksheet.find(ATSPI_ROLE_TEXT, "Program description"));
    EXPECT_TRUE(worksheet.find(ATSPI_ROLE_PUSH_BUTTON, "Clear Data"));

    typeWorkedExample(worksheet);
    pressKeys({QStringLiteral("Tab"), QStringLiteral("Tab"),
               QStringLiteral("Return")});  // past the notes to Compute
    const Accessible viewer = waitFor([&] { return window(viewerTitle()); });
    ASSERT_TRUE(viewer) << "Return on Compute did not compute";
    EXPECT_EQ(viewer.find(ATSPI_ROLE_TEXT, "Results").text(), readFixture(program.commaReport));

    pressKeys({QStringLiteral("Return")});
    EXPECT_TRUE(waitUntilGone([&] { return window(viewerTitle()); }))
        << "Return on \"Return to Worksheet\" did not return";
    ASSERT_TRUE(waitFor([&] { return window(program.title); }));
    closeWithTheWindowManager(program.title);
    EXPECT_EQ(run.waitForEnd(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    BothPrograms, DesktopTest,
    ::testing::Values(ProgramCase{"TOLVANE", TOLVANE_EXECUTABLE,
                                  "TOLVANE.EXE: Confidence limits for the WAIS-III expressed as "
                                  "percentile ranks",
                                  "TOLVANE.txt", "tolvane_worked_example_comma.txt"},
                      ProgramCase{"MERROWIN", MERROWIN_EXECUTABLE,
                                  "MERROWIN.EXE: Confidence limits for the WISC-IV expressed as "
                                  "percentile ranks",
                                  "MERROWIN.txt", "merrowin_worked_example_comma.txt"}),
    [](const ::testing::TestParamInfo<ProgramCase>& info) { return std::string(info.param.name); });

// The program as the package installs it (see install-and-run), run by a user who may not
// write to its folder: Compute works, and the entries file goes to the user's own data
// folder, private to the user.
TEST(InstalledProgram, ComputesAndKeepsTheEntriesInTheUsersOwnFolder) {
    const QString installed = qEnvironmentVariable("INSTALLED_TOLVANE");
    ASSERT_FALSE(installed.isEmpty()) << "run through tests/package/install-and-run";
    const std::string title =
        "TOLVANE.EXE: Confidence limits for the WAIS-III expressed as percentile ranks";
    const QString home = qEnvironmentVariable("HOME");
    RunningProgram run(installed, home);
    const Accessible worksheet = waitFor([&] { return windowOf("TOLVANE", title); });
    ASSERT_TRUE(worksheet) << "the installed program showed no worksheet";
    typeWorkedExample(worksheet);
    worksheet.find(ATSPI_ROLE_PUSH_BUTTON, "Compute").click();
    const std::string viewerTitle = "Results viewer: " + title;
    const Accessible viewer = waitFor([&] { return windowOf("TOLVANE", viewerTitle); });
    ASSERT_TRUE(viewer) << "no report";
    EXPECT_EQ(viewer.find(ATSPI_ROLE_TEXT, "Results").text(),
              readFixture("tolvane_worked_example_comma.txt"));
    viewer.find(ATSPI_ROLE_PUSH_BUTTON, "Exit").click();
    confirmExit("TOLVANE");
    EXPECT_EQ(run.waitForEnd(), 0);

    const QString folder = home + QStringLiteral("/.local/share/TOLVANE");
    const std::string entries = (folder + QStringLiteral("/TOLVANE.txt")).toStdString();
    EXPECT_EQ(readBack(entries), "100 85 115 70 130    ");
    const auto mode = [](const QString& path) {
        struct stat info {};
        return stat(path.toLocal8Bit().constData(), &info) == 0 ? (info.st_mode & 0777) : 0U;
    };
    EXPECT_EQ(mode(folder), 0700U);
    EXPECT_EQ(mode(QString::fromStdString(entries)), 0600U);
    EXPECT_FALSE(
        QFileInfo::exists(QFileInfo(installed).dir().filePath(QStringLiteral("TOLVANE.txt"))));
}

}  // namespace
