/*
 * Checks `TFastPageData`, which pages by seeking: each next page starts after the order values of
 * the last row seen, not at a row offset. Every page is compared with a LIMIT-offset query over
 * the same order. InitPage closes the order with the key field and adds the order columns to the
 * field list. The seek operator follows the direction of the first order column, and the class
 * remembers the pages it has visited so that PriorPage, GetPage and GoToPage can move among them.
 * Further tests cover the error texts, the total-row texts together with the large-result
 * question, and duration formatting.
 */
#include "data/fastpagedata.h"
#include "data/dataroutines.h"
#include "session/hostrecord.h"
#include "orva/error.h"
#include "host/app/hostformprovider.h" // HostFixture holds one by unique_ptr
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace orva::test {
namespace {

std::vector<std::string> Ids(Dataset &data)
{
    std::vector<std::string> ids;
    for (data.First(); !data.Eof(); data.Next())
        ids.push_back(data.FieldByName("ID").AsString());
    return ids;
}

class SeekPaging : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        // 137 rows; pos repeats (ties must be broken by ID), names carry quotes and backslashes.
        exec("CREATE TABLE T_Seek (ID INT PRIMARY KEY, pos INT NOT NULL, Name VARCHAR(50) NOT NULL, KEY IX_pos (pos, ID), "
             "KEY IX_name (Name, ID))");
        std::string values;
        for (int i = 1; i <= 137; ++i)
            values += std::string(values.empty() ? "" : ",") + "(" + std::to_string(i) + "," + std::to_string((i * 37) % 23) +
                      ",'n''" + std::to_string(i % 11) + "\\\\x')";
        exec("INSERT INTO T_Seek VALUES " + values);
    }

    std::vector<std::string> OffsetPage(const std::string &condition, const std::string &order, int page, int size)
    {
        // This is the reference page. Page 3 at size 10 becomes LIMIT 20,10.
        QueryGuard query = OpenSQL("SELECT ID FROM T_Seek WHERE " + condition + " ORDER BY " + order + " LIMIT " +
                                   std::to_string((page - 1) * size) + "," + std::to_string(size));
        return Ids(query.dataset());
    }
};

TEST_F(SeekPaging, SeekPagesEqualOffsetPagesRowForRow)
{
    struct Case
    {
        const char *order;
        const char *condition;
        const char *op;
    } cases[] = {
        {"pos desc, ID desc", "", "<"},
        {"pos, ID", "", ">"},
        {"pos asc, ID asc", "pos <> 3", ">"},
        {"Name desc, ID", "ID > 5", "<"}, // mixed directions, text keys with quotes and backslashes
        {"ID desc", "", "<"},
    };
    for (const Case &c : cases) {
        for (int size : {10, 137, 200}) {
            SCOPED_TRACE(std::string(c.order) + " / " + std::to_string(size));
            TFastPageData pager;
            pager.InitPage("T_Seek", "ID", "ID,Name", c.condition, c.order, size);
            // In every case the operator matches the direction of the first order column: desc
            // gives "<", asc or no direction gives ">".
            EXPECT_EQ(pager.SeekOperator(), c.op);
            // The class accepts an empty condition, but the reference SQL needs a predicate, so it
            // uses 1=1.
            const std::string where = *c.condition ? c.condition : "1=1";
            int page = 0;
            for (;;) {
                Dataset rows = pager.NextPage();
                if (rows.RecordCount() == 0)
                    break;
                ++page;
                ASSERT_EQ(pager.CurrentPage(), page);
                EXPECT_EQ(Ids(rows), OffsetPage(where, c.order, page, size));
                // Guards against a pager that never returns an empty page.
                ASSERT_LT(page, 100);
            }
            const int total = std::stoi(scalar("SELECT COUNT(*) FROM T_Seek WHERE " + where));
            // The number of pages is the count rounded up: 137 rows at size 10 give 14 pages.
            EXPECT_EQ(page, (total + size - 1) / size);
            // Back and forth over visited pages gives the same rows again.
            if (page >= 2) {
                // Visited pages are served again with the same rows, both by stepping back and by
                // jumping.
                Dataset back = pager.PriorPage();
                EXPECT_EQ(Ids(back), OffsetPage(where, c.order, page - 1, size));
                Dataset first = pager.GetPage(1);
                EXPECT_EQ(Ids(first), OffsetPage(where, c.order, 1, size));
                Dataset again = pager.GoToPage(page);
                EXPECT_EQ(Ids(again), OffsetPage(where, c.order, page, size));
            }
        }
    }
}

