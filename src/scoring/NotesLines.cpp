#include "scoring/NotesLines.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// Marks that a font draws on the character before them, joiners and selectors: combining
// diacritics (Latin, Greek, Cyrillic, Hebrew, Arabic, Thai), Hangul's vowel and final jamo,
// zero-width characters, variation selectors, emoji skin tones and tags.
constexpr std::array<Range, 32> Joining = {{
    {0x0300, 0x036F},   {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05BF},   {0x05C1, 0x05C2},
    {0x05C4, 0x05C5},   {0x05C7, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F},   {0x0670, 0x0670},
    {0x06D6, 0x06DC},   {0x06DF, 0x06E4}, {0x06E7, 0x06E8}, {0x06EA, 0x06ED},   {0x0E31, 0x0E31},
    {0x0E34, 0x0E3A},   {0x0E47, 0x0E4E}, {0x1160, 0x11FF}, {0x1AB0, 0x1AFF},   {0x1DC0, 0x1DFF},
    {0x200B, 0x200F},   {0x20D0, 0x20FF}, {0x302A, 0x302D}, {0x3099, 0x309A},   {0xD7B0, 0xD7FF},
    {0xFE00, 0xFE0F},   {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}, {0x1F3FB, 0x1F3FF}, {0xE0020, 0xE007F},
    {0xE0100, 0xE01EF}, {0x2060, 0x2064},
}};

// East Asian wide and fullwidth characters and the emoji shown as pictures, two columns
// in a fixed-pitch face (Unicode's East Asian Width W and F), in order.
constexpr std::array<Range, 58> Wide = {{
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},
    {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},
    {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},
    {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},
    {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},
    {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x2E80, 0x303E},
    {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},
    {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4},
    {0x17000, 0x18AFF}, {0x1B000, 0x1B2FF}, {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF},
    {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F251}, {0x1F300, 0x1F64F},
    {0x1F680, 0x1F6FF}, {0x1F900, 0x1FAFF},
}};

template <std::size_t N>
bool inRanges(const std::array<Range, N>& ranges, char32_t c) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [c](const Range& range) { return c >= range.first && c <= range.last; });
}

constexpr char32_t Replacement = 0xFFFD;
constexpr char32_t ZeroWidthJoiner = 0x200D;

bool isRegionalIndicator(char32_t c) {
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

// The blanks after which a line may break, and which may run past its end.
bool isBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x1680 || (c >= 0x2000 && c <= 0x2006) ||
           (c >= 0x2008 && c <= 0x200A) || c == 0x205F || c == 0x3000;
}

// How a character takes part in line breaking: the toolkit's (Unicode's) line-breaking
// classes, gathered where they act alike between two adjacent characters that are not blanks.
enum BreakClass : std::uint8_t {
    Quote,        // " ' and the typographic quotes
    Glue,         // no-break spaces
    CloseParen,   // ) ]
    Letter,       // letters and most symbols
    Digit,        // 0 to 9
    Open,         // ( [ { and the inverted ! and ?
    Prefix,       // $ + \ and currency signs
    Postfix,      // % and degree, per mille, primes
    Infix,        // , . : ;
    BreakBefore,  // the acute accent, the fullwidth opening parenthesis
    Hyphen,       // -
    Closing,      // ! ? } ... and the ideographic full stop and comma
    BreakAfter,   // | and the en dash, Unicode's hyphen
    Ideographic,  // ideographs, kana, Hangul, emoji
    Dash,         // the em dash
    ClassCount,
    Slash = ClassCount,  // / breaks as Closing, but joins a number to a number
    Math,                // < = > ~ x: as letters, but join a number after a slash
};

// Whether a line may break between two adjacent characters that are not blanks: the row is
// the class of the one before, the column the class of the one after. Read from the
// toolkit's own line breaking (QTextBoundaryFinder) for a character of each class.
constexpr std::array<std::string_view, ClassCount> BreakPairs = {
    "000000000000000",  // Quote
    "000000000000000",  // Glue
    "000001110100011",  // CloseParen
    "000000000100011",  // Letter
    "000000000100011",  // Digit
    "000000000000000",  // Open
    "000001110100001",  // Prefix
    "000001110100011",  // Postfix
    "000011110100011",  // Infix
    "000000000000000",  // BreakBefore
    "010101110100011",  // Hyphen
    "000111110100011",  // Closing
    "010111110100011",  // BreakAfter
    "000111100100011",  // Ideographic
    "000111110100010",  // Dash
};

