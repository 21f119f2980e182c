// Printing from the viewer to the system's default printer, for real: the test command
// points the default at a CUPS queue that writes PDF files (see print-through-cups), and
// these tests read back what the queue wrote and ask the scheduler what it holds.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTextCursor>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>

#include "FileTools.h"
#include "GuiFixture.h"
#include "PrintedPages.h"
#include "RunTool.h"
#include "TestData.h"
#include "platform_qt/CupsQueue.h"
#include "platform_qt/QtTextPrinter.h"
#include "programs/TolvaneProfile.h"

namespace {

class CupsPrintTest : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        ASSERT_FALSE(m_queue.isEmpty()) << "no CUPS queue set up: run through print-through-cups";
        ASSERT_TRUE(m_output.exists()) << "no PDF folder: run through print-through-cups";
    }

    void TearDown() override {
        // A row that stopped early may have left the print service pointed elsewhere.
        qunsetenv("CUPS_SERVER");
        tearDownQueueState();
        GuiFixture::TearDown();
    }

    // The queue empty, accepting and printing again.
    void tearDownQueueState() {
        runTool(QStringLiteral("cancel"), {QStringLiteral("-a"), m_queue});
        runTool(QStringLiteral("cupsaccept"), {m_queue});
        runTool(QStringLiteral("cupsenable"), {m_queue});
    }

    // Each PDF file with its time of last change: cups-pdf names its output after the job's
    // title, so a new job may overwrite the file of an earlier one.
    QMap<QString, QDateTime> pdfFiles() const {
        QMap<QString, QDateTime> files;
        for (const QFileInfo& file :
             m_output.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files)) {
            files.insert(file.fileName(), file.lastModified());
        }
        return files;
    }

    // Waits for the queue to write a PDF that is new or newer than before, and returns its
    // pages.
    std::vector<PrintedPage> nextPrintedPages(const QMap<QString, QDateTime>& before) {
        const QDateTime deadline = QDateTime::currentDateTime().addSecs(60);
        while (QDateTime::currentDateTime() < deadline) {
            const QMap<QString, QDateTime> now = pdfFiles();
            for (auto file = now.cbegin(); file != now.cend(); ++file) {
                if (before.value(file.key()) == file.value()) {
                    continue;
                }
                const QString path = m_output.filePath(file.key());
                QTest::qWait(500);  // let it finish
                return printedPages(path);
            }
            QTest::qWait(200);
        }
        ADD_FAILURE() << "the queue wrote no PDF into " << m_output.path().toStdString();
        return {};
    }

    // How many jobs each queue of the scheduler has had, done or not ("lpstat -W all -o").
    static std::map<std::string, int> jobsPerQueue() {
        std::map<std::string, int> jobs;
        const std::string listing =
            runTool(QStringLiteral("lpstat"),
                    {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o")});
        for (const std::string& line : wordsOfLines(listing)) {
            const std::string job = line.substr(0, line.find(' '));  // "queue-17"
            ++jobs[job.substr(0, job.rfind('-'))];
        }
        return jobs;
    }

    // The jobs made since `before`, by queue: the queues that gained none are left out.
    static std::map<std::string, int> newJobs(const std::map<std::string, int>& before) {
        std::map<std::string, int> added;
        for (const auto& [queue, count] : jobsPerQueue()) {
            const auto earlier = before.find(queue);
            const int gained = count - (earlier == before.end() ? 0 : earlier->second);
            if (gained != 0) {
                added[queue] = gained;
            }
        }
        return added;
    }

    std::map<std::string, int> onTheQueue(int jobs) const {
        return jobs == 0 ? std::map<std::string, int>{}
                         : std::map<std::string, int>{{m_queue.toStdString(), jobs}};
    }

    // The jobs the scheduler holds for the queue, one line each.
    std::vector<std::string> heldJobs() {
        return wordsOfLines(runTool(QStringLiteral("lpstat"), {QStringLiteral("-o"), m_queue}));
    }

    const QString m_queue = qEnvironmentVariable("PRINT_QUEUE");
    const QDir m_output{qEnvironmentVariable("PRINT_OUTPUT_DIR")};
    QtTextPrinter m_realPrinter;
};

// The test's own environment: a home without a personal default printer (~/.cups/lpoptions)
// and no printer named in the environment, so the scheduler's default, the test's queue, is
// the one printed to.
TEST_F(CupsPrintTest, RunsInAHomeOfItsOwnWhereTheQueueIsTheDefault) {
    const QString home = qEnvironmentVariable("HOME");
    EXPECT_EQ(home, qEnvironmentVariable("PRINT_TEST_HOME"));
    EXPECT_TRUE(QDir(home).exists());
    EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/.cups/lpoptions")));
    EXPECT_TRUE(qEnvironmentVariableIsEmpty("PRINTER"));
    EXPECT_TRUE(qEnvironmentVariableIsEmpty("LPDEST"));
    EXPECT_EQ(runTool(QStringLiteral("lpstat"), {QStringLiteral("-d")}),
              "system default destination: " + m_queue.toStdString() + "\n");
    EXPECT_EQ(findDefaultPrinter().name, m_queue.toStdString());
}

TEST_F(CupsPrintTest, PrintAllAndPrintSelectionReachThePrinter) {
    start(tolvaneProfile(), m_realPrinter);
    computeWorkedExample();
    const std::map<std::string, int> jobsBefore = jobsPerQueue();

    // Twice in a row, as a user reprints: the second job's file replaces the first's.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const auto before = pdfFiles();
        find<QAction>("printAllAction")->trigger();
        EXPECT_EQ(prompts.errors(), std::vector<std::string>{});
        const std::vector<PrintedPage> pages = nextPrintedPages(before);
        EXPECT_EQ(printedBody(pages), wordsOfLines(readFixture("tolvane_worked_example.txt")));
        ASSERT_EQ(pages.size(), 1U);
        EXPECT_EQ(pages[0].footer.at(0), tolvaneProfile().programTitle);
    }

    QTextCursor cursor = resultsEdit()->textCursor();
    cursor.setPosition(1);
    cursor.setPosition(1 + 11, QTextCursor::KeepAnchor);
    resultsEdit()->setTextCursor(cursor);
    const auto before = pdfFiles();
    find<QAction>("printSelectionAction")->trigger();
    EXPECT_EQ(prompts.errors(), std::vector<std::string>{});
    EXPECT_EQ(printedBody(nextPrintedPages(before)), std::vector<std::string>{"TOLVANE.EXE"});
    EXPECT_EQ(newJobs(jobsBefore), onTheQueue(3));
}

