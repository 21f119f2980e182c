// Random input on each real program for a bounded time (SOAK_SECONDS, 30 by default), on the
// desktop run-soak starts: keys (the window manager's and compositor's own among them),
// clicks, double, middle and right clicks, drags and wheel turns at random places in its
// windows and boxes, pastes and drops of another application's content, exit questions
// answered either way. The program must never end but through its own Exit, and must answer
// a screen reader's question within a second after every event; at the end a Compute of the
// worked example, saved with Save Output, gives the golden report. SOAK_SEED replays a run.
#include <atspi/atspi.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Accessible.h"
#include "TestData.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
// SetUp gives each accessibility call three times this long, so a slow answer can still arrive and
// be timed: one after 1.4 s fails check() as "answered after", where a silent program is given up
// on after about 3 s.
constexpr auto AnswerLimit = 1s;     // the longest a question may wait for the program
// Used twice: as the deadline in startProgram() and as libatspi's own start-up allowance in SetUp.
constexpr auto StartPatience = 30s;  // for a started program to appear to a screen reader
// These sizes also bound the random points when no window is known, on X11 as well as on Wayland.
constexpr int WestonWidth = 1280;    // run-soak's nested weston output, at the screen's corner
constexpr int WestonHeight = 1000;
constexpr int EventsKept = 40;  // the events shown when the program fails
// The tail is kept, not the head, because the last lines before an end say the most.
constexpr std::size_t OutputKept = std::size_t{64} * 1024;  // bytes of its output shown

// One program under test. The title is both the name of the worksheet's frame and, after "Results
// viewer: ", that of the viewer, so endWithTheWorkedExample() finds both windows by it. The golden
// name goes to readFixture().
struct ProgramCase {
    const char* name;  // the application's name, as a screen reader reads it
    const char* executable;
    const char* title;
    const char* golden;
};

// googletest finds this by argument-dependent lookup when it prints the parameter; without it the
// struct would be shown as raw bytes.
void PrintTo(const ProgramCase& program, std::ostream* out) {
    *out << program.name;
}

// A variable set to an empty string counts as unset, so SOAK_SECONDS= still gives the default of
// 30.
std::string environmentVariable(const char* name, const std::string& otherwise = {}) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : otherwise;
}

// Runs a tool to its end; what it printed, or nothing when it failed.
std::optional<std::string> tool(const QString& program, const QStringList& arguments,
                                int patienceMs = 20000) {
    // Blocks the test until the tool has ended or its patience has run out. An empty string in the
    // result means success without output, which is not the same as nullopt.
    QProcess tool;
    tool.start(program, arguments);
    // The wait also returns false when the tool could not be started. The exit status is tested
    // before the exit code because the code means something only after a normal exit.
    if (!tool.waitForFinished(patienceMs) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0) {
        // After a timeout the tool is still running: it is killed and waited for, so that the
        // QProcess is not destroyed with a live child. For a tool that has already ended both
        // calls do nothing.
        tool.kill();
        tool.waitForFinished();
        return std::nullopt;
    }
    return tool.readAllStandardOutput().toStdString();
}

// Returns once xdotool has ended, the sleeps in its own arguments included, so an event has been
// sent whole before the next is chosen. True says only that the tool succeeded, not that the
// program did something with the input.
bool xdotool(const QStringList& arguments) {
    return tool(QStringLiteral("xdotool"), arguments).has_value();
}

// Lets libatspi take in the signals queued for it, so they do not pile up.
void takeInSignals() {
    // The iteration does not block, so the loop stops as soon as nothing is pending; the limit of
    // 1000 keeps a steady stream of signals from holding the test here.
    for (int i = 0; i < 1000 && g_main_context_iteration(nullptr, FALSE) != 0; ++i) {
    }
}

// A rectangle in screen pixels. randomPoint() needs a width and height of at least 1, since pick()
// has no value to give for 0.
struct Box {
    int left, top, width, height;
};

