/*
 * Drives the warehouse rule and exception forms through their widgets, looked up by object name,
 * while a ScriptedInteraction answers modal dialogs and message boxes and records the messages
 * shown. Each test seeds warehouses and shops in SetUp and sets the template, warehouse and bill
 * or record ids before FormShow. It then clicks, types and picks condition kinds, and reads the
 * results back with scalar SQL over the rule, condition, detail, exception, goods list and log
 * tables. Answers for a dialog are registered with OnModal or QueueAnswer before the click that
 * opens it.
 */
#include "host/db/standardfunctions.h"
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"
#include "warehouse/form_warehousecfgnewedit.h"
#include "warehouse/form_warehousecheckselect.h"
#include "warehouse/form_warehouserulenewedit.h"
#include "warehouse/warehousematchconditionmanager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace orva::test {
namespace {

// Fixture shared by every form test: it owns the scripted interaction, seeds the lookup tables and
// holds the widget helpers the tests drive the forms with.
class WarehouseRuleFormTest : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        // Created after the host fixture is set up and released before it is torn down, the
        // reverse order of the two.
        m_interaction = std::make_unique<ScriptedInteraction>();
        // Warehouse 3 is blocked (bBlockUp = 1). Warehouse 1 is the one every form is opened for,
        // so the exception form's target list offers only warehouse 2.
        exec("INSERT INTO G_Cfg_WareHouseList(WareHouseID,WareHouseName,bBlockUp) VALUES (1,'杭州仓',0),(2,'广州仓',0),(3,'旧仓',1)");
        // Shop 5 is the one the shop condition selects later, and its name appears in the saved
        // rule summary.
        exec("INSERT INTO G_Cfg_ShopList(ShopID,ShopName,ShopType) VALUES (5,'旗舰店','天猫'),(6,'专营店','京东')");
    }
    void TearDown() override
    {
        m_interaction.reset();
        HostFixture::TearDown();
    }

    // When the widget is missing, this records a non-fatal failure that carries the object name
    // and returns null, so the test goes on and later expectations still report.
    template<typename T = QWidget>
    static T *child(QWidget *parent, const QString &name)
    {
        T *found = parent->findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // A missing button is skipped after child() has already reported it. processEvents lets queued
    // slots run before the caller checks messages or widget state.
    static void click(QWidget *parent, const QString &name)
    {
        if (auto *button = child<QAbstractButton>(parent, name))
            QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }

    // The field is cleared first, so a second call replaces the text rather than appending to it.
    // For example, typing "50" over "5" leaves "50".
    static void type(QWidget *parent, const QString &name, const QString &text)
    {
        auto *edit = child<QLineEdit>(parent, name);
        edit->clear();
        // Chinese text arrives through the input method, not as key presses.
        bool ascii = true;
        // ASCII text such as "10" is sent as key clicks. Text with any code unit of 128 or above,
        // such as "浙江订单", is inserted directly.
        for (QChar c : text)
            ascii = ascii && c.unicode() < 128;
        if (ascii)
            QTest::keyClicks(edit, text);
        else
            edit->insert(text);
    }

    // The kind is picked by its displayed text in the combo named cbbKind plus the row number. A
    // text the combo does not hold gives index -1, which clears the selection.
    static void chooseKind(QWidget *form, int row, const QString &kindName)
    {
        auto *box = child<QComboBox>(form, QString("cbbKind%1").arg(row));
        box->setCurrentIndex(box->findText(kindName));
        QApplication::processEvents();
    }

    // The next check dialog: checks the entries at the given key/name paths and confirms.
    void checkNext(std::vector<std::vector<std::string>> paths)
    {
        // The paths are captured by value because the handler runs only later, when the form opens
        // its next modal dialog. A dialog that is not the check-select form is rejected, so that
        // no entries are checked.
        m_interaction->OnModal([paths](QDialog &dialog) {
            auto *select = dynamic_cast<TForm_WarehouseCheckSelect *>(&dialog);
            EXPECT_NE(select, nullptr);
            if (!select)
                return int(QDialog::Rejected);
            for (const auto &path : paths) {
                // Each path walks the tree by key from the top level down, for example {"CN",
                // province} for a country and then a province, or {"5"} for a shop id.
                QTreeWidgetItem *item = select->ItemAt(path);
                EXPECT_NE(item, nullptr) << path.back();
                if (item)
                    item->setCheckState(0, Qt::Checked);
            }
            return int(QDialog::Accepted);
        });
    }

    // A bill id of 0 opens an empty new rule. Any other id sets edit and loads that stored rule.
    // All fields must be set before FormShow, which reads them.
    std::unique_ptr<TForm_WareHouseCfgNewEdit> openRuleForm(long long billId = 0)
    {
        auto form = std::make_unique<TForm_WareHouseCfgNewEdit>(nullptr);
        form->templateId = 1;
        form->warehouseId = 1;
        form->templateType = 0;
        form->billId = billId;
        form->edit = billId != 0;
        form->FormShow();
        form->show();
        return form;
    }

    // Created anew for each test, so queued answers and recorded messages never leak from one test
    // into the next.
    std::unique_ptr<ScriptedInteraction> m_interaction;
};

