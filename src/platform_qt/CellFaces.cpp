#include "platform_qt/CellFaces.h"

#include <fontconfig/fontconfig.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QRectF>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform_qt/TextCells.h"

namespace {

// A face made smaller than this to fit is kept only when no other face fits better.
constexpr qreal SmallestGoodScale = 0.75;

// Colour glyphs are drawn for pages at this resolution.
constexpr int PictureDpi = 600;
constexpr qreal MetresPerInch = 0.0254;

}  // namespace

// The desktop's faces in the order fontconfig falls back from the cell font, each with
// the code points it has: one entry a family, where its style nearest the request stands.
struct CellFaces::Fallbacks {
    struct Face {
        QString family;
        FcCharSet* characters = nullptr;  // owned by the set
        bool colour = false;
    };

    explicit Fallbacks(const QString& family) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        m_set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
        FcPatternDestroy(pattern);
        QSet<QString> seen;
        for (int i = 0; m_set != nullptr && i < m_set->nfont; ++i) {
            FcChar8* name = nullptr;
            FcCharSet* characters = nullptr;
            FcBool colour = FcFalse;
            if (FcPatternGetString(m_set->fonts[i], FC_FAMILY, 0, &name) != FcResultMatch ||
                FcPatternGetCharSet(m_set->fonts[i], FC_CHARSET, 0, &characters) != FcResultMatch) {
                continue;
            }
            FcPatternGetBool(m_set->fonts[i], FC_COLOR, 0, &colour);
            const QString faceFamily = QString::fromUtf8(reinterpret_cast<const char*>(name));
            if (!seen.contains(faceFamily)) {
                seen.insert(faceFamily);
                faces.push_back(Face{faceFamily, characters, colour != FcFalse});
            }
        }
    }
    ~Fallbacks() {
        if (m_set != nullptr) {
            FcFontSetDestroy(m_set);
        }
    }
    Fallbacks(const Fallbacks&) = delete;
    Fallbacks& operator=(const Fallbacks&) = delete;

    std::vector<Face> faces;

private:
    FcFontSet* m_set = nullptr;
};

namespace {

// The code points a face must have to show them: the joiners and variation selectors are
// shaped away, and a face need not have them.
QList<uint> shown(const QList<uint>& codePoints) {
    QList<uint> shown;
    for (const uint c : codePoints) {
        const bool ignorable = (c >= 0x200B && c <= 0x200F) || (c >= 0xFE00 && c <= 0xFE0F) ||
                               (c >= 0xE0100 && c <= 0xE01EF) || (c >= 0x2060 && c <= 0x2064);
        if (!ignorable) {
            shown.append(c);
        }
    }
    return shown;
}

bool hasAll(FcCharSet* characters, const QList<uint>& codePoints) {
    return std::all_of(codePoints.begin(), codePoints.end(),
                       [&](uint c) { return FcCharSetHasChar(characters, c) != FcFalse; });
}

}  // namespace

CellFaces::CellFaces(const QFont& cellFont, const QPaintDevice* device)
    : m_cellFont(cellFont), m_device(device), m_cellRaw(QRawFont::fromFont(cellFont)) {
    const QFontMetricsF metrics = metricsOf(cellFont);
    m_cellWidth = metrics.horizontalAdvance(QLatin1Char('M'));
    m_ascent = metrics.ascent() + std::max<qreal>(metrics.leading(), 0);
    m_descent = metrics.descent();
}

CellFaces::~CellFaces() = default;

bool CellFaces::inCellFont(QStringView cluster) const {
    if (cluster.size() == 1 && cluster[0].unicode() >= 0x20 && cluster[0].unicode() < 0x7F) {
        return true;  // printable ASCII: every face has it
    }
    const QList<uint> codePoints = cluster.toUcs4();
    return codePoints.size() == 1 && clusterCells(cluster) == 1 &&
           QChar::category(codePoints[0]) != QChar::Mark_NonSpacing &&
           m_cellRaw.supportsCharacter(codePoints[0]);
}

QFontMetricsF CellFaces::metricsOf(const QFont& font) const {
    return m_device != nullptr ? QFontMetricsF(font, m_device) : QFontMetricsF(font);
}

