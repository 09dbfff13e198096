/*
 * Drives the two logistic rule list forms and the rule store through their widgets and checks what
 * reaches the database, the list views and the operator messages. Tests either write rules
 * directly through LogisticRuleStore::Save (AddAdvice) or click the list buttons. Each editor the
 * list opens is answered by ScriptEditor, which fills fields by object name and presses save.
 * Message boxes and file dialogs are answered by whatever was queued on the ScriptedInteraction
 * beforehand. SetUp seeds three shops, two warehouses and two logistic companies, so those ids are
 * the only ones that resolve to names. Results are read back with scalar and Column, so the
 * expected strings depend on each query's concat_ws and order by.
 */
#include "logistics/form_logisticadviserule.h"
#include "logistics/form_logisticservicesrule.h"
#include "logistics/logisticrulestore.h"
#include "controls/qmadvanceddbcomboboxex.h"
#include "listview/commonlistview.h"

#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include "orva/dataset.h"
#include "orva/error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orva::test {
namespace {

using Texts = std::vector<std::string>;

// Finds the button by object name among the form's children. A failed ASSERT inside this void
// helper returns only from the helper, so the calling test keeps running without the click.
void Click(QWidget &form, const char *button)
{
    auto *push = form.findChild<QPushButton *>(button);
    ASSERT_NE(push, nullptr) << button;
    QTest::mouseClick(push, Qt::LeftButton);
}

// Select-all then del empties the edit before the insert, so the text replaces any value already
// there. For example, an edit holding "京东" ends up holding just "%".
void Type(QWidget &form, const char *edit, const std::string &text)
{
    auto *line = form.findChild<QLineEdit *>(edit);
    ASSERT_NE(line, nullptr) << edit;
    line->selectAll();
    line->del();
    line->insert(QString::fromStdString(text));
}

// The key list goes to the combo exactly as written, e.g. "1,3" to tick shops 1 and 3, or
// "保价,代收货款" for service items.
void Pick(QWidget &form, const char *combo, const std::string &keys)
{
    auto *box = form.findChild<TQmAdvancedDBComboBoxEx *>(combo);
    ASSERT_NE(box, nullptr) << combo;
    box->SetKeyValue(keys);
}

// What the operator fills in an editor; unset fields are left as they are.
struct EditorInput
{
    std::optional<std::string> name, keyWords, services, serviceItems, shops, warehouses, logistic, pri, remark;
    // Set only when a test changes the stop flag, as the later "启用" step does with false.
    std::optional<bool> blockUp;
};

class LogisticRuleTest : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        m_interaction = std::make_unique<ScriptedInteraction>();
        // These names are what list cells and log lines show, e.g. shops 1 and 3 read "天猫店,拼多多店"
        // and warehouses 1 and 2 read "华东仓,华南仓".
        exec("insert into G_Cfg_ShopList(ShopID,ShopName,OrderPos) values (1,'天猫店',1),(2,'京东店',2),(3,'拼多多店',3)");
        exec("insert into G_Cfg_WareHouseList(WareHouseID,WareHouseName,OrderPos) values (1,'华东仓',1),(2,'华南仓',2)");
        exec("insert into G_Cfg_LogisticList(LogisticID,Name,LogisticCode,OrderPos) values "
             "(1,'顺丰速运','SF',1),(2,'中通快递','ZTO',2)");
    }
    void TearDown() override
    {
        // Released before the host fixture's own teardown, the reverse of the order in SetUp.
        m_interaction.reset();
        HostFixture::TearDown();
    }

    // Every editor the list opens gets this input, then "保存"; a refusal closes it unsaved.
    void ScriptEditor(const EditorInput &input)
    {
        // The handler keeps its own copy of input, so the caller's EditorInput may go out of scope
        // before the button click that opens the editor.
        m_interaction->OnModal([input](QDialog &dialog) {
            if (input.name)
                Type(dialog, "edtRuleName", *input.name);
            if (input.keyWords)
                Type(dialog, "edtKeyWords", *input.keyWords);
            if (input.services)
                Pick(dialog, "cbbLogisticService", *input.services);
            if (input.serviceItems)
                Pick(dialog, "cbbLogisticServiceItems", *input.serviceItems);
            if (input.shops)
                Pick(dialog, "cbbShop", *input.shops);
            if (input.warehouses)
                Pick(dialog, "cbbWarehouse", *input.warehouses);
            if (input.logistic)
                Pick(dialog, "cbbLogistic", *input.logistic);
            if (input.pri)
                Type(dialog, "edtPri", *input.pri);
            if (input.remark)
                Type(dialog, "edtRemark", *input.remark);
            if (input.blockUp)
                dialog.findChild<QCheckBox *>("chkBlockUp")->setChecked(*input.blockUp);
            // A dialog still visible after the save click is closed with reject, so the modal call
            // always ends; dialog.result() then reports whichever of the two endings happened.
            Click(dialog, "btnSave");
            if (dialog.isVisible())
                dialog.reject();
            return dialog.result();
        });
    }

    // The parent is null, so the unique_ptr owns the form; FormShow fills the list, and tests read
    // List() straight after it.
    std::unique_ptr<Tfrm_LogisticAdviserule> OpenAdvice()
    {
        auto form = std::make_unique<Tfrm_LogisticAdviserule>(nullptr);
        form->FormShow();
        return form;
    }
    std::unique_ptr<Tfrm_LogisticServicesRule> OpenServices()
    {
        auto form = std::make_unique<Tfrm_LogisticServicesRule>(nullptr);
        form->FormShow();
        return form;
    }
    // FindRow gives a negative row when the id is not listed. Setting the current index makes that
    // row the one btnEdit and an unticked btnDelete act on.
    void SelectRow(TLogisticRuleListForm &form, const std::string &id)
    {
        const int row = form.List().FindRow(id);
        ASSERT_GE(row, 0) << id;
        form.List().view()->setCurrentIndex(form.List().view()->model()->index(row, 1));
    }
    // Collects the first field of each row as text in the order the query returns, so callers add
    // order by wherever the order is compared.
    Texts Column(const std::string &sql)
    {
        Dataset ds = rows(sql);
        Texts texts;
        for (ds.First(); !ds.Eof(); ds.Next())
            texts.push_back(ds.FieldAt(0).AsString());
        return texts;
    }
    // Writes through the store without the form or any dialog, always with logistic company 1.
    // With the default scope, each rule gets three scope rows (shops 1 and 2, warehouse 1), so
    // three such rules give nine.
    std::string AddAdvice(const std::string &name, const std::string &keyWords, const std::string &shops = "1,2",
                          const std::string &warehouses = "1")
    {
        LogisticRule rule;
        rule.ruleName = name;
        rule.keyWords = keyWords;
        rule.shopIds = shops;
        rule.warehouseIds = warehouses;
        rule.logisticId = 1;
        // A nullopt previous rule makes this a new rule. The new id comes back as text so tests
        // can splice it into SQL.
        return std::to_string(LogisticRuleStore::Save(kLogisticAdviseRuleKind, rule, std::nullopt));
    }

    std::unique_ptr<ScriptedInteraction> m_interaction;
};