TEST_F(SeekPaging, DescendingOrderSeeksWithLessThanAndAddsTheOrderColumn)
{
    TFastPageData pager;
    pager.InitPage("T_Seek", "ID", "Name", "", "pos desc", 10);
    EXPECT_EQ(pager.SeekOperator(), "<");
    // pos repeats: the key closes the order in the same direction and comes back in the rows.
    EXPECT_EQ(pager.Table().order, "pos desc, ID desc");
    // The order column and the key are appended to the fields, because the seek needs their values
    // from the last row.
    EXPECT_EQ(pager.Table().fields, "Name,pos,ID");
    TFastPageDataItem item;
    item.hasStart = true;
    item.startAfter = {"7", "12"};
    // The start values are quoted as text. With a start of pos 7 and ID 12 the seek becomes: pos <
    // 7, or pos = 7 and ID < 12.
    EXPECT_EQ(pager.PageSql(item), "SELECT Name,pos,ID FROM T_Seek WHERE 1=1 AND ((pos < '7') OR (pos = '7' AND ID < '12')) "
                                   "ORDER BY pos desc, ID desc LIMIT 10");

    pager.InitPage("T_Seek a", "a.ID", "a.ID,a.Name", "a.pos > 1", "a.pos, a.ID", 10);
    // a.ID is already in the field list, so only a.pos is added.
    EXPECT_EQ(pager.Table().fields, "a.ID,a.Name,a.pos");
    item.startAfter = {"7", "o'k"};
    // A quote inside a start value is doubled.
    EXPECT_EQ(pager.SeekCondition(item.startAfter), "(a.pos > '7') OR (a.pos = '7' AND a.ID > 'o''k')");
}

TEST_F(SeekPaging, RowsSharingTheBoundaryValueArePagedExactlyOnce)
{
    // pos takes 23 values over 137 rows: most pages end inside a run of equal values.
    struct Case
    {
        const char *order;
        // Pages follow this full order, so the offset reference has to use it too.
        const char *full; // the order the pages follow
    } cases[] = {
        {"pos desc", "pos desc, ID desc"},
        {"pos", "pos, ID"},
        {"Name desc, pos", "Name desc, pos, ID"},
        {"`T_Seek`.`ID` desc", "`T_Seek`.`ID` desc"}, // the key already ends the order
    };
    for (const Case &c : cases) {
        for (int size : {4, 10, 23}) {
            SCOPED_TRACE(std::string(c.order) + " / " + std::to_string(size));
            TFastPageData pager;
            pager.InitPage("T_Seek", "ID", "ID,Name", "", c.order, size);
            EXPECT_EQ(pager.Table().order, c.full);
            std::vector<std::string> seen;
            for (int page = 1; page < 100; ++page) {
                Dataset rows = pager.NextPage();
                if (rows.RecordCount() == 0)
                    break;
                const std::vector<std::string> ids = Ids(rows);
                // Each page must equal the offset slice in the full order, including pages whose
                // boundary falls inside a run of equal pos values.
                EXPECT_EQ(ids, OffsetPage("1=1", c.full, page, size));
                seen.insert(seen.end(), ids.begin(), ids.end());
            }
            std::vector<int> numbers;
            for (const std::string &id : seen)
                numbers.push_back(std::stoi(id));
            std::sort(numbers.begin(), numbers.end());
            std::vector<int> all(137);
            std::iota(all.begin(), all.end(), 1);
            EXPECT_EQ(numbers, all); // every row once: none skipped, none repeated
        }
    }
}

