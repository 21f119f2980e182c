#include "platform_qt/QtTextPrinter.h"

#include <langinfo.h>
#include <locale.h>
#include <QBuffer>
#include <QCoreApplication>
#include <QDate>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QProgressDialog>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cstdint>
#include <functional>

#include "platform/IoError.h"
#include "platform/Prompts.h"
#include "platform_qt/CupsQueue.h"
#include "platform_qt/Fonts.h"
#include "platform_qt/OffThread.h"

namespace {

constexpr int PrintPointSize = 8;  // the results box's fixed-pitch font, printed small
constexpr int FooterLines = 2;     // the program's title; the date and the page number

// Where the rest of a line wider than the page continues: under the text after a caption
// that opens the line (" User's Notes: ", "  Verbal Comprehension Index   :    "), else
// at the line's own indent; at the left edge when that leaves less than half a line.
qsizetype ContinuationIndent(const QString& line, qsizetype columns) {
    constexpr qsizetype CaptionIndentAtMost = 2;  // a caption line starts at most this far in
    qsizetype indent = 0;
    while (indent < line.size() && line[indent] == QLatin1Char(' ')) {
        ++indent;
    }
    if (indent <= CaptionIndentAtMost) {
        const qsizetype colon = line.indexOf(QStringLiteral(": "), indent);
        if (colon > 0) {
            qsizetype text = colon + 1;
            while (text < line.size() && line[text] == QLatin1Char(' ')) {
                ++text;
            }
            indent = text;
        }
    }
    return indent <= columns / 2 ? indent : 0;
}

// The positions where a character, with its combining marks and both halves of a pair of
// UTF-16 units, ends: a line may part there and nowhere else.
QList<qsizetype> CharacterEnds(const QString& line) {
    QList<qsizetype> ends;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, line);
    while (characters.toNextBoundary() != -1) {
        ends.append(characters.position());
    }
    return ends;
}

// A line wider than the page continues on the next printed lines, under its own column.
QStringList WrapToColumns(const QString& line, int columns) {
    if (columns <= 0 || line.size() <= columns) {
        return {line};
    }
    const QList<qsizetype> ends = CharacterEnds(line);
    if (ends.size() <= columns) {
        return {line};
    }
    const qsizetype indent = ContinuationIndent(line, columns);
    const QString continuation(indent, QLatin1Char(' '));
    QStringList pieces;
    qsizetype start = 0;  // in UTF-16 units
    qsizetype taken = 0;  // characters
    while (taken < ends.size()) {
        const qsizetype room = pieces.isEmpty() ? columns : columns - indent;
        const qsizetype last = std::min(taken + room, ends.size()) - 1;
        const qsizetype end = ends[last];
        pieces.append((pieces.isEmpty() ? QString() : continuation) + line.mid(start, end - start));
        start = end;
        taken = last + 1;
    }
    return pieces;
}

// The printed lines in reports: a report begins at a line that is the program's title,
// with the blank lines just before it; what comes before the first title is one block.
QList<QStringList> ReportBlocks(const QString& text, const QString& reportTitle, int columns) {
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty()) {
        lines.removeLast();  // the break that ends the last line starts no new one
    }
    QList<QStringList> blocks{{}};
    for (const QString& line : lines) {
        if (line == reportTitle && !blocks.constLast().isEmpty()) {
            QStringList& previous = blocks.last();
            QStringList opening;
            while (!previous.isEmpty() && previous.constLast().trimmed().isEmpty()) {
                opening.prepend(previous.takeLast());
            }
            if (previous.isEmpty()) {
                previous = opening;  // nothing but blanks before it: one block
            } else {
                blocks.append(opening);
            }
        }
        blocks.last().append(WrapToColumns(line, columns));
    }
    return blocks;
}

const std::string JobTitle = "Results";

