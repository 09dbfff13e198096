/*
 * Tests insured-value rules end to end: InsureValueStore's ordered checks, list texts and saves,
 * and the TfrmInsureValue list with its modal editor. The fixture seeds two logistics, two goods
 * flags and two brands. The helpers click, type and tick address-tree nodes by object name, and
 * ScriptEditor answers each editor dialog by filling it and pressing save. Results are read back
 * with SQL from the rule, address and log tables, covering what new, edit and delete write, the
 * per-item change log and the unique rule name.
 */
#include "logistics/form_insurevalue.h"
#include "logistics/form_insurevalueedit.h"
#include "logistics/insurevaluestore.h"
#include "controls/qmadvanceddbcomboboxex.h"
#include "listview/commonlistview.h"

#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include "orva/dataset.h"
#include "orva/error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orva::test {
namespace {

using Texts = std::vector<std::string>;

void Click(QWidget &form, const char *button)
{
    // findChild searches every descendant by objectName; a missing button fails the test and
    // returns from this helper only.
    auto *push = form.findChild<QPushButton *>(button);
    ASSERT_NE(push, nullptr) << button;
    QTest::mouseClick(push, Qt::LeftButton);
}

void Type(QWidget &form, const char *edit, const std::string &text)
{
    auto *line = form.findChild<QLineEdit *>(edit);
    // An ASSERT in a void helper returns from the helper, not from the calling test.
    ASSERT_NE(line, nullptr) << edit;
    // The edit is cleared and then inserted into, in the way keyboard editing changes the text,
    // rather than set in one go.
    line->selectAll();
    line->del();
    line->insert(QString::fromStdString(text));
}

// Ticks a node of the address tree ("广东省" or "浙江省/杭州市") as a user clicking its box.
void Tick(QWidget &form, const std::string &address)
{
    auto *tree = form.findChild<QTreeWidget *>("tvAddress");
    ASSERT_NE(tree, nullptr);
    // Without a slash, find gives npos, so substr(0, npos) takes the whole text as the province
    // and that top-level node itself is ticked.
    const std::size_t slash = address.find('/');
    const QString province = QString::fromStdString(address.substr(0, slash));
    for (int p = 0; p < tree->topLevelItemCount(); ++p) {
        QTreeWidgetItem *item = tree->topLevelItem(p);
        if (item->text(0) != province)
            continue;
        if (slash == std::string::npos) {
            item->setCheckState(0, Qt::Checked);
            return;
        }
        // With a slash, the text after it names a child city: "浙江省/杭州市" ticks 杭州市 under 浙江省.
        for (int c = 0; c < item->childCount(); ++c)
            if (item->child(c)->text(0).toStdString() == address.substr(slash + 1)) {
                item->child(c)->setCheckState(0, Qt::Checked);
                return;
            }
    }
    // Reached only when no province or city matched the text.
    FAIL() << "no address " << address;
}

// A rule that passes Check: goods 100 to 500, receivable 0 to 600, priority 1, and a value of 50
// under the default type, which ValueText shows as "货款合计(50%)".
InsureValueRule ValidRule()
{
    InsureValueRule rule;
    rule.ruleName = "高值件";
    rule.pri = "1";
    rule.lowGoodsTotal = "100";
    rule.upGoodsTotal = "500";
    rule.lowAllTotal = "0";
    rule.upAllTotal = "600";
    rule.insureValue = "50";
    return rule;
}

class InsureValueTest : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        m_interaction = std::make_unique<ScriptedInteraction>();
        // Lookup rows that the editor's logistic, flag and brand combos read, and that the list
        // texts name.
        exec("insert into G_Cfg_LogisticList(LogisticID,Name,LogisticCode,OrderPos) values "
             "(1,'顺丰速运','SF',1),(2,'中通快递','ZTO',2)");
        exec("insert into G_Cfg_RecordFlag(FlagID,FlagType,FlagName,OrderPos) values (101,1,'易碎',1),(102,1,'大件',2)");
        exec("insert into G_Cfg_OtherList(ListType,ListValue,OrderPos) values (3,'晨光',1),(3,'山野',2)");
    }
    void TearDown() override
    {
        m_interaction.reset();
        HostFixture::TearDown();
    }

    std::unique_ptr<TfrmInsureValue> Open()
    {
        // FormShow loads the stored rules into the list.
        auto form = std::make_unique<TfrmInsureValue>(nullptr);
        form->FormShow();
        return form;
    }
    // Every editor the list opens gets this script, then "保存"; a refusal closes it unsaved.
    void ScriptEditor(std::function<void(QDialog &)> fill, std::string *proposedPri = nullptr)
    {
        // The handler runs for every modal dialog. proposedPri captures the priority the editor
        // offered before fill overwrites it.
        m_interaction->OnModal([fill, proposedPri](QDialog &dialog) {
            if (proposedPri)
                *proposedPri = dialog.findChild<QLineEdit *>("edtPri")->text().toStdString();
            fill(dialog);
            Click(dialog, "btnSave");
            // A save that fails leaves the dialog open; rejecting it closes it with a rejected
            // result, so the list writes nothing.
            if (dialog.isVisible())
                dialog.reject();
            return dialog.result();
        });
    }
    std::string Add(InsureValueRule rule)
    {
        // Saving with no id inserts a new rule; its key comes back as text for building SQL.
        return std::to_string(InsureValueStore::Save(rule, std::nullopt));
    }
    Texts Column(const std::string &sql)
    {
        // Reads only the first column of each row, as strings.
        Dataset ds = rows(sql);
        Texts texts;
        for (ds.First(); !ds.Eof(); ds.Next())
            texts.push_back(ds.FieldAt(0).AsString());
        return texts;
    }

    std::unique_ptr<ScriptedInteraction> m_interaction;
};

