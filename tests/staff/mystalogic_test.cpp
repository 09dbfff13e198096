/*
 * Checks the pure helpers behind the statement viewer without a database or window: placeholder
 * substitution, paging and count rewriting, the export guard over a result set, name and save
 * checks, statement file decoding, the result model and filter item settings. Each test feeds a
 * table of inputs to a free function or a small object and compares exact output strings. A change
 * in the whitespace or line breaks these helpers emit therefore shows up here. The tests share no
 * state and may run in any order.
 */
#include "orva/dataset.h"
#include "staff/mystafilters.h"
#include "staff/mystaitems.h"
#include "staff/mystaresultmodel.h"
#include "staff/mystarun.h"
#include "staff/mystatext.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace orva::test {
namespace {

using mysta::PageStatement;
using mysta::SubstitutePlaceholders;

// The values map has no "@p" key, yet "@p" in the second case becomes the "@P" value, so token
// lookup ignores letter case. "@Page" and "@P12" stay because a token must end where the
// placeholder name ends; a longer name is not cut down to a shorter key.
TEST(MyStaPlaceholders, EachTokenBecomesOneQuotedLiteral)
{
    // Each value becomes one literal with its single quotes doubled and each backslash doubled. So
    // "a\' or 1=1 -- " comes out as 'a\\'' or 1=1 -- ', which MySQL reads whole as text instead of
    // ending the literal early.
    const std::map<std::string, std::string> values{{"@P", "杭州"}, {"@P1", "x' or '1'='1"}, {"@P2", "a\\' or 1=1 -- "}};
    struct Case
    {
        std::string sql;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"select 1 where a=@P and b=@P1 and c=@P2",
         "select 1 where a='杭州' and b='x'' or ''1''=''1' and c='a\\\\'' or 1=1 -- '"},
        // Only whole tokens: a longer variable name, a system variable and @P3 stay.
        {"select @Page, @P12, @@P, @P3, @p", "select @Page, @P12, @@P, @P3, '杭州'"},
        // Text in the statement's own literals and comments is not touched.
        {"select '@P' as t, \"@P1\" as u, `@P2` /* @P */ -- @P1\n, @P2 # @P\n",
         "select '@P' as t, \"@P1\" as u, `@P2` /* @P */ -- @P1\n, 'a\\\\'' or 1=1 -- ' # @P\n"},
        {"select 'it\\'s @P' , @P", "select 'it\\'s @P' , '杭州'"},
        {"select a--@P\nfrom t", "select a--'杭州'\nfrom t"}, // "--" without a blank is no comment
    };
    // Streaming the input statement names the failing case in the test output.
    for (const Case &c : cases)
        EXPECT_EQ(SubstitutePlaceholders(c.sql, values), c.expected) << c.sql;
    // A placeholder without an input stays as written.
    EXPECT_EQ(SubstitutePlaceholders("select @P1", {{"@P", "v"}}), "select @P1");
}

