/*
 * Checks the frame that lists a record's log entries, using a bill-log table the fixture creates
 * and fills with four rows, three of them for bill 7. One test shows bill 7's log and checks the
 * query text, the captions, the newest-first rows, the count label and that a header click leaves
 * the order alone. The other feeds blank, malformed or non-numeric arguments to ShowLog and checks
 * the exact error text, an empty list, and that the table still holds its four rows.
 */
#include "listview/framelistviewlog.h"
#include "orva/error.h"
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <memory>

namespace orva::test {
namespace {

class FrameListViewLogTest : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        exec("CREATE TABLE t_bill_log (RecID INT AUTO_INCREMENT PRIMARY KEY, BillID INT, LogTime DATETIME, "
             "LogDetail VARCHAR(200), Operator VARCHAR(50))");
        // Rows get RecID 1 to 4 in insertion order, so bill 7 owns RecIDs 1, 3 and 4, and a
        // descending RecID order lists them 4, 3, 1.
        exec("INSERT INTO t_bill_log(BillID,LogTime,LogDetail,Operator) VALUES "
             "(7,'2024-01-01 09:00:00','新建','张三'),(8,'2024-01-01 10:00:00','别的单据','李四'),"
             "(7,'2024-01-02 11:30:00','修改备注','王五'),(7,'2024-01-03 08:00:00','审核','张三')");
    }

    ScriptedInteraction m_interaction;
};

TEST_F(FrameListViewLogTest, ShowsTheRecordsLogNewestFirstUnderItsCaptions)
{
    TFrameListViewLog log;
    log.show();
    log.ShowLog("t_bill_log", "BillID", "7");
    EXPECT_EQ(log.BaseSql(), "select LogTime,LogDetail,Operator from t_bill_log where BillID=7 order by RecID desc");

    QStandardItemModel *model = log.Model();
    std::vector<std::string> captions;
    for (int c = 0; c < model->columnCount(); ++c)
        captions.push_back(model->headerData(c, Qt::Horizontal).toString().toStdString());
    // Captions come out as time, operator, detail, although the query selects LogTime, LogDetail,
    // Operator, so the rows below are read by field name rather than by position.
    EXPECT_EQ(captions, (std::vector<std::string>{"时间", "操作员", "事件"}));

    std::vector<std::string> lines;
    for (int row = 0; row < log.RowCount(); ++row)
        lines.push_back(log.CellText(row, "LogTime") + " " + log.CellText(row, "Operator") + " " +
                        log.CellText(row, "LogDetail"));
    EXPECT_EQ(lines, (std::vector<std::string>{"2024-01-03 08:00:00 张三 审核", "2024-01-02 11:30:00 王五 修改备注",
                                               "2024-01-01 09:00:00 张三 新建"}));
    // Counts only bill 7's three entries, not the four rows in the table.
    EXPECT_EQ(log.findChild<QLabel *>("lblRecordCount")->text().toStdString(), "总记录：3条");

    // The log keeps its own order: a header click adds nothing to the query.
    log.OrderByColumn(0);
    EXPECT_EQ(log.OrderText(), "");
}

TEST_F(FrameListViewLogTest, RefusesMissingNamesAndKeysThatAreNoNumbers)
{
    struct Case
    {
        const char *table;
        const char *keyField;
        const char *key;
        const char *message;
    };
    const Case cases[] = {
        {"", "BillID", "7", "日志类未指定 <TableName>"},
        {"  ", "BillID", "7", "日志类未指定 <TableName>"},
        {"t_bill_log", "", "7", "日志类未指定 <KeyField>"},
        {"t_bill_log", "BillID", "7 or 1=1", "日志类KeyField：非数字"},
        {"t_bill_log", "BillID", "", "日志类KeyField：非数字"},
        {"t_bill_log", "BillID", "abc", "日志类KeyField：非数字"},
        {"t_bill_log;drop table t_bill_log", "BillID", "7",
         "日志类 <TableName> 不是有效的表名：t_bill_log;drop table t_bill_log"},
        {"t_bill_log", "BillID=7 or 1", "7", "日志类 <KeyField> 不是有效的字段名：BillID=7 or 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.table) + "|" + c.keyField + "|" + c.key);
        // Each case gets a new frame, so the zero row count shows that the refused call added
        // nothing.
        TFrameListViewLog log;
        try {
            log.ShowLog(c.table, c.keyField, c.key);
            ADD_FAILURE() << "no error raised";
        } catch (const OrvaError &error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        EXPECT_EQ(log.RowCount(), 0);
    }
    // The table still has four rows, so none of the refused calls reached it, including the one
    // whose table name carries a drop statement.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_bill_log"), "4");
}

} // namespace
} // namespace orva::test