struct ClassOfCharacter {
    char32_t c;
    BreakClass breakClass;
};

// The characters not of the class their kind gives (letters, digits, wide characters).
constexpr std::array<ClassOfCharacter, 53> Classes = {{
    {U'"', Quote},         {U'\'', Quote},     {0xAB, Quote},        {0xBB, Quote},
    {0x2018, Quote},       {0x2019, Quote},    {0x201C, Quote},      {0x201D, Quote},
    {0xA0, Glue},          {0x2007, Glue},     {0x202F, Glue},       {U')', CloseParen},
    {U']', CloseParen},    {U'(', Open},       {U'[', Open},         {U'{', Open},
    {0xA1, Open},          {0xBF, Open},       {U'$', Prefix},       {U'+', Prefix},
    {U'\\', Prefix},       {0xA3, Prefix},     {0xA5, Prefix},       {0xB1, Prefix},
    {0x20AC, Prefix},      {0x2212, Prefix},   {U'%', Postfix},      {0xB0, Postfix},
    {0x2030, Postfix},     {0x2032, Postfix},  {0x2033, Postfix},    {U',', Infix},
    {U'.', Infix},         {U':', Infix},      {U';', Infix},        {0xB4, BreakBefore},
    {0xFF08, BreakBefore}, {U'-', Hyphen},     {U'!', Closing},      {U'?', Closing},
    {U'}', Closing},       {0x2026, Closing},  {0x3001, Closing},    {0x3002, Closing},
    {0x30FC, Closing},     {0xFF01, Closing},  {0xFF09, Closing},    {0xFF0C, Closing},
    {U'/', Slash},         {U'|', BreakAfter}, {0x2010, BreakAfter}, {0x2013, BreakAfter},
    {0x2014, Dash},
}};

constexpr std::array<char32_t, 5> MathSigns = {U'<', U'=', U'>', U'~', 0xD7};

BreakClass classOf(char32_t c) {
    for (const ClassOfCharacter& entry : Classes) {
        if (entry.c == c) {
            return entry.breakClass;
        }
    }
    if (std::find(MathSigns.begin(), MathSigns.end(), c) != MathSigns.end()) {
        return Math;
    }
    if (c >= U'0' && c <= U'9') {
        return Digit;
    }
    return characterCells(c) == 2 || isRegionalIndicator(c) ? Ideographic : Letter;
}

// The row or column of the table that a class reads.
BreakClass inTable(BreakClass breakClass) {
    switch (breakClass) {
        case Slash:
            return Closing;
        case Math:
            return Letter;
        default:
            return breakClass;
    }
}

// One character and the bytes it takes; a byte that starts no character is one of its own.
struct Character {
    char32_t code = Replacement;
    std::size_t begin = 0;
    std::size_t end = 0;
};

std::vector<Character> decode(std::string_view text) {
    std::vector<Character> characters;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        char32_t code = lead;
        if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07U;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0FU;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1FU;
        } else if (lead >= 0x80) {
            code = Replacement;
        }
        if (i + length > text.size()) {
            length = 1;
            code = Replacement;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0U) != 0x80U) {
                length = 1;
                code = Replacement;
                break;
            }
            code = (code << 6U) | (next & 0x3FU);
        }
        characters.push_back({code, i, i + length});
        i += length;
    }
    return characters;
}

// What a user sees as one character: a base and the characters that join it (marks, a
// joiner and what it joins, the second of a flag's two letters).
struct Cluster {
    std::size_t begin = 0;  // bytes
    std::size_t end = 0;
    int cells = 0;
    bool blank = false;
    bool tab = false;
    BreakClass breakClass = Letter;
};

std::vector<Cluster> clustersOf(std::string_view paragraph) {
    std::vector<Cluster> clusters;
    char32_t previous = 0;
    bool openFlag = false;  // the last cluster is a flag's first letter
    for (const Character& c : decode(paragraph)) {
        const int cells = characterCells(c.code);
        const bool joins = !clusters.empty() && !isBlank(c.code) &&
                           (cells == 0 || previous == ZeroWidthJoiner ||
                            (openFlag && isRegionalIndicator(c.code)));
        if (joins) {
            Cluster& last = clusters.back();
            last.end = c.end;
            last.cells += previous == ZeroWidthJoiner ? 0 : cells;
            openFlag = false;
        } else {
            clusters.push_back(
                {c.begin, c.end, cells, isBlank(c.code), c.code == U'\t', classOf(c.code)});
            openFlag = isRegionalIndicator(c.code);
        }
        previous = c.code;
    }
    return clusters;
}

