#pragma once
// A score row's caption. The User's Notes, grown while typed in, lie over the top of the first
// row: what shows of it below them is the bottom of its field and of its caption, and a
// click on either is meant for the field. A plain label takes no focus, so such a click left
// the cursor in the notes and the score typed next went into them; a click on this one puts
// the cursor in its field (its buddy), as a click on the field does.

#include <QLabel>

class FieldLabel : public QLabel {
    Q_OBJECT

public:
    explicit FieldLabel(QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
