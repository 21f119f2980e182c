#include "template_forms/TemplateResults.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QLayout>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include "platform/FileIo.h"
#include "platform/Prompts.h"
#include "platform/TextPrinter.h"
#include "platform_qt/Fonts.h"
#include "platform_qt/TitleBar.h"
#include "template_forms/ExitQuestion.h"
#include "template_forms/ResultsTextEdit.h"
#include "template_forms/WindowControls.h"

namespace {

constexpr int ButtonPixelHeight = 13;  // the worksheet's buttons' size, bold
constexpr int MenuPixelHeight = 11;    // smaller than the buttons: the menu is secondary
constexpr int ResultsPointSize = 9;    // 101 report columns fit the box at whole pixels

bool NamesPdf(const std::string& fileName) {
    return QString::fromStdString(fileName).endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
}

std::string WithLineFeeds(QString text) {
    // A selection separates its paragraphs with U+2029.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text.toStdString();
}

}  // namespace

TfrmTemplateResults::TfrmTemplateResults(Prompts& prompts, TextPrinter& printer, QWidget& worksheet,
                                         QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_prompts(prompts),
      m_printer(printer),
      m_worksheet(worksheet) {
    setObjectName(QStringLiteral("frmTemplateResults"));
    setWindowTitle(QStringLiteral("Output"));
    setWindowIcon(worksheet.windowIcon());  // the program's
    setFont(SystemFont(MenuPixelHeight));
    BuildControls();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    CentreOnScreen(*this);
    memoResults->clear();
}

void TfrmTemplateResults::BuildControls() {
    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("MainMenu1"));
    // Alt+P opens the menu; without the access key the results box took Alt+P as a "p".
    QMenu* file = menuBar->addMenu(QStringLiteral("&Printer options..."));
    file->setObjectName(QStringLiteral("File1"));
    mnuPrint = file->addAction(QStringLiteral("Print All"));
    mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
    mnuPrint->setShortcut(QKeySequence::Print);
    mnuPrintSelection = file->addAction(QStringLiteral("Print Selection"));
    mnuPrintSelection->setObjectName(QStringLiteral("mnuPrintSelection"));
    if (UsesOwnTitleBars()) {
        // The program's title bar, with no buttons, above the menu.
        TakeAwayToolkitTitleBar(*this);
        auto* top = new QWidget(this);
        auto* stack = new QVBoxLayout(top);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(0);
        stack->addWidget(new TitleBar(*this, TitleBarButtons::None));
        stack->addWidget(menuBar);
        setMenuWidget(top);
    } else {
        setMenuBar(menuBar);
    }

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("clientArea"));
    client->setFixedSize(792, 554);
    setCentralWidget(client);

    Panel1 = MakePanel(client, "Panel1", {12, 2, 765, 468}, QFrame::Raised);
    memoResults = new ResultsTextEdit(Panel1);
    memoResults->setObjectName(QStringLiteral("memoResults"));
    memoResults->setGeometry(8, 8, 749, 452);
    QFont resultsFont = FixedPitchFont();
    resultsFont.setPointSize(ResultsPointSize);
    memoResults->setFont(resultsFont);
    memoResults->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoResults->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memoResults->setTabChangesFocus(true);  // Tab moves on to the buttons
    memoResults->setAccessibleName(QStringLiteral("Results"));
    // The report is black on white, as printed, under any desktop theme.
    UsePaperColours(*memoResults);
    QPalette resultsPalette = memoResults->palette();
    // The selection stays as visible when the box has lost the focus to the menu.
    resultsPalette.setColor(QPalette::Inactive, QPalette::Highlight,
                            resultsPalette.color(QPalette::Active, QPalette::Highlight));
    resultsPalette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                            resultsPalette.color(QPalette::Active, QPalette::HighlightedText));
    memoResults->setPalette(resultsPalette);

    Panel2 = MakePanel(client, "Panel2", {12, 482, 765, 49}, QFrame::Sunken);
    const QFont buttonFont = SystemFont(ButtonPixelHeight, true);
    const auto button = [&](const char* name, const char* caption, int left) {
        return MakeButton(client, name, QString::fromLatin1(caption), {left, 488, 161, 37},
                          buttonFont);
    };
    cmdSaveOutput = button("cmdSaveOutput", "Save Output", 28);
    cmdClearResults = button("cmdClearResults", "Clear Results", 220);
    cmdReturn = button("cmdReturn", "Return to Worksheet", 411);
    cmdExit = button("cmdExit", "Exit", 603);

    setTabOrder(memoResults, cmdSaveOutput);
    setTabOrder(cmdSaveOutput, cmdClearResults);
    setTabOrder(cmdClearResults, cmdReturn);
    setTabOrder(cmdReturn, cmdExit);
    cmdReturn->setFocus();

    connect(cmdSaveOutput, &QPushButton::clicked, this, &TfrmTemplateResults::cmdSaveOutputClick);
    connect(cmdClearResults, &QPushButton::clicked, this,
            &TfrmTemplateResults::cmdClearResultsClick);
    connect(cmdReturn, &QPushButton::clicked, this, &TfrmTemplateResults::cmdReturnClick);
    connect(cmdExit, &QPushButton::clicked, this, &TfrmTemplateResults::cmdExitClick);
    connect(mnuPrint, &QAction::triggered, this, &TfrmTemplateResults::mnuPrintClick);
    auto* saveShortcut = new QShortcut(QKeySequence::Save, this);
    connect(saveShortcut, &QShortcut::activated, this, &TfrmTemplateResults::cmdSaveOutputClick);
    cmdSaveOutput->setToolTip(
        QStringLiteral("Save Output (%1)")
            .arg(QKeySequence(QKeySequence::Save).toString(QKeySequence::NativeText)));
    // F10 opens the menu in every style, also where a lone Alt does not reach the menu bar.
    auto* menuShortcut = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuShortcut, &QShortcut::activated, menuBar,
            [menuBar, file] { menuBar->setActiveAction(file->menuAction()); });
    connect(mnuPrintSelection, &QAction::triggered, this,
            &TfrmTemplateResults::mnuPrintSelectionClick);
}

