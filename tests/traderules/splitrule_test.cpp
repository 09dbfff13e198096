/*
 * Drives the split-rule list form (menu 2058) and its modal editor TFrm_SplitRuleSet through a
 * ScriptedInteraction. ScriptEditor registers a callback that fills the editor and presses save.
 * It must be set up before btnNew or btnEdit is clicked, because those clicks open the editor
 * modally and run the callback inside that call. Rows and Select read the form's list, and
 * GroupRows reads the goods-group detail rows stored for one rule's RecID. Each test checks the
 * collected messages, the database rows and the list against each other.
 */
#include "traderules/frm_splitrule.h"
#include "traderules/frm_splitruleset.h"
#include "traderules/splitrulestore.h"

#include "listview/commonlistview.h"
#include "rules/goodscountbatchrule.h"
#include "rules/rulepage.h"

#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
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

// A missing button fails the test. The ASSERT returns only from this helper, so the caller keeps
// running. Otherwise a real left mouse click is sent, so the button's clicked handler runs as it
// would for a user.
void Click(QWidget &form, const char *button)
{
    auto *push = form.findChild<QPushButton *>(button);
    ASSERT_NE(push, nullptr) << button;
    QTest::mouseClick(push, Qt::LeftButton);
}

// Plan radio buttons are named "rbPlan_" plus the plan key. For example, plan
// "SplitTradeByGoodsWeight" finds "rbPlan_SplitTradeByGoodsWeight". Checking it chooses the plan
// without a mouse event.
void Choose(QWidget &editor, const std::string &plan)
{
    auto *radio = editor.findChild<QRadioButton *>(QString::fromStdString("rbPlan_" + plan));
    ASSERT_NE(radio, nullptr) << plan;
    radio->setChecked(true);
}

// setText replaces the whole content in one step. Editor fields are found by their full object
// name, such as "edt_SplitTradeByGoodsWeight".
void Type(QWidget &editor, const std::string &name, const std::string &text)
{
    auto *edit = editor.findChild<QLineEdit *>(QString::fromStdString(name));
    ASSERT_NE(edit, nullptr) << name;
    edit->setText(QString::fromStdString(text));
}

// This plan key serves three purposes: the radio suffix in Choose, the page item key in Groups,
// and the RuleKey that GroupRows filters on.
constexpr const char *kGroups = "SplitTradeByGoodsPerCountGroup";

class SplitRuleTest : public HostFixture
{
protected:
    // A fresh ScriptedInteraction per test keeps queued answers, modal callbacks and collected
    // messages from carrying over. TearDown drops it before the host fixture goes down.
    void SetUp() override
    {
        HostFixture::SetUp();
        m_interaction = std::make_unique<ScriptedInteraction>();
    }
    void TearDown() override
    {
        m_interaction.reset();
        HostFixture::TearDown();
    }

    // A form that is not a TFrm_SplitRule records a failure but still returns null, so each test
    // ASSERTs on the result before using it.
    TFrm_SplitRule *Open()
    {
        auto *form = dynamic_cast<TFrm_SplitRule *>(queryMenuForm(2058));
        EXPECT_NE(form, nullptr);
        return form;
    }
    void ScriptEditor(std::function<void(TFrm_SplitRuleSet &)> fill)
    {
        // The fill function is captured by copy, because the handler runs later, during the form's
        // modal call.
        m_interaction->OnModal([=](QDialog &dialog) {
            auto *editor = dynamic_cast<TFrm_SplitRuleSet *>(&dialog);
            EXPECT_NE(editor, nullptr);
            if (!editor)
                return int(QDialog::Rejected);
            fill(*editor);
            // Save is pressed after fill, even when fill pressed it already. An editor that
            // refused and stayed open is rejected, so the list form sees a cancelled editor and
            // the test does not hang on an open dialog.
            Click(dialog, "btnSave");
            if (dialog.isVisible())
                dialog.reject();
            return dialog.result();
        });
    }
    static void Groups(TFrm_SplitRuleSet &editor, const std::string &value)
    {
        Choose(editor, kGroups);
        // The value string goes straight into the page item, in that item's own format, bypassing
        // its table; the radio is chosen first so the item is the chosen plan.
        editor.Page().Item(kGroups)->LoadValue(value);
    }
    // Rows are matched on the RuleName cell, and the first match becomes the view's current row.
    // No match adds a non-fatal failure and leaves the selection as it was.
    static void Select(TFrm_SplitRule &form, const std::string &name)
    {
        for (int row = 0; row < form.List().RowCount(); ++row)
            if (form.List().CellText(row, "RuleName") == name) {
                auto *view = form.findChild<QTreeView *>("lvSplitRule");
                view->setCurrentIndex(view->model()->index(row, 0));
                return;
            }
        ADD_FAILURE() << name;
    }
    // Builds one "name|plan caption|remark" string per list row, in display order, so whole lists
    // compare in one expectation.
    static Texts Rows(TFrm_SplitRule &form)
    {
        Texts rows;
        for (int row = 0; row < form.List().RowCount(); ++row)
            rows.push_back(form.List().CellText(row, "RuleName") + "|" + form.List().CellText(row, "PlanName") + "|"
                           + form.List().CellText(row, "RuleRemark"));
        return rows;
    }
    // Joins the group rows as "Pri:RuleValue", ordered by Pri and separated by "|"; IFNULL gives
    // "" when the rule has none. billId is appended unquoted, so it must be numeric text.
    std::string GroupRows(const std::string &billId)
    {
        return scalar("select IFNULL(GROUP_CONCAT(concat(Pri,':',RuleValue) order by Pri separator '|'),'') from "
                      "G_Cfg_SysRuleExtDetail where RuleType = 'SplitTrade' and RuleKey = 'SplitTradeByGoodsPerCountGroup' "
                      "and BillID = " + billId);
    }

