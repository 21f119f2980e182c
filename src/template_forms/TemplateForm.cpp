/*
 * Takes the scores from the worksheet to a finished report. At start-up the labels, description
 * and stored entries are filled in, and the rows that do not apply are hidden. Compute reads the
 * fields, validates them, saves the scores, computes the results and hands the report lines to the
 * viewer, which then takes the worksheet's place on screen. A rejected field stops that chain
 * before anything is saved. The viewer is made through a callback at the first report and reused
 * afterwards, so the callback must be set before Compute can show anything.
 */
#include "template_forms/TemplateForm.h"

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
#include "template/Metrics_Papers.h"
#include "template/ResultsReport.h"
#include "template/WorksheetRows.h"
#include "template_forms/ExitQuestion.h"
#include "template_forms/NotesField.h"
#include "template_forms/ScoreFieldKeys.h"
#include "template_forms/TemplateResults.h"
#include "template_forms/WindowControls.h"

namespace {

constexpr int DescriptionScrollLength = 550;  // characters beyond which the box scrolls

// Screen readers meet the worksheet as the program's main window (a frame), not as an
// unnamed area of some other window, which a plain widget would be.
QAccessibleInterface* AccessibleAsWindow(const QString& className, QObject* object) {
    // Qt offers the factory other objects too; a null answer leaves those to its other factories.
    // The isWidgetType test is what makes the cast below valid.
    if (className == QLatin1String("TfrmTemplate") && object != nullptr && object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    }
    return nullptr;
}

}  // namespace

TfrmTemplate::TfrmTemplate(const ScaleProfile& profile, Prompts& prompts,
                           std::string entriesDirectory, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_profile(profile),
      m_prompts(prompts),
      m_entries(std::move(entriesDirectory), profile.EntriesFileName) {
    setObjectName(QStringLiteral("frmTemplate"));
    // A static initialiser runs once, so the factory is installed a single time however many
    // worksheets are made. The comma expression only supplies a value to initialise with.
    [[maybe_unused]] static const bool announcedAsWindow =
        (QAccessible::installFactory(AccessibleAsWindow), true);
    setWindowIcon(ProgramIconOf(profile));
    m_ui = LayOutWorksheet(*this);
    m_fieldKeys = new ScoreFieldKeys(m_prompts, this);
    for (QLineEdit* field : m_ui.Fields) {
        m_fieldKeys->Watch(*field);
    }
    // Connected before FormCreate sets the description, so that first text already decides whether
    // the scroll bar shows.
    connect(m_ui.DescripFld, &QPlainTextEdit::textChanged, this, &TfrmTemplate::DescripFldChange);
    connect(m_ui.cmdCompute, &QPushButton::clicked, this, &TfrmTemplate::cmdComputeClick);
    connect(m_ui.btnclearData, &QPushButton::clicked, this, &TfrmTemplate::btnclearDataClick);
    connect(m_ui.ExitBtn, &QPushButton::clicked, this, &TfrmTemplate::ExitBtnClick);
    CentreOnScreen(*this);
    // Comes last because it fills the controls and restores the entries, which needs m_ui and
    // m_entries ready.
    FormCreate();
}

std::vector<std::string> TfrmTemplate::DisplayedNotesLines() const {
    return m_ui.memoComments->DisplayedLines();
}

void TfrmTemplate::FormCreate() {
    m_ui.memoComments->clear();
    for (QLineEdit* field : m_ui.Fields) {
        field->clear();
    }
    setWindowTitle(QString::fromStdString(m_profile.ProgramTitle));
    m_ui.DescripFld->setPlainText(QString::fromStdString(m_profile.Description));
    // The profile may have fewer labels than there are rows, but not more: the index goes straight
    // into the label controls.
    for (std::size_t i = 0; i < m_profile.FieldLabels.size(); ++i) {
        m_ui.Labels[i]->setText(QString::fromStdString(m_profile.FieldLabels[i]));
    }
    // Both counts must be set before LoadPreviousData: the restore asks for m_storedFieldCount
    // entries, and the row visibility depends on m_fieldCount. Until here they are zero.
    m_fieldCount = m_profile.FieldCount;
    m_storedFieldCount = m_profile.StoredFieldCount;
    LoadPreviousData();
}

void TfrmTemplate::LoadPreviousData() {
    // A damaged entries file is reported, and the worksheet still opens.
    RunGuarded(m_prompts, [this] { RestoreEntries(); });
    ApplyRowVisibility();
}

// Puts what could be read into the fields first and reports damage afterwards, so the entries that
// were restored stay on screen. The exception ends in the RunGuarded of LoadPreviousData, which
// then still sets the row visibility.
void TfrmTemplate::RestoreEntries() {
    const EntriesFile::Restored restored = m_entries.Restore(m_storedFieldCount);
    for (std::size_t i = 0; i < restored.FieldTexts.size(); ++i) {
        m_ui.Fields[i]->setText(QString::fromStdString(restored.FieldTexts[i]));
    }
    update();
    if (restored.Malformed) {
        throw IoError(InvalidNumericInput);
    }
}

void TfrmTemplate::ApplyRowVisibility() {
    // Rows are numbered from 1 and the controls from 0, so row 1 is Labels[0] and Fields[0].
    for (int k = 1; k <= WorksheetFieldCount; ++k) {
        const bool shown = RowShown(k, m_fieldCount);
        const auto i = static_cast<std::size_t>(k - 1);
        m_ui.Labels[i]->setVisible(shown);
        m_ui.Fields[i]->setVisible(shown);
    }
}

void TfrmTemplate::SaveCurrentData(const ScoreArray& scores) {
    m_entries.Save(scores);
}

void TfrmTemplate::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous event comes from the window system, for example when a minimised window is
    // restored; the focus then stays where the user left it. A show by the program, including the
    // return from the viewer, goes through FormShow.
    if (!event->spontaneous()) {
        FormShow();
    }
}

