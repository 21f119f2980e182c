#include "platform_qt/QtTextPrinter.h"
#include "programs/TolvaneProfile.h"

#include <gtest/gtest.h>

#include "PrintedPages.h"
#include "RunTool.h"
#include "TestData.h"
#include "platform/FileIo.h"
#include "platform_qt/Fonts.h"
#include "scale_profile/ScaleProfile.h"
#include "windows/ResultsTextEdit.h"

#include <clocale>

#include <QApplication>
#include <QDate>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPdfWriter>
#include <QProgressDialog>
#include <QRegularExpression>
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
    const std::string title = tolvaneProfile().programTitle;
    const std::string report = readFixture("tolvane_worked_example.txt");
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
    replaceFileContents(pdf.toStdString(), textAsPdf(text, title, documentPageLayout(std::nullopt)),
                        LinkAtPath::Follow);

    const std::vector<PrintedPage> pages = printedPages(pdf);
    ASSERT_EQ(pages.size(), 3U);
    EXPECT_EQ(printedBody(pages), wordsOfLines(text));
    const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i + 1);
        // Each page after the first opens with a report's title, never inside a report.
        if (i > 0) {
            EXPECT_EQ(pages[i].body.front(), title);
        }
        EXPECT_EQ(pages[i].footer,
                  (std::vector<std::string>{
                      title, "Printed " + today + " Page " + std::to_string(i + 1) + " of 3"}));
    }
    const std::string fonts = runTool(QStringLiteral("pdffonts"), {pdf});
    EXPECT_NE(fonts.find("LiberationMono"), std::string::npos) << fonts;

    // 8 points: in this fixed-pitch face every character advances 0.6 of the size.
    const std::string boxes =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)"[^>]*>TOLVANE\.EXE:</word>)re");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(boxes, found, word)) << boxes.substr(0, 2000);
    const double width = std::stod(found[2].str()) - std::stod(found[1].str());
    EXPECT_NEAR(width / 12 / 0.6, 8.0, 0.1);
    // The text starts at the left margin, 15 mm (42.52 points) in from the edge. An
    // extracted word's box is measured from its glyphs, which stand up to half a point right
    // of the pen in this face at 8 points: within 0.75 points of the margin (a margin of
    // 16 mm puts the word 2.5 points off).
    constexpr double MarginPt = 15 / 25.4 * 72;
    EXPECT_NEAR(std::stod(found[1].str()), MarginPt, 0.75);
}

// A long layout shows how far it has come once it has taken half a second, and the
// windows go on painting meanwhile.
TEST(QtTextPrinterPdfDocument, ALongLayoutShowsProgressAndKeepsTheWindowsPainting) {
    const std::string report = readFixture("tolvane_worked_example.txt");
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
    const std::string pdf = printer.pdfDocument(text, tolvaneProfile().programTitle);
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
        EXPECT_EQ(paginateText(row.text, title, 5, row.linesPerPage), row.pages);
    }
}

// The pages' paper: the printer's when it is known, else the locale's usual; margins of 15 mm
// on every side keep the text off any printer's unprintable edge.
// LC_PAPER, the setting for the paper, comes before the locale's measurement system (what
// LANG and LC_MEASUREMENT set); the C library's data for it where that locale is generated
// (de_DE.UTF-8, by scripts/setup), else its country.
TEST(DocumentPageLayout, ThePrintersPaperElseTheLocalesWithFifteenMillimetreMargins) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale germany(QLocale::German, QLocale::Germany);
    const struct {
        const char* name;
        std::optional<PaperSize> paper;
        QLocale locale;
        const char* lcPaper;  // nullptr: not set
        QPageSize::PageSizeId expected;
    } rows[] = {
        {"the printer's A4", PaperSize{"iso_a4_210x297mm", 210, 297}, us, nullptr, QPageSize::A4},
        {"the printer's Letter", PaperSize{"na_letter_8.5x11in", 215.9, 279.4}, germany, nullptr,
         QPageSize::Letter},
        {"no printer, United States", std::nullopt, us, nullptr, QPageSize::Letter},
        {"no printer, Germany", std::nullopt, germany, nullptr, QPageSize::A4},
        {"no printer, United Kingdom", std::nullopt,
         QLocale(QLocale::English, QLocale::UnitedKingdom), nullptr, QPageSize::A4},
        {"no printer, United States, German paper (a generated locale)", std::nullopt, us,
         "de_DE.UTF-8", QPageSize::A4},
        {"no printer, Germany, United States paper (a locale not generated)", std::nullopt, germany,
         "en_US.UTF-8", QPageSize::Letter},
        {"the printer's A4 over United States paper", PaperSize{"iso_a4_210x297mm", 210, 297},
         germany, "en_US.UTF-8", QPageSize::A4},
        {"LC_PAPER of the C locale leaves the measurement system to say", std::nullopt, us, "C",
         QPageSize::Letter},
    };
    // The C library's data for the generated locale: A4 (297 mm high).
    locale_t german = newlocale(LC_PAPER_MASK, "de_DE.UTF-8", locale_t{});
    ASSERT_NE(german, locale_t{}) << "de_DE.UTF-8 is not generated: run scripts/setup";
    freelocale(german);
    const QLocale previous;
    const QByteArray previousAll = qgetenv("LC_ALL");
    const QByteArray previousPaper = qgetenv("LC_PAPER");
    qunsetenv("LC_ALL");  // it would override LC_PAPER
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QLocale::setDefault(row.locale);
        if (row.lcPaper != nullptr) {
            qputenv("LC_PAPER", row.lcPaper);
        } else {
            qunsetenv("LC_PAPER");
        }
        const QPageLayout layout = documentPageLayout(row.paper);
        EXPECT_EQ(layout.pageSize().id(), row.expected);
        const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
        for (const double margin :
             {margins.left(), margins.top(), margins.right(), margins.bottom()}) {
            EXPECT_DOUBLE_EQ(margin, 15.0);
        }
    }
    QLocale::setDefault(previous);
    for (const auto& [name, value] :
         {std::pair{"LC_ALL", previousAll}, {"LC_PAPER", previousPaper}}) {
        if (value.isNull()) {
            qunsetenv(name);
        } else {
            qputenv(name, value);
        }
    }
}

