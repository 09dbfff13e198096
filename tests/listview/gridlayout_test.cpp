/*
 * Tests how a list view's grid layout (column order, captions and widths) is loaded from and saved
 * to four stores: the operator's rows and the shared rows (empty Operator) of the server table
 * G_Cfg_DBGrid, and the workstation tables DBGrid and defaultGrid. Two session switches, set by
 * SetSwitches before each list is built, decide which stores are read, in what order, and which
 * are written. Seed fills chosen stores with two-column layouts whose first caption names the
 * store, so a loaded layout shows where it came from. Table-driven cases clear the tables before
 * seeding so no case sees rows left by another.
 */
#include "data/localstore.h"
#include "listview/commonlistview.h"
#include "listview/gridlayout.h"
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTreeView>
#include <QWidget>

#include <gtest/gtest.h>

namespace orva::test {
namespace {

constexpr const char *kGrid = "员工目录";

// Bit flags, one per store, combined with |; AllRows is 1 | 2 | 4 | 8 = 15.
enum Source : unsigned { OwnRows = 1, SharedRows = 2, DefaultRows = 4, LocalRows = 8, AllRows = 15 };

class GridLayoutTest : public HostFixture
{
protected:
    // The switches are kept as the strings "1" and "0"; each case sets them before building its
    // list.
    void SetSwitches(bool sharedOnly, bool keptLocally)
    {
        session().switches[kSwitchSharedGridLayoutOnly] = sharedOnly ? "1" : "0";
        session().switches[kSwitchGridLayoutLocal] = keptLocally ? "1" : "0";
    }

    // Two columns per source; the caption of the first tells the source apart.
    void Seed(unsigned sources)
    {
        // Writes rows 0 (Name) and 1 (StaffID) for the operator op; an empty op makes them shared
        // rows.
        auto server = [this](const std::string &op, const std::string &caption) {
            exec("insert into G_Cfg_DBGrid(GridType,Operator,OrderPos,FieldName,FieldCaption,nWidth) values ('" +
                 std::string(kGrid) + "','" + op + "',0,'Name','" + caption + "',90),('" + kGrid + "','" + op +
                 "',1,'StaffID','编号',60)");
        };
        // The workstation tables have no Operator column, so these rows hold only the grid,
        // position and column.
        auto local = [](const std::string &table, const std::string &caption) {
            ExecLocal("insert into " + table + "(GridType,OrderPos,FieldName,FieldCaption,nWidth) values ('" +
                      std::string(kGrid) + "',0,'Name','" + caption + "',90),('" + kGrid + "',1,'StaffID','编号',60)");
        };
        if (sources & OwnRows)
            server("测试员", "own");
        if (sources & SharedRows)
            server("", "shared");
        if (sources & DefaultRows)
            local("defaultGrid", "default");
        if (sources & LocalRows)
            local("DBGrid", "local");
    }

    // Counts the server rows of one operator for a grid, kGrid unless another is given.
    long long ServerRows(const std::string &op, const std::string &grid = kGrid)
    {
        return std::stoll(scalar("select count(*) from G_Cfg_DBGrid where GridType='" + grid + "' and Operator='" + op + "'"));
    }
    // Turns a query result into rows of strings in select order, so a whole result can be compared
    // at once.
    std::vector<std::vector<std::string>> Table(const std::string &sql)
    {
        Dataset data = rows(sql);
        std::vector<std::vector<std::string>> table;
        for (data.First(); !data.Eof(); data.Next()) {
            table.emplace_back();
            for (int c = 0; c < data.FieldCount(); ++c)
                table.back().push_back(data.FieldAt(c).AsString());
        }
        return table;
    }
    long long LocalRowCount()
    {
        return std::stoll(localScalar("select count(*) from DBGrid where GridType='" + std::string(kGrid) + "'"));
    }

    // Every column gets width 70, which the save test expects back for columns the user did not
    // resize.
    static std::vector<TGridLayoutColumn> Columns(std::vector<std::pair<std::string, std::string>> fields)
    {
        std::vector<TGridLayoutColumn> columns;
        for (auto &[name, caption] : fields) {
            TGridLayoutColumn column;
            column.fieldName = name;
            column.fieldCaption = caption;
            column.width = 70;
            columns.push_back(column);
        }
        return columns;
    }

