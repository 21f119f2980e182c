/*
 * Runs the score worksheet: it lays the window out, fills it from a scale profile and the stored
 * entries, and turns what is typed into a report. The constructor builds and connects the controls
 * before it fills them, since filling already sets off one of the connected slots. Compute reads
 * the fields, validates and saves the scores, computes the results and passes the report's lines
 * to the results viewer, which takes the worksheet's place on the screen. Restoring and computing
 * both run inside runGuarded. Leaving is only announced, through terminateRequested.
 */
#include "windows/WorksheetWindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <optional>
#include <variant>

#include "platform/IoError.h"
#include "platform/Prompts.h"
#include "platform_qt/RegionalSettings.h"

#include "scoring/ResultsReport.h"
#include "scoring/WorksheetRows.h"
#include "windows/ExitQuestion.h"
#include "windows/NotesTextEdit.h"
#include "windows/ResultsViewer.h"
#include "windows/ScoreFieldKeys.h"
#include "windows/WindowControls.h"

namespace {

constexpr int DescriptionScrollLength = 550;  // characters beyond which the box scrolls

// Screen readers meet the worksheet as the program's main window (a frame), not as an
// unnamed area of some other window, which a plain widget would be.
QAccessibleInterface* accessibleAsWindow(const QString& className, QObject* object) {
    // The widget check makes the static_cast below valid. For other objects the null result lets
    // Qt go on to its other factories.
    if (className == QLatin1String("WorksheetWindow") && object != nullptr &&
        object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    }
    return nullptr;
}

}  // namespace

// CustomizeWindowHint drops the default title bar buttons, so only those listed appear: there is
// no maximise button.
WorksheetWindow::WorksheetWindow(const ScaleProfile& profile, Prompts& prompts,
                                 std::string entriesDirectory, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_profile(profile),
      m_prompts(prompts),
      m_entries(std::move(entriesDirectory), profile.entriesFileName) {
    setObjectName(QStringLiteral("worksheetWindow"));
    // A static initialiser runs once per process, so a second worksheet does not install the
    // factory again.
    [[maybe_unused]] static const bool announcedAsWindow =
        (QAccessible::installFactory(accessibleAsWindow), true);
    setWindowIcon(programIconOf(profile));
    m_ui = layOutWorksheet(*this);
    m_fieldKeys = new ScoreFieldKeys(m_prompts, this);
    for (QLineEdit* field : m_ui.fields) {
        m_fieldKeys->watch(*field);
    }
    // Connected before fillFromProfile sets the description, so that the first text already
    // decides the scroll bar.
    connect(m_ui.description, &QPlainTextEdit::textChanged, this,
            &WorksheetWindow::updateDescriptionScrollBar);
    connect(m_ui.computeButton, &QPushButton::clicked, this, &WorksheetWindow::compute);
    connect(m_ui.clearButton, &QPushButton::clicked, this, &WorksheetWindow::clearData);
    connect(m_ui.exitButton, &QPushButton::clicked, this, &WorksheetWindow::exitProgram);
    centreOnScreen(*this);
    fillFromProfile();
}

std::vector<std::string> WorksheetWindow::displayedNotesLines() const {
    return m_ui.notes->displayedLines();
}

void WorksheetWindow::fillFromProfile() {
    m_ui.notes->clear();
    for (QLineEdit* field : m_ui.fields) {
        field->clear();
    }
    setWindowTitle(QString::fromStdString(m_profile.programTitle));
    m_ui.description->setPlainText(QString::fromStdString(m_profile.description));
    for (std::size_t i = 0; i < m_profile.indexes.size(); ++i) {
        setRowCaption(m_ui, i, QString::fromStdString(m_profile.indexes[i].fieldLabel));
    }
    loadPreviousData();
}

void WorksheetWindow::loadPreviousData() {
    // A damaged entries file is reported, and the worksheet still opens.
    runGuarded(m_prompts, [this] { restoreEntries(); });
    // Outside the guarded call, so the rows are shown or hidden even when restoring ended in an
    // error.
    applyRowVisibility();
}

void WorksheetWindow::restoreEntries() {
    const EntriesFile::Restored restored = m_entries.restore(m_profile.fieldCount());
    for (std::size_t i = 0; i < restored.fieldTexts.size(); ++i) {
        m_ui.fields[i]->setText(QString::fromStdString(restored.fieldTexts[i]));
    }
    update();
    // Thrown only after the fields are filled, so the texts that were restored stay in the
    // worksheet.
    if (restored.malformed) {
        throw IoError(InvalidNumericInput);
    }
}

void WorksheetWindow::applyRowVisibility() {
    // rowShown counts rows from 1, the arrays from 0: row 1 is labels[0] and fields[0].
    for (int k = 1; k <= WorksheetFieldCount; ++k) {
        const bool shown = rowShown(k, m_profile.fieldCount());
        const auto i = static_cast<std::size_t>(k - 1);
        m_ui.labels[i]->setVisible(shown);
        m_ui.fields[i]->setVisible(shown);
    }
}

void WorksheetWindow::saveCurrentData(const ScoreArray& scores) {
    m_entries.save(scores);
}

void WorksheetWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, as when a minimised window is restored; the
    // focus then stays where the user left it.
    if (!event->spontaneous()) {
        focusEntryRow();
    }
}

