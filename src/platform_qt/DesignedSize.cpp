#include "platform_qt/DesignedSize.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <algorithm>

namespace {

// Moves the area's controls by as much as the centred designed area moves.
class CentredControls : public QObject {
    Q_OBJECT

public:
    CentredControls(QWidget& area, QSize designed) : QObject(&area), m_designed(designed) {
        area.installEventFilter(this);
        centre(area);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            centre(*static_cast<QWidget*>(watched));
        }
        return false;
    }

private:
    void centre(QWidget& area) {
        // Never left of or above the designed place: a window given less room than its
        // design shows the design's top left part.
        const QPoint offset(std::max(0, (area.width() - m_designed.width()) / 2),
                            std::max(0, (area.height() - m_designed.height()) / 2));
        const QPoint shift = offset - m_offset;
        if (shift.isNull()) {
            return;
        }
        for (QWidget* control : area.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!control->isWindow()) {  // a box or dialog made on the window stays where it is
                control->move(control->pos() + shift);
            }
        }
        m_offset = offset;
    }

    QSize m_designed;
    QPoint m_offset;
};

}  // namespace

SizeRule sizeRuleOfDisplay() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ? SizeRule::AtLeast
                                                                                : SizeRule::Fixed;
}

void giveDesignedSize(QWidget& area, QSize designed, SizeRule rule) {
    if (rule == SizeRule::Fixed) {
        area.setFixedSize(designed);
        return;
    }
    area.setMinimumSize(designed);
    area.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    area.resize(designed);
    new CentredControls(area, designed);
}

#include "DesignedSize.moc"