    // Declared before m_view, so the form exists when m_view's initializer gives it as parent, and
    // the form owns the view.
    QWidget m_form;
    QTreeView *m_view = new QTreeView(&m_form);
};

TEST_F(GridLayoutTest, FirstSourceWithRowsWinsForEachSwitchCombination)
{
    struct Case
    {
        bool sharedOnly;
        bool keptLocally;
        unsigned seeded;
        const char *expected; // caption of the first column, "" = no layout (design-time columns kept)
    };
    // For example, {false, true, shared|default|local} expects "local": keeping layouts locally
    // puts DBGrid ahead of the shared rows; with neither switch DBGrid is never read, so LocalRows
    // alone finds nothing.
    const Case cases[] = {
        {false, false, AllRows, "own"},
        {false, false, SharedRows | DefaultRows | LocalRows, "shared"},
        {false, false, DefaultRows | LocalRows, "default"},
        {false, false, LocalRows, ""},
        {false, true, AllRows, "own"},
        {false, true, SharedRows | DefaultRows | LocalRows, "local"},
        {false, true, SharedRows | DefaultRows, ""},
        {true, false, AllRows, "shared"},
        {true, false, OwnRows | DefaultRows | LocalRows, ""},
        {true, true, AllRows, "local"},
        {true, true, OwnRows | SharedRows | DefaultRows, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.sharedOnly) + std::to_string(c.keptLocally) + " seeded " + std::to_string(c.seeded));
        // All three stores are emptied so the next seed alone decides the case.
        exec("delete from G_Cfg_DBGrid");
        ExecLocal("delete from DBGrid");
        ExecLocal("delete from defaultGrid");
        Seed(c.seeded);
        SetSwitches(c.sharedOnly, c.keptLocally);

        TCommonListView list(m_view, kGrid);
        list.SetColumns(Columns({{"Design", "design"}}));
        const bool found = list.LoadLayout();
        // LoadLayout reports true exactly when some read store had rows; otherwise the design-time
        // column stays.
        EXPECT_EQ(found, *c.expected != '\0');
        ASSERT_FALSE(list.Columns().empty());
        EXPECT_EQ(list.Columns()[0]->Caption(), *c.expected ? c.expected : "design");
        // FieldList joins the field names of the columns with commas, in column order.
        EXPECT_EQ(list.FieldList(), *c.expected ? "Name,StaffID" : "Design");
    }
}

TEST_F(GridLayoutTest, SaveWritesTheTargetsOfEachSwitchCombination)
{
    struct Case
    {
        bool sharedOnly;
        bool keptLocally;
        bool shared;
        bool local, own, sharedRows; // which targets hold the saved layout afterwards
    };
    // With no switches a plain save writes the workstation and operator rows; sharedOnly alone
    // writes the shared rows; both switches write only the workstation copy, even when a shared
    // save is asked for.
    const Case cases[] = {
        {false, false, false, true, true, false},  {false, true, false, true, true, false},
        {true, false, false, false, false, true},  {true, true, false, true, false, false},
        {false, false, true, false, false, true},  {true, true, true, true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.sharedOnly) + std::to_string(c.keptLocally) + std::to_string(c.shared));
        exec("delete from G_Cfg_DBGrid");
        ExecLocal("delete from DBGrid");
        SetSwitches(c.sharedOnly, c.keptLocally);
        TCommonListView list(m_view, kGrid);
        list.SetColumns(Columns({{"Name", "姓名"}, {"StaffID", "编号"}, {"Tel", "电话"}}));
        list.SaveLayout(c.shared);
        // Three columns give three rows in each target that holds the layout.
        EXPECT_EQ(LocalRowCount(), c.local ? 3 : 0);
        EXPECT_EQ(ServerRows("测试员"), c.own ? 3 : 0);
        EXPECT_EQ(ServerRows(""), c.sharedRows ? 3 : 0);
    }
}

