#pragma once
// The results box: the reports as editable fixed-pitch text. What is copied from it goes
// to the clipboard twice, as plain text and as the same lines in a fixed-pitch HTML block,
// so that a word processor, which pastes HTML in preference, keeps the columns aligned.

#include <QPlainTextEdit>

class ResultsTextEdit : public QPlainTextEdit {
public:
    explicit ResultsTextEdit(QWidget* parent);

protected:
    QMimeData* createMimeDataFromSelection() const override;
};

// The lines as one HTML block of preformatted fixed-pitch text, its characters escaped.
QString PreformattedHtml(const QString& text, const QFont& font);
