/*
 * Measures text on a grid of equal cells. A line is split into grapheme clusters, and each gets
 * its place in the string, the column it starts at and the cells it takes. A running column links
 * them, since a tab's width depends on where it stands. Lines of plain ASCII skip the boundary
 * search, and the width of other lines is read from the end of their last cluster.
 */
#include "platform_qt/TextCells.h"

#include <QChar>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <array>
#include <utility>

namespace {

// East Asian Width W and F (UAX #11) of Unicode 14, the version of this Qt's character
// data, with the unassigned code points of the CJK ideograph blocks that default to W;
// ranges joined across unassigned code points.
constexpr std::array<std::pair<char32_t, char32_t>, 81> WideRanges{{
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},
    {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},
    {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},
    {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},
    {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},
    {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x2E80, 0x303E},
    {0x3041, 0x3247},   {0x3250, 0x4DBF},   {0x4E00, 0xA4C6},   {0xA960, 0xA97C},
    {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6B},
    {0xFF01, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x1B2FB}, {0x1F004, 0x1F004},
    {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F320},
    {0x1F32D, 0x1F335}, {0x1F337, 0x1F37C}, {0x1F37E, 0x1F393}, {0x1F3A0, 0x1F3CA},
    {0x1F3CF, 0x1F3D3}, {0x1F3E0, 0x1F3F0}, {0x1F3F4, 0x1F3F4}, {0x1F3F8, 0x1F43E},
    {0x1F440, 0x1F440}, {0x1F442, 0x1F4FC}, {0x1F4FF, 0x1F53D}, {0x1F54B, 0x1F54E},
    {0x1F550, 0x1F567}, {0x1F57A, 0x1F57A}, {0x1F595, 0x1F596}, {0x1F5A4, 0x1F5A4},
    {0x1F5FB, 0x1F64F}, {0x1F680, 0x1F6C5}, {0x1F6CC, 0x1F6CC}, {0x1F6D0, 0x1F6D2},
    {0x1F6D5, 0x1F6DF}, {0x1F6EB, 0x1F6EC}, {0x1F6F4, 0x1F6FC}, {0x1F7E0, 0x1F7F0},
    {0x1F90C, 0x1F93A}, {0x1F93C, 0x1F945}, {0x1F947, 0x1F9FF}, {0x1FA70, 0x1FAF6},
    {0x20000, 0x3FFFD},
}};

// Asks for the picture form of the character before it, so U+2764, narrow by the table, takes two
// cells when this follows.
constexpr char32_t EmojiPresentationSelector = 0xFE0F;
// Marks a cluster as emoji without widening it: a digit with the keycap alone stays one cell, and
// takes two only with the selector above as well.
constexpr char32_t CombiningKeycap = 0x20E3;

// Finds the first range that starts after the code point; only the range before it can hold the
// code point, so the table must stay sorted and free of overlaps. U+2330 lands after 0x2329 to
// 0x232A, lies past its end and is narrow. Below U+1100 there is no range before.
bool isWide(char32_t c) {
    const auto range = std::upper_bound(
        WideRanges.begin(), WideRanges.end(), c,
        [](char32_t code, const std::pair<char32_t, char32_t>& r) { return code < r.first; });
    return range != WideRanges.begin() && c <= std::prev(range)->second;
}

bool isRegionalIndicator(char32_t c) {
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

// A surrogate without its partner is returned as its own value, and empty text gives 0, which no
// wide range holds.
char32_t firstCodePoint(QStringView text) {
    if (text.size() >= 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate()) {
        return QChar::surrogateToUcs4(text[0], text[1]);
    }
    return text.isEmpty() ? U'\0' : text[0].unicode();
}

bool holds(QStringView text, char32_t c) {
    for (const char32_t code : text.toUcs4()) {
        if (code == c) {
            return true;
        }
    }
    return false;
}

// Printable ASCII and the tab: one code point a character, so no search for boundaries.
bool isPlainAscii(QStringView line) {
    return std::all_of(line.begin(), line.end(), [](QChar c) {
        return (c.unicode() >= 0x20 && c.unicode() < 0x7F) || c == QLatin1Char('\t');
    });
}

}  // namespace