TEST_F(GridLayoutTest, SharedLayoutIsUsedWhenTheOperatorHasNoneAndSharedSaveReplacesOnlySharedRows)
{
    SetSwitches(false, false);
    Seed(SharedRows);
    // Rows of another operator and of another grid, which a shared save of this grid must leave
    // alone.
    exec("insert into G_Cfg_DBGrid(GridType,Operator,OrderPos,FieldName,FieldCaption) values "
         "('" + std::string(kGrid) + "','别人',0,'Name','他的'),('其它列表','',0,'X','另一个')");
    {
        TCommonListView list(m_view, kGrid);
        ASSERT_TRUE(list.LoadLayout());
        EXPECT_EQ(list.Columns()[0]->Caption(), "shared");
        // The width comes from the seeded nWidth of 90, not from a design-time column.
        EXPECT_EQ(list.Columns()[0]->layout.width, 90);
    }

    TCommonListView list(m_view, kGrid);
    list.SetColumns(Columns({{"Tel", "电话"}}));
    // The shared save replaces the two seeded shared rows with the single Tel row.
    list.SaveLayout(true);
    EXPECT_EQ(ServerRows(""), 1);
    EXPECT_EQ(scalar("select FieldCaption from G_Cfg_DBGrid where GridType='" + std::string(kGrid) + "' and Operator=''"),
              "电话");
    EXPECT_EQ(ServerRows("别人"), 1);
    EXPECT_EQ(ServerRows("", "其它列表"), 1);
    EXPECT_EQ(ServerRows("测试员"), 0);
    EXPECT_EQ(LocalRowCount(), 0);
}

TEST_F(GridLayoutTest, SensitiveColumnIsStoredBackQuotedAndReloadsUnchanged)
{
    SetSwitches(false, false);
    {
        TCommonListView list(m_view, kGrid);
        list.SetColumns(Columns({{"Name", "姓名"}, {"Sensitive", "敏感"}}));
        list.SaveLayout(false);
    }
    // The field name is stored back-quoted on both the server and the workstation.
    EXPECT_EQ(scalar("select FieldName from G_Cfg_DBGrid where FieldCaption='敏感'"), "`Sensitive`");
    EXPECT_EQ(localScalar("select FieldName from DBGrid where FieldCaption='敏感'"), "`Sensitive`");

    for (bool keptLocally : {false, true}) {
        // Both switches off read the operator's server rows; both on read the workstation copy.
        SetSwitches(keptLocally, keptLocally); // server (operator) and workstation copies
        TCommonListView list(m_view, kGrid);
        ASSERT_TRUE(list.LoadLayout());
        ASSERT_EQ(list.Columns().size(), 2u);
        // FieldName gives the name without back quotes, while FieldList keeps them.
        EXPECT_EQ(list.Columns()[1]->FieldName(), "Sensitive");
        EXPECT_EQ(list.FieldList(), "Name,`Sensitive`");

        // the column reads the field the dataset calls Sensitive
        Dataset rows({{"Name"}, {"Sensitive"}});
        rows.AppendRow({std::string("张三"), std::string("138****0000")});
        EXPECT_EQ(list.LoadRows(rows), 1);
        EXPECT_EQ(list.CellText(0, "Sensitive"), "138****0000");
    }
}

