#include "windows/WindowControls.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

#include "platform_qt/Fonts.h"
#include "platform_qt/ProgramIcon.h"
#include "scoring/EntryChecking.h"

namespace {

// Space, Return and Enter press a focused button whatever modifier is held; with Alt or the
// logo key they are the desktop's combinations (Alt+Space opens a window menu where the
// desktop offers one) and press nothing.
class PlainKeysPress : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool pressing = key->key() == Qt::Key_Space || key->key() == Qt::Key_Return ||
                              key->key() == Qt::Key_Enter;
        return pressing && (key->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) != 0;
    }
};

}  // namespace

QFrame* makePanel(QWidget* parent, const char* name, QRect geometry, QFrame::Shadow bevel) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameStyle(QFrame::Panel | bevel);
    panel->setLineWidth(1);
    panel->setGeometry(geometry);
    return panel;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, QRect geometry,
                        const QFont& font) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setFont(font);
    button->setGeometry(geometry);
    // Outside a dialog there is no default button: Return presses the focused one only.
    button->setAutoDefault(true);
    button->setAccessibleName(caption.trimmed());
    button->installEventFilter(new PlainKeysPress(button));
    return button;
}

void usePaperColours(QWidget& box) {
    QPalette palette = box.palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, Qt::white);
        palette.setColor(group, QPalette::Text, Qt::black);
    }
    palette.setColor(QPalette::Disabled, QPalette::Base, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::Text, Qt::darkGray);
    box.setPalette(palette);
}

QFont fontShowingWholeScores(const QLineEdit& field, const QFont& font) {
    // The room QLineEdit leaves for text: inside its frame, less the two pixels it keeps
    // clear on each side and one for the cursor.
    constexpr int LineEditSideMargin = 2;
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.rect = field.rect();
    option.lineWidth = field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field);
    const QRect contents =
        field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field);
    const int room = contents.width() - 2 * LineEditSideMargin - 1;

    const QFontMetrics metrics(font);
    QChar widest = QLatin1Char('0');
    for (const QChar c : QStringLiteral("0123456789-.")) {
        if (metrics.horizontalAdvance(c) > metrics.horizontalAdvance(widest)) {
            widest = c;
        }
    }
    return fontFittingWidth(font, QString(MaxScoreLength, widest), room);
}

void centreOnScreen(QWidget& window) {
    const QScreen* screen =
        window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

QIcon programIconOf(const ScaleProfile& profile) {
    return programIcon(QColor::fromRgb(profile.iconColour), QLatin1Char(profile.iconLetter));
}

#include "WindowControls.moc"