// Draws each page's lines and its footer in the bottom margin, below the text.
void DrawPages(const QList<QStringList>& pageLines, const QString& footerTitle, QPdfWriter& pages,
               const std::function<void(int, int)>& progress, const std::string& failure) {
    QPainter painter;
    if (!painter.begin(&pages)) {
        throw IoError(failure);
    }
    painter.setFont(PrintFont());
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(PrintFont(), &pages);
    const QRectF text = pages.pageLayout().paintRectPixels(pages.resolution()).toRectF();
    const QString printed = QStringLiteral("Printed ") + QDate::currentDate().toString(Qt::ISODate);
    // The footer's two lines end where the printable area does, inside the margins that no
    // printer's unprintable edge reaches; the text stops a line above them.
    const double footerTop = text.height() - FooterLines * metrics.lineSpacing();
    const int pageCount = static_cast<int>(pageLines.size());
    for (int page = 0; page < pageCount; ++page) {
        if (progress) {
            progress(page, pageCount);
        }
        if (page > 0 && !pages.newPage()) {
            painter.end();
            throw IoError(failure);
        }
        double y = 0;
        for (const QString& line : pageLines[page]) {
            painter.drawText(QPointF(0, y + metrics.ascent()), line);
            y += metrics.lineSpacing();
        }
        painter.drawText(QPointF(0, footerTop + metrics.ascent()), footerTitle);
        const QRectF secondLine(0, footerTop + metrics.lineSpacing(), text.width(),
                                metrics.lineSpacing());
        painter.drawText(secondLine, Qt::AlignLeft, printed);
        painter.drawText(secondLine, Qt::AlignRight,
                         QStringLiteral("Page %1 of %2").arg(page + 1).arg(pageCount));
    }
    if (!painter.end()) {
        throw IoError(failure);
    }
}

QByteArray PdfPages(const std::string& text, const std::string& title, const QPageLayout& layout,
                    const std::function<void(int, int)>& progress, const std::string& failure) {
    QBuffer document;
    document.open(QIODevice::WriteOnly);
    {
        QPdfWriter pages(&document);
        pages.setTitle(QString::fromStdString(title));
        pages.setCreator(QCoreApplication::applicationName());
        pages.setPageLayout(layout);
        const QFontMetricsF metrics(PrintFont(), &pages);
        const QRectF area = pages.pageLayout().paintRectPixels(pages.resolution()).toRectF();
        const int columns =
            static_cast<int>(area.width() / metrics.horizontalAdvance(QLatin1Char('M')));
        const int linesPerPage =
            std::max(1, static_cast<int>(area.height() / metrics.lineSpacing()) - FooterLines - 1);
        const QString programTitle = QString::fromStdString(title);
        DrawPages(PaginateText(QString::fromStdString(text), programTitle, columns, linesPerPage),
                  programTitle, pages, progress, failure);
    }
    return document.data();
}

// Shows how far a long layout has come, once it has taken half a second; the windows paint
// meanwhile.
class PageProgress {
public:
    PageProgress() {
        constexpr int ShowAfterMilliseconds = 500;
        m_dialog.setWindowTitle(QCoreApplication::applicationName());
        m_dialog.setLabelText(QStringLiteral("Laying out the pages..."));
        m_dialog.setCancelButton(nullptr);
        m_dialog.setWindowModality(Qt::ApplicationModal);
        m_dialog.setMinimumDuration(ShowAfterMilliseconds);
        m_dialog.setAutoClose(false);
        m_dialog.setAutoReset(false);
    }
    void operator()(int page, int pages) {
        m_dialog.setMaximum(pages);
        m_dialog.setValue(page);
    }

private:
    QProgressDialog m_dialog;
};

}  // namespace

QFont PrintFont() {
    QFont font = FixedPitchFont();  // the results box's, so that pages show what it shows
    font.setPointSize(PrintPointSize);
    return font;
}