// The checks in their order: the first failure is the one said. A rule keeps its own name.
TEST_F(InsureValueTest, SaveChecksInOrder)
{
    InsureValueRule existing = ValidRule();
    existing.ruleName = "已有";
    // Kept so that the "own name" case can give a rule that same id and show that its own name is
    // not taken as used.
    const long long existingId = std::stoll(Add(existing));
    std::vector<std::string> many;
    for (int i = 0; i < 101; ++i)
        many.push_back("省" + std::to_string(i));
    struct Case
    {
        const char *what;
        std::function<void(InsureValueRule &)> change;
        const char *expected;
    };
    // Several cases also break a later check, so only the first failing check's message is
    // reported. For example, "blank name" also clears pri, yet the name message wins.
    const Case cases[] = {
        {"valid", [](InsureValueRule &) {}, ""},
        {"own name", [&](InsureValueRule &r) { r.id = existingId; r.ruleName = "已有"; }, ""},
        {"blank name", [](InsureValueRule &r) { r.ruleName = " "; r.pri = ""; }, "策略名称不能为空！"},
        {"name used", [](InsureValueRule &r) { r.ruleName = "已有"; r.pri = ""; }, "策略名称已存在！"},
        {"101 addresses", [&](InsureValueRule &r) { r.addresses = many; r.pri = ""; }, "地址最多勾选100个！"},
        {"100 addresses", [&](InsureValueRule &r) { r.addresses.assign(many.begin(), many.begin() + 100); }, ""},
        {"no priority", [](InsureValueRule &r) { r.pri = ""; r.upGoodsTotal = ""; }, "优先级不能为空！"},
        {"no goods bound", [](InsureValueRule &r) { r.upGoodsTotal = ""; r.lowAllTotal = ""; }, "货款合计不能为空！"},
        {"no receivable bound", [](InsureValueRule &r) { r.lowAllTotal = ""; r.upGoodsTotal = "1000000000000"; },
         "合计应收不能为空！"},
        {"goods too large", [](InsureValueRule &r) { r.upGoodsTotal = "1000000000000"; r.lowAllTotal = "1.123"; },
         "货款合计必须为不大于999999999999.9999的数字！"},
        {"largest goods", [](InsureValueRule &r) { r.upGoodsTotal = "999999999999.99"; }, ""},
        {"receivable too large", [](InsureValueRule &r) { r.upAllTotal = "1000000000000"; r.lowGoodsTotal = "1.123"; },
         "合计应收必须为不大于999999999999.9999的数字！"},
        {"goods three decimals", [](InsureValueRule &r) { r.lowGoodsTotal = "1.123"; r.lowAllTotal = "700"; },
         "货款合计仅支持两位小数！"},
        {"receivable three decimals", [](InsureValueRule &r) { r.lowAllTotal = "1.123"; r.lowGoodsTotal = "600"; },
         "合计应收仅支持两位小数！"},
        {"goods 100 to 50", [](InsureValueRule &r) { r.lowGoodsTotal = "100"; r.upGoodsTotal = "50"; r.insureValue = ""; },
         "货款合计区间不对！"},
        {"receivable reversed", [](InsureValueRule &r) { r.lowAllTotal = "600.01"; r.insureValue = ""; },
         "合计应收区间不对！"},
        {"equal bounds", [](InsureValueRule &r) { r.lowGoodsTotal = "500.00"; }, ""},
        {"no value", [](InsureValueRule &r) { r.insureValue = ""; }, "声明价值不能为空！"},
        {"percent with decimals", [](InsureValueRule &r) { r.insureValue = "50.5"; }, "不能有小数！"},
        {"receivable percent with decimals",
         [](InsureValueRule &r) { r.insureType = InsureValueRule::kPercentOfAll; r.insureValue = "0.5"; }, "不能有小数！"},
        {"percent written 50.00", [](InsureValueRule &r) { r.insureValue = "50.00"; }, ""},
        {"fixed with decimals",
         [](InsureValueRule &r) { r.insureType = InsureValueRule::kFixed; r.insureValue = "12.5"; }, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        InsureValueRule rule = ValidRule();
        c.change(rule);
        // An empty result means the rule passes; otherwise only the first problem's message is
        // compared.
        const auto problem = InsureValueStore::Check(rule);
        EXPECT_EQ(problem ? problem->message : std::string(), c.expected);
    }
}

// The list texts of a rule's conditions, declared value and timing.
TEST_F(InsureValueTest, ListTexts)
{
    InsureValueRule rule = ValidRule();
    // Bounds print without trailing zeros, so "100.5000" shows as 100.5 below; the optional
    // conditions appear only once set.
    EXPECT_EQ(InsureValueStore::ConditionText(rule), "货款合计(100-500)，合计应收(0-600)");
    rule.lowGoodsTotal = "100.5000";
    rule.logisticNames = "顺丰速运,中通快递";
    rule.addresses = {"广东省", "浙江省/杭州市"};
    rule.flagNames = "易碎";
    rule.brands = "晨光";
    EXPECT_EQ(InsureValueStore::ConditionText(rule),
              "货款合计(100.5-500)，合计应收(0-600)，物流方式(顺丰速运,中通快递)，地址省份(广东省,浙江省/杭州市)，"
              "货品标记(易碎)，货品品牌(晨光)");
    // The default type is a percentage of the goods total.
    EXPECT_EQ(InsureValueStore::ValueText(rule), "货款合计(50%)");
    rule.insureType = InsureValueRule::kPercentOfAll;
    EXPECT_EQ(InsureValueStore::ValueText(rule), "合计应收(50%)");
    rule.insureType = InsureValueRule::kFixed;
    rule.insureValue = "200.0000";
    EXPECT_EQ(InsureValueStore::ValueText(rule), "固定值(200)");
    EXPECT_EQ(InsureValueStore::StepText(1), "新建订单");
    EXPECT_EQ(InsureValueStore::StepText(2), "订单审核");
    // Step 1 and step 2 each name one timing, and 3 names both, joined by a comma.
    EXPECT_EQ(InsureValueStore::StepText(3), "新建订单,订单审核");
}

// A new rule from the list: proposed priority, address tree, rows, log and list texts.
TEST_F(InsureValueTest, NewRuleFromTheList)
{
    InsureValueRule other = ValidRule();
    other.ruleName = "旧";
    other.pri = "7";
    // The only stored rule has priority 7.
    Add(other);
    auto form = Open();
    std::string proposed;
    ScriptEditor(
        [](QDialog &dialog) {
            Type(dialog, "edtRuleName", "高值顺丰");
            Type(dialog, "edtLowGoodsTotal", "500");
            Type(dialog, "edtUpGoodsTotal", "99999.5");
            Type(dialog, "edtLowAllTotal", "0");
            Type(dialog, "edtUpAllTotal", "99999");
            dialog.findChild<TQmAdvancedDBComboBoxEx *>("cbbLogistic")->SetKeyValue("1,2");
            dialog.findChild<TQmAdvancedDBComboBoxEx *>("cbbFlag")->SetKeyValue("101");
            dialog.findChild<TQmAdvancedDBComboBoxEx *>("cbbBrand")->SetKeyValue("山野");
            Tick(dialog, "广东省");
            Tick(dialog, "浙江省/杭州市"); // kept in the tree's order
            dialog.findChild<QRadioButton *>("rbFixed")->setChecked(true);
            Type(dialog, "edtInsureValue", "200.5");
        },
        &proposed);
    Click(*form, "btnNew");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{});
    // With only a priority-7 rule stored, the editor offered 7.
    EXPECT_EQ(proposed, "7");
    const std::string id = scalar("select RecID from g_cfg_tradeinsurevaluerule where RuleName = '高值顺丰'");
    ASSERT_FALSE(id.empty());
    // Amounts are stored with four decimals. The addresses are in tree order. The fixed type is
    // stored as 2, the step as 1, not blocked up, and a modify time is set.
    EXPECT_EQ(scalar("select concat_ws('|',LowGoodsTotal,UpGoodsTotal,LogisticIDList,Adr,FlagIDList,BrandList,"
                     "InsureType,InsureValue,RuleActiveStep,Pri,bBlockUp,Lastmodifytime is not null) from "
                     "g_cfg_tradeinsurevaluerule where RecID = " + id),
              "500.0000|99999.5000|1,2|浙江省/杭州市,广东省|101|山野|2|200.5000|1|7|0|1");
    // One row per ticked node, in tree order, so 浙江省 comes before 广东省 although it was ticked
    // second; a whole province has an empty city.
    EXPECT_EQ(Column("select concat(useType,':',Province,':',City) from g_cfg_addruseinfo where MainrecID = " + id +
                     " order by RecID"),
              (Texts{"1:浙江省:杭州市", "1:广东省:"}));
    // A new rule writes exactly one log row.
    EXPECT_EQ(Column("select LogDetail from g_cfg_tradeinsurevaluerule_log where MainrecID = " + id), Texts{"新建策略"});
    const int row = form->List().FindRow(id);
    ASSERT_GE(row, 0);
    EXPECT_EQ(form->List().CellText(row, "RuleCondition"),
              "货款合计(500-99999.5)，合计应收(0-99999)，物流方式(顺丰速运,中通快递)，地址省份(浙江省/杭州市,广东省)，"
              "货品标记(易碎)，货品品牌(山野)");
    EXPECT_EQ(form->List().CellText(row, "InsureText"), "固定值(200.5)");
    EXPECT_EQ(form->List().CellText(row, "ActiveStepText"), "新建订单");
    // The status shows the selected row counted from 1, plus the number of ticked rows.
    EXPECT_EQ(form->StatusText(), "当前第：" + std::to_string(form->List().SelectedRow() + 1) + "条；已勾选：0条");
}