TEST(MyStaPaging, MarkersAndWrappedStatements)
{
    struct Case
    {
        std::string sql;
        bool paging;
        int rows;
        int page;
        std::string expected;
    };
    // With rows 20 and page 3 the offset is (3-1)*20 = 40, giving "limit 40,20"; page 1 gives 0
    // and page 2 gives 20. The marker _bPageCount_ turns into 0=0 here, and into 1=1 in the count
    // statement further down.
    const std::vector<Case> cases{
        {"select a from t where _bPageCount_=0 limit _Rows_", true, 20, 3,
         "select a from t where 0=0 limit 40,20"},
        {"select a from t;  ", true, 20, 1, "select a from t\nlimit 0,20"},
        // The page's limit goes after the statement's own ORDER BY, with the columns as tie-break,
        // on lines of their own (a trailing line comment must not swallow them).
        {"select a, b from t order by b desc -- newest first", true, 20, 2,
         "select a, b from t order by b desc -- newest first\n,1\n,2\nlimit 20,20"},
        {"(select a from t order by a limit 2) union (select a from u) order by 1;", true, 10, 1,
         "(select a from t order by a limit 2) union (select a from u) order by 1\n,1\n,2\nlimit 0,10"},
        // A statement with its own outer LIMIT keeps it inside a derived table.
        {"select a from t order by b limit 5", true, 2, 2,
         "select * from (select a from t order by b limit 5\n) as mysta_page limit 2,2"},
        // ORDER BY and LIMIT inside brackets, literals and comments are not the statement's own.
        {"select a, group_concat(b order by c) g from (select * from u limit 3) x where d <> 'order by' "
         "/* order by a */ group by a",
         true, 5, 1,
         "select a, group_concat(b order by c) g from (select * from u limit 3) x where d <> 'order by' "
         "/* order by a */ group by a\nlimit 0,5"},
        {"select a from t limit _Rows_", false, 20, 3, "select a from t limit 0,18446744073709551615"},
        {"select a from t", false, 0, 1, "select a from t"},
    };
    // The last argument is the column count: with 2, the tie-break lines are ",1" and ",2",
    // ordering by every result column after the statement's own keys. In the derived-table case,
    // rows 2 and page 2 give offset 2, and the outer "limit 2,2" works on the inner statement's
    // five rows. Without paging, _Rows_ becomes "0,18446744073709551615", the largest unsigned
    // 64-bit value, so every row is kept. A statement with no markers comes back unchanged, even
    // with rows 0.
    for (const Case &c : cases)
        EXPECT_EQ(PageStatement(c.sql, c.paging, c.rows, c.page, 2), c.expected) << c.sql;
    // Only a statement with its own outer ORDER BY and no outer LIMIT needs the column count,
    // since only then are tie-break ordinals appended. A LIMIT, even the _Rows_ marker, or an
    // ORDER BY inside a derived table means none is needed.
    EXPECT_TRUE(mysta::PagingNeedsColumnCount("select a from t order by b"));
    EXPECT_FALSE(mysta::PagingNeedsColumnCount("select a from t order by b limit 3"));
    EXPECT_FALSE(mysta::PagingNeedsColumnCount("select a from t order by b limit _Rows_"));
    EXPECT_FALSE(mysta::PagingNeedsColumnCount("select a from (select a from t order by b) x"));
    // The probe keeps the statement but ends it with "limit 0", so it returns columns and no rows;
    // the trailing semicolon is dropped before the suffix.
    EXPECT_EQ(mysta::ColumnProbeStatement("select a from t order by b;"), "select a from t order by b\nlimit 0");
    // A statement ending in a line comment is closed on a line of its own.
    EXPECT_EQ(mysta::CountStatement("select a from t # all"), "select count(1) as nCount from (select a from t # all\n) as mysta_count");
    // In the count statement the page marker becomes 1=1 and _Rows_ becomes the all-rows limit, so
    // the count covers every row rather than one page.
    EXPECT_EQ(mysta::CountStatement("select a from t where _bPageCount_=1 limit _Rows_;"),
              "select count(1) as nCount from (select a from t where 1=1 limit 0,18446744073709551615\n) as mysta_count");

    // Page counts round up and never drop below one: 0 rows give 1 page, 40 rows at 20 a page give
    // 2, and 41 give 3.
    EXPECT_EQ(mysta::PageCount(0, 20), 1);
    EXPECT_EQ(mysta::PageCount(40, 20), 2);
    EXPECT_EQ(mysta::PageCount(41, 20), 3);
    EXPECT_EQ(mysta::RecordCountText(41), "共：41条");
    EXPECT_EQ(mysta::PageInfoText(3, 2), "总3页，当前第2页");
}

TEST(MyStaExportGuard, OldPinduoduoOrdersAreRecognisedByPlatformAndDateColumns)
{
    // The cutoff is passed in rather than read from a clock, so the boundary cases can sit exactly
    // on it.
    const std::string cutoff = "2026-03-15 00:00:00";
    struct Case
    {
        std::vector<std::string> columns;
        std::vector<std::string> row;
        bool refused;
    };
    // A case is refused only when both a platform column and a date column are found, by either
    // naming and in any letter case, and the platform value names the platform. A longer shop name
    // that begins with the platform text also counts. The date must also be strictly earlier than
    // the cutoff: a date equal to it passes, and the 1900 placeholder counts as no date.
    const std::vector<Case> cases{
        {{"ShopType", "TradeTime"}, {"拼多多", "2026-03-14 23:59:59"}, true},
        {{"shoptype", "tradetime"}, {"PDD", "2025-01-01"}, true}, // any letter case, a bare date
        {{"平台", "下单时间"}, {"拼多多旗舰", "2020-05-01 10:00:00"}, true},
        {{"ShopType", "TradeTime"}, {"拼多多", "2026-03-15 00:00:00"}, false}, // exactly three months
        {{"ShopType", "TradeTime"}, {"淘宝", "2020-01-01 00:00:00"}, false},
        {{"ShopType", "TradeTime"}, {"拼多多", "1900-01-01 00:00:00"}, false}, // the empty date
        {{"ShopType", "Remark"}, {"拼多多", "2020-01-01 00:00:00"}, false},    // no date column
        {{"Remark", "TradeTime"}, {"拼多多", "2020-01-01 00:00:00"}, false},   // no platform column
    };
    for (const Case &c : cases) {
        std::vector<Dataset::Column> columns;
        for (const std::string &name : c.columns)
            columns.push_back({name, Dataset::ColumnType::Text});
        Dataset rows(columns);
        // This first row can never be refused, because it has another platform and a date after
        // the cutoff. Each case therefore shows that the guard looks past the first row to the
        // case's own row.
        rows.AppendRow({Dataset::Cell("other"), Dataset::Cell("2026-04-01 00:00:00")});
        Dataset::Row row;
        for (const std::string &value : c.row)
            row.push_back(value);
        rows.AppendRow(row);
        EXPECT_EQ(mysta::HoldsOldPinduoduoOrders(rows, cutoff), c.refused) << c.columns[0] << "/" << c.row[0] << "/" << c.row[1];
    }
}