bool TfrmTemplateResults::HoldsLines() const {
    // Asked of the document, not of a copy of its text, which grows with every report.
    return !memoResults->document()->isEmpty();
}

void TfrmTemplateResults::AppendLines(const std::vector<std::string>& lines) {
    QString block;
    for (const std::string& line : lines) {
        block += QString::fromStdString(line);
        block += QLatin1Char('\n');
    }
    QTextCursor end(memoResults->document());
    end.movePosition(QTextCursor::End);
    if (!end.block().text().isEmpty()) {
        block.prepend(QLatin1Char('\n'));  // the user typed at the end: a report starts anew
    }
    end.insertText(block);
    // An appended report is not the user's edit: undo reaches back no further than this.
    memoResults->document()->clearUndoRedoStacks();
    memoResults->moveCursor(QTextCursor::End);
    memoResults->ensureCursorVisible();
}

std::string TfrmTemplateResults::SavedText() const {
    QString text = memoResults->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text.toStdString();
}

void TfrmTemplateResults::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    raise();
    activateWindow();
}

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
        if (!chosen) {
            return;
        }
        m_lastSaveName = *chosen;
        const std::string bytes =
            NamesPdf(*chosen)
                ? m_printer.PdfDocument(PrintedText(), m_worksheet.windowTitle().toStdString())
                : SavedText();
        ReplaceFileContents(*chosen, bytes, LinkAtPath::Follow);
    });
}

void TfrmTemplateResults::cmdClearResultsClick() {
    memoResults->clear();
}

void TfrmTemplateResults::cmdReturnClick() {
    hide();
    m_worksheet.show();
}

void TfrmTemplateResults::cmdExitClick() {
    if (UserConfirmsExit(m_prompts)) {
        emit terminateRequested();
    }
}

void TfrmTemplateResults::PrintLines(const std::string& text) {
    RunGuarded(m_prompts, [&] {
        const std::string title = m_worksheet.windowTitle().toStdString();
        if (const std::optional<std::string> notice = m_printer.PrintText(text + '\n', title)) {
            m_prompts.Warning(*notice);
        }
    });
}

std::string TfrmTemplateResults::PrintedText() const {
    return WithLineFeeds(memoResults->toPlainText());
}

void TfrmTemplateResults::mnuPrintClick() {
    PrintLines(PrintedText());
}

void TfrmTemplateResults::mnuPrintSelectionClick() {
    const QString selection = memoResults->textCursor().selectedText();
    if (selection.isEmpty()) {
        m_prompts.Warning("You have not selected any text.");
        return;
    }
    PrintLines(WithLineFeeds(selection));
}