// Ticking 101 address nodes is refused and nothing is written.
TEST_F(InsureValueTest, HundredAndOneAddressesAreRefused)
{
    auto form = Open();
    ScriptEditor([](QDialog &dialog) {
        Type(dialog, "edtRuleName", "地址多");
        Type(dialog, "edtLowGoodsTotal", "0");
        Type(dialog, "edtUpGoodsTotal", "1");
        Type(dialog, "edtLowAllTotal", "0");
        Type(dialog, "edtUpAllTotal", "1");
        Type(dialog, "edtInsureValue", "1");
        // Every city but the last of each province, up to 101 ticks (no province ticked whole).
        auto *tree = dialog.findChild<QTreeWidget *>("tvAddress");
        int ticked = 0;
        // Each province's last city stays unticked, so no province becomes wholly checked and each
        // tick stays a separate address.
        for (int p = 0; p < tree->topLevelItemCount() && ticked < 101; ++p)
            for (int c = 0; c + 1 < tree->topLevelItem(p)->childCount() && ticked < 101; ++c, ++ticked)
                tree->topLevelItem(p)->child(c)->setCheckState(0, Qt::Checked);
        // Inside the lambda this returns from the script only; the editor is still saved and then
        // closed.
        ASSERT_EQ(ticked, 101);
    });
    Click(*form, "btnNew");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{"地址最多勾选100个！"});
    // The refused save wrote no rule row.
    EXPECT_EQ(scalar("select count(*) from g_cfg_tradeinsurevaluerule"), "0");
}