TEST_F(SeekPaging, ErrorsWithTheirTexts)
{
    TFastPageData pager;
    auto message = [](auto &&call) {
        try {
            call();
        } catch (const OrvaError &error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    // A field list made only of blanks counts as empty, and so does a blank key.
    EXPECT_EQ(message([&] { pager.InitPage("T_Seek", "ID", " ", "", "ID", 10); }), "initpage fields is null");
    EXPECT_EQ(message([&] { pager.InitPage("T_Seek", "ID", "ID", "", "", 10); }), "initpage order is null");
    EXPECT_EQ(message([&] { pager.InitPage("T_Seek", " ", "ID", "", "pos", 10); }), "initpage keyfield is null");
    // The page size must lie between 1 and 15000; the message reports the value given and the
    // upper limit.
    EXPECT_EQ(message([&] { pager.InitPage("T_Seek", "ID", "ID", "", "ID", 0); }), "getpagesize is error(0,15000)");
    EXPECT_EQ(message([&] { pager.InitPage("T_Seek", "ID", "ID", "", "ID", 15001); }), "getpagesize is error(15001,15000)");

    pager.InitPage("T_Seek", "ID", "ID", "", "ID", 5);
    // Before any NextPage no page is known, so even page 1 is out of bounds (1/0).
    EXPECT_EQ(message([&] { pager.GetPage(1); }), "getpage pageno out of bounds (1/0)");
    pager.NextPage();
    EXPECT_EQ(message([&] { pager.GetPage(3); }), "getpage pageno out of bounds (3/1)");
    // Moving from page 1 to page 12 would need eleven next pages in one move, which is refused.
    EXPECT_EQ(message([&] { pager.GoToPage(12); }), "more than 10 nextpage");
    Dataset page11 = pager.GoToPage(11); // ten next pages in one move are allowed
    EXPECT_EQ(Ids(page11), OffsetPage("1=1", "ID", 11, 5));
    EXPECT_EQ(pager.KnownPages(), 11);
    // From page 11, page 21 is ten steps away, which is allowed.
    pager.GoToPage(21);
    // Page 30 is nine steps from page 21, but 137 rows at 5 per page make only 28 pages; reaching
    // the end fixed the total, so page 30 is out of bounds.
    EXPECT_EQ(message([&] { pager.GoToPage(30); }), "getpage pageno out of bounds (30/28)"); // only 28 pages exist
}

TEST_F(SeekPaging, TotalsEstimateGuardAndOneCountPerCondition)
{
    session().maxRowsPerPage = 50;
    session().maxExportRows = 100000;
    TFastPageData pager;
    std::vector<std::string> status;
    pager.SetStatusSink([&](const std::string &text) { status.push_back(text); });
    pager.InitPage("T_Seek", "ID", "ID", "", "ID", 50);
    pager.NextPage();
    // Without an estimate or a count, one full page only proves that there are at least 50 rows.
    EXPECT_EQ(pager.TotalText(), "总记录：50+条"); // only known to be at least that many
    exec("INSERT INTO G_Sys_PrebillCount(TableName,nCount) VALUES('T_Seek',140)");
    // A table without a condition takes its estimate from G_Sys_PrebillCount when InitPage runs.
    pager.InitPage("T_Seek", "ID", "ID", "", "ID desc", 50);
    EXPECT_EQ(pager.TotalText(), "总记录：140条"); // the kept estimate

    ScriptedInteraction ui;
    ui.QueueAnswer(MessageAnswer::Cancel);
    // Cancelling the question returns no total and runs no count.
    EXPECT_FALSE(pager.CountExactTotal().has_value());
    EXPECT_EQ(pager.CountQueries(), 0);
    ui.QueueAnswer(MessageAnswer::Ok);
    // The exact count is 137, not the estimate of 140.
    EXPECT_EQ(pager.CountExactTotal(), 137);
    EXPECT_EQ(pager.CountExactTotal(), 137); // no second question, no second count
    EXPECT_EQ(pager.CountQueries(), 1);
    // Two boxes: one for the cancelled call and one for the accepted call; the cached third call
    // asks nothing.
    EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>(2, "该操作由于数据量过大，需要占用大量的时间，是否继续？")));
    // The status sink receives a progress text while counting and then the final total.
    EXPECT_EQ(status, (std::vector<std::string>{"正在计算，请稍候...", "总记录：137条"}));

    // A condition disables the estimate, and the new condition needs a new count.
    pager.InitPage("T_Seek", "ID", "ID", "pos = 3", "ID", 50); // a condition: no estimate, a new count
    pager.NextPage();
    EXPECT_EQ(pager.CountExactTotal(), std::stoll(scalar("SELECT COUNT(*) FROM T_Seek WHERE pos = 3")));
    EXPECT_EQ(pager.CountQueries(), 2);
    // Row 3 at a page size of 50 is on page 1.
    EXPECT_EQ(pager.PositionText(3), "当前第1页，第3条");
    EXPECT_EQ(pager.LoadText(137).rfind("记录：137条 总耗时：", 0), 0u);
    EXPECT_EQ(pager.StepText().rfind("查询耗时：", 0), 0u);
}

TEST(FastPageDataDuration, Texts)
{
    // Up to 60000 ms the time is shown in seconds only. Above that, minutes are added, and above
    // 3600000 ms hours are added, with a zero minute part left out. For 7384005 ms: 2 h = 7200000,
    // 3 min = 180000, and the remaining 4005 ms give 4.005 s.
    const std::pair<long long, const char *> cases[] = {
        {0, "0.000秒"},         {5, "0.005秒"},          {999, "0.999秒"},
        {1000, "1.000秒"},      {1001, "1.001秒"},       {12345, "12.345秒"},
        {60000, "60.000秒"},    {60001, "1分0.001秒"},    {125250, "2分5.250秒"},
        {3600000, "60分0.000秒"}, {3600001, "1小时0.001秒"}, {7384005, "2小时3分4.005秒"},
    };
    for (const auto &[ms, text] : cases)
        EXPECT_EQ(TFastPageDataFunc::FormatDuration(ms), text) << ms;
}

} // namespace
} // namespace orva::test