// The program, started in a sandbox where nothing but its own folder may be written, so
// that random input in the save dialog can delete or overwrite nothing else. Its core, if
// it crashes, is left in that folder.
class SoakedProgram {
public:
    // Only prepares the folder, the environment and the sandbox's arguments; nothing runs until
    // start(), which may be called again after each end with the same preparation.
    SoakedProgram(const QString& folder, const QString& executable, bool wayland)
        : m_folder(folder),
          m_copy(folder + QStringLiteral("/program/") + QFileInfo(executable).fileName()) {
        // The folders come first because QFile::copy creates none. The program runs from a copy
        // inside the writable folder, so the files it keeps beside itself can be written there.
        QDir().mkpath(folder + QStringLiteral("/program"));
        QDir().mkpath(folder + QStringLiteral("/home"));
        QFile::copy(executable, m_copy);
        // The scores of an earlier Compute, restored at start: Compute reaches the viewer.
        QFile entries(QFileInfo(m_copy).path() + QLatin1Char('/') +
                      QFileInfo(executable).fileName().toUpper() + QStringLiteral(".txt"));
        // The file lies beside the copy under the executable's name in capitals: one called abc
        // would get ABC.txt. The scores are the five that enterTheWorkedExample() types.
        if (entries.open(QIODevice::WriteOnly)) {
            entries.write("100 85 115 70 130    ");
        }
        // Starts from the test's own environment, so that DISPLAY and the accessibility bus's
        // address carry over, and then replaces what must differ.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), folder + QStringLiteral("/home"));
        // Qt otherwise turns its accessibility bridge on only when the desktop says that assistive
        // technology is in use, and startProgram() would wait in vain.
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        // An inherited choice of platform is dropped before the Wayland branch sets its own; the
        // order matters, or the removal would undo that.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));  // a point
        // Each path listed here becomes a writable bind in the sandbox. On Wayland the runtime
        // folder joins it, because the compositor's socket is there.
        QStringList writable{folder};
        if (wayland) {
            const QString runtime = QString::fromStdString(environmentVariable("SOAK_RUNTIME_DIR"));
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
            environment.insert(QStringLiteral("WAYLAND_DISPLAY"),
                               QString::fromStdString(environmentVariable("SOAK_WAYLAND_DISPLAY")));
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
            writable << runtime;
        } else {
            // The same folder is given to the ClipboardSource on X11, which does not create it:
            // SetUp therefore constructs the program first.
            QDir().mkpath(folder + QStringLiteral("/runtime"));
            // A runtime folder is expected to be open to its owner alone, and Qt complains about
            // one that is not.
            QFile::setPermissions(folder + QStringLiteral("/runtime"), QFileDevice::ReadOwner |
                                                                           QFileDevice::WriteOwner |
                                                                           QFileDevice::ExeOwner);
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                               folder + QStringLiteral("/runtime"));
        }
        m_process.setProcessEnvironment(environment);
        // Errors and ordinary output arrive in one stream, in the order they were written, so a Qt
        // warning stands where it happened.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // bwrap applies its mounts in the order given: the whole file system read-only first, then
        // the writable folders over it. Were the binds to come first, the read-only root would
        // cover them.
        m_arguments = {QStringLiteral("--ro-bind"),  QStringLiteral("/"),    QStringLiteral("/"),
                       QStringLiteral("--dev-bind"), QStringLiteral("/dev"), QStringLiteral("/dev"),
                       QStringLiteral("--proc"),     QStringLiteral("/proc")};
        for (const QString& path : writable) {
            m_arguments << QStringLiteral("--bind") << path << path;
        }
        // The working folder is the copy's own, which is where stack() looks for the core. With
        // --die-with-parent the program cannot outlive the sandbox or the test, and "--" ends
        // bwrap's options before the command.
        m_arguments << QStringLiteral("--chdir") << QFileInfo(m_copy).path()
                    << QStringLiteral("--die-with-parent") << QStringLiteral("--") << m_copy;
        // The handler runs inside the waitFor calls of this class, as the test runs no Qt event
        // loop. That is why running() and output() wait even when the result of the wait is of no
        // interest.
        QObject::connect(&m_process, &QProcess::readyRead, [this] {
            m_output += m_process.readAll().toStdString();
            // With 70000 bytes gathered, the first 4464 go and 65536 stay.
            if (m_output.size() > OutputKept) {
                m_output.erase(0, m_output.size() - OutputKept);
            }
        });
    }
    // The readyRead handler holds this object's address, so it must stay where it was made; the
    // test owns it through a unique_ptr.
    SoakedProgram(const SoakedProgram&) = delete;
    SoakedProgram& operator=(const SoakedProgram&) = delete;
    // Ends the process while m_output still exists: it is declared after m_process and so
    // destroyed before it, and the handler writes to it.
    ~SoakedProgram() { stop(); }

    // The output of earlier runs is kept, with the marker between them. A start that fails is not
    // reported here: startProgram() sees it, as running() is then false.
    void start() {
        m_output += "--- started\n";
        m_process.start(QStringLiteral("bwrap"), m_arguments);
        m_process.waitForStarted(10000);
    }

    // Does nothing when the program has already ended. The kill hits the sandbox, and
    // --die-with-parent takes the program down with it.
    void stop() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    // Whether it runs; its end is read once it has ended.
    bool running() {
        // The zero waits let QProcess take in pending output and the child's end without blocking;
        // without them its state would stay at Running after the program had gone. Ask this before
        // endedNormally() or howItEnded(), which read what the end left behind.
        m_process.waitForReadyRead(0);
        m_process.waitForFinished(0);
        return m_process.state() != QProcess::NotRunning;
    }
    // Its own Exit ends it with status 0; a signal, a broken display connection or a
    // protocol error otherwise. The sandbox passes the status on, and a signal as 128 + it.
    bool endedNormally() const {
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }
    // Meant for a program that has ended. "(crashed)" appears when the sandbox process itself died
    // of a signal; a signal in the program shows in the exit code instead.
    std::string howItEnded() const {
        std::ostringstream how;
        how << "exit status " << m_process.exitCode()
            << (m_process.exitStatus() == QProcess::CrashExit ? " (crashed)" : "");
        // An exit status of 139, for example, is 139 - 128 = 11, a segmentation fault.
        if (m_process.exitCode() > 128) {
            how << ", signal " << m_process.exitCode() - 128 << " ("
                << strsignal(m_process.exitCode() - 128) << ")";
        }
        return how.str();
    }

    // Waits up to a tenth of a second for output still on its way, which the readyRead handler
    // appends before the text is returned.
    std::string output() {
        m_process.waitForReadyRead(100);
        return m_output;
    }

    // The stack of a crash, from the core it left.
    std::string stack() const {
        // Looks for a file named plainly "core" in the program's working folder; where the kernel
        // names or places cores otherwise, the report just says that there is none.
        const QString core = QFileInfo(m_copy).path() + QStringLiteral("/core");
        if (!QFile::exists(core)) {
            return "(no core was left)";
        }
        // gdb reads the core against the very copy that ran. It gets two minutes instead of the
        // usual 20 seconds, since loading symbols can be slow, and shows at most 40 frames for
        // each thread.
        return tool(QStringLiteral("gdb"),
                    {QStringLiteral("-q"), QStringLiteral("-batch"), QStringLiteral("-ex"),
                     QStringLiteral("thread apply all bt 40"), m_copy, core},
                    120000)
            .value_or("(gdb could not read the core)");
    }

    QString folder() const { return m_folder; }

private:
    // The test's temporary folder, which this class fills but does not remove.
    QString m_folder;
    QString m_copy;
    // Built once in the constructor and used unchanged for every restart.
    QStringList m_arguments;
    QProcess m_process;
    // Gathers over all the runs of one test, cut to the last OutputKept bytes.
    std::string m_output;
};

// Another application's content on the clipboard and the selection, or none.
class ClipboardSource {
public:
    // Sets up the environment only; offer() starts the process. It runs outside the sandbox, but
    // on the same display as the program, or its clipboard would be another one.
    ClipboardSource(bool wayland, const QString& runtime) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (wayland) {
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                               QString::fromStdString(environmentVariable("SOAK_RUNTIME_DIR")));
            environment.insert(QStringLiteral("WAYLAND_DISPLAY"),
                               QString::fromStdString(environmentVariable("SOAK_WAYLAND_DISPLAY")));
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        } else {
            // The platform is named outright, so that an inherited setting cannot send the source
            // to another display.
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        }
        m_process.setProcessEnvironment(environment);
        // Its errors go straight to the test's own error output, while its standard output stays
        // readable here, which offer() needs to see the line that says it is ready.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    ClipboardSource(const ClipboardSource&) = delete;
    ClipboardSource& operator=(const ClipboardSource&) = delete;
    // The empty kind ends the process and starts no other.
    ~ClipboardSource() { offer(""); }

    // Ends the one offering now, which empties the clipboard, and offers the kind given.
    void offer(const std::string& kind) {
        // A QProcess starts nothing while its last child is still running, so the old source must
        // be gone, not just killed, before the new one starts.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
        // Kept even when the start fails: kind() tells what was asked for, and offering() whether
        // a source is running.
        m_kind = kind;
        if (kind.empty()) {
            return;
        }
        m_process.start(QStringLiteral(CLIPBOARD_SOURCE_EXECUTABLE),
                        {QString::fromStdString(kind)});
        // The source prints this after it has shown its window and set the clipboard, so what
        // follows may count on the content being offered. After ten seconds the test goes on
        // without it.
        m_process.waitForReadyRead(10000);  // its "offering"
    }
    bool offering() const { return m_process.state() == QProcess::Running; }
    const std::string& kind() const { return m_kind; }