// An edit logs each changed item as "<what>：<old>-><new>" and replaces the address rows.
TEST_F(InsureValueTest, EditLogsEachChangedItem)
{
    InsureValueRule rule = ValidRule();
    rule.logisticIds = "1";
    rule.addresses = {"广东省"};
    rule.flagIds = "101";
    // Stored with logistic 1, 广东省 and flag 101, so that each of these shows as a change below.
    const std::string id = Add(rule);
    auto form = Open();
    ScriptEditor([](QDialog &dialog) {
        Type(dialog, "edtRuleName", "高值件2");
        Type(dialog, "edtPri", "3");
        dialog.findChild<QCheckBox *>("chkBlockUp")->setChecked(true);
        Type(dialog, "edtRemark", "说明");
        Type(dialog, "edtUpGoodsTotal", "800");
        Type(dialog, "edtLowAllTotal", "10");
        dialog.findChild<TQmAdvancedDBComboBoxEx *>("cbbLogistic")->SetKeyValue("1,2");
        auto *tree = dialog.findChild<QTreeWidget *>("tvAddress");
        // Unticking every province first leaves only the newly ticked city.
        for (int p = 0; p < tree->topLevelItemCount(); ++p)
            tree->topLevelItem(p)->setCheckState(0, Qt::Unchecked);
        Tick(dialog, "浙江省/杭州市");
        dialog.findChild<TQmAdvancedDBComboBoxEx *>("cbbFlag")->SetKeyValue("102");
        dialog.findChild<TQmAdvancedDBComboBoxEx *>("cbbBrand")->SetKeyValue("晨光");
        dialog.findChild<QRadioButton *>("rbAllTotal")->setChecked(true);
        Type(dialog, "edtInsureValue", "80");
        dialog.findChild<QCheckBox *>("chkStepReview")->setChecked(true);
    });
    Click(*form, "btnEdit");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{});
    // After the creation row, each changed item gets one row in this order. Bounds are logged as
    // low/high, and an empty old value leaves nothing before "->".
    EXPECT_EQ(Column("select LogDetail from g_cfg_tradeinsurevaluerule_log where MainrecID = " + id + " order by RecID"),
              (Texts{"新建策略", "修改策略名称：高值件->高值件2", "修改优先级：1->3", "修改停用：否->是",
                     "修改备注：->说明", "修改货款合计：100/500->100/800", "修改合计应收：0/600->10/600",
                     "修改物流方式：顺丰速运->顺丰速运,中通快递", "修改地址：广东省->浙江省/杭州市",
                     "修改货品标记：易碎->大件", "修改货品品牌：->晨光", "修改声明价值类型：货款合计->合计应收",
                     "修改声明价值：50->80", "修改生效时机：新建订单->新建订单,订单审核"}));
    EXPECT_EQ(Column("select concat(Province,':',City) from g_cfg_addruseinfo where MainrecID = " + id),
              Texts{"浙江省:杭州市"});

    // Opening and saving unchanged logs nothing more.
    ScriptEditor([](QDialog &) {});
    Click(*form, "btnEdit");
    // Still fourteen: one creation row plus thirteen changes, with nothing added for the unchanged
    // save.
    EXPECT_EQ(scalar("select count(*) from g_cfg_tradeinsurevaluerule_log where MainrecID = " + id), "14");
}

