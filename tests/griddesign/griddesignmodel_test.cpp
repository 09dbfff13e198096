/*
 * Tests the grid-designer model and its free helpers without any widgets. The first tests cover
 * the pure functions: the catalogue filter by list name, serial-number fields, custom field
 * captions, and the SQL text of a server save. The rest load TGridDesignModel against the fixture
 * tables. They check which stored layout supplies the chosen columns, how Add, Remove and the
 * moves change Chosen and Available, and where Save writes for each combination of switches. The
 * frame-list, string-grid, custom-name and field-help behaviour is covered last. Load always comes
 * first, and Save writes according to the context given to the last Load.
 */
#include "griddesignfixture.h"

#include "listview/griddesignmodel.h"
#include "orva/error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orva::test {
namespace {

TEST(GridDesignCatalogue, FieldsOfferedToAList)
{
    struct Case
    {
        const char *gridTypes;
        bool offered;
    };
    // An empty or blank GridType offers the field to every list. Otherwise the comma-separated
    // names, trimmed, must contain the list name exactly, so 员工目录2 and 员工 do not match.
    for (const Case &c : std::vector<Case>{{"", true},
                                           {"  ", true},
                                           {"员工目录", true},
                                           {"其它目录,员工目录", true},
                                           {"其它目录, 员工目录 ", true},
                                           {"其它目录", false},
                                           {"员工目录2", false},
                                           {"员工", false}}) {
        SCOPED_TRACE(c.gridTypes);
        EXPECT_EQ(CatalogueOffersField(c.gridTypes, "员工目录"), c.offered);
    }
    // The name SN counts in any case; GoodsSN counts with the caption 序列号. SNo with the caption
    // 序列号管理 does not count.
    EXPECT_TRUE(IsSerialNumberField("SN", "其它"));
    EXPECT_TRUE(IsSerialNumberField("sn", ""));
    EXPECT_TRUE(IsSerialNumberField("GoodsSN", "序列号"));
    EXPECT_FALSE(IsSerialNumberField("SNo", "序列号管理"));
}

TEST(GridDesignCatalogue, CustomFieldCaptionsOnlyForTheNamedGrids)
{
    EXPECT_EQ(DefineFieldIdFor("新建订单", "自定义1"), 20);
    EXPECT_EQ(DefineFieldIdFor("采购开单", "自定义字段4"), 23);
    EXPECT_EQ(DefineFieldIdFor("新快速退货", "自定价3"), 26);
    // Number 5 is outside the range for 新建订单, and 员工目录 is not a named grid, so both give nullopt.
    EXPECT_EQ(DefineFieldIdFor("新建订单", "自定义5"), std::nullopt);
    EXPECT_EQ(DefineFieldIdFor("员工目录", "自定义1"), std::nullopt);
    // Captions in square brackets are string-grid markers; the same text without brackets is not.
    EXPECT_TRUE(IsStringGridMarkerCaption("[sort]"));
    EXPECT_TRUE(IsStringGridMarkerCaption("[序号]"));
    EXPECT_FALSE(IsStringGridMarkerCaption("序号"));
}

TEST(GridDesignSql, ServerSaveIsOneDeleteAndOneMultiRowInsert)
{
    TGridLayoutColumn name;
    name.fieldName = "StaffName";
    // The quote and the backslash test the escaping in the generated SQL.
    name.fieldCaption = "O'Neil\\姓名";
    name.width = 100;
    TGridLayoutColumn sensitive;
    sensitive.fieldName = "Sensitive";
    sensitive.fieldCaption = "敏感";
    sensitive.needCacheTrans = true;
    sensitive.cnDate = true;
    const std::string own = GridDesignServerSaveSql("员工目录", "张三", {name, sensitive});
    // The quote is doubled and the backslash doubled. OrderPos follows the vector index, and flags
    // are written as TRUE/FALSE. Sensitive is back-quoted, and a column with no width set is
    // written as 80. The delete and the single multi-row insert are joined by ";\n".
    EXPECT_EQ(own,
              "delete from G_Cfg_DBGrid where GridType='员工目录' and Operator ='张三';\n"
              "INSERT INTO G_Cfg_DBGrid (GridType,OrderPos,FieldName,nWidth,FieldCaption,NeedCacheTrans,CacheTableName,"
              "CacheKeyFieldName,CacheDescFieldName,CNDate,FieldSource,Operator)  values "
              "('员工目录',0,'StaffName',100,'O''Neil\\\\姓名',FALSE,'','','',FALSE,'','张三'),\n"
              "('员工目录',1,'`Sensitive`',80,'敏感',TRUE,'','','',TRUE,'','张三')");
    // With no columns only the delete is produced, which empties the layout.
    EXPECT_EQ(GridDesignServerSaveSql("员工目录", "", {}), "delete from G_Cfg_DBGrid where GridType='员工目录' and Operator = ''");
}

class GridDesignModelTest : public GridDesignTest
{
protected:
    // The aggregate order is operator, then the two storage switches, then the serial-number
    // switch.
    TGridDesignContext context(bool sharedOnly = false, bool keptLocally = false, bool serialNumbers = false,
                               const std::string &op = "测试员")
    {
        return {op, {sharedOnly, keptLocally}, serialNumbers};
    }
};

// The designer starts from the layout the list itself shows: the first source with rows wins.
TEST_F(GridDesignModelTest, ChosenColumnsComeFromTheListsLayoutSources)
{
    struct Case
    {
        const char *name;
        bool own, shared, deflt, local;
        bool sharedOnly, keptLocally;
        GridLayoutSource source;
        const char *chosen;
    };
    // Without switches the order is own rows, then shared rows, then the local default. sharedOnly
    // skips the own rows. keptLocally replaces the server's shared rows with the local DBGrid.
    // Example: sharedOnly and keptLocally together, with all four sources filled, give
    // LocalDBGrid, i.e. 部门,工号.
    const std::vector<Case> cases = {
        {"own first", true, true, true, true, false, false, GridLayoutSource::OperatorServer, "工号,姓名"},
        {"shared without own", false, true, true, true, false, false, GridLayoutSource::SharedServer, "姓名,部门"},
        {"default last", false, false, true, true, false, false, GridLayoutSource::LocalDefault, "入职日期,姓名"},
        {"shared only ignores own", true, true, true, true, true, false, GridLayoutSource::SharedServer, "姓名,部门"},
        {"kept locally, own still first", true, true, true, true, false, true, GridLayoutSource::OperatorServer, "工号,姓名"},
        {"kept locally without own", false, true, true, true, false, true, GridLayoutSource::LocalDBGrid, "部门,工号"},
        {"shared only and local", true, true, true, true, true, true, GridLayoutSource::LocalDBGrid, "部门,工号"},
        {"nothing yet", false, false, false, false, false, false, GridLayoutSource::None, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // All four sources are cleared on each pass, so one case's rows cannot decide a later one.
        exec("DELETE FROM G_Cfg_DBGrid");
        ExecLocal("delete from defaultGrid");
        ExecLocal("delete from DBGrid");
        if (c.own)
            exec("INSERT INTO G_Cfg_DBGrid (GridType,Operator,OrderPos,FieldName,FieldCaption) VALUES "
                 "('员工目录','测试员',0,'StaffNO','工号'),('员工目录','测试员',1,'StaffName','姓名'),"
                 "('员工目录','别人',0,'Salary','薪资')");
        if (c.shared)
            exec("INSERT INTO G_Cfg_DBGrid (GridType,Operator,OrderPos,FieldName,FieldCaption) VALUES "
                 "('员工目录','',1,'DeptID','部门'),('员工目录','',0,'StaffName','姓名')");
        if (c.deflt)
            ExecLocal("insert into defaultGrid (GridType,OrderPos,FieldName,FieldCaption) values "
                      "('员工目录',0,'EntryDate','入职日期'),('员工目录',1,'StaffName','姓名')");
        if (c.local)
            ExecLocal("insert into DBGrid (GridType,OrderPos,FieldName,FieldCaption) values "
                      "('员工目录',0,'DeptID','部门'),('员工目录',1,'StaffNO','工号')");
        TGridDesignModel model(TGridDesignKind::CommonList, kGrid, kTable);
        model.Load(context(c.sharedOnly, c.keptLocally));
        EXPECT_EQ(model.ChosenSource(), c.source);
        EXPECT_EQ(captionsOf(model), c.chosen);
        // Chosen columns are not offered again.
        for (const TGridLayoutColumn &column : model.Chosen())
            for (const TGridDesignField &field : model.Available())
                EXPECT_NE(field.fieldName, column.fieldName);
    }
}

TEST_F(GridDesignModelTest, CatalogueOffersThisListsFieldsAndTheSerialNumberOnlyWithTheSwitch)
{
    TGridDesignModel model(TGridDesignKind::CommonList, kGrid, kTable);
    // No layout rows exist, so everything offered to the list is available in recid order.
    model.Load(context());
    EXPECT_EQ(availableOf(model), "姓名,工号,部门,入职日期,敏感信息");
    // The third flag adds 序列号 (recid 5) at its catalogue place.
    model.Load(context(false, false, true));
    EXPECT_EQ(availableOf(model), "姓名,工号,部门,入职日期,序列号,敏感信息");

    // The same switch read from the session.
    session().switches[kSwitchSerialNumber] = "1";
    // Without an argument, Load reads the serial-number switch from the session.
    model.Load();
    EXPECT_EQ(availableOf(model), "姓名,工号,部门,入职日期,序列号,敏感信息");
    session().switches[kSwitchSerialNumber] = "0";
    model.Load();
    EXPECT_EQ(availableOf(model), "姓名,工号,部门,入职日期,敏感信息");
    // 姓名 carries NeedField=1 from the catalogue.
    EXPECT_TRUE(model.Available()[0].needField);
}

TEST_F(GridDesignModelTest, AddingTakesTheFullCatalogueRowAndRemovingGivesItBack)
{
    TGridDesignModel model(TGridDesignKind::CommonList, kGrid, kTable);
    model.Load(context());
    // Add takes an index into Available and returns the new index in Chosen. It copies the whole
    // catalogue row, including the cache and source columns.
    ASSERT_EQ(model.Add(2), std::optional<std::size_t>(0)); // 部门
    const TGridLayoutColumn &dept = model.Chosen()[0];
    EXPECT_EQ(dept.fieldName, "DeptID");
    EXPECT_EQ(dept.width, 90);
    EXPECT_TRUE(dept.needCacheTrans);
    EXPECT_EQ(dept.cacheTableName, "G_Cfg_Dept");
    EXPECT_EQ(dept.cacheKeyFieldName, "DeptID");
    EXPECT_EQ(dept.cacheDescFieldName, "DeptName");
    EXPECT_EQ(dept.fieldSource, "档案");
    EXPECT_EQ(availableOf(model), "姓名,工号,入职日期,敏感信息");
    EXPECT_EQ(model.Add(0), std::optional<std::size_t>(1)); // 姓名, mandatory
    // An index past Available adds nothing.
    EXPECT_EQ(model.Add(99), std::nullopt);

    EXPECT_EQ(model.Remove(1), TGridDesignModel::RemoveResult::Mandatory);
    EXPECT_EQ(captionsOf(model), "部门,姓名");
    EXPECT_EQ(model.Remove(5), TGridDesignModel::RemoveResult::OutOfRange);
    EXPECT_EQ(model.Remove(0), TGridDesignModel::RemoveResult::Removed);
    EXPECT_EQ(captionsOf(model), "姓名");
    // 部门 goes back between 工号 and 入职日期, by catalogue order rather than at the end.
    EXPECT_EQ(availableOf(model), "工号,部门,入职日期,敏感信息"); // back in catalogue order
}

// A stored layout row may lack the mandatory flag; the catalogue still keeps the column.
TEST_F(GridDesignModelTest, CatalogueMandatoryFlagProtectsStoredColumns)
{
    exec("INSERT INTO G_Cfg_DBGrid (GridType,Operator,OrderPos,FieldName,FieldCaption) VALUES "
         "('员工目录','测试员',0,'StaffName','姓名'),('员工目录','测试员',1,'StaffNO','工号')");
    TGridDesignModel model(TGridDesignKind::CommonList, kGrid, kTable);
    model.Load(context());
    // 姓名's stored row has no NeedField, but the catalogue's flag still refuses its removal.
    EXPECT_EQ(model.Remove(0), TGridDesignModel::RemoveResult::Mandatory);
    EXPECT_EQ(model.Remove(1), TGridDesignModel::RemoveResult::Removed);
}

TEST_F(GridDesignModelTest, MovesStopAtTheEnds)
{
    TGridDesignModel model(TGridDesignKind::CommonList, kGrid, kTable);
    model.Load(context());
    for (int i = 0; i < 3; ++i)
        model.Add(0); // 姓名, 工号, 部门
    ASSERT_EQ(captionsOf(model), "姓名,工号,部门");
    // A move at either end returns the unchanged index; otherwise it returns the index the column
    // moved to.
    EXPECT_EQ(model.MoveUp(0), 0u);
    EXPECT_EQ(captionsOf(model), "姓名,工号,部门");
    EXPECT_EQ(model.MoveDown(2), 2u);
    EXPECT_EQ(captionsOf(model), "姓名,工号,部门");
    EXPECT_EQ(model.MoveDown(0), 1u);
    EXPECT_EQ(captionsOf(model), "工号,姓名,部门");
    EXPECT_EQ(model.MoveUp(2), 1u);
    EXPECT_EQ(captionsOf(model), "工号,部门,姓名");
}

// Where a saved layout goes, for each switch combination and the shared choice; the rows of other
// operators and of the other layouts stay.
TEST_F(GridDesignModelTest, SavedRowsLandInTheTablesOfEachTarget)
{
    struct Case
    {
        const char *name;
        bool sharedOnly, keptLocally, shared;
        const char *own, *sharedRows, *local;
    };
    // Without switches, the shared argument chooses between own rows plus local DBGrid and shared
    // rows only. sharedOnly forces the shared rows. sharedOnly with keptLocally writes only the
    // local table. keptLocally alone writes own plus local.
    const std::vector<Case> cases = {
        {"own layout", false, false, false, "部门,敏感信息", "旧共享", "部门,敏感信息"},
        {"shared layout", false, false, true, "旧个人", "部门,敏感信息", "旧本地"},
        {"shared only", true, false, false, "旧个人", "部门,敏感信息", "旧本地"},
        {"shared only and local", true, true, true, "旧个人", "旧共享", "部门,敏感信息"},
        {"kept locally", false, true, false, "部门,敏感信息", "旧共享", "部门,敏感信息"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM G_Cfg_DBGrid");
        exec("INSERT INTO G_Cfg_DBGrid (GridType,Operator,OrderPos,FieldName,FieldCaption) VALUES "
             "('员工目录','测试员',0,'X','旧个人'),('员工目录','',0,'Y','旧共享'),('员工目录','别人',0,'Z','别人的'),"
             "('其它目录','测试员',0,'W','其它列表')");
        ExecLocal("delete from DBGrid");
        ExecLocal("insert into DBGrid (GridType,OrderPos,FieldName,FieldCaption) values ('员工目录',0,'V','旧本地')");
        TGridDesignModel model(TGridDesignKind::CommonList, kGrid, kTable);
        model.Load(context(c.sharedOnly, c.keptLocally));
        // The stored columns (X, Y, V) are not in the catalogue and so are not mandatory. The loop
        // also stops on any refusal, so it cannot spin on a mandatory column.
        while (!model.Chosen().empty() && model.Remove(0) == TGridDesignModel::RemoveResult::Removed) {
        }
        ASSERT_TRUE(model.Chosen().empty());
        // Available is then the whole catalogue list: index 2 is 部门, and after that index 3 is
        // 敏感信息.
        model.Add(2); // 部门
        model.Add(3); // 敏感信息
        model.Save(c.shared);
        EXPECT_EQ(serverCaptions("G_Cfg_DBGrid", "Operator", "测试员"), c.own);
        EXPECT_EQ(serverCaptions("G_Cfg_DBGrid", "Operator", ""), c.sharedRows);
        EXPECT_EQ(localCaptions("DBGrid"), c.local);
        EXPECT_EQ(serverCaptions("G_Cfg_DBGrid", "Operator", "别人"), "别人的");
        EXPECT_EQ(scalar("select count(*) from G_Cfg_DBGrid where GridType='其它目录'"), "1");
    }
    // The flags and the back-quoted field as stored by the last server save.
    EXPECT_EQ(scalar("select concat(FieldName,'|',nWidth,'|',NeedCacheTrans,'|',CNDate,'|',CacheTableName) from G_Cfg_DBGrid "
                     "where GridType='员工目录' and Operator='测试员' and OrderPos=0"),
              "DeptID|90|1|0|G_Cfg_Dept");
    // The local save keeps the back-quoted field name, as the server save does.
    EXPECT_EQ(localScalar("select FieldName from DBGrid where GridType='员工目录' and OrderPos=1"), "`Sensitive`");
}

TEST_F(GridDesignModelTest, SharedLayoutIsFoundByAnOperatorWithoutHisOwn)
{
    exec("INSERT INTO G_Cfg_DBGrid (GridType,Operator,OrderPos,FieldName,FieldCaption) VALUES "
         "('员工目录','测试员',0,'StaffNO','工号')");
    TGridDesignModel model(TGridDesignKind::CommonList, kGrid, kTable);
    model.Load(context());
    model.Add(0); // 姓名
    model.Save(true);

    TGridDesignModel other(TGridDesignKind::CommonList, kGrid, kTable);
    other.Load(context(false, false, false, "王五"));
    // Another operator without own rows gets the shared layout: the saving operator's 工号 plus the
    // added 姓名.
    EXPECT_EQ(other.ChosenSource(), GridLayoutSource::SharedServer);
    EXPECT_EQ(captionsOf(other), "工号,姓名");
    // The operator who saved it keeps his own layout, untouched.
    EXPECT_EQ(serverCaptions("G_Cfg_DBGrid", "Operator", "测试员"), "工号");
}

TEST_F(GridDesignModelTest, FailedSaveLeavesThePreviousLayout)
{
    exec("INSERT INTO G_Cfg_DBGrid (GridType,Operator,OrderPos,FieldName,FieldCaption) VALUES "
         "('员工目录','测试员',0,'StaffNO','工号'),('员工目录','测试员',1,'StaffName','姓名')");
    ExecLocal("insert into DBGrid (GridType,OrderPos,FieldName,FieldCaption) values ('员工目录',0,'V','旧本地')");
    // As in the dialog test, a FieldSource too long for the narrowed column makes the server
    // insert fail.
    exec("UPDATE g_TableFieldIndex SET FieldSource=REPEAT('x',200) WHERE FieldName='DeptID'");
    exec("ALTER TABLE G_Cfg_DBGrid MODIFY FieldSource VARCHAR(20) NOT NULL DEFAULT ''");
    TGridDesignModel model(TGridDesignKind::CommonList, kGrid, kTable);
    model.Load(context());
    // 工号 and 姓名 are chosen, so index 0 of Available is 部门.
    model.Add(0); // 部门, with a source the layout table cannot hold
    EXPECT_THROW(model.Save(false), OrvaError);
    // The previous rows survive the failure, so the delete does not take effect on its own. The
    // local table is left unwritten.
    EXPECT_EQ(serverCaptions("G_Cfg_DBGrid", "Operator", "测试员"), "工号,姓名");
    EXPECT_EQ(localCaptions("DBGrid"), "旧本地");
}

TEST_F(GridDesignModelTest, FrameListLayoutKeepsTheShownFlagForEveryone)
{
    exec("INSERT INTO G_Cfg_DBGrid (GridType,Operator,OrderPos,FieldName,FieldCaption,bVisible) VALUES "
         "('员工目录','',0,'StaffNO','工号',1),('员工目录','',1,'StaffName','姓名',0),"
         "('员工目录','测试员',0,'StaffNO','自己的工号',1)");
    // A frame list reads and writes only the shared rows (Operator ''), together with their
    // bVisible flags.
    TGridDesignModel model(TGridDesignKind::FrameList, kGrid, kTable);
    model.Load(context());
    ASSERT_EQ(captionsOf(model), "工号,姓名");
    EXPECT_TRUE(model.Chosen()[0].visible);
    EXPECT_FALSE(model.Chosen()[1].visible);
    model.SetVisible(0, false);
    model.SetVisible(1, true);
    // With 工号 and 姓名 chosen, index 1 of Available is 入职日期; its CNDate of 1 is carried into the
    // stored row.
    model.Add(1); // 入职日期 (CNDate 1)
    model.Save();
    EXPECT_EQ(scalar("select group_concat(concat(FieldCaption,':',bVisible,':',CNDate,':',Operator) order by OrderPos) "
                     "from G_Cfg_DBGrid where GridType='员工目录' and Operator=''"),
              "工号:0:0:,姓名:1:0:,入职日期:1:1:");
    // An operator's own layout of a list with the same name is neither read nor replaced.
    EXPECT_EQ(scalar("select FieldCaption from G_Cfg_DBGrid where GridType='员工目录' and Operator='测试员'"),
              "自己的工号");

    // Kept locally: the workstation's table, with the same flags.
    TGridDesignModel local(TGridDesignKind::FrameList, kGrid, kTable);
    local.Load(context(false, true));
    // Kept locally, only the workstation's DBGrid is read; it is empty, so the source is None.
    EXPECT_EQ(local.ChosenSource(), GridLayoutSource::None); // no local layout yet
    local.Add(0);
    local.SetVisible(0, false);
    local.Save();
    EXPECT_EQ(localScalar("select FieldCaption || ':' || bVisible from DBGrid where GridType='员工目录'"), "姓名:0");
    local.Load(context(false, true));
    EXPECT_EQ(local.ChosenSource(), GridLayoutSource::LocalDBGrid);
    EXPECT_FALSE(local.Chosen()[0].visible);
}

TEST_F(GridDesignModelTest, StringGridLayoutPerOperatorWithMandatoryAndDataFields)
{
    // [序号] is mandatory through this default row's NeedField; 工号 keeps its DataField.
    ExecLocal("insert into defaultGrid (GridType,OrderPos,FieldName,FieldCaption,NeedField,DataField) values "
              "('员工目录',0,'RowNo','[序号]',1,''),('员工目录',1,'StaffNO','工号',0,'StaffNO')");
    exec("INSERT INTO G_Cfg_DBStringGrid (LogUser,GridType,OrderPos,FieldName,FieldCaption) VALUES "
         "('别人','员工目录',0,'Salary','薪资')");
    TGridDesignModel model(TGridDesignKind::StringGrid, kGrid, kTable);
    model.Load(context());
    EXPECT_EQ(model.ChosenSource(), GridLayoutSource::LocalDefault);
    EXPECT_EQ(captionsOf(model), "[序号],工号");
    // String grids offer every catalogue field of the table (no list or mandatory columns read).
    EXPECT_EQ(availableOf(model), "姓名,部门,入职日期,敏感信息,薪资");
    EXPECT_EQ(model.Remove(0), TGridDesignModel::RemoveResult::Mandatory);
    model.Add(0); // 姓名: NeedField and DataField from the full row
    model.Save();
    EXPECT_EQ(scalar("select group_concat(concat(FieldCaption,':',NeedField,':',DataField) order by OrderPos) "
                     "from G_Cfg_DBStringGrid where GridType='员工目录' and LogUser='测试员'"),
              "[序号]:1:,工号:0:StaffNO,姓名:1:StaffName");
    EXPECT_EQ(serverCaptions("G_Cfg_DBStringGrid", "LogUser", "别人"), "薪资");

    model.Load(context());
    // Reloading finds the operator's own string-grid rows first, ahead of the local default.
    EXPECT_EQ(model.ChosenSource(), GridLayoutSource::OperatorServer);
    EXPECT_EQ(captionsOf(model), "[序号],工号,姓名");
}

TEST_F(GridDesignModelTest, StringGridsOfOrderFormsShowTheShopsCustomFieldNames)
{
    exec("INSERT INTO G_Cfg_DefineField (FieldID,FieldCaption) VALUES (20,'颜色'),(21,''),(24,'会员价')");
    exec("INSERT INTO g_TableFieldIndex (TableName,FieldName,FieldCaption) VALUES "
         "('G_TradeGoods','Define1','自定义1'),('G_TradeGoods','Define2','自定义字段2'),"
         "('G_TradeGoods','DefPrice1','自定价1'),('G_TradeGoods','DefPrice2','自定价2')");
    // The same custom field is tried in a named grid and in an unnamed one.
    for (const char *grid : {"新建订单", "员工目录"}) {
        SCOPED_TRACE(grid);
        ExecLocal("delete from defaultGrid");
        ExecLocal(std::string("insert into defaultGrid (GridType,OrderPos,FieldName,FieldCaption) values ('") + grid +
                  "',0,'Define1','自定义1')");
        exec("DELETE FROM G_Cfg_DBStringGrid");
        TGridDesignModel model(TGridDesignKind::StringGrid, grid, "G_TradeGoods");
        model.Load(context());
        const bool named = std::string(grid) == "新建订单";
        EXPECT_EQ(captionsOf(model), named ? "颜色" : "自定义1");
        // An unnamed custom field keeps its own caption.
        EXPECT_EQ(availableOf(model), named ? "自定义字段2,会员价,自定价2" : "自定义字段2,自定价1,自定价2");
        model.Save();
        // The stored caption stays the custom field's own, so a later renaming shows at once.
        EXPECT_EQ(scalar(std::string("select FieldCaption from G_Cfg_DBStringGrid where GridType='") + grid + "'"),
                  "自定义1");
    }
}

TEST_F(GridDesignModelTest, FieldHelpLinkFromTheDictionary)
{
    exec("INSERT INTO g_cfg_dict (DictType,DictKey,DictValue,Reserved1) VALUES "
         "('GridDesign_FieldDescURL','DeptID','部门说明','https://help.example.com/dept'),"
         "('OtherType','StaffNO','x','https://help.example.com/x')");
    // Only rows of type GridDesign_FieldDescURL count, keyed by the exact field name.
    const std::optional<TGridDesignFieldHelp> help = LoadFieldHelp("DeptID");
    ASSERT_TRUE(help.has_value());
    EXPECT_EQ(help->text, "部门说明");
    EXPECT_EQ(help->address, "https://help.example.com/dept");
    EXPECT_FALSE(LoadFieldHelp("StaffNO").has_value());
    // A key containing quotes and an always-true condition finds no row.
    EXPECT_FALSE(LoadFieldHelp("x' or '1'='1").has_value());
}

} // namespace
} // namespace orva::test
