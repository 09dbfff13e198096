/*
 * Tests the list export. ExportListView checks the export right, asks a save name through the
 * interaction, then writes xlsx or csv. It writes either every page of a query (allPages, read
 * through rowTexts) or the rows the list shows (shownRowCount and shownCell). The fixture fills
 * T_ExportRows with 2,500 rows whose memos cycle through five texts that need care in a file.
 * SetRule writes an export rule to G_Cfg_Sys and refreshes the cache so the next export reads it.
 * Written files are read back through workbook::Workbook and compared with Expected. Further tests
 * cover rule defaults, checked-row placeholders, the row cap, right keys, dialog names, failure
 * messages and the order export log.
 */
#include "listview/listviewexport.h"

#include "import/workbook.h"
#include "session/hostrecord.h"
#include "orva/error.h"
#include "orva/tablecache.h"
#include "host/app/hostformprovider.h" // HostFixture holds one by unique_ptr
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace orva::test {
namespace {

std::string ReadFile(const std::string &path)
{
    // Binary mode keeps the BOM and each CR LF byte for byte.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Names are sorted so the expected lists need no particular directory order. Used to prove no
// temporary or partial file was left.
std::vector<std::string> FilesIn(const std::string &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The rows of a written file as texts, the caption row first.
std::vector<std::vector<std::string>> ReadBack(const std::string &path)
{
    // Used for both csv and xlsx files. Only the first sheet is read; its column names form the
    // caption row.
    const workbook::Workbook book = workbook::Workbook::Open(path);
    Dataset sheet = book.ReadSheet(book.SheetTables().at(0));
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> captions;
    for (int i = 0; i < sheet.FieldCount(); ++i)
        captions.push_back(sheet.ColumnAt(i).name);
    rows.push_back(captions);
    for (sheet.First(); !sheet.Eof(); sheet.Next()) {
        std::vector<std::string> row;
        for (int i = 0; i < sheet.FieldCount(); ++i)
            row.push_back(sheet.FieldAt(i).AsString());
        rows.push_back(row);
    }
    return rows;
}

class ListExport : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        // Every output path lives in this temporary folder, so it must have been created.
        ASSERT_TRUE(m_out.isValid());
        // 2,500 rows whose texts need care in a file: separators, quotes, line breaks, a leading
        // "=" and a leading zero, Chinese text.
        exec("CREATE TABLE T_ExportRows (ID INT PRIMARY KEY, Name VARCHAR(50), Memo VARCHAR(200))");
        std::string values;
        for (int i = 1; i <= 2500; ++i) {
            std::string memo;
            // i % 5 picks the memo: 0 comma and quotes, 1 CR LF, 2 a formula, 3 a leading zero, 4
            // empty. Each text appears on 500 rows.
            switch (i % 5) {
            case 0: memo = "逗号,和\"引号\""; break;
            case 1: memo = "两行\r\n文字"; break;
            case 2: memo = "=SUM(A1:A2)"; break;
            case 3: memo = "007"; break;
            default: memo = ""; break;
            }
            values += std::string(values.empty() ? "" : ",") + "(" + std::to_string(i) + ",'货品" + std::to_string(i) +
                      "','" + memo + "')";
            // Rows go in as five INSERTs of 500 rows each.
            if (i % 500 == 0) {
                exec("INSERT INTO T_ExportRows VALUES " + values);
                values.clear();
            }
        }
    }

    void SetRule(const std::string &key, const std::string &value)
    {
        // REPLACE overwrites a key set earlier in the same test. Key and value go into the
        // statement unquoted, so they must not hold a quote. The cache refresh lets TExportRules
        // read the new value.
        exec("REPLACE INTO G_Cfg_Sys(CfgKey,CfgValue) VALUES ('" + key + "','" + value + "')");
        HostCache().Refresh("G_Cfg_Sys");
    }

    std::string OutPath(const std::string &name) const { return m_out.filePath(QString::fromStdString(name)).toStdString(); }
    std::string OutFolder() const { return m_out.path().toStdString(); }

    // Every page of T_ExportRows in ID order, as three captioned columns. The view right key is
    // not turned into a different export key.
    static ExportRequest AllRowsRequest()
    {
        ExportRequest request;
        request.info.viewRightKey = "ViewGoodsList";
        request.info.exportName = "货品列表";
        request.columns = {{"ID", "编号"}, {"Name", "名称"}, {"Memo", "备注"}};
        request.allPages = true;
        request.query.table = "T_ExportRows";
        request.query.keyField = "ID";
        request.query.fieldList = "ID,Name,Memo";
        request.query.orderBy = "ID";
        return request;
    }

    // The table's rows as the file should hold them, caption row first.
    std::vector<std::vector<std::string>> Expected(const std::string &condition = "")
    {
        std::vector<std::vector<std::string>> expected{{"编号", "名称", "备注"}};
        Dataset data = rows("SELECT ID,Name,Memo FROM T_ExportRows" + (condition.empty() ? "" : " WHERE " + condition) +
                            " ORDER BY ID");
        for (data.First(); !data.Eof(); data.Next())
            expected.push_back({data.FieldByName("ID").AsString(), data.FieldByName("Name").AsString(),
                                data.FieldByName("Memo").AsString()});
        return expected;
    }

    // The rows as a CSV file reads back: a cell a spreadsheet would run as a formula is marked as text.
    static std::vector<std::vector<std::string>> AsCsv(std::vector<std::vector<std::string>> rows)
    {
        for (auto &row : rows)
            for (std::string &cell : row)
                if (cell == "=SUM(A1:A2)")
                    cell = "'" + cell;
        return rows;
    }

    QTemporaryDir m_out;
};

TEST_F(ListExport, AllPagesToXlsxAndCsvEqualTheTableRows)
{
    // 2,500 rows at 1,000 per page gives pages of 1000, 1000 and 500.
    SetRule("ExportAll_PageSize", "1000"); // three requests: 1000, 1000, 500
    for (const std::string name : {"all.xlsx", "all.csv"}) {
        SCOPED_TRACE(name);
        ExportRequest request = AllRowsRequest();
        std::vector<int> pageSizes; // the size of each fetched page, seen on its first row
        // RecNo() is 0 only on a page's first row. There RecordCount() is the size of the page
        // just fetched.
        request.rowTexts = [&](Dataset &row) -> std::vector<std::string> {
            if (row.RecNo() == 0)
                pageSizes.push_back(row.RecordCount());
            return {row.FieldByName("ID").AsString(), row.FieldByName("Name").AsString(),
                    row.FieldByName("Memo").AsString()};
        };
        ScriptedInteraction ui;
        ui.QueueFile(OutPath(name));
        EXPECT_EQ(ExportListView(request), 2500);
        EXPECT_TRUE(ui.Messages().empty()) << ui.MessageTexts().front();
        // The csv reads back with the formula memo marked; the xlsx holds the cells unchanged.
        EXPECT_EQ(ReadBack(OutPath(name)), name == "all.csv" ? AsCsv(Expected()) : Expected());
        EXPECT_EQ(pageSizes, (std::vector<int>{1000, 1000, 500}));
    }
    EXPECT_EQ(FilesIn(OutFolder()), (std::vector<std::string>{"all.csv", "all.xlsx"})); // no temporary left
}

TEST_F(ListExport, ShownRowsCsvIsBomCrLfAndQuotedAndXlsxReadsBackTheSameCells)
{
    // Cells that must be quoted in csv: a comma, quotes, a line break, and leading or trailing
    // spaces. Plus a formula and an empty last cell.
    const std::vector<std::vector<std::string>> shown = {
        {"1", "普通", "a b"}, {"2", "有,逗号", "有\"引号\""}, {"3", "两行\n文字", " 前后空格 "}, {"4", "=1+1", ""}};
    ExportRequest request;
    request.columns = {{"ID", "编号"}, {"Name", "名称"}, {"Memo", "备注"}};
    request.shownRowCount = static_cast<int>(shown.size());
    request.shownCell = [&](int row, int column) { return shown[row][column]; };

    ScriptedInteraction ui;
    ui.QueueFile(OutPath("shown.csv"));
    // A name without extension is written as a workbook with .xlsx added, read back below as
    // shown.xlsx.
    ui.QueueFile(OutPath("shown")); // no extension: a workbook
    ASSERT_EQ(ExportListView(request), 4);
    ASSERT_EQ(ExportListView(request), 4);

    // Expected bytes: a UTF-8 BOM, CR LF after every row, quotes doubled inside quoted fields, and
    // '=1+1 marked but left unquoted.
    EXPECT_EQ(ReadFile(OutPath("shown.csv")), "\xEF\xBB\xBF"
                                              "编号,名称,备注\r\n"
                                              "1,普通,a b\r\n"
                                              "2,\"有,逗号\",\"有\"\"引号\"\"\"\r\n"
                                              "3,\"两行\n文字\",\" 前后空格 \"\r\n"
                                              "4,'=1+1,\r\n");
    std::vector<std::vector<std::string>> expected{{"编号", "名称", "备注"}};
    expected.insert(expected.end(), shown.begin(), shown.end());
    EXPECT_EQ(ReadBack(OutPath("shown.xlsx")), expected);
    // Only the csv keeps the mark on row 4's name; the xlsx read back the cells as shown.
    expected.back()[1] = "'=1+1";
    EXPECT_EQ(ReadBack(OutPath("shown.csv")), expected);
}

TEST_F(ListExport, CsvMarksCellsASpreadsheetWouldRunAsFormulasButKeepsPlainNumbers)
{
    struct Case
    {
        std::string cell;
        std::string csvField;
    };
    // Leading =, +, -, @, tab or CR gets the quote mark. CR also forces quoting. A lone "-" and
    // "-1e5" or "-1." count as formulas. Decimals, ".5" forms, percentages and integers do not. A
    // leading space prevents the mark but forces quoting.
    const std::vector<Case> cases = {
        {"=1+1", "'=1+1"},
        {"=HYPERLINK(\"http://x.example/?q=1\",\"点我\")", "\"'=HYPERLINK(\"\"http://x.example/?q=1\"\",\"\"点我\"\")\""},
        {"+86 138", "'+86 138"},
        {"+5", "'+5"},
        {"-2+3+cmd|' /C calc'!A0", "'-2+3+cmd|' /C calc'!A0"},
        {"@SUM(A1:A9)", "'@SUM(A1:A9)"},
        {"\t=1+1", "'\t=1+1"},
        {"\r=1+1", "\"'\r=1+1\""},
        {"-", "'-"},
        {"-1e5", "'-1e5"},
        {"-1.", "'-1."},
        // plain numbers as the list shows them stay numbers
        {"-13.2", "-13.2"},
        {"-0.5", "-0.5"},
        {"-.5", "-.5"},
        {"-12.50%", "-12.50%"},
        {"-7", "-7"},
        {"13.2", "13.2"},
        // anything else is written as it is
        {"买家=张三", "买家=张三"},
        {"a-b", "a-b"},
        {"", ""},
        {" =1+1", "\" =1+1\""},
    };
    ExportRequest request;
    request.columns = {{"Cell", "内容"}};
    request.shownRowCount = static_cast<int>(cases.size());
    request.shownCell = [&](int row, int) { return cases[static_cast<std::size_t>(row)].cell; };
    ScriptedInteraction ui;
    ui.QueueFile(OutPath("formulas.csv"));
    ui.QueueFile(OutPath("formulas.xlsx"));
    // The export returns the number of rows written, compared as long long.
    ASSERT_EQ(ExportListView(request), static_cast<long long>(cases.size()));
    ASSERT_EQ(ExportListView(request), static_cast<long long>(cases.size()));

    std::string expected = "\xEF\xBB\xBF内容\r\n";
    for (const Case &c : cases)
        expected += c.csvField + "\r\n";
    EXPECT_EQ(ReadFile(OutPath("formulas.csv")), expected);
    // the workbook stores every cell as text: nothing to mark there
    const auto xlsx = ReadBack(OutPath("formulas.xlsx"));
    ASSERT_EQ(xlsx.size(), cases.size() + 1);
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(xlsx[i + 1][0], cases[i].cell) << i;
}

TEST_F(ListExport, ExportRulesOfZeroOrLessTakeTheirDefaults)
{
    struct Case
    {
        const char *key;
        const char *value;
    };
    // Each case sets one rule to zero or below; the default must be used instead.
    for (const Case &c : {Case{"ExportAll_MaxNum", "-3"}, Case{"ExportAll_MaxNum", "0"}, Case{"ExportAll_PageSize", "-3"},
                          Case{"ExportAll_PageSize", "0"}}) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // Clears all ExportAll rules, so only the rule under test differs from its default.
        exec("DELETE FROM G_Cfg_Sys WHERE CfgKey LIKE 'ExportAll%'");
        SetRule(c.key, c.value);
        ExportRequest request = AllRowsRequest();
        std::vector<int> pageSizes;
        request.rowTexts = [&](Dataset &row) -> std::vector<std::string> {
            if (row.RecNo() == 0)
                pageSizes.push_back(row.RecordCount());
            return {row.FieldByName("ID").AsString(), row.FieldByName("Name").AsString(),
                    row.FieldByName("Memo").AsString()};
        };
        ScriptedInteraction ui;
        const std::string file = OutPath(std::string(c.key) + c.value + ".xlsx");
        ui.QueueFile(file);
        EXPECT_EQ(ExportListView(request), 2500);
        EXPECT_TRUE(ui.Messages().empty()) << ui.MessageTexts().front();
        EXPECT_EQ(ReadBack(file), Expected());
        // The default page size of 15,000 covers all 2,500 rows in one page.
        EXPECT_EQ(pageSizes, std::vector<int>{2500}); // one request of the default 15,000 rows
    }

    for (const char *value : {"-3", "0"}) {
        exec("DELETE FROM G_Cfg_Sys WHERE CfgKey LIKE 'ExportAll%'");
        SetRule("ExportAll_MaxNum", value);
        SetRule("ExportAll_PageSize", value);
        SetRule("ExportAll_VerifyPageSize", value);
        // With every rule zero or below, all three defaults apply: 500,000 rows, pages of 15,000,
        // verify pages of 1,000.
        const TExportRules rules = TExportRules::Read();
        EXPECT_EQ(rules.maxNum, 500000) << value;
        EXPECT_EQ(rules.pageSize, 15000) << value;
        EXPECT_EQ(rules.verifyPageSize, 1000) << value;
    }
    SetRule("ExportAll_VerifyPageSize", "7");
    // A positive value is taken as it is.
    EXPECT_EQ(TExportRules::Read().verifyPageSize, 7);
}

TEST_F(ListExport, CheckedRowsPlaceholderIsReplacedInTheQueryAndInAPageCallText)
{
    struct Case
    {
        const char *name;
        std::function<void(ExportRequest &)> shape;
    };
    // The placeholder is matched in any case: lower case in a query condition, mixed case inside a
    // paged call text.
    const std::vector<Case> cases = {
        {"condition.csv", [](ExportRequest &r) { r.query.condition = "ID [#checkedidwhere#] and Name like '货品%'"; }},
        {"call-text.xlsx", [](ExportRequest &r) {
             r.query = {};
             r.pagedText = "func(getpagedata,T_ExportRows,ID,ID[_DH_]Name[_DH_]Memo,15000,1,"
                           "ID [#CheckedIDWhere#],,ID,0)";
         }}};
    // Two rows per page, so the five checked rows span three pages.
    SetRule("ExportAll_PageSize", "2"); // several pages over the five checked rows
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ExportRequest request = AllRowsRequest();
        c.shape(request);
        // Replaces the placeholder. "ID [#checkedidwhere#]" becomes "ID  in (3,5,7,11,2400)".
        request.checkedCondition = " in (3,5,7,11,2400)";
        ScriptedInteraction ui;
        ui.QueueFile(OutPath(c.name));
        EXPECT_EQ(ExportListView(request), 5);
        const auto expected = Expected("ID in (3,5,7,11,2400)");
        EXPECT_EQ(ReadBack(OutPath(c.name)), std::string(c.name).ends_with(".csv") ? AsCsv(expected) : expected);

        // Nothing checked: the operator is told before any file is chosen.
        request.checkedCondition = "";
        EXPECT_EQ(ExportListView(request), -1);
        EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"请先勾选要导出的记录！"});
        // Still only the first export's dialog: the refusal comes before any file is asked for.
        EXPECT_EQ(ui.FileDialogCaptions().size(), 1u);
    }
}