// The checks run in their order and the first failure is the one said; renaming a rule to its
// own name passes, a service rule needs a service or a service item (either is enough).
TEST_F(LogisticRuleTest, SaveChecksInOrder)
{
    // The id of "夜间件" is used both to rename that rule onto the other rule's name (refused) and
    // onto its own name (accepted).
    const long long first = std::stoll(AddAdvice("夜间件", "京东"));
    AddAdvice("大件", "德邦");
    struct Case
    {
        const LogisticRuleKind *kind;
        long long id;
        const char *name;
        const char *keyWords;
        const char *service;
        const char *items;
        long long logistic;
        const char *expected;
    };
    // Each row expects the first refusing message, or "" when Check accepts. Blank-only names and
    // keywords ("  ", " ") count as empty. The service-kind rows named "夜间件" are not refused for
    // the name, so name uniqueness is checked only within each kind's own table.
    const Case cases[] = {
        {&kLogisticAdviseRuleKind, 0, "  ", "", "", "", 0, "策略名称不能为空！"},
        {&kLogisticAdviseRuleKind, 0, "大件", "", "", "", 0, "策略名称已存在！"},
        {&kLogisticAdviseRuleKind, first, "大件", "京东", "", "", 1, "策略名称已存在！"},
        {&kLogisticAdviseRuleKind, 0, "新策略", " ", "", "", 0, "推荐快递不能为空！"},
        {&kLogisticAdviseRuleKind, 0, "新策略", "京东", "", "", 0, "改用物流不能为空！"},
        {&kLogisticAdviseRuleKind, first, "夜间件", "京东", "", "", 1, ""},
        {&kLogisticServicesRuleKind, 0, "夜间件", "", "", "", 0, "物流服务和物流服务项目不能都为空！"},
        {&kLogisticServicesRuleKind, 0, "夜间件", "", "", "保价", 0, "改用物流不能为空！"},
        {&kLogisticServicesRuleKind, 0, "夜间件", "", "", "保价", 2, ""},
        {&kLogisticServicesRuleKind, 0, "夜间件", "", "当日达", "", 2, ""},
    };
    for (const Case &c : cases) {
        // Tags any failure with the table, the rule name and the expected message.
        SCOPED_TRACE(std::string(c.kind->table) + " " + c.name + " -> " + c.expected);
        LogisticRule rule;
        rule.id = c.id;
        rule.ruleName = c.name;
        rule.keyWords = c.keyWords;
        rule.service = c.service;
        rule.serviceItems = c.items;
        rule.logisticId = c.logistic;
        const auto problem = LogisticRuleStore::Check(*c.kind, rule);
        // An empty string stands for "no problem" so accepted and refused cases compare alike.
        EXPECT_EQ(problem ? problem->message : std::string(), c.expected);
    }
}