// A print service that takes connections and never answers, as a scheduler that hangs.
class SilentPrintService {
public:
    SilentPrintService() {
        m_socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = socketPath();
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        m_listening =
            m_socket >= 0 &&
            ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(m_socket, 16) == 0;
    }
    SilentPrintService(const SilentPrintService&) = delete;
    SilentPrintService& operator=(const SilentPrintService&) = delete;
    ~SilentPrintService() { ::close(m_socket); }

    bool listening() const { return m_listening; }
    std::string socketPath() const {
        return m_folder.filePath(QStringLiteral("cups.sock")).toStdString();
    }

private:
    QTemporaryDir m_folder;
    int m_socket = -1;
    bool m_listening = false;
};

// A print service that answers late: it passes every request on to the real scheduler at
// once and holds back the scheduler's answers, on every connection or only on the one that
// carries a document (a job's submission).
class LateAnswerService {
public:
    enum class Held { EveryAnswer, SubmissionAnswer };

    LateAnswerService(std::string scheduler, std::chrono::milliseconds lateness, Held held)
        : m_scheduler(std::move(scheduler)), m_lateness(lateness), m_held(held) {
        m_socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un address = socketAddress(socketPath());
        m_listening =
            m_socket >= 0 &&
            ::bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(m_socket, 16) == 0;
        if (m_listening) {
            m_threads.emplace_back([this] { acceptConnections(); });
        }
    }
    LateAnswerService(const LateAnswerService&) = delete;
    LateAnswerService& operator=(const LateAnswerService&) = delete;
    ~LateAnswerService() {
        m_stop = true;
        for (std::size_t i = 0;; ++i) {  // a connection accepted meanwhile adds its threads
            std::thread thread;
            {
                const std::lock_guard<std::mutex> lock(m_threadsLock);
                if (i >= m_threads.size()) {
                    break;
                }
                thread = std::move(m_threads[i]);
            }
            thread.join();
        }
        ::close(m_socket);
    }

    bool listening() const { return m_listening; }
    std::string socketPath() const {
        return m_folder.filePath(QStringLiteral("cups.sock")).toStdString();
    }

private:
    static sockaddr_un socketAddress(const std::string& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        return address;
    }

