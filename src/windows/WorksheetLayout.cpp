#include "windows/WorksheetLayout.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <vector>

#include "platform_qt/DesignedSize.h"
#include "platform_qt/Fonts.h"
#include "scoring/NotesCharacters.h"
#include "scoring/NotesLines.h"
#include "scoring/ResultsReport.h"
#include "windows/FieldLabel.h"
#include "windows/NotesTextEdit.h"
#include "windows/WindowControls.h"

namespace {

constexpr int NotesPixelHeight = 12;  // a notes line fits the 25-pixel field whole
constexpr int RowSpacing = 40;
constexpr int NotesCaptionRoom = 92;      // from the caption's left edge to the notes field
constexpr int NotesTextMargin = 2;        // pixels around the text of the notes
constexpr int DescriptionTextMargin = 4;  // the box's usual margin
constexpr int CaptionGap = 6;             // pixels between a row's caption and its field

QPlainTextEdit* makeDescription(QWidget& window) {
    auto* description = new WholeLinesTextEdit(DescriptionTextMargin, &window);
    description->setObjectName(QStringLiteral("descriptionBox"));
    description->setGeometry(12, 7, 768, 94);
    description->setReadOnly(true);
    description->setFocusPolicy(Qt::NoFocus);
    description->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    description->setAccessibleName(QStringLiteral("Program description"));
    // Drawn on the colour of a button, so in the colour of a button's text.
    QPalette palette = description->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    palette.setColor(QPalette::Text, palette.color(QPalette::ButtonText));
    description->setPalette(palette);
    return description;
}

void makeScoreRows(QWidget& panel, WorksheetControls& controls) {
    for (int k = 0; k < WorksheetFieldCount; ++k) {
        auto* label = new FieldLabel(&panel);
        label->setObjectName(QStringLiteral("scoreLabel%1").arg(k + 1));
        label->setGeometry(266, 28 + RowSpacing * k, 495, 16);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        controls.labels[static_cast<std::size_t>(k)] = label;
    }
    for (int k = 0; k < WorksheetFieldCount; ++k) {
        auto* field = new QLineEdit(&panel);
        field->setObjectName(QStringLiteral("scoreField%1").arg(k + 1));
        field->setGeometry(688, 24 + RowSpacing * k, 56, 24);
        // Read out as the field's label, and a click on it puts the cursor in the field.
        controls.labels[static_cast<std::size_t>(k)]->setBuddy(field);
        controls.fields[static_cast<std::size_t>(k)] = field;
    }
    // The fields are all alike: one font, fitted once.
    const QFont fieldFont =
        fontShowingWholeScores(*controls.fields[0], systemFont(ControlPixelHeight, true));
    for (QLineEdit* field : controls.fields) {
        field->setFont(fieldFont);
    }
}

NotesTextEdit* makeNotes(QWidget& window) {
    auto* notes = new NotesTextEdit(NotesMaxLength, NotesTextMargin, &window);
    notes->setHeights(NotesShortHeight, NotesTallHeight);
    notes->setObjectName(QStringLiteral("notesEdit"));
    notes->setAccessibleName(QStringLiteral("User's Notes"));
    notes->setGeometry(112, 110, 666, NotesShortHeight);
    QFont font = fixedPitchFont();
    font.setPixelSize(NotesPixelHeight);
    notes->setFont(font);
    notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    notes->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    notes->setTabChangesFocus(true);
    // The lines the box shows are the lines the report prints under the notes' heading.
    notes->setColumns(static_cast<int>(reportNotesColumns()), static_cast<int>(NotesTabColumns));
    return notes;
}

}  // namespace

WorksheetControls layOutWorksheet(QWidget& window, SizeRule sizeRule) {
    window.setFont(systemFont(ControlPixelHeight));
    window.resize(DesignedWorksheetSize);
    WorksheetControls controls;
    controls.description = makeDescription(window);

    QFrame* notesPanel = makePanel(&window, "notesPanel", {12, 106, 768, 33}, QFrame::Raised);
    controls.notesLabel = new QLabel(QString::fromStdString(UserNotesCaption), notesPanel);
    controls.notesLabel->setObjectName(QStringLiteral("notesLabel"));
    controls.notesLabel->setFont(fontFittingWidth(systemFont(ControlPixelHeight, true),
                                                  controls.notesLabel->text(), NotesCaptionRoom));
    controls.notesLabel->setGeometry(6, 8, NotesCaptionRoom, 16);

    makeScoreRows(*makePanel(&window, "scorePanel", {12, 143, 768, 346}, QFrame::Raised), controls);

    // Made after the panels so that, grown to its tall height, it lies over the score panel.
    controls.notes = makeNotes(window);
    controls.notesLabel->setBuddy(controls.notes);

    makePanel(&window, "buttonPanel", {12, 500, 768, 49}, QFrame::Sunken);
    const QFont buttonFont = systemFont(ControlPixelHeight, true);
    controls.computeButton = makeButton(&window, "computeButton", QStringLiteral("Compute"),
                                        {28, 506, 165, 37}, buttonFont);
    controls.clearButton = makeButton(&window, "clearButton", QStringLiteral("Clear Data "),
                                      {220, 506, 161, 37}, buttonFont);
    controls.exitButton =
        makeButton(&window, "exitButton", QStringLiteral("Exit"), {603, 506, 161, 37}, buttonFont);

    // The fields in use, the notes, the three buttons, and round again; hidden rows drop out.
    std::vector<QWidget*> tabCycle(controls.fields.begin(), controls.fields.end());
    tabCycle.insert(tabCycle.end(), {controls.notes, controls.computeButton, controls.clearButton,
                                     controls.exitButton});
    for (std::size_t i = 1; i < tabCycle.size(); ++i) {
        QWidget::setTabOrder(tabCycle[i - 1], tabCycle[i]);
    }

    giveDesignedSize(window, DesignedWorksheetSize, sizeRule);
    return controls;
}

void setRowCaption(const WorksheetControls& controls, std::size_t row, const QString& caption) {
    QLabel& label = *controls.labels[row];
    label.setText(caption);
    const int room = controls.fields[row]->x() - label.x() - CaptionGap;
    const QFont font = label.font();
    const QFont fitted = fontFittingWidth(font, caption, room);
    if (fitted.pixelSize() != font.pixelSize()) {
        label.setFont(fitted);
    }
}
