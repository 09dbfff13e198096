/*
 * Google Test cases drive the warehouse-matching configuration form through its named widgets,
 * answer its dialogs and questions with a ScriptedInteraction, and then check the rows, log
 * entries and local settings it writes. Before each test the fixture seeds three warehouses (one
 * disabled), three shops and a type-1 template linked to shop 7. open() creates the form and takes
 * ownership of it. Small helpers find, select and tick items in its trees. Every test registers
 * its OnModal handler or queues its answer before the click that raises the dialog or question.
 * Some tests swap the host's data service for a recorder and restore it before the recorder goes
 * out of scope.
 */
#include "data/dataroutines.h"
#include "data/recordingservices.h"
#include "host/app/mainwindow.h"
#include "session/hostrecord.h"
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"
#include "warehouse/form_warehousecfg.h"
#include "warehouse/form_warehousecfgnewedit.h"
#include "warehouse/form_warehousecfgtemplateedit.h"
#include "warehouse/form_warehousecheckselect.h"
#include "import/workbook.h"
#include "core/conditionsql.h"

#include <QTemporaryDir>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace orva::test {
namespace {

// Shared fixture: it owns the form under test and the scripted interaction that answers its modal
// dialogs, message boxes and file prompts.
class WareHouseCfgTest : public HostFixture
{
protected:
    // The base setup runs first; the seed rows after it are the ones every test relies on.
    void SetUp() override
    {
        HostFixture::SetUp();
        m_interaction = std::make_unique<ScriptedInteraction>();
        // Warehouse 2 has bBlockUp 1, so although its OrderPos is 2 the tree lists it last with a
        // suffix, after 杭州仓 (1) and 广州仓 (3).
        exec("INSERT INTO G_Cfg_WareHouseList(WareHouseID,WareHouseName,bBlockUp,OrderPos) VALUES "
             "(1,'杭州仓',0,1),(2,'旧仓',1,2),(3,'广州仓',0,3)");
        exec("INSERT INTO G_Cfg_ShopList(ShopID,ShopName,ShopType,bBlockUp) VALUES (5,'旗舰店','天猫',0),(6,'专营店','京东',0),"
             "(7,'特卖店','唯品会',0)");
        // TemplateType 1 with ShopIDs '7' is the JITX template. Its OrderPos of 9 is why a new
        // template gets OrderPos 10.
        exec("INSERT INTO g_cfg_WarehouseRuleTemplate(WareRuleTmpID,TemplateName,ShopIDs,OrderPos,TemplateType) VALUES "
             "(2,'JITX寻仓','7',9,1)");
    }
    void TearDown() override
    {
        // The form is released first, before the interaction it used and before the host teardown.
        m_form.reset();
        m_interaction.reset();
        HostFixture::TearDown();
    }

    // Builds the form from the menu id, keeps ownership in m_form so TearDown destroys it, and
    // shows it so its widgets take input.
    TForm_WareHouseCfg &open()
    {
        QWidget *widget = queryMenuForm(2027);
        auto *form = dynamic_cast<TForm_WareHouseCfg *>(widget);
        EXPECT_NE(form, nullptr);
        m_form.reset(form);
        form->show();
        return *form;
    }