TEST_F(ListExport, AllPagesStopAtTheMaximumAndSaySo)
{
    SetRule("ExportAll_PageSize", "500");
    SetRule("ExportAll_MaxNum", "1200");
    ScriptedInteraction ui;
    ui.QueueFile(OutPath("capped.csv"));
    // Pages of 500 reach the cap of 1,200 in the third page, which is cut to 200 rows.
    EXPECT_EQ(ExportListView(AllRowsRequest()), 1200);
    EXPECT_EQ(ReadBack(OutPath("capped.csv")), AsCsv(Expected("ID <= 1200")));
    // One message saying the data exceeded 1,200 rows and only the first 1,200 were exported.
    ASSERT_EQ(ui.MessageTexts(), std::vector<std::string>{"数据超过1200条，只导出了前1200条。"});

    // Exactly the maximum: nothing was left out, nothing to say.
    SetRule("ExportAll_MaxNum", "2500");
    ui.ClearMessages();
    ui.QueueFile(OutPath("exact.csv"));
    // Exactly 2,500 rows and a cap of 2,500 give no message.
    EXPECT_EQ(ExportListView(AllRowsRequest()), 2500);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST(ExportRightKeyTest, ViewWordsBecomeExportExcelInAnyCaseEveryTime)
{
    // The words ViewOrder, ViewApi and ViewCustomer are replaced by exportexcel wherever they
    // occur, in any case, and repeatedly. ViewGoods is left unchanged.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ViewOrder", "exportexcel"},
        {"vieworder_his", "exportexcel_his"},
        {"VIEWAPI.Trade", "exportexcel.Trade"},
        {"ViewCustomerList", "exportexcelList"},
        {"ViewOrderViewApiviewcustomer", "exportexcelexportexcelexportexcel"},
        {"ViewGoods", "ViewGoods"},
        {"", ""},
    };
    for (const auto &[view, exportKey] : cases)
        EXPECT_EQ(ExportRightKey(view), exportKey) << view;
}

