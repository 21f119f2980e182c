#include "platform/QtTextPrinter.h"

#include <gtest/gtest.h>

#include "RunTool.h"
#include "TestData.h"
#include "platform/FileIo.h"

#include <QTemporaryDir>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

TEST(TextAsPdf, LaysOutEveryLineInOrderAndBreaksPages) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("results.pdf"));
    std::string text;
    for (int report = 0; report < 4; ++report) {
        text += ReadFixture("tolvane_worked_example.txt");
    }
    ReplaceFileContents(pdf.toStdString(),
                        TextAsPdf(text + "\n", "Results", DocumentPageLayout(std::nullopt)),
                        LinkAtPath::Follow);

    const std::string printed =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_EQ(WordsOfLines(printed), WordsOfLines(text));
    const std::string info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_EQ(info.find("Pages:          1\n"), std::string::npos) << info;  // ~100 lines
    const std::string fonts = RunTool(QStringLiteral("pdffonts"), {pdf});
    EXPECT_NE(fonts.find("LiberationMono"), std::string::npos) << fonts;

    // 8 points: in this fixed-pitch face every character advances 0.6 of the size.
    const std::string boxes =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const std::regex title(
        R"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)"[^>]*>TOLVANE\.EXE:</word>)re");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(boxes, found, title)) << boxes.substr(0, 2000);
    const double width = std::stod(found[2].str()) - std::stod(found[1].str());
    EXPECT_NEAR(width / 12 / 0.6, 8.0, 0.1);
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
