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
QAccessibleInterface* AccessibleAsWindow(const QString& className, QObject* object) {
    if (className == QLatin1String("WorksheetWindow") && object != nullptr &&
        object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    }
    return nullptr;
}

}  // namespace

WorksheetWindow::WorksheetWindow(const ScaleProfile& profile, Prompts& prompts,
                                 std::string entriesDirectory, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_profile(profile),
      m_prompts(prompts),
      m_entries(std::move(entriesDirectory), profile.EntriesFileName) {
    setObjectName(QStringLiteral("worksheetWindow"));
    [[maybe_unused]] static const bool announcedAsWindow =
        (QAccessible::installFactory(AccessibleAsWindow), true);
    setWindowIcon(ProgramIconOf(profile));
    m_ui = LayOutWorksheet(*this);
    m_fieldKeys = new ScoreFieldKeys(m_prompts, this);
    for (QLineEdit* field : m_ui.Fields) {
        m_fieldKeys->watch(*field);
    }
    connect(m_ui.Description, &QPlainTextEdit::textChanged, this,
            &WorksheetWindow::updateDescriptionScrollBar);
    connect(m_ui.ComputeButton, &QPushButton::clicked, this, &WorksheetWindow::compute);
    connect(m_ui.ClearButton, &QPushButton::clicked, this, &WorksheetWindow::clearData);
    connect(m_ui.ExitButton, &QPushButton::clicked, this, &WorksheetWindow::exitProgram);
    CentreOnScreen(*this);
    fillFromProfile();
}

std::vector<std::string> WorksheetWindow::displayedNotesLines() const {
    return m_ui.Notes->displayedLines();
}

void WorksheetWindow::fillFromProfile() {
    m_ui.Notes->clear();
    for (QLineEdit* field : m_ui.Fields) {
        field->clear();
    }
    setWindowTitle(QString::fromStdString(m_profile.ProgramTitle));
    m_ui.Description->setPlainText(QString::fromStdString(m_profile.Description));
    for (std::size_t i = 0; i < m_profile.Indexes.size(); ++i) {
        SetRowCaption(m_ui, i, QString::fromStdString(m_profile.Indexes[i].FieldLabel));
    }
    loadPreviousData();
}

void WorksheetWindow::loadPreviousData() {
    // A damaged entries file is reported, and the worksheet still opens.
    RunGuarded(m_prompts, [this] { restoreEntries(); });
    applyRowVisibility();
}

void WorksheetWindow::restoreEntries() {
    const EntriesFile::Restored restored = m_entries.Restore(m_profile.FieldCount());
    for (std::size_t i = 0; i < restored.FieldTexts.size(); ++i) {
        m_ui.Fields[i]->setText(QString::fromStdString(restored.FieldTexts[i]));
    }
    update();
    if (restored.Malformed) {
        throw IoError(InvalidNumericInput);
    }
}

void WorksheetWindow::applyRowVisibility() {
    for (int k = 1; k <= WorksheetFieldCount; ++k) {
        const bool shown = RowShown(k, m_profile.FieldCount());
        const auto i = static_cast<std::size_t>(k - 1);
        m_ui.Labels[i]->setVisible(shown);
        m_ui.Fields[i]->setVisible(shown);
    }
}

void WorksheetWindow::saveCurrentData(const ScoreArray& scores) {
    m_entries.Save(scores);
}

void WorksheetWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        focusEntryRow();
    }
}

void WorksheetWindow::focusEntryRow() {
    if (m_ui.Fields[0]->text().isEmpty()) {
        m_ui.Fields[0]->setFocus();
        return;
    }
    raise();
    activateWindow();
    // The fields restored at start are those in use.
    const int count = m_profile.FieldCount();
    if (const std::optional<int> row = RowFocusedOnShow(count, count)) {
        m_ui.Fields[static_cast<std::size_t>(*row - 1)]->setFocus();
    }
}

void WorksheetWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    emit terminateRequested();
}

void WorksheetWindow::updateDescriptionScrollBar() {
    const bool scrolls = m_ui.Description->toPlainText().size() > DescriptionScrollLength;
    m_ui.Description->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn
                                                         : Qt::ScrollBarAlwaysOff);
}

void WorksheetWindow::clearData() {
    for (QLineEdit* field : m_ui.Fields) {
        field->clear();
    }
    m_ui.Notes->clear();
    m_entries.Clear();
    m_ui.Fields[0]->setFocus();
}

void WorksheetWindow::exitProgram() {
    if (UserConfirmsExit(m_prompts)) {
        emit terminateRequested();
    }
}

void WorksheetWindow::compute() {
    RunGuarded(m_prompts, [this] {
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < m_profile.Indexes.size(); ++i) {
            texts.push_back(m_ui.Fields[i]->text().toStdString());
        }
        const auto validated = ValidateScoreFields(texts, m_profile, RegionalDecimalSeparator());
        if (const auto* fault = std::get_if<FieldFault>(&validated)) {
            m_prompts.Warning(Prompts::WithBoxLineBreaks(fault->Message));
            m_ui.Fields[static_cast<std::size_t>(fault->Field)]->setFocus();
            return;
        }
        const ScoreArray& scores = std::get<ScoreArray>(validated);
        saveCurrentData(scores);
        const ComputedResults computed = ComputeIndexResults(scores, m_profile);
        for (const std::string& notice : computed.Notices) {
            m_prompts.Warning(notice);
        }
        showResults(computed.Results);
    });
}

void WorksheetWindow::showResults(const ResultArray& results) {
    if (m_results == nullptr) {
        if (!m_makeResults) {
            return;
        }
        m_results = &m_makeResults();
    }
    const ReportInput input{m_profile,
                            results,
                            UserNotesCaption,
                            m_ui.Notes->toPlainText().toStdString(),
                            m_results->holdsLines(),
                            RegionalDecimalSeparator(),
                            displayedNotesLines()};
    const std::vector<std::string> lines = ResultsReportLines(input);
    m_results->show();
    hide();
    m_results->appendReport(lines);
}
