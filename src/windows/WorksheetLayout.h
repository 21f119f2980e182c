#pragma once
// The worksheet's appearance: the description, the notes with their caption, the score rows
// and the three buttons at their places, in the fonts that fit them and in their Tab order.
// The window connects the controls; nothing made here reacts to the user beyond what each
// control does on its own.

#include <array>
#include <cstddef>

#include <QSize>
#include <QString>

#include "platform_qt/DesignedSize.h"
#include "scoring/WorksheetRows.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class NotesTextEdit;

// The controls the window reads and connects. The panels behind them are children of the
// window found by their names.
struct WorksheetControls {
    QPlainTextEdit* description = nullptr;
    QLabel* notesLabel = nullptr;
    NotesTextEdit* notes = nullptr;
    std::array<QLabel*, WorksheetFieldCount> labels{};
    std::array<QLineEdit*, WorksheetFieldCount> fields{};
    QPushButton* computeButton = nullptr;
    QPushButton* clearButton = nullptr;
    QPushButton* exitButton = nullptr;
};

constexpr int NotesShortHeight = 25;  // pixels: one line
constexpr int NotesTallHeight = 70;   // pixels: grown over the score panel while typed in

constexpr QSize DesignedWorksheetSize(792, 573);  // pixels, inside the window's frame

// Gives `window` its font, its designed size by the rule of the display (see DesignedSize.h)
// and the worksheet's controls; the rows' captions and the texts are left empty for the
// profile.
WorksheetControls layOutWorksheet(QWidget& window, SizeRule sizeRule = sizeRuleOfDisplay());

// Gives row `row` (0-based) its caption, in a smaller font where the window's does not show
// it whole before the row's score field.
void setRowCaption(const WorksheetControls& controls, std::size_t row, const QString& caption);