private:
    QProcess m_process;
    std::string m_kind;
};

// Paints everything but the exact colour black, trims the black border away and reads what is
// left: the box around all pixels of that colour, in the screenshot's coordinates.
std::optional<Box> boxOfColour(const QString& screen, const QString& colour) {
    const auto found =
        tool(QStringLiteral("convert"),
             {screen, QStringLiteral("-fill"), QStringLiteral("black"), QStringLiteral("+opaque"),
              colour, QStringLiteral("-trim"), QStringLiteral("-format"),
              QStringLiteral("%w %h %X %Y"), QStringLiteral("info:")});
    Box box{};
    char plus = 0;
    std::istringstream in(found.value_or(""));
    // The offsets are printed with a sign, which the character takes in: "96 64 +100 +200" gives a
    // box of 96 by 64 at left 100, top 200. A failed tool leaves an empty text, which fails the
    // first read, and anything under 8 pixels is not taken for a window.
    if (!(in >> box.width >> box.height >> plus >> box.left >> plus >> box.top) || box.width < 8 ||
        box.height < 8) {
        return std::nullopt;
    }
    return box;
}

// The driver of one program. The test body repeats sendRandomEvent() and check(), which restarts
// the program after its own Exit, and ends with the worked example. Random choices come from
// m_random alone, and fail() is where a broken run is reported and stopped.
class SoakTest : public ::testing::TestWithParam<ProgramCase> {
protected:
    // Prepares everything but starts neither process: the test body starts the program, and the
    // first clipboard event starts the source.
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        m_wayland = environmentVariable("SOAK_DISPLAY_SERVER") == "wayland";
        ASSERT_TRUE(m_wayland || environmentVariable("SOAK_DISPLAY_SERVER") == "x11")
            << "run through tests/soak/run-soak";
        m_seconds = std::stoi(environmentVariable("SOAK_SECONDS", "30"));
        // A drawn seed is printed before anything else happens, so that even a run cut short can
        // be replayed.
        m_seed = environmentVariable("SOAK_SEED").empty()
                     ? std::random_device()()
                     : static_cast<unsigned>(std::stoul(environmentVariable("SOAK_SEED")));
        std::cout << "soak seed: " << m_seed << " (SOAK_SEED=" << m_seed << " replays it), "
                  << m_seconds << " s of " << GetParam().name << " on "
                  << (m_wayland ? "Wayland (weston)" : "X11 (openbox)") << std::endl;
        m_random.seed(m_seed);
        // A crash leaves a core for its stack.
        const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
        // Limits are inherited by child processes, so this must come before the program is
        // started.
        setrlimit(RLIMIT_CORE, &unlimited);
        // In milliseconds: 3000 for an ordinary call and 30000 for an application that is still
        // starting.
        atspi_set_timeout(static_cast<int>(std::chrono::milliseconds(3 * AnswerLimit).count()),
                          static_cast<int>(std::chrono::milliseconds(StartPatience).count()));
        // Constructed before the clipboard source, which on X11 uses the runtime folder that this
        // constructor makes.
        m_program = std::make_unique<SoakedProgram>(
            m_folder.path(), QString::fromLatin1(GetParam().executable), m_wayland);
        m_clipboard = std::make_unique<ClipboardSource>(
            m_wayland, m_folder.filePath(QStringLiteral("runtime")));
    }

    // Both processes end here, before m_folder is destroyed and its files are removed from under
    // them.
    void TearDown() override {
        m_clipboard.reset();
        m_program.reset();
    }

    // Gives 0 to below - 1, so below must be at least 1; pick(10) < 3 is true three times in ten.
    // Adding, removing or reordering a draw changes what a known seed replays.
    int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(m_random); }
    template <typename T>
    const T& pickOf(const std::vector<T>& items) {
        // The list must not be empty. An entry that stands in it twice is twice as likely, which
        // is how the lists below set their weights. The reference points into the list, so the
        // list must outlive it.
        return items[static_cast<std::size_t>(pick(static_cast<int>(items.size())))];
    }

    // Called before the event is sent, so that the event which ended the program is the last one
    // in the report. Several notes of one event carry the same number.
    void note(const std::string& event) {
        m_recent.push_back(std::to_string(m_events) + ": " + event);
        if (m_recent.size() > EventsKept) {
            m_recent.pop_front();
        }
    }

    // Everything needed to replay and understand a failure, and the failure itself.
    void fail(const std::string& what) {
        // Saved in the system's temporary folder, because the test's own is deleted at the end.
        // The name holds program, display and seed, so runs with different seeds do not overwrite
        // each other's pictures.
        const QString screenshot = QDir::temp().filePath(
            QStringLiteral("soak-%1-%2-seed-%3.png")
                .arg(QString::fromLatin1(GetParam().name),
                     m_wayland ? QStringLiteral("wayland") : QStringLiteral("x11"))
                .arg(m_seed));
        tool(QStringLiteral("import"),
             {QStringLiteral("-window"), QStringLiteral("root"), screenshot});
        std::ostringstream report;
        report << what << "\nseed " << m_seed << " (replay: SOAK_SEED=" << m_seed << "), after "
               << m_events << " events\n--- the events just sent:\n";
        for (const std::string& event : m_recent) {
            report << event << "\n";
        }
        report << "--- the program's output:\n" << m_program->output();
        // Only an ended program can have left a core; for one that hangs, the screenshot and the
        // events have to do.
        if (!m_program->running()) {
            report << "--- its stack:\n" << m_program->stack();
        }
        if (!environmentVariable("SOAK_COMPOSITOR_LOG").empty()) {
            QFile log(QString::fromStdString(environmentVariable("SOAK_COMPOSITOR_LOG")));
            log.open(QIODevice::ReadOnly);
            report << "--- weston's log (last part):\n" << log.readAll().right(4000).toStdString();
        }
        report << "--- the screen: " << screenshot.toStdString();
        // ADD_FAILURE does not leave the calling function. This flag ends the loop in the test
        // body and skips the worked example, and the callers return false after it.
        m_failed = true;
        ADD_FAILURE() << report.str();
    }

    // Starts the program and waits until it answers a screen reader.
    bool startProgram() {
        // Used for the first start and for every restart by check(). A false result has already
        // been reported through fail().
        m_program->start();
        ++m_starts;
        // The old handle belongs to the process that has ended, so it is dropped before the new
        // one is looked for.
        m_application = Accessible();
        const auto deadline = Clock::now() + StartPatience;
        // A program that ends early breaks the wait at once, instead of using up the whole 30
        // seconds.
        while (Clock::now() < deadline && m_program->running()) {
            takeInSignals();
            m_application = applicationNamed(GetParam().name);
            // Being listed by name is not enough: the program may register before it has a window,
            // and the events need one.
            if (m_application && m_application.countWindows().value_or(0) > 0) {
                return true;
            }
            std::this_thread::sleep_for(200ms);
        }
        fail(m_program->running() ? "the program did not appear to a screen reader"
                                  : "the program ended at start: " + m_program->howItEnded());
        return false;
    }

    // After every event: still running (or ended by its own Exit, then started again), and
    // answering within a second.
    bool check() {
        // The order matters: the program's end is looked at first, as one that has ended cannot
        // answer, and an end with status 0 is not a failure.
        takeInSignals();
        if (!m_program->running()) {
            std::this_thread::sleep_for(300ms);  // its last words
            if (!m_program->endedNormally()) {
                fail("the program ended: " + m_program->howItEnded());
                return false;
            }
            note("(the program ended by its own Exit: started again)");
            // The restart is part of the check: a program that does not come back fails the run
            // just as a crash does.
            return startProgram();
        }
        // Counting the windows is a question the program itself must answer, so the time it takes
        // shows whether its event loop is turning.
        const auto asked = Clock::now();
        std::optional<int> answer = m_application.countWindows();
        auto waited = Clock::now() - asked;
        // No answer, but a quick return: the call failed outright instead of timing out, so this
        // is not yet a stall. The program gets up to 20 times 100 ms to finish ending.
        if (!answer && waited <= AnswerLimit) {
            // Gone from the bus at once: ending (its own Exit), or answering under a name
            // of its own again.
            for (int i = 0; i < 20 && m_program->running(); ++i) {
                std::this_thread::sleep_for(100ms);
            }
            if (!m_program->running()) {
                // Goes one level deep only: the program is known to have ended, so the new call
                // takes the branch above, which judges the end and restarts.
                return check();
            }
            // Still running, so it is looked up afresh and asked once more. Only this second
            // question is then timed, not the two seconds of waiting before it.
            m_application = applicationNamed(GetParam().name);
            const auto again = Clock::now();
            answer = m_application ? m_application.countWindows() : std::nullopt;
            waited = Clock::now() - again;
        }
        // Slow answers that fail the test are counted too, so the summary shows the true longest
        // wait.
        m_longestWait = std::max(m_longestWait, waited);
        if (answer && waited <= AnswerLimit) {
            return true;
        }
        // The question may have run into its time limit because the program was ending; then its
        // end is what is judged, not its silence.
        if (!m_program->running()) {
            return check();
        }
        fail(std::string("the program did not answer within a second (") +
             (answer ? "answered after " : "no answer after ") +
             std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count()) +
             " ms)");
        return false;
    }

    // Where the program's windows and boxes are on the screen now.
    std::vector<Box> windowBoxes() {
        // Works from the picture on Wayland, where it gives at most one box around everything the
        // program shows, and from the window list on X11, where each visible window has its own.
        std::vector<Box> boxes;
        if (m_wayland) {
            // The desktop's one colour left out, and the clipboard source's, and the pointer.
            xdotool({QStringLiteral("mousemove"), QString::number(WestonWidth - 1),
                     QString::number(WestonHeight - 1)});
            const QString screen = m_folder.filePath(QStringLiteral("screen.png"));
            tool(QStringLiteral("import"),
                 {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                  QStringLiteral("%1x%2+0+0").arg(WestonWidth).arg(WestonHeight), screen});
            // The steps build on each other: the source's colour becomes the desktop's, the
            // desktop's becomes black, and all that is not black becomes white. Opening with a
            // square of radius 3 then removes specks narrower than 7 pixels, such as thin lines,
            // and the trim leaves the box around the rest. Black inside a window does no harm,
            // since only the outer edges count.
            const auto found = tool(QStringLiteral("convert"), {screen,
                                                                QStringLiteral("-fill"),
                                                                QStringLiteral("#203040"),
                                                                QStringLiteral("-opaque"),
                                                                QStringLiteral("#ff00ff"),
                                                                QStringLiteral("-fill"),
                                                                QStringLiteral("black"),
                                                                QStringLiteral("-opaque"),
                                                                QStringLiteral("#203040"),
                                                                QStringLiteral("-fill"),
                                                                QStringLiteral("white"),
                                                                QStringLiteral("+opaque"),
                                                                QStringLiteral("black"),
                                                                QStringLiteral("-morphology"),
                                                                QStringLiteral("Open"),
                                                                QStringLiteral("Square:3"),
                                                                QStringLiteral("-trim"),
                                                                QStringLiteral("-format"),
                                                                QStringLiteral("%w %h %X %Y"),
                                                                QStringLiteral("info:")});
            Box box{};
            char plus = 0;
            std::istringstream in(found.value_or(""));
            // What is 16 pixels or less in either direction is taken as no window, and the empty
            // list makes the test body call bringBack().
            if (in >> box.width >> box.height >> plus >> box.left >> plus >> box.top &&
                box.width > 16 && box.height > 16) {
                boxes.push_back(box);
            }
            return boxes;
        }
        // Each window of the program the window manager shows, with its frame's title bar.
        const auto listed = tool(
            QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
             QStringLiteral("--classname"),
             QStringLiteral("^%1$").arg(
                 QFileInfo(QString::fromLatin1(GetParam().executable)).fileName()),
             QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), QStringLiteral("%@")});
        // xdotool prints one KEY=value line after another for each window, so one box is filled
        // step by step and stored when its height arrives, the last of the four.
        std::istringstream in(listed.value_or(""));
        Box box{};
        for (std::string line; std::getline(in, line);) {
            const auto value = [&](const char* key) {
                // The value after the key when the line starts with it, and -1 when it does not:
                // for "X=100" the key "X=" gives 100 and "Y=" gives -1.
                return line.rfind(key, 0) == 0 ? std::stoi(line.substr(std::strlen(key))) : -1;
            };
            if (const int x = value("X="); x >= 0) {
                box.left = x;
            } else if (const int y = value("Y="); y >= 0) {
                box.top = y;
            } else if (const int w = value("WIDTH="); w >= 0) {
                box.width = w;
            } else if (const int h = value("HEIGHT="); h >= 0) {
                box.height = h;
                constexpr int FrameTitle = 22;  // openbox's title bar above the window
                // The reported place is that of the window's contents, so the box is stretched
                // upwards: a top of 100 and a height of 600 become 78 and 622. The title bar can
                // then be hit by clicks and drags.
                boxes.push_back({box.left, std::max(0, box.top - FrameTitle), box.width,
                                 box.height + FrameTitle});
            }
        }
        return boxes;
    }

    // Brings hidden, minimised or moved-away windows back, as a user would.
    void bringBack() {
        // Called when windowBoxes() finds nothing, and on X11 also before the worked example. What
        // the tools return is not looked at, as the next windowBoxes() or waitFor shows whether it
        // helped.
        if (m_wayland) {
            xdotool({QStringLiteral("key"), QStringLiteral("super+Tab")});
            note("key super+Tab (no window on the screen)");
            return;
        }
        // In this order: out of the "show desktop" state, then to the first desktop, which wmctrl
        // counts as 0, and only then are the windows activated.
        tool(QStringLiteral("wmctrl"), {QStringLiteral("-k"), QStringLiteral("off")});
        tool(QStringLiteral("wmctrl"), {QStringLiteral("-s"), QStringLiteral("0")});
        // Unlike windowBoxes() this search does not ask for visible windows only, since the hidden
        // ones are the ones wanted.
        tool(QStringLiteral("xdotool"),
             {QStringLiteral("search"), QStringLiteral("--classname"),
              QStringLiteral("^%1$").arg(
                  QFileInfo(QString::fromLatin1(GetParam().executable)).fileName()),
              QStringLiteral("windowactivate"), QStringLiteral("%@")});
        note("(no window on the screen: shown desktop off, desktop 1, windows activated)");
    }

    // The x and y as text, ready to be xdotool arguments. A box at left 100 with width 50 gives
    // 100 to 149. The boxes may be up to eight events old, so a point can miss a window that has
    // moved since.
    QStringList randomPoint() {
        if (m_boxes.empty()) {
            return {QString::number(pick(WestonWidth)), QString::number(pick(WestonHeight))};
        }
        const Box& box = pickOf(m_boxes);
        return {QString::number(box.left + pick(box.width)),
                QString::number(box.top + pick(box.height))};
    }

    std::string randomKey();
    void sendRandomEvent();
    bool enterTheWorkedExample();
    void endWithTheWorkedExample();

    // Declared first and so destroyed last, after the objects whose processes use it.
    QTemporaryDir m_folder;
    bool m_wayland = false;
    int m_seconds = 30;
    unsigned m_seed = 0;
    std::mt19937 m_random;
    std::unique_ptr<SoakedProgram> m_program;
    std::unique_ptr<ClipboardSource> m_clipboard;
    // Valid for one run of the program: startProgram() and check() replace it, so it should not be
    // copied and kept across a check().
    Accessible m_application;
    // Taken anew before every eighth event, as looking for the windows costs several tool runs.
    std::vector<Box> m_boxes;
    std::deque<std::string> m_recent;
    // Numbers the notes, sets the rhythm of looking for windows and is shown in the summary.
    long m_events = 0;
    // Counts the first start as well, so the summary subtracts one to get the restarts.
    int m_starts = 0;
    bool m_failed = false;
    Clock::duration m_longestWait{};
    std::set<std::string> m_windowsSeen;
};

