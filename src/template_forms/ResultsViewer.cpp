/*
 * Keeps the score reports as editable text in one box and lets the user save, print or clear them.
 * appendLines adds a report at the end of the box, and saving and printing read the same box, so
 * the user's own edits reach the file and the paper. Both run inside RunGuarded, so a failure is
 * reported through the prompts instead of leaving the slot. Returning hides the window with its
 * text kept and shows the worksheet; a confirmed exit emits terminateRequested and leaves the
 * ending to the receiver.
 */
#include "template_forms/ResultsViewer.h"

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
#include "template_forms/ExitQuestion.h"
#include "template_forms/ResultsTextEdit.h"
#include "template_forms/WindowControls.h"

namespace {

// The ending alone decides, in upper or lower case: "Report.PDF" counts as a PDF, while
// "report.pdf.txt" and a bare "pdf" do not.
bool NamesPdf(const std::string& fileName) {
    return QString::fromStdString(fileName).endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
}

std::string WithLineFeeds(QString text) {
    // A selection separates its paragraphs with U+2029.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text.toStdString();
}

}  // namespace

// The worksheet is held by reference and not owned, so it must outlive this window: its icon is
// read here, its title at each save or print, and it is shown again on return.
ResultsViewer::ResultsViewer(Prompts& prompts, TextPrinter& printer, QWidget& worksheet,
                             QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_prompts(prompts),
      m_printer(printer),
      m_worksheet(worksheet) {
    setObjectName(QStringLiteral("resultsViewer"));
    setWindowTitle(QStringLiteral("Output"));
    setWindowIcon(worksheet.windowIcon());  // the program's
    // This fills m_ui, so it must come before the connections and connectKeys, which use its
    // pointers.
    m_ui = LayOutViewer(*this);
    connect(m_ui.SaveButton, &QPushButton::clicked, this, &ResultsViewer::saveResults);
    connect(m_ui.ClearButton, &QPushButton::clicked, this, &ResultsViewer::clearResults);
    connect(m_ui.ReturnButton, &QPushButton::clicked, this, &ResultsViewer::returnToWorksheet);
    connect(m_ui.ExitButton, &QPushButton::clicked, this, &ResultsViewer::exitProgram);
    connect(m_ui.PrintAll, &QAction::triggered, this, &ResultsViewer::printAll);
    connect(m_ui.PrintSelection, &QAction::triggered, this, &ResultsViewer::printSelection);
    connectKeys();
    CentreOnScreen(*this);
    m_ui.Results->clear();
}

void ResultsViewer::connectKeys() {
    auto* saveShortcut = new QShortcut(QKeySequence::Save, this);
    connect(saveShortcut, &QShortcut::activated, this, &ResultsViewer::saveResults);
    m_ui.SaveButton->setToolTip(
        QStringLiteral("Save Output (%1)")
            .arg(QKeySequence(QKeySequence::Save).toString(QKeySequence::NativeText)));
    // F10 opens the menu in every style, also where a lone Alt does not reach the menu bar.
    auto* menuShortcut = new QShortcut(QKeySequence(Qt::Key_F10), this);
    // The menu bar is the context of the connection, so the lambda cannot run once the bar is
    // gone.
    connect(menuShortcut, &QShortcut::activated, m_ui.MenuBar,
            [menu = m_ui.MenuBar, file = m_ui.PrinterMenu] {
                menu->setActiveAction(file->menuAction());
            });
}

bool ResultsViewer::holdsLines() const {
    // Asked of the document, not of a copy of its text, which grows with every report.
    return !m_ui.Results->document()->isEmpty();
}

// Every line gets its own line feed, so the box ends in an empty paragraph where the next report
// can start. Lines "a" and "b" go in as "a\nb\n" when the last paragraph is empty, and as
// "\na\nb\n" when it holds text such as "x".
void ResultsViewer::appendLines(const std::vector<std::string>& lines) {
    QString block;
    for (const std::string& line : lines) {
        block += QString::fromStdString(line);
        block += QLatin1Char('\n');
    }
    // A separate cursor does the insertion, so text the user has selected is not replaced by the
    // report.
    QTextCursor end(m_ui.Results->document());
    end.movePosition(QTextCursor::End);
    if (!end.block().text().isEmpty()) {
        block.prepend(QLatin1Char('\n'));  // the user typed at the end: a report starts anew
    }
    ResultsTextEdit::insertText(end, block);
    // An appended report is not the user's edit: undo reaches back no further than this.
    m_ui.Results->document()->clearUndoRedoStacks();
    m_ui.Results->moveCursor(QTextCursor::End);
    m_ui.Results->ensureCursorVisible();
}

// Line feeds become CR LF for the plain text file, so "a\nb" is saved as "a\r\nb".
std::string ResultsViewer::savedText() const {
    QString text = m_ui.Results->text();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text.toStdString();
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
    RunGuarded(m_prompts, [this] {
        const std::optional<std::string> chosen =
            m_prompts.ChooseSaveFileName(m_lastSaveName, FileFilter);
        if (!chosen) {
            return;
        }
        // Remembered before the write, so the name is kept for the next save dialog even if this
        // write fails.
        m_lastSaveName = *chosen;
        const std::string bytes =
            NamesPdf(*chosen)
                ? m_printer.PdfDocument(printedText(), m_worksheet.windowTitle().toStdString())
                : savedText();
        ReplaceFileContents(*chosen, bytes, LinkAtPath::Follow);
    });
}

void ResultsViewer::clearResults() {
    m_ui.Results->clear();
}

void ResultsViewer::returnToWorksheet() {
    hide();
    m_worksheet.show();
}

void ResultsViewer::exitProgram() {
    if (UserConfirmsExit(m_prompts)) {
        emit terminateRequested();
    }
}

void ResultsViewer::printText(const std::string& text) {
    RunGuarded(m_prompts, [&] {
        const std::string title = m_worksheet.windowTitle().toStdString();
        // A returned notice is shown as a warning; a thrown error goes to RunGuarded instead.
        if (const std::optional<std::string> notice = m_printer.PrintText(text + '\n', title)) {
            m_prompts.Warning(*notice);
        }
    });
}

std::string ResultsViewer::printedText() const {
    return WithLineFeeds(m_ui.Results->text());
}

void ResultsViewer::printAll() {
    printText(printedText());
}

void ResultsViewer::printSelection() {
    const QString selection = m_ui.Results->selectedText();
    // Without a selection nothing is sent to the printer, not even the closing line feed that
    // printText adds.
    if (selection.isEmpty()) {
        m_prompts.Warning("You have not selected any text.");
        return;
    }
    printText(WithLineFeeds(selection));
}
