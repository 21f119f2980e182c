#include "platform_qt/QtTextPrinter.h"

#include <gtest/gtest.h>

#include "PrintedPages.h"
#include "RunTool.h"
#include "TestData.h"
#include "platform/FileIo.h"
#include "programs/ScaleProfile.h"

#include <QApplication>
#include <QDate>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

// Five reports on three pages of A4 (83 lines each): every line in order, no report's
// table parted from its title, and each page's footer below its text.
TEST(TextAsPdf, LaysOutEveryLineInOrderWithReportsWholeAndAFooterOnEachPage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("results.pdf"));
    const std::string title = TolvaneProfile().ProgramTitle;
    const std::string report = ReadFixture("tolvane_worked_example.txt");
    std::string text;
    for (int i = 0; i < 5; ++i) {
        text += report;
    }
    // Notes long enough that the second report (23 lines) no longer fits beside the first.
    const std::string note = " " + std::string(60, 'n') + "\n";
    std::string notes;
    for (int i = 0; i < 45; ++i) {
        notes += note;
    }
    text.insert(report.size(), notes);
    ReplaceFileContents(pdf.toStdString(), TextAsPdf(text, title, DocumentPageLayout(std::nullopt)),
                        LinkAtPath::Follow);

    const std::vector<PrintedPage> pages = PrintedPages(pdf);
    ASSERT_EQ(pages.size(), 3U);
    EXPECT_EQ(PrintedBody(pages), WordsOfLines(text));
    const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i + 1);
        // Each page after the first opens with a report's title, never inside a report.
        if (i > 0) {
            EXPECT_EQ(pages[i].Body.front(), title);
        }
        EXPECT_EQ(pages[i].Footer,
                  (std::vector<std::string>{
                      title, "Printed " + today + " Page " + std::to_string(i + 1) + " of 3"}));
    }
    const std::string fonts = RunTool(QStringLiteral("pdffonts"), {pdf});
    EXPECT_NE(fonts.find("LiberationMono"), std::string::npos) << fonts;

    // 8 points: in this fixed-pitch face every character advances 0.6 of the size.
    const std::string boxes =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)"[^>]*>TOLVANE\.EXE:</word>)re");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(boxes, found, word)) << boxes.substr(0, 2000);
    const double width = std::stod(found[2].str()) - std::stod(found[1].str());
    EXPECT_NEAR(width / 12 / 0.6, 8.0, 0.1);
    // The text starts 15 mm (42.5 points) in from the left edge.
    EXPECT_GE(std::stod(found[1].str()), 42.5);
}

// A long layout shows how far it has come once it has taken half a second, and the
// windows go on painting meanwhile.
TEST(QtTextPrinterPdfDocument, ALongLayoutShowsProgressAndKeepsTheWindowsPainting) {
    const std::string report = ReadFixture("tolvane_worked_example.txt");
    std::string text;
    for (int i = 0; i < 2000; ++i) {
        text += report;
    }
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int ticks = 0;
    bool progressShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        ++ticks;
        progressShown = progressShown || qobject_cast<QProgressDialog*>(
                                             QApplication::activeModalWidget()) != nullptr;
    });
    watch.start(50);
    QtTextPrinter printer;
    const std::string pdf = printer.PdfDocument(text, TolvaneProfile().ProgramTitle);
    EXPECT_TRUE(pdf.starts_with("%PDF-"));
    EXPECT_TRUE(progressShown);
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);  // gone when the pages are made
}

TEST(PaginateText, KeepsAReportWholeWhereItFitsAndLetsALongOneFlow) {
    const QString title = QStringLiteral("T");
    const auto lines = [](std::initializer_list<const char*> texts) {
        QStringList list;
        for (const char* text : texts) {
            list.append(QString::fromLatin1(text));
        }
        return list;
    };
    const struct {
        const char* name;
        QString text;
        int linesPerPage;
        QList<QStringList> pages;
    } rows[] = {
        {"two reports on one page",
         QStringLiteral("\nT\na\n\nT\nb\n"),
         10,
         {lines({"", "T", "a", "", "T", "b"})}},
        {"a blank line with blanks in it still goes with the report",
         QStringLiteral("T\na\n  \nT\nb\n"),
         4,
         {lines({"T", "a"}), lines({"  ", "T", "b"})}},
        {"the second report to the next page, with its blank line",
         QStringLiteral("\nT\na\nb\n\nT\nc\nd\n"),
         5,
         {lines({"", "T", "a", "b"}), lines({"", "T", "c", "d"})}},
        {"a blank line with blanks in it still goes with the report",
         QStringLiteral("T\na\n  \nT\nb\n"),
         4,
         {lines({"T", "a"}), lines({"  ", "T", "b"})}},
        {"a report longer than a page flows on",
         QStringLiteral("T\na\nb\nc\nd\ne\n"),
         4,
         {lines({"T", "a", "b", "c"}), lines({"d", "e"})}},
        {"text typed before the first report is a block of its own",
         QStringLiteral("typed\nT\na\n"),
         2,
         {lines({"typed"}), lines({"T", "a"})}},
        {"a line wider than the page continues",
         QStringLiteral("T\n0123456789AB\n"),
         10,
         {lines({"T", "01234", "56789", "AB"})}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PaginateText(row.text, title, 5, row.linesPerPage), row.pages);
    }
}

// The pages' paper: the printer's when it is known, else the locale's usual; margins of 15 mm
// on every side keep the text off any printer's unprintable edge.
TEST(DocumentPageLayout, ThePrintersPaperElseTheLocalesWithFifteenMillimetreMargins) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale germany(QLocale::German, QLocale::Germany);
    const struct {
        const char* name;
        std::optional<PaperSize> paper;
        QLocale locale;
        QPageSize::PageSizeId expected;
    } rows[] = {
        {"the printer's A4", PaperSize{"iso_a4_210x297mm", 210, 297}, us, QPageSize::A4},
        {"the printer's Letter", PaperSize{"na_letter_8.5x11in", 215.9, 279.4}, germany,
         QPageSize::Letter},
        {"no printer, United States", std::nullopt, us, QPageSize::Letter},
        {"no printer, Germany", std::nullopt, germany, QPageSize::A4},
        {"no printer, United Kingdom", std::nullopt,
         QLocale(QLocale::English, QLocale::UnitedKingdom), QPageSize::A4},
    };
    const QLocale previous;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QLocale::setDefault(row.locale);
        const QPageLayout layout = DocumentPageLayout(row.paper);
        EXPECT_EQ(layout.pageSize().id(), row.expected);
        const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
        for (const double margin :
             {margins.left(), margins.top(), margins.right(), margins.bottom()}) {
            EXPECT_GE(margin, 15.0);
        }
    }
    QLocale::setDefault(previous);
}

}  // namespace
