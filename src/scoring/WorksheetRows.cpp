/*
 * Pure arithmetic on row numbers that start at 1, with the last row treated apart.
 */
#include "scoring/WorksheetRows.h"

#include <algorithm>

bool rowShown(int row, int fieldCount) {
    return row < WorksheetFieldCount ? fieldCount >= row : fieldCount == row;
}

int restoredFieldCount(int storedFieldCount) {
    return storedFieldCount == WorksheetFieldCount
               ? WorksheetFieldCount
               : std::clamp(storedFieldCount, 0, WorksheetFieldCount - 1);
}

std::optional<int> rowFocusedOnShow(int storedFieldCount, int fieldCount) {
    const int n = storedFieldCount;
    if (n < 1 || n > WorksheetFieldCount - 1) {
        return std::nullopt;
    }
    // Three restored of five give row 4; three of three give row 3.
    return rowShown(n + 1, fieldCount) ? n + 1 : n;
}
