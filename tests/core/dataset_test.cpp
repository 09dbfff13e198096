/*
 * Tests orva::Dataset. A Dataset is a fixed set of named, typed columns over rows of optional text
 * cells (std::nullopt is null). It has a cursor (First/Next/Prior/Last/MoveTo, with Bof and Eof)
 * over the rows that the filter and sort order leave visible. Reads convert text at read time:
 * AsInteger, AsFloat, AsDateTime and AsBoolean, and an unreadable value raises OrvaError naming
 * the field and the value. The tests cover typed reads, field lookup, row shape, cursor moves,
 * editing under filter and sort, Locate, multi-key stable sorting, and copying by Clone and
 * assignment.
 */
#include "orva/dataset.h"
#include "orva/error.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using orva::Dataset;
using orva::DateTime;
using orva::OrvaError;

namespace {

using Type = Dataset::ColumnType;
using Cell = Dataset::Cell;

// Walks the cursor from First until Eof, so afterwards the cursor sits past the last visible row.
// Null cells show as "<null>" so they differ from "".
std::vector<std::string> column(Dataset &ds, const char *name)
{
    std::vector<std::string> out;
    for (ds.First(); !ds.Eof(); ds.Next())
        out.push_back(ds.FieldByName(name).IsNull() ? "<null>" : ds.FieldByName(name).AsString());
    return out;
}

// The single column has a mixed-case name, so callers can test case-insensitive lookup by spelling
// it in another case.
Dataset oneCell(Type type, Cell value)
{
    Dataset ds({{"值Value", type}});
    ds.AppendRow({std::move(value)});
    return ds;
}

// ---------------------------------------------------------------------------------------------
// Typed reads

struct ReadCase
{
    Cell cell;
    // Run against the field of the single row; it holds the EXPECTs for that cell.
    std::function<void(const orva::Field &)> check;
    const char *label;
};

TEST(DatasetRead, TypedReads)
{
    // Every cell sits in a Text column, so these show conversions done at read time whatever the
    // declared type. "12.60" rounds to 13. 9007199254740993 is 2^53+1, which a double cannot hold
    // exactly, so it must be read as an integer. Null reads as empty, zero, the empty date or
    // false. The zero date reads as the empty date. Empty text also reads as the empty date but
    // stays non-null.
    const std::vector<ReadCase> cases = {
        {"42", [](const orva::Field &f) { EXPECT_EQ(f.AsInteger(), 42); }, "integer"},
        {" 7 ", [](const orva::Field &f) { EXPECT_EQ(f.AsInteger(), 7); }, "blanks around"},
        {"-5", [](const orva::Field &f) { EXPECT_EQ(f.AsInteger(), -5); }, "negative"},
        {"9007199254740993", [](const orva::Field &f) { EXPECT_EQ(f.AsInteger(), 9007199254740993LL); }, "exact 64-bit"},
        {"12.60", [](const orva::Field &f) { EXPECT_EQ(f.AsInteger(), 13); }, "decimal rounds"},
        {"", [](const orva::Field &f) { EXPECT_EQ(f.AsInteger(), 0); EXPECT_EQ(f.AsFloat(), 0.0); }, "empty"},
        {std::nullopt,
         [](const orva::Field &f) {
             EXPECT_TRUE(f.IsNull());
             EXPECT_EQ(f.AsString(), "");
             EXPECT_EQ(f.AsInteger(), 0);
             EXPECT_EQ(f.AsFloat(), 0.0);
             EXPECT_TRUE(f.AsDateTime().IsEmptyDate());
             EXPECT_FALSE(f.AsBoolean());
         },
         "null"},
        {"1.5", [](const orva::Field &f) { EXPECT_DOUBLE_EQ(f.AsFloat(), 1.5); }, "float"},
        {"-2e3", [](const orva::Field &f) { EXPECT_DOUBLE_EQ(f.AsFloat(), -2000.0); }, "exponent"},
        {"2024-02-29 10:11:12",
         [](const orva::Field &f) { EXPECT_EQ(f.AsDateTime().ToString(), "2024-02-29 10:11:12"); }, "date"},
        {"0000-00-00 00:00:00", [](const orva::Field &f) { EXPECT_TRUE(f.AsDateTime().IsEmptyDate()); }, "zero date"},
        {"", [](const orva::Field &f) { EXPECT_TRUE(f.AsDateTime().IsEmptyDate()); EXPECT_FALSE(f.IsNull()); }, "empty date"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        Dataset ds = oneCell(Type::Text, c.cell);
        // The lower-case spelling of the column name still finds it.
        c.check(ds.FieldByName("值value"));
    }
}

TEST(DatasetRead, BooleanReads)
{
    // Any nonzero number and "true" in any case are true; "yes", empty text and null are false.
    // Blanks around "1" are ignored.
    const std::vector<std::pair<Cell, bool>> cases = {
        {"1", true},   {"true", true}, {"TRUE", true}, {"-1", true},   {"2.5", true},      {" 1 ", true},
        {"0", false},  {"0.0", false}, {"false", false}, {"", false}, {std::nullopt, false}, {"yes", false},
    };
    for (const auto &[cell, expected] : cases) {
        Dataset ds = oneCell(Type::Integer, cell);
        // value_or puts "<null>" in the failure message for the null case.
        EXPECT_EQ(ds.FieldAt(0).AsBoolean(), expected) << cell.value_or("<null>");
    }
}

// Unreadable text raises a message that names the field and the value.
TEST(DatasetRead, UnreadableTextRaisesNamingFieldAndValue)
{
    // Each text is paired with the read that must refuse it: trailing junk in "12x", a comma in
    // "1,5", "nan", a 29 February in a non-leap year, and a word instead of a date.
    const std::vector<std::pair<const char *, std::function<void(const orva::Field &)>>> cases = {
        {"abc", [](const orva::Field &f) { (void)f.AsInteger(); }},
        {"12x", [](const orva::Field &f) { (void)f.AsInteger(); }},
        {"nan", [](const orva::Field &f) { (void)f.AsFloat(); }},
        {"1,5", [](const orva::Field &f) { (void)f.AsFloat(); }},
        {"2023-02-29", [](const orva::Field &f) { (void)f.AsDateTime(); }},
        {"yesterday", [](const orva::Field &f) { (void)f.AsDateTime(); }},
    };
    for (const auto &[text, read] : cases) {
        Dataset ds = oneCell(Type::Text, text);
        try {
            // Looked up in upper case, yet the message must quote the declared name "值Value" and
            // the value in single quotes.
            read(ds.FieldByName("值VALUE"));
            ADD_FAILURE() << "no error for " << text;
        } catch (const OrvaError &e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("值Value"), std::string::npos) << message;
            EXPECT_NE(message.find(std::string("'") + text + "'"), std::string::npos) << message;
        }
    }
}

TEST(DatasetRead, FieldLookupIsCaseInsensitiveAndUnknownFieldRaises)
{
    Dataset ds({{"ShopID", Type::Integer}, {"店铺名称Abc", Type::Text}});
    ds.AppendRow({"5", "总店"});
    // Matching is whole-name only: the bare prefix "店铺名称" gives -1 rather than a partial hit.
    EXPECT_EQ(ds.FieldIndex("SHOPID"), 0);
    EXPECT_EQ(ds.FieldIndex("店铺名称aBC"), 1);
    EXPECT_EQ(ds.FieldIndex("店铺名称"), -1);
    EXPECT_TRUE(ds.HasField("shopid"));
    EXPECT_EQ(ds.FieldByName("店铺名称abc").AsString(), "总店");
    // Name() returns the declared spelling, not the one used to look it up.
    EXPECT_EQ(ds.FieldByName("shopId").Name(), "ShopID");
    try {
        ds.FieldByName("ShopName");
        FAIL();
    } catch (const OrvaError &e) {
        EXPECT_NE(std::string(e.what()).find("ShopName"), std::string::npos);
    }
    // FieldAt and ColumnAt check their index: 2 is past two columns, and -1 is refused too.
    EXPECT_THROW(ds.FieldAt(2), OrvaError);
    EXPECT_THROW(ds.ColumnAt(-1), OrvaError);
}

// ---------------------------------------------------------------------------------------------
// Structure and rows

TEST(DatasetRows, ShortRowsArePaddedLongRowsRefusedColumnsFixedOnceRowsExist)
{
    Dataset ds({{"A", Type::Text}, {"B", Type::Text}});
    // A short row is padded with nulls to the column count. A long row raises and adds nothing, so
    // the count stays 1. Columns cannot be added once a row exists.
    ds.AppendRow({"a"});
    EXPECT_TRUE(ds.FieldByName("B").IsNull());
    EXPECT_EQ(ds.PhysicalRow(0).size(), 2u);
    EXPECT_THROW(ds.AppendRow({"1", "2", "3"}), OrvaError);
    EXPECT_EQ(ds.PhysicalRowCount(), 1);
    EXPECT_THROW(ds.AddColumn({"C", Type::Text}), OrvaError);
    EXPECT_THROW(ds.PhysicalRow(1), OrvaError);

    Dataset built;
    // A default-built dataset takes columns through AddColumn as long as it has no rows yet.
    built.AddColumn({"X", Type::Integer});
    built.AppendRow({"3"});
    EXPECT_EQ(built.FieldByName("x").AsInteger(), 3);
}

// ---------------------------------------------------------------------------------------------
// Cursor

TEST(DatasetCursor, EmptyDatasetIsSafeToWalk)
{
    // With no rows the cursor sits at RecNo -1 with Bof and Eof both true. Moves do nothing,
    // fields read as null, edits raise, Locate finds nothing, and Sort runs without error.
    Dataset ds({{"A", Type::Text}});
    EXPECT_TRUE(ds.IsEmpty());
    EXPECT_EQ(ds.RecordCount(), 0);
    EXPECT_EQ(ds.RecNo(), -1);
    EXPECT_TRUE(ds.Eof());
    EXPECT_TRUE(ds.Bof());
    ds.First();
    ds.Next();
    ds.Prior();
    ds.Last();
    ds.MoveTo(5);
    EXPECT_TRUE(ds.Eof());
    EXPECT_TRUE(ds.Bof());
    EXPECT_EQ(ds.CurrentPhysicalRow(), -1);
    // No current row: fields read as null rather than touching a row that is not there.
    EXPECT_TRUE(ds.FieldByName("A").IsNull());
    EXPECT_EQ(ds.FieldByName("A").AsString(), "");
    EXPECT_THROW(ds.SetFieldValue("A", "x"), OrvaError);
    EXPECT_THROW(ds.DeleteCurrent(), OrvaError);
    EXPECT_FALSE(ds.Locate("A", {"x"}));
    ds.Sort("A desc");
    EXPECT_TRUE(ds.IsEmpty());

    Dataset noColumns;
    EXPECT_TRUE(noColumns.IsEmpty());
    EXPECT_EQ(noColumns.FieldCount(), 0);
}

TEST(DatasetCursor, WalksForwardAndBackward)
{
    Dataset ds({{"N", Type::Integer}});
    for (const char *n : {"1", "2", "3"})
        ds.AppendRow({n});
    EXPECT_EQ(ds.RecNo(), 0); // a new dataset is on its first row
    EXPECT_TRUE(ds.Bof());
    EXPECT_FALSE(ds.Eof());
    // column() leaves the cursor past the end, which the next checks rely on.
    EXPECT_EQ(column(ds, "N"), (std::vector<std::string>{"1", "2", "3"}));

    // Next past the last row sets Eof and stays on the last row.
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_EQ(ds.FieldByName("N").AsInteger(), 3);

    std::vector<long long> backwards;
    // Prior from row 0 sets Bof and stays on row 0, so the loop collects 3, 2, 1 and stops.
    for (ds.Last(); !ds.Bof(); ds.Prior())
        backwards.push_back(ds.FieldByName("N").AsInteger());
    EXPECT_EQ(backwards, (std::vector<long long>{3, 2, 1}));
    EXPECT_EQ(ds.RecNo(), 0);

    ds.MoveTo(1);
    EXPECT_FALSE(ds.Bof());
    EXPECT_FALSE(ds.Eof());
    EXPECT_EQ(ds.FieldByName("N").AsInteger(), 2);
    // MoveTo clamps to the visible range: 99 goes to the last row (2) and -4 to the first (0).
    ds.MoveTo(99);
    EXPECT_EQ(ds.RecNo(), 2);
    ds.MoveTo(-4);
    EXPECT_EQ(ds.RecNo(), 0);
}

// ---------------------------------------------------------------------------------------------
// Editing

TEST(DatasetEdit, SetAndDeleteKeepVisibleRowsConsistent)
{
    Dataset ds({{"ID", Type::Integer}, {"Kind", Type::Text}});
    for (int i = 1; i <= 6; ++i)
        ds.AppendRow({std::to_string(i), i % 2 ? "odd" : "even"});
    // The filter leaves IDs 2, 4 and 6 visible.
    ds.SetFilter("Kind = 'even'");
    ds.SetFiltered(true);
    EXPECT_EQ(column(ds, "ID"), (std::vector<std::string>{"2", "4", "6"}));

    ds.First();
    ds.Next(); // ID 4
    // Removes the physical row, not just the visible one: six rows become five.
    ds.DeleteCurrent();
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 6); // the next row becomes current
    EXPECT_EQ(ds.PhysicalRowCount(), 5);
    EXPECT_EQ(column(ds, "ID"), (std::vector<std::string>{"2", "6"}));