// A new rule from the list: the rule, one scope row per shop and warehouse (UseType 13) and the
// log line "新建策略"; the list shows it with its names.
TEST_F(LogisticRuleTest, NewAdviceRuleWritesScopeRowsAndLog)
{
    auto form = OpenAdvice();
    EditorInput input;
    input.name = "京东推荐改顺丰";
    input.keyWords = "京东快递";
    input.shops = "1,3";
    input.warehouses = "2";
    input.logistic = "1";
    input.pri = "5";
    input.remark = "大促";
    ScriptEditor(input);
    // btnNew opens the editor that ScriptEditor fills and saves. No messages afterwards means
    // nothing was refused.
    Click(*form, "btnNew");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{});
    const std::string id = scalar("select BillID from g_cfg_logisticadviserule where RuleName = '京东推荐改顺丰'");
    ASSERT_FALSE(id.empty());
    // bBlockUp is 0 because this input leaves the stop flag unset; PRi holds the typed 5.
    EXPECT_EQ(scalar("select concat_ws('|',KeyWords,LogisticID,ShopIDs,WarehouseIDs,Remark,bBlockUp,PRi) from "
                     "g_cfg_logisticadviserule"),
              "京东快递|1|1,3|2|大促|0|5");
    // Scope rows store the id in ID and "Shop" or "Warehouse" in StrValue. Ordering by StrValue
    // then ID gives Shop:1, Shop:3, Warehouse:2.
    EXPECT_EQ(Column("select concat(StrValue,':',ID) from g_cfg_businessidinfo where UseType = 13 and MainID = " + id +
                     " order by StrValue, ID"),
              (Texts{"Shop:1", "Shop:3", "Warehouse:2"}));
    EXPECT_EQ(Column("select LogDetail from G_Cfg_LogisticAdviseRule_log where BillID = " + id), Texts{"新建策略"});
    ASSERT_EQ(form->List().RowCount(), 1);
    // The list turns the stored id lists into names joined by commas, and the logistic id into its
    // company name.
    EXPECT_EQ(form->List().CellText(0, "ShopName"), "天猫店,拼多多店");
    EXPECT_EQ(form->List().CellText(0, "WarehouseName"), "华南仓");
    EXPECT_EQ(form->List().CellText(0, "Name"), "顺丰速运");
    // The log list shows one row, matching the single "新建策略" line.
    EXPECT_EQ(form->LogList().RowCount(), 1);
}