    std::unique_ptr<ScriptedInteraction> m_interaction;
};

// A weight plan saved under a name: the plan's value in the rule row, the hint of the chosen plan,
// the list showing the plan's caption; names are unique within the type, a rule keeps its own.
TEST_F(SplitRuleTest, NamedRuleSavedAndNamesKeptUnique)
{
    TFrm_SplitRule *form = Open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->List().RowCount(), 0);
    // Save is pressed after each partial fill. Each refusal keeps the editor open and adds one
    // message, which yields the four messages below in this order. The last step presses nothing,
    // so ScriptEditor's own save is the one that succeeds.
    ScriptEditor([](TFrm_SplitRuleSet &editor) {
        EXPECT_EQ(editor.windowTitle().toStdString(), "新增拆单策略");
        Click(editor, "btnSave");
        Type(editor, "edtRuleName", "大件按重量");
        Click(editor, "btnSave");
        Choose(editor, "SplitTradeByGoodsWeight");
        EXPECT_EQ(editor.findChild<QLabel *>("lblHint")->text().toStdString().rfind("提示：填写“单包裹重量", 0), 0u);
        Click(editor, "btnSave");
        Type(editor, "edt_SplitTradeByGoodsWeight", "5000,abc");
        Click(editor, "btnSave");
        Type(editor, "edt_SplitTradeByGoodsWeight", "5000,8000");
    });
    Click(*form, "btnNew");
    EXPECT_EQ(m_interaction->MessageTexts(),
              (Texts{"策略名称不能为空，请输入！", "请选择拆分条件！", "按重量拆分的值不能为空！", "请输入有效的总重量！"}));
    EXPECT_EQ(Rows(*form), Texts{"大件按重量|按重量拆分|按重量拆分：5000,8000"});
    EXPECT_EQ(scalar("select concat_ws('|',RuleKey,RuleValue) from G_Cfg_SysRule where RuleType = 'sys_rule_split_tradechk'"),
              "SplitTradeByGoodsWeight|5000,8000");

    m_interaction->ClearMessages();
    // The same name with another plan is refused. ScriptEditor then rejects the still-open editor,
    // so the list keeps its single row.
    ScriptEditor([](TFrm_SplitRuleSet &editor) {
        Type(editor, "edtRuleName", "大件按重量");
        Choose(editor, "SplitTradeByGoodsVol");
        Type(editor, "edt_SplitTradeByGoodsVol", "2");
    });
    Click(*form, "btnNew");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{"策略名称不能重复，请重新输入！"});
    EXPECT_EQ(form->List().RowCount(), 1);

    // The rule keeps its own name; its plan changes.
    m_interaction->ClearMessages();
    Select(*form, "大件按重量");
    // Editing opens on the stored plan with its value loaded into that plan's field.
    ScriptEditor([](TFrm_SplitRuleSet &editor) {
        EXPECT_EQ(editor.windowTitle().toStdString(), "修改拆单策略");
        EXPECT_EQ(editor.Page().ChosenPlan(), "SplitTradeByGoodsWeight");
        EXPECT_EQ(editor.findChild<QLineEdit *>("edt_SplitTradeByGoodsWeight")->text().toStdString(), "5000,8000");
        Choose(editor, "SplitTradeByGoodsVol");
        Type(editor, "edt_SplitTradeByGoodsVol", "2");
    });
    Click(*form, "btnEdit");
    EXPECT_TRUE(m_interaction->MessageTexts().empty()) << testing::PrintToString(m_interaction->MessageTexts());
    EXPECT_EQ(Rows(*form), Texts{"大件按重量|按体积拆分|按体积拆分：2"});

    // A name of 200 characters is kept whole.
    const std::string longName(200, 'n');
    // The typed name has 203 characters. The count at the end looks for a row named exactly the
    // first 200, so the extra three are not stored.
    ScriptEditor([&](TFrm_SplitRuleSet &editor) {
        Type(editor, "edtRuleName", longName + "xyz");
        Choose(editor, "SplitTradeByGoodsCount");
        Type(editor, "edt_SplitTradeByGoodsCount", "2,10");
    });
    Click(*form, "btnNew");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_SysRule where RuleName = '" + longName + "'"), "1");
}

