// Printing from the viewer to the system's default printer, for real: the test command
// points the default at a CUPS queue that writes PDF files (see print-through-cups), and
// these tests read back what the queue wrote.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTextCursor>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "GuiFixture.h"
#include "TestData.h"
#include "platform/QtTextPrinter.h"

namespace {

class CupsPrintTest : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        m_output = QDir(qEnvironmentVariable("PRINT_OUTPUT_DIR"));
        if (qEnvironmentVariableIsEmpty("PRINT_OUTPUT_DIR")) {
            GTEST_SKIP() << "no CUPS queue set up (run through print-through-cups)";
        }
    }

    QStringList PdfFiles() const {
        return m_output.entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    }

    // Waits for the queue to write one PDF besides those there before, and returns its text.
    std::string NextPrintedText(const QStringList& before) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            for (const QString& name : PdfFiles()) {
                if (before.contains(name)) {
                    continue;
                }
                const QString path = m_output.filePath(name);
                std::this_thread::sleep_for(std::chrono::milliseconds(500));  // let it finish
                QProcess extract;
                extract.start(QStringLiteral("pdftotext"),
                              {QStringLiteral("-layout"), path, QStringLiteral("-")});
                extract.waitForFinished(30000);
                QFile::remove(path);
                return extract.readAllStandardOutput().toStdString();
            }
            QTest::qWait(200);
        }
        ADD_FAILURE() << "the queue wrote no PDF into " << m_output.path().toStdString();
        return {};
    }

    QDir m_output;
    QtTextPrinter m_realPrinter;
};

TEST_F(CupsPrintTest, PrintAllAndPrintSelectionReachThePrinter) {
    Start(TolvaneProfile(), m_realPrinter);
    ComputeWorkedExample();

    QStringList before = PdfFiles();
    Find<QAction>("mnuPrint")->trigger();
    EXPECT_TRUE(prompts.Errors().empty());
    EXPECT_EQ(WordsOfLines(NextPrintedText(before)),
              WordsOfLines(ReadFixture("tolvane_worked_example.txt")));

    QTextCursor cursor = Results()->textCursor();
    cursor.setPosition(1);
    cursor.setPosition(1 + 11, QTextCursor::KeepAnchor);
    Results()->setTextCursor(cursor);
    before = PdfFiles();
    Find<QAction>("mnuPrintSelection")->trigger();
    EXPECT_TRUE(prompts.Errors().empty());
    EXPECT_EQ(WordsOfLines(NextPrintedText(before)), std::vector<std::string>{"TOLVANE.EXE"});
}

// Run with CUPS_SERVER naming no scheduler: there is then no default printer.
TEST(NoDefaultPrinter, PrintShowsTheErrorAndKeepsTheText) {
    if (qEnvironmentVariable("CUPS_SERVER") != QStringLiteral("/nonexistent/cups.sock")) {
        GTEST_SKIP() << "needs CUPS_SERVER=/nonexistent/cups.sock";
    }
    QtTextPrinter printer;
    try {
        printer.PrintText("text\n");
        FAIL() << "printing without a printer succeeded";
    } catch (const IoError& error) {
        EXPECT_EQ(std::string(error.what()), "No default printer is set up");
    }
}

}  // namespace