// An edit logs one line per changed item, in order, naming the old and new values.
TEST_F(LogisticRuleTest, EditLogsEachChangedItem)
{
    const std::string id = AddAdvice("夜间件", "京东", "1,2", "1");
    auto form = OpenAdvice();
    SelectRow(*form, id);
    EditorInput input;
    input.name = "夜间件2";
    input.keyWords = "京东快递";
    input.shops = "2";
    input.warehouses = "1,2";
    input.logistic = "2";
    input.pri = "9";
    input.remark = "改";
    input.blockUp = true;
    ScriptEditor(input);
    Click(*form, "btnEdit");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{});
    // Lines follow a fixed order: name, keywords, warehouses, shops, logistic, priority, remark,
    // stop flag. Warehouses come before shops here, unlike the editor's field order. The old
    // priority reads 0 and the old remark <> because AddAdvice set neither.
    EXPECT_EQ(Column("select LogDetail from G_Cfg_LogisticAdviseRule_log where BillID = " + id + " order by RecID"),
              (Texts{"新建策略", "修改策略名称：<夜间件>改为<夜间件2>", "修改推荐快递：<京东>改为<京东快递>",
                     "修改仓库：<华东仓>改为<华东仓,华南仓>", "修改店铺：<天猫店,京东店>改为<京东店>",
                     "修改改用物流：<顺丰速运>改为<中通快递>", "修改优先级：<0>改为<9>", "修改备注：<>改为<改>",
                     "停用"}));
    // The scope rows are rewritten to match the new choice: Shop:1, Shop:2, Warehouse:1 become
    // Shop:2, Warehouse:1, Warehouse:2.
    EXPECT_EQ(Column("select concat(StrValue,':',ID) from g_cfg_businessidinfo where UseType = 13 and MainID = " + id +
                     " order by StrValue, ID"),
              (Texts{"Shop:2", "Warehouse:1", "Warehouse:2"}));
    EXPECT_EQ(scalar("select concat_ws('|',RuleName,bBlockUp) from g_cfg_logisticadviserule"), "夜间件2|1");

    // Saving again unchanged but for the stop flag logs only "启用".
    EditorInput enable;
    // Only the flag is set, so the editor keeps every other loaded value and nothing else counts
    // as changed.
    enable.blockUp = false;
    ScriptEditor(enable);
    Click(*form, "btnEdit");
    EXPECT_EQ(Column("select LogDetail from G_Cfg_LogisticAdviseRule_log where BillID = " + id +
                     " order by RecID desc limit 1"),
              Texts{"启用"});
    // 10 is the nine lines checked above plus "启用".
    EXPECT_EQ(scalar("select count(*) from G_Cfg_LogisticAdviseRule_log"), "10");
}

// A refused check says its message and writes nothing.
TEST_F(LogisticRuleTest, RefusedSaveWritesNothing)
{
    // An advice rule exists, but the services form lists and saves the other kind of rule.
    AddAdvice("大件", "德邦");
    auto form = OpenServices();
    EditorInput input;
    input.name = "服务";
    input.logistic = "1";
    // Neither a service nor a service item is picked, so the check refuses before the logistic
    // company is looked at.
    ScriptEditor(input);
    Click(*form, "btnNew");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{"物流服务和物流服务项目不能都为空！"});
    // The services table stays empty because the refusal stops the save.
    EXPECT_EQ(scalar("select count(*) from g_cfg_logisticservicematch_info"), "0");
}