QList<QStringList> PaginateText(const QString& text, const QString& reportTitle, int columns,
                                int linesPerPage) {
    QList<QStringList> pages{{}};
    for (const QStringList& block : ReportBlocks(text, reportTitle, columns)) {
        const qsizetype room = linesPerPage - pages.constLast().size();
        if (!pages.constLast().isEmpty() && block.size() > room && block.size() <= linesPerPage) {
            pages.append(QStringList{});
        }
        for (const QString& line : block) {
            if (pages.constLast().size() >= linesPerPage) {
                pages.append(QStringList{});
            }
            pages.last().append(line);
        }
    }
    return pages;
}

std::string LateServiceMessage(const std::string& consequence) {
    return "The print service did not answer within " + std::to_string(PrintServiceBound.count()) +
           " seconds: " + consequence;
}

// The one promise the program can keep whatever becomes of a job's answer: it may never come,
// the library giving up on it, and the job may print all the same.
const std::string NoCopyUnasked = "the next Print asks before it sends another copy";

std::string LateSubmissionMessage(const std::string& printerName) {
    return LateServiceMessage("the job for the printer " + printerName +
                              " may still be queued and print; " + NoCopyUnasked);
}

std::string UnansweredSubmissionMessage(const std::string& printerName) {
    return UnansweredJobMessage(printerName) + ": it may still be queued and print; " +
           NoCopyUnasked;
}

std::string AnotherCopyQuestion(const std::string& printerName) {
    return "The print service gave no answer to the earlier job for the printer " + printerName +
           ", which may still print.\rSend another copy?";
}

std::string EarlierJobUnansweredMessage(const std::string& printerName) {
    return LateServiceMessage("the earlier job for the printer " + printerName +
                              " may still print; nothing more was sent");
}

std::string EarlierJobQueuedMessage(const std::string& printerName) {
    return "The earlier job for the printer " + printerName +
           " was queued after all: it was not sent again";
}

namespace {

// The paper LC_PAPER names, the setting for it (unless LC_ALL overrides every category):
// from the C library's own data for that locale, else from the country in its name.
std::optional<QPageSize::PageSizeId> PaperOfLcPaper() {
    if (!qEnvironmentVariableIsEmpty("LC_ALL")) {
        return std::nullopt;  // Qt's locale reads it for the measurement system too
    }
    const QByteArray name = qgetenv("LC_PAPER");
    if (name.isEmpty() || name == "C" || name == "POSIX" || name.startsWith("C.")) {
        return std::nullopt;
    }
    if (locale_t paperLocale = newlocale(LC_PAPER_MASK, name.constData(), locale_t{})) {
        // glibc hands the height (mm) over in the bits of the pointer.
        const auto heightMm = static_cast<unsigned>(
            reinterpret_cast<std::uintptr_t>(nl_langinfo_l(_NL_PAPER_HEIGHT, paperLocale)));
        freelocale(paperLocale);
        constexpr unsigned LetterHeightMm = 279;
        return heightMm == LetterHeightMm ? QPageSize::Letter : QPageSize::A4;
    }
    const QLocale named(QString::fromLocal8Bit(name.left(name.indexOf('.'))));
    return named.measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                  : QPageSize::A4;
}

}  // namespace

QPageLayout DocumentPageLayout(const std::optional<PaperSize>& paper) {
    // 15 mm on every side: inside what any printer can print, and room for a punch.
    constexpr double MarginMm = 15;
    const QMarginsF margins(MarginMm, MarginMm, MarginMm, MarginMm);
    QPageSize size;
    if (paper) {
        size = QPageSize(QSizeF(paper->WidthMm, paper->HeightMm), QPageSize::Millimeter,
                         QString::fromStdString(paper->Name), QPageSize::FuzzyMatch);
    } else if (const std::optional<QPageSize::PageSizeId> lcPaper = PaperOfLcPaper()) {
        size = QPageSize(*lcPaper);
    } else {
        size =
            QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                 : QPageSize::A4);
    }
    return QPageLayout(size, QPageLayout::Portrait, margins, QPageLayout::Millimeter);
}