    // Looks up a descendant of parent by object name. A miss records a non-fatal failure naming
    // the widget and returns null.
    template<typename T = QWidget>
    T *child(QWidget *parent, const QString &name)
    {
        T *found = parent->findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    void click(QWidget *parent, const QString &name)
    {
        // The click is sent only when the button exists. processEvents then runs any queued work,
        // so the form has reacted before the caller asserts.
        if (auto *button = child<QAbstractButton>(parent, name))
            QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Matches on column 0 text only. An empty warehouse returns the template node itself. A
    // disabled warehouse must be named with its suffix, as shown. Returns null when nothing
    // matches.
    QTreeWidgetItem *node(const QString &templateName, const QString &warehouse = QString())
    {
        auto *tree = child<QTreeWidget>(m_form.get(), "tvTemplate");
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem *top = tree->topLevelItem(i);
            if (top->text(0) != templateName)
                continue;
            if (warehouse.isEmpty())
                return top;
            for (int c = 0; c < top->childCount(); ++c) {
                if (top->child(c)->text(0) == warehouse)
                    return top->child(c);
            }
        }
        return nullptr;
    }
    void select(const QString &templateName, const QString &warehouse = QString())
    {
        QTreeWidgetItem *item = node(templateName, warehouse);
        // ASSERT inside a void helper ends only this helper, not the calling test.
        ASSERT_NE(item, nullptr) << templateName.toStdString() << "/" << warehouse.toStdString();
        // Making the node current is what makes the form load the lists for that template or
        // warehouse.
        child<QTreeWidget>(m_form.get(), "tvTemplate")->setCurrentItem(item);
    }
    void checkRules(const std::vector<int> &rows)
    {
        // Rows are positions in the rule list as currently displayed, i.e. after the form's
        // priority sort and any search.
        auto *list = child<QTreeWidget>(m_form.get(), "lvRule");
        for (int row : rows)
            list->topLevelItem(row)->setCheckState(0, Qt::Checked);
    }
    // Answers the next template form: name, checked shop names.
    void templateFormAnswers(QString name, std::vector<QString> shops)
    {
        // The values are captured by copy because the handler runs later, during the click. It
        // ticks shops by exact text, presses save, and returns whatever result the dialog reached.
        // A refused save therefore does not yield Accepted.
        m_interaction->OnModal([this, name, shops](QDialog &dialog) {
            EXPECT_EQ(dialog.objectName().toStdString(), "TForm_WareHouseCfgTemplateEdit");
            auto *edit = dialog.findChild<QLineEdit *>("edtTemplateName");
            edit->setText(name);
            auto *list = dialog.findChild<QListWidget *>("lbShops");
            for (int i = 0; i < list->count(); ++i) {
                for (const QString &shop : shops) {
                    if (list->item(i)->text() == shop)
                        list->item(i)->setCheckState(Qt::Checked);
                }
            }
            QTest::mouseClick(dialog.findChild<QAbstractButton *>("btnSave"), Qt::LeftButton);
            return dialog.result();
        });
    }

    // Holds the queued answers and records every message and modal dialog the form raised.
    std::unique_ptr<ScriptedInteraction> m_interaction;
    std::unique_ptr<TForm_WareHouseCfg> m_form;
};

TEST_F(WareHouseCfgTest, TreeListsTemplatesWithTheirWarehouses)
{
    // Shop 7 gets a g_pos_shopinfo row here. That is why the JITX template below shows a child
    // node for it.
    exec("INSERT INTO g_pos_shopinfo(ShopID,bDelivery) VALUES (7,2),(5,1)");
    open();
    auto *tree = child<QTreeWidget>(m_form.get(), "tvTemplate");
    // Only two top-level nodes: the default template and the JITX template.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem *standard = node("默认模板");
    ASSERT_NE(standard, nullptr);
    ASSERT_EQ(standard->childCount(), 3);
    EXPECT_EQ(standard->child(0)->text(0).toStdString(), "杭州仓");
    EXPECT_EQ(standard->child(1)->text(0).toStdString(), "广州仓");
    // The disabled warehouse comes after the active ones and carries the suffix.
    EXPECT_EQ(standard->child(2)->text(0).toStdString(), "旧仓(停用)");
    QTreeWidgetItem *jitx = node("JITX寻仓");
    ASSERT_EQ(jitx->childCount(), 1);
    // Under the JITX template the children are shop names, not warehouses.
    EXPECT_EQ(jitx->child(0)->text(0).toStdString(), "特卖店");
}

TEST_F(WareHouseCfgTest, RuleListSearchHideDisableAndDelete)
{
    // Rules 11 and 12 have priority 5, rule 13 has priority 1, and rule 14 belongs to warehouse 3.
    // Rule 12 is already disabled and has ItemType 1.
    exec("INSERT INTO g_cfg_new_warehouserule(BillID,RuleName,WarehouseID,WareRuleTmpID,ItemType,PRI,bBlockUp,Summary) VALUES "
         "(11,'规则甲',1,1,0,5,0,'收货区域：中国-浙江省'),(12,'规则乙',1,1,1,5,1,''),(13,'规则丙',1,1,0,1,0,''),"
         "(14,'别处',3,1,0,1,0,'')");
    // Rule 11 gets a province condition (CN / 浙江省). Rule 12 gets a goods condition on goods id 1
    // with Param3 0, which the goods-number search later finds as G0001.
    exec("INSERT INTO g_cfg_new_warehouserule_condition(RecID,BillID,ConditionType) VALUES (110,11,0),(120,12,1)");
    exec("INSERT INTO g_cfg_new_warehouserule_conditiondetail(OriRecID,BillID,Param1,Param2) VALUES (110,11,'CN','浙江省')");
    exec("INSERT INTO g_cfg_new_warehouserule_conditiondetail(OriRecID,BillID,Param1,Param2,Param3) VALUES (120,12,'1','-1','0')");
    // An extra row 900 with a goods list hangs off rule 11; deleting the rule must remove both.
    exec("INSERT INTO g_cfg_new_warehouserule_extra(RecID,BillID,WareRuleTmpID,WarehouseID,ExtraType) VALUES (900,11,1,1,0)");
    exec("INSERT INTO g_cfg_new_warehouserule_extra_Goodslist(BillID,GoodsID) VALUES (900,1)");
    open();

    click(m_form.get(), "btnSearch");
    // Searching with no warehouse selected is refused with a message.
    EXPECT_EQ(m_interaction->MessageTexts().back(), "请先选择仓库，再进行查询操作！");
    select("默认模板", "杭州仓");
    auto *list = child<QTreeWidget>(m_form.get(), "lvRule");
    // Only rules of the selected warehouse appear, so rule 14 is absent.
    ASSERT_EQ(list->topLevelItemCount(), 3);
    // Equal priorities: the smaller number first.
    EXPECT_EQ(list->topLevelItem(0)->text(0).toStdString(), "11");
    // Higher priority first, then by id: 11 (5), 12 (5), 13 (1).
    EXPECT_EQ(list->topLevelItem(1)->text(0).toStdString(), "12");
    EXPECT_EQ(list->topLevelItem(0)->text(5).toStdString(), "√");
    EXPECT_EQ(list->topLevelItem(0)->foreground(1).color(), QColor(Qt::red));
    // Rule 12 has ItemType 1, which shows as the "any condition" wording in column 2.
    EXPECT_EQ(list->topLevelItem(1)->text(2).toStdString(), "满足以下任一条件");
    // Column 6 is ticked for rule 12, the one stored with bBlockUp 1.
    EXPECT_EQ(list->topLevelItem(1)->text(6).toStdString(), "√");
    // Before any row is current the position reads 0. After row index 1 becomes current it reads
    // 2, i.e. the position is one-based.
    EXPECT_EQ(child<QLabel>(m_form.get(), "lblStatus")->text().toStdString(), "总记录：3条    当前第：0条");
    list->setCurrentItem(list->topLevelItem(1));
    EXPECT_EQ(child<QLabel>(m_form.get(), "lblStatus")->text().toStdString(), "总记录：3条    当前第：2条");

    // The list as shown goes to a workbook.
    QTemporaryDir folder;
    const std::string file = folder.filePath("rules.xlsx").toStdString();
    // The queued file name answers the save dialog that the export raises.
    m_interaction->QueueFile(file);
    click(m_form.get(), "btnExport");
    // The sheet is read back under its name with a trailing '$'. It holds the three displayed
    // rules, and the summary becomes the condition column.
    Dataset exported = workbook::Workbook::Open(file).ReadSheet("策略匹配规则$");
    ASSERT_EQ(exported.RecordCount(), 3);
    exported.First();
    EXPECT_EQ(exported.FieldByName("策略名称").AsString(), "规则甲");
    EXPECT_EQ(exported.FieldByName("匹配条件").AsString(), "收货区域：中国-浙江省");
    // Empties the log so the count on the log tab covers only entries written from here on.
    exec("DELETE FROM g_cfg_warehouserule_log");

    // Search by province, by goods number; an empty keyword is refused.
    click(m_form.get(), "btnSearch");
    EXPECT_EQ(m_interaction->MessageTexts().back(), "请输入有效的关键词！");
    // Search kind 1 matches rules by condition province text, so "浙江" finds rule 11 through its
    // 浙江省 detail.
    child<QComboBox>(m_form.get(), "cbbSearchKind")->setCurrentIndex(1);
    child<QLineEdit>(m_form.get(), "edtKeyword")->setText(QString::fromUtf8("浙江"));
    click(m_form.get(), "btnSearch");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(1).toStdString(), "规则甲");
    // Kind 6 goes by goods number: G0001 is goods id 1, the Param1 of rule 12's condition.
    child<QComboBox>(m_form.get(), "cbbSearchKind")->setCurrentIndex(6);
    child<QLineEdit>(m_form.get(), "edtKeyword")->setText("G0001");
    click(m_form.get(), "btnSearch");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(1).toStdString(), "规则乙");
    // The last search kind is stored in the local settings as its index.
    EXPECT_EQ(localScalar("select CfgValue from LocalCfg where CfgKey = 'WarehouseCfg_SelIndex'"), "6");
    click(m_form.get(), "btnRefresh");
    ASSERT_EQ(list->topLevelItemCount(), 3);