TEST(MyStaNames, TheNineForbiddenCharacters)
{
    // The message lists the nine characters separated by blanks, with two blanks before the
    // backslash, and the double quote is appended as a single char.
    const std::string message = std::string("名称不能包含：/ : * ?  \\ < > | ") + '"' + "，请重新输入！";
    // Each bad name holds exactly one forbidden character between letters. Any one of them gives
    // the same fixed message, which does not name the character found.
    for (const std::string bad : {"a/b", "a:b", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b", "a\\b"})
        EXPECT_EQ(mysta::ForbiddenNameMessage(bad), message) << bad;
    // Single quotes, semicolons, percent signs, underscores, brackets and blanks are allowed, so
    // names are not limited to letters and digits.
    for (const std::string good : {"订单统计", "a-b (2)", "a'b", "a;b", "%_"})
        EXPECT_EQ(mysta::ForbiddenNameMessage(good), "") << good;
}

TEST(MyStaRunState, OnlyWhatRanUnchangedMayBeSaved)
{
    mysta::TMyStaRunState state;
    // Text made only of blanks, CR, LF and tab counts as empty, and that check comes before the
    // check that the text has run.
    EXPECT_EQ(state.SaveRefusal(" \r\n\t"), "请输入SQL语句！");
    EXPECT_EQ(state.SaveRefusal("select 1"), "执行成功过的语句才允许保存！");
    state.RecordSuccess("select 1", "select 1");
    EXPECT_EQ(state.SaveRefusal("select 1"), "");
    // The comparison is on the exact text: one trailing blank makes it a changed statement that
    // must be run again before saving.
    EXPECT_EQ(state.SaveRefusal("select 1 "), "SQL语句已变更，请先执行再保存！");
    // Clear forgets the recorded success, so the same text is refused again as never run.
    state.Clear();
    EXPECT_EQ(state.SaveRefusal("select 1"), "执行成功过的语句才允许保存！");
}

TEST(MyStaStatementFile, EncodingsReadAsUtf8)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case
    {
        QByteArray bytes;
        std::string expected;
    };
    // The cases are plain UTF-8, UTF-8 with a byte-order mark (the mark is dropped), GB18030 bytes
    // with no mark, and UTF-16LE with its mark. The explicit length 8 keeps the NUL bytes that a C
    // string would stop at.
    const std::vector<Case> cases{
        {QByteArray("select '\xE4\xB8\xAD\xE6\x96\x87'"), "select '中文'"},
        {QByteArray("\xEF\xBB\xBFselect 1"), "select 1"},
        {QByteArray("select '\xD6\xD0\xCE\xC4'"), "select '中文'"}, // GB18030
        {QByteArray("\xFF\xFEs\0e\0l\0", 8), "sel"},              // UTF-16LE with its mark
    };
    // n numbers both the file names and the failure output.
    int n = 0;
    for (const Case &c : cases) {
        const QString path = folder.filePath(QString("s%1.txt").arg(++n));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        EXPECT_EQ(mysta::ReadStatementFile(path.toStdString()), c.expected) << n;
    }
    // A missing file throws rather than reading as an empty statement.
    EXPECT_THROW(mysta::ReadStatementFile(folder.filePath("missing.txt").toStdString()), std::exception);
}

TEST(MyStaResultModel, ShowsTheResultUnderTheModelTester)
{
    TMyStaResultModel model;
    // Fatal mode makes the tester abort at the first model rule that SetRows or Clear breaks, such
    // as rows or columns changing without the matching signals.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    Dataset rows({{"ItemID", Dataset::ColumnType::Integer}, {"ItemName", Dataset::ColumnType::Text}});
    rows.AppendRow({Dataset::Cell("1"), Dataset::Cell("订单")});
    // The row carries only the ItemID cell, so the model has to answer the missing ItemName cell
    // itself; it shows as an empty string below.
    rows.AppendRow({Dataset::Cell("2")}); // a short row reads as null
    model.SetRows(rows);
    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString().toStdString(), "ItemName");
    EXPECT_EQ(model.index(0, 1).data().toString().toStdString(), "订单");
    EXPECT_EQ(model.index(1, 1).data().toString().toStdString(), "");
    // ColumnOf finds the header without regard to letter case.
    EXPECT_EQ(model.ColumnOf("itemname"), 1);
    // Clear takes both rows and columns back to zero, not just the rows.
    model.Clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}

} // namespace
} // namespace orva::test