TEST_F(ListExport, OperatorWithoutTheExportRightIsRefusedBeforeAnyFileIsChosen)
{
    // Narrows the operator's rights so the export right below is not held.
    limitRights({{100, 1}});
    ExportRequest request = AllRowsRequest();
    request.info.viewRightKey = "ViewOrderList";
    {
        ScriptedInteraction ui;
        EXPECT_EQ(ExportListView(request), -1);
        ASSERT_EQ(ui.Messages().size(), 1u);
        // The refusal names the derived key exportexcelList, derived from ViewOrderList.
        EXPECT_EQ(ui.Messages()[0].text, "您无【导出】的操作权限（exportexcelList），可向管理员申请开通此权限。");
        EXPECT_TRUE(ui.FileDialogCaptions().empty());
    }
    // The view right alone is not the export right.
    session().switches[TextRightSwitchName("ViewOrderList")] = "1";
    {
        ScriptedInteraction ui;
        EXPECT_EQ(ExportListView(request), -1);
        EXPECT_TRUE(ui.FileDialogCaptions().empty());
    }
    EXPECT_TRUE(FilesIn(OutFolder()).empty());

    // Granted (the key is matched without regard to case).
    session().switches["Right:exportexcellist"] = "1";
    ScriptedInteraction ui;
    ui.QueueFile(OutPath("granted.xlsx"));
    EXPECT_EQ(ExportListView(request), 2500);
    EXPECT_TRUE(std::filesystem::exists(OutPath("granted.xlsx")));
}