// Key names as xdotool takes them. They are sent alone, and also behind one of the modifiers
// below.
const std::vector<std::string> PlainKeys = {
    "Return",   "KP_Enter",  "Tab",    "ISO_Left_Tab", "Escape",     "Up",        "Down",
    "Left",     "Right",     "Delete", "BackSpace",    "Home",       "End",       "Prior",
    "Next",     "Insert",    "space",  "F1",           "F10",        "F2",        "Menu",
    "period",   "comma",     "minus",  "plus",         "slash",      "backslash", "apostrophe",
    "quotedbl", "semicolon", "equal",  "bracketleft",  "numbersign", "0",         "5",
    "9"};
const std::vector<std::string> Modifiers = {"ctrl",     "alt",       "shift", "ctrl+shift",
                                            "ctrl+alt", "alt+shift", "super", "super+shift"};
// The window manager's own keys, openbox's defaults.
const std::vector<std::string> OpenboxKeys = {
    "alt+Escape",       "alt+F4",           "alt+Print",         "alt+shift+Tab",
    "alt+Tab",          "alt+space",        "ctrl+alt+Down",     "ctrl+alt+Left",
    "ctrl+alt+Right",   "ctrl+alt+Up",      "ctrl+alt+Tab",      "Print",
    "shift+alt+Down",   "shift+alt+Left",   "shift+alt+Right",   "shift+alt+Up",
    "super+F1",         "super+F2",         "super+F3",          "super+F4",
    "super+shift+Down", "super+shift+Left", "super+shift+Right", "super+shift+Up",
    "super+d",          "super+e"};