    ds.Last();
    // With no next row the cursor falls back to the new last visible row, ID 2.
    ds.DeleteCurrent(); // deleting the last row moves to the new last row
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 2);
    // Field names are case-insensitive here too, and std::nullopt stores a null.
    ds.SetFieldValue("kind", std::nullopt);
    EXPECT_TRUE(ds.FieldByName("Kind").IsNull());
    ds.SetFieldValue("ID", "22");
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 22);
    EXPECT_THROW(ds.SetFieldValue("Nope", "1"), OrvaError);

    ds.SetFiltered(false);
    // With the filter off, the rows come back in physical order, and the edit turned ID 2 into 22.
    EXPECT_EQ(column(ds, "ID"), (std::vector<std::string>{"1", "22", "3", "5"}));
    ds.First();
    // Deleting from the first row repeatedly, each time with the next row becoming current,
    // empties the dataset.
    while (!ds.IsEmpty())
        ds.DeleteCurrent();
    EXPECT_EQ(ds.PhysicalRowCount(), 0);
    EXPECT_TRUE(ds.Eof());
}

TEST(DatasetEdit, AppendRespectsFilterAndSortOrder)
{
    Dataset ds({{"ID", Type::Integer}, {"Kind", Type::Text}});
    ds.AppendRow({"5", "a"});
    ds.AppendRow({"1", "a"});
    // Sorting by ID with a filter on Kind 'a'; the rows appended next must join that view.
    ds.Sort("ID");
    ds.SetFilter("Kind = 'a'");
    ds.SetFiltered(true);
    ds.Last(); // on ID 5
    // Rows appended later are placed by the sort order and tested against the filter. ID 2 'b' is
    // stored but hidden, so five physical rows show as 1, 3, 3, 5.
    ds.AppendRow({"3", "a"});
    ds.AppendRow({"2", "b"});
    ds.AppendRow({"3", "a"});
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 5); // the current row stays current
    EXPECT_EQ(ds.PhysicalRowCount(), 5);
    EXPECT_EQ(column(ds, "ID"), (std::vector<std::string>{"1", "3", "3", "5"}));
}

