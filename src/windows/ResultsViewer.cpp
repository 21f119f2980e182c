/*
 * Collects the reports in one editable text box and lets the user save, print or clear them, or go
 * back to the worksheet. Reports come in through appendReport and appendLines, and whatever the
 * box holds at that moment, the user's edits included, is what goes out again. Leaving only hides
 * the window, so the text and the last save name are still there when it is next shown. Ending the
 * program is left to whoever receives terminateRequested.
 */
#include "windows/ResultsViewer.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCursor>

#include "platform/FileIo.h"
#include "platform/Prompts.h"
#include "platform/TextPrinter.h"
#include "scoring/ViewerText.h"
#include "windows/ExitQuestion.h"
#include "windows/ResultsTextEdit.h"
#include "windows/WindowControls.h"

// CustomizeWindowHint turns off the default window decorations, so the title bar named beside it
// comes without a close button. Qt::Window keeps this a window of its own even when it has a
// parent.
ResultsViewer::ResultsViewer(Prompts& prompts, TextPrinter& printer, QWidget& worksheet,
                             QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_prompts(prompts),
      m_printer(printer),
      m_worksheet(worksheet) {
    setObjectName(QStringLiteral("resultsViewer"));
    setWindowTitle(QStringLiteral("Output"));
    setWindowIcon(worksheet.windowIcon());  // the program's
    // Must come before the connections and connectKeys, which use the controls it returns.
    m_ui = layOutViewer(*this);
    connect(m_ui.saveButton, &QPushButton::clicked, this, &ResultsViewer::saveResults);
    connect(m_ui.clearButton, &QPushButton::clicked, this, &ResultsViewer::clearResults);
    connect(m_ui.returnButton, &QPushButton::clicked, this, &ResultsViewer::returnToWorksheet);
    connect(m_ui.exitButton, &QPushButton::clicked, this, &ResultsViewer::exitProgram);
    connect(m_ui.printAll, &QAction::triggered, this, &ResultsViewer::printAll);
    connect(m_ui.printSelection, &QAction::triggered, this, &ResultsViewer::printSelection);
    connectKeys();
    centreOnScreen(*this);
    m_ui.results->clear();
}

void ResultsViewer::connectKeys() {
    auto* saveShortcut = new QShortcut(QKeySequence::Save, this);
    connect(saveShortcut, &QShortcut::activated, this, &ResultsViewer::saveResults);
    // %1 takes the platform's own spelling of the key, as in "Save Output (Ctrl+S)".
    m_ui.saveButton->setToolTip(
        QStringLiteral("Save Output (%1)")
            .arg(QKeySequence(QKeySequence::Save).toString(QKeySequence::NativeText)));
    // F10 opens the menu in every style, also where a lone Alt does not reach the menu bar.
    auto* menuShortcut = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuShortcut, &QShortcut::activated, m_ui.menuBar,
            [menu = m_ui.menuBar, file = m_ui.printerMenu] {
                menu->setActiveAction(file->menuAction());
            });
}

bool ResultsViewer::holdsLines() const {
    // Asked of the document, not of a copy of its text, which grows with every report.
    return !m_ui.results->document()->isEmpty();
}

void ResultsViewer::appendLines(const std::vector<std::string>& lines) {
    // A cursor of its own, so the report goes to the end wherever the user's cursor stands.
    QTextCursor end(m_ui.results->document());
    end.movePosition(QTextCursor::End);
    const QString block =
        QString::fromStdString(appendedText(lines, !m_ui.results->lastLineIsEmpty()));
    ResultsTextEdit::insertText(end, block);
    // An appended report is not the user's edit: undo reaches back no further than this.
    m_ui.results->document()->clearUndoRedoStacks();
    // Moving the box's own cursor also drops any selection the user had made.
    m_ui.results->moveCursor(QTextCursor::End);
    m_ui.results->ensureCursorVisible();
}

void ResultsViewer::appendReport(const std::vector<std::string>& lines) {
    setWindowTitle(QStringLiteral("Results viewer: ") + m_worksheet.windowTitle());
    appendLines(lines);
}

// The box gives line feeds alone, so "a\nb" is saved as "a\r\nb".
std::string ResultsViewer::savedText() const {
    return withCrLf(m_ui.results->text().toStdString());
}

void ResultsViewer::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    raise();
    activateWindow();
}

void ResultsViewer::closeEvent(QCloseEvent* event) {
    // The viewer offers no close button; a window manager that closes it anyway gets the
    // safe way out, back to the worksheet with the results kept.
    event->ignore();
    returnToWorksheet();
}

void ResultsViewer::saveResults() {
    runGuarded(m_prompts, [this] {
        const std::optional<std::string> chosen =
            m_prompts.chooseSaveFileName(m_lastSaveName, FileFilter);
        if (!chosen) {
            return;
        }
        // Kept before the writing, so the same name is proposed again even if the writing fails.
        m_lastSaveName = *chosen;
        // The bytes are complete before the file is touched: a PDF that cannot be made leaves an
        // existing file as it was.
        const std::string bytes =
            savedFormatFor(*chosen) == SavedFormat::Pdf
                ? m_printer.pdfDocument(printedText(), m_worksheet.windowTitle().toStdString())
                : savedText();
        replaceFileContents(*chosen, bytes, LinkAtPath::Follow);
    });
}

// Nothing is asked first, and clear() also empties the undo history, so Undo cannot bring the
// reports back.
void ResultsViewer::clearResults() {
    m_ui.results->clear();
}

void ResultsViewer::returnToWorksheet() {
    hide();
    m_worksheet.show();
}

void ResultsViewer::exitProgram() {
    if (userConfirmsExit(m_prompts)) {
        emit terminateRequested();
    }
}

// Adds a line feed after the text, so "a\nb" is printed as "a\nb\n". A returned notice is shown to
// the user; no value means there is nothing to tell.
void ResultsViewer::printText(const std::string& text) {
    runGuarded(m_prompts, [&] {
        const std::string title = m_worksheet.windowTitle().toStdString();
        if (const std::optional<std::string> notice =
                m_printer.printText(text + '\n', title, m_prompts)) {
            m_prompts.warning(*notice);
        }
    });
}

std::string ResultsViewer::printedText() const {
    return m_ui.results->text().toStdString();
}

void ResultsViewer::printAll() {
    printText(printedText());
}

void ResultsViewer::printSelection() {
    const QString selection = m_ui.results->selectedText();
    // With nothing selected the user is warned and nothing is printed, rather than the whole text.
    if (selection.isEmpty()) {
        m_prompts.warning(NoSelectionMessage);
        return;
    }
    printText(selection.toStdString());
}
