#include "windows/ScoreFieldKeys.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <optional>
#include <string>

#include "platform/Prompts.h"
#include "scoring/EntryChecking.h"

namespace {

// The character a key press types, as the edit field would receive it: control keys
// (Ctrl+C, Ctrl+V) give their control character; keys that move or delete give none.
std::optional<char32_t> characterOfKey(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Delete) {
        return std::nullopt;
    }
    if ((event.modifiers() & Qt::ControlModifier) != 0 && event.key() >= Qt::Key_A &&
        event.key() <= Qt::Key_Z) {
        return static_cast<char32_t>(event.key() - Qt::Key_A + 1);
    }
    const QList<uint> text = event.text().toUcs4();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    return static_cast<char32_t>(text.front());
}

}  // namespace

ScoreFieldKeys::ScoreFieldKeys(Prompts& prompts, QObject* parent)
    : QObject(parent), m_prompts(prompts) {}

void ScoreFieldKeys::watch(QLineEdit& field) {
    field.installEventFilter(this);
}

bool ScoreFieldKeys::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field == nullptr) {
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        return filterKeyPress(*field, *static_cast<QKeyEvent*>(event));
    }
    // A held key repeats presses and releases; the limit acts on the real release.
    if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
        limitLengthOnRelease(*field);
    }
    return false;
}

bool ScoreFieldKeys::filterKeyPress(QLineEdit& field, const QKeyEvent& event) {
    // Alt and the logo key make combinations for the desktop and the menus (Alt+Space opens a
    // window menu where the desktop offers one), never a character: the field takes nothing
    // and warns of nothing. AltGr, which types characters, is neither.
    if ((event.modifiers() & (Qt::AltModifier | Qt::MetaModifier)) != 0) {
        return true;
    }
    const std::optional<char32_t> typed = characterOfKey(event);
    if (!typed) {
        return false;  // arrows, Home, End, Delete move and delete as usual
    }
    const FilteredKey filtered = filterNumericKey(*typed);
    if (filtered.entered == '\0') {
        m_prompts.beep();
        m_prompts.warning(Prompts::withBoxLineBreaks(filtered.message));
        return true;
    }
    if (static_cast<char32_t>(filtered.entered) != *typed) {
        field.insert(QString(QLatin1Char(filtered.entered)));
        return true;
    }
    return false;
}

void ScoreFieldKeys::limitLengthOnRelease(QLineEdit& field) {
    const std::string text = field.text().toStdString();
    const std::optional<std::string> tooLong = checkScoreLength(text);
    if (!tooLong) {
        return;
    }
    m_prompts.beep();
    m_prompts.warning(Prompts::withBoxLineBreaks(*tooLong));
    field.setText(QString::fromStdString(limitInputLength(text)));
    field.selectAll();
}