// Goods groups belong to the rule's own RecID: saved with it, shown again on editing, replaced on
// change and deleted with it.
TEST_F(SplitRuleTest, GoodsGroupsSavedReloadedAndDeletedWithTheRule)
{
    // This rule and its detail row under BillID 1 are treated as another rule's data. The test
    // expects that group to stay untouched through every save and delete below.
    exec("insert into G_Cfg_SysRule(RuleName,RuleType,RuleKey,RuleValue) values ('其他','sys_rule_split_tradechk',"
         "'SplitTradeByGoodsVol','3')");
    exec("insert into G_Cfg_SysRuleExtDetail(BillID,RuleType,RuleKey,RuleValue,Pri) values (1,'SplitTrade',"
         "'SplitTradeByGoodsPerCountGroup',';9,0,0,1',1)");
    TFrm_SplitRule *form = Open();
    ASSERT_NE(form, nullptr);
    ScriptEditor([](TFrm_SplitRuleSet &editor) {
        Type(editor, "edtRuleName", "杯子分组");
        // The groups are loaded out of Pri order; the stored rows come back sorted by Pri, as the
        // next expectations show.
        Groups(editor, "2:;1,1,0,2|1:;2,0,0,1");
    });
    Click(*form, "btnNew");
    EXPECT_TRUE(m_interaction->MessageTexts().empty()) << testing::PrintToString(m_interaction->MessageTexts());
    const std::string id = scalar("select RecID from G_Cfg_SysRule where RuleName = '杯子分组'");
    ASSERT_NE(id, "");
    EXPECT_EQ(GroupRows(id), "1:;2,0,0,1|2:;1,1,0,2");
    EXPECT_EQ(scalar("select RuleValue from G_Cfg_SysRule where RecID = " + id), "2");
    // No rule row of its own for the page item, no working rows left behind.
    EXPECT_EQ(scalar("select count(*) from G_Cfg_SysRule where RuleType = 'SplitTrade'"), "0");
    // client_globalbillidlist must be empty after the save, so the save leaves no rows behind in
    // it.
    EXPECT_EQ(scalar("select count(*) from client_globalbillidlist"), "0");
    EXPECT_EQ(GroupRows("1"), "1:;9,0,0,1");

    Select(*form, "杯子分组");
    ScriptEditor([](TFrm_SplitRuleSet &editor) {
        EXPECT_EQ(editor.Page().ChosenPlan(), kGroups);
        auto *groups = dynamic_cast<TGoodsCountBatchRuleBase *>(editor.Page().Item(kGroups));
        ASSERT_NE(groups, nullptr);
        EXPECT_EQ(groups->Table()->rowCount(), 2);
        EXPECT_EQ(groups->Value(), "1:;2,0,0,1|2:;1,1,0,2");
        // The second group is removed in the editor's table before saving, and the edit replaces
        // the stored rows, leaving only Pri 1.
        groups->Table()->removeRow(1);
    });
    Click(*form, "btnEdit");
    EXPECT_EQ(GroupRows(id), "1:;2,0,0,1");

    Select(*form, "杯子分组");
    // The first delete is answered No and deletes nothing, and the second is answered Yes. Both
    // questions are recorded, so two messages are expected, and only the second is checked by
    // text.
    m_interaction->QueueAnswer(MessageAnswer::No);
    Click(*form, "btnDelete");
    m_interaction->QueueAnswer(MessageAnswer::Yes);
    Click(*form, "btnDelete");
    const Texts questions = m_interaction->MessageTexts();
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[1], "确定要删除拆分策略：【杯子分组】？");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_SysRule where RecID = " + id), "0");
    // Deleting the rule removes its own group rows, while the BillID 1 group of the other rule
    // stays.
    EXPECT_EQ(GroupRows(id), "");
    EXPECT_EQ(GroupRows("1"), "1:;9,0,0,1");
    EXPECT_EQ(form->List().RowCount(), 1);
}