    static constexpr int PollMilliseconds = 50;

    void acceptConnections() {
        while (!m_stop) {
            pollfd waiting{m_socket, POLLIN, 0};
            if (::poll(&waiting, 1, PollMilliseconds) <= 0) {
                continue;
            }
            const int client = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
            const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const sockaddr_un address = socketAddress(m_scheduler);
            if (client < 0 || server < 0 ||
                ::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) !=
                    0) {
                ::close(client);
                ::close(server);
                continue;
            }
            auto carriesDocument = std::make_shared<std::atomic<bool>>(false);
            const std::lock_guard<std::mutex> lock(m_threadsLock);
            m_threads.emplace_back([this, client, server, carriesDocument] {
                relay(client, server, [carriesDocument](const std::string& bytes) {
                    if (bytes.find("%PDF-") != std::string::npos) {
                        *carriesDocument = true;
                    }
                    return std::chrono::milliseconds{0};
                });
                ::shutdown(server, SHUT_WR);
            });
            m_threads.emplace_back([this, client, server, carriesDocument] {
                relay(server, client, [this, carriesDocument](const std::string&) {
                    return m_held == Held::EveryAnswer || *carriesDocument
                               ? m_lateness
                               : std::chrono::milliseconds{0};
                });
                ::close(client);
                ::close(server);
            });
        }
    }

    // Passes what `from` sends on to `to`, each piece the delay that `delay` gives it after
    // it arrived, until `from` ends (and all it sent is passed on) or the service stops.
    template <typename Delay>
    void relay(int from, int to, const Delay& delay) {
        using Clock = std::chrono::steady_clock;
        std::deque<std::pair<Clock::time_point, std::string>> held;
        std::string seen;  // the last few bytes too, for a mark split between two reads
        bool open = true;
        while (!m_stop && (open || !held.empty())) {
            int timeout = PollMilliseconds;
            if (!held.empty()) {
                const auto untilDue = std::chrono::duration_cast<std::chrono::milliseconds>(
                    held.front().first - Clock::now());
                timeout = static_cast<int>(
                    std::clamp<std::chrono::milliseconds::rep>(untilDue.count(), 0, timeout));
            }
            pollfd waiting{from, POLLIN, 0};
            if (open && ::poll(&waiting, 1, timeout) > 0) {
                char buffer[65536];
                const ssize_t got = ::read(from, buffer, sizeof buffer);
                if (got <= 0) {
                    open = false;
                } else {
                    const std::string piece(buffer, static_cast<std::size_t>(got));
                    seen = seen.substr(seen.size() > 8 ? seen.size() - 8 : 0) + piece;
                    held.emplace_back(Clock::now() + delay(seen), piece);
                }
            } else if (!open) {
                std::this_thread::sleep_for(std::chrono::milliseconds{timeout});
            }
            while (!held.empty() && held.front().first <= Clock::now()) {
                const std::string& piece = held.front().second;
                for (std::size_t sent = 0; sent < piece.size();) {
                    const ssize_t wrote =
                        ::send(to, piece.data() + sent, piece.size() - sent, MSG_NOSIGNAL);
                    if (wrote <= 0) {
                        return;
                    }
                    sent += static_cast<std::size_t>(wrote);
                }
                held.pop_front();
            }
        }
    }

    QTemporaryDir m_folder;
    std::string m_scheduler;
    std::chrono::milliseconds m_lateness;
    Held m_held;
    int m_socket = -1;
    bool m_listening = false;
    std::atomic<bool> m_stop{false};
    std::mutex m_threadsLock;
    std::vector<std::thread> m_threads;
};

