#pragma once
// The worksheet's rows as a profile uses them: which of the eight rows show, how many
// leading fields the entries file restores, and which field has the keyboard when the
// worksheet shows again with its first field filled.

#include <optional>

constexpr int WorksheetFieldCount = 8;  // score rows of the worksheet, shown or hidden

// Rows 1 to `fieldCount` show; the eighth row only when all eight are in use.
bool rowShown(int row, int fieldCount);

// The leading fields the entries file restores: all eight, or at most seven.
int restoredFieldCount(int storedFieldCount);

// The row (1 to 8) whose field gets the keyboard: the one after the restored fields, or the
// last restored one where the next row is hidden; none unless 1 to 7 fields are restored.
std::optional<int> rowFocusedOnShow(int storedFieldCount, int fieldCount);