void WorksheetWindow::focusEntryRow() {
    if (m_ui.fields[0]->text().isEmpty()) {
        m_ui.fields[0]->setFocus();
        return;
    }
    raise();
    activateWindow();
    // The fields restored at start are those in use.
    const int count = m_profile.fieldCount();
    // The row is 1-based, so 3 focuses fields[2]; without a value the focus is left alone.
    if (const std::optional<int> row = rowFocusedOnShow(count, count)) {
        m_ui.fields[static_cast<std::size_t>(*row - 1)]->setFocus();
    }
}

void WorksheetWindow::closeEvent(QCloseEvent* event) {
    // Closing by the title bar skips the question that exitProgram asks.
    event->accept();
    emit terminateRequested();
}

void WorksheetWindow::updateDescriptionScrollBar() {
    // Exactly 550 characters still go without a scroll bar; 551 bring it.
    const bool scrolls = m_ui.description->toPlainText().size() > DescriptionScrollLength;
    m_ui.description->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn
                                                         : Qt::ScrollBarAlwaysOff);
}

void WorksheetWindow::clearData() {
    // Fields of hidden rows are emptied too.
    for (QLineEdit* field : m_ui.fields) {
        field->clear();
    }
    m_ui.notes->clear();
    m_entries.clear();
    m_ui.fields[0]->setFocus();
}

void WorksheetWindow::exitProgram() {
    if (userConfirmsExit(m_prompts)) {
        emit terminateRequested();
    }
}

void WorksheetWindow::compute() {
    runGuarded(m_prompts, [this] {
        std::vector<std::string> texts;
        // Text i comes from field i, which lets a fault's field number index the fields directly.
        for (std::size_t i = 0; i < m_profile.indexes.size(); ++i) {
            texts.push_back(m_ui.fields[i]->text().toStdString());
        }
        const auto validated = validateScoreFields(texts, m_profile, regionalDecimalSeparator());
        if (const auto* fault = std::get_if<FieldFault>(&validated)) {
            m_prompts.warning(Prompts::withBoxLineBreaks(fault->message));
            m_ui.fields[static_cast<std::size_t>(fault->field)]->setFocus();
            return;
        }
        const ScoreArray& scores = std::get<ScoreArray>(validated);
        // Scores are saved only once all have passed validation. An exception here leaves the
        // lambda before anything is computed or shown.
        saveCurrentData(scores);
        const ComputedResults computed = computeIndexResults(scores, m_profile);
        for (const std::string& notice : computed.notices) {
            m_prompts.warning(notice);
        }
        showResults(computed.results);
    });
}

void WorksheetWindow::showResults(const ResultArray& results) {
    // The viewer is made at the first report and reused afterwards. Only its address is kept, so
    // it must outlive its use here. With no maker set, the scores are saved but no report appears.
    if (m_results == nullptr) {
        if (!m_makeResults) {
            return;
        }
        m_results = &m_makeResults();
    }
    // holdsLines is asked before this report is appended, so it tells of earlier text only.
    const ReportInput input{m_profile,
                            results,
                            UserNotesCaption,
                            m_ui.notes->toPlainText().toStdString(),
                            m_results->holdsLines(),
                            regionalDecimalSeparator(),
                            displayedNotesLines()};
    const std::vector<std::string> lines = resultsReportLines(input);
    // The viewer is shown before the worksheet hides, so the program is not left without a window
    // in between.
    m_results->show();
    hide();
    m_results->appendReport(lines);
}