TEST_F(GridLayoutTest, LocalLayoutKeepsBackslashesLineBreaksQuotesAndChineseAsTyped)
{
    // The workstation's SQLite table reads a backslash literally: the layout comes back as saved,
    // and the stored bytes are the typed ones.
    const std::string grid = "C:\\x 'O'列表";
    // Captions and names hold backslashes, a line break and a single quote, all of which must
    // survive a save and a load.
    std::vector<TGridLayoutColumn> saved = Columns({{"Name", "C:\\x"}, {"Memo", "第一行\n第二行"}, {"Tel", "O'Brien 电话"}});
    saved[1].cacheTableName = "G_Cfg_\\Memo";
    saved[2].fieldSource = "a\\'b";
    SaveGridLayoutTo(GridLayoutTarget::Local, grid, saved);

    // In SQLite a doubled quote is one quote and a backslash is literal, so this matches the grid
    // name as typed.
    EXPECT_EQ(localScalar("select count(*) from DBGrid where GridType = 'C:\\x ''O''列表'"), "3");
    EXPECT_EQ(localScalar("select FieldCaption from DBGrid where FieldName = 'Name'"), "C:\\x");
    // Comparing hex shows the line break is stored as the single byte char(10).
    EXPECT_EQ(localScalar("select hex(FieldCaption) from DBGrid where FieldName = 'Memo'"),
              localScalar("select hex('第一行' || char(10) || '第二行')"));

    const auto same = [&](const std::vector<TGridLayoutColumn> &loaded) {
        ASSERT_EQ(loaded.size(), saved.size());
        for (std::size_t i = 0; i < saved.size(); ++i) {
            EXPECT_EQ(loaded[i].fieldName, saved[i].fieldName);
            EXPECT_EQ(loaded[i].fieldCaption, saved[i].fieldCaption);
            EXPECT_EQ(loaded[i].cacheTableName, saved[i].cacheTableName);
            EXPECT_EQ(loaded[i].fieldSource, saved[i].fieldSource);
        }
    };
    const GridLayout layout = LoadGridLayout(grid, "测试员", GridLayoutSwitches{true, true});
    EXPECT_EQ(layout.source, GridLayoutSource::LocalDBGrid);
    same(layout.columns);
    same(LoadFrameGridLayout(grid, GridLayoutSwitches{false, true}));

    // Saving again replaces the rows of that list only.
    SaveGridLayoutTo(GridLayoutTarget::Local, grid, saved);
    // Counting every DBGrid row, not just this grid's, shows the second save replaced the three
    // rows instead of adding three more.
    EXPECT_EQ(localScalar("select count(*) from DBGrid"), "3");
}

TEST_F(GridLayoutTest, SaveLayoutMenuEntryTellsTheUserAndKeepsTheColumnOrderAndWidths)
{
    SetSwitches(false, false);
    ScriptedInteraction ui;
    TCommonListView list(m_view, kGrid);
    list.SetColumns(Columns({{"Name", "姓名"}, {"StaffID", "编号"}, {"Tel", "电话"}}));
    // Moving changes only the visual order; resizeSection takes the logical index, so 133 goes to
    // StaffID, which is saved last after the move.
    m_view->header()->moveSection(2, 0); // the user dragged 电话 to the front
    m_view->header()->resizeSection(1, 133);
    // The menu entry is looked up by its object name.
    auto *action = list.PopupMenu()->findChild<QAction *>("actSaveLayout");
    ASSERT_NE(action, nullptr);
    action->trigger();
    ASSERT_EQ(ui.MessageTexts(), std::vector<std::string>{"表格布局已保存！"});
    EXPECT_EQ(Table("select FieldName, OrderPos, nWidth from G_Cfg_DBGrid where Operator='测试员' order by OrderPos"),
              (std::vector<std::vector<std::string>>{{"Tel", "0", "70"}, {"Name", "1", "70"}, {"StaffID", "2", "133"}}));
}

TEST_F(GridLayoutTest, FailedSaveIsReportedAndLeavesTheStoredLayout)
{
    SetSwitches(false, false);
    Seed(OwnRows);
    ScriptedInteraction ui;
    TCommonListView list(m_view, kGrid);
    TGridLayoutColumn tooLong;
    // A 300-character field name makes the server insert fail.
    tooLong.fieldName = std::string(300, 'x'); // wider than the FieldName column
    tooLong.fieldCaption = "过长";
    list.SetColumns({tooLong});
    list.SaveLayoutClick();
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].title, "无法保存");
    // rfind from position 0 equals 0 only when the message begins with this text.
    EXPECT_EQ(ui.Messages()[0].text.rfind("数据量过大，需要占用大量的时间且可能造成其它客户端卡顿。\r\n\r\n请通过时间范围或其它条件进行筛选后重新操作！\r\n", 0), 0u);
    // The two seeded operator rows are still there, so the failed save removed nothing.
    EXPECT_EQ(ServerRows("测试员"), 2); // the server batch ran as one transaction
}

} // namespace
} // namespace orva::test