// Leaves out the tab, unlike isPlainAscii: here the number of characters has to equal the number
// of cells.
bool isPrintableAscii(QStringView line) {
    return std::all_of(line.begin(), line.end(),
                       [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
}

int clusterCells(QStringView cluster) {
    const char32_t first = firstCodePoint(cluster);
    // The first code point sets the width, and marks after it add nothing: "e" with a combining
    // acute is still one cell.
    if (isWide(first) || isRegionalIndicator(first) || holds(cluster, EmojiPresentationSelector)) {
        return 2;
    }
    const bool formatOnly = std::all_of(cluster.begin(), cluster.end(), [](QChar c) {
        return c.category() == QChar::Other_Format;
    });
    // A cluster of format characters alone, such as a zero width space, takes no cell. The
    // emptiness test is needed because all_of is true for an empty range; an empty cluster counts
    // as one.
    return formatOnly && !cluster.isEmpty() ? 0 : 1;
}

int cellsAtColumn(QStringView cluster, int column) {
    if (cluster.size() == 1 && cluster[0] == QLatin1Char('\t')) {
        // A tab already on a stop moves a full TabStopCells on, never zero.
        return TabStopCells - column % TabStopCells;
    }
    return clusterCells(cluster);
}

bool isEmojiCluster(QStringView cluster) {
    const char32_t first = firstCodePoint(cluster);
    // The wide symbols outside the CJK blocks are the emoji shown as pictures by default.
    const bool wideSymbol =
        isWide(first) && ((first >= 0x2300 && first <= 0x2BFF) || first >= 0x1F000);
    return wideSymbol || isRegionalIndicator(first) || holds(cluster, EmojiPresentationSelector) ||
           holds(cluster, CombiningKeycap);
}

QList<CellCluster> cellClusters(QStringView line, int column) {
    QList<CellCluster> clusters;
    // Calls must follow the order of the line without gaps, because each one measures at the
    // column the last one left behind.
    const auto add = [&](qsizetype start, qsizetype end) {
        const int cells = cellsAtColumn(line.mid(start, end - start), column);
        clusters.append(
            CellCluster{.start = start, .length = end - start, .column = column, .cells = cells});
        column += cells;
    };
    if (isPlainAscii(line)) {
        clusters.reserve(line.size());
        for (qsizetype i = 0; i < line.size(); ++i) {
            add(i, i + 1);
        }
        return clusters;
    }
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, line.toString());
    qsizetype start = 0;
    int indicators = 0;  // the regional indicators just before, in a row
    while (boundaries.toNextBoundary() != -1) {
        const qsizetype end = boundaries.position();
        const QStringView character = line.mid(start, end - start);
        const QStringView next = line.mid(end);
        // Counts across clusters, so that in a run of indicators the odd ones open a flag and the
        // even ones close it.
        indicators = isRegionalIndicator(firstCodePoint(character)) ? indicators + 1 : 0;
        // Qt parts the two indicators of a flag that follows an emoji: a flag is a pair.
        if (indicators % 2 == 1 && character.size() == 2 && !next.isEmpty() &&
            isRegionalIndicator(firstCodePoint(next))) {
            // Leaving start in place makes the next pass take both indicators as one piece of four
            // UTF-16 units; the count is then even and the flag is added whole. A pair Qt kept
            // together already has size 4 and is not joined to what follows.
            continue;
        }
        add(start, end);
        start = end;
    }
    return clusters;
}

int lineCells(QStringView line) {
    if (isPrintableAscii(line)) {
        return static_cast<int>(line.size());
    }
    const QList<CellCluster> clusters = cellClusters(line);
    // Each cluster's column includes all the widths before it, so the last one's end is the total
    // and no sum is needed.
    return clusters.isEmpty() ? 0 : clusters.constLast().column + clusters.constLast().cells;
}