// A print service whose answers come late: the window waits one bound for the whole print,
// a job it cannot vouch for is said to be maybe printing, and no press after that makes a
// second copy of what the queue took. The job's pages are never left in a file meanwhile.
TEST_F(CupsPrintTest, LateAnswersWaitOneBoundAndNeverPrintASecondCopy) {
    using std::chrono::milliseconds;
    const std::string queue = m_queue.toStdString();
    const std::string scheduler = runTool(QStringLiteral("lpstat"), {QStringLiteral("-H")});
    const std::string schedulerSocket = scheduler.substr(0, scheduler.find('\n'));
    ASSERT_TRUE(schedulerSocket.starts_with("/")) << "the scheduler listens on " << scheduler;
    QTemporaryDir temporaryFolder;  // the program's TMPDIR: what it leaves there shows
    ASSERT_TRUE(temporaryFolder.isValid());
    const QByteArray previousTemporary = qgetenv("TMPDIR");

    const auto bound = std::chrono::duration_cast<milliseconds>(PrintServiceBound);
    struct Press {
        FakePrompts::Kind shownAs;
        std::string message;  // empty: no box
        milliseconds atMost;  // how long the press may keep the window waiting
    };
    const Press printed{FakePrompts::Kind::Warning, "", bound};
    const Press late{FakePrompts::Kind::Error, lateSubmissionMessage(queue) + ".", bound};
    const Press stillLate{FakePrompts::Kind::Error, earlierJobUnansweredMessage(queue) + ".",
                          bound};
    const Press queuedAfterAll{FakePrompts::Kind::Warning, earlierJobQueuedMessage(queue), bound};
    const struct {
        const char* name;
        milliseconds lateness;
        LateAnswerService::Held held;
        int copies;                  // the jobs the queue has after the presses
        std::vector<Press> presses;  // one after the other, at once
    } rows[] = {
        {"every answer 1.2 s late",
         milliseconds{1200},
         LateAnswerService::Held::EveryAnswer,
         1,
         {printed}},
        {"every answer 2 s late, pressed again",
         milliseconds{2000},
         LateAnswerService::Held::EveryAnswer,
         1,
         {late, queuedAfterAll}},
        {"the submission answered 8 s late, pressed again",
         milliseconds{8000},
         LateAnswerService::Held::SubmissionAnswer,
         1,
         {late, queuedAfterAll}},
        {"the submission answered 12 s late, pressed twice again",
         milliseconds{12000},
         LateAnswerService::Held::SubmissionAnswer,
         1,
         {late, stillLate, queuedAfterAll}},
    };
    start(tolvaneProfile(), m_realPrinter);
    computeWorkedExample();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::map<std::string, int> jobsBefore = jobsPerQueue();
        const auto pdfsBefore = pdfFiles();
        {
            LateAnswerService service(schedulerSocket, row.lateness, row.held);
            ASSERT_TRUE(service.listening());
            qputenv("CUPS_SERVER", QByteArray::fromStdString(service.socketPath()));
            qputenv("TMPDIR", temporaryFolder.path().toLocal8Bit());
            for (std::size_t i = 0; i < row.presses.size(); ++i) {
                const Press& press = row.presses[i];
                SCOPED_TRACE("press " + std::to_string(i + 1));
                prompts.shown.clear();
                QElapsedTimer waited;
                waited.start();
                find<QAction>("printAllAction")->trigger();
                const auto took = milliseconds{waited.elapsed()};
                std::cout << "[ late print ] " << row.name << ", press " << i + 1 << ": "
                          << took.count() << " ms, "
                          << (prompts.shown.empty() ? std::string("no box")
                                                    : "box \"" + prompts.shown[0].text + "\"")
                          << "\n";
                EXPECT_LT(took, press.atMost + milliseconds{500});
                if (press.message.empty()) {
                    EXPECT_TRUE(prompts.shown.empty());
                } else {
                    ASSERT_EQ(prompts.shown.size(), 1U);
                    EXPECT_EQ(prompts.shown[0].kind, press.shownAs);
                    EXPECT_EQ(prompts.shown[0].text, press.message);
                }
                // Whatever is pending, no file holds the job's pages.
                EXPECT_EQ(QDir(temporaryFolder.path())
                              .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                              .join(QLatin1Char(' '))
                              .toStdString(),
                          "");
            }
            if (previousTemporary.isNull()) {
                qunsetenv("TMPDIR");
            } else {
                qputenv("TMPDIR", previousTemporary);
            }
            qunsetenv("CUPS_SERVER");
        }
        // The queue printed what it took, once.
        nextPrintedPages(pdfsBefore);
        QTest::qWait(1000);  // time for any further copy to arrive
        const std::map<std::string, int> jobs = newJobs(jobsBefore);
        std::cout << "[ late print ] " << row.name << ": jobs queued "
                  << (jobs.empty() ? 0 : jobs.begin()->second) << " on "
                  << (jobs.empty() ? std::string("-") : jobs.begin()->first) << "\n";
        EXPECT_EQ(jobs, onTheQueue(row.copies));
        EXPECT_EQ(heldJobs(), std::vector<std::string>{});  // each printed, none waiting
    }
}