namespace orva::test {
namespace {

TEST(MyStaFilterItems, KindsCaptionsAndSettings)
{
    struct Case
    {
        std::string kind;
        mysta::FilterInputKind input;
    };
    // The two date kinds map to Date and the four list kinds to List. Any other text, the empty
    // kind included, falls back to Text.
    for (const Case &c : {Case{"日期", mysta::FilterInputKind::Date}, Case{"统计时间", mysta::FilterInputKind::Date},
                          Case{"列表", mysta::FilterInputKind::List}, Case{"多列表", mysta::FilterInputKind::List},
                          Case{"多选列表", mysta::FilterInputKind::List}, Case{"可选列表", mysta::FilterInputKind::List},
                          Case{"文本", mysta::FilterInputKind::Text}, Case{"货品", mysta::FilterInputKind::Text},
                          Case{"", mysta::FilterInputKind::Text}})
        EXPECT_EQ(mysta::InputKindOf(c.kind), c.input) << c.kind;

    // The kind's settings come first; the item's own follow and win.
    const mysta::FilterItemSpec spec = mysta::MakeFilterItemSpec(
        " 下单时间 [#_#]起", "日期",
        "<needtime>0</needtime><endcaption>前</endcaption><needtime>1</needtime><needfilter>1</needfilter>"
        "<sqldb><sqlstr>select a from t where b &lt; 3</sqlstr><sqlid>a</sqlid></sqldb>");
    // The caption is trimmed and cut at the [#_#] marker, so " 下单时间 [#_#]起" gives "下单时间".
    EXPECT_EQ(spec.caption, "下单时间");
    EXPECT_EQ(spec.kind, mysta::FilterInputKind::Date);
    // needtime appears first as 0 and then as 1; the later tag wins, so withTime ends up true.
    EXPECT_TRUE(spec.withTime);
    EXPECT_TRUE(spec.required);
    EXPECT_EQ(spec.endCaption, "前");
    // Nested tags become dotted keys such as "sqldb.sqlstr", and the entity &lt; is decoded to "<"
    // in the stored value.
    EXPECT_EQ(spec.settings.at("sqldb.sqlstr"), "select a from t where b < 3");
    EXPECT_EQ(spec.settings.at("sqldb.sqlid"), "a");

    // An empty settings text gives no settings and leaves required false.
    const mysta::FilterItemSpec plain = mysta::MakeFilterItemSpec("店铺", "列表", "");
    EXPECT_FALSE(plain.required);
    EXPECT_TRUE(plain.settings.empty());
    // A broken settings text keeps what was read before the fault.
    EXPECT_EQ(mysta::ParseFilterDesc("<needfilter>1</needfilter><sql>a < b</sql>").count("needfilter"), 1u);

    // Entries are split at Chinese or ASCII commas, semicolons and line breaks, and blanks around
    // "=" are trimmed. An entry without "=" uses its text as both key and caption, as "其它" does.
    EXPECT_EQ(mysta::FixedValues("1=是，0=否;\n2 = 不限,其它"),
              (std::vector<std::pair<std::string, std::string>>{{"1", "是"}, {"0", "否"}, {"2", "不限"}, {"其它", "其它"}}));
    EXPECT_EQ(mysta::RequiredFilterMessage("店铺"), "【店铺】为必选条件，请先设置！");
}

} // namespace
} // namespace orva::test