// Whether the characters before `i` (an infix or a slash at i - 1) go on from a number: a
// digit, then only digits, infixes, slashes and blanks up to i - 1. As in the toolkit, a
// digit that begins the paragraph begins no number.
bool afterNumber(const std::vector<Cluster>& clusters, std::size_t i) {
    for (std::size_t k = i - 1; k-- > 0;) {
        const BreakClass c = clusters[k].breakClass;
        if (c == Digit && !clusters[k].blank) {
            return k > 0;
        }
        if (!clusters[k].blank && c != Infix && c != Slash) {
            return false;
        }
    }
    return false;
}

// Whether a line may break before cluster `i` (not the first) of a paragraph.
bool mayBreakBefore(const std::vector<Cluster>& clusters, std::size_t i) {
    const Cluster& before = clusters[i - 1];
    const Cluster& after = clusters[i];
    if (after.blank) {
        return false;
    }
    if (before.blank) {
        // Blanks that begin a paragraph stay with its first word.
        return std::any_of(clusters.begin(), clusters.begin() + static_cast<std::ptrdiff_t>(i),
                           [](const Cluster& c) { return !c.blank; });
    }
    // A number keeps its signs, brackets and separators: "$(1", "1,5", "1/2".
    if ((before.breakClass == Prefix || before.breakClass == Postfix) && after.breakClass == Open &&
        i + 1 < clusters.size() && clusters[i + 1].breakClass == Digit) {
        return false;
    }
    if ((before.breakClass == Infix || before.breakClass == Slash) &&
        (after.breakClass == Digit || (before.breakClass == Slash && after.breakClass == Math)) &&
        afterNumber(clusters, i)) {
        return false;
    }
    return BreakPairs[inTable(before.breakClass)][inTable(after.breakClass)] == '1';
}

// The column after the cluster, from `column`: a tab reaches its stop.
std::size_t after(const Cluster& cluster, std::size_t column) {
    if (cluster.tab) {
        return column + NotesTabColumns - column % NotesTabColumns;
    }
    return column + static_cast<std::size_t>(cluster.cells);
}

// The line of clusters [first, last), its tabs as blanks, fitted to the width.
std::string lineText(std::string_view paragraph, const std::vector<Cluster>& clusters,
                     std::size_t first, std::size_t last, std::size_t columns) {
    std::string text;
    std::size_t column = 0;
    for (std::size_t i = first; i < last; ++i) {
        const std::size_t next = after(clusters[i], column);
        if (clusters[i].tab) {
            text.append(next - column, ' ');
        } else {
            text.append(paragraph.substr(clusters[i].begin, clusters[i].end - clusters[i].begin));
        }
        column = next;
    }
    return fittedLine(text, columns);
}