// The footer stands inside the printable area on A4 and on Letter: its lowest line at
// least 10 mm above the bottom edge, below the last line of text.
TEST(TextAsPdf, TheFooterStandsAtLeastTenMillimetresAboveTheBottomEdge) {
    constexpr double PointsPerMm = 72 / 25.4;
    const std::string title = tolvaneProfile().programTitle;
    std::string text;
    for (int i = 0; i < 200; ++i) {
        text += "line " + std::to_string(i) + "\n";  // a full first page
    }
    for (const PaperSize& paper :
         {PaperSize{"iso_a4_210x297mm", 210, 297}, PaperSize{"na_letter_8.5x11in", 215.9, 279.4}}) {
        SCOPED_TRACE(paper.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString pdf = dir.filePath(QStringLiteral("pages.pdf"));
        replaceFileContents(pdf.toStdString(), textAsPdf(text, title, documentPageLayout(paper)),
                            LinkAtPath::Follow);
        const std::string boxes =
            runTool(QStringLiteral("pdftotext"),
                    {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                     QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
        std::smatch page;
        ASSERT_TRUE(std::regex_search(
            boxes, page, std::regex(R"re(<page width="[0-9.]+" height="([0-9.]+)")re")));
        const double height = std::stod(page[1].str());
        EXPECT_NEAR(height / PointsPerMm, paper.heightMm, 0.5);
        double lowestText = 0;
        double footerTop = height;
        double footerBottom = 0;
        const std::regex word(
            R"re(<word xMin="[0-9.]+" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="([0-9.]+)">([^<]*)</word>)re");
        for (auto found = std::sregex_iterator(boxes.begin(), boxes.end(), word);
             found != std::sregex_iterator(); ++found) {
            const double top = std::stod((*found)[1].str());
            const double bottom = std::stod((*found)[2].str());
            if ((*found)[3].str() == "line") {
                lowestText = std::max(lowestText, bottom);
            } else if ((*found)[3].str() == "Printed" || (*found)[3].str() == "Page") {
                footerTop = std::min(footerTop, top);
                footerBottom = std::max(footerBottom, bottom);
            }
        }
        ASSERT_GT(footerBottom, 0) << boxes.substr(0, 2000);
        EXPECT_GE((height - footerBottom) / PointsPerMm, 10.0);
        EXPECT_LT(lowestText, footerTop);
    }
}

// A line wider than the page continues under its own column, and no character is parted:
// not a pair of UTF-16 units, not a letter from its combining mark, not the two cells of a
// wide character, which count as two columns.
TEST(PaginateText, AWideLineContinuesUnderItsOwnColumnWithEveryCharacterWhole) {
    const QString title = QStringLiteral("T");
    const QString word = QString(30, QLatin1Char('w'));
    const QString notesIndent(15, QLatin1Char(' '));
    const QString bold = QString::fromUtf8("\xF0\x9D\x90\x80");    // U+1D400, two units, a cell
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");    // U+1F600, two cells
    const QString ideograph = QStringLiteral("\u738B");            // two cells
    const QString flag = QStringLiteral("\U0001F1E9\U0001F1EA");   // two indicators, two cells
    const QString accented = QStringLiteral("e") + QChar(0x0301);  // e and a combining acute
    const struct {
        const char* name;
        QString line;
        int columns;
        QStringList printed;
    } rows[] = {
        {"the notes' first line continues under the notes",
         QStringLiteral(" User's Notes: ") + word,
         40,
         {QStringLiteral(" User's Notes: ") + word.left(25), notesIndent + word.right(5)}},
        {"a later notes line continues at its indent",
         notesIndent + word,
         40,
         {notesIndent + word.left(25), notesIndent + word.right(5)}},
        {"a table row continues under its values",
         QStringLiteral("  Verbal Comprehension Index   :    100     (  94 to 106 )           "
                        "50.00     (  34.75 to  65.25 )"),
         72,
         {QStringLiteral("  Verbal Comprehension Index   :    100     (  94 to 106 )           "
                         "50."),
          QString(36, QLatin1Char(' ')) + QStringLiteral("00     (  34.75 to  65.25 )")}},
        {"an indent of more than half a line continues at the left edge",
         QString(25, QLatin1Char(' ')) + word,
         40,
         {QString(25, QLatin1Char(' ')) + word.left(15), word.right(15)}},
        {"a character beyond the Basic Multilingual Plane stays whole",
         QStringLiteral("abcd") + bold + QStringLiteral("e"),
         5,
         {QStringLiteral("abcd") + bold, QStringLiteral("e")}},
        {"a letter keeps its combining mark",
         QStringLiteral("abcd") + accented + QStringLiteral("f"),
         5,
         {QStringLiteral("abcd") + accented, QStringLiteral("f")}},
        {"a line of five characters in more units is not wrapped",
         QStringLiteral("abc") + bold + accented,
         5,
         {QStringLiteral("abc") + bold + accented}},
        {"a wide character that would straddle the edge begins the next line",
         QStringLiteral("abcd") + ideograph + QStringLiteral("e"),
         5,
         {QStringLiteral("abcd"), ideograph + QStringLiteral("e")}},
        {"a line of five cells with a wide character is not wrapped",
         QStringLiteral("ab") + ideograph + QStringLiteral("c"),
         5,
         {QStringLiteral("ab") + ideograph + QStringLiteral("c")}},
        {"an emoji and a flag take two columns each",
         QStringLiteral("a") + face + flag + QStringLiteral("bcd"),
         5,
         {QStringLiteral("a") + face + flag, QStringLiteral("bcd")}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(paginateText(row.line + QLatin1Char('\n'), title, row.columns, 10),
                  QList<QStringList>{row.printed});
    }
}

// Copied, the report keeps its columns on a word processor's default page: A4 or US Letter
// with margins of 2 cm leave at least 170 mm across, and the widest line, in the face and
// size the copied HTML names, measured with that font's real metrics, fits in it. A short
// text keeps the results box's own size.
TEST(PreformattedHtml, TheReportsWidestLineFitsADefaultWordProcessorPage) {
    constexpr double TextWidthPt = 170 / 25.4 * 72;
    QFont boxFont = fixedPitchFont();
    boxFont.setPointSize(9);
    const std::string report = readFixture("tolvane_worked_example.txt");
    const QString notesLine = QStringLiteral(" User's Notes: ") + QString(92, QLatin1Char('w'));
    const struct {
        const char* name;
        QString text;
        double pointSizeAtMost;
    } rows[] = {
        {"the report (104 columns with its trailing blanks)", QString::fromStdString(report), 8},
        {"notes of one unbroken word (107 columns)",
         QString::fromStdString(report) + notesLine + QLatin1Char('\n'), 8},
        {"a short selection", QStringLiteral("TOLVANE.EXE"), 9},
    };
    // Measured as a word processor lays out, at a fine resolution without hinting.
    constexpr int Dpi = 1200;
    QPdfWriter page(QStringLiteral("/dev/null"));
    page.setResolution(Dpi);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString html = preformattedHtml(row.text, boxFont);
        const QRegularExpressionMatch style =
            QRegularExpression(
                QStringLiteral("font-family: '([^']+)', monospace; font-size: ([0-9.]+)pt"))
                .match(html);
        ASSERT_TRUE(style.hasMatch()) << html.left(300).toStdString();
        QFont copied(style.captured(1));
        copied.setPointSizeF(style.captured(2).toDouble());
        copied.setHintingPreference(QFont::PreferNoHinting);
        EXPECT_LE(copied.pointSizeF(), row.pointSizeAtMost);
        EXPECT_EQ(QFontInfo(copied).family(), QStringLiteral("Liberation Mono"));
        const QFontMetricsF metrics(copied, &page);
        double widest = 0;
        for (const QString& line : row.text.split(QLatin1Char('\n'))) {
            widest = std::max(widest, metrics.horizontalAdvance(line) * 72 / Dpi);
        }
        EXPECT_LE(widest, TextWidthPt);
        EXPECT_GT(widest, 0);
    }
}

}  // namespace