// Deleting a rule removes its own log and address rows only: another rule's log row whose own
// RecID equals the deleted rule's key stays.
TEST_F(InsureValueTest, DeletingOneRuleKeepsAnothersLog)
{
    InsureValueRule a = ValidRule();
    a.ruleName = "甲";
    a.addresses = {"广东省"};
    InsureValueRule b = ValidRule();
    b.ruleName = "乙";
    b.addresses = {"浙江省"};
    const std::string idA = Add(a);
    const std::string idB = Add(b);
    // Removes the creation logs so the two crossed rows below are the only logs.
    exec("delete from g_cfg_tradeinsurevaluerule_log");
    // Crossed keys: the log row whose RecID equals idA belongs to rule B through MainrecID, and
    // the row whose RecID equals idB belongs to A. Deleting A must match on MainrecID.
    exec("insert into g_cfg_tradeinsurevaluerule_log(RecID,MainrecID,LogDetail) values (" + idA + "," + idB +
         ",'乙的日志'),(" + idB + "," + idA + ",'甲的日志')");
    auto form = Open();
    form->List().SetChecked(form->List().FindRow(idA), true);
    EXPECT_EQ(form->StatusText().substr(form->StatusText().find("已勾选")), "已勾选：1条");
    // Confirms the delete prompt.
    m_interaction->QueueAnswer(MessageAnswer::Yes);
    Click(*form, "btnDelete");
    EXPECT_EQ(Column("select RuleName from g_cfg_tradeinsurevaluerule"), Texts{"乙"});
    EXPECT_EQ(Column("select LogDetail from g_cfg_tradeinsurevaluerule_log"), Texts{"乙的日志"});
    EXPECT_EQ(Column("select Province from g_cfg_addruseinfo"), Texts{"浙江省"});
    EXPECT_EQ(form->List().RowCount(), 1);
}