    // Hiding disabled rules is remembered.
    child<QCheckBox>(m_form.get(), "chkHideBlockUp")->click();
    EXPECT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(localScalar("select CfgValue from LocalCfg where CfgKey = 'WareHousEruleBlockUP'"), "1");
    child<QCheckBox>(m_form.get(), "chkHideBlockUp")->click();

    // Disable two rules: one update and a log row each.
    checkRules({0, 2});
    child<QAction>(list, "actBlockUp")->trigger();
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(BillID ORDER BY BillID) FROM g_cfg_new_warehouserule WHERE bBlockUp = 1"), "11,12,13");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(logdetail ORDER BY recid) FROM g_cfg_warehouserule_log"),
              "停用策略匹配规则：（规则甲）,停用策略匹配规则：（规则丙）");

    // Delete: nothing checked, then one rule with its conditions and exceptions.
    click(m_form.get(), "btnDelete");
    EXPECT_EQ(m_interaction->MessageTexts().back(), "请选择要删除的条目！");
    // The recorder wraps the real service and logs each call by method name. The host must point
    // back at the real service before the recorder is destroyed.
    RecordingDataService recorder(dataService());
    Host().dataService = &recorder;
    checkRules({0});
    m_interaction->QueueAnswer(MessageAnswer::Yes);
    click(m_form.get(), "btnDelete");
    // One rule: one batch restricted by "BillID = <id>".
    ASSERT_EQ(recorder.Texts("ExecSQL").size(), 1u);
    // After rule 11 is gone, only one ExecSQL batch ran, and it was restricted to that single id.
    EXPECT_NE(recorder.Texts("ExecSQL")[0].find("delete from g_cfg_new_warehouserule where WareRuleTmpID = 1 and BillID = 11;"),
              std::string::npos);
    EXPECT_EQ(recorder.Texts("ExecSQL")[0].find("BillID in (11"), std::string::npos);
    EXPECT_EQ(m_interaction->Messages().back().text, "删除策略匹配规则：（规则甲）");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(BillID ORDER BY BillID) FROM g_cfg_new_warehouserule"), "12,13,14");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_cfg_new_warehouserule_condition WHERE BillID = 11"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_cfg_new_warehouserule_extra"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_cfg_new_warehouserule_extra_Goodslist"), "0");
    // Several at once; the rule of the other warehouse stays.
    checkRules({0, 1});
    m_interaction->QueueAnswer(MessageAnswer::Yes);
    click(m_form.get(), "btnDelete");
    // Several: one batch with "BillID in (…)".
    ASSERT_EQ(recorder.Texts("ExecSQL").size(), 2u);
    // The second deletion is a second single batch that uses an id list.
    EXPECT_NE(recorder.Texts("ExecSQL")[1].find("delete from g_cfg_new_warehouserule where WareRuleTmpID = 1 and BillID in (12,13);"),
              std::string::npos);
    // Restored here, while the recorder is still alive.
    Host().dataService = &dataService();
    // Only rule 14 of warehouse 3 survives. The condition details of 11 and 12 went with their
    // rules.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(BillID) FROM g_cfg_new_warehouserule"), "14");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_cfg_new_warehouserule_conditiondetail"), "0");
    EXPECT_EQ(list->topLevelItemCount(), 0);

    // The log tab of the warehouse, with its query kinds.
    child<QTabWidget>(m_form.get(), "pcBottom")->setCurrentIndex(2);
    auto *log = child<QTreeWidget>(m_form.get(), "lvLog");
    // Four entries: two from disabling and, as the keyword search shows, two from deleting.
    EXPECT_EQ(log->topLevelItemCount(), 4);
    // Log kind 1 searches by event text. Its displayed text, not its index, is what the local
    // settings store.
    child<QComboBox>(m_form.get(), "cbbLogKind")->setCurrentIndex(1);
    child<QLineEdit>(m_form.get(), "edtLogKeyword")->setText(QString::fromUtf8("删除"));
    click(m_form.get(), "btnLogSearch");
    EXPECT_EQ(log->topLevelItemCount(), 2);
    child<QLineEdit>(m_form.get(), "edtLogKeyword")->clear();
    click(m_form.get(), "btnLogSearch");
    EXPECT_EQ(m_interaction->MessageTexts().back(), "请输入有效的关键词！");
    EXPECT_EQ(localScalar("select CfgValue from LocalCfg where CfgKey = 'WareHouseCfgLog_SearchCondition'"), "按事件查询");
}

TEST_F(WareHouseCfgTest, TemplatesOverlapQuestionDuplicatesAndDeletion)
{
    // The seeded templates give two top-level nodes; neither of them may be deleted.
    open();
    // Default and JITX templates cannot be deleted.
    select("默认模板");
    click(m_form.get(), "btnTemplateDelete");
    EXPECT_EQ(m_interaction->MessageTexts().back(), "所选模板为默认模板，不能删除！");
    select("JITX寻仓");
    click(m_form.get(), "btnTemplateDelete");
    EXPECT_EQ(m_interaction->MessageTexts().back(), "所选模板为JITX寻仓，不能删除！");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_cfg_WarehouseRuleTemplate"), "2");

    // Shops 5 and 6 become ShopIDs "5,6". OrderPos is one above the highest existing value (9),
    // giving 10, and TemplateType is 0.
    templateFormAnswers(QString::fromUtf8("华东"), {QString::fromUtf8("旗舰店"), QString::fromUtf8("专营店")});
    click(m_form.get(), "btnTemplateNew");
    EXPECT_EQ(scalar("SELECT CONCAT(ShopIDs,'|',OrderPos,'|',TemplateType) FROM g_cfg_WarehouseRuleTemplate WHERE TemplateName = '华东'"),
              "5,6|10|0");
    ASSERT_NE(node("华东"), nullptr);

    // A duplicate name is refused; the form stays open (rejected here).
    templateFormAnswers(QString::fromUtf8("华东"), {QString::fromUtf8("旗舰店")});
    click(m_form.get(), "btnTemplateNew");
    EXPECT_EQ(m_interaction->MessageTexts().back(), "输入的模板名称已经存在！");

    // Shared shops: the question names them; yes moves them.
    templateFormAnswers(QString::fromUtf8("华南"), {QString::fromUtf8("旗舰店")});
    m_interaction->QueueAnswer(MessageAnswer::Yes);
    click(m_form.get(), "btnTemplateNew");
    EXPECT_EQ(m_interaction->Messages().back().text,
              "所选店铺已设置模板：\n店铺[旗舰店]已设置模板：华东。\n继续执行将去除以上店铺和模板的关联并将所选店铺关联到该模板，是否继续？");
    EXPECT_EQ(scalar("SELECT ShopIDs FROM g_cfg_WarehouseRuleTemplate WHERE TemplateName = '华东'"), "6");
    EXPECT_EQ(scalar("SELECT ShopIDs FROM g_cfg_WarehouseRuleTemplate WHERE TemplateName = '华南'"), "5");

    // Saving under its own name is accepted.
    select("华南");
    // Saving 华南 under the same name is not taken for a duplicate, so there is still exactly one
    // row.
    templateFormAnswers(QString::fromUtf8("华南"), {});
    click(m_form.get(), "btnTemplateEdit");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_cfg_WarehouseRuleTemplate WHERE TemplateName = '华南'"), "1");

    // Deleting a template removes its rules in one batch and writes the key log.
    const std::string id = scalar("SELECT WareRuleTmpID FROM g_cfg_WarehouseRuleTemplate WHERE TemplateName = '华南'");
    // Rule 31, its condition and an extra row all point at the new template; deleting the template
    // must remove all of them.
    exec("INSERT INTO g_cfg_new_warehouserule(BillID,RuleName,WarehouseID,WareRuleTmpID) VALUES (31,'华南规则',1," + id + ")");
    exec("INSERT INTO g_cfg_new_warehouserule_condition(RecID,BillID,ConditionType) VALUES (310,31,7)");
    exec("INSERT INTO g_cfg_warehouseruleextra(WareRuleTmpID,WarehouseID,ExtraType) VALUES (" + id + ",1,0)");
    select("华南");
    m_interaction->QueueAnswer(MessageAnswer::Yes);
    click(m_form.get(), "btnTemplateDelete");
    EXPECT_EQ(m_interaction->Messages().back().text, "删除仓库匹配模板:(华南)");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_cfg_WarehouseRuleTemplate WHERE WareRuleTmpID = " + id), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_cfg_new_warehouserule"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_cfg_new_warehouserule_condition"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_cfg_warehouseruleextra"), "0");
    // The template deletion also writes a key-log row with the session's operator name.
    EXPECT_EQ(scalar("SELECT CONCAT(event,'|',Operator) FROM G_Sys_Keylog"), "删除模板（华南）|" + session().operatorName);
    EXPECT_EQ(node("华南"), nullptr);
}

