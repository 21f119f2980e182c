// Times one start of a program on the X display, as a user sees it: from the launch to
// its first top-level window being mapped, and to the first frame drawn into that window
// (the first damage it reports), with the program's peak memory at that moment.
//   startup_probe PROGRAM [ARGUMENT...]
// Prints "MAPPED_MS FIRST_FRAME_MS PEAK_RSS_KB" and ends the program.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <charconv>
#include <chrono>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Whole numbers and milliseconds as text, without the C library's locale.
std::string decimalText(long value) {
    char digits[24];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

std::string millisecondsText(double value) {
    char digits[32];
    const auto written =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
    return std::string(digits, written.ptr);
}

// The process's high-water mark of resident memory, in kilobytes; -1 when unknown.
long peakRssKb(pid_t pid) {
    std::ifstream status("/proc/" + decimalText(pid) + "/status");
    constexpr std::string_view Key = "VmHWM:";
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(Key, 0) != 0) {
            continue;
        }
        const std::size_t start = line.find_first_not_of(" \t", Key.size());
        long kilobytes = -1;
        if (start != std::string::npos) {
            std::from_chars(line.data() + start, line.data() + line.size(), kilobytes);
        }
        return kilobytes;
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: startup_probe PROGRAM [ARGUMENT...]\n";
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::cerr << "startup_probe: no X display\n";
        return 1;
    }
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::cerr << "startup_probe: the X server has no DAMAGE extension\n";
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[1], nullptr, nullptr, argv + 1, environ) != 0) {
        std::cerr << "startup_probe: cannot start " << argv[1] << "\n";
        return 1;
    }

    Window mapped = 0;
    double mappedMs = -1;
    double frameMs = -1;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (frameMs < 0 && millisecondsSince(start) < 30000) {
        if (XPending(display) == 0) {
            poll(&connection, 1, 100);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify) {
            // Damage is watched on every top-level window from its creation on, so that
            // the first drawing is not missed.
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
        } else if (event.type == MapNotify && mapped == 0) {
            mapped = event.xmap.window;
            mappedMs = millisecondsSince(start);
        } else if (event.type == damageEvent + XDamageNotify && mapped != 0 &&
                   reinterpret_cast<XDamageNotifyEvent*>(&event)->drawable == mapped) {
            frameMs = millisecondsSince(start);
        }
    }
    const long peakKb = peakRssKb(pid);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    XCloseDisplay(display);
    if (frameMs < 0) {
        std::cerr << "startup_probe: " << argv[1] << " drew no window within 30 s\n";
        return 1;
    }
    std::cout << millisecondsText(mappedMs) << ' ' << millisecondsText(frameMs) << ' '
              << decimalText(peakKb) << '\n';
    return 0;
}