// Records the name the save dialog is opened with and cancels it.
class SaveDialogProbe final : public Interaction
{
public:
    SaveDialogProbe() : m_previous(SetInteraction(this)) {}
    ~SaveDialogProbe() override { SetInteraction(m_previous); }
    std::vector<std::string> offered;
    MessageAnswer MessageBox(QWidget *, MessageIcon, MessageButtons, const std::string &, const std::string &,
                             MessageDefault) override
    {
        ADD_FAILURE() << "unexpected message";
        return MessageAnswer::Ok;
    }
    // Any message box or open dialog fails the test.
    std::string OpenFileName(QWidget *, const std::string &, const std::string &, const std::string &) override
    {
        ADD_FAILURE() << "unexpected open dialog";
        return {};
    }
    // The offered file name comes in as the directory argument. Returning empty cancels, so each
    // export returns -1.
    std::string SaveFileName(QWidget *, const std::string &, const std::string &directory, const std::string &) override
    {
        offered.push_back(directory);
        return {};
    }
    bool ShellOpen(const std::string &) override { return false; }
    void SetClipboardText(const std::string &) override {}
    int RunModal(QDialog &) override { return 0; }

private:
    Interaction *m_previous;
};

TEST_F(ListExport, SaveDialogOffersTheListNameOrTheCustomNameRule)
{
    ExportRequest request = AllRowsRequest();
    SaveDialogProbe probe;
    EXPECT_EQ(ExportListView(request), -1);
    request.info.exportName = "订单/退款:2024";
    EXPECT_EQ(ExportListView(request), -1);
    SetRule("ExportListView_CustomName", "店铺导出");
    EXPECT_EQ(ExportListView(request), -1);
    // The list name is offered as it is. Characters such as / and : are dropped from it. A set
    // custom-name rule takes over.
    EXPECT_EQ(probe.offered, (std::vector<std::string>{"货品列表", "订单退款2024", "店铺导出"}));
    EXPECT_TRUE(FilesIn(OutFolder()).empty());
}