TEST_F(WarehouseRuleFormTest, NewRuleFromTheForm)
{
    // Takes the first province by id, leaving out the one named 海外, so the expected texts below do
    // not depend on a fixed province name.
    const std::string province = localScalar("select province from Adr_povince where province <> '海外' order by provinceID limit 1");
    ASSERT_FALSE(province.empty());
    auto form = openRuleForm();
    EXPECT_EQ(form->windowTitle().toStdString(), "新增匹配规则");
    EXPECT_EQ(child<QComboBox>(form.get(), "cbbKind0")->currentText().toStdString(), "收货区域");
    EXPECT_TRUE(child<QRadioButton>(form.get(), "rbAll")->isChecked());

    // The first check that fails is shown; nothing is written.
    click(form.get(), "btnSave");
    // MessageTexts keeps every message shown in order. Only the name check has run at this point,
    // so exactly one message is expected.
    EXPECT_EQ(m_interaction->MessageTexts(), std::vector<std::string>{"策略名称不能为空！"});
    type(form.get(), "edtRuleName", QString::fromUtf8("浙江订单"));
    click(form.get(), "btnSave");
    EXPECT_EQ(m_interaction->MessageTexts().back(), "收货区域：请选择收货区域！");

    // The answer is registered first; the click on btnSelect0 below opens the check dialog, which
    // then finds the province under country CN.
    checkNext({{"CN", province}});
    click(form.get(), "btnSelect0");
    EXPECT_EQ(child<QLineEdit>(form.get(), "edtValue0")->text().toStdString(), "中国-" + province);

    // A second row takes the next free kind; switching it to shops keeps row 0 as it was.
    click(form.get(), "btnAdd0");
    // The new row takes the first kind no other row uses. Row 0 holds 收货区域, so row 1 starts as
    // 包含货品.
    EXPECT_EQ(child<QComboBox>(form.get(), "cbbKind1")->currentText().toStdString(), "包含货品");
    chooseKind(form.get(), 1, QString::fromUtf8("所在店铺"));
    EXPECT_EQ(child<QLineEdit>(form.get(), "edtValue0")->text().toStdString(), "中国-" + province);
    checkNext({{"5"}});
    click(form.get(), "btnSelect1");
    click(form.get(), "btnAdd1");
    chooseKind(form.get(), 2, QString::fromUtf8("货品数量"));
    // In the combos named cbbCompare1_2 and cbbCompare2_2, and in the matching value fields, the
    // first number picks the first or second comparison and the number after the underscore is the
    // row.
    child<QComboBox>(form.get(), "cbbCompare1_2")->setCurrentText(QString::fromUtf8("大于"));
    type(form.get(), "edtValue1_2", "10");
    child<QComboBox>(form.get(), "cbbCompare2_2")->setCurrentText(QString::fromUtf8("小于"));
    type(form.get(), "edtValue2_2", "5");
    click(form.get(), "btnSave");
    // Greater than 10 and less than 5 leaves no quantity, so the save is refused and the count
    // below shows that no rule row was written.
    EXPECT_EQ(m_interaction->MessageTexts().back(), "货品数量：数量范围无效！");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_cfg_new_warehouserule"), "0");

    // Changing the upper bound to 50 gives a range of 10 to 50, which passes; the priority is set
    // to 7 before saving.
    type(form.get(), "edtValue2_2", "50");
    type(form.get(), "edtPRI", "7");
    click(form.get(), "btnSave");
    EXPECT_EQ(form->result(), QDialog::Accepted);
    const std::string bill = std::to_string(form->SavedBillID());
    EXPECT_EQ(scalar("SELECT CONCAT(RuleName,'|',PRI,'|',Summary) FROM g_cfg_new_warehouserule WHERE BillID = " + bill),
              "浙江订单|7|收货区域：中国-" + province + " 所在店铺：旗舰店 货品数量：> 10 且 < 50");
    // The condition types follow row order: 0 for region, 7 for shop, 2 for quantity.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(ConditionType ORDER BY RecID) FROM g_cfg_new_warehouserule_condition"), "0,7,2");
    // The region detail keeps country and province codes as Param1 and Param2, with Param3 empty
    // because no city was picked.
    EXPECT_EQ(scalar("SELECT CONCAT(Param1,'|',Param2,'|',Param3) FROM g_cfg_new_warehouserule_conditiondetail d JOIN "
                     "g_cfg_new_warehouserule_condition c ON c.RecID = d.OriRecID WHERE c.ConditionType = 0"),
              "CN|" + province + "|");
}

