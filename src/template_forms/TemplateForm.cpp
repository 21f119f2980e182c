#include "template_forms/TemplateForm.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <optional>
#include <variant>

#include "platform/FileIo.h"
#include "platform/IoError.h"
#include "platform/Prompts.h"
#include "platform_qt/Fonts.h"
#include "platform_qt/RegionalSettings.h"
#include "platform_qt/TitleBar.h"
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
constexpr int WindowPixelHeight = 13;  // the labels and buttons fit their places at this size
constexpr int NotesPixelHeight = 12;   // a notes line fits the 25-pixel field whole
constexpr int RowSpacing = 40;
constexpr int NotesCaptionRoom = 92;      // from the caption's left edge to the notes field
constexpr int NotesTextMargin = 2;        // pixels around the text of the notes
constexpr int DescriptionTextMargin = 4;  // the box's usual margin

// Screen readers meet the worksheet as the program's main window (a frame), not as an
// unnamed area of some other window, which a plain widget would be.
QAccessibleInterface* AccessibleAsWindow(const QString& className, QObject* object) {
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
      m_entriesDirectory(std::move(entriesDirectory)) {
    setObjectName(QStringLiteral("frmTemplate"));
    [[maybe_unused]] static const bool announcedAsWindow =
        (QAccessible::installFactory(AccessibleAsWindow), true);
    setWindowIcon(ProgramIconOf(profile));
    setFont(SystemFont(WindowPixelHeight));
    setFixedSize(792, 573);
    BuildControls();
    if (UsesOwnTitleBars()) {
        AddTitleBarAbove(*this, TitleBarButtons::WindowMenuMinimiseClose);
    }
    CentreOnScreen(*this);
    FormCreate();
}

std::vector<std::string> TfrmTemplate::DisplayedNotesLines() const {
    return memoComments->DisplayedLines();
}

void TfrmTemplate::BuildControls() {
    m_fieldKeys = new ScoreFieldKeys(m_prompts, this);
    DescripFld = new WholeLinesTextEdit(DescriptionTextMargin, this);
    DescripFld->setObjectName(QStringLiteral("DescripFld"));
    DescripFld->setGeometry(12, 7, 768, 94);
    DescripFld->setReadOnly(true);
    DescripFld->setFocusPolicy(Qt::NoFocus);
    DescripFld->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    DescripFld->setAccessibleName(QStringLiteral("Program description"));
    // Drawn on the colour of a button, so in the colour of a button's text.
    QPalette descriptionPalette = DescripFld->palette();
    descriptionPalette.setColor(QPalette::Base, descriptionPalette.color(QPalette::Button));
    descriptionPalette.setColor(QPalette::Text, descriptionPalette.color(QPalette::ButtonText));
    DescripFld->setPalette(descriptionPalette);
    connect(DescripFld, &QPlainTextEdit::textChanged, this, &TfrmTemplate::DescripFldChange);

    Panel3 = MakePanel(this, "Panel3", {12, 106, 768, 33}, QFrame::Raised);
    lblComments = new QLabel(QStringLiteral("User's Notes:"), Panel3);
    lblComments->setObjectName(QStringLiteral("lblComments"));
    lblComments->setFont(FontFittingWidth(SystemFont(WindowPixelHeight, true), lblComments->text(),
                                          NotesCaptionRoom));
    lblComments->setGeometry(6, 8, NotesCaptionRoom, 16);

    Panel1 = MakePanel(this, "Panel1", {12, 143, 768, 346}, QFrame::Raised);
    for (int k = 0; k < WorksheetFieldCount; ++k) {
        const auto i = static_cast<std::size_t>(k);
        m_labels[i] = new QLabel(Panel1);
        m_labels[i]->setObjectName(QStringLiteral("Label%1").arg(k + 1));
        m_labels[i]->setGeometry(266, 28 + RowSpacing * k, 495, 16);
        m_labels[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    for (int k = 0; k < WorksheetFieldCount; ++k) {
        const auto i = static_cast<std::size_t>(k);
        m_fields[i] = new QLineEdit(Panel1);
        // The eighth field's name is spelled with a lower-case i.
        m_fields[i]->setObjectName(k == 7 ? QStringLiteral("txtinput8")
                                          : QStringLiteral("txtInput%1").arg(k + 1));
        m_fields[i]->setGeometry(688, 24 + RowSpacing * k, 56, 24);
        m_fieldKeys->Watch(*m_fields[i]);
        m_labels[i]->setBuddy(m_fields[i]);  // screen readers name the field by its label
    }
    // The fields are all alike: one font, fitted once.
    const QFont fieldFont =
        FontShowingWholeScores(*m_fields[0], SystemFont(WindowPixelHeight, true));
    for (QLineEdit* field : m_fields) {
        field->setFont(fieldFont);
    }

    // Created after the panels so that, grown to 70 pixels, it lies over Panel1.
    memoComments = new NotesTextEdit(NotesMaxLength, NotesTextMargin, this);
    memoComments->SetHeights(NotesShortHeight, NotesTallHeight);
    memoComments->setObjectName(QStringLiteral("memoComments"));
    memoComments->setAccessibleName(QStringLiteral("User's Notes"));
    memoComments->setGeometry(112, 110, 666, NotesShortHeight);
    QFont notesFont = FixedPitchFont();
    notesFont.setPixelSize(NotesPixelHeight);
    memoComments->setFont(notesFont);
    memoComments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoComments->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memoComments->setTabChangesFocus(true);
    lblComments->setBuddy(memoComments);

    pan1 = MakePanel(this, "pan1", {12, 500, 768, 49}, QFrame::Sunken);
    const QFont buttonFont = SystemFont(WindowPixelHeight, true);
    cmdCompute =
        MakeButton(this, "cmdCompute", QStringLiteral("Compute"), {28, 506, 165, 37}, buttonFont);
    btnclearData = MakeButton(this, "btnclearData", QStringLiteral("Clear Data "),
                              {220, 506, 161, 37}, buttonFont);
    ExitBtn = MakeButton(this, "ExitBtn", QStringLiteral("Exit"), {603, 506, 161, 37}, buttonFont);

    connect(cmdCompute, &QPushButton::clicked, this, &TfrmTemplate::cmdComputeClick);
    connect(btnclearData, &QPushButton::clicked, this, &TfrmTemplate::btnclearDataClick);
    connect(ExitBtn, &QPushButton::clicked, this, &TfrmTemplate::ExitBtnClick);

    // Fields 1 to 5, the notes, the three buttons, and round again; hidden rows drop out.
    std::vector<QWidget*> tabCycle(m_fields.begin(), m_fields.end());
    tabCycle.insert(tabCycle.end(), {memoComments, cmdCompute, btnclearData, ExitBtn});
    for (std::size_t i = 1; i < tabCycle.size(); ++i) {
        setTabOrder(tabCycle[i - 1], tabCycle[i]);
    }
}

void TfrmTemplate::FormCreate() {
    memoComments->clear();
    for (QLineEdit* field : m_fields) {
        field->clear();
    }
    setWindowTitle(QString::fromStdString(m_profile.ProgramTitle));
    DescripFld->setPlainText(QString::fromStdString(m_profile.Description));
    for (std::size_t i = 0; i < m_profile.FieldLabels.size(); ++i) {
        m_labels[i]->setText(QString::fromStdString(m_profile.FieldLabels[i]));
    }
    m_fieldCount = m_profile.FieldCount;
    m_storedFieldCount = m_profile.StoredFieldCount;
    LoadPreviousData();
}

void TfrmTemplate::LoadPreviousData() {
    // Scores a replacement left behind when the program was killed while writing.
    RemoveStaleTemporaries(m_entriesDirectory, m_profile.EntriesFileName);
    // A damaged entries file is reported, and the worksheet still opens.
    RunGuarded(m_prompts, [this] { RestoreEntries(); });
    ApplyRowVisibility();
}

void TfrmTemplate::RestoreEntries() {
    const std::optional<std::string> content = ReadRegularFile(EntriesPath(), MaxEntriesFileBytes);
    if (!content) {
        return;
    }
    const EntriesReading reading = ReadEntries(*content, RestoredFieldCount(m_storedFieldCount));
    for (std::size_t i = 0; i < reading.Values.size(); ++i) {
        m_fields[i]->setText(QString::fromStdString(RestoredFieldText(reading.Values[i])));
    }
    update();
    if (reading.Malformed) {
        throw IoError(InvalidNumericInput);
    }
}

void TfrmTemplate::ApplyRowVisibility() {
    for (int k = 1; k <= WorksheetFieldCount; ++k) {
        const bool shown = RowShown(k, m_fieldCount);
        const auto i = static_cast<std::size_t>(k - 1);
        m_labels[i]->setVisible(shown);
        m_fields[i]->setVisible(shown);
    }
}

void TfrmTemplate::SaveCurrentData(const ScoreArray& scores) {
    // The file is the program's own: a link found at its place is replaced, never followed.
    ReplaceFileContents(EntriesPath(), EntriesFileText(scores), LinkAtPath::Replace,
                        NewFileReaders::OwnerOnly);
}

std::string TfrmTemplate::EntriesPath() const {
    return EntriesFilePath(m_entriesDirectory, m_profile.EntriesFileName);
}

void TfrmTemplate::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        FormShow();
    }
}

void TfrmTemplate::FormShow() {
    if (m_fields[0]->text().isEmpty()) {
        m_fields[0]->setFocus();
        return;
    }
    raise();
    activateWindow();
    if (const std::optional<int> row = RowFocusedOnShow(m_storedFieldCount, m_fieldCount)) {
        m_fields[static_cast<std::size_t>(*row - 1)]->setFocus();
    }
}

void TfrmTemplate::closeEvent(QCloseEvent* event) {
    event->accept();
    emit terminateRequested();
}

void TfrmTemplate::DescripFldChange() {
    const bool scrolls = DescripFld->toPlainText().size() > DescriptionScrollLength;
    DescripFld->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn
                                                   : Qt::ScrollBarAlwaysOff);
}