TEST_F(ListExport, CancelledFileDialogWritesNothing)
{
    ScriptedInteraction ui;
    // An empty name is how the scripted dialog reports a cancel.
    ui.QueueFile("");
    EXPECT_EQ(ExportListView(AllRowsRequest()), -1);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_TRUE(FilesIn(OutFolder()).empty());
}

TEST_F(ListExport, FailuresShowTheAdviceTitledCannotSaveAndLeaveNoFile)
{
    const std::string advice =
        "数据量过大，需要占用大量的时间且可能造成其它客户端卡顿。\r\n\r\n请通过时间范围或其它条件进行筛选后重新操作！\r\n";
    struct Case
    {
        const char *name;
        std::string file;
        std::function<void(ExportRequest &)> shape;
        std::string errorPart;
    };
    // Four failures: a file in a folder that does not exist, an unknown table, an unknown column,
    // and an error thrown by rowTexts partway through.
    const std::vector<Case> cases = {
        {"missing folder", OutPath("no-such-folder/out.xlsx"), [](ExportRequest &) {}, "无法创建文件"},
        {"bad query xlsx", OutPath("bad.xlsx"), [](ExportRequest &r) { r.query.table = "T_NoSuchTable"; }, "t_nosuchtable"},
        {"bad query csv", OutPath("bad.csv"), [](ExportRequest &r) { r.query.condition = "NoSuchColumn = 1"; }, "NoSuchColumn"},
        {"failing after rows", OutPath("late.xlsx"),
         [](ExportRequest &r) {
             // The second page fails: the first one was already written to the temporary file.
             r.rowTexts = [](Dataset &row) -> std::vector<std::string> {
                 // ID 1500 lies on the second page of 1,000, after the first page was written.
                 if (row.FieldByName("ID").AsInteger() == 1500)
                     throw OrvaError("单元格读取失败");
                 return {row.FieldByName("ID").AsString(), "", ""};
             };
         },
         "单元格读取失败"},
    };
    SetRule("ExportAll_PageSize", "1000");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ExportRequest request = AllRowsRequest();
        c.shape(request);
        ScriptedInteraction ui;
        ui.QueueFile(c.file);
        EXPECT_EQ(ExportListView(request), -1);
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.Messages()[0].title, "无法保存");
        EXPECT_EQ(ui.Messages()[0].text.rfind(advice, 0), 0u);
        // After the advice comes the error text. The expected part is searched case-insensitively,
        // since the unknown table is reported in lower case.
        EXPECT_NE(QString::fromStdString(ui.Messages()[0].text.substr(advice.size()))
                      .indexOf(QString::fromStdString(c.errorPart), 0, Qt::CaseInsensitive),
                  -1)
            << ui.Messages()[0].text;
        // Every failure leaves the folder empty, including any temporary file.
        EXPECT_TRUE(FilesIn(OutFolder()).empty());
    }
}