TEST_F(WarehouseRuleFormTest, ModifyRuleThroughTheBusinessServiceAndFailedSave)
{
    // A stored rule with a single condition of kind 8 (RecID 400) and one detail row, so the form
    // opens in edit mode with that condition as row 0.
    exec("INSERT INTO g_cfg_new_warehouserule(BillID,RuleName,WarehouseID,WareRuleTmpID,ItemType,PRI,Summary) VALUES "
         "(40,'旧规则',1,1,0,1,'')");
    exec("INSERT INTO g_cfg_new_warehouserule_condition(RecID,BillID,ConditionType,ConditionSql,ConditionKey,ConditionText,bOnly) "
         "VALUES (400,40,8,'x','红','红',0)");
    exec("INSERT INTO g_cfg_new_warehouserule_conditiondetail(OriRecID,BillID,Param1) VALUES (400,40,'红')");

    auto form = openRuleForm(40);
    EXPECT_EQ(form->windowTitle().toStdString(), "修改匹配规则");
    EXPECT_EQ(child<QLineEdit>(form.get(), "edtRuleName")->text().toStdString(), "旧规则");
    EXPECT_EQ(child<QComboBox>(form.get(), "cbbKind0")->currentText().toStdString(), "交易规格");
    EXPECT_EQ(child<QLineEdit>(form.get(), "edtValue0")->text().toStdString(), "红");

    // A refusal of the service is shown with its text; the stored rule stays as it was.
    dataService().Functions().RegisterService("JAVA", [](DataService &, std::int32_t, const std::string &) {
        // The service answers with a code 500 JSON in texts[1]. The form shows its msg after the
        // failure prefix and stays open.
        FunctionResult result;
        result.texts[1] = R"({"code":500,"msg":"规则正被其他人修改"})";
        return result;
    });
    // The text mixes an ASCII comma and a full-width comma. Once saved, it is split on both into
    // three detail rows, as the check after the second save shows.
    type(form.get(), "edtValue0", QString::fromUtf8("红,蓝，绿"));
    click(form.get(), "btnSave");
    EXPECT_EQ(m_interaction->MessageTexts().back(), "保存匹配规则失败：规则正被其他人修改");
    EXPECT_TRUE(form->isVisible());
    // The single seeded detail row is still the only one, so the refused save changed nothing in
    // the database.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_cfg_new_warehouserule_conditiondetail"), "1");

    // With the host's service the change is stored, its SQL filled and the change logged.
    orva::host::RegisterStandardFunctions(dataService().Functions());
    // Choosing rbAny is what produces 满足以下任一条件 in the log line checked below.
    child<QRadioButton>(form.get(), "rbAny")->click();
    click(form.get(), "btnSave");
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(Param1 ORDER BY RecID) FROM g_cfg_new_warehouserule_conditiondetail WHERE BillID = 40"),
              "红,蓝,绿");
    // A modification stores the conditions under new RecIDs, so the seeded RecID 400 is gone.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_cfg_new_warehouserule_condition WHERE RecID = 400"), "0");
    // The log keeps the condition text exactly as typed, full-width comma included, while the
    // detail rows hold the split values.
    EXPECT_EQ(scalar("SELECT logdetail FROM g_cfg_warehouserule_log"),
              "修改策略匹配规则：（旧规则）满足条件为：满足以下任一条件；（旧规则）的匹配条件为：交易规格：红,蓝，绿");
}

