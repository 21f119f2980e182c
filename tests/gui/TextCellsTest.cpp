// Text in the cells of the fixed-pitch font: each character a reader sees (a letter with
// its marks, a flag, an emoji sequence, a Hangul syllable) in one cell or two, in the
// results box and on the pages that are saved as PDF and printed, with the columns after
// it where the report put them; every character from a face that has it.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPdfWriter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
#include <regex>
#include <sstream>

#include "GuiFixture.h"
#include "RunTool.h"
#include "ScriptSamples.h"
#include "platform/FileIo.h"
#include "platform_qt/CellFaces.h"
#include "platform_qt/Fonts.h"
#include "platform_qt/QtTextPrinter.h"
#include "platform_qt/TextCells.h"
#include "programs/TolvaneProfile.h"

namespace {

std::string utf8(const QString& text) {
    return text.toStdString();
}

TEST(CellClusters, EachCharacterTakesItsCells) {
    const struct {
        const char* name;
        QString line;
        std::vector<int> cells;
    } rows[] = {
        {"printable ASCII, a cell each", QStringLiteral("ab c"), {1, 1, 1, 1}},
        {"a letter and its separate mark", QStringLiteral("e\u0301x"), {1, 1}},
        {"two marks stacked on one letter", QStringLiteral("e\u0323\u0302"), {1}},
        {"Greek alpha and a separate tonos", QStringLiteral("\u03B1\u0301"), {1}},
        {"precomposed Greek alpha with tonos", QStringLiteral("\u03AC"), {1}},
        {"a CJK ideograph", QStringLiteral("\u738B"), {2}},
        {"kana", QStringLiteral("\u3055"), {2}},
        {"a Hangul syllable", QStringLiteral("\uAE40"), {2}},
        {"a Hangul syllable of conjoining letters", QStringLiteral("\u1100\u1161\u11A8"), {2}},
        {"a fullwidth Latin letter", QStringLiteral("\uFF21"), {2}},
        {"an emoji", QStringLiteral("\U0001F600"), {2}},
        {"a flag: two regional indicators", QStringLiteral("\U0001F1E9\U0001F1EA"), {2}},
        {"a flag after an emoji, and another",
         QStringLiteral("\U0001F600\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7"),
         {2, 2, 2}},
        {"a family joined by zero-width joiners",
         QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"),
         {2}},
        {"an emoji with its skin tone", QStringLiteral("\U0001F44D\U0001F3FD"), {2}},
        {"a heart asked for as emoji", QStringLiteral("\u2764\uFE0F"), {2}},
        {"the same heart as text", QStringLiteral("\u2764"), {1}},
        {"a zero-width space takes no cell", QStringLiteral("a\u200Bb"), {1, 0, 1}},
        {"a tab reaches the next multiple of eight", QStringLiteral("ab\tc"), {1, 1, 6, 1}},
        {"a tab at a stop takes a whole stop",
         QStringLiteral("abcdefgh\tc"),
         {1, 1, 1, 1, 1, 1, 1, 1, 8, 1}},
        {"a letter beyond the Basic Multilingual Plane", QStringLiteral("\U0001D400b"), {1, 1}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<int> cells;
        int column = 0;
        qsizetype end = 0;
        for (const CellCluster& cluster : cellClusters(row.line)) {
            EXPECT_EQ(cluster.start, end);  // the characters follow each other, all of them
            EXPECT_EQ(cluster.column, column);
            cells.push_back(cluster.cells);
            column += cluster.cells;
            end = cluster.start + cluster.length;
        }
        EXPECT_EQ(end, row.line.size());
        EXPECT_EQ(cells, row.cells);
        EXPECT_EQ(lineCells(row.line), column);
    }
}

// Every character of the samples that the fixed-pitch font lacks comes from a face of the
// desktop that has all of it (never the empty box of a font without it), an emoji from a
// colour face, and that face fits the character's cells and the font's line, on the screen
// and on the printed page. The faces come from the packages scripts/setup installs.
TEST(CellFaces, EveryCharacterComesFromAFaceThatHasItAndFitsItsCellsAndTheLine) {
    QPdfWriter page(QStringLiteral("/dev/null"));
    QFont screenFont = fixedPitchFont();
    screenFont.setPointSize(9);  // the results box's
    const struct {
        const char* name;
        QFont font;
        const QPaintDevice* device;
    } targets[] = {{"the results box", screenFont, nullptr}, {"a page", printFont(), &page}};
    for (const auto& target : targets) {
        SCOPED_TRACE(target.name);
        CellFaces faces(target.font, target.device);
        int others = 0;
        for (const ScriptSample& sample : scriptSamples()) {
            for (const CellCluster& cluster : cellClusters(sample.line)) {
                const QStringView text =
                    QStringView(sample.line).mid(cluster.start, cluster.length);
                if (faces.inCellFont(text)) {
                    continue;
                }
                ++others;
                SCOPED_TRACE(utf8(text.toString()));
                const CellFace& face = faces.faceFor(text, cluster.cells);
                EXPECT_TRUE(face.covers)
                    << "no face of the desktop has it: scripts/setup installs "
                       "fonts-dejavu-core, fonts-wqy-microhei and fonts-noto-color-emoji";
                EXPECT_EQ(face.pictures, isEmojiCluster(text))
                    << "an emoji, and only one, in colour";
                const QFontMetricsF metrics = target.device != nullptr
                                                  ? QFontMetricsF(face.font, target.device)
                                                  : QFontMetricsF(face.font);
                constexpr double Rounding = 0.01;
                EXPECT_LE(face.advance, cluster.cells * faces.cellWidth() + Rounding);
                EXPECT_LE(metrics.ascent(), faces.ascent() + Rounding);
                EXPECT_LE(metrics.descent(), faces.descent() + Rounding);
            }
        }
        EXPECT_GT(others, 20);  // the separate marks, the Vietnamese, the CJK and the emoji
    }
}

// Whether any pixel inside `area` is drawn: darker than the white paper, or coloured.
bool hasInk(const QImage& image, const QRect& area) {
    constexpr int Dark = 200;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (qGray(pixel.rgb()) < Dark || pixel.hsvSaturation() > Dark / 2) {
                return true;
            }
        }
    }
    return false;
}