// A service rule with only service items saves, scoped with UseType 15; the service list offers
// the options of list types 18 and 130005.
TEST_F(LogisticRuleTest, ServiceRuleWithOnlyItemsSaves)
{
    auto form = OpenServices();
    EditorInput input;
    input.name = "保价改顺丰";
    input.serviceItems = "保价,代收货款";
    input.shops = "2";
    input.logistic = "1";
    ScriptEditor(input);
    Click(*form, "btnNew");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{});
    // The leading "|" shows LogisticService stored as an empty string: concat_ws skips NULLs but
    // keeps empty strings.
    EXPECT_EQ(scalar("select concat_ws('|',LogisticService,LogisticServiceItems,ShopIDs) from "
                     "g_cfg_logisticservicematch_info"),
              "|保价,代收货款|2");
    const std::string id = scalar("select RecID from g_cfg_logisticservicematch_info");
    // UseType 15 marks service-rule scope rows in the same table where advice rules use 13. Only
    // one shop was picked, so there is one row.
    EXPECT_EQ(Column("select concat(UseType,':',StrValue,':',ID) from g_cfg_businessidinfo where MainID = " + id),
              Texts{"15:Shop:2"});
    EXPECT_EQ(Column("select LogDetail from g_cfg_logisticservicematch_log where MainRecID = " + id), Texts{"新建策略"});
    ASSERT_EQ(form->List().RowCount(), 1);
    EXPECT_EQ(form->List().CellText(0, "LogisticServiceItems"), "保价,代收货款");
}