TEST_F(WarehouseRuleFormTest, WarehouseExceptionChecksAndSave)
{
    // The Warehouse level edits the exceptions of a warehouse and writes to
    // g_cfg_warehouseruleextra. The Rule level used further on writes per-rule exceptions instead.
    TForm_WarehouseRuleNewEdit form(nullptr, TForm_WarehouseRuleNewEdit::Level::Warehouse);
    form.templateId = 1;
    form.warehouseId = 1;
    form.FormShow();
    form.show();
    EXPECT_EQ(form.windowTitle().toStdString(), "仓库匹配例外处理");
    // Only active warehouses other than this one are offered.
    auto *target = child<QComboBox>(&form, "cbbNewWarehouse");
    ASSERT_EQ(target->count(), 1);
    EXPECT_EQ(target->itemText(0).toStdString(), "广州仓");

    auto *kind = child<QComboBox>(&form, "cbbExtraType");
    // Each step changes one input and names the message the next OK click should show. Since every
    // step clears the previous problem, the list also fixes the order of the form's checks.
    struct Step
    {
        std::function<void()> act;
        std::string message;
    };
    // Weights must lie from 0 to 99999999.9999. That is why -1 and 100000000 are each refused, and
    // why an end of 100 is refused for not being greater than the start of 100.
    const Step steps[] = {
        {[] {}, "请选择例外类型！"},
        {[&] { kind->setCurrentIndex(2); }, "请填写改用仓库！"},
        {[&] { target->setEditText(QString::fromUtf8("北京仓")); }, "无效的仓库！请先在设置-仓库目录中设置！"},
        {[&] { target->setEditText(QString::fromUtf8("广州仓")); type(&form, "edtPRI", "x"); }, "请填写正确的数字！"},
        {[&] { type(&form, "edtPRI", "5"); }, "货重区间起始值不能为空，请填写！"},
        {[&] { type(&form, "edtWeightBegin", "-1"); }, "货重区间起始值必须为大于等于0小于等于99999999.9999的数字！"},
        {[&] { type(&form, "edtWeightBegin", "100"); }, "货重区间终止值不能为空，请填写！"},
        {[&] { type(&form, "edtWeightEnd", "100000000"); }, "货重区间终止值必须为大于等于0小于等于99999999.9999的数字！"},
        {[&] { type(&form, "edtWeightEnd", "100"); }, "货重区间终止值必须大于起始值！"},
    };
    // Only the last message is compared, so each step checks the message its own click produced.
    for (const Step &step : steps) {
        step.act();
        click(&form, "btnOK");
        EXPECT_EQ(m_interaction->MessageTexts().back(), step.message);
    }
    // No step got past validation, so no exception row exists yet.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_cfg_warehouseruleextra"), "0");

    // 2500.5 is greater than the start value 100 and lies within the range, so this time the save
    // goes through.
    type(&form, "edtWeightEnd", "2500.5");
    child<QCheckBox>(&form, "chkGroup")->setChecked(true);
    type(&form, "edtRemark", QString::fromUtf8("重货"));
    click(&form, "btnOK");
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const std::string rec = std::to_string(form.SavedRecID());
    // ExtraType 2 is the combo index picked in the steps and NewWarehouseID 2 is 广州仓. The weights
    // are stored with four decimals, bGroup is 1 and PRI is 5.
    EXPECT_EQ(scalar("SELECT CONCAT(ExtraType,'|',NewWarehouseID,'|',WeightBegin,'|',WeightEnd,'|',bGroup,'|',PRI,'|',Hintinfo) "
                     "FROM g_cfg_warehouseruleextra WHERE RecID = " + rec),
              "2|2|100.0000|2500.5000|1|5|货重区间：100克至2500.5克");
    // This is the first log row, so its id is 1; btype 1 is the value this save writes, and √
    // marks the checked group box.
    EXPECT_EQ(scalar("SELECT CONCAT(id,'|',templateid,'|',btype,'|',logdetail) FROM g_cfg_warehouserule_log"),
              "1|1|1|新增例外处理2：（编号：" + rec + "）：例外类型：货重区间：100克至2500.5克；启用组合条件：√；改用仓库：广州仓；"
              "备注：重货；优先级：5");

    // A grouped exception of the same priority must use the same warehouse.
    exec("INSERT INTO G_Cfg_WareHouseList(WareHouseID,WareHouseName) VALUES (4,'成都仓')");
    TForm_WarehouseRuleNewEdit second(nullptr, TForm_WarehouseRuleNewEdit::Level::Warehouse);
    second.templateId = 1;
    second.warehouseId = 1;
    second.FormShow();
    child<QComboBox>(&second, "cbbExtraType")->setCurrentIndex(0);
    child<QComboBox>(&second, "cbbNewWarehouse")->setEditText(QString::fromUtf8("成都仓"));
    type(&second, "edtPRI", "5");
    child<QCheckBox>(&second, "chkGroup")->setChecked(true);
    click(&second, "btnOK");
    EXPECT_EQ(m_interaction->MessageTexts().back(), "启用组合条件时，相同优先级的条件改用仓库必须一致！");

    // Modifying keeps the RecID.
    TForm_WarehouseRuleNewEdit edit(nullptr, TForm_WarehouseRuleNewEdit::Level::Warehouse);
    edit.templateId = 1;
    edit.warehouseId = 1;
    // A set recId makes FormShow load that stored exception instead of starting empty.
    edit.recId = form.SavedRecID();
    edit.FormShow();
    // The stored value 2500.5000 is shown without its trailing zeros.
    EXPECT_EQ(child<QLineEdit>(&edit, "edtWeightEnd")->text().toStdString(), "2500.5");
    type(&edit, "edtPRI", "8");
    click(&edit, "btnOK");
    EXPECT_EQ(edit.result(), QDialog::Accepted);
    EXPECT_EQ(scalar("SELECT CONCAT(COUNT(*),'|',MAX(PRI)) FROM g_cfg_warehouseruleextra WHERE RecID = " + rec), "1|8");
    // rfind with start position 0 matches only at the start, so this checks that the newest log
    // line begins with the modification prefix.
    EXPECT_EQ(scalar("SELECT logdetail FROM g_cfg_warehouserule_log ORDER BY recid DESC LIMIT 1").rfind("修改例外处理2（编号：" + rec + "）：", 0), 0u);
}