// Whether some pixel inside `area` is clearly coloured, as an emoji of a colour face is
// and text in black is not.
bool hasColour(const QImage& image, const QRect& area) {
    constexpr int Saturated = 80;
    constexpr int Visible = 60;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.hsvSaturation() > Saturated && pixel.value() > Visible) {
                return true;
            }
        }
    }
    return false;
}

using ViewerCellsTest = GuiFixture;

// The samples, typed as the User's Notes, reach the results box, where each character
// begins at the cell the report's columns give it, whatever its face, and its ink stays in
// its cells: no mark in the blank after a name, both cells of a wide character drawn, the
// emoji in colour, nothing after the line's last cell.
TEST_F(ViewerCellsTest, EachCharacterTakesItsCellsAndTheColumnsAfterItStayAligned) {
    start();
    QStringList notes;
    for (const ScriptSample& sample : scriptSamples()) {
        notes << sample.line;
    }
    notesEdit()->setPlainText(notes.join(QLatin1Char('\n')));
    computeWorkedExample();
    QPlainTextEdit* results = resultsEdit();
    results->verticalScrollBar()->setValue(0);  // the notes stand near the top
    QApplication::processEvents();
    const QImage shown =
        results->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal cellWidth = QFontMetricsF(results->font()).horizontalAdvance(QLatin1Char('M'));
    ASSERT_EQ(cellWidth, std::round(cellWidth)) << "whole-pixel cells";
    const int cell = static_cast<int>(cellWidth);
    for (const ScriptSample& sample : scriptSamples()) {
        SCOPED_TRACE(sample.name);
        QTextBlock block = results->document()->firstBlock();
        while (block.isValid() && !block.text().endsWith(sample.line)) {
            block = block.next();
        }
        ASSERT_TRUE(block.isValid()) << "the notes line is not in the report";
        const QString line = block.text();
        const qsizetype notesStart = line.size() - sample.line.size();
        const auto cursorAt = [&](qsizetype position) {
            QTextCursor cursor(block);
            cursor.setPosition(block.position() + static_cast<int>(position));
            return results->cursorRect(cursor);
        };
        const QRect lineStart = cursorAt(0);
        const int left = lineStart.x();
        for (const CellCluster& cluster : cellClusters(line)) {
            const QString text = line.mid(cluster.start, cluster.length);
            SCOPED_TRACE(utf8(text));
            EXPECT_EQ(cursorAt(cluster.start).x() - left, cluster.column * cell);
            if (cluster.start < notesStart) {
                continue;  // the caption or the blanks before the notes
            }
            const QRect cells(left + cluster.column * cell, lineStart.y(), cluster.cells * cell,
                              lineStart.height());
            if (text == QStringLiteral(" ")) {
                // The edges of a cell may hold a neighbour's serif or smoothing; a mark
                // that went astray stands in its middle.
                EXPECT_FALSE(hasInk(shown, cells.adjusted(2, 0, -2, 0)))
                    << "the blank at column " << cluster.column;
                continue;
            }
            if (cluster.cells > 0) {
                EXPECT_TRUE(hasInk(shown, cells));
            }
            if (isEmojiCluster(text)) {
                EXPECT_TRUE(hasColour(shown, cells));
            }
        }
        const int end = left + lineCells(line) * cell;
        EXPECT_FALSE(hasInk(
            shown, QRect(end + 1, lineStart.y(), shown.width() - end - 1, lineStart.height())));
    }
}

