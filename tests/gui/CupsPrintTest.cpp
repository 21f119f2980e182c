// Printing from the viewer to the system's default printer, for real: the test command
// points the default at a CUPS queue that writes PDF files (see print-through-cups), and
// these tests read back what the queue wrote and ask the scheduler what it holds.
#include <sys/socket.h>
#include <sys/un.h>

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTextCursor>

#include "FileTools.h"
#include "GuiFixture.h"
#include "PrintedPages.h"
#include "RunTool.h"
#include "TestData.h"
#include "platform_qt/QtTextPrinter.h"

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
        TearDownQueueState();
        GuiFixture::TearDown();
    }

    // The queue empty, accepting and printing again.
    void TearDownQueueState() {
        RunTool(QStringLiteral("cancel"), {QStringLiteral("-a"), m_queue});
        RunTool(QStringLiteral("cupsaccept"), {m_queue});
        RunTool(QStringLiteral("cupsenable"), {m_queue});
    }

    // Each PDF file with its time of last change: cups-pdf names its output after the job's
    // title, so a new job may overwrite the file of an earlier one.
    QMap<QString, QDateTime> PdfFiles() const {
        QMap<QString, QDateTime> files;
        for (const QFileInfo& file :
             m_output.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files)) {
            files.insert(file.fileName(), file.lastModified());
        }
        return files;
    }

    // Waits for the queue to write a PDF that is new or newer than before, and returns its
    // pages.
    std::vector<PrintedPage> NextPrintedPages(const QMap<QString, QDateTime>& before) {
        const QDateTime deadline = QDateTime::currentDateTime().addSecs(60);
        while (QDateTime::currentDateTime() < deadline) {
            const QMap<QString, QDateTime> now = PdfFiles();
            for (auto file = now.cbegin(); file != now.cend(); ++file) {
                if (before.value(file.key()) == file.value()) {
                    continue;
                }
                const QString path = m_output.filePath(file.key());
                QTest::qWait(500);  // let it finish
                return PrintedPages(path);
            }
            QTest::qWait(200);
        }
        ADD_FAILURE() << "the queue wrote no PDF into " << m_output.path().toStdString();
        return {};
    }

    // The jobs the scheduler holds for the queue, one line each.
    std::vector<std::string> HeldJobs() {
        return WordsOfLines(RunTool(QStringLiteral("lpstat"), {QStringLiteral("-o"), m_queue}));
    }

    const QString m_queue = qEnvironmentVariable("PRINT_QUEUE");
    const QDir m_output{qEnvironmentVariable("PRINT_OUTPUT_DIR")};
    QtTextPrinter m_realPrinter;
};

TEST_F(CupsPrintTest, PrintAllAndPrintSelectionReachThePrinter) {
    Start(TolvaneProfile(), m_realPrinter);
    ComputeWorkedExample();

    // Twice in a row, as a user reprints: the second job's file replaces the first's.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const auto before = PdfFiles();
        Find<QAction>("mnuPrint")->trigger();
        EXPECT_TRUE(prompts.Errors().empty());
        const std::vector<PrintedPage> pages = NextPrintedPages(before);
        EXPECT_EQ(PrintedBody(pages), WordsOfLines(ReadFixture("tolvane_worked_example.txt")));
        ASSERT_EQ(pages.size(), 1U);
        EXPECT_EQ(pages[0].Footer.at(0), TolvaneProfile().ProgramTitle);
    }

    QTextCursor cursor = Results()->textCursor();
    cursor.setPosition(1);
    cursor.setPosition(1 + 11, QTextCursor::KeepAnchor);
    Results()->setTextCursor(cursor);
    const auto before = PdfFiles();
    Find<QAction>("mnuPrintSelection")->trigger();
    EXPECT_TRUE(prompts.Errors().empty());
    EXPECT_EQ(PrintedBody(NextPrintedPages(before)), std::vector<std::string>{"TOLVANE.EXE"});
}

