/*
 * Checks `TCommonGetPageData`, which reads a main source and up to two more sources as one
 * sequence, page by page, and hands the rows to a `PageRowSink`. A page that runs past the end of
 * one source is filled from that source first and then completed with rows appended from the next.
 * The row counts needed to find the boundary between sources are queried once per condition: one
 * count for each source that has a later source after it, repeated only when the condition
 * changes. `RecordingSink` keeps the tags that the list would show, so every page can be compared
 * with a slice of the sources read one after another.
 */
#include "data/commongetpagedata.h"
#include "session/hostrecord.h"
#include "orva/error.h"
#include "host/app/hostformprovider.h" // HostFixture holds one by unique_ptr
#include "support/hostfixture.h"

#include <gtest/gtest.h>

namespace orva::test {
namespace {

// Records what the list view would show.
struct RecordingSink : PageRowSink
{
    // Tags in display order.
    std::vector<std::string> shown;
    // The append flag of each `FillPageRows` call, in order.
    std::vector<bool> appends;
    void FillPageRows(Dataset &rows, bool append) override
    {
        appends.push_back(append);
        // A call without the append flag replaces the list; a call with it extends the list, which
        // is how a page that spans two sources arrives.
        if (!append)
            shown.clear();
        for (rows.First(); !rows.Eof(); rows.Next())
            shown.push_back(rows.FieldByName("Tag").AsString());
    }
};

class MultiSourcePaging : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        // Three sources with the same columns; Tag names the source and the 1-based row.
        Fill("T_SrcA", 'A', 25);
        Fill("T_SrcB", 'B', 40);
        Fill("T_SrcC", 'C', 7);
    }
    void Fill(const std::string &table, char tag, int count)
    {
        exec("CREATE TABLE " + table + " (ID INT PRIMARY KEY, Tag VARCHAR(10), Hidden TINYINT NOT NULL DEFAULT 0)");
        std::string values;
        for (int i = 1; i <= count; ++i)
            values += std::string(values.empty() ? "" : ",") + "(" + std::to_string(i) + ",'" + tag + std::to_string(i) + "',0)";
        exec("INSERT INTO " + table + " VALUES " + values);
    }
    static std::vector<std::string> Range(char tag, int first, int last)
    {
        std::vector<std::string> tags;
        for (int i = first; i <= last; ++i)
            tags.push_back(tag + std::to_string(i));
        return tags;
    }
    static std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string> &b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

TEST_F(MultiSourcePaging, TwoSourcesOf25And40RowsWithPageSize20)
{
    RecordingSink sink;
    TCommonGetPageData pager(sink);
    pager.mainSource = "T_SrcA";
    pager.secondSource = "T_SrcB";
    pager.params.fieldList = "ID,Tag";
    pager.params.orderBy = "ID";

    EXPECT_EQ(pager.LoadPage(1, 20), 20);
    EXPECT_EQ(sink.shown, Range('A', 1, 20));
    // After the first page, `RowCount` reports A's 25 rows.
    EXPECT_EQ(pager.RowCount(), 25);

    EXPECT_EQ(pager.LoadPage(2, 20), 20);
    // Page 2 covers rows 21–40 of the sequence: A21–A25 (5 rows) and then B1–B15 (15 rows), 20 in
    // all.
    EXPECT_EQ(sink.shown, Join(Range('A', 21, 25), Range('B', 1, 15)));
    EXPECT_EQ(sink.appends.back(), true); // the second source's rows were appended

    EXPECT_EQ(pager.LoadPage(3, 20), 20);
    // Page 3 covers rows 41–60, which means B rows 16–35.
    EXPECT_EQ(sink.shown, Range('B', 16, 35));
    EXPECT_EQ(pager.LoadPage(4, 20), 5);
    // Page 4 keeps only the last 5 rows, B36–B40; page 5 returns nothing and clears the list.
    EXPECT_EQ(sink.shown, Range('B', 36, 40));
    EXPECT_EQ(pager.LoadPage(5, 20), 0);
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_EQ(pager.LoadPage(0, 20), 20); // page 0 is page 1
    EXPECT_EQ(sink.shown, Range('A', 1, 20));

    // Five page loads so far and only one count: the count of A is kept while the condition stays
    // the same.
    EXPECT_EQ(pager.CountQueries(), 1); // once for the condition, not per page
    pager.params.condition = "ID <= 10";
    pager.LoadPage(1, 20);
    // With ID <= 10 each source has 10 rows, so page 1 shows A1–A10 followed by B1–B10. A new
    // count is made for the new condition.
    EXPECT_EQ(sink.shown, Join(Range('A', 1, 10), Range('B', 1, 10)));
    EXPECT_EQ(pager.CountQueries(), 2);
    // A page size of zero is refused.
    EXPECT_THROW(pager.LoadPage(1, 0), OrvaError);
}

TEST_F(MultiSourcePaging, EveryPageMatchesTheConcatenatedSequence)
{
    // For several page sizes, the pages of two and three chained sources are exactly the slices
    // of the sources read one after the other.
    const auto all2 = Join(Range('A', 1, 25), Range('B', 1, 40));
    const auto all3 = Join(all2, Range('C', 1, 7));
    for (int sources : {2, 3}) {
        const auto &all = sources == 2 ? all2 : all3;
        for (int size : {1, 5, 7, 20, 25, 26, 100}) {
            RecordingSink sink;
            TCommonGetPageData pager(sink);
            pager.mainSource = "T_SrcA";
            pager.secondSource = "T_SrcB";
            if (sources == 3)
                pager.thirdSource = "T_SrcC";
            pager.params.orderBy = "ID";
            // This is one page more than the data fills. For 65 rows at size 20, (65 + 19) / 20 =
            // 4, plus 1 gives 5, and page 5 must come back empty.
            const int pages = static_cast<int>((all.size() + size - 1) / size) + 1;
            for (int page = 1; page <= pages; ++page) {
                SCOPED_TRACE(std::to_string(sources) + " sources, size " + std::to_string(size) + ", page " +
                             std::to_string(page));
                pager.LoadPage(page, size);
                // Both ends are clamped to the sequence, so pages past the end compare with an
                // empty slice.
                const std::size_t from = std::min(all.size(), static_cast<std::size_t>((page - 1) * size));
                const std::size_t to = std::min(all.size(), static_cast<std::size_t>(page * size));
                EXPECT_EQ(sink.shown, std::vector<std::string>(all.begin() + from, all.begin() + to));
            }
            // One count per source that has a later source after it.
            EXPECT_EQ(pager.CountQueries(), sources - 1);
        }
    }
}

TEST_F(MultiSourcePaging, LongConditionsPageThroughPlainSqlTheSameWay)
{
    // A condition too wide for the server function goes as plain SQL; the pages are the same.
    std::string condition = "Hidden = 0";
    // The loop grows the condition until it is more than 8000 characters long, beyond the width
    // that the server function accepts.
    while (condition.size() <= 8000)
        condition += " AND ID <> -1";
    for (const std::string &where : {std::string("Hidden = 0"), condition}) {
        RecordingSink sink;
        TCommonGetPageData pager(sink);
        pager.mainSource = "T_SrcA";
        pager.secondSource = "T_SrcB";
        pager.params.orderBy = "ID";
        pager.params.condition = where;
        pager.LoadPage(2, 20);
        EXPECT_EQ(sink.shown, Join(Range('A', 21, 25), Range('B', 1, 15))) << where.size();
        pager.LoadPage(3, 20);
        EXPECT_EQ(sink.shown, Range('B', 16, 35)) << where.size();
    }
}

TEST_F(MultiSourcePaging, MainSourceAloneNeedsNoCount)
{
    RecordingSink sink;
    TCommonGetPageData pager(sink);
    pager.mainSource = "T_SrcB";
    pager.params.orderBy = "ID desc";
    pager.params.condition = "Hidden = 0";
    // Only the main source is read: in descending order, page 1 is B40–B26 and page 2 is B25–B11.
    // No count is needed because there is no boundary to find.
    EXPECT_EQ(pager.LoadPage(2, 15), 15);
    EXPECT_EQ(sink.shown, (std::vector<std::string>{"B25", "B24", "B23", "B22", "B21", "B20", "B19", "B18", "B17",
                                                    "B16", "B15", "B14", "B13", "B12", "B11"}));
    EXPECT_EQ(pager.CountQueries(), 0);
    pager.mainSource = "T_Missing";
    EXPECT_THROW(pager.LoadPage(1, 15), OrvaError);
    // After a failed load the sink is not called, so the previous 15 rows stay on show.
    EXPECT_EQ(sink.shown.size(), 15u); // the list keeps what it showed
}

} // namespace
} // namespace orva::test