TEST_F(WarehouseRuleFormTest, RuleExceptionWithGoodsFromTheGoodsLibrary)
{
    exec("INSERT INTO g_cfg_new_warehouserule(BillID,RuleName,WarehouseID,WareRuleTmpID) VALUES (60,'有例外',1,1)");
    // The connection id is the ClientID under which the goods selection leaves its rows in
    // G_sys_FilterGoods. It is read from the same data service the form uses.
    const std::string client = dataService().Query("SELECT CONNECTION_ID() AS c").FieldByName("c").AsString();
    TForm_WarehouseRuleNewEdit form(nullptr, TForm_WarehouseRuleNewEdit::Level::Rule);
    form.templateId = 1;
    form.warehouseId = 1;
    form.billId = 60;
    form.FormShow();
    EXPECT_EQ(form.windowTitle().toStdString(), "匹配规则例外处理");
    // Index 3 is the goods exception kind, which needs at least one goods row before it can be
    // saved.
    child<QComboBox>(&form, "cbbExtraType")->setCurrentIndex(3);
    child<QComboBox>(&form, "cbbNewWarehouse")->setEditText(QString::fromUtf8("广州仓"));
    click(&form, "btnOK");
    EXPECT_EQ(m_interaction->MessageTexts().back(), "包含货品不能为空！");

    // The goods selection answers through G_sys_FilterGoods like the goods library does.
    m_interaction->OnModal([this, client](QDialog &) {
        exec("DELETE FROM G_sys_FilterGoods WHERE ClientID = " + client);
        exec("INSERT INTO G_sys_FilterGoods(ClientID,GoodsID,SpecID,bFit) VALUES (" + client + ",1,2," + "0),(" + client + ",2,-1,0)");
        return int(QDialog::Accepted);
    });
    click(&form, "btnGoodsSelect");
    auto *goods = child<QTreeWidget>(&form, "lvGoods");
    ASSERT_EQ(goods->topLevelItemCount(), 2);
    EXPECT_EQ(goods->topLevelItem(0)->text(0).toStdString(), "G0001");
    EXPECT_EQ(goods->topLevelItem(0)->text(1).toStdString(), "黑色");
    // The form takes the rows it has read out of G_sys_FilterGoods, so the table is empty
    // afterwards.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM G_sys_FilterGoods"), "0");
    click(&form, "btnOK");
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const std::string rec = std::to_string(form.SavedRecID());
    EXPECT_EQ(scalar("SELECT CONCAT(BillID,'|',ExtraType,'|',Hintinfo) FROM g_cfg_new_warehouserule_extra"),
              "60|3|包含货品：G0001（黑色）,G0002[_不限规格_]");
    // The goods list rows carry the new exception's RecID in their BillID column, one row per
    // selected goods and spec.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(BillID,':',GoodsID,',',SpecID) ORDER BY RecID) FROM "
                     "g_cfg_new_warehouserule_extra_Goodslist"),
              rec + ":1,2," + rec + ":2,-1");

    // The rule form lists it on its exception tab and deletes checked rows.
    auto ruleForm = openRuleForm(60);
    auto *list = child<QTreeWidget>(ruleForm.get(), "lvExtra");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(2).toStdString(), "广州仓");
    // No row is checked yet, so deleting only shows a hint.
    click(ruleForm.get(), "btnExtraDelete");
    EXPECT_EQ(m_interaction->MessageTexts().back(), "请选择要删除的条目！");
    click(ruleForm.get(), "btnExtraSelectAll");
    // Answering No to the confirmation keeps the row, as the count below shows. The confirmation
    // text names the exception by its RecID.
    m_interaction->QueueAnswer(MessageAnswer::No);
    click(ruleForm.get(), "btnExtraDelete");
    EXPECT_EQ(m_interaction->Messages().back().text, "删除例外处理1：（编号：" + rec + "）");
    EXPECT_EQ(list->topLevelItemCount(), 1);
    // Answering Yes removes the exception together with its goods list rows.
    m_interaction->QueueAnswer(MessageAnswer::Yes);
    click(ruleForm.get(), "btnExtraDelete");
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_cfg_new_warehouserule_extra_Goodslist"), "0");
}