TEST_F(WareHouseCfgTest, GoodsExceptionDeliveryEditAndDelete)
{
    // Takes the first domestic province from the local address table by id, so the expected texts
    // below follow whatever the table holds.
    const std::string province = localScalar("select province from Adr_povince where province <> '海外' order by provinceID limit 1");
    // Goods id 8 is a combination (Z0008). It is stored with bFit 1 when used below.
    exec("INSERT INTO G_Goods_GoodsListFit(GoodsID,GoodsNO,GoodsName) VALUES (8,'Z0008','礼盒')");
    open();
    select("默认模板", "杭州仓");
    // Tab index 1 is the goods exception delivery list.
    child<QTabWidget>(m_form.get(), "pcBottom")->setCurrentIndex(1);

    // Drives the edit form: fields, destinations (key paths), then save; the form's answer.
    auto editAnswers = [this](QString no, QString name, QString spec, std::vector<std::vector<std::string>> places) {
        m_interaction->OnModal([this, no, name, spec, places](QDialog &dialog) {
            if (auto *select = dynamic_cast<TForm_WarehouseCheckSelect *>(&dialog)) {
                for (const auto &path : places) {
                    QTreeWidgetItem *item = select->ItemAt(path);
                    EXPECT_NE(item, nullptr) << path.back();
                    if (item)
                        item->setCheckState(0, Qt::Checked);
                }
                return int(QDialog::Accepted);
            }
            EXPECT_EQ(dialog.objectName().toStdString(), "TForm_WarehouseCfgGoodsDeliveryExtraEdit");
            dialog.findChild<QLineEdit *>("edtGoodsNo")->setText(no);
            dialog.findChild<QLineEdit *>("edtGoodsName")->setText(name);
            dialog.findChild<QLineEdit *>("edtSpecName")->setText(spec);
            if (!places.empty())
                QTest::mouseClick(dialog.findChild<QAbstractButton *>("btnAddress"), Qt::LeftButton);
            QTest::mouseClick(dialog.findChild<QAbstractButton *>("btnSave"), Qt::LeftButton);
            return dialog.result();
        });
    };
    // Each case leaves one field wrong: empty number, empty name, unknown number, or a spec that
    // is not one of the goods' specs.
    const std::pair<std::vector<QString>, std::string> refusals[] = {
        {{"", "x", ""}, "编号不能为空！"},
        {{"G0001", "", ""}, "名称不能为空！"},
        {{"NOPE", "x", ""}, "货品不存在！"},
        {{"G0001", "保温杯", "红色"}, "无效规格！"},
    };
    for (const auto &[fields, message] : refusals) {
        editAnswers(fields[0], fields[1], fields[2], {});
        click(m_form.get(), "btnGoodsDeliveryNew");
        EXPECT_EQ(m_interaction->MessageTexts().back(), message);
    }
    // None of the refused entries was stored.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM G_Cfg_WarehouseGoodsDeliveryExtra"), "0");

    // G0001 in black is stored as GoodsID 1 and SpecID 2. The chosen province is stored as a
    // Country/Province pair with an empty City, and the description reads "中国-<province>".
    editAnswers("G0001", QString::fromUtf8("保温杯"), QString::fromUtf8("黑色"), {{"CN", province}});
    click(m_form.get(), "btnGoodsDeliveryNew");
    EXPECT_EQ(scalar("SELECT CONCAT(GoodsID,'|',SpecID,'|',bFit,'|',AddrDesc) FROM G_Cfg_WarehouseGoodsDeliveryExtra"),
              "1|2|0|中国-" + province);
    EXPECT_EQ(scalar("SELECT CONCAT(Country,'|',Province,'|',City) FROM G_Cfg_WarehouseGoodsDeliveryAddrExtra"), "CN|" + province + "|");
    EXPECT_EQ(scalar("SELECT logdetail FROM g_cfg_warehouserule_log"), "新增货品例外配送：（G0001（黑色））的配送地址为：中国-" + province);
    auto *list = child<QTreeWidget>(m_form.get(), "lvGoodsDelivery");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(2).toStdString(), "黑色");

    // The same goods and spec in the same warehouse is refused before any address is looked at.
    editAnswers("G0001", QString::fromUtf8("保温杯"), QString::fromUtf8("黑色"), {});
    click(m_form.get(), "btnGoodsDeliveryNew");
    EXPECT_EQ(m_interaction->MessageTexts().back(), "货品已经存在！");

    // The same goods to an overlapping destination from another warehouse asks first; no stops.
    select("默认模板", "广州仓");
    editAnswers("G0001", QString::fromUtf8("保温杯"), QString::fromUtf8("黑色"), {{"CN"}});
    m_interaction->QueueAnswer(MessageAnswer::No);
    click(m_form.get(), "btnGoodsDeliveryNew");
    EXPECT_EQ(m_interaction->Messages().back().text, "仓库（杭州仓）已设置该货品相同的例外配送地址，是否继续？");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM G_Cfg_WarehouseGoodsDeliveryExtra"), "1");

    // A combination; then its modification; then deletion with the log written from the rows.
    editAnswers("Z0008", QString::fromUtf8("礼盒"), "", {{"CN"}});
    click(m_form.get(), "btnGoodsDeliveryNew");
    EXPECT_EQ(scalar("SELECT CONCAT(GoodsID,'|',bFit,'|',WarehouseID) FROM G_Cfg_WarehouseGoodsDeliveryExtra WHERE bFit = 1"), "8|1|3");
    // Because of the earlier No, the combination is the only entry of 广州仓 and sits at row 0.
    list->setCurrentItem(list->topLevelItem(0));
    // With no places given the address stays "中国" while the goods change to G0002. The log names
    // both the old and the new number.
    editAnswers("G0002", QString::fromUtf8("帆布袋"), "", {});
    click(m_form.get(), "btnGoodsDeliveryEdit");
    EXPECT_EQ(scalar("SELECT CONCAT(GoodsID,'|',bFit,'|',AddrDesc) FROM G_Cfg_WarehouseGoodsDeliveryExtra WHERE WarehouseID = 3"),
              "2|0|中国");
    EXPECT_EQ(scalar("SELECT logdetail FROM g_cfg_warehouserule_log ORDER BY recid DESC LIMIT 1"),
              "修改货品例外配送：（Z0008）的货品为：（G0002）；配送地址为：中国");
    // Editing goes by the current row, but deleting needs checked rows, so this is refused.
    click(m_form.get(), "btnGoodsDeliveryDelete");
    EXPECT_EQ(m_interaction->MessageTexts().back(), "请选择要删除的条目！");
    list->topLevelItem(0)->setCheckState(0, Qt::Checked);
    // No answer is queued for this deletion; the final pending-answer check shows every answer
    // queued in the test was used.
    click(m_form.get(), "btnGoodsDeliveryDelete");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM G_Cfg_WarehouseGoodsDeliveryExtra WHERE WarehouseID = 3"), "0");
    // The one remaining address row belongs to 杭州仓's entry.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM G_Cfg_WarehouseGoodsDeliveryAddrExtra"), "1");
    // The log row's id is the warehouse id, 3.
    EXPECT_EQ(scalar("SELECT CONCAT(id,'|',logdetail) FROM g_cfg_warehouserule_log ORDER BY recid DESC LIMIT 1"),
              "3|删除货品例外配送：G0002");
    EXPECT_EQ(m_interaction->PendingAnswers(), 0u);
}

