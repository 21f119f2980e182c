#include "template_forms/TemplateProgram.h"

#include <QApplication>
#include <QDir>
#include <cstdlib>
#include <iostream>

#include "platform/FileIo.h"
#include "platform_qt/Fonts.h"
#include "platform_qt/QtPrompts.h"
#include "platform_qt/QtTextPrinter.h"
#include "template/EntriesFile.h"
#include "template_forms/ProgramWindows.h"
#include "template_forms/WindowControls.h"

namespace {

bool DisplayNamed() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

}  // namespace

int RunTemplateProgram(int argc, char** argv, const ScaleProfile& profile,
                       const std::string& applicationName, const std::string& desktopId) {
    if (!DisplayNamed()) {
        std::cerr << applicationName
                  << ": no display to open a window on (DISPLAY is not set); start it from a "
                     "desktop session.\n";
        return 1;
    }
    FontCacheWarmUp fonts;  // while the application object connects to the display
    QApplication application(argc, argv);
    fonts.Wait();
    QApplication::setApplicationName(QString::fromStdString(applicationName));
    QApplication::setDesktopFileName(QString::fromStdString(desktopId));
    QApplication::setWindowIcon(ProgramIconOf(profile));

    QtPrompts prompts;
    QtTextPrinter printer;
    const std::string userData = UserDataDirectory(std::getenv("XDG_DATA_HOME"),
                                                   QDir::homePath().toStdString(), applicationName);
    std::string entriesDirectory = userData;  // named in the errors when it cannot be made
    RunGuarded(prompts,
               [&] { entriesDirectory = ChooseEntriesDirectory(GetExeDirectory(), userData); });
    // exit(), not quit(): quit() first asks every window to close, and the viewer answers
    // a close by returning to the worksheet, which would cancel the ending.
    ProgramWindows windows(profile, prompts, printer, entriesDirectory,
                           [] { QApplication::exit(0); });
    windows.Worksheet().show();
    return QApplication::exec();
}