// A job whose answer the print library stopped waiting for may have been queued all the
// same (a service that answers after the library has given up): the next Print of it says
// that the earlier one may still print, and sends another copy only when the user asks for
// one. The library is told to give up after a few seconds rather than its own 60, so that
// the test waits no longer than it needs.
TEST_F(CupsPrintTest, AJobTheLibraryGaveUpOnIsSentAgainOnlyWhenAskedFor) {
    using std::chrono::milliseconds;
    constexpr milliseconds Lateness{12000};  // the service's answer, after the library's wait
    constexpr milliseconds GivesUpAfterTheBound{7000};
    constexpr milliseconds GivesUpWithinTheBound{2000};
    static_assert(GivesUpWithinTheBound < PrintServiceBound &&
                  PrintServiceBound < GivesUpAfterTheBound && GivesUpAfterTheBound < Lateness);
    const std::string queue = m_queue.toStdString();
    const std::string scheduler = runTool(QStringLiteral("lpstat"), {QStringLiteral("-H")});
    const std::string schedulerSocket = scheduler.substr(0, scheduler.find('\n'));
    ASSERT_TRUE(schedulerSocket.starts_with("/")) << "the scheduler listens on " << scheduler;

    using Box = std::pair<FakePrompts::Kind, std::string>;
    const Box late{FakePrompts::Kind::Error, lateSubmissionMessage(queue) + "."};
    const Box unanswered{FakePrompts::Kind::Error, unansweredSubmissionMessage(queue) + "."};
    const Box question{FakePrompts::Kind::Confirm, anotherCopyQuestion(queue)};
    const struct {
        const char* name;
        milliseconds libraryWait;
        Box firstPress;
        bool anotherCopy;                            // the answer to each question
        std::vector<std::vector<Box>> laterPresses;  // the boxes each later Print shows
        int copies;                                  // the jobs the queue has after them
    } rows[] = {
        // Declined, the copy is asked about again at the next Print.
        {"given up after the bound, another copy declined",
         GivesUpAfterTheBound,
         late,
         false,
         {{question}, {question}},
         1},
        // The copy asked for goes through the same late service.
        {"given up after the bound, another copy asked for",
         GivesUpAfterTheBound,
         late,
         true,
         {{question, late}},
         2},
        {"given up within the bound, another copy declined",
         GivesUpWithinTheBound,
         unanswered,
         false,
         {{question}},
         1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QtTextPrinter printer(row.libraryWait);
        start(tolvaneProfile(), printer);
        computeWorkedExample();
        const std::map<std::string, int> jobsBefore = jobsPerQueue();
        const auto pdfsBefore = pdfFiles();
        {
            LateAnswerService service(schedulerSocket, Lateness,
                                      LateAnswerService::Held::SubmissionAnswer);
            ASSERT_TRUE(service.listening());
            qputenv("CUPS_SERVER", QByteArray::fromStdString(service.socketPath()));
            prompts.shown.clear();
            find<QAction>("printAllAction")->trigger();
            ASSERT_EQ(prompts.shown.size(), 1U);
            EXPECT_EQ(prompts.shown[0].kind, row.firstPress.first);
            EXPECT_EQ(prompts.shown[0].text, row.firstPress.second);

            // Pressed again at once: the first of these waits for the earlier answer, and
            // meanwhile the library gives up on it.
            prompts.confirmAnswer = row.anotherCopy;
            for (std::size_t i = 0; i < row.laterPresses.size(); ++i) {
                SCOPED_TRACE("press " + std::to_string(i + 2));
                prompts.shown.clear();
                find<QAction>("printAllAction")->trigger();
                std::vector<Box> shown;
                for (const FakePrompts::Shown& box : prompts.shown) {
                    std::cout << "[ given up ] " << row.name << ", press " << i + 2 << ": box \""
                              << box.text << "\"\n";
                    shown.emplace_back(box.kind, box.text);
                }
                EXPECT_EQ(shown, row.laterPresses[i]);
            }
            qunsetenv("CUPS_SERVER");
        }
        // The queue printed what it took, and nothing more.
        nextPrintedPages(pdfsBefore);
        QTest::qWait(1000);  // time for any further copy to arrive
        EXPECT_EQ(newJobs(jobsBefore), onTheQueue(row.copies));
        for (int i = 0; i < 100 && !heldJobs().empty(); ++i) {
            QTest::qWait(200);  // the copy asked for prints too
        }
        EXPECT_EQ(heldJobs(), std::vector<std::string>{});
    }
}

// Each way printing can fail tells what happened, with the printer's name where there is
// one, and the text stays; a paused printer holds the job and says so.
TEST_F(CupsPrintTest, EachPrintFailureSaysWhatHappened) {
    const std::string queue = m_queue.toStdString();
    const std::string emptyScheduler = qEnvironmentVariable("EMPTY_CUPS_SERVER").toStdString();
    ASSERT_FALSE(emptyScheduler.empty())
        << "no scheduler without printers: run through print-through-cups";
    SilentPrintService silent;
    ASSERT_TRUE(silent.listening());
    const struct {
        const char* name;
        std::string server;        // empty: the system's scheduler
        QStringList queueCommand;  // run with the queue's name after it
        FakePrompts::Kind shownAs;
        std::string message;
        std::size_t heldJobs;
    } rows[] = {
        {"the print service cannot be reached",
         "/nonexistent/cups.sock",
         {},
         FakePrompts::Kind::Error,
         unreachableServiceMessage("/nonexistent/cups.sock") + ".",
         0},
        {"the print service does not answer",
         silent.socketPath(),
         {},
         FakePrompts::Kind::Error,
         lateServiceMessage("nothing was printed") + ".",
         0},
        {"no default printer is set",
         emptyScheduler,
         {},
         FakePrompts::Kind::Error,
         NoDefaultPrinterMessage + ".",
         0},
        {"the printer refuses jobs",
         {},
         {QStringLiteral("cupsreject")},
         FakePrompts::Kind::Error,
         refusedJobMessage(queue, "Destination \"" + queue + "\" is not accepting jobs."),
         0},
        {"the printer refuses jobs for a reason its administrator gave",
         {},
         {QStringLiteral("cupsreject"), QStringLiteral("-r"),
          QStringLiteral("Out of toner until Monday")},
         FakePrompts::Kind::Error,
         refusedJobMessage(queue, "Out of toner until Monday") + ".",
         0},
        {"the printer is paused",
         {},
         {QStringLiteral("cupsdisable")},
         FakePrompts::Kind::Warning,
         pausedPrinterMessage(queue),
         1},
    };
    start(tolvaneProfile(), m_realPrinter);
    computeWorkedExample();
    const std::string report = resultsEdit()->toPlainText().toStdString();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::map<std::string, int> jobsBefore = jobsPerQueue();
        if (row.server.empty()) {
            qunsetenv("CUPS_SERVER");
        } else {
            qputenv("CUPS_SERVER", QByteArray::fromStdString(row.server));
        }
        if (!row.queueCommand.isEmpty()) {
            runTool(row.queueCommand.front(), row.queueCommand.mid(1) << m_queue);
        }
        prompts.shown.clear();
        QElapsedTimer waited;
        waited.start();
        find<QAction>("printAllAction")->trigger();
        // The window waits a bounded time, not the print library's minutes.
        EXPECT_LT(waited.elapsed(), int64_t{3000} * PrintServiceBound.count());
        ASSERT_EQ(prompts.shown.size(), 1U);
        EXPECT_EQ(prompts.shown[0].kind, row.shownAs);
        EXPECT_EQ(prompts.shown[0].text, row.message);
        EXPECT_EQ(resultsEdit()->toPlainText().toStdString(), report);
        qunsetenv("CUPS_SERVER");
        EXPECT_EQ(heldJobs().size(), row.heldJobs);
        EXPECT_EQ(newJobs(jobsBefore), onTheQueue(static_cast<int>(row.heldJobs)));
        tearDownQueueState();

        // Saving as PDF never asks the print service, whatever state it is in.
        if (!row.server.empty()) {
            qputenv("CUPS_SERVER", QByteArray::fromStdString(row.server));
        }
        const std::string pdf = directory() + "/report.pdf";
        prompts.saveAnswer = pdf;
        prompts.shown.clear();
        click("saveButton");
        EXPECT_EQ(prompts.errors(), std::vector<std::string>{});
        EXPECT_TRUE(readBack(pdf).value_or("").starts_with("%PDF-"));
        qunsetenv("CUPS_SERVER");
    }
}

}  // namespace