TEST_F(WareHouseCfgTest, GoodsExceptionDeliveryBatchAddress)
{
    // Three entries in warehouse 1 for goods 2, 3 and 1. Only the first two are checked below, and
    // the third must stay unchanged.
    exec("INSERT INTO G_Cfg_WarehouseGoodsDeliveryExtra(GDID,WareRuleTmpID,WarehouseID,GoodsID,SpecID,bFit,AddrDesc) VALUES "
         "(71,1,1,2,0,0,'旧'),(72,1,1,3,0,0,'旧'),(73,1,1,1,1,0,'不动')");
    exec("INSERT INTO G_Cfg_WarehouseGoodsDeliveryAddrExtra(GDID,Country) VALUES (71,'XX'),(72,'XX'),(73,'XX')");
    open();
    select("默认模板", "杭州仓");
    child<QTabWidget>(m_form.get(), "pcBottom")->setCurrentIndex(1);
    auto *list = child<QTreeWidget>(m_form.get(), "lvGoodsDelivery");
    ASSERT_EQ(list->topLevelItemCount(), 3);
    list->topLevelItem(0)->setCheckState(0, Qt::Checked);
    list->topLevelItem(1)->setCheckState(0, Qt::Checked);
    // The batch form opens the picker through its address button, and the picker here ticks only
    // CN.
    m_interaction->OnModal([](QDialog &dialog) {
        if (auto *select = dynamic_cast<TForm_WarehouseCheckSelect *>(&dialog)) {
            select->CheckPath({"CN"});
            return int(QDialog::Accepted);
        }
        EXPECT_EQ(dialog.objectName().toStdString(), "TForm_WarehouseCfgGoodsDeliveryExtraEditBatch");
        QTest::mouseClick(dialog.findChild<QAbstractButton *>("btnAddress"), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QAbstractButton *>("btnSave"), Qt::LeftButton);
        return dialog.result();
    });
    click(m_form.get(), "btnGoodsDeliveryEdit");
    // The checked entries get the new description, and their address rows are replaced (XX becomes
    // CN). Entry 73 keeps both.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(GDID,':',AddrDesc) ORDER BY GDID) FROM G_Cfg_WarehouseGoodsDeliveryExtra"),
              "71:中国,72:中国,73:不动");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(GDID,':',Country) ORDER BY GDID) FROM G_Cfg_WarehouseGoodsDeliveryAddrExtra"),
              "71:CN,72:CN,73:XX");
    // The log lists the goods numbers of the checked entries, G0002 and G0003.
    EXPECT_EQ(scalar("SELECT logdetail FROM g_cfg_warehouserule_log"), "批量修改货品例外配送：G0002,G0003的配送地址为：中国");
}