// The compositor's own keys, weston's defaults. Left out on purpose: Ctrl+Alt+Backspace,
// which ends weston itself, and Super+K, which kills the active window's program.
const std::vector<std::string> WestonKeys = {
    "super+shift+m", "super+shift+f",    "super+Tab",      "super+Prior",      "super+Next",
    "super+Up",      "super+Down",       "super+shift+Up", "super+shift+Down", "super+F1",
    "super+F2",      "ctrl+alt+f",       "ctrl+alt+s",     "ctrl+alt+F2",      "super+s",
    "super+r",       "super+shift+space"};

// Of ten draws three give a plain key, two a letter, three a key with modifiers and two a key of
// the window manager or compositor.
std::string SoakTest::randomKey() {
    const int kind = pick(10);
    if (kind < 3) {
        return pickOf(PlainKeys);
    }
    if (kind < 5) {
        return std::string(1, static_cast<char>('a' + pick(26)));
    }
    if (kind < 8) {
        std::string key = pickOf(Modifiers) + "+";
        // Half of the combinations take a letter and half a plain key: a draw of 2 after "ctrl"
        // makes "ctrl+c".
        key += pick(2) == 0 ? std::string(1, static_cast<char>('a' + pick(26))) : pickOf(PlainKeys);
        // Never the keys that end the display server or kill the program on purpose.
        if (key == "ctrl+alt+BackSpace" || (m_wayland && key == "super+k")) {
            return "BackSpace";
        }
        return key;
    }
    return pickOf(m_wayland ? WestonKeys : OpenboxKeys);
}

