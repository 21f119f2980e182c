#include "windows/CellHighlighter.h"

#include <QPlainTextEdit>
#include <QTextCharFormat>

#include "platform_qt/TextCells.h"

CellHighlighter::CellHighlighter(QPlainTextEdit& box)
    : QSyntaxHighlighter(box.document()), m_box(box) {}

CellHighlighter::~CellHighlighter() = default;

void CellHighlighter::fontChanged() {
    m_faces.reset();
    m_formats.clear();
    rehighlight();
}

void CellHighlighter::highlightBlock(const QString& text) {
    // The report's own lines are printable ASCII, which the font shows a cell each.
    if (isPrintableAscii(text)) {
        return;
    }
    if (!m_faces) {
        m_faces = std::make_unique<CellFaces>(m_box.font(), &m_box);
    }
    // A block of pasted lines holds them with line separators between (ResultsTextEdit.h):
    // each line's cells are counted from its own first column.
    const QStringView all(text);
    qsizetype lineStart = 0;
    while (lineStart <= all.size()) {
        qsizetype lineEnd = all.indexOf(QChar::LineSeparator, lineStart);
        if (lineEnd < 0) {
            lineEnd = all.size();
        }
        highlightLine(all.mid(lineStart, lineEnd - lineStart), lineStart);
        lineStart = lineEnd + 1;
    }
}

void CellHighlighter::highlightLine(QStringView line, qsizetype offset) {
    for (const CellCluster& cluster : cellClusters(line)) {
        const QStringView character = line.mid(cluster.start, cluster.length);
        // A tab reaches its stop by the box's own tab stops, a whole number of cells.
        if ((character.size() == 1 && character[0] == QLatin1Char('\t')) ||
            m_faces->inCellFont(character)) {
            continue;
        }
        setFormat(static_cast<int>(offset + cluster.start), static_cast<int>(cluster.length),
                  formatFor(character, cluster.cells));
    }
}

const QTextCharFormat& CellHighlighter::formatFor(QStringView character, int cells) {
    // Made once for each character: a format that sets a whole font costs more than the rest
    // of a line's highlighting, and a megabyte of pasted lines repeats a few characters.
    const QString key = character.toString();
    auto found = m_formats.find(key);
    if (found == m_formats.end()) {
        const CellFace& face = m_faces->faceFor(character, cells);
        QFont font = face.font;
        font.setLetterSpacing(QFont::AbsoluteSpacing, face.spacing);
        QTextCharFormat format;
        format.setFont(font, QTextCharFormat::FontPropertiesAll);
        found = m_formats.insert(key, format);
    }
    return *found;
}