TEST_F(WareHouseCfgTest, GoodsExceptionDeliveryExport)
{
    // Entry 81 (warehouse 1, SpecID 2) has two address rows; entry 82 (warehouse 3) has one.
    exec("INSERT INTO G_Cfg_WarehouseGoodsDeliveryExtra(GDID,WareRuleTmpID,WarehouseID,GoodsID,SpecID,bFit,AddrDesc) VALUES "
         "(81,1,1,1,2,0,''),(82,1,3,2,0,0,'')");
    exec("INSERT INTO G_Cfg_WarehouseGoodsDeliveryAddrExtra(GDID,Country,Province,City,Area) VALUES "
         "(81,'CN','浙江省','杭州市',''),(81,'CN','上海市','',''),(82,'CN','广东省','广州市','天河区')");
    QTemporaryDir folder;
    const std::string one = folder.filePath("one.xlsx").toStdString();
    const std::string all = folder.filePath("all.xlsx").toStdString();
    open();
    select("默认模板", "杭州仓");
    m_interaction->QueueFile(one);
    // With a warehouse node current the export covers that warehouse only.
    click(m_form.get(), "btnGoodsDeliveryExport");
    // With the template node current the export covers all its warehouses.
    select("默认模板");
    m_interaction->QueueFile(all);
    click(m_form.get(), "btnGoodsDeliveryExport");

    Dataset rows = workbook::Workbook::Open(one).ReadSheet("货品例外配送$");
    // One sheet row per address row: entry 81 gives two.
    ASSERT_EQ(rows.RecordCount(), 2);
    rows.First();
    EXPECT_EQ(rows.FieldByName("仓库").AsString(), "杭州仓");
    EXPECT_EQ(rows.FieldByName("编号").AsString(), "G0001");
    EXPECT_EQ(rows.FieldByName("规格").AsString(), "黑色");
    EXPECT_EQ(rows.FieldByName("国家/地区").AsString(), "中国");
    EXPECT_EQ(rows.FieldByName("区市").AsString(), "杭州市");
    Dataset everything = workbook::Workbook::Open(all).ReadSheet("货品例外配送$");
    // The template-wide export adds entry 82's single row, the third, which carries the area.
    ASSERT_EQ(everything.RecordCount(), 3);
    everything.First();
    everything.Next();
    everything.Next();
    EXPECT_EQ(everything.FieldByName("区县").AsString(), "天河区");
    // The warehouse export logs btype 1 with the warehouse id. The template export logs btype 0
    // with id 0.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(btype,':',id,':',logdetail) ORDER BY recid SEPARATOR '|') FROM g_cfg_warehouserule_log"),
              "1:1:导出模板：默认模板，仓库：杭州仓的货品例外配送|0:0:导出模板：默认模板的货品例外配送");
}

TEST_F(WareHouseCfgTest, DefaultTemplateKeepsItsName)
{
    open();
    select("默认模板");
    bool readOnly = false;
    // Records whether the name box was read-only, then forces a new name and a remark anyway and
    // saves.
    m_interaction->OnModal([&readOnly](QDialog &dialog) {
        auto *edit = dialog.findChild<QLineEdit *>("edtTemplateName");
        readOnly = edit->isReadOnly();
        edit->setText(QString::fromUtf8("改名模板")); // even a name put there some other way is not taken
        dialog.findChild<QLineEdit *>("edtRemark")->setText(QString::fromUtf8("全部店铺"));
        QTest::mouseClick(dialog.findChild<QAbstractButton *>("btnSave"), Qt::LeftButton);
        return dialog.result();
    });
    click(m_form.get(), "btnTemplateEdit");
    EXPECT_TRUE(readOnly);
    // Name and ShopIDs are unchanged, and only the remark is saved.
    EXPECT_EQ(scalar("SELECT CONCAT(TemplateName,'|',ShopIDs,'|',Remark) FROM g_cfg_WarehouseRuleTemplate WHERE WareRuleTmpID = 1"),
              "默认模板|不限|全部店铺");
    // So it stays the default template, which cannot be deleted.
    select("默认模板");
    click(m_form.get(), "btnTemplateDelete");
    EXPECT_EQ(m_interaction->MessageTexts().back(), "所选模板为默认模板，不能删除！");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_cfg_WarehouseRuleTemplate WHERE WareRuleTmpID = 1"), "1");
    // The server function refuses the rename too, whoever calls it.
    try {
        // Calls the server function directly with a new name for template 1. It must throw
        // OrvaError; returning normally counts as a failure.
        CallServerFunction("Func(UpdateWarehouseRuleTemplate,1,改名模板,,0,不限,0,管理员)");
        ADD_FAILURE() << "renamed";
    } catch (const OrvaError &error) {
        EXPECT_EQ(std::string(error.what()), "默认模板不能改名！");
    }
    EXPECT_EQ(scalar("SELECT TemplateName FROM g_cfg_WarehouseRuleTemplate WHERE WareRuleTmpID = 1"), "默认模板");
}

TEST_F(WareHouseCfgTest, NewRuleOnAJitxTemplateWithoutShopsSaysWhatIsMissing)
{
    // No g_pos_shopinfo rows are inserted in this test.
    open(); // no JITX shops: the JITX template has no node below it
    select("JITX寻仓");
    // A new rule on the JITX template with no shop nodes is refused before any dialog opens.
    click(m_form.get(), "btnNew");
    EXPECT_EQ(m_interaction->MessageTexts().back(), "请先设置JITX寻仓模板关联的店铺！");
    select("默认模板");
    // On the default template, a template node alone is not enough: a warehouse must be selected.
    click(m_form.get(), "btnNew");
    EXPECT_EQ(m_interaction->MessageTexts().back(), "请先选择仓库！");
    EXPECT_TRUE(m_interaction->ModalDialogs().empty());
}

TEST_F(WareHouseCfgTest, WarehouseExceptionIsDeletedAfterConfirmation)
{
    // Exception 61 of warehouse 1 has a goods list row; both must go only after Yes.
    exec("INSERT INTO g_cfg_warehouseruleextra(RecID,WareRuleTmpID,WarehouseID,ExtraType,Hintinfo,NewWarehouseID) VALUES "
         "(61,1,1,0,'可订购量不足',3)");
    exec("INSERT INTO g_cfg_warehouseruleextra_Goodslist(BillID,GoodsID) VALUES (61,1)");
    open();
    select("默认模板", "杭州仓");
    // Tab index 0 is the warehouse exception list.
    child<QTabWidget>(m_form.get(), "pcBottom")->setCurrentIndex(0);
    auto *list = child<QTreeWidget>(m_form.get(), "lvExtra");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    list->setCurrentItem(list->topLevelItem(0));

    // No keeps the row. The question text carries the id and the hint text.
    m_interaction->QueueAnswer(MessageAnswer::No);
    click(m_form.get(), "btnExtraDelete");
    ASSERT_FALSE(m_interaction->Messages().empty());
    EXPECT_EQ(m_interaction->Messages().back().text, "删除例外处理2：（编号：61）可订购量不足");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_cfg_warehouseruleextra"), "1");
    EXPECT_EQ(list->topLevelItemCount(), 1);

    // The current row is set again before the second attempt.
    list->setCurrentItem(list->topLevelItem(0));
    m_interaction->QueueAnswer(MessageAnswer::Yes);
    click(m_form.get(), "btnExtraDelete");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_cfg_warehouseruleextra"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_cfg_warehouseruleextra_Goodslist"), "0");
    EXPECT_EQ(list->topLevelItemCount(), 0);
}