// A word that pdftotext found: its text, where its box starts and its vertical middle.
struct PageWord {
    QString text;
    double left = 0;
    double top = 0;
    double bottom = 0;
};

// The words of the page's lines, a list for each line from the top; a word is parted where
// the face changes.
std::vector<std::vector<PageWord>> wordsByLine(const QString& pdf) {
    const std::string boxes =
        runTool(QStringLiteral("pdftotext"),
                {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                 QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    const std::regex wordPattern(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="([0-9.]+)">([^<]*)</word>)re");
    std::vector<PageWord> words;
    for (auto found = std::sregex_iterator(boxes.begin(), boxes.end(), wordPattern);
         found != std::sregex_iterator(); ++found) {
        words.push_back(PageWord{QString::fromStdString((*found)[4].str()),
                                 std::stod((*found)[1].str()), std::stod((*found)[2].str()),
                                 std::stod((*found)[3].str())});
    }
    const auto middle = [](const PageWord& word) { return (word.top + word.bottom) / 2; };
    std::stable_sort(words.begin(), words.end(),
                     [&](const PageWord& a, const PageWord& b) { return middle(a) < middle(b); });
    constexpr double SameLine = 3;  // points: the faces' boxes differ, the lines 9 apart
    std::vector<std::vector<PageWord>> lines;
    for (const PageWord& word : words) {
        if (lines.empty() || middle(word) - middle(lines.back().front()) > SameLine) {
            lines.emplace_back();
        }
        lines.back().push_back(word);
    }
    for (std::vector<PageWord>& line : lines) {
        std::stable_sort(line.begin(), line.end(),
                         [](const PageWord& a, const PageWord& b) { return a.left < b.left; });
    }
    return lines;
}

// The samples on a page as they are saved and printed: every word read back begins at its
// character's column (the margin and the cells before it), the text reads back whole and
// composed, and every font is embedded; on the rendered page both cells of each wide
// character are drawn, the emoji in colour, and nothing reaches past the right margin.
TEST(TextAsPdf, EachCharacterTakesItsCellsOnThePage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("cells.pdf"));
    QStringList lines;
    for (const ScriptSample& sample : scriptSamples()) {
        lines << sample.line;
    }
    const PaperSize a4{"iso_a4_210x297mm", 210, 297};
    const QPageLayout layout = documentPageLayout(a4);
    QPdfWriter writer(QStringLiteral("/dev/null"));
    const double cell = QFontMetricsF(printFont(), &writer).horizontalAdvance(QLatin1Char('M')) *
                        72 / writer.resolution();
    // Lines as wide as the page, a wide character at the edge: one that would straddle the
    // margin goes on to the next line, one that fits ends at the margin.
    const int columns = static_cast<int>(layout.paintRect(QPageLayout::Point).width() / cell);
    lines << QString(columns - 1, QLatin1Char('x')) + QStringLiteral("\U0001F600y")
          << QString(columns - 2, QLatin1Char('w')) + QStringLiteral("\u738B\U0001F600");
    replaceFileContents(pdf.toStdString(),
                        textAsPdf(utf8(lines.join(QLatin1Char('\n')) + QLatin1Char('\n')),
                                  tolvaneProfile().programTitle, layout),
                        LinkAtPath::Follow);

    constexpr double PointsPerMm = 72 / 25.4;
    const double margin = 15 * PointsPerMm;

    const std::vector<std::vector<PageWord>> pageLines = wordsByLine(pdf);
    ASSERT_GE(pageLines.size(), scriptSamples().size());
    const QString plain =
        QString::fromStdString(runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
    for (std::size_t i = 0; i < scriptSamples().size(); ++i) {
        const ScriptSample& sample = scriptSamples()[i];
        SCOPED_TRACE(sample.name);
        const QString composed = sample.line.normalized(QString::NormalizationForm_C);
        const QList<CellCluster> clusters = cellClusters(composed);
        qsizetype searchFrom = 0;
        for (const PageWord& word : pageLines[i]) {
            SCOPED_TRACE(utf8(word.text));
            const qsizetype at = composed.indexOf(word.text, searchFrom);
            const auto cluster = std::find_if(clusters.begin(), clusters.end(),
                                              [&](const CellCluster& c) { return c.start == at; });
            if (at < 0 || cluster == clusters.end()) {
                ADD_FAILURE() << "read back from the page, not a word of the line: "
                              << utf8(composed);
                continue;
            }
            searchFrom = at + word.text.size();
            // The box of a word starts at its glyph, up to half a point right of the pen.
            EXPECT_NEAR(word.left, margin + cluster->column * cell, 0.75);
        }
        // Read back whole: a name is not parted where one of its letters comes from
        // another face (emoji are pictures, and not read back).
        const bool pictures =
            std::any_of(clusters.begin(), clusters.end(), [&](const CellCluster& c) {
                return isEmojiCluster(QStringView(composed).mid(c.start, c.length));
            });
        // Between wide characters, narrower than their two cells, pdftotext may read a blank.
        const bool wide = std::any_of(clusters.begin(), clusters.end(),
                                      [](const CellCluster& c) { return c.cells == 2; });
        if (!pictures) {
            EXPECT_TRUE(wide ? QString(plain)
                                   .remove(QLatin1Char(' '))
                                   .contains(QString(composed).remove(QLatin1Char(' ')))
                             : plain.contains(composed))
                << utf8(plain);
        }
    }

    const std::string fonts = runTool(QStringLiteral("pdffonts"), {pdf});
    std::istringstream fontLines(fonts);
    int embedded = 0;
    for (std::string fontLine; std::getline(fontLines, fontLine);) {
        if (fontLine.find("TrueType") != std::string::npos ||
            fontLine.find("Type ") != std::string::npos) {
            EXPECT_NE(fontLine.find(" yes "), std::string::npos) << "not embedded: " << fontLine;
            ++embedded;
        }
    }
    EXPECT_GE(embedded, 3) << fonts;  // the fixed-pitch font, a face for marks, one for CJK

    constexpr int Dpi = 150;
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-f"), QStringLiteral("1"),
             QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
    const QImage page =
        QImage(dir.filePath(QStringLiteral("page.png"))).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(page.isNull());
    const double pixelsPerPoint = Dpi / 72.0;
    const auto pixels = [&](double points) {
        return static_cast<int>(std::lround(points * pixelsPerPoint));
    };
    for (std::size_t i = 0; i < scriptSamples().size(); ++i) {
        const ScriptSample& sample = scriptSamples()[i];
        SCOPED_TRACE(sample.name);
        const PageWord& end = pageLines[i].back();
        for (const CellCluster& cluster : cellClusters(sample.line)) {
            const QString text = sample.line.mid(cluster.start, cluster.length);
            if (cluster.cells != 2) {
                continue;
            }
            SCOPED_TRACE(utf8(text));
            const double left = margin + cluster.column * cell;
            const QRect cells(QPoint(pixels(left), pixels(end.top)),
                              QPoint(pixels(left + 2 * cell), pixels(end.bottom)));
            EXPECT_TRUE(hasInk(page, cells));
            if (isEmojiCluster(text)) {
                EXPECT_TRUE(hasColour(page, cells));
            }
        }
    }
    const int rightMargin = pixels(layout.fullRect(QPageLayout::Point).width() - margin) + 1;
    EXPECT_FALSE(hasInk(page, QRect(rightMargin, 0, page.width() - rightMargin, page.height())));
}

}  // namespace