TEST(ExportFailureMessageTest, AdviceAloneOrWithTheErrorText)
{
    const std::string advice =
        "数据量过大，需要占用大量的时间且可能造成其它客户端卡顿。\r\n\r\n请通过时间范围或其它条件进行筛选后重新操作！\r\n";
    // With no error text, the message is the advice alone; otherwise the text follows the advice
    // directly.
    EXPECT_EQ(ExportFailureMessage(""), advice);
    EXPECT_EQ(ExportFailureMessage("Lost connection"), advice + "Lost connection");
}

TEST(ExportLogStatementsTest, OneInsertPerSearchedTableWithNumericKeysAndQuotedTexts)
{
    // Orders log into three tables: current, arc and his. The operator's quote is doubled. The
    // duplicate key 12 is dropped, keeping first-seen order, giving "in( 12,7)". The false flag
    // chooses the cipher-text detail.
    EXPECT_EQ(ExportLogStatements(TExportLogKind::Orders, false, "张'三", {"12", "7", "12"}),
              (std::vector<std::string>{
                  "insert into g_trade_log(TradeID,Operator,LogDetail,LogTime)  select TradeID,'张''三','密文：导出订单',now() "
                  "from g_trade_TradeList where TradeID in( 12,7)",
                  "insert into g_trade_log_arc(TradeID,Operator,LogDetail,LogTime)  select TradeID,'张''三','密文：导出订单',"
                  "now() from g_trade_TradeList_arc where TradeID in( 12,7)",
                  "insert into g_trade_log_his(TradeID,Operator,LogDetail,LogTime)  select TradeID,'张''三','密文：导出订单',"
                  "now() from g_trade_TradeList_his where TradeID in( 12,7)"}));

    struct Case
    {
        TExportLogKind kind;
        std::string firstStatement;
    };
    const std::vector<Case> cases = {
        {TExportLogKind::OriginalOrders, "insert into g_api_tradelog(BillID,Operator,Remark,LogTime)  select BillID,'op',"
                                         "'明文：导出原始单',now() from g_api_TradeList where BillID in( 5)"},
        {TExportLogKind::DeletedOrders, "insert into g_trade_deletelog(TradeID,Operator,LogDetail,LogTime)  select TradeID,"
                                        "'op','明文：导出订单',now() from g_trade_deletetrade where TradeID in( 5)"},
        {TExportLogKind::Quotations, "insert into g_bargain_log(Billid,Operator,LogDetail,LogTime)  select Billid,'op',"
                                     "'明文：导出报价单',now() from G_Trade_BargainList where Billid in( 5)"},
        {TExportLogKind::DeliveryBills, "insert into g_trade_deliverlog(DeliveryID,Operator,LogDetail,LogTime)  select "
                                        "DeliveryID,'op','明文：导出送仓单',now() from g_trade_deliverylist where DeliveryID in( 5)"},
        {TExportLogKind::Returns, "insert into G_SellBack_Log(TradeID,Operator,LogDetail,LogTime)  select TradeID,'op',"
                                  "'明文：导出退换单',now() from G_SellBack_List where TradeID in( 5)"},
        {TExportLogKind::Staff, "insert into g_cfg_stafflist_log(StaffID,Operator,LogDetail,LogTime)  select StaffID,'op',"
                                "'明文：导出员工目录',now() from g_cfg_stafflist where StaffID in( 5)"},
    };
    for (const Case &c : cases) {
        // The true flag chooses the clear-text detail in every case.
        const auto statements = ExportLogStatements(c.kind, true, "op", {"5"});
        ASSERT_FALSE(statements.empty());
        EXPECT_EQ(statements.front(), c.firstStatement);
    }
    // Returns produce two statements, None produces none.
    EXPECT_EQ(ExportLogStatements(TExportLogKind::Returns, true, "op", {"5"}).size(), 2u);
    EXPECT_TRUE(ExportLogStatements(TExportLogKind::None, true, "op", {"5"}).empty());
    // Any key that is not a plain decimal number makes the whole call throw, even when the other
    // key is valid.
    for (const std::string bad : {"1) or (1=1", "", "12a", "0x10"})
        EXPECT_THROW(ExportLogStatements(TExportLogKind::Staff, false, "op", {"3", bad}), OrvaError) << bad;
}