CellFace CellFaces::fitted(const QString& family, QStringView cluster, int cells,
                           Merging merging) const {
    QFont font(family);
    font.setWeight(m_cellFont.weight());
    font.setItalic(m_cellFont.italic());
    font.setHintingPreference(m_cellFont.hintingPreference());
    // A face that has the character is given all of it, so that it is shaped whole (marks
    // composed, emoji joined) rather than a code point taken from elsewhere.
    if (merging == Merging::No) {
        font.setStyleStrategy(QFont::NoFontMerging);
    }
    const qreal pointSize = m_cellFont.pointSizeF();
    font.setPointSizeF(pointSize);
    const QString text = cluster.toString();
    const qreal width = cells * m_cellWidth;
    CellFace face;
    // Hinted sizes round their metrics: a few steps, each a little smaller, settle them.
    constexpr int Steps = 6;
    qreal scale = 1;
    for (int step = 0; step < Steps; ++step) {
        const QFontMetricsF metrics = metricsOf(font);
        face.advance = metrics.horizontalAdvance(text);
        qreal fit = 1;
        if (cells > 0 && face.advance > width) {
            fit = std::min(fit, width / face.advance);
        }
        // The line grows with a face's ascent and leading (the results box includes the
        // leading), and stacked marks may stand above the ascent: all within the cell
        // font's line.
        const QRectF ink = metrics.tightBoundingRect(text);
        const qreal above =
            std::max(metrics.ascent() + std::max<qreal>(metrics.leading(), 0), -ink.top());
        const qreal below = std::max(metrics.descent(), ink.bottom());
        if (above > m_ascent) {
            fit = std::min(fit, m_ascent / above);
        }
        if (below > m_descent) {
            fit = std::min(fit, m_descent / below);
        }
        if (fit >= 1) {
            break;
        }
        constexpr qreal Nudge = 0.99;  // past the rounding that kept it a hair too large
        scale *= step == 0 ? fit : fit * Nudge;
        font.setPointSizeF(pointSize * scale);
    }
    // A character of one cell narrower than it, widened to fill it: no gap in the cell that
    // would part it from its word when the text is read back from the page.
    constexpr int MostStretch = 150;  // percent
    if (cells == 1 && face.advance > 0 && face.advance < width) {
        const int stretch = static_cast<int>(std::lround(100 * width / face.advance));
        if (stretch > 100 && stretch <= MostStretch) {
            font.setStretch(stretch);
            face.advance = metricsOf(font).horizontalAdvance(text);
        }
    }
    // Letter spacing is added after each group of glyphs that the shaping keeps together,
    // which may be more than one for a character: measured, not assumed.
    QFont spaced(font);
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    const qreal groups = metricsOf(spaced).horizontalAdvance(text) - face.advance;
    face.spacing = groups > 0 ? (width - face.advance) / std::round(groups) : 0;
    face.font = font;
    return face;
}