// The bounds are running totals out of 100: 36 keys, 6 typed texts, 22 clicks, 9 drags, 5 changes
// of the clipboard, 10 pastes, 3 drops, 5 buttons pressed and 4 times the worked example. Moving
// one bound changes the shares on both sides of it.
void SoakTest::sendRandomEvent() {
    // 20 to 99 milliseconds, used by keys and typed text. It is drawn for every kind of event, so
    // it is part of the sequence a seed replays.
    const QString delay = QString::number(20 + pick(80));
    const int action = pick(100);
    if (action < 36) {
        const std::string key = randomKey();
        note("key " + key);
        xdotool(
            {QStringLiteral("key"), QStringLiteral("--delay"), delay, QString::fromStdString(key)});
    } else if (action < 42) {
        std::string text;
        // One to eight characters: the count is drawn once, in the loop's first part.
        for (int i = pick(8) + 1; i > 0; --i) {
            // From the space, 32, up to 32 + 94 = 126, the tilde: the printable ASCII characters.
            text += static_cast<char>(' ' + pick(95));
        }
        note("type \"" + text + "\"");
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), delay,
                 QString::fromStdString(text)});
    } else if (action < 64) {
        // Clicks of every button, double clicks, wheel turns, a modifier held or not.
        const QStringList at = randomPoint();
        // 1, 2 and 3 are the left, middle and right buttons; X counts the wheel as buttons 4 and
        // 5, so a click of one of those is a turn.
        const std::vector<std::string> buttons = {"1", "1", "1", "2", "3", "4", "5"};
        const std::string button = pickOf(buttons);
        const int repeat = pick(4) == 0 ? 2 : 1;
        const std::vector<std::string> held = {"", "", "", "", "", "ctrl", "shift", "alt", "super"};
        const std::string modifier = pickOf(held);
        note("click " + button + " x" + std::to_string(repeat) + " at " +
             at.join(',').toStdString() + (modifier.empty() ? "" : " with " + modifier));
        // All the steps go to one xdotool run, so the modifier is pressed, used and released
        // together and no other event comes between.
        QStringList arguments{QStringLiteral("mousemove"), at[0], at[1]};
        if (!modifier.empty()) {
            arguments << QStringLiteral("keydown") << QString::fromStdString(modifier);
        }
        arguments << QStringLiteral("click") << QStringLiteral("--repeat")
                  << QString::number(repeat) << QStringLiteral("--delay") << QStringLiteral("80")
                  << QString::fromStdString(button);
        // Without the release the modifier would stay down on the display and change every later
        // event.
        if (!modifier.empty()) {
            arguments << QStringLiteral("keyup") << QString::fromStdString(modifier);
        }
        xdotool(arguments);
    } else if (action < 73) {
        // A drag: selecting, moving a selection, moving or resizing a window by its frame
        // or with the compositor's modifier.
        const QStringList from = randomPoint();
        const QStringList to = randomPoint();
        const std::vector<std::string> held = {"", "", "", "shift", "alt", "super", "super+shift"};
        const std::string modifier = pickOf(held);
        const std::string button = pick(4) == 0 ? "3" : "1";
        note("drag " + button + " from " + from.join(',').toStdString() + " to " +
             to.join(',').toStdString() + (modifier.empty() ? "" : " with " + modifier));
        QStringList arguments{QStringLiteral("mousemove"), from[0], from[1]};
        if (!modifier.empty()) {
            arguments << QStringLiteral("keydown") << QString::fromStdString(modifier);
        }
        // The pointer stops halfway, so a drag from 100,100 to 300,200 passes 200,150. The stop
        // and the pauses give the program separate movements to follow while the button is down; a
        // single jump could be over before it took it for a drag.
        arguments << QStringLiteral("mousedown") << QString::fromStdString(button)
                  << QStringLiteral("sleep") << QStringLiteral("0.1") << QStringLiteral("mousemove")
                  << QString::number((from[0].toInt() + to[0].toInt()) / 2)
                  << QString::number((from[1].toInt() + to[1].toInt()) / 2)
                  << QStringLiteral("sleep") << QStringLiteral("0.1") << QStringLiteral("mousemove")
                  << to[0] << to[1] << QStringLiteral("sleep") << QStringLiteral("0.1")
                  << QStringLiteral("mouseup") << QString::fromStdString(button);
        if (!modifier.empty()) {
            arguments << QStringLiteral("keyup") << QString::fromStdString(modifier);
        }
        xdotool(arguments);
    } else if (action < 78) {
        // Another application's content, or none at all.
        const std::vector<std::string> kinds = {"",           "",      "text", "huge-text",
                                                "huge-lines", "image", "html"};
        const std::string kind = pickOf(kinds);
        note("clipboard: " + (kind.empty() ? std::string("empty") : kind));
        m_clipboard->offer(kind);
        // With the empty kind no source is running, and there is no window to click.
        if (m_wayland && m_clipboard->offering()) {
            // A compositor hands the selection to a program the user has just used.
            const QString screen = m_folder.filePath(QStringLiteral("screen.png"));
            tool(QStringLiteral("import"),
                 {QStringLiteral("-window"), QStringLiteral("root"), screen});
            if (const auto source = boxOfColour(screen, QStringLiteral("#ff00ff"))) {
                // The point lies well inside the source's window of 96 by 64. The press makes it
                // offer its content again, this time in answer to real input.
                xdotool({QStringLiteral("mousemove"), QString::number(source->left + 20),
                         QString::number(source->top + 20), QStringLiteral("click"),
                         QStringLiteral("1")});
            }
        }
    } else if (action < 88) {
        const std::vector<std::string> pastes = {"ctrl+v", "shift+Insert", "middle click",
                                                 "ctrl+shift+v"};
        const std::string paste = pickOf(pastes);
        const QStringList at = randomPoint();
        note("paste by " + paste + " at " + at.join(',').toStdString() + " (clipboard: " +
             (m_clipboard->kind().empty() ? std::string("empty") : m_clipboard->kind()) + ")");
        if (paste == "middle click") {
            xdotool({QStringLiteral("mousemove"), at[0], at[1], QStringLiteral("click"),
                     QStringLiteral("2")});
        } else {
            // The click comes first because it puts the keyboard where the point is; the paste key
            // then goes there.
            xdotool({QStringLiteral("mousemove"), at[0], at[1], QStringLiteral("click"),
                     QStringLiteral("1"), QStringLiteral("key"), QString::fromStdString(paste)});
        }
    } else if (action < 91) {
        // A drop of the other application's content somewhere in the program.
        if (!m_clipboard->offering()) {
            m_clipboard->offer(pick(2) == 0 ? "text" : "image");
        }
        const QString screen = m_folder.filePath(QStringLiteral("screen.png"));
        tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), screen});
        const auto source = boxOfColour(screen, QStringLiteral("#ff00ff"));
        const QStringList to = randomPoint();
        // The source's window can be covered or on another desktop; then the event is only noted,
        // and check() follows as after any other.
        if (!source) {
            note("drop: the clipboard source is not on the screen");
            return;
        }
        note("drop of " + m_clipboard->kind() + " at " + to.join(',').toStdString());
        // With the source at 100,200 the press is at 130,230 and the first move goes to 160,240,
        // still on its window, so the drag is under way before the pointer leaves. At the target
        // the pointer moves 3 pixels more, so the program sees it move over the place before the
        // release drops the content.
        xdotool({QStringLiteral("mousemove"),
                 QString::number(source->left + 30),
                 QString::number(source->top + 30),
                 QStringLiteral("mousedown"),
                 QStringLiteral("1"),
                 QStringLiteral("sleep"),
                 QStringLiteral("0.2"),
                 QStringLiteral("mousemove"),
                 QString::number(source->left + 60),
                 QString::number(source->top + 40),
                 QStringLiteral("sleep"),
                 QStringLiteral("0.2"),
                 QStringLiteral("mousemove"),
                 to[0],
                 to[1],
                 QStringLiteral("sleep"),
                 QStringLiteral("0.3"),
                 QStringLiteral("mousemove"),
                 QString::number(to[0].toInt() + 3),
                 to[1],
                 QStringLiteral("sleep"),
                 QStringLiteral("0.3"),
                 QStringLiteral("mouseup"),
                 QStringLiteral("1")});
    } else if (action < 96) {
        // One of the windows' buttons pressed, so that every window and box is reached; a
        // question it asks (Exit's among them) answered either way.
        const std::vector<std::string> captions = {
            "Compute",     "Compute",       "Clear Data",          "Exit",
            "Save Output", "Clear Results", "Return to Worksheet", "Exit"};
        const std::string caption = pickOf(captions);
        const std::vector<std::string> answers = {"y",     "n",     "Return", "Escape",
                                                  "alt+y", "alt+n", "space"};
        const std::string answer = pickOf(answers);
        const Accessible button = m_application.button({caption});
        // The button may be missing or belong to a window not shown now; then no answer is sent
        // either, as it would go to something else.
        if (!button || !button.showing()) {
            note(caption + " is not on the screen");
            return;
        }
        note(caption + " pressed, then " + answer);
        // The press goes through the accessibility interface and needs no pointer, so it also
        // reaches a button that another window covers. The answer is a real key and goes to
        // whatever has the keyboard after 400 ms, a question or not.
        button.press();
        std::this_thread::sleep_for(400ms);
        xdotool({QStringLiteral("key"), QString::fromStdString(answer)});
    } else if (enterTheWorkedExample()) {
        // The scores alone change little, so Compute follows when it can be reached; this brings
        // up the viewer far more often than random keys would.
        const Accessible compute = m_application.button({"Compute"});
        if (compute && compute.showing()) {
            note("Compute pressed");
            compute.press();
        }
    }
}