class SensitiveExport : public ListExport
{
protected:
    void SetUp() override
    {
        ListExport::SetUp();
        // 30 current orders and 12 from the history table; the list shows one row per goods line,
        // so an order may appear on several rows.
        exec("CREATE TABLE T_OrderLines (LineID INT PRIMARY KEY, TradeID INT, Tel VARCHAR(20), GoodsName VARCHAR(20))");
        std::string values;
        // Trades 1–30 go into the current table and 31–42 into the history table. Every third
        // trade has two lines, so 14 trades give 28 lines and 28 give one: 56 lines.
        for (int trade = 1; trade <= 42; ++trade) {
            if (trade <= 30)
                exec("INSERT INTO G_Trade_TradeList(TradeID) VALUES (" + std::to_string(trade) + ")");
            else
                exec("INSERT INTO G_Trade_TradeList_his(TradeID) VALUES (" + std::to_string(trade) + ")");
            // LineID is trade * 10 + line, for example 31 and 32 for trade 3.
            const int lines = trade % 3 == 0 ? 2 : 1;
            for (int line = 0; line < lines; ++line)
                values += std::string(values.empty() ? "" : ",") + "(" + std::to_string(trade * 10 + line) + "," +
                          std::to_string(trade) + ",'138****" + std::to_string(1000 + trade) + "','货品')";
        }
        exec("INSERT INTO T_OrderLines VALUES " + values);
        // This name is written to the log's Operator column.
        session().operatorName = "导出员";
    }