TEST_F(WarehouseRuleFormTest, RemovingTheOnlyConditionRowKeepsARowWithItsAddButton)
{
    auto form = openRuleForm();
    chooseKind(form.get(), 0, QString::fromUtf8("交易规格"));
    type(form.get(), "edtValue0", QString::fromUtf8("红"));
    // The only row is removed, and the form rebuilds a single empty row.
    click(form.get(), "btnDelete0");
    // One empty row of the first kind stays, with its "+".
    auto *kind = form->findChild<QComboBox *>("cbbKind0");
    ASSERT_NE(kind, nullptr);
    // The rebuilt row is reset to the first kind, not to the kind of the row that was deleted.
    EXPECT_EQ(kind->currentText().toStdString(), "收货区域");
    ASSERT_NE(form->findChild<QLineEdit *>("edtValue0"), nullptr);
    EXPECT_EQ(form->findChild<QLineEdit *>("edtValue0")->text().toStdString(), "");
    EXPECT_EQ(form->findChild<QComboBox *>("cbbKind1"), nullptr);
    ASSERT_NE(form->findChild<QAbstractButton *>("btnAdd0"), nullptr);
    click(form.get(), "btnAdd0");
    ASSERT_NE(form->findChild<QComboBox *>("cbbKind1"), nullptr);
    // As in a new form, the added row takes the first kind not in use.
    EXPECT_EQ(form->findChild<QComboBox *>("cbbKind1")->currentText().toStdString(), "包含货品");
}

