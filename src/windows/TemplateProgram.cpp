#include "windows/TemplateProgram.h"

#include <QApplication>
#include <QDir>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/DisplayVariables.h"
#include "platform/FileIo.h"
#include "platform_qt/FontCacheWarmUp.h"
#include "platform_qt/QtPrompts.h"
#include "platform_qt/QtTextPrinter.h"
#include "scoring/EntriesFile.h"
#include "windows/ProfileChoice.h"
#include "windows/ProgramWindows.h"
#include "windows/WindowControls.h"

namespace {

// While the application object connects to the display, the toolkit's messages are held
// back. A display that cannot be opened (no server there, refused, a wrong Wayland socket)
// ends in the toolkit's fatal message and an abort: it becomes one line and status 1 here,
// as a missing display does. Once connected, what was held goes out as it would have.
class DisplayConnectionWatch {
public:
    explicit DisplayConnectionWatch(const std::string& applicationName) {
        s_applicationName = applicationName;
        s_previous = qInstallMessageHandler(&hold);
    }
    ~DisplayConnectionWatch() {
        qInstallMessageHandler(s_previous);
        for (const auto& [type, text] : s_held) {
            s_previous(type, QMessageLogContext(), text);
        }
        s_held.clear();
    }
    DisplayConnectionWatch(const DisplayConnectionWatch&) = delete;
    DisplayConnectionWatch& operator=(const DisplayConnectionWatch&) = delete;

private:
    static void hold(QtMsgType type, const QMessageLogContext& /*context*/, const QString& text) {
        if (type == QtFatalMsg) {
            std::cerr << s_applicationName << ": cannot open a window on the display ("
                      << displaySettings() << "); start it from a desktop session.\n";
            std::_Exit(1);  // nothing was opened that needs closing
        }
        s_held.emplace_back(type, text);
    }

    static inline std::string s_applicationName;
    static inline QtMessageHandler s_previous = nullptr;
    static inline std::vector<std::pair<QtMsgType, QString>> s_held;
};

}  // namespace

namespace {

// What a program opens its windows on: the profile, and the folder of its entries file.
struct ProgramSetting {
    ScaleProfile profile;
    std::string entriesDirectory;
};

// The start both kinds of program share; `settle` decides, once the application is there,
// what the windows open on, or that none open (status 0).
int runProgram(int argc, char** argv, const std::string& applicationName,
               const std::string& desktopId,
               const std::function<int(const std::string&)>& refuseArgument,
               const std::function<std::optional<ProgramSetting>(Prompts&)>& settle) {
    if (!displayNamed()) {
        std::cerr << applicationName
                  << ": no display to open a window on (DISPLAY is not set); start it from a "
                     "desktop session.\n";
        return 1;
    }
    FontCacheWarmUp fonts;  // while the application object connects to the display
    auto watch = std::make_unique<DisplayConnectionWatch>(applicationName);
    // The toolkit takes its own options out of the arguments here; a first argument it
    // leaves is no option of its, nor of the command line's.
    const char* const first = argc > 1 ? argv[1] : nullptr;
    QApplication application(argc, argv);
    watch.reset();
    if (first != nullptr && argc > 1 && argv[1] == first) {
        return refuseArgument(first);
    }
    fonts.wait();
    QApplication::setApplicationName(QString::fromStdString(applicationName));
    QApplication::setDesktopFileName(QString::fromStdString(desktopId));

    QtPrompts prompts;
    QtTextPrinter printer;
    const std::optional<ProgramSetting> setting = settle(prompts);
    if (!setting) {
        return 0;
    }
    // exit(), not quit(): quit() first asks every window to close, and the viewer answers
    // a close by returning to the worksheet, which would cancel the ending.
    ProgramWindows windows(setting->profile, prompts, printer, setting->entriesDirectory,
                           [] { QApplication::exit(0); });
    windows.worksheet().show();
    return QApplication::exec();
}

std::string userDataOf(const std::string& applicationName) {
    return userDataDirectory(std::getenv("XDG_DATA_HOME"), QDir::homePath().toStdString(),
                             applicationName);
}

}  // namespace

int runTemplateProgram(int argc, char** argv, const ScaleProfile& profile,
                       const std::string& applicationName, const std::string& desktopId,
                       const std::function<int(const std::string&)>& refuseArgument) {
    return runProgram(
        argc, argv, applicationName, desktopId, refuseArgument, [&](Prompts& prompts) {
            QApplication::setWindowIcon(programIconOf(profile));
            const std::string userData = userDataOf(applicationName);
            // Named in the errors when it cannot be made.
            std::string entriesDirectory = userData;
            runGuarded(prompts, [&] {
                entriesDirectory = chooseEntriesDirectory(getExeDirectory(), userData);
            });
            return std::optional<ProgramSetting>({profile, entriesDirectory});
        });
}

int runProfileFileProgram(int argc, char** argv, const std::optional<std::string>& profilePath,
                          const std::string& examplesFolder,
                          const std::function<int(const std::string&)>& refuseArgument) {
    return runProgram(argc, argv, ProfileProgramName, ProfileProgramDesktopId, refuseArgument,
                      [&](Prompts& prompts) -> std::optional<ProgramSetting> {
                          const std::string userData = userDataOf(ProfileProgramDataFolder);
                          std::optional<ScaleProfile> profile = chooseProfile(
                              prompts, profilePath, profilePlacesIn(userData, examplesFolder));
                          if (!profile) {
                              return std::nullopt;
                          }
                          QApplication::setWindowIcon(programIconOf(*profile));
                          // The user's own data folder alone, not the program's: one entries file
                          // for each profile (profileEntriesFileName), made at the first Compute.
                          return ProgramSetting{std::move(*profile), userData + "/entries"};
                      });
}
