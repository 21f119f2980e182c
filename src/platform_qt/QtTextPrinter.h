#pragma once
// Text pages through Qt: the lines laid out in the fixed-pitch font at 8 points on the
// default printer's paper, and either queued on that printer (CUPS) without a dialog or
// kept as a PDF document. Printed and exported pages are the same pages: the text line for
// line, each report starting on a new page where it would not fit whole on the one it
// would start on, and a footer with the program's title, the date and the page number.
// The print service is asked only for printing, off the window's thread and for a few
// seconds at most in all for one print; a PDF document needs no answer from it.

#include <QFont>
#include <QList>
#include <QPageLayout>
#include <QStringList>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <string>

#include "platform/TextPrinter.h"
#include "platform_qt/CupsQueue.h"

class QtTextPrinter : public TextPrinter {
public:
    // `jobAnswerWait`: how long the print library waits for the scheduler's answer to a job,
    // long after a print has stopped waiting for it.
    explicit QtTextPrinter(std::chrono::milliseconds jobAnswerWait = JobAnswerWait)
        : m_jobAnswerWait(jobAnswerWait) {}

    std::optional<std::string> printText(const std::string& text, const std::string& title,
                                         Prompts& prompts) override;
    std::string pdfDocument(const std::string& text, const std::string& title) override;

private:
    // A job whose submission had no answer within the bound: it may still print, so the
    // next print waits for that answer before it sends anything. Where the answer is that
    // none will come (UnansweredJobError), the job may print all the same, and it is kept
    // until another copy is sent or another job is late.
    struct PendingJob {
        std::shared_future<int> answer;  // the job's number, the refusal, or no answer
        std::string text;
        std::string printerName;
    };

    // Whether this print goes ahead after the earlier late job, and what is told in its place
    // when it does not.
    struct Verdict {
        bool send = true;
        std::optional<std::string> notice;
    };

    // The earlier late job's answer, waited for until `deadline`: this print of the same
    // text does not go ahead when that job was queued after all (it would only make a second
    // copy), nor when no answer came and the user wants no other copy. The deadline moves on
    // by the time the question was up. Throws IoError when the earlier job has no answer yet.
    Verdict afterEarlierJob(const std::string& text,
                            std::chrono::steady_clock::time_point& deadline, Prompts& prompts);

    std::chrono::milliseconds m_jobAnswerWait;
    std::optional<PaperSize> m_lastPaper;  // the default printer's paper, when last asked
    std::optional<PendingJob> m_pending;
};

// How long one print waits for the print service in all before it says so.
constexpr std::chrono::seconds PrintServiceBound{5};
std::string lateServiceMessage(const std::string& consequence);
// When a job was sent and its answer did not come in time.
std::string lateSubmissionMessage(const std::string& printerName);
// When a job was sent and the print service gave no answer at all.
std::string unansweredSubmissionMessage(const std::string& printerName);
// Asked before the same text is sent again, when the earlier job's answer never came.
std::string anotherCopyQuestion(const std::string& printerName);
// When the answer for an earlier such job still has not come.
std::string earlierJobUnansweredMessage(const std::string& printerName);
// When it came and the same text was to be printed again.
std::string earlierJobQueuedMessage(const std::string& printerName);

// The pages' layout: this paper (else the locale's usual, A4 or US Letter), portrait,
// with margins no printer's unprintable edge reaches.
QPageLayout documentPageLayout(const std::optional<PaperSize>& paper);

// The fixed-pitch font of the printed pages.
QFont printFont();

// The printed pages' lines: a line wider than `columns` cells (TextCells.h) continues on the
// next lines under its own column (a caption's text under that text, an indented line at
// its indent), never parting a character from its marks or the halves of a wide one; a report
// (from a line that is `reportTitle`, with the blank lines just before it) that would not
// fit whole where it would start begins a new page, unless it is longer than a page. No
// line is left out or changed.
QList<QStringList> paginateText(const QString& text, const QString& reportTitle, int columns,
                                int linesPerPage);

// The text's pages as a PDF document with this title (the program's: its reports begin at
// a line that is this title, and each page's footer names it) and layout; `progress` hears
// of each page before it is drawn. Throws IoError when the pages cannot be made.
std::string textAsPdf(const std::string& text, const std::string& title, const QPageLayout& layout,
                      const std::function<void(int page, int pages)>& progress = {});