// The goods-number search knows combinations; every search takes its keyword literally.
TEST_F(WareHouseCfgTest, RuleSearchFindsCombinationsAndTakesKeywordsLiterally)
{
    // Goods item 1 is G0001, combination 1 is Z0001: the same id, told apart by bFit (Param3).
    exec("INSERT INTO G_Goods_GoodsListFit(GoodsID,GoodsNO,GoodsName) VALUES (1,'Z0001','礼盒'),(2,'Z_100%','特价礼盒')");
    // Rules 21 to 24 each have one condition: goods 1 as single item, combination 1, combination
    // 2, and a province.
    exec("INSERT INTO g_cfg_new_warehouserule(BillID,RuleName,WarehouseID,WareRuleTmpID) VALUES "
         "(21,'单品',1,1),(22,'组合装',1,1),(23,'特价组合',1,1),(24,'省份',1,1)");
    exec("INSERT INTO g_cfg_new_warehouserule_condition(RecID,BillID,ConditionType) VALUES (210,21,1),(220,22,1),(230,23,1),(240,24,0)");
    // Param1 is the goods id, and Param3 tells single (0) from combination (1).
    exec("INSERT INTO g_cfg_new_warehouserule_conditiondetail(OriRecID,BillID,Param1,Param2,Param3) VALUES "
         "(210,21,'1','-1','0'),(220,22,'1','0','1'),(230,23,'2','0','1'),(240,24,'CN','浙江省','')");
    // Two log rows of warehouse 1 differ only in "100%" against "1000", so a literal "0%" matches
    // only the first.
    exec("INSERT INTO g_cfg_warehouserule_log(id,btype,logdetail,templateid,operator,logtime) VALUES "
         "(1,1,'优先级为：100%',1,'甲',NOW()),(1,1,'优先级为：1000',1,'乙',NOW())");
    open();
    select("默认模板", "杭州仓");
    auto *list = child<QTreeWidget>(m_form.get(), "lvRule");
    // Sets kind and keyword, searches, and joins the rule names shown in column 1 with commas; the
    // result is empty when nothing matches.
    auto search = [&](int kind, const char *keyword) {
        child<QComboBox>(m_form.get(), "cbbSearchKind")->setCurrentIndex(kind);
        child<QLineEdit>(m_form.get(), "edtKeyword")->setText(QString::fromUtf8(keyword));
        click(m_form.get(), "btnSearch");
        std::string names;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            names += (names.empty() ? "" : ",") + list->topLevelItem(i)->text(1).toStdString();
        return names;
    };
    EXPECT_EQ(search(5, "Z0001"), "组合装");
    EXPECT_EQ(search(5, "G0001"), "单品");
    EXPECT_EQ(search(6, "Z000"), "组合装");
    EXPECT_EQ(search(5, "Z_1"), "特价组合");
    EXPECT_EQ(search(5, "Z_"), "特价组合");  // "_" is not any character: Z0001 does not match
    EXPECT_EQ(search(5, "0%"), "特价组合");  // nor is "%" any text
    // The province search takes "_" literally too, so no province matches it.
    EXPECT_EQ(search(1, "_"), "");
    // Only Z_100% contains a literal "%".
    EXPECT_EQ(search(6, "%"), "特价组合");

    child<QTabWidget>(m_form.get(), "pcBottom")->setCurrentIndex(2);
    auto *log = child<QTreeWidget>(m_form.get(), "lvLog");
    child<QComboBox>(m_form.get(), "cbbLogKind")->setCurrentIndex(1);
    child<QLineEdit>(m_form.get(), "edtLogKeyword")->setText("0%");
    click(m_form.get(), "btnLogSearch");
    ASSERT_EQ(log->topLevelItemCount(), 1);
    // Column 1 of the log list is the operator.
    EXPECT_EQ(log->topLevelItem(0)->text(1).toStdString(), "甲");
}

// A new goods exception delivery, its destinations and its log line are one batch: a failing log
// line leaves nothing, even when nothing could remove a half-written row afterwards.
TEST_F(WareHouseCfgTest, NewGoodsExceptionDeliveryIsStoredWholeOrNotAtAll)
{
    // The form is opened before the triggers exist.
    open();
    select("默认模板", "杭州仓");
    child<QTabWidget>(m_form.get(), "pcBottom")->setCurrentIndex(1);
    // A failing log insert aborts the save. The second trigger stops any deletion of delivery
    // rows, so emptiness afterwards can only come from the failed batch never being kept.
    exec("CREATE TRIGGER refuse_rule_log BEFORE INSERT ON g_cfg_warehouserule_log FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'log refused'");
    exec("CREATE TRIGGER refuse_delivery_delete BEFORE DELETE ON G_Cfg_WarehouseGoodsDeliveryExtra FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'delete refused'");
    auto answer = [this] {
        m_interaction->OnModal([](QDialog &dialog) {
            if (auto *select = dynamic_cast<TForm_WarehouseCheckSelect *>(&dialog)) {
                select->CheckPath({"CN"});
                return int(QDialog::Accepted);
            }
            dialog.findChild<QLineEdit *>("edtGoodsNo")->setText("G0002");
            dialog.findChild<QLineEdit *>("edtGoodsName")->setText(QString::fromUtf8("帆布袋"));
            QTest::mouseClick(dialog.findChild<QAbstractButton *>("btnAddress"), Qt::LeftButton);
            QTest::mouseClick(dialog.findChild<QAbstractButton *>("btnSave"), Qt::LeftButton);
            return dialog.result();
        });
    };
    answer();
    click(m_form.get(), "btnGoodsDeliveryNew");
    // The trigger's message text reaches the user.
    EXPECT_EQ(m_interaction->MessageTexts().back(), "log refused");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM G_Cfg_WarehouseGoodsDeliveryExtra"), "0");
    // Neither the entry nor its address row remains.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM G_Cfg_WarehouseGoodsDeliveryAddrExtra"), "0");

    // With both triggers gone the same answers save normally.
    exec("DROP TRIGGER refuse_rule_log");
    exec("DROP TRIGGER refuse_delivery_delete");
    answer();
    click(m_form.get(), "btnGoodsDeliveryNew");
    // The entry and its CN address are joined by GDID.
    EXPECT_EQ(scalar("SELECT CONCAT(e.GoodsID,'|',a.Country) FROM G_Cfg_WarehouseGoodsDeliveryExtra e JOIN "
                     "G_Cfg_WarehouseGoodsDeliveryAddrExtra a ON a.GDID = e.GDID"),
              "2|CN");
    EXPECT_EQ(scalar("SELECT logdetail FROM g_cfg_warehouserule_log"), "新增货品例外配送：（G0002）的配送地址为：中国");
}