// A combination is shown by its own number wherever goods are named: the goods condition's text
// and the rule's summary, and the exception's goods list and "包含货品：" text.
TEST_F(WarehouseRuleFormTest, CombinationsAreNamedByTheirNumber)
{
    // Combination 1 shares its id with goods item 1 (G0001): only bFit tells them apart.
    exec("INSERT INTO G_Goods_GoodsListFit(GoodsID,GoodsNO,GoodsName) VALUES (1,'Z0001','礼盒')");
    const std::string client = dataService().Query("SELECT CONNECTION_ID() AS c").FieldByName("c").AsString();
    m_interaction->OnModal([this, client](QDialog &) {
        exec("DELETE FROM G_sys_FilterGoods WHERE ClientID = " + client);
        // Both rows have GoodsID 1: one is the goods item with spec 2 and bFit 0, the other is the
        // combination with spec 0 and bFit 1.
        exec("INSERT INTO G_sys_FilterGoods(ClientID,GoodsID,SpecID,bFit) VALUES (" + client + ",1,2,0),(" + client + ",1,0,1)");
        return int(QDialog::Accepted);
    });

    auto form = openRuleForm();
    type(form.get(), "edtRuleName", QString::fromUtf8("礼盒订单"));
    chooseKind(form.get(), 0, QString::fromUtf8("包含货品"));
    click(form.get(), "btnSelect0");
    EXPECT_EQ(child<QLineEdit>(form.get(), "edtValue0")->text().toStdString(), "G0001（黑色）,Z0001");
    click(form.get(), "btnSave");
    ASSERT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(scalar("SELECT CONCAT(ConditionText,'|',ConditionKey) FROM g_cfg_new_warehouserule_condition"),
              "G0001（黑色）,Z0001|0|or|1,2,0|1,0,1");
    EXPECT_EQ(scalar("SELECT Summary FROM g_cfg_new_warehouserule"), "包含货品：G0001（黑色）,Z0001");

    TForm_WarehouseRuleNewEdit extra(nullptr, TForm_WarehouseRuleNewEdit::Level::Warehouse);
    extra.templateId = 1;
    extra.warehouseId = 1;
    extra.FormShow();
    child<QComboBox>(&extra, "cbbExtraType")->setCurrentIndex(3);
    child<QComboBox>(&extra, "cbbNewWarehouse")->setEditText(QString::fromUtf8("广州仓"));
    // The handler registered above answers this second selection as well. Because it deletes this
    // connection's rows before inserting, the same two goods come back.
    click(&extra, "btnGoodsSelect");
    click(&extra, "btnOK");
    ASSERT_EQ(extra.result(), QDialog::Accepted);
    const std::string rec = std::to_string(extra.SavedRecID());
    EXPECT_EQ(scalar("SELECT Hintinfo FROM g_cfg_warehouseruleextra WHERE RecID = " + rec), "包含货品：G0001（黑色）,Z0001");

    // Opened again, the stored goods are named the same way.
    TForm_WarehouseRuleNewEdit reopened(nullptr, TForm_WarehouseRuleNewEdit::Level::Warehouse);
    reopened.templateId = 1;
    reopened.warehouseId = 1;
    reopened.recId = extra.SavedRecID();
    reopened.FormShow();
    auto *goods = child<QTreeWidget>(&reopened, "lvGoods");
    ASSERT_EQ(goods->topLevelItemCount(), 2);
    EXPECT_EQ(goods->topLevelItem(0)->text(0).toStdString(), "G0001");
    EXPECT_EQ(goods->topLevelItem(0)->text(1).toStdString(), "黑色");
    EXPECT_EQ(goods->topLevelItem(1)->text(0).toStdString(), "Z0001");
    EXPECT_EQ(goods->topLevelItem(1)->text(1).toStdString(), "");
    // The third column marks the combination with √, while the goods item's mark stays empty.
    EXPECT_EQ(goods->topLevelItem(1)->text(2).toStdString(), "√");
}

