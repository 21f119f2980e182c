/*
 * Shows the reports that the worksheet computes and turns the text box's content into files and
 * printed pages. AppendReport names the window after the worksheet and passes the lines to
 * AppendLines, which writes them at the end of the box. The box is the single store: saving,
 * printing and HoldsLines all consult it, so edited or cleared text counts as it stands. Closing
 * the window leads back to the worksheet, and only a confirmed exit emits terminateRequested.
 */
#include "template_forms/TemplateResults.h"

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
#include "template/ViewerText.h"
#include "template_forms/ExitQuestion.h"
#include "template_forms/ResultsTextEdit.h"
#include "template_forms/WindowControls.h"

// The worksheet is a plain reference, separate from the Qt parent, so whoever makes this window
// must destroy it before the worksheet.
TfrmTemplateResults::TfrmTemplateResults(Prompts& prompts, TextPrinter& printer, QWidget& worksheet,
                                         QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_prompts(prompts),
      m_printer(printer),
      m_worksheet(worksheet) {
    setObjectName(QStringLiteral("frmTemplateResults"));
    setWindowTitle(QStringLiteral("Output"));
    setWindowIcon(worksheet.windowIcon());  // the program's
    // The layout creates the controls, so the connections, the shortcuts and the clearing of the
    // box must follow it.
    m_ui = LayOutViewer(*this);
    connect(m_ui.cmdSaveOutput, &QPushButton::clicked, this,
            &TfrmTemplateResults::cmdSaveOutputClick);
    connect(m_ui.cmdClearResults, &QPushButton::clicked, this,
            &TfrmTemplateResults::cmdClearResultsClick);
    connect(m_ui.cmdReturn, &QPushButton::clicked, this, &TfrmTemplateResults::cmdReturnClick);
    connect(m_ui.cmdExit, &QPushButton::clicked, this, &TfrmTemplateResults::cmdExitClick);
    connect(m_ui.mnuPrint, &QAction::triggered, this, &TfrmTemplateResults::mnuPrintClick);
    connect(m_ui.mnuPrintSelection, &QAction::triggered, this,
            &TfrmTemplateResults::mnuPrintSelectionClick);
    ConnectKeys();
    CentreOnScreen(*this);
    m_ui.memoResults->clear();
}

void TfrmTemplateResults::ConnectKeys() {
    auto* saveShortcut = new QShortcut(QKeySequence::Save, this);
    connect(saveShortcut, &QShortcut::activated, this, &TfrmTemplateResults::cmdSaveOutputClick);
    m_ui.cmdSaveOutput->setToolTip(
        QStringLiteral("Save Output (%1)")
            .arg(QKeySequence(QKeySequence::Save).toString(QKeySequence::NativeText)));
    // F10 opens the menu in every style, also where a lone Alt does not reach the menu bar.
    auto* menuShortcut = new QShortcut(QKeySequence(Qt::Key_F10), this);
    // Both pointers are captured by value, as the lambda runs long after this method has returned.
    // Making the menu's action the active one opens the menu for use by keyboard.
    connect(
        menuShortcut, &QShortcut::activated, m_ui.MainMenu1,
        [menu = m_ui.MainMenu1, file = m_ui.File1] { menu->setActiveAction(file->menuAction()); });
}

// Text the user typed counts as well as reports, and after Clear the answer is false again.
bool TfrmTemplateResults::HoldsLines() const {
    // Asked of the document, not of a copy of its text, which grows with every report.
    return !m_ui.memoResults->document()->isEmpty();
}

void TfrmTemplateResults::AppendLines(const std::vector<std::string>& lines) {
    QTextCursor end(m_ui.memoResults->document());
    end.movePosition(QTextCursor::End);
    // The flag tells AppendedText whether the last paragraph holds text. It is false for an empty
    // box or one ending in a line break, and true where the user typed after the last report, so
    // it must be taken before the insertion.
    const QString block =
        QString::fromStdString(AppendedText(lines, !end.block().text().isEmpty()));
    ResultsTextEdit::InsertText(end, block);
    // An appended report is not the user's edit: undo reaches back no further than this.
    m_ui.memoResults->document()->clearUndoRedoStacks();
    // Moves the visible cursor, which the insertion through the separate cursor does not place, so
    // the view follows to the end of the new report.
    m_ui.memoResults->moveCursor(QTextCursor::End);
    m_ui.memoResults->ensureCursorVisible();
}

// Until the first report the title is "Output". From then on it carries the worksheet's title,
// read again at each report.
void TfrmTemplateResults::AppendReport(const std::vector<std::string>& lines) {
    setWindowTitle(QStringLiteral("Results viewer: ") + m_worksheet.windowTitle());
    AppendLines(lines);
}

std::string TfrmTemplateResults::SavedText() const {
    return WithCrLf(m_ui.memoResults->Text().toStdString());
}

void TfrmTemplateResults::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    raise();
    activateWindow();
}

