/*
 * Exercises TListRowStore, a store of rows with a fixed number of text cells and a checked flag
 * per row. Rows are appended short and long, replaced many times, removed and reordered, and the
 * test checks its byte accounting. Cells past the column count, or rows past the end, read empty.
 */
#include "listview/commonlistviewrowstore.h"

#include <gtest/gtest.h>

namespace orva {
namespace {

TEST(ListRowStoreTest, KeepsCellsThroughReplaceRemovePermuteAndCompaction)
{
    TListRowStore store(3);
    for (int i = 0; i < 10; ++i)
        store.Append({"r" + std::to_string(i), std::string(i, 'x'), ""}, i % 2 == 0);
    store.Append({"only"}); // missing cells read empty
    store.Append({"a", "b", "c", "ignored"});
    ASSERT_EQ(store.RowCount(), 12);
    EXPECT_EQ(store.Cells(10), (std::vector<std::string>{"only", "", ""}));
    EXPECT_EQ(store.Cells(11), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(store.Cell(11, 3), "");
    EXPECT_EQ(store.Cell(12, 0), "");

    // replacing rows many times reclaims the old bytes without touching the others
    for (int round = 0; round < 50; ++round)
        store.Replace(3, {"new" + std::to_string(round), "yy", std::string("a\0b", 3)});
    // The cell written with an embedded NUL byte reads back as "ab". Replace leaves the checked
    // flags as appended: odd row 3 unchecked, even row 4 checked.
    EXPECT_EQ(store.Cells(3), (std::vector<std::string>{"new49", "yy", "ab"}));
    EXPECT_FALSE(store.Checked(3));
    EXPECT_TRUE(store.Checked(4));
    EXPECT_EQ(store.Cell(9, 1), std::string(9, 'x'));
    // After fifty replacements the store stays under 4096 bytes, so the old cell bytes are
    // reclaimed rather than piling up.
    EXPECT_LT(store.MemoryBytes(), 4096u);

    store.Remove(0);
    EXPECT_EQ(store.Cell(0, 0), "r1");
    // Permute lists old indexes in their new order. After the removal the "a","b","c" row sits at
    // old index 10, so it moves to row 0 and "r1" moves to row 1.
    store.Permute({10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(store.Cell(0, 0), "a");
    EXPECT_EQ(store.Cell(1, 0), "r1");

    std::size_t text = 0;
    for (int row = 0; row < store.RowCount(); ++row)
        for (int cell = 0; cell < 3; ++cell)
            text += store.Cell(row, cell).size();
    // TextBytes must equal the sum of every readable cell's length.
    EXPECT_EQ(store.TextBytes(), text);
}

} // namespace
} // namespace orva