// A failing scope-row insert rolls the whole save back: no rule, no log, and the server's text.
TEST_F(LogisticRuleTest, FailedScopeRowsLeaveNoRule)
{
    // The trigger makes every insert into the scope table fail with this text.
    exec("create trigger refuse_scope before insert on g_cfg_businessidinfo for each row "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'scope refused'");
    auto form = OpenAdvice();
    EditorInput input;
    input.name = "新策略";
    input.keyWords = "京东";
    input.shops = "1";
    input.logistic = "1";
    ScriptEditor(input);
    Click(*form, "btnNew");
    const Texts messages = m_interaction->MessageTexts();
    ASSERT_EQ(messages.size(), 1u);
    // The server's text must appear within the message, which may carry more around it.
    EXPECT_NE(messages[0].find("scope refused"), std::string::npos) << messages[0];
    // Zero rules and zero log lines show that the rule insert and the log insert went back
    // together with the failed scope insert.
    EXPECT_EQ(scalar("select count(*) from g_cfg_logisticadviserule"), "0");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_LogisticAdviseRule_log"), "0");
}

// Deleting the ticked rules removes them with their own scope rows (not the other kind's rows
// of the same key) and logs one handle-log row; a failing log row keeps everything.
TEST_F(LogisticRuleTest, DeleteRemovesRulesScopeRowsAndLogsOnce)
{
    const std::string a = AddAdvice("甲", "京东");
    const std::string b = AddAdvice("乙", "韵达");
    const std::string c = AddAdvice("丙", "申通");
    // A UseType 15 row under a's id, used to check that deleting an advice rule leaves the other
    // kind's row alone.
    exec("insert into g_cfg_businessidinfo(MainID,UseType,ID,StrValue) values (" + a + ",15,1,'Shop')");
    auto form = OpenAdvice();
    // Without ticks the current row (the newest rule) is the one asked about; "no" keeps it.
    m_interaction->QueueAnswer(MessageAnswer::No);
    // The queued No answers the confirmation question.
    Click(*form, "btnDelete");
    // No answer left pending proves the question was actually asked.
    EXPECT_EQ(m_interaction->PendingAnswers(), 0u);
    EXPECT_EQ(scalar("select count(*) from g_cfg_logisticadviserule"), "3");
    // Cleared so the message count and indexes below start fresh.
    m_interaction->ClearMessages();

    // Every handle-log insert now fails, which makes the delete's log step fail.
    exec("create trigger refuse_log before insert on g_sys_handlelog for each row "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'log refused'");
    form->List().SetChecked(form->List().FindRow(a), true);
    form->List().SetChecked(form->List().FindRow(b), true);
    m_interaction->QueueAnswer(MessageAnswer::Yes);
    Click(*form, "btnDelete");
    // Two messages come back: the confirmation first, then the failure carrying the server's text.
    ASSERT_EQ(m_interaction->MessageTexts().size(), 2u);
    EXPECT_NE(m_interaction->MessageTexts()[1].find("log refused"), std::string::npos);
    EXPECT_EQ(scalar("select count(*) from g_cfg_logisticadviserule"), "3");
    // Still 9 scope rows, three for each rule, because the failed log step leaves everything in
    // place.
    EXPECT_EQ(scalar("select count(*) from g_cfg_businessidinfo where UseType = 13"), "9");

    exec("drop trigger refuse_log");
    m_interaction->ClearMessages();
    // Both rules are ticked again before the second attempt.
    form->List().SetChecked(form->List().FindRow(a), true);
    form->List().SetChecked(form->List().FindRow(b), true);
    m_interaction->QueueAnswer(MessageAnswer::Yes);
    Click(*form, "btnDelete");
    // Only the confirmation question is shown, so the delete went through without error.
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{"确定要删除选中的策略吗？"});
    EXPECT_EQ(Column("select RuleName from g_cfg_logisticadviserule"), Texts{"丙"});
    // Only c's scope rows remain.
    EXPECT_EQ(Column("select distinct MainID from g_cfg_businessidinfo where UseType = 13"), Texts{c});
    // The UseType 15 row under a survives.
    EXPECT_EQ(scalar("select count(*) from g_cfg_businessidinfo where UseType = 15 and MainID = " + a), "1");
    // A single event line lists the deleted ids joined by commas, with b before a.
    EXPECT_EQ(Column("select Event from g_sys_handlelog"), Texts{"删除推荐快递物流匹配策略：" + b + "," + a});
    EXPECT_EQ(form->List().RowCount(), 1);
}

// Nothing chosen: deleting and editing say so.
TEST_F(LogisticRuleTest, NothingChosenIsSaid)
{
    // A fresh form with no rules has neither a current row nor any ticks.
    auto form = OpenAdvice();
    Click(*form, "btnDelete");
    Click(*form, "btnEdit");
    EXPECT_EQ(m_interaction->MessageTexts(), (Texts{"请先选择策略再进行操作！", "请先选择策略再进行操作！"}));
}

// The search modes filter by name or text, "显示全部" lists all; the mode is kept locally and
// restored by the next list.
TEST_F(LogisticRuleTest, SearchModesFilterAndAreKept)
{
    // "京东" appears in one rule name and in two rules' keywords ("京东" and "京东快递").
    AddAdvice("京东夜间", "京东");
    AddAdvice("德邦大件", "德邦物流");
    AddAdvice("普通", "京东快递");
    {
        auto form = OpenAdvice();
        EXPECT_EQ(form->List().RowCount(), 3);
        auto *mode = form->findChild<QComboBox *>("cbbSearchType");
        ASSERT_NE(mode, nullptr);
        EXPECT_EQ(mode->currentText().toStdString(), "显示全部");
        // Index 1 searches the keyword text and finds the two rules whose keywords contain "京东".
        mode->setCurrentIndex(1);
        Type(*form, "edtSearch", "京东");
        Click(*form, "btnSearch");
        EXPECT_EQ(form->List().RowCount(), 2);
        // Index 0 searches names and finds only "京东夜间".
        mode->setCurrentIndex(0);
        Click(*form, "btnSearch");
        EXPECT_EQ(form->List().RowCount(), 1);
        EXPECT_EQ(form->List().CellText(0, "RuleName"), "京东夜间");
        // A LIKE wildcard typed is a plain character.
        Type(*form, "edtSearch", "%");
        Click(*form, "btnSearch");
        // No rule contains a literal "%", so nothing is listed.
        EXPECT_EQ(form->List().RowCount(), 0);
    }
    // The closing brace destroyed the form, and the mode last used (index 0) is stored in the
    // local config under this key.
    EXPECT_EQ(localScalar("select CfgValue from LocalCfg where CfgKey = 'LogisticAdviserule_Search'"), "0");
    auto again = OpenAdvice();
    // Index 0 reads "按策略名称查询", so the reopened list starts in name mode.
    EXPECT_EQ(again->findChild<QComboBox *>("cbbSearchType")->currentText().toStdString(), "按策略名称查询");
}

// "导出" writes the rules as the list shows them, shop and warehouse names included.
TEST_F(LogisticRuleTest, ExportWritesTheListedRules)
{
    AddAdvice("夜间件", "京东", "1,2", "2");
    auto form = OpenAdvice();
    QTemporaryDir folder;
    const QString file = folder.filePath("advice.csv");
    // The queued path answers the save-file dialog.
    m_interaction->QueueFile(file.toStdString());
    Click(*form, "btnExport");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{});
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // Lines end in CRLF and empty pieces are dropped, leaving a header and one rule.
    const QStringList lines = QString::fromUtf8(in.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // Only the presence of each caption in the header is checked, not their order.
    for (const char *caption : {"编号", "策略名称", "推荐快递", "店铺", "仓库", "改用物流", "备注", "优先级", "停用"})
        EXPECT_TRUE(lines[0].contains(QString::fromUtf8(caption))) << caption;
    EXPECT_TRUE(lines[1].contains(QStringLiteral("夜间件"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("天猫店,京东店"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("华南仓"))) << lines[1].toStdString();
}

// Rule names are unique keys: a second connection cannot add a duplicate behind the check, and a
// save that meets the key (a rule written after the check) says the check's message.
TEST_F(LogisticRuleTest, UniqueNamesRefuseASecondConnection)
{
    AddAdvice("夜间件", "京东");
    try {
        // Save itself throws OrvaError carrying the same message that Check gives for a duplicate
        // name.
        AddAdvice("夜间件", "韵达");
        ADD_FAILURE() << "a second rule of the name was written";
    } catch (const OrvaError &error) {
        EXPECT_STREQ(error.what(), "策略名称已存在！");
    }
    const std::string other = AddAdvice("大件", "德邦");
    // The rule read back is passed to Save as the previous rule, which makes the save below an
    // edit.
    auto rule = LogisticRuleStore::Read(kLogisticAdviseRuleKind, std::stoll(other));
    ASSERT_TRUE(rule);
    LogisticRule renamed = *rule;
    renamed.ruleName = "夜间件";
    EXPECT_THROW(LogisticRuleStore::Save(kLogisticAdviseRuleKind, renamed, rule), OrvaError);
    // Two log lines for the two rules saved; the refused rename logs nothing.
    EXPECT_EQ(scalar("select count(*) from G_Cfg_LogisticAdviseRule_log"), "2");
    // A raw insert with no check in front is refused by the table's unique key.
    EXPECT_THROW(exec("insert into g_cfg_logisticadviserule(RuleName,KeyWords,LogisticID) values ('夜间件','x',1)"),
                 OrvaError);
    // The same name is accepted once in the services table, since each table has its own key; the
    // second insert is refused.
    exec("insert into g_cfg_logisticservicematch_info(RuleName,LogisticService,LogisticID) values ('夜间件','x',1)");
    EXPECT_THROW(exec("insert into g_cfg_logisticservicematch_info(RuleName,LogisticService,LogisticID) values "
                      "('夜间件','y',1)"),
                 OrvaError);
}

// Operations 48 and 49 show their lists modally with the rules loaded.
TEST_F(LogisticRuleTest, OperationsShowTheListsModally)
{
    AddAdvice("夜间件", "京东");
    Texts shown;
    // Records object name, window title and the row count of lvRules (-1 when there is no such
    // list), then rejects so each Show call returns.
    m_interaction->OnModal([&](QDialog &dialog) {
        auto *list = dialog.findChild<QTreeView *>("lvRules");
        shown.push_back(dialog.objectName().toStdString() + ":" + dialog.windowTitle().toStdString() + ":"
                        + std::to_string(list ? list->model()->rowCount() : -1));
        return static_cast<int>(QDialog::Rejected);
    });
    // The advice list shows the one rule; the services list shows none.
    module()->ShowLogisticAdviseRule(&application());
    module()->ShowLogisticServicesRule(&application());
    EXPECT_EQ(shown, (Texts{"Tfrm_LogisticAdviserule:推荐快递匹配物流策略:1",
                            "Tfrm_LogisticServicesRule:物流服务/物流服务项目标签匹配物流策略:0"}));
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{});
}

} // namespace
} // namespace orva::test
