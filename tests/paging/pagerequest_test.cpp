/*
 * Checks how a page request is built, either as a `Func(GetPageData,...)` text for the server
 * function or as plain SQL, and how the server side parses the function text and checks its
 * ranges. `BuildPageRequest` escapes the text members and measures the escaped condition in
 * characters. When plain SQL is allowed and the condition is wider than 8000, it returns
 * `BuildPageSql`'s text instead; otherwise the condition is cut to fit. The server tests run both
 * forms through `OpenFunction` and compare their rows. They also cover `CountRowsSql`/`CountRows`
 * and the thresholds at which `ConfirmLargeResult` asks, refuses or stays silent.
 */
#include "data/pagerequest.h"
#include "data/queryguard.h"
#include "session/hostrecord.h"
#include "orva/error.h"
#include "host/app/hostformprovider.h" // HostFixture holds one by unique_ptr
#include "host/db/functions_paging.h"
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <gtest/gtest.h>

namespace orva::test {
namespace {

// Page 2 of 20 rows on G_Cfg_Sys. The note starts as "old" so that the tests can see every build
// clear it.
TPageDataParams Params(const std::string &condition)
{
    TPageDataParams params;
    params.table = "G_Cfg_Sys";
    params.keyField = "CfgKey";
    params.pageSize = 20;
    params.pageNo = 2;
    params.condition = condition;
    params.orderBy = "CfgKey";
    params.note = "old";
    return params;
}

// The function text is recognised by its prefix alone.
bool IsFunctionText(const std::string &text) { return text.rfind("Func(GetPageData,", 0) == 0; }

// The condition's width is measured after escaping: a backslash counts as two characters and a
// comma becomes the six characters of [_DH_]. So 7994 + 6 = 8000 still fits but 7995 + 6 does not,
// and 7998 + 2 fits while 7999 + 2 does not. Multi-byte characters count once each.
TEST(PageRequest, ConditionWidthBoundaryCountsEscapesAndDoubledBackslashes)
{
    struct Case
    {
        std::string condition;
        bool function;
    } cases[] = {
        {std::string(8000, 'a'), true},
        {std::string(8001, 'a'), false},
        {std::string(7999, 'a') + "\\", false},   // the backslash counts twice
        {std::string(7998, 'a') + "\\", true},
        {std::string(7994, 'a') + ",", true},     // "[_DH_]": six characters
        {std::string(7995, 'a') + ",", false},
        {std::string(8000, 'x').replace(0, 3, "甲乙丙"), true}, // characters, not bytes
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.condition.size());
        TPageDataParams params = Params(c.condition);
        const std::string text = BuildPageRequest(params, true);
        EXPECT_EQ(IsFunctionText(text), c.function);
        // Every build clears the note, whichever form it returns.
        EXPECT_EQ(params.note, "");
        // A condition that is too wide falls back to exactly the plain SQL.
        if (!c.function)
            EXPECT_EQ(text, BuildPageSql(params));
    }
    // Without plain SQL the function text is built with the member cut to its width.
    TPageDataParams params = Params(std::string(8001, 'b'));
    const std::string text = BuildPageRequest(params, false);
    // Members after the table: key, field list, page size, page number, condition, an empty
    // member, order and row offset.
    EXPECT_EQ(text, "Func(GetPageData,G_Cfg_Sys,CfgKey,,20,2," + std::string(8000, 'b') + ",,CfgKey,0)");
}

TEST(PageRequest, FunctionTextEscapesTextMembers)
{
    TPageDataParams params = Params("CfgKey in ('a,b','c')");
    params.fieldList = "CfgKey,CfgValue";
    params.rowOffset = 3;
    // Commas become [_DH_] and parentheses become [_ZKH_] and [_YKH_], in the field list as well
    // as the condition; the row offset goes last.
    EXPECT_EQ(BuildPageRequest(params, true),
              "Func(GetPageData,G_Cfg_Sys,CfgKey,CfgKey[_DH_]CfgValue,20,2,CfgKey in [_ZKH_]'a[_DH_]b'[_DH_]'c'[_YKH_],,"
              "CfgKey,3)");
    params.pageSize = 0;
    EXPECT_THROW(BuildPageRequest(params, true), OrvaError);
}

TEST(PageRequest, PlainPageSql)
{
    struct Case
    {
        std::string fields, condition, group, order;
        int size, page, offset;
        std::string sql;
    } cases[] = {
        {"", "", "", "", 20, 1, 0, "SELECT * FROM T WHERE 1=1  LIMIT 0,20"},
        {"", "", "", "", 20, 0, 0, "SELECT * FROM T WHERE 1=1  LIMIT 0,20"}, // page 0 is page 1
        {"", "", "", "", 20, -3, 0, "SELECT * FROM T WHERE 1=1  LIMIT 0,20"},
        {"a,b", "a>1", "b", "a desc", 15, 3, 0, "SELECT a,b FROM T WHERE 1=1  AND a>1 GROUP BY b ORDER BY a desc LIMIT 30,15"},
        {"", "", "", "id", 20, 2, 15, "SELECT * FROM T WHERE 1=1  ORDER BY id LIMIT 35,20"},
    };
    for (const Case &c : cases) {
        TPageDataParams params;
        params.table = "T";
        params.fieldList = c.fields;
        params.condition = c.condition;
        params.groupBy = c.group;
        params.orderBy = c.order;
        params.pageSize = c.size;
        params.pageNo = c.page;
        params.rowOffset = c.offset;
        EXPECT_EQ(BuildPageSql(params), c.sql);
    }
    TPageDataParams params;
    params.table = "T";
    params.pageSize = 0;
    EXPECT_THROW(BuildPageSql(params), OrvaError);
    EXPECT_EQ(CountRowsSql("T", ""), "select count(*) as RecNum from T where 1 = 1 ");
    // The extra condition is joined with "and"; an empty condition adds nothing.
    EXPECT_EQ(CountRowsSql("T", "a=1"), "select count(*) as RecNum from T where 1 = 1  and a=1");
}

using PageDataOnServer = HostFixture;

std::vector<std::string> Column(Dataset &data, const char *field)
{
    std::vector<std::string> values;
    for (data.First(); !data.Eof(); data.Next())
        values.push_back(data.FieldByName(field).AsString());
    return values;
}

TEST_F(PageDataOnServer, FunctionTextAndPlainSqlGiveTheSameRows)
{
    exec("CREATE TABLE T_Page (ID INT PRIMARY KEY, Name VARCHAR(50))");
    // The names contain a comma, parentheses, a backslash and a quote, which the escaping has to
    // carry through intact.
    exec("INSERT INTO T_Page VALUES (1,'a,b'),(2,'c(d)'),(3,'e\\\\f'),(4,'g''h'),(5,'i'),(6,'j'),(7,'k')");
    for (int page : {0, 1, 2, 3}) {
        SCOPED_TRACE(page);
        TPageDataParams params;
        params.table = "T_Page";
        params.keyField = "ID";
        params.fieldList = "ID,Name";
        // Quoted commas and parentheses inside the condition must be restored exactly on the
        // server.
        params.condition = "Name <> 'a,b(x)' and ID in (1,2,3,4,5,6)";
        params.orderBy = "ID desc";
        params.pageSize = 4;
        params.pageNo = page;
        const std::string function = BuildPageRequest(params, true);
        ASSERT_TRUE(IsFunctionText(function));
        QueryGuard byFunction(dataService(), dataService().OpenFunction(function));
        // Plain SQL is also sent through `OpenFunction`, so both forms take the same route.
        QueryGuard byPlain(dataService(), dataService().OpenFunction(BuildPageSql(params)));
        EXPECT_EQ(Column(byFunction.dataset(), "Name"), Column(byPlain.dataset(), "Name"));
    }
    TPageDataParams params;
    params.table = "T_Page";
    params.orderBy = "ID";
    params.pageSize = 4;
    params.pageNo = 2;
    QueryGuard page2(dataService(), dataService().OpenFunction(BuildPageRequest(params, true)));
    // 7 rows at 4 per page leave rows 5–7 for page 2.
    EXPECT_EQ(Column(page2.dataset(), "Name"), (std::vector<std::string>{"i", "j", "k"}));
    // A hand-written text: [_DH_] decodes to a comma, and the doubled backslash matches the single
    // backslash stored in the row.
    QueryGuard escaped(dataService(), dataService().OpenFunction("Func(GetPageData,T_Page,ID,Name,10,1,Name='e\\\\f' or Name='a[_DH_]b',,ID,0)"));
    EXPECT_EQ(Column(escaped.dataset(), "Name"), (std::vector<std::string>{"a,b", "e\\f"}));

    // Bad numbers are refused with a clear error and nothing runs.
    EXPECT_THROW(dataService().OpenFunction("Func(GetPageData,T_Page,ID,,0,1,,,ID,0)"), OrvaError);
    EXPECT_THROW(dataService().OpenFunction("Func(GetPageData,T_Page,ID,,x,1,,,ID,0)"), OrvaError);
    EXPECT_THROW(dataService().OpenFunction("Func(GetPageData,T_Page,ID,,5,1,,,ID,-1)"), OrvaError);
    EXPECT_THROW(dataService().OpenFunction("Func(GetPageData,T_Page,ID,,5,1)"), OrvaError);

    // Numbers beyond the 32-bit arguments are refused before the start row is computed: 2^32 rows
    // per page on page 2^32 + 1 would wrap to row 0 and return the first rows as if asked for.
    const auto refusal = [&](const std::string &text) {
        try {
            QueryGuard query(dataService(), dataService().OpenFunction(text));
            return std::string("rows: ") + std::to_string(query.dataset().RecordCount());
        } catch (const OrvaError &error) {
            return std::string(error.what());
        }
    };
    EXPECT_EQ(refusal("Func(GetPageData,T_Page,ID,,4294967296,4294967297,,,ID,0)"),
              "GetPageData：每页行数超出范围：4294967296");
    EXPECT_EQ(refusal("Func(GetPageData,T_Page,ID,,5,9223372036854775807,,,ID,0)"),
              "GetPageData：页号超出范围：9223372036854775807");
    EXPECT_EQ(refusal("Func(GetPageData,T_Page,ID,,5,-9223372036854775808,,,ID,0)"),
              "GetPageData：页号超出范围：-9223372036854775808");
    EXPECT_EQ(refusal("Func(GetPageData,T_Page,ID,,5,1,,,ID,99999999999)"), "GetPageData：起始行超出范围：99999999999");
    // The largest page of the largest size is a valid, empty page.
    EXPECT_EQ(refusal("Func(GetPageData,T_Page,ID,,2147483647,2147483647,,,ID,2147483647)"), "rows: 0");
    // The smallest 32-bit page number reads as page 1: 5 of the 7 rows.
    EXPECT_EQ(refusal("Func(GetPageData,T_Page,ID,,5,-2147483648,,,ID,0)"), "rows: 5"); // below 1 reads as page 1
    EXPECT_EQ(CountRows("T_Page", "ID > 2"), 5);
    EXPECT_EQ(CountRows("T_Page", ""), 7);
}

TEST_F(PageDataOnServer, LargeResultGuardBoxesAndAnswers)
{
    session().maxRowsPerPage = 100;
    session().maxExportRows = 1000;
    ScriptedInteraction ui;
    // Up to maxRowsPerPage the call asks nothing and returns true.
    EXPECT_TRUE(ConfirmLargeResult(100));
    EXPECT_TRUE(ui.Messages().empty());

    ui.QueueAnswer(MessageAnswer::Ok);
    // Between the two limits an OK/Cancel question decides the result.
    EXPECT_TRUE(ConfirmLargeResult(101));
    ui.QueueAnswer(MessageAnswer::Cancel);
    // Exactly maxExportRows still asks the question rather than refusing. The true third argument
    // selects the text that points to exporting everything.
    EXPECT_FALSE(ConfirmLargeResult(1000, "导出", true));
    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(ui.Messages()[0].title, "请确认");
    EXPECT_EQ(ui.Messages()[0].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(ui.Messages()[0].text, "该操作由于数据量过大，需要占用大量的时间，是否继续？");
    // Enter answers Cancel: both questions have the second button as default.
    EXPECT_EQ(ui.Messages()[0].defaultButton, MessageDefault::Second);
    EXPECT_EQ(ui.Messages()[1].defaultButton, MessageDefault::Second);
    EXPECT_EQ(ui.Messages()[1].text,
              "该操作由于数据量过大，需要占用大量的时间。如需导出全部数据,请找到界面上导出按钮点击导出全部。是否继续？");

    // Above maxExportRows the answer is a warning with only an OK button, and the result is false
    // without any question being asked.
    EXPECT_FALSE(ConfirmLargeResult(1001));
    EXPECT_FALSE(ConfirmLargeResult(5000, "查看总数"));
    ASSERT_EQ(ui.Messages().size(), 4u);
    EXPECT_EQ(ui.Messages()[2].title, "操作提示");
    EXPECT_EQ(ui.Messages()[2].icon, MessageIcon::Warning);
    EXPECT_EQ(ui.Messages()[2].buttons, MessageButtons::Ok);
    EXPECT_EQ(ui.Messages()[2].text,
              "显示数据量超过【1000】条，需要占用大量的时间且可能造成其它客户端卡顿.\r\n请按条件进行筛选后重新操作！");
    // A given label is put in front of the refusal text.
    EXPECT_EQ(ui.Messages()[3].text.rfind("查看总数数据量超过【1000】条", 0), 0u);
    // Both queued answers were used up by the two questions; the warnings used none.
    EXPECT_EQ(ui.PendingAnswers(), 0u);
}

} // namespace
} // namespace orva::test