// An empty first field means entry starts at the top. Otherwise the window is brought forward and
// RowFocusedOnShow picks a row, counted from 1; without a row the focus is left alone.
void TfrmTemplate::FormShow() {
    if (m_ui.Fields[0]->text().isEmpty()) {
        m_ui.Fields[0]->setFocus();
        return;
    }
    raise();
    activateWindow();
    if (const std::optional<int> row = RowFocusedOnShow(m_storedFieldCount, m_fieldCount)) {
        m_ui.Fields[static_cast<std::size_t>(*row - 1)]->setFocus();
    }
}

// Closing the window ends the program without the question that the Exit button asks.
void TfrmTemplate::closeEvent(QCloseEvent* event) {
    event->accept();
    emit terminateRequested();
}

void TfrmTemplate::DescripFldChange() {
    // The limit itself still fits: 550 characters show no scroll bar, 551 do.
    const bool scrolls = m_ui.DescripFld->toPlainText().size() > DescriptionScrollLength;
    m_ui.DescripFld->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn
                                                        : Qt::ScrollBarAlwaysOff);
}

// Clears the stored entries along with the fields and notes. Reports already in the viewer are not
// touched.
void TfrmTemplate::btnclearDataClick() {
    for (QLineEdit* field : m_ui.Fields) {
        field->clear();
    }
    m_ui.memoComments->clear();
    m_entries.Clear();
    m_ui.Fields[0]->setFocus();
}

void TfrmTemplate::ExitBtnClick() {
    if (UserConfirmsExit(m_prompts)) {
        emit terminateRequested();
    }
}

void TfrmTemplate::cmdComputeClick() {
    RunGuarded(m_prompts, [this] {
        std::array<std::string, ScoreFieldCount> texts;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            texts[i] = m_ui.Fields[i]->text().toStdString();
        }
        const auto validated = ValidateScoreFields(texts, m_profile.FieldLabels, m_profile,
                                                   m_prompts, RegionalDecimalSeparator());
        // The rejected index counts from 0, unlike the row numbers, so it is used as it stands.
        // Returning here leaves the stored entries and the viewer unchanged.
        if (const auto* rejected = std::get_if<RejectedField>(&validated)) {
            m_ui.Fields[static_cast<std::size_t>(rejected->Index)]->setFocus();
            return;
        }
        const ScoreArray& scores = std::get<ScoreArray>(validated);
        // Saved before the computation, so the entries are kept even if computing or reporting
        // fails. If the save itself throws, no report is made.
        SaveCurrentData(scores);
        ShowResults(ComputeIndexResults(scores, m_profile, m_prompts));
    });
}

void TfrmTemplate::ShowResults(const ResultArray& results) {
    // The viewer is made once and its address kept, so the maker must return an object that
    // outlives its use here. Without a maker the method ends with the worksheet still showing.
    if (m_results == nullptr) {
        if (!m_makeResults) {
            return;
        }
        m_results = &m_makeResults();
    }
    // HoldsLines is asked before the new report is appended, so it tells of earlier text only. The
    // input refers to the profile and results without copying them, which is enough because the
    // lines are built at once.
    const ReportInput input{m_profile,
                            results,
                            UserNotesCaption,
                            DisplayedNotesLines(),
                            m_results->HoldsLines(),
                            RegionalDecimalSeparator()};
    const std::vector<std::string> lines = ResultsReportLines(input);
    // The viewer is shown before the worksheet is hidden, so the program is not left without a
    // visible window in between.
    m_results->show();
    hide();
    m_results->AppendReport(lines);
}
