#pragma once
// The keys of the worksheet's score fields: each key typed passes the key filter (a refused
// key beeps and warns, a typed comma becomes a point), and each key's real release the
// length limit; an Alt or logo-key combination is neither typed nor warned of. One handler
// serves every field.

#include <QObject>

class QKeyEvent;
class QLineEdit;
class Prompts;

class ScoreFieldKeys : public QObject {
    Q_OBJECT

public:
    ScoreFieldKeys(Prompts& prompts, QObject* parent);

    // Handles the keys of this field from now on.
    void watch(QLineEdit& field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when the key is dealt with here and the field must not take it.
    bool filterKeyPress(QLineEdit& field, const QKeyEvent& event);
    void limitLengthOnRelease(QLineEdit& field);

    Prompts& m_prompts;
};