// One paragraph's lines, as the toolkit lays it out at `columns` cells a line: whole words
// while they fit, the blanks after a word on its line whatever their width, and a word
// longer than a line cut where the line is full, on a line of its own.
void appendParagraphLines(std::string_view paragraph, std::size_t columns,
                          std::vector<std::string>& lines) {
    const std::vector<Cluster> clusters = clustersOf(paragraph);
    const std::size_t count = clusters.size();
    if (count == 0) {
        lines.emplace_back();
        return;
    }
    std::size_t lineStart = 0;
    std::size_t lineColumns = 0;
    std::size_t i = 0;
    while (i < count) {
        // A word: up to where a line may break next; blanks only where a paragraph begins.
        std::size_t wordEnd = i;
        while (wordEnd < count && clusters[wordEnd].blank) {
            ++wordEnd;
        }
        if (wordEnd < count) {
            ++wordEnd;
            while (wordEnd < count && !clusters[wordEnd].blank &&
                   !mayBreakBefore(clusters, wordEnd)) {
                ++wordEnd;
            }
        }
        std::size_t wordColumns = lineColumns;
        for (std::size_t k = i; k < wordEnd; ++k) {
            wordColumns = after(clusters[k], wordColumns);
        }
        if (i > lineStart && wordColumns > columns) {
            lines.push_back(lineText(paragraph, clusters, lineStart, i, columns));
            lineStart = i;
            lineColumns = 0;
            wordColumns = 0;
            for (std::size_t k = i; k < wordEnd; ++k) {
                wordColumns = after(clusters[k], wordColumns);
            }
        }
        if (i == lineStart && wordColumns > columns) {
            // Longer than a line: its characters while they fit, at least one. Blanks that
            // begin the paragraph count no wider than the line.
            std::size_t end = i;
            std::size_t column = 0;
            bool any = false;
            for (; end < wordEnd; ++end) {
                if (clusters[end].blank) {
                    column = std::min(after(clusters[end], column), columns);
                    continue;
                }
                const std::size_t next = after(clusters[end], column);
                if (any && next > columns) {
                    break;
                }
                column = next;
                any = true;
            }
            lines.push_back(lineText(paragraph, clusters, lineStart, end, columns));
            lineStart = end;
            lineColumns = 0;
            i = end;
            continue;
        }
        // The word, and the blanks after it: spaces may run past the line's end; a tab that
        // would is the line's last blank, and one after spaces that fill the line begins the
        // next line, with the blanks after it.
        lineColumns = wordColumns;
        i = wordEnd;
        std::size_t spaces = 0;
        bool full = false;
        for (; i < count && clusters[i].blank; ++i) {
            if (!clusters[i].tab) {
                spaces += static_cast<std::size_t>(clusters[i].cells);
                continue;
            }
            if (lineColumns + std::min(spaces, columns) > columns) {
                full = true;
                break;
            }
            lineColumns = after(clusters[i], lineColumns + spaces);
            spaces = 0;
            if (lineColumns > columns) {
                ++i;
                full = true;
                break;
            }
        }
        lineColumns += spaces;
        if (full) {
            lines.push_back(lineText(paragraph, clusters, lineStart, i, columns));
            lineStart = i;
            lineColumns = 0;
        }
    }
    if (lineStart < count) {
        lines.push_back(lineText(paragraph, clusters, lineStart, count, columns));
    }
}

std::size_t lineColumns(std::string_view line) {
    std::size_t columns = 0;
    for (const Character& c : decode(line)) {
        columns += static_cast<std::size_t>(characterCells(c.code));
    }
    return columns;
}

}  // namespace

int characterCells(char32_t c) {
    if (inRanges(Joining, c)) {
        return 0;
    }
    return inRanges(Wide, c) ? 2 : 1;
}

std::vector<std::string> notesLines(std::string_view notes, std::size_t columns) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < notes.size()) {
        const std::size_t end = std::min(notes.find('\n', start), notes.size());
        appendParagraphLines(notes.substr(start, end - start), columns, lines);
        start = end + 1;
        if (end + 1 == notes.size()) {
            break;  // a line break at the end adds no line
        }
    }
    return lines;
}

std::string fittedLine(std::string_view line, std::size_t columns) {
    std::string text;
    std::size_t column = 0;
    for (const Character& c : decode(line)) {
        if (c.code == U'\t') {
            const std::size_t next = column + NotesTabColumns - column % NotesTabColumns;
            text.append(next - column, ' ');
            column = next;
        } else {
            text.append(line.substr(c.begin, c.end - c.begin));
            column += static_cast<std::size_t>(characterCells(c.code));
        }
    }
    // Blanks that run past the end show nothing: those at the end go first, then those
    // before the text (a paragraph may begin with more blanks than a line holds).
    while (column > columns && !text.empty() && text.back() == ' ') {
        text.pop_back();
        --column;
    }
    while (column > columns && !text.empty() && text.front() == ' ') {
        text.erase(0, 1);
        --column;
    }
    return text;
}

std::vector<std::string> reportNotesLines(std::string_view notes,
                                          const std::vector<std::string>& shownLines,
                                          std::size_t columns) {
    std::string notesText(notes);
    if (!notesText.empty() && notesText.back() == '\n') {
        notesText.pop_back();
    }
    std::erase(notesText, '\n');
    std::string shownText;
    std::vector<std::string> fitted;
    bool fits = true;
    for (const std::string& line : shownLines) {
        shownText += line;
        fitted.push_back(fittedLine(line, columns));
        fits = fits && lineColumns(fitted.back()) <= columns;
    }
    if (!shownLines.empty() && fits && shownText == notesText) {
        return fitted;
    }
    return notesLines(notes, columns);
}
