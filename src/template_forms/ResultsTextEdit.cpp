#include "template_forms/ResultsTextEdit.h"

#include <QMimeData>
#include <QTextCursor>

ResultsTextEdit::ResultsTextEdit(QWidget* parent) : QPlainTextEdit(parent) {}

QMimeData* ResultsTextEdit::createMimeDataFromSelection() const {
    // A selection separates its paragraphs with U+2029; the clipboard wants line feeds.
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    auto* data = new QMimeData;
    data->setText(text);
    data->setHtml(PreformattedHtml(text, font()));
    return data;
}

QString PreformattedHtml(const QString& text, const QFont& font) {
    return QStringLiteral(
               "<html><body><pre style=\"font-family: '%1', monospace; font-size: "
               "%2pt\">%3</pre></body></html>")
        .arg(font.family().toHtmlEscaped(), QString::number(font.pointSize()),
             text.toHtmlEscaped());  // in one pass: a "%1" in the text stays as it is
}