// A print service that takes connections and never answers, as a scheduler that hangs.
class SilentPrintService {
public:
    SilentPrintService() {
        m_socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = Path();
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        m_listening =
            m_socket >= 0 &&
            ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(m_socket, 16) == 0;
    }
    SilentPrintService(const SilentPrintService&) = delete;
    SilentPrintService& operator=(const SilentPrintService&) = delete;
    ~SilentPrintService() { ::close(m_socket); }

    bool Listening() const { return m_listening; }
    std::string Path() const {
        return m_folder.filePath(QStringLiteral("cups.sock")).toStdString();
    }

private:
    QTemporaryDir m_folder;
    int m_socket = -1;
    bool m_listening = false;
};

// Each way printing can fail tells what happened, with the printer's name where there is
// one, and the text stays; a paused printer holds the job and says so.
TEST_F(CupsPrintTest, EachPrintFailureSaysWhatHappened) {
    const std::string queue = m_queue.toStdString();
    const std::string emptyScheduler = qEnvironmentVariable("EMPTY_CUPS_SERVER").toStdString();
    ASSERT_FALSE(emptyScheduler.empty())
        << "no scheduler without printers: run through print-through-cups";
    SilentPrintService silent;
    ASSERT_TRUE(silent.Listening());
    const struct {
        const char* name;
        std::string server;  // empty: the system's scheduler
        const char* queueCommand;
        FakePrompts::Kind shownAs;
        std::string message;
        std::size_t heldJobs;
    } rows[] = {
        {"the print service cannot be reached", "/nonexistent/cups.sock", nullptr,
         FakePrompts::Kind::Error, UnreachableServiceMessage("/nonexistent/cups.sock") + ".", 0},
        {"the print service does not answer", silent.Path(), nullptr, FakePrompts::Kind::Error,
         LateServiceMessage("nothing was printed") + ".", 0},
        {"no default printer is set", emptyScheduler, nullptr, FakePrompts::Kind::Error,
         NoDefaultPrinterMessage + ".", 0},
        {"the printer refuses jobs",
         {},
         "cupsreject",
         FakePrompts::Kind::Error,
         RefusedJobMessage(queue, "Destination \"" + queue + "\" is not accepting jobs."),
         0},
        {"the printer is paused",
         {},
         "cupsdisable",
         FakePrompts::Kind::Warning,
         PausedPrinterMessage(queue),
         1},
    };
    Start(TolvaneProfile(), m_realPrinter);
    ComputeWorkedExample();
    const std::string report = Results()->toPlainText().toStdString();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.server.empty()) {
            qunsetenv("CUPS_SERVER");
        } else {
            qputenv("CUPS_SERVER", QByteArray::fromStdString(row.server));
        }
        if (row.queueCommand != nullptr) {
            RunTool(QString::fromLatin1(row.queueCommand), {m_queue});
        }
        prompts.shown.clear();
        QElapsedTimer waited;
        waited.start();
        Find<QAction>("mnuPrint")->trigger();
        // The window waits a bounded time, not the print library's minutes.
        EXPECT_LT(waited.elapsed(), int64_t{3000} * PrintServiceBound.count());
        ASSERT_EQ(prompts.shown.size(), 1U);
        EXPECT_EQ(prompts.shown[0].kind, row.shownAs);
        EXPECT_EQ(prompts.shown[0].text, row.message);
        EXPECT_EQ(Results()->toPlainText().toStdString(), report);
        qunsetenv("CUPS_SERVER");
        EXPECT_EQ(HeldJobs().size(), row.heldJobs);
        TearDownQueueState();

        // Saving as PDF never asks the print service, whatever state it is in.
        if (!row.server.empty()) {
            qputenv("CUPS_SERVER", QByteArray::fromStdString(row.server));
        }
        const std::string pdf = Directory() + "/report.pdf";
        prompts.saveAnswer = pdf;
        prompts.shown.clear();
        Click("cmdSaveOutput");
        EXPECT_EQ(prompts.Errors(), std::vector<std::string>{});
        EXPECT_TRUE(ReadBack(pdf).value_or("").starts_with("%PDF-"));
        qunsetenv("CUPS_SERVER");
    }
}

}  // namespace