// ---------------------------------------------------------------------------------------------
// Locate

TEST(DatasetLocate, FindsByOneOrMoreFields)
{
    Dataset ds({{"ID", Type::Integer}, {"Name", Type::Text}, {"Price", Type::Float}, {"Day", Type::DateTime}});
    ds.AppendRow({"1", "Tea", "9.5", "2024-01-05"});
    ds.AppendRow({"2", "tea cup", "12", std::nullopt});
    ds.AppendRow({"3", "Teapot", "12.00", "2024-02-01 10:00:00"});
    ds.AppendRow({"4", std::nullopt, "0", "2024-02-01"});

    struct Case
    {
        const char *fields;
        std::vector<std::string> values;
        bool caseInsensitive;
        bool partial;
        // 0 stands for "not found"; otherwise the ID of the row Locate should land on.
        int expectedId; // 0: not found
    };
    // Without flags, matching is exact and case-sensitive. partial is a prefix match ("Tea" finds
    // row 1, "tea" finds row 2). Number columns compare by value ("12" and "12.00" both match, and
    // the first, ID 2, wins). Date columns compare as dates ("2024-2-1" is row 4, not row 3 with
    // its 10:00). Several fields are split on ";" with blanks allowed, and every field must match.
    // Null never equals "".
    const std::vector<Case> cases = {
        {"Name", {"Teapot"}, false, false, 3},
        {"name", {"TEAPOT"}, false, false, 0},
        {"name", {"TEAPOT"}, true, false, 3},
        {"Name", {"Tea"}, false, true, 1},
        {"Name", {"tea"}, false, true, 2},
        {"Name", {"TEAP"}, true, true, 3},
        {"Price", {"12"}, false, false, 2},
        {"Price;Name", {"12.0", "Teapot"}, false, false, 3},
        {"Price; ID", {"9.50", "1"}, false, false, 1},
        {"ID;Name", {"1", "Teapot"}, false, false, 0},
        {"Day", {"2024-2-1"}, false, false, 4},
        {"Day", {"2024-01-05 00:00:00"}, false, false, 1},
        {"Name", {""}, false, false, 0}, // null is not ""
    };
    for (const auto &c : cases) {
        // The cursor is reset to ID 2 before each case. That checks that a failed search leaves it
        // there, and since "Tea" still lands on ID 1, the search starts at the first row rather
        // than at the cursor.
        ds.MoveTo(1);
        const bool found = ds.Locate(c.fields, c.values, c.caseInsensitive, c.partial);
        EXPECT_EQ(found, c.expectedId != 0) << c.fields << " " << c.values.front();
        // Not found leaves the cursor where it was.
        EXPECT_EQ(ds.FieldByName("ID").AsInteger(), c.expectedId ? c.expectedId : 2) << c.fields;
    }
    // A value count that differs from the field count raises, as does an unknown field.
    EXPECT_THROW(ds.Locate("ID;Name", {"1"}), OrvaError);
    EXPECT_THROW(ds.Locate("Nope", {"1"}), OrvaError);

    // Only visible rows are searched.
    ds.SetFilter("ID > 1");
    ds.SetFiltered(true);
    // Row 1 is now hidden and "tea cup" is not an exact match, so "Tea" fails. RecNo 1 is Teapot's
    // position among the visible IDs 2, 3, 4.
    EXPECT_FALSE(ds.Locate("Name", {"Tea"}));
    EXPECT_TRUE(ds.Locate("Name", {"Teapot"}));
    EXPECT_EQ(ds.RecNo(), 1);
}

