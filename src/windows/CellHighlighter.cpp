#include "windows/CellHighlighter.h"

#include <QPlainTextEdit>
#include <QTextCharFormat>

#include "platform_qt/TextCells.h"

CellHighlighter::CellHighlighter(QPlainTextEdit& box)
    : QSyntaxHighlighter(box.document()), m_box(box) {}

CellHighlighter::~CellHighlighter() = default;

void CellHighlighter::fontChanged() {
    m_faces.reset();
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
    for (const CellCluster& cluster : cellClusters(text)) {
        const QStringView character = QStringView(text).mid(cluster.start, cluster.length);
        // A tab reaches its stop by the box's own tab stops, a whole number of cells.
        if ((character.size() == 1 && character[0] == QLatin1Char('\t')) ||
            m_faces->inCellFont(character)) {
            continue;
        }
        const CellFace& face = m_faces->faceFor(character, cluster.cells);
        QFont font = face.font;
        font.setLetterSpacing(QFont::AbsoluteSpacing, face.spacing);
        QTextCharFormat format;
        format.setFont(font, QTextCharFormat::FontPropertiesAll);
        setFormat(static_cast<int>(cluster.start), static_cast<int>(cluster.length), format);
    }
}