QtTextPrinter::Verdict QtTextPrinter::AfterEarlierJob(
    const std::string& text, std::chrono::steady_clock::time_point& deadline, Prompts& prompts) {
    if (!m_pending) {
        return {};
    }
    if (!AnsweredBy(m_pending->Answer, deadline)) {
        throw IoError(EarlierJobUnansweredMessage(m_pending->PrinterName));
    }
    const PendingJob earlier = *m_pending;
    try {
        earlier.Answer.get();
    } catch (const UnansweredJobError&) {
        // No answer will come now, and the job may still print: a copy goes only when the
        // user asks for one, and the next print of it asks again when not.
        if (earlier.Text != text) {
            return {};
        }
        const auto asked = std::chrono::steady_clock::now();
        if (!prompts.Confirm(AnotherCopyQuestion(earlier.PrinterName))) {
            return {.Send = false, .Notice = std::nullopt};
        }
        deadline += std::chrono::steady_clock::now() - asked;  // the user's time, not the service's
        m_pending.reset();
        return {};
    } catch (const std::exception&) {
        m_pending.reset();
        return {};  // it made no job: nothing printed that this could copy
    }
    m_pending.reset();
    if (earlier.Text != text) {
        return {};
    }
    return {.Send = false, .Notice = EarlierJobQueuedMessage(earlier.PrinterName)};
}

std::optional<std::string> QtTextPrinter::PrintText(const std::string& text,
                                                    const std::string& title, Prompts& prompts) {
    using Clock = std::chrono::steady_clock;
    // One bound for all this print's waiting on the service; the layout is ours, not its,
    // and the time a question is up is the user's.
    Clock::time_point deadline = Clock::now() + PrintServiceBound;
    const Verdict earlier = AfterEarlierJob(text, deadline, prompts);
    if (!earlier.Send) {
        return earlier.Notice;
    }
    const DefaultPrinter printer = RunOffThreadUntil<DefaultPrinter>(
        FindDefaultPrinter, deadline, LateServiceMessage("nothing was printed"));
    if (printer.Paper) {
        m_lastPaper = printer.Paper;
    }
    const Clock::time_point layoutStart = Clock::now();
    const QByteArray pages = [&] {
        PageProgress progress;  // for the layout alone, not while the job is submitted
        return PdfPages(text, title, DocumentPageLayout(printer.Paper), std::ref(progress),
                        RefusedJobMessage(printer.Name, "no pages made"));
    }();
    deadline += Clock::now() - layoutStart;
    // The pages go from memory: no file holds them for a late submission or after the end.
    const std::shared_future<int> job =
        StartOffThread<int>([printer, document = pages.toStdString(), wait = m_jobAnswerWait] {
            return SubmitPrintJob(printer, document, JobTitle, wait);
        });
    if (!AnsweredBy(job, deadline)) {
        m_pending = PendingJob{job, text, printer.Name};
        throw IoError(LateSubmissionMessage(printer.Name));
    }
    try {
        job.get();  // throws the refusal
    } catch (const UnansweredJobError&) {
        m_pending = PendingJob{job, text, printer.Name};
        throw IoError(UnansweredSubmissionMessage(printer.Name));
    }
    // Asked again now: a printer stopped after the first question holds this job too. When
    // that answer is late, the state found first tells.
    QueueState state = printer.State;
    const std::shared_future<QueueState> now =
        StartOffThread<QueueState>([name = printer.Name] { return PrinterStateNow(name); });
    if (AnsweredBy(now, deadline)) {
        try {
            state = now.get();
        } catch (const IoError&) {
        }
    }
    if (state == QueueState::Paused) {
        return PausedPrinterMessage(printer.Name);
    }
    return std::nullopt;
}

std::string QtTextPrinter::PdfDocument(const std::string& text, const std::string& title) {
    PageProgress progress;
    return TextAsPdf(text, title, DocumentPageLayout(m_lastPaper), std::ref(progress));
}

std::string TextAsPdf(const std::string& text, const std::string& title, const QPageLayout& layout,
                      const std::function<void(int, int)>& progress) {
    return PdfPages(text, title, layout, progress, "Cannot make the PDF pages").toStdString();
}