// The worked example's scores in fields 1 to 5 of the worksheet, as a screen reader's user
// enters them, so that Compute reaches the results viewer; the notes as they are.
bool SoakTest::enterTheWorkedExample() {
    // Used as a random event and again at the end. False means that there was no worksheet, that
    // it had too few fields or that one refused its text.
    const Accessible worksheet = m_application.find([&](const Accessible& a) {
        return a.role() == ATSPI_ROLE_FRAME && a.name() == GetParam().title;
    });
    std::vector<Accessible> fields;  // the score fields, named by their labels, in order
    if (worksheet) {
        worksheet.find([&](const Accessible& a) {
            const std::string name = a.name();
            // The fields are recognised by the ends of their names, with or without the colon.
            // Their order is the order in which the objects are visited, and the scores are given
            // out by it.
            if (a.role() == ATSPI_ROLE_TEXT &&
                (name.ends_with(" score:") || name.ends_with(" score"))) {
                fields.push_back(a);
            }
            return false;  // visits every object
        });
    }
    note("the worked example entered");
    const std::vector<std::string> scores = {"100", "85", "115", "70", "130"};
    // Checked before anything is set, so a worksheet with too few fields is left as it was.
    if (fields.size() < scores.size()) {
        return false;
    }
    for (std::size_t i = 0; i < scores.size(); ++i) {
        // Stops at the first refusal; the fields before it keep their new scores.
        if (!fields[i].setText(scores[i])) {
            return false;
        }
    }
    return true;
}