CellFace& CellFaces::faceFor(QStringView cluster, int cells) {
    const QString key = cluster.toString();
    if (const auto found = m_faces.find(key); found != m_faces.end()) {
        return *found;
    }
    if (!m_fallbacks) {
        m_fallbacks = std::make_unique<Fallbacks>(QFontInfo(m_cellFont).family());
    }
    const QList<uint> written = shown(cluster.toUcs4());
    const QList<uint> composed = shown(key.normalized(QString::NormalizationForm_C).toUcs4());
    const bool emoji = isEmojiCluster(cluster);
    // A letter with separate marks whose composed form the cell font has: the shaping
    // composes it there, in the face of the rest of the text.
    if (!emoji && std::all_of(composed.begin(), composed.end(),
                              [&](uint c) { return m_cellRaw.supportsCharacter(c); })) {
        CellFace face = fitted(m_cellFont.family(), cluster, cells, Merging::No);
        face.covers = true;
        return *m_faces.insert(key, face);
    }
    // Best: a face with the character both as written and as composed, whose precomposed
    // glyph then shows it (a face that only positions marks may place them poorly); then one
    // with it as written; then one with it composed, into which the shaping composes it
    // (Hangul syllables of conjoining letters); last, one with its first code point.
    const struct {
        QList<uint> codePoints;
        Merging completed;
    } wanted[] = {{written + composed, Merging::No},
                  {written, Merging::No},
                  {composed, Merging::No},
                  {written.mid(0, 1), Merging::Yes}};
    // An emoji from a colour face wherever one has it; the others from one only when no
    // other face has them.
    for (const bool colour : {emoji, !emoji}) {
        for (const auto& [codePoints, merging] : wanted) {
            std::optional<CellFace> best;
            for (const Fallbacks::Face& candidate : m_fallbacks->faces) {
                if (candidate.colour != colour || !hasAll(candidate.characters, codePoints)) {
                    continue;
                }
                CellFace face = fitted(candidate.family, cluster, cells, merging);
                face.covers =
                    hasAll(candidate.characters, written) || hasAll(candidate.characters, composed);
                face.pictures = candidate.colour;
                const qreal scale = face.font.pointSizeF() / m_cellFont.pointSizeF();
                if (scale >= SmallestGoodScale) {
                    return *m_faces.insert(key, face);
                }
                if (!best || face.font.pointSizeF() > best->font.pointSizeF()) {
                    best = face;
                }
            }
            if (best) {
                return *m_faces.insert(key, *best);
            }
        }
    }
    // No face of the desktop has it: the cell font's own stand-in, fitted all the same.
    return *m_faces.insert(key, fitted(m_cellFont.family(), cluster, cells, Merging::Yes));
}

namespace {

// The character drawn in its colour face, as large as its cells and the line.
QImage picture(const CellFace& face, const QString& text, QSizeF size, qreal ascent,
               qreal deviceDpi) {
    const qreal scale = PictureDpi / deviceDpi;
    QImage picture(static_cast<int>(std::ceil(size.width() * scale)),
                   static_cast<int>(std::ceil(size.height() * scale)),
                   QImage::Format_ARGB32_Premultiplied);
    const int dotsPerMetre = static_cast<int>(std::lround(PictureDpi / MetresPerInch));
    picture.setDotsPerMeterX(dotsPerMetre);
    picture.setDotsPerMeterY(dotsPerMetre);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setFont(face.font);
    painter.drawText(QPointF(0, ascent * scale), text);
    return picture;
}

}  // namespace

void drawLineInCells(QPainter& painter, CellFaces& faces, QPointF origin, const QString& line) {
    if (isPrintableAscii(line)) {
        if (painter.font() != faces.cellFont()) {
            painter.setFont(faces.cellFont());
        }
        painter.drawText(origin, line);  // the report's own lines, as they are
        return;
    }
    const qreal cell = faces.cellWidth();
    const QList<CellCluster> clusters = cellClusters(line);
    qsizetype runStart = -1;  // the cell font's characters, drawn as one text
    int runColumn = 0;
    const auto drawRun = [&](qsizetype end) {
        if (runStart >= 0) {
            painter.setFont(faces.cellFont());
            painter.drawText(QPointF(origin.x() + runColumn * cell, origin.y()),
                             line.mid(runStart, end - runStart));
            runStart = -1;
        }
    };
    for (const CellCluster& cluster : clusters) {
        const QStringView text = QStringView(line).mid(cluster.start, cluster.length);
        const bool tab = text.size() == 1 && text[0] == QLatin1Char('\t');
        if (!tab && faces.inCellFont(text)) {
            if (runStart < 0) {
                runStart = cluster.start;
                runColumn = cluster.column;
            }
            continue;
        }
        drawRun(cluster.start);
        if (tab) {
            continue;
        }
        CellFace& face = faces.faceFor(text, cluster.cells);
        const QPointF at(origin.x() + cluster.column * cell, origin.y());
        if (face.pictures) {
            const QRectF cells(at.x(), at.y() - faces.ascent(), cluster.cells * cell,
                               faces.ascent() + faces.descent());
            if (face.picture.isNull()) {
                face.picture = picture(face, text.toString(), cells.size(), faces.ascent(),
                                       painter.device()->logicalDpiY());
            }
            painter.drawImage(cells, face.picture);
        } else {
            painter.setFont(face.font);
            painter.drawText(at, text.toString());
        }
    }
    drawRun(line.size());
    painter.setFont(faces.cellFont());
}
