/*
 * Tests logistics-match templates through three routes: the UpdateSndMapRuleTemplate server
 * function called through the data service, SndMapTemplateStore's Check and Save, and the template
 * bar of the map form. Helpers seed three warehouses and three shops and save templates straight
 * through the store. The assertions show the default template as 1000 and new templates numbered
 * from 1001. Results are read back from the template table, its warehouse and shop link tables,
 * and the per-template copies of the province, city and area tree keyed by LogisticRuleTmpID.
 */
#include "sndmaphelpers.h"

#include "sndmap/sndmaptemplatestore.h"
#include "core/functext.h"
#include "data/dataroutines.h"
#include "session/localcfg.h"

#include "orva/error.h"

#include <QLabel>
#include <QListWidget>

#include <string>
#include <vector>

namespace orva::test {
namespace {

using Texts = std::vector<std::string>;

class TemplatesTest : public SndMapTest
{
protected:
    // Returns the function's value as text; a refused call raises OrvaError, which the refusal
    // test expects.
    std::string call(const std::string &text) { return dataService().CallFunction(text).Value(); }
    void Warehouses() { exec("insert into G_Cfg_WareHouseList(WareHouseID,WareHouseName) values(1,'一号仓'),(2,'二号仓'),(3,'三号仓')"); }
    void Shops() { exec("insert into G_Cfg_ShopList(ShopID,ShopName) values(11,'甲店'),(12,'乙店'),(13,'丙店')"); }
    // Returns the new template id; "tester" is the operator recorded with the save.
    long long SaveTemplate(const std::string &name, const std::string &warehouses, const std::string &shops)
    {
        SndMapTemplate t;
        t.name = name;
        t.warehouseIds = warehouses;
        t.shopIds = shops;
        return SndMapTemplateStore::Save(t, "tester");
    }
};

// The server function creates a template with its own copy of the default tree (names only) and
// its warehouse and shop rows; an update replaces the rows. Escaped separators round-trip.
TEST_F(TemplatesTest, ServerFunctionCreatesTemplateWithItsOwnTree)
{
    Initialised();
    // Province 11 of the default tree gets a company and a short name, so the test can see which
    // fields the copy keeps.
    exec("update G_Cfg_SndMap_Province set DefaultLogistic = '顺丰速运',ProvinceName2 = '京' where ProvinceID = 11");
    // Arguments in order: id (0 creates), name, remark, order position, warehouse ids, shop ids,
    // operator. The tokens [_DH_], [_ZKH_] and [_YKH_] carry a comma and the two brackets, giving
    // the stored name "A,B(1)" and warehouse list "1,2".
    const std::string id = call("Func(UpdateSndMapRuleTemplate,0,A[_DH_]B[_ZKH_]1[_YKH_],说明,3,1[_DH_]2,11,tester)");
    EXPECT_EQ(id, "1001");
    EXPECT_EQ(scalar("select concat(TemplateName,'|',WareHouseIDs,'|',ShopIDs,'|',Remark,'|',OrderPos) from "
                     "G_Cfg_LogisticRuleTemplate where LogisticRuleTmpID = 1001"),
              "A,B(1)|1,2|11|说明|3");
    // The new template gets its own full tree: 31 provinces, 342 cities and 2978 districts under
    // id 1001.
    EXPECT_EQ(Count("G_Cfg_SndMap_Province", 1001), "31");
    EXPECT_EQ(Count("G_Cfg_SndMap_City", 1001), "342");
    EXPECT_EQ(Count("G_Cfg_SndMap_Area", 1001), "2978");
    // Names are copied (ProvinceName2 stays 京) but the default company is left blank.
    EXPECT_EQ(scalar("select concat(ProvinceName2,'|',DefaultLogistic) from G_Cfg_SndMap_Province where ProvinceID = 11 "
                     "and LogisticRuleTmpID = 1001"),
              "京|");
    EXPECT_EQ(scalar("select group_concat(WarehouseID order by WarehouseID) from g_cfg_logisticruletemplateWareHouseIDs "
                     "where LogisticRuleTmpID = 1001"),
              "1,2");
    // Shop list -1 and warehouse list "3,3" are accepted; the repeated warehouse becomes a single
    // link row.
    EXPECT_EQ(call("Func(UpdateSndMapRuleTemplate,0,Second,,0,3[_DH_]3,-1,tester)"), "1002");
    EXPECT_EQ(scalar("select concat(count(*),'|',max(WarehouseID)) from g_cfg_logisticruletemplateWareHouseIDs "
                     "where LogisticRuleTmpID = 1002"),
              "1|3"); // a repeated id is one row

    // A non-zero existing id updates: the shop rows are replaced by 12 and 13 and the same id
    // comes back.
    EXPECT_EQ(call("Func(UpdateSndMapRuleTemplate,1001,Renamed,,4,2,12[_DH_]13,tester)"), "1001");
    EXPECT_EQ(scalar("select group_concat(ShopID order by ShopID) from g_cfg_logisticruletemplateShopIDs "
                     "where LogisticRuleTmpID = 1001"),
              "12,13");
    EXPECT_EQ(Count("G_Cfg_SndMap_Area", 1001), "2978"); // an update leaves the tree alone
}

// Over-long or malformed arguments are refused and write nothing; a 5,000-character list goes,
// a 5,001-character one does not.
TEST_F(TemplatesTest, ServerFunctionRefusesWhatDoesNotFit)
{
    // 999 four-digit ids joined by commas take 999*4 + 998 = 4994 characters; ",11111" adds 6 to
    // reach exactly 5000.
    std::string list;
    for (int i = 0; i < 999; ++i)
        list += (list.empty() ? "" : ",") + std::to_string(1000 + i);
    list += ",11111";
    ASSERT_EQ(list.size(), 5000u);
    // Escaping turns each comma into the call's separator token, so the whole list travels as one
    // argument.
    const std::string escaped = EscapeFuncArg(list); // the call text's separators
    // Refused in turn: an empty name, a 51-character name, a 201-character remark, an over-long
    // warehouse argument, the shop list "1,x", a 21-character operator, an update of the missing
    // id 77, and a call without the operator argument.
    const std::vector<std::string> bad = {
        "Func(UpdateSndMapRuleTemplate,0,,,0,1,-1,tester)",
        "Func(UpdateSndMapRuleTemplate,0," + std::string(51, 'n') + ",,0,1,-1,tester)",
        "Func(UpdateSndMapRuleTemplate,0,T," + std::string(201, 'r') + ",0,1,-1,tester)",
        "Func(UpdateSndMapRuleTemplate,0,T,,0," + list + "1,-1,tester)",
        "Func(UpdateSndMapRuleTemplate,0,T,,0,1,1[_DH_]x,tester)",
        "Func(UpdateSndMapRuleTemplate,0,T,,0,1,-1," + std::string(21, 'o') + ")",
        "Func(UpdateSndMapRuleTemplate,77,T,,0,1,-1,tester)",
        "Func(UpdateSndMapRuleTemplate,0,T,,0,1,-1)",
    };
    for (const std::string &text : bad)
        EXPECT_THROW(call(text), OrvaError) << text.substr(0, 80);
    // Only the row already present remains, so none of the refused calls wrote a template.
    EXPECT_EQ(scalar("select count(*) from G_Cfg_LogisticRuleTemplate"), "1");
    // Every argument at its limit is accepted: a 50-character name, a 200-character remark, the
    // 5000-character list and a 20-character operator.
    EXPECT_EQ(call("Func(UpdateSndMapRuleTemplate,0," + std::string(50, 'n') + "," + std::string(200, 'r') + ",0," +
                   escaped + ",-1," + std::string(20, 'o') + ")"),
              "1001");
}

// The save checks in their order; an empty shop list means all shops and conflicts with every
// template that shares a warehouse.
TEST_F(TemplatesTest, SaveChecksInTheirOrder)
{
    Warehouses();
    Shops();
    // Template 1001 uses warehouses 1 and 2 with shop 11. Template 1002 uses warehouse 3 with an
    // empty shop list, which means all shops.
    ASSERT_EQ(SaveTemplate("甲", "1,2", "11"), 1001);
    ASSERT_EQ(SaveTemplate("乙", "3", ""), 1002);
    struct Case
    {
        std::string name, warehouses, shops, expected;
    };
    // The first four cases hit the name checks, then the missing warehouse. Warehouse 2 with shop
    // 11 clashes with 1001. Warehouse 2 with no shops means all shops and so also clashes with
    // 1001. Warehouse 3 with shop 13 clashes with 1002's all shops. Shops 12 and 13 on warehouse 2
    // pass, and warehouse 0 with no shops passes because no saved template uses warehouse 0.
    const std::vector<Case> cases = {
        {"", "1", "12", "请输入模板名称！"},
        {std::string(51, 'x'), "1", "12", "模板名称不能超过50个字符！"},
        {"甲", "1", "12", "输入的模板名称已经存在！"},
        {"丙", "", "12", "请选择仓库！"},
        {"丙", "2", "11,12", "店铺存在重复，请重新选择！(店铺为空时,默认选择所有店铺)"},
        {"丙", "2", "", "店铺存在重复，请重新选择！(店铺为空时,默认选择所有店铺)"},
        {"丙", "3", "13", "店铺存在重复，请重新选择！(店铺为空时,默认选择所有店铺)"},
        {"丙", "2", "12,13", ""},
        {"丙", "0", "", ""},
    };
    for (const Case &c : cases) {
        SndMapTemplate t;
        t.name = c.name;
        t.warehouseIds = c.warehouses;
        t.shopIds = c.shops;
        const auto problem = SndMapTemplateStore::Check(t);
        EXPECT_EQ(problem ? problem->message : std::string(), c.expected) << c.name << "/" << c.warehouses << "/" << c.shops;
    }
    std::string longList;
    // Pairs of "1," are added until the length passes 5000, which stops at 5002; the last "1"
    // makes 5003 characters, over the limit.
    while (longList.size() <= 5000)
        longList += "1,";
    longList += "1";
    SndMapTemplate t;
    t.name = "丁";
    t.warehouseIds = longList;
    ASSERT_TRUE(SndMapTemplateStore::Check(t));
    EXPECT_EQ(SndMapTemplateStore::Check(t)->message, "所选仓库过多（编号超过5000个字符），请减少仓库！");
}

// Through the form: a new template from the bar, then its deletion removes exactly its rows and
// writes both logs; the default template cannot be deleted.
TEST_F(TemplatesTest, TemplateBarCreatesAndDeletesTemplates)
{
    Warehouses();
    Shops();
    Initialised();
    QWidget *form = OpenSndMap();
    // In a new template the cancel button reads 取消. Item 0 of the warehouse list is the empty
    // warehouse, so ticking item 1 chooses warehouse 1.
    m_interaction->OnModal([&](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle().toStdString(), "物流匹配-模板编辑");
        EXPECT_EQ(dialog.findChild<QPushButton *>("btnCancel")->text().toStdString(), "取消[&C]");
        Type(dialog, "edtName", "华东(仓)");
        auto *warehouses = dialog.findChild<QListWidget *>("lbWarehouses");
        EXPECT_EQ(warehouses->item(0)->text().toStdString(), "0=空仓库");
        warehouses->item(1)->setCheckState(Qt::Checked);
        Click(dialog, "btnSave");
        return dialog.result();
    });
    Click(*form, "btnTemplateNew");
    auto *combo = form->findChild<QComboBox *>("cbTemplate");
    // After saving, the bar switches to the new template and the tree shows its 31 provinces.
    EXPECT_EQ(combo->currentText().toStdString(), "华东(仓)");
    EXPECT_EQ(combo->currentData().toLongLong(), 1001);
    EXPECT_EQ(Tree(form)->topLevelItemCount(), 31);
    // A template saved with no shops chosen stores ShopIDs as -1.
    EXPECT_EQ(scalar("select concat(WareHouseIDs,'|',ShopIDs) from G_Cfg_LogisticRuleTemplate where LogisticRuleTmpID = 1001"),
              "1|-1");
    // One exception rule is added to each of templates 1001 and 1000. The multioption rows use
    // Billid values equal to those rules' RecIDs, and only the row for the deleted template's rule
    // is expected to go.
    exec("insert into G_Cfg_SndMap_AreaRule(RecID,RuleType,AreaID,LogisticRuleTmpID) values(1,19,110101,1001),"
         "(2,19,110101,1000)");
    exec("insert into g_cfg_scheme_multioptions(Billid,usetype,GoodsID) values(1,1,'a'),(2,1,'b')");