// The program brought back to its worksheet as a user would (boxes, menus and the save
// dialog closed, the viewer cleared and left), the worked example entered and computed, and
// the report saved with Save Output: it must be the golden one, line for line.
void SoakTest::endWithTheWorkedExample() {
    // The source's window stays on top of others, so it is taken away before the program's windows
    // are worked with.
    m_clipboard->offer("");
    const std::string title = GetParam().title;
    const std::string viewerTitle = "Results viewer: " + title;
    // The first of the program's top-level windows that is on the screen and has a fitting name,
    // or an empty Accessible, which tests as false.
    const auto showing = [&](const std::function<bool(const std::string&)>& named) {
        for (const Accessible& window : m_application.children()) {
            if (window.showing() && named(window.name())) {
                return window;
            }
        }
        return Accessible();
    };
    // Asks again every 200 ms for up to 15 seconds and gives the first non-empty result, or an
    // empty one when the time is up. Signals are taken in between, so that the answers do not lag
    // behind the program.
    const auto waitFor = [&](const std::function<Accessible()>& find) {
        const auto deadline = Clock::now() + 15s;
        while (Clock::now() < deadline) {
            takeInSignals();
            if (Accessible found = find()) {
                return found;
            }
            std::this_thread::sleep_for(200ms);
        }
        return Accessible();
    };
    // Any window that is neither the worksheet nor the viewer. It finds the boxes to close here
    // and, once those are gone, the save dialog further down.
    const auto other = [&](const std::string& name) {
        return name != title && name != viewerTitle;
    };

    xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("200"),
             QStringLiteral("Escape"), QStringLiteral("Escape")});
    // The limit keeps a box that comes back each time from holding the test for ever. check() runs
    // in every round because closing a box may end the program; when it fails, it has already
    // reported.
    for (int round = 0; round < 20; ++round) {
        if (!check()) {
            return;
        }
        const Accessible box = showing(other);
        if (!box) {
            break;
        }
        // "Yes" is not among the captions, so an open exit question is declined and the program
        // stays up for the rest.
        const Accessible button = box.button({"No", "OK", "Cancel", "Close"});
        note("closing \"" + box.name() + "\"");
        if (!button || !button.press()) {
            // For a window without such a button, or one that would not be pressed.
            xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        }
        std::this_thread::sleep_for(500ms);
    }
    if (!m_wayland) {
        bringBack();
    }
    // Shown, hidden or minimised, the viewer is emptied and gives way to the worksheet.
    for (const Accessible& window : m_application.children()) {
        if (window.name() == viewerTitle) {
            // Cleared while still in the viewer, then left; the pause lets the first press take
            // effect before the second.
            window.button({"Clear Results"}).press();
            std::this_thread::sleep_for(500ms);
            window.button({"Return to Worksheet"}).press();
        }
    }
    const auto worksheetShowing = [&] {
        return showing([&](const std::string& name) { return name == title; });
    };
    // A loaded window manager may take a while to show what was activated: asked again.
    Accessible worksheet = waitFor(worksheetShowing);
    if (!worksheet && !m_wayland) {
        bringBack();
        worksheet = waitFor(worksheetShowing);
    }
    // Asked before the worksheet is judged, so that a program that ended or stalled is reported as
    // that and not as a missing window.
    ASSERT_TRUE(check());
    ASSERT_TRUE(worksheet) << "the worksheet could not be brought back";

    ASSERT_TRUE(enterTheWorkedExample()) << "the score fields took no scores";
    // enterTheWorkedExample() leaves the notes alone, but here random text in them could end up in
    // the report, which must match the golden one.
    const Accessible notes = worksheet.find([](const Accessible& a) {
        return a.role() == ATSPI_ROLE_TEXT && a.name() == "User's Notes";
    });
    ASSERT_TRUE(notes && notes.setText(""));
    const auto viewerShowing = [&] {
        return showing([&](const std::string& name) { return name == viewerTitle; });
    };
    note("the worked example entered; Compute");
    ASSERT_TRUE(worksheet.button({"Compute"}).press());
    Accessible viewer = waitFor(viewerShowing);
    ASSERT_TRUE(check());
    ASSERT_TRUE(viewer) << "Compute of the worked example showed no report";
    // The viewer may have held reports of the random input while it was hidden: it is
    // cleared, and the worked example computed once more into the empty viewer.
    note("Clear Results, Return to Worksheet, Compute");
    ASSERT_TRUE(viewer.button({"Clear Results"}).press());
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(viewer.button({"Return to Worksheet"}).press());
    // The test is turned round: while the viewer still shows, the lambda gives an empty result and
    // the waiting goes on; once it is gone, the worksheet's handle, known to be non-empty, ends
    // it.
    ASSERT_TRUE(waitFor([&] { return viewerShowing() ? Accessible() : worksheet; }))
        << "the viewer did not give way to the worksheet";
    ASSERT_TRUE(worksheet.button({"Compute"}).press());
    viewer = waitFor(viewerShowing);
    ASSERT_TRUE(check());
    ASSERT_TRUE(viewer) << "the second Compute of the worked example showed no report";

    note("Save Output");
    ASSERT_TRUE(viewer.button({"Save Output"}).press());
    // Works because every other box was closed at the start: the first window that is neither
    // worksheet nor viewer is taken for the dialog.
    const Accessible dialog = waitFor([&] { return showing(other); });
    ASSERT_TRUE(dialog) << "Save Output showed no dialog";
    // The name field is recognised by having the keyboard rather than by its label. It is waited
    // for, as the dialog may show before the focus has settled.
    const Accessible name = waitFor([&] {
        return dialog.find(
            [](const Accessible& a) { return a.role() == ATSPI_ROLE_TEXT && a.focused(); });
    });
    ASSERT_TRUE(name) << "the save dialog's name field has no keyboard";
    // A full path, so the folder the dialog happens to open in does not matter. It lies in the
    // test's folder, which the sandbox lets the program write to.
    const QString saved = m_folder.filePath(QStringLiteral("saved report.txt"));
    ASSERT_TRUE(name.setText(saved.toStdString()));
    ASSERT_TRUE(dialog.button({"Save"}).press());
    const auto deadline = Clock::now() + 15s;
    while (!QFile::exists(saved) && Clock::now() < deadline) {
        std::this_thread::sleep_for(200ms);
    }
    std::this_thread::sleep_for(500ms);  // written whole: it is put in place complete
    ASSERT_TRUE(check());
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "Save Output wrote nothing";
    // Line ends are brought to one form first, so the comparison is about the text and not about
    // how its lines end.
    const std::string report = file.readAll().replace("\r\n", "\n").toStdString();
    std::istringstream got(report);
    std::istringstream expected(readFixture(GetParam().golden));
    int number = 0;
    // The golden report leads the loop. Where the saved one is shorter, the line stays empty and
    // differs from the text wanted, so missing text is reported line by line.
    for (std::string want; std::getline(expected, want);) {
        std::string line;
        std::getline(got, line);
        EXPECT_EQ(line, want) << "line " << ++number;
    }
    // The loop stops with the golden report's last line, so anything further in the saved one is
    // looked for separately.
    std::string rest;
    EXPECT_FALSE(std::getline(got, rest)) << "more than the report: " << rest;
}

TEST_P(SoakTest, RandomInputNeitherEndsNorStallsTheProgram) {
    ASSERT_TRUE(startProgram());
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(m_seconds);
    // The time is looked at between events only, so the last event and its check are finished
    // before the loop ends. A failure noted anywhere also stops it.
    while (Clock::now() < end && !m_failed) {
        // True for 0 as well, so the windows are known before the first event.
        if (m_events % 8 == 0) {
            for (const Accessible& window : m_application.children()) {
                if (window.showing()) {
                    m_windowsSeen.insert(window.name());
                }
            }
            m_boxes = windowBoxes();
            // The boxes are not read again here: the next eight events fall on random points of
            // the whole area, and the round after that sees whether the windows are back.
            if (m_boxes.empty()) {
                bringBack();
            }
        }
        // Counted before the event is sent, so its notes start at 1 and agree with the number in a
        // failure report.
        ++m_events;
        sendRandomEvent();
        if (!check()) {
            break;
        }
    }
    // Taken before the worked example, so the time given is that of the random input alone.
    const double minutes = std::chrono::duration<double>(Clock::now() - start).count() / 60;
    // After a failure the program may be gone or stuck, and working through its windows would only
    // add errors that follow from the first.
    if (!m_failed) {
        endWithTheWorkedExample();
    }
    // Printed after a failure too: an ASSERT inside endWithTheWorkedExample() leaves only that
    // function, not this one.
    std::cout << "soak of " << GetParam().name << " on " << (m_wayland ? "Wayland" : "X11") << ": "
              << m_events << " events in " << minutes << " minutes, " << m_starts - 1
              << " restarts after its own Exit, longest wait for an answer "
              << std::chrono::duration_cast<std::chrono::milliseconds>(m_longestWait).count()
              << " ms, seed " << m_seed << "; windows and boxes seen:";
    for (const std::string& title : m_windowsSeen) {
        std::cout << " \"" << title << "\"";
    }
    std::cout << std::endl;
}

// Each program gets its own test, and the last argument names it after the program, so that one
// can be picked by a filter. googletest takes only letters, digits and underscores in such names,
// and each must differ from the others.
INSTANTIATE_TEST_SUITE_P(
    BothPrograms, SoakTest,
    ::testing::Values(ProgramCase{"TOLVANE", TOLVANE_EXECUTABLE,
                                  "TOLVANE.EXE: Confidence limits for the WAIS-III expressed as "
                                  "percentile ranks",
                                  "tolvane_worked_example.txt"},
                      ProgramCase{"MERROWIN", MERROWIN_EXECUTABLE,
                                  "MERROWIN.EXE: Confidence limits for the WISC-IV expressed as "
                                  "percentile ranks",
                                  "merrowin_worked_example.txt"}),
    [](const ::testing::TestParamInfo<ProgramCase>& info) { return std::string(info.param.name); });

}  // namespace
