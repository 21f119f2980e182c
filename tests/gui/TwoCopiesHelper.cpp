// One copy of the program for the two-copies test: the real windows, offscreen, on a folder
// another copy uses at the same time. It either computes the worked example again and again,
// or starts and clears again and again, and prints what it did and every box it was shown.
//
//   two_copies_helper compute FOLDER COUNT STALL_US
//   two_copies_helper restart FOLDER COUNT
//
// STALL_US holds each rename of a temporary file back by that many microseconds, so that the
// other copy's start or Clear Data meets the temporary while it is named.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "FakePrinter.h"
#include "FakePrompts.h"
#include "programs/TolvaneProfile.h"
#include "scale_profile/ScaleProfile.h"
#include "windows/ProgramWindows.h"

namespace {

useconds_t renameStall = 0;

}  // namespace

// Takes the place of the C library's rename for this program alone: the product's code calls
// it unchanged and meets a slower file system.
extern "C" int rename(const char* from, const char* to) {
    if (renameStall > 0 && std::strstr(from, ".tmp-") != nullptr) {
        ::usleep(renameStall);
    }
    return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

namespace {

template <typename T>
T* find(QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QLatin1String(name));
    if (found == nullptr) {
        std::cerr << "no control named " << name << "\n";
        std::exit(3);
    }
    return found;
}

void reportBoxes(const FakePrompts& prompts) {
    for (const FakePrompts::Shown& box : prompts.shown) {
        std::cout << "box: " << box.text << "\n";
    }
}

int computeRepeatedly(const std::string& folder, int count) {
    FakePrompts prompts;
    FakePrinter printer;
    ProgramWindows windows(tolvaneProfile(), prompts, printer, folder, [] {});
    windows.worksheet().show();
    const char* scores[] = {"100", "85", "115", "70", "130"};
    for (int k = 1; k <= 5; ++k) {
        auto* field = find<QLineEdit>(windows.worksheet(),
                                      QStringLiteral("scoreField%1").arg(k).toLatin1().constData());
        field->clear();  // the other copy's scores may have been restored
        QTest::keyClicks(field, QLatin1String(scores[k - 1]));
    }
    auto* compute = find<QPushButton>(windows.worksheet(), "computeButton");
    auto* clearResults = find<QPushButton>(windows.viewer(), "clearResultsButton");
    auto* back = find<QPushButton>(windows.viewer(), "returnButton");
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        const std::size_t boxesBefore = prompts.errors().size();
        compute->click();
        const bool reported = windows.viewer().isVisible();
        if (prompts.errors().size() != boxesBefore || !reported) {
            ++failed;
        }
        clearResults->click();
        back->click();
    }
    std::cout << "computes " << count << " failed " << failed << "\n";
    reportBoxes(prompts);
    return 0;
}

int restartRepeatedly(const std::string& folder, int count) {
    FakePrompts prompts;
    FakePrinter printer;
    for (int i = 0; i < count; ++i) {
        ProgramWindows windows(tolvaneProfile(), prompts, printer, folder, [] {});
        find<QPushButton>(windows.worksheet(), "clearButton")->click();
    }
    std::cout << "starts " << count << " clears " << count << "\n";
    reportBoxes(prompts);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (argc == 5 && mode == "compute") {
        renameStall = static_cast<useconds_t>(std::strtoul(argv[4], nullptr, 10));
        return computeRepeatedly(argv[2], std::atoi(argv[3]));
    }
    if (argc == 4 && mode == "restart") {
        return restartRepeatedly(argv[2], std::atoi(argv[3]));
    }
    std::cerr << "usage: two_copies_helper compute FOLDER COUNT STALL_US | restart FOLDER COUNT\n";
    return 2;
}