// Ignoring the event keeps the window alive, so the box and its text are still there for the next
// report. It also means that a request to close all windows cannot succeed while this one refuses,
// so the program must be ended another way.
void TfrmTemplateResults::closeEvent(QCloseEvent* event) {
    // The viewer offers no close button; a window manager that closes it anyway gets the
    // safe way out, back to the worksheet with the results kept.
    event->ignore();
    cmdReturnClick();
}

void TfrmTemplateResults::cmdSaveOutputClick() {
    RunGuarded(m_prompts, [this] {
        const std::optional<std::string> chosen =
            m_prompts.ChooseSaveFileName(m_lastSaveName, FileFilter);
        // A cancelled dialog leaves the remembered name and the files as they were.
        if (!chosen) {
            return;
        }
        // Set ahead of building and writing the bytes, so a failed save can be tried again from
        // the same name.
        m_lastSaveName = *chosen;
        // The chosen name decides the format. A PDF is made from the printed text under the
        // worksheet's title, and the other case takes the text with CR LF line ends. The bytes are
        // complete before the file is touched, so a failure while making the PDF leaves an
        // existing file alone.
        const std::string bytes =
            SavedFormatFor(*chosen) == SavedFormat::Pdf
                ? m_printer.PdfDocument(PrintedText(), m_worksheet.windowTitle().toStdString())
                : SavedText();
        ReplaceFileContents(*chosen, bytes, LinkAtPath::Follow);
    });
}

void TfrmTemplateResults::cmdClearResultsClick() {
    m_ui.memoResults->clear();
}

// The text stays in the hidden window, so the next report is added below the earlier ones.
void TfrmTemplateResults::cmdReturnClick() {
    hide();
    m_worksheet.show();
}

void TfrmTemplateResults::cmdExitClick() {
    if (UserConfirmsExit(m_prompts)) {
        emit terminateRequested();
    }
}

// Serves both print commands. The added line feed ends the last line, so a selection "a\nb" is
// passed on as "a\nb\n". A notice from the printer becomes a warning, and an exception is handled
// by RunGuarded.
void TfrmTemplateResults::PrintLines(const std::string& text) {
    RunGuarded(m_prompts, [&] {
        const std::string title = m_worksheet.windowTitle().toStdString();
        if (const std::optional<std::string> notice = m_printer.PrintText(text + '\n', title)) {
            m_prompts.Warning(*notice);
        }
    });
}

std::string TfrmTemplateResults::PrintedText() const {
    return m_ui.memoResults->Text().toStdString();
}

void TfrmTemplateResults::mnuPrintClick() {
    PrintLines(PrintedText());
}

void TfrmTemplateResults::mnuPrintSelectionClick() {
    const QString selection = m_ui.memoResults->SelectedText();
    // The check comes before PrintLines, which would otherwise print a lone line feed.
    if (selection.isEmpty()) {
        m_prompts.Warning(NoSelectionMessage);
        return;
    }
    PrintLines(selection.toStdString());
}