// The rule name is a unique key: a second connection cannot add a duplicate, and a save that
// meets the key says the check's message and writes nothing.
TEST_F(InsureValueTest, UniqueNameKey)
{
    Add(ValidRule());
    // The database's unique key refuses the duplicate name itself, and the refusal surfaces as
    // OrvaError.
    EXPECT_THROW(exec("insert into g_cfg_tradeinsurevaluerule(RuleName) values ('高值件')"), OrvaError);
    try {
        // Save throws OrvaError carrying the check's message, instead of returning a key.
        Add(ValidRule());
        ADD_FAILURE() << "a second rule of the name was written";
    } catch (const OrvaError &error) {
        EXPECT_STREQ(error.what(), "策略名称已存在！");
    }
    // Only the first rule's creation log exists; the failed save logged nothing.
    EXPECT_EQ(scalar("select count(*) from g_cfg_tradeinsurevaluerule_log"), "1");
}

// Two ticked rules cannot be edited at once; nothing chosen is said; "设置" says it is not here.
TEST_F(InsureValueTest, EditOneAtATimeAndSettingsNotProvided)
{
    InsureValueRule a = ValidRule();
    a.ruleName = "甲";
    InsureValueRule b = ValidRule();
    b.ruleName = "乙";
    const std::string idA = Add(a);
    const std::string idB = Add(b);
    auto form = Open();
    form->List().SetChecked(form->List().FindRow(idA), true);
    form->List().SetChecked(form->List().FindRow(idB), true);
    EXPECT_EQ(form->StatusText(), "当前第：1条；已勾选：2条");
    // With two rows ticked, edit is refused with the batch message; setting only says it is not
    // provided.
    Click(*form, "btnEdit");
    Click(*form, "btnSetting");
    EXPECT_EQ(m_interaction->MessageTexts(), (Texts{"暂不支持批量修改！", "该功能尚未提供：价格保护策略设置"}));

    // Never shown, so the form has no rows, and both edit and delete say that nothing is chosen.
    auto empty = std::make_unique<TfrmInsureValue>(nullptr);
    m_interaction->ClearMessages();
    Click(*empty, "btnEdit");
    Click(*empty, "btnDelete");
    EXPECT_EQ(m_interaction->MessageTexts(), (Texts{"请先选择策略再进行操作！", "请先选择策略再进行操作！"}));
}

// "模糊查询" finds a rule by name or remark; menu 2073 opens the list on the rules.
TEST_F(InsureValueTest, FuzzySearchAndMenuEntry)
{
    InsureValueRule a = ValidRule();
    a.ruleName = "甲";
    a.remark = "大促专用";
    InsureValueRule b = ValidRule();
    b.ruleName = "大件";
    InsureValueRule c = ValidRule();
    c.ruleName = "丙";
    Add(a);
    Add(b);
    Add(c);
    // Opening menu 2073 through the host returns the rule list form.
    QWidget *menu = queryMenuForm(2073);
    ASSERT_NE(menu, nullptr);
    auto *form = qobject_cast<TfrmInsureValue *>(menu);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle().toStdString(), "保价策略");
    EXPECT_EQ(form->List().RowCount(), 3);
    // With search type 0, "大" matches a's remark and b's name but not 丙, leaving two rows.
    form->findChild<QComboBox *>("cbbSearchType")->setCurrentIndex(0);
    Type(*form, "edtSearch", "大");
    Click(*form, "btnSearch");
    EXPECT_EQ(form->List().RowCount(), 2);
    form->close();
}

} // namespace
} // namespace orva::test
