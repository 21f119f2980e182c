// Printing from the viewer to the system's default printer, for real: the test command
// points the default at a CUPS queue that writes PDF files (see print-through-cups), and
// these tests read back what the queue wrote and ask the scheduler what it holds.
#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTextCursor>

#include "GuiFixture.h"
#include "RunTool.h"
#include "TestData.h"
#include "platform/QtTextPrinter.h"

namespace {

class CupsPrintTest : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        ASSERT_FALSE(m_queue.isEmpty()) << "no CUPS queue set up: run through print-through-cups";
        ASSERT_TRUE(m_output.exists()) << "no PDF folder: run through print-through-cups";
    }

    void TearDown() override {
        RunTool(QStringLiteral("cancel"), {QStringLiteral("-a"), m_queue});
        RunTool(QStringLiteral("cupsaccept"), {m_queue});
        RunTool(QStringLiteral("cupsenable"), {m_queue});
        GuiFixture::TearDown();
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

    // Waits for the queue to write a PDF that is new or newer than before, and returns its text.
    std::string NextPrintedText(const QMap<QString, QDateTime>& before) {
        const QDateTime deadline = QDateTime::currentDateTime().addSecs(60);
        while (QDateTime::currentDateTime() < deadline) {
            const QMap<QString, QDateTime> now = PdfFiles();
            for (auto file = now.cbegin(); file != now.cend(); ++file) {
                if (before.value(file.key()) == file.value()) {
                    continue;
                }
                const QString path = m_output.filePath(file.key());
                QTest::qWait(500);  // let it finish
                return RunTool(QStringLiteral("pdftotext"),
                               {QStringLiteral("-layout"), path, QStringLiteral("-")});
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
        EXPECT_EQ(WordsOfLines(NextPrintedText(before)),
                  WordsOfLines(ReadFixture("tolvane_worked_example.txt")));
    }

    QTextCursor cursor = Results()->textCursor();
    cursor.setPosition(1);
    cursor.setPosition(1 + 11, QTextCursor::KeepAnchor);
    Results()->setTextCursor(cursor);
    const auto before = PdfFiles();
    Find<QAction>("mnuPrintSelection")->trigger();
    EXPECT_TRUE(prompts.Errors().empty());
    EXPECT_EQ(WordsOfLines(NextPrintedText(before)), std::vector<std::string>{"TOLVANE.EXE"});
}

TEST_F(CupsPrintTest, AQueueThatRejectsJobsIsReportedAndGetsNone) {
    RunTool(QStringLiteral("cupsreject"), {m_queue});
    Start(TolvaneProfile(), m_realPrinter);
    ComputeWorkedExample();
    for (const char* action : {"mnuPrint", "mnuPrintSelection"}) {
        SCOPED_TRACE(action);
        prompts.shown.clear();
        Results()->selectAll();
        Find<QAction>(action)->trigger();
        ASSERT_EQ(prompts.Errors().size(), 1U);
        const std::string message = prompts.Errors()[0];
        EXPECT_TRUE(message.starts_with("The printer " + m_queue.toStdString() +
                                        " did not accept the job: "))
            << message;
        EXPECT_NE(message.find("not accepting jobs"), std::string::npos) << message;
        EXPECT_TRUE(HeldJobs().empty());
    }
    EXPECT_FALSE(Results()->toPlainText().isEmpty());
}

TEST_F(CupsPrintTest, AStoppedQueueHoldsTheJobWithoutAWord) {
    RunTool(QStringLiteral("cupsdisable"), {m_queue});
    Start(TolvaneProfile(), m_realPrinter);
    ComputeWorkedExample();
    Find<QAction>("mnuPrint")->trigger();
    EXPECT_TRUE(prompts.Errors().empty());
    const std::vector<std::string> jobs = HeldJobs();
    ASSERT_EQ(jobs.size(), 1U);
    EXPECT_TRUE(jobs[0].starts_with(m_queue.toStdString() + "-")) << jobs[0];
}

// Run with CUPS_SERVER naming no scheduler: there is then no default printer.
TEST(NoDefaultPrinter, PrintShowsTheErrorAndKeepsTheText) {
    ASSERT_EQ(qEnvironmentVariable("CUPS_SERVER"), QStringLiteral("/nonexistent/cups.sock"))
        << "run through ctest, which names no scheduler";
    QtTextPrinter printer;
    try {
        printer.PrintText("text\n");
        FAIL() << "printing without a printer succeeded";
    } catch (const IoError& error) {
        EXPECT_EQ(std::string(error.what()), "No default printer is set up");
    }
}

}  // namespace