// ---------------------------------------------------------------------------------------------
// Sort

TEST(DatasetSort, NumericDateAndTextOrders)
{
    // The same numbers are stored in Integer and Text columns, so the two orders can be compared.
    // Tag names each row for the expected lists.
    Dataset ds({{"Num", Type::Integer}, {"Txt", Type::Text}, {"Day", Type::DateTime}, {"Tag", Type::Text}});
    ds.AppendRow({"10", "10", "2024-01-10", "a"});
    ds.AppendRow({"9", "9", "2024-1-9", "b"});
    ds.AppendRow({std::nullopt, std::nullopt, std::nullopt, "c"});
    ds.AppendRow({"100", "100", "2023-12-31 23:59:59", "d"});
    ds.AppendRow({"-1", "-1", "2024-01-09 00:00:01", "e"});

    struct Case
    {
        const char *order;
        std::vector<std::string> tags;
    };
    // Field names are case-insensitive and may be bracketed; asc and desc may be in any case.
    const std::vector<Case> cases = {
        {"Num", {"c", "e", "b", "a", "d"}},        // by value, null first
        {"Num desc", {"d", "a", "b", "e", "c"}},   // null smallest, so last
        {"Txt", {"c", "e", "a", "d", "b"}},        // by bytes: "-1" < "10" < "100" < "9"
        {"txt DESC", {"b", "d", "a", "e", "c"}},
        {"Day", {"c", "d", "b", "e", "a"}},        // "2024-1-9" is before "2024-01-09 00:00:01"
        {"[Day] asc", {"c", "d", "b", "e", "a"}},
        {"", {"a", "b", "c", "d", "e"}},           // cleared: physical order
    };
    for (const auto &c : cases) {
        ds.Sort(c.order);
        EXPECT_EQ(column(ds, "Tag"), c.tags) << c.order;
    }
}