// A new exception, its goods and its log line are one batch: a failing log line leaves no
// exception without its goods, even when nothing could remove a half-written one afterwards.
TEST_F(WarehouseRuleFormTest, NewExceptionIsStoredWholeOrNotAtAll)
{
    const std::string client = dataService().Query("SELECT CONNECTION_ID() AS c").FieldByName("c").AsString();
    m_interaction->OnModal([this, client](QDialog &) {
        // The same goods row is left for the one selection this test makes: goods 2 with spec -1.
        exec("INSERT INTO G_sys_FilterGoods(ClientID,GoodsID,SpecID,bFit) VALUES (" + client + ",2,-1,0)");
        return int(QDialog::Accepted);
    });
    TForm_WarehouseRuleNewEdit form(nullptr, TForm_WarehouseRuleNewEdit::Level::Warehouse);
    form.templateId = 1;
    form.warehouseId = 1;
    form.FormShow();
    form.show();
    child<QComboBox>(&form, "cbbExtraType")->setCurrentIndex(3);
    child<QComboBox>(&form, "cbbNewWarehouse")->setEditText(QString::fromUtf8("广州仓"));
    click(&form, "btnGoodsSelect");

    // The first trigger makes the log insert fail after the exception and goods rows have been
    // sent. The second blocks any delete of the exception row, so a clean-up by delete could not
    // remove a half-written row.
    exec("CREATE TRIGGER refuse_rule_log BEFORE INSERT ON g_cfg_warehouserule_log FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'log refused'");
    exec("CREATE TRIGGER refuse_extra_delete BEFORE DELETE ON g_cfg_warehouseruleextra FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'delete refused'");
    click(&form, "btnOK");
    EXPECT_EQ(m_interaction->MessageTexts().back(), "log refused");
    // The form stays open after the failure, with its inputs, so the same form can be saved again.
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_cfg_warehouseruleextra"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_cfg_warehouseruleextra_Goodslist"), "0");

    exec("DROP TRIGGER refuse_rule_log");
    exec("DROP TRIGGER refuse_extra_delete");
    // A second OK on the same form saves, so the goods read before the failed save are still held
    // by it.
    click(&form, "btnOK");
    ASSERT_EQ(form.result(), QDialog::Accepted);
    const std::string rec = std::to_string(form.SavedRecID());
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(BillID,':',GoodsID)) FROM g_cfg_warehouseruleextra_Goodslist"), rec + ":2");
    // An unchecked group box logs x, the remark is empty and the priority is 0, because none of
    // them were filled in.
    EXPECT_EQ(scalar("SELECT logdetail FROM g_cfg_warehouserule_log"),
              "新增例外处理2：（编号：" + rec + "）：例外类型：包含货品：G0002[_不限规格_]；启用组合条件：x；改用仓库：广州仓；备注：；优先级：0");
}

} // namespace
} // namespace orva::test
