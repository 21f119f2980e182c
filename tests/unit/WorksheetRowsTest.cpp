/*
 * Checks how a worksheet's field counts decide which of eight rows show, what count is restored
 * and which row gets focus. Each table row sets a shown and a stored count, which may differ, and
 * tests all three answers together.
 */
#include "scoring/WorksheetRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The rows shown, as a string of the eight: "1" shown, "." hidden.
std::string shownRows(int fieldCount) {
    std::string rows;
    // Rows count from 1, so a field count of 5 gives "11111...".
    for (int row = 1; row <= 8; ++row) {
        rows += rowShown(row, fieldCount) ? '1' : '.';
    }
    return rows;
}

TEST(WorksheetRows, RowsShownRestoredAndFocused) {
    const struct {
        const char* name;
        int fieldCount;
        int storedFieldCount;
        std::string shown;
        int restored;
        std::optional<int> focused;
    } rows[] = {
        {"the programs' five: the fifth, the next row hidden", 5, 5, "11111...", 5, 5},
        {"three stored of five shown: the next", 5, 3, "11111...", 3, 4},
        {"four shown and stored", 4, 4, "1111....", 4, 4},
        {"six stored of five shown: the sixth", 5, 6, "11111...", 6, 6},
        {"seven: the eighth row stays hidden", 7, 7, "1111111.", 7, 7},
        {"all eight: the eighth row shows", 8, 8, "11111111", 8, std::nullopt},
        {"none stored", 5, 0, "11111...", 0, std::nullopt},
        {"more than eight stored reads seven", 5, 9, "11111...", 7, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(shownRows(row.fieldCount), row.shown);
        EXPECT_EQ(restoredFieldCount(row.storedFieldCount), row.restored);
        // The stored count goes first, unlike in the table; both are int, so a swap would still
        // compile. With 3 stored of 5 shown, focus goes to row 4.
        EXPECT_EQ(rowFocusedOnShow(row.storedFieldCount, row.fieldCount), row.focused);
    }
}

}  // namespace
