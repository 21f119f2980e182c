#pragma once
// The faces that show, in the cells of the fixed-pitch font, the characters that font does
// not have. For each character, the first of the desktop's fallback faces for that font
// (in fontconfig's order) that has every code point of it, so that a letter and its marks,
// or the parts of an emoji, are shaped together in one face; a colour face first for an
// emoji. Where the face would be wider than the character's cells, or taller than the
// font's line, it is made smaller: no line grows and nothing reaches into the next cell.

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <QStringView>
#include <memory>

class QPaintDevice;
class QPainter;

struct CellFace {
    QFont font;             // at the size that fits the cells and the line
    qreal advance = 0;      // the character's own advance in that face, on the device
    qreal spacing = 0;      // the letter spacing that makes the advance its cells exactly
    bool covers = false;    // the face has every code point of the character
    bool pictures = false;  // a colour face: its glyphs have no outline a PDF could hold
    QImage picture;         // the character drawn in it, for pages, once it is needed
};

class CellFaces {
public:
    // The cells of `cellFont` (sized in points) on `device`; the screen when it is null.
    CellFaces(const QFont& cellFont, const QPaintDevice* device);
    ~CellFaces();
    CellFaces(const CellFaces&) = delete;
    CellFaces& operator=(const CellFaces&) = delete;

    const QFont& cellFont() const { return m_cellFont; }
    qreal cellWidth() const { return m_cellWidth; }
    qreal ascent() const { return m_ascent; }
    qreal descent() const { return m_descent; }

    // True for a character that the cell font shows in one cell as it stands: a single
    // code point of one cell that the font has.
    bool inCellFont(QStringView cluster) const;

    // The face of a character that is not (inCellFont), taking `cells` cells.
    CellFace& faceFor(QStringView cluster, int cells);

private:
    struct Fallbacks;

    enum class Merging { Yes, No };  // whether Qt may take code points from other faces
    QFontMetricsF metricsOf(const QFont& font) const;
    CellFace fitted(const QString& family, QStringView cluster, int cells, Merging merging) const;

    QFont m_cellFont;
    const QPaintDevice* m_device;
    QRawFont m_cellRaw;
    qreal m_cellWidth = 0;
    qreal m_ascent = 0;
    qreal m_descent = 0;
    std::unique_ptr<Fallbacks> m_fallbacks;  // asked of fontconfig at the first use
    QHash<QString, CellFace> m_faces;
};

// Draws the line with each character in its cells, from `origin` (the left edge of the first
// cell, on the baseline), for pages: the runs the cell font has as one text each, and every
// other character in its face. A colour face's characters go in as pictures, which a PDF
// keeps where it would lose their glyphs.
void drawLineInCells(QPainter& painter, CellFaces& faces, QPointF origin, const QString& line);