// The typical request end to end: a template, a rule written by SQL, its change through the
// business service, both seen in the list and the log of the warehouse.
TEST_F(WareHouseCfgTest, TypicalRequestEndToEnd)
{
    // A new template 华东 linked to shop 5 gets warehouse nodes of its own to select.
    open();
    templateFormAnswers(QString::fromUtf8("华东"), {QString::fromUtf8("旗舰店")});
    click(m_form.get(), "btnTemplateNew");
    select("华东", "杭州仓");

    m_interaction->OnModal([](QDialog &dialog) {
        if (auto *select = dynamic_cast<TForm_WarehouseCheckSelect *>(&dialog)) {
            // In the shop picker the key path is the shop id, "5".
            select->CheckPath({"5"});
            return int(QDialog::Accepted);
        }
        auto *form = dynamic_cast<TForm_WareHouseCfgNewEdit *>(&dialog);
        EXPECT_NE(form, nullptr);
        if (!form)
            return int(QDialog::Rejected);
        EXPECT_EQ(form->windowTitle().toStdString(), "新增匹配规则");
        form->findChild<QLineEdit *>("edtRuleName")->setText(QString::fromUtf8("旗舰店订单"));
        auto *kind = form->findChild<QComboBox *>("cbbKind0");
        kind->setCurrentIndex(kind->findText(QString::fromUtf8("所在店铺")));
        // Lets the form react to the condition kind change before the select button for row 0 is
        // pressed.
        QApplication::processEvents();
        QTest::mouseClick(form->findChild<QAbstractButton *>("btnSelect0"), Qt::LeftButton);
        QTest::mouseClick(form->findChild<QAbstractButton *>("btnSave"), Qt::LeftButton);
        return form->result();
    });
    click(m_form.get(), "btnNew");
    auto *list = child<QTreeWidget>(m_form.get(), "lvRule");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    // Column 3 shows the condition summary built from the chosen shop.
    EXPECT_EQ(list->topLevelItem(0)->text(3).toStdString(), "所在店铺：旗舰店");

    m_interaction->OnModal([](QDialog &dialog) {
        auto *form = dynamic_cast<TForm_WareHouseCfgNewEdit *>(&dialog);
        EXPECT_NE(form, nullptr);
        if (!form)
            return int(QDialog::Rejected);
        EXPECT_EQ(form->windowTitle().toStdString(), "修改匹配规则");
        // The edit form loads the saved condition value back into row 0.
        EXPECT_EQ(form->findChild<QLineEdit *>("edtValue0")->text().toStdString(), "旗舰店");
        form->findChild<QLineEdit *>("edtPRI")->setText("8");
        QTest::mouseClick(form->findChild<QAbstractButton *>("btnSave"), Qt::LeftButton);
        return form->result();
    });
    list->setCurrentItem(list->topLevelItem(0));
    click(m_form.get(), "btnEdit");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    // Column 4 is the priority.
    EXPECT_EQ(list->topLevelItem(0)->text(4).toStdString(), "8");
    const std::string sql = scalar("SELECT ConditionSql FROM g_cfg_new_warehouserule_condition");
    // The stored condition SQL, with :TradeID set to 0, evaluates to 0 on the database.
    EXPECT_EQ(scalar("SELECT (" + ReplaceAll(sql, ":TradeID", "0") + ") AS ok"), "0");

    child<QTabWidget>(m_form.get(), "pcBottom")->setCurrentIndex(2);
    auto *log = child<QTreeWidget>(m_form.get(), "lvLog");
    // The warehouse log lists the change and the creation, newest first.
    ASSERT_EQ(log->topLevelItemCount(), 2);
    EXPECT_EQ(log->topLevelItem(0)->text(2).toStdString(), "修改策略匹配规则：（旗舰店订单）优先级为：8");
    EXPECT_EQ(log->topLevelItem(1)->text(2).toStdString(), "新增策略匹配规则：（旗舰店订单）");
    EXPECT_EQ(log->topLevelItem(0)->text(1).toStdString(), session().operatorName);
}

TEST_F(WareHouseCfgTest, ModuleOperationShowsTheFormModally)
{
    std::string shownTitle;
    // Records the title and rejects, so the module call returns without changes.
    m_interaction->OnModal([&](QDialog &dialog) {
        shownTitle = dialog.windowTitle().toStdString();
        return int(QDialog::Rejected);
    });
    module()->ShowWareHouseCfg(&application());
    EXPECT_EQ(shownTitle, "仓库匹配");
    // Exactly one modal dialog was shown, and it was the form itself.
    EXPECT_EQ(m_interaction->ModalDialogs(), std::vector<std::string>{"TForm_WareHouseCfg"});
}

} // namespace
} // namespace orva::test

namespace orva::test {
namespace {

// "日志" of a template: the entries about the whole template, newest first.
TEST_F(WareHouseCfgTest, TemplateLogShowsTheTemplatesOwnEntries)
{
    // Two rows are template-level (btype 0) for template 1. One row is rule-level, and one belongs
    // to template 2. Only the first two may appear.
    exec("INSERT INTO g_cfg_warehouserule_log(id,btype,logdetail,templateid,operator,logtime) VALUES "
         "(0,0,'导出模板：默认模板的货品例外配送',1,'甲','2026-01-01 10:00:00'),"
         "(1,1,'启用策略匹配规则：（规则一）',1,'乙','2026-01-02 10:00:00'),"
         "(0,0,'导出模板：JITX寻仓的货品例外配送',2,'丙','2026-01-03 10:00:00'),"
         "(0,0,'导出模板：默认模板的货品例外配送',1,'丁','2026-01-04 10:00:00')");
    open();
    click(m_form.get(), "btnTemplateLog");
    // With nothing selected the only message is the refusal, and no dialog opens.
    EXPECT_EQ(m_interaction->MessageTexts(), std::vector<std::string>{"请先选中模板！"});

    // Selecting a warehouse node makes its parent template the one whose log is shown.
    select(QString::fromUtf8("默认模板"), QString::fromUtf8("杭州仓")); // a warehouse node: its template counts
    std::vector<std::string> shown;
    QString title;
    m_interaction->OnModal([&](QDialog &dialog) {
        title = dialog.windowTitle();
        auto *list = dialog.findChild<QTreeWidget *>("lvTemplateLog");
        EXPECT_NE(list, nullptr);
        for (int i = 0; list && i < list->topLevelItemCount(); ++i)
            shown.push_back((list->topLevelItem(i)->text(1) + "|" + list->topLevelItem(i)->text(2)).toStdString());
        return int(QDialog::Rejected);
    });
    click(m_form.get(), "btnTemplateLog");
    EXPECT_EQ(title.toStdString(), "模板日志：默认模板");
    // The newest entry comes first, so 丁's row comes before 甲's.
    EXPECT_EQ(shown, (std::vector<std::string>{"丁|导出模板：默认模板的货品例外配送", "甲|导出模板：默认模板的货品例外配送"}));
}

} // namespace
} // namespace orva::test