// A group the server refuses takes the new rule with it: one batch, the id taken inside it.
TEST_F(SplitRuleTest, FailingGroupInsertLeavesNoRule)
{
    // The trigger refuses every insert into the detail table, so the group insert fails. The empty
    // rule table then shows that the rule insert was undone with it, and the message carries the
    // server's text.
    exec("create trigger tr_refuse_group before insert on G_Cfg_SysRuleExtDetail for each row "
         "signal sqlstate '45000' set message_text = 'group refused'");
    TFrm_SplitRule *form = Open();
    ASSERT_NE(form, nullptr);
    ScriptEditor([](TFrm_SplitRuleSet &editor) {
        Type(editor, "edtRuleName", "杯子分组");
        Groups(editor, "1:;1,1,0,2");
    });
    Click(*form, "btnNew");
    const Texts messages = m_interaction->MessageTexts();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("group refused"), std::string::npos) << messages[0];
    EXPECT_EQ(scalar("select count(*) from G_Cfg_SysRule"), "0");
    EXPECT_EQ(form->List().RowCount(), 0);
}

// Searching by name, plan caption and condition; an empty keyword; the kind kept per workstation;
// "修改" with none or several rules.
TEST_F(SplitRuleTest, SearchKindsAndEditNeedsOneRule)
{
    // The third row has another RuleType and never appears, so the list starts with 2 rows.
    exec("insert into G_Cfg_SysRule(RuleName,RuleType,RuleKey,RuleValue,RuleRemark) values "
         "('重货','sys_rule_split_tradechk','SplitTradeByGoodsWeight','5000,8000','按重量拆分：5000,8000'),"
         "('多件','sys_rule_split_tradechk','SplitTradeByGoodsCount','2,10','按数量拆分：2,10'),"
         "('别的类型','other_type','SplitTradeByGoodsCount','2,10','')");
    TFrm_SplitRule *form = Open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->List().RowCount(), 2);
    auto *kind = form->findChild<QComboBox *>("cbbSearchKind");
    // The kind index picks the searched column. Here 0 matches the name, 1 the plan caption and 2
    // the condition text, and 3 with an empty keyword lists every rule.
    auto search = [&](int index, const char *keyword) {
        kind->setCurrentIndex(index);
        form->findChild<QLineEdit *>("edtKeyword")->setText(QString::fromUtf8(keyword));
        Click(*form, "btnSearch");
        return Rows(*form);
    };
    EXPECT_EQ(search(0, "重"), Texts{"重货|按重量拆分|按重量拆分：5000,8000"});
    EXPECT_EQ(search(1, "数量"), Texts{"多件|按数量拆分|按数量拆分：2,10"});
    EXPECT_EQ(search(2, "8000"), Texts{"重货|按重量拆分|按重量拆分：5000,8000"});
    // An empty keyword with kind 1 is refused with a message, and the list keeps the previous
    // search's single row.
    EXPECT_EQ(search(1, ""), Texts{"重货|按重量拆分|按重量拆分：5000,8000"});
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{"请输入有效的关键词！"});
    EXPECT_EQ(search(3, ""), (Texts{"重货|按重量拆分|按重量拆分：5000,8000", "多件|按数量拆分|按数量拆分：2,10"}));
    // Changing the kind saves its index in this workstation's LocalCfg under SplitRule_SelIndex.
    kind->setCurrentIndex(1);
    EXPECT_EQ(localScalar("select CfgValue from LocalCfg where CfgKey = 'SplitRule_SelIndex'"), "1");

    m_interaction->ClearMessages();
    // Edit with no current row and edit with every row checked each show their own refusal, in
    // that order.
    form->findChild<QTreeView *>("lvSplitRule")->setCurrentIndex(QModelIndex());
    Click(*form, "btnEdit");
    form->List().CheckAll(true);
    Click(*form, "btnEdit");
    EXPECT_EQ(m_interaction->MessageTexts(), (Texts{"请选中要修改的拆分策略再进行操作！", "暂不支持批量修改！"}));
}

} // namespace
} // namespace orva::test