TEST(DatasetSort, StableMultiKeyAndUnknownFieldKeepsOrder)
{
    Dataset ds({{"Grp", Type::Text}, {"Qty", Type::Float}, {"Seq", Type::Integer}});
    ds.AppendRow({"B", "2", "1"});
    ds.AppendRow({"A", "2", "2"});
    ds.AppendRow({"B", "1", "3"});
    ds.AppendRow({"A", "2", "4"});
    ds.AppendRow({"B", "2", "5"});
    // Under "Qty desc" the "x" row sorts last. The sort is stable: equal keys keep physical order,
    // so Seq 2 stays before 4 and 1 before 5.
    ds.AppendRow({"A", "x", "6"}); // not a number: after nulls, before numbers

    // Grp A gives Seq 2 and 4 (Qty 2), then 6 (x); Grp B gives 1 and 5 (Qty 2), then 3 (Qty 1).
    ds.Sort("Grp;Qty desc");
    EXPECT_EQ(column(ds, "Seq"), (std::vector<std::string>{"2", "4", "6", "1", "5", "3"}));
    ds.Sort("Qty desc");
    // Qty 2 rows in physical order (1, 2, 4, 5), then Qty 1 (3), then the non-number (6).
    EXPECT_EQ(column(ds, "Seq"), (std::vector<std::string>{"1", "2", "4", "5", "3", "6"}));

    // A bad key raises, and the order from the last good Sort remains.
    EXPECT_THROW(ds.Sort("Grp;Missing desc"), OrvaError);
    EXPECT_EQ(column(ds, "Seq"), (std::vector<std::string>{"1", "2", "4", "5", "3", "6"}));

    // Sorting works on the filtered rows.
    ds.SetFilter("Grp = 'B'");
    ds.SetFiltered(true);
    // Only Grp B rows are sorted: Qty 1 (Seq 3), then the two Qty 2 rows in physical order.
    ds.Sort("Qty");
    EXPECT_EQ(column(ds, "Seq"), (std::vector<std::string>{"3", "1", "5"}));
}