    // The delete confirmation is answered Yes.
    m_interaction->QueueAnswer(MessageAnswer::Yes);
    Click(*form, "btnTemplateDelete");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_LogisticRuleTemplate"), "1");
    for (const char *table : {"G_Cfg_SndMap_Province", "G_Cfg_SndMap_City", "G_Cfg_SndMap_Area", "G_Cfg_SndMap_AreaRule",
                              "g_cfg_logisticruletemplateWareHouseIDs", "g_cfg_logisticruletemplateShopIDs"})
        EXPECT_EQ(Count(table, 1001), "0") << table;
    // The default template's tree keeps all 2978 districts.
    EXPECT_EQ(Count("G_Cfg_SndMap_Area"), "2978");
    EXPECT_EQ(scalar("select group_concat(Billid) from g_cfg_scheme_multioptions"), "2");
    // The deletion is logged both in the key log and in the template's rule log.
    EXPECT_EQ(scalar("select event from G_Sys_Keylog"), "删除物流匹配模板:华东(仓)");
    EXPECT_EQ(scalar("select logdetail from g_cfg_logisticrule_log where templateid = 1001"), "删除物流匹配模板:华东(仓)");

    // After the delete, the bar falls back to the default template, which refuses deletion.
    // Editing it opens the editor with a 关闭 button instead of 取消.
    EXPECT_EQ(combo->currentData().toLongLong(), 1000);
    Click(*form, "btnTemplateDelete");
    EXPECT_EQ(m_interaction->MessageTexts().back(), "所选模板为默认模板，不能删除！");
    m_interaction->OnModal([&](QDialog &dialog) {
        EXPECT_EQ(dialog.findChild<QPushButton *>("btnCancel")->text().toStdString(), "关闭[&C]");
        return static_cast<int>(QDialog::Rejected);
    });
    Click(*form, "btnTemplateEdit");
    delete form;
}

// "日志" of the template bar: the template's log, paged by the stored page size, searched by the
// chosen mode, which is kept.
TEST_F(TemplatesTest, TemplateLogIsSearchedAndPaged)
{
    Initialised();
    // 120 log rows for template 1000, with every fourth row (30 rows) by one operator. Template
    // 1001 gets a single row by that same operator, which must never show in template 1000's log.
    exec("insert into g_cfg_logisticrule_log(id,btype,logdetail,Operator,templateid,logtime) select seq,'1',"
         "concat('事件',seq),IF(seq % 4 = 0,'李强','张敏'),1000,'2026-01-01' + interval seq minute from seq_1_to_120");
    exec("insert into g_cfg_logisticrule_log(id,btype,logdetail,Operator,templateid,logtime) values(1,'1','其他模板','李强',1001,Now())");
    // A page size of 50 from local config, plus the row Initialised writes, gives 121 rows, so 3
    // pages of 50, 50 and 21.
    SetLocalCfg("SndMapLog_RowCount", "50");
    QWidget *form = OpenSndMap();
    m_interaction->OnModal([&](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle().toStdString(), "物流匹配-模板操作日志");
        auto *rowsList = dialog.findChild<QTreeWidget *>("lvLogRows");
        auto *page = dialog.findChild<QLabel *>("lblPage");
        EXPECT_EQ(page->text().toStdString(), "总3页，当前第1页");
        EXPECT_EQ(rowsList->topLevelItemCount(), 50);
        // Rows are newest first, and the initialisation row comes before event 120.
        EXPECT_EQ(rowsList->topLevelItem(1)->text(2).toStdString(), "事件120"); // after today's initialisation
        Click(dialog, "btnLast");
        EXPECT_EQ(rowsList->topLevelItemCount(), 21);
        auto *mode = dialog.findChild<QComboBox *>("cbSearchType");
        // Searching in mode 0 with an empty keyword raises the warning that is checked after the
        // dialog closes.
        mode->setCurrentIndex(0);
        Click(dialog, "btnSearch");
        Type(dialog, "edtKeyword", "李强");
        Click(dialog, "btnSearch");
        // The keyword matches the 30 rows of template 1000, which fit on one page; template 1001's
        // row is excluded.
        EXPECT_EQ(rowsList->topLevelItemCount(), 30);
        EXPECT_EQ(page->text().toStdString(), "总1页，当前第1页");
        return static_cast<int>(QDialog::Rejected);
    });
    Click(*form, "btnTemplateLog");
    EXPECT_EQ(m_interaction->MessageTexts(), (Texts{"请输入有效的关键词！"}));
    // The chosen search mode is kept in local config when the dialog closes.
    EXPECT_EQ(localScalar("select CfgValue from LocalCfg where CfgKey = 'SndMapLog_SelIndex'"), "0");
    delete form;
}

} // namespace
} // namespace orva::test