void TfrmTemplate::btnclearDataClick() {
    for (QLineEdit* field : m_fields) {
        field->clear();
    }
    memoComments->clear();
    DeleteFileIfPresent(EntriesPath());
    RemoveStaleTemporaries(m_entriesDirectory, m_profile.EntriesFileName);
    m_fields[0]->setFocus();
}

void TfrmTemplate::ExitBtnClick() {
    if (UserConfirmsExit(m_prompts)) {
        emit terminateRequested();
    }
}

void TfrmTemplate::cmdComputeClick() {
    RunGuarded(m_prompts, [this] {
        std::array<std::string, ScoreFieldCount> texts;
        std::array<std::string, ScoreFieldCount> captions;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            texts[i] = m_fields[i]->text().toStdString();
            captions[i] = m_labels[i]->text().toStdString();
        }
        const auto validated =
            ValidateScoreFields(texts, captions, m_profile, m_prompts, RegionalDecimalSeparator());
        if (const auto* rejected = std::get_if<RejectedField>(&validated)) {
            m_fields[static_cast<std::size_t>(rejected->Index)]->setFocus();
            return;
        }
        const ScoreArray& scores = std::get<ScoreArray>(validated);
        SaveCurrentData(scores);
        ShowResults(ComputeIndexResults(scores, m_profile, m_prompts));
    });
}

void TfrmTemplate::ShowResults(const ResultArray& results) {
    if (m_results == nullptr) {
        if (!m_makeResults) {
            return;
        }
        m_results = &m_makeResults();
    }
    const ReportInput input{m_profile,
                            results,
                            lblComments->text().toStdString(),
                            DisplayedNotesLines(),
                            m_results->HoldsLines(),
                            RegionalDecimalSeparator()};
    const std::vector<std::string> lines = ResultsReportLines(input);
    m_results->show();
    hide();
    m_results->setWindowTitle(QStringLiteral("Results viewer: ") +
                              QString::fromStdString(m_profile.ProgramTitle));
    m_results->AppendLines(lines);
}