// ---------------------------------------------------------------------------------------------
// Clone

TEST(DatasetClone, CopiesAreIndependentAndKeepFilterAndOrder)
{
    Dataset ds({{"ID", Type::Integer}, {"Name", Type::Text}});
    ds.AppendRow({"1", "a"});
    ds.AppendRow({"2", "b"});
    ds.AppendRow({"3", "c"});
    ds.SetFilter("ID >= 2");
    ds.SetFiltered(true);
    ds.Sort("ID desc");

    // The clone keeps the filter text, the filtered flag and the descending sort, so it shows 3
    // then 2.
    Dataset copy = ds.Clone();
    EXPECT_EQ(copy.Filter(), "ID >= 2");
    EXPECT_TRUE(copy.Filtered());
    EXPECT_EQ(column(copy, "ID"), (std::vector<std::string>{"3", "2"}));

    // Changes Name of ID 3, appends ID 4 and swaps the filter, all on the copy. ID < 3 under the
    // kept ID desc sort shows b, a.
    copy.First();
    copy.SetFieldValue("Name", "changed");
    copy.AppendRow({"4", "d"});
    copy.SetFilter("ID < 3");
    EXPECT_EQ(column(copy, "Name"), (std::vector<std::string>{"b", "a"}));

    // The original still has three rows, its old names and its own filter.
    EXPECT_EQ(ds.PhysicalRowCount(), 3);
    EXPECT_EQ(column(ds, "Name"), (std::vector<std::string>{"c", "b"}));
    EXPECT_EQ(ds.Filter(), "ID >= 2");

    Dataset assigned;
    // Assignment also makes an independent copy: deleting from ds leaves assigned with both
    // visible rows.
    assigned = ds;
    ds.First();
    ds.DeleteCurrent();
    EXPECT_EQ(assigned.RecordCount(), 2);
    EXPECT_EQ(ds.RecordCount(), 1);
}

} // namespace