    // Export keys come from the TradeID column for the log, while pages are keyed and ordered by
    // LineID. Tel is the sensitive column, so logging applies.
    static ExportRequest OrdersRequest()
    {
        ExportRequest request;
        request.info.exportName = "订单";
        request.info.logKind = TExportLogKind::Orders;
        request.info.keyField = "TradeID";
        request.info.sensitiveFields = {"tel"};
        request.columns = {{"TradeID", "订单号"}, {"Tel", "电话"}, {"GoodsName", "货品"}};
        request.allPages = true;
        request.query.table = "T_OrderLines";
        request.query.keyField = "LineID";
        request.query.orderBy = "LineID";
        return request;
    }
};

TEST_F(SensitiveExport, OneLogRowPerExportedOrderInTheLogOfItsTable)
{
    // Pages of 7 rows over 56 lines give 8 pages. Some cut between an order's two lines, yet each
    // order must be logged once.
    SetRule("ExportAll_VerifyPageSize", "7"); // pages and log batches cut through an order's lines
    SetRule("ExportAll_PageSize", "1");       // not used for a logged export
    ExportRequest request = OrdersRequest();
    std::vector<int> pageSizes;
    request.rowTexts = [&](Dataset &row) -> std::vector<std::string> {
        if (row.RecNo() == 0)
            pageSizes.push_back(row.RecordCount());
        return {row.FieldByName("TradeID").AsString(), row.FieldByName("Tel").AsString(), "货品"};
    };
    ScriptedInteraction ui;
    ui.QueueFile(OutPath("orders.xlsx"));
    // 56 lines are written, plus the caption row read back below.
    EXPECT_EQ(ExportListView(request), 56); // 42 orders, 14 of them on two lines
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(pageSizes, std::vector<int>(8, 7));
    EXPECT_EQ(ReadBack(OutPath("orders.xlsx")).size(), 57u);

    // Each current order is logged once in g_trade_log. None of the history orders is logged
    // there.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_trade_log"), "30");
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT TradeID) FROM g_trade_log"), "30");
    // The 12 history orders go to g_trade_log_his, starting at 31; none go to the arc log.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_trade_log_his"), "12");
    EXPECT_EQ(scalar("SELECT MIN(TradeID) FROM g_trade_log_his"), "31");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_trade_log_arc"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_trade_log WHERE Operator = '导出员' AND LogDetail = '密文：导出订单' "
                     "AND LogTime > NOW() - INTERVAL 1 DAY"),
              "30");
}

TEST_F(SensitiveExport, ShownRowsInClearTextAndExportsWithoutSensitiveColumns)
{
    // Shown rows of a clear-text export: logged with the clear-text detail, keys from the key column.
    ExportRequest shown = OrdersRequest();
    shown.allPages = false;
    shown.info.sensitivePlain = true;
    shown.shownRowCount = 3;
    // Keys come from the first column: 4, 31 and 4. Order 4 is logged once, in the current log,
    // and 31 in the history log.
    const std::vector<std::vector<std::string>> cells = {{"4", "13800001004", "a"}, {"31", "1", "b"}, {"4", "1", "c"}};
    shown.shownCell = [&](int row, int column) { return cells[row][column]; };
    ScriptedInteraction ui;
    ui.QueueFile(OutPath("shown.csv"));
    EXPECT_EQ(ExportListView(shown), 3);
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(TradeID ORDER BY TradeID) FROM g_trade_log WHERE LogDetail = '明文：导出订单'"),
              "4");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(TradeID) FROM g_trade_log_his WHERE LogDetail = '明文：导出订单'"), "31");

    // The same list without its sensitive column writes no log.
    ExportRequest plain = OrdersRequest();
    plain.columns = {{"TradeID", "订单号"}, {"GoodsName", "货品"}};
    ui.QueueFile(OutPath("plain.csv"));
    EXPECT_EQ(ExportListView(plain), 56);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_trade_log"), "1");
}

TEST_F(SensitiveExport, AKeyThatIsNotANumberFailsTheExportWithNoFileAndNoLog)
{
    ExportRequest request = OrdersRequest();
    request.allPages = false;
    request.shownRowCount = 2;
    // The second row's key is not a number, so the whole export fails before writing, and even key
    // 5 is not logged.
    request.shownCell = [](int row, int column) { return column == 0 ? (row == 0 ? "5" : "5 or 1=1") : "x"; };
    ScriptedInteraction ui;
    ui.QueueFile(OutPath("bad.csv"));
    EXPECT_EQ(ExportListView(request), -1);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].title, "无法保存");
    EXPECT_TRUE(FilesIn(OutFolder()).empty());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_trade_log"), "0");
}

} // namespace
} // namespace orva::test
