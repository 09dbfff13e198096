/*
 * Tests refund auto-interception strategies at two levels: the validation and change-log functions
 * on a RefundInterceptRule value, and the list and editor screens running against the fixture's
 * shop database. The table-driven cases each start from ValidRule and apply one change, so every
 * expected message or log line traces back to that change. The screen tests seed carriers,
 * warehouses, shops and flags in SetUp. They register a scripted reply for the modal editor or a
 * queued message answer before clicking the button that opens it. Results are then read back with
 * SQL: the rule row, its id lists in g_cfg_businessidinfo, and its log rows.
 */
#include "controls/qmadvanceddbcombobox.h"
#include "listview/framelistview.h"
#include "listview/framelistviewlog.h"
#include "traderules/frmrefundautointercept.h"
#include "traderules/frmrefundautointerceptedit.h"
#include "traderules/refundautointerceptstore.h"
#include "traderules/refundinterceptrule.h"

#include "host/db/shopschema.h"
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include "orva/dataset.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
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

// A strategy that passes every check: carriers, an interception with its type.
RefundInterceptRule ValidRule()
{
    // Turns on interception with a type and two carriers, which is what the "valid" case needs to
    // pass; the amount and flag switches stay at the struct's defaults, which that case shows are
    // accepted.
    RefundInterceptRule rule;
    rule.ruleName = "大额退款拦截";
    // Priority is text; the change-log cases show that "03" and "3" count as equal, so it is
    // compared as a number and not as a string.
    rule.pri = "3";
    rule.logisticIds = {1, 2};
    rule.logisticNames = {"顺丰速运", "中通快递"};
    rule.autoIntercept = true;
    rule.interceptType = "RETURN";
    rule.interceptTypeName = "退回寄件人";
    return rule;
}

// ---- the save checks, in their order ----

TEST(RefundInterceptRuleTest, SaveChecksInTheirOrderWithTheirTexts)
{
    // An empty message means the rule must be accepted; control is the object name of the editor
    // widget the refusal points at.
    struct Case
    {
        const char *what;
        std::function<void(RefundInterceptRule &)> change;
        const char *message; // "" = accepted
        const char *control;
    };
    // Turns the amount condition on in range mode, with both bounds passed as the raw text a user
    // would type.
    const auto range = [](const char *low, const char *up) {
        return [=](RefundInterceptRule &r) {
            r.refundMoney = true;
            r.refundMoneyType = kRefundMoneyRange;
            r.lowMoney = low;
            r.upperMoney = up;
        };
    };
    // Turns the amount condition on in formula mode, with the operator and the amount as text.
    const auto formula = [](const char *op, const char *amount) {
        return [=](RefundInterceptRule &r) {
            r.refundMoney = true;
            r.refundMoneyType = kRefundMoneyFormula;
            r.operateSymbol = op;
            r.ruleMoney = amount;
        };
    };
    // Cases with two faults fix the check order: a blank name wins over a blank priority, and a
    // missing flag wins over a missing intercept type. The amounts are compared as numbers, so
    // "100" equals "100.00" and is accepted, and "1O" (a letter O) is refused. A blank-only upper
    // bound counts as empty. Dividing by 0 or 0.00 is refused, while multiplying by 0 is allowed.
    const Case cases[] = {
        {"valid", [](RefundInterceptRule &) {}, "", ""},
        {"blank name", [](RefundInterceptRule &r) { r.ruleName = "   "; }, "策略名称不能为空！", "edtRuleName"},
        {"name in use", [](RefundInterceptRule &r) { r.ruleName = "已有策略"; }, "策略名称已存在！", "edtRuleName"},
        {"name checked before priority", [](RefundInterceptRule &r) { r.ruleName = ""; r.pri = ""; }, "策略名称不能为空！", "edtRuleName"},
        {"no priority", [](RefundInterceptRule &r) { r.pri = ""; }, "优先级不能为空！", "edtPri"},
        {"no carrier", [](RefundInterceptRule &r) { r.logisticIds.clear(); }, "物流方式不能为空！", "cbbLogistic"},
        {"range without low", range("", "100"), "应退金额 - 固定区间范围不能为空！", "edtLowMoney"},
        {"range without up", range("10", " "), "应退金额 - 固定区间范围不能为空！", "edtUpperMoney"},
        {"range not a number", range("1O", "100"), "应退金额 - 固定区间范围不正确！", "edtLowMoney"},
        {"range low above up", range("200", "100.5"), "应退金额 - 固定区间范围不正确！", "edtUpperMoney"},
        {"range low equals up", range("100", "100.00"), "", ""},
        {"range unchecked is not checked", [](RefundInterceptRule &r) { r.lowMoney = "x"; }, "", ""},
        {"formula without amount", formula("*", ""), "应退金额 - 计算公式不能为空！", "edtRuleMoney"},
        {"formula not a number", formula("*", "0.1.2"), "应退金额 - 计算公式不正确！", "edtRuleMoney"},
        {"formula divides by zero", formula("/", "0"), "应退金额 - 计算公式不正确！", "edtRuleMoney"},
        {"formula divides by 0.00", formula("/", "0.00"), "应退金额 - 计算公式不正确！", "edtRuleMoney"},
        {"formula multiplies by zero", formula("*", "0"), "", ""},
        {"formula divides by two", formula("/", "2"), "", ""},
        {"no handling", [](RefundInterceptRule &r) { r.autoIntercept = false; }, "拦截处理中至少勾选:“自动发起物流拦截”和“订单自动标记”的其中一项！", "chkAutoIntercept"},
        {"flag without flag", [](RefundInterceptRule &r) { r.addFlag = true; }, "订单自动标记不能为空！", "cbbFlag"},
        {"flag alone", [](RefundInterceptRule &r) { r.autoIntercept = false; r.addFlag = true; r.flagId = 7; }, "", ""},
        {"interception without type", [](RefundInterceptRule &r) { r.interceptType = ""; }, "自动发起物流拦截必须选择：“拦截类型”！", "cbbInterceptType"},
        {"flag checked before type", [](RefundInterceptRule &r) { r.interceptType = ""; r.addFlag = true; }, "订单自动标记不能为空！", "cbbFlag"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RefundInterceptRule rule = ValidRule();
        c.change(rule);
        // The name-exists callback answers true only for the one taken name, which drives the
        // "name in use" case.
        const auto problem = ValidateRefundInterceptRule(rule, [](const std::string &name) { return name == "已有策略"; });
        // On an accepted case the refusal text, if any, is streamed into the failure output so an
        // unexpected refusal shows why.
        if (c.message[0] == '\0') {
            EXPECT_FALSE(problem.has_value()) << (problem ? problem->message : "");
            continue;
        }
        // ASSERT keeps problem-> from being dereferenced when no problem was returned; a failure
        // here ends the whole test, not just this case.
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->message, c.message);
        EXPECT_EQ(problem->control, c.control);
    }
}

// ---- the change log ----

TEST(RefundInterceptRuleTest, ChangeLogWritesOneLinePerChangedItem)
{
    struct Case
    {
        const char *what;
        std::function<void(RefundInterceptRule &)> change;
        Texts lines;
    };
    // Each case must produce exactly these lines. Reordering carrier ids alone logs nothing, so id
    // lists are compared without regard to order. The printed names keep their given order, joined
    // with a full-width semicolon. A cleared list or text is written with a fixed empty marker.
    const Case cases[] = {
        {"nothing", [](RefundInterceptRule &) {}, {}},
        {"name", [](RefundInterceptRule &r) { r.ruleName = "新名"; }, {"修改策略名称为：新名"}},
        {"priority", [](RefundInterceptRule &r) { r.pri = "10"; }, {"修改优先级为：10"}},
        {"priority written differently", [](RefundInterceptRule &r) { r.pri = "03"; }, {}},
        {"disabled", [](RefundInterceptRule &r) { r.blockUp = true; }, {"停用策略"}},
        {"remark cleared", [](RefundInterceptRule &r) { r.remark = ""; }, {"修改备注为：空"}},
        {"carriers", [](RefundInterceptRule &r) {
             r.logisticIds = {4, 1};
             r.logisticNames = {"京东快递", "顺丰速运"};
         }, {"修改物流方式为：京东快递；顺丰速运"}},
        {"carriers reordered", [](RefundInterceptRule &r) { r.logisticIds = {2, 1}; }, {}},
        {"return states", [](RefundInterceptRule &r) {
             r.refundStatus = {"1", "3"};
             r.refundStatusNames = {"甲", "丙"};
         }, {"修改退货状态为：甲；丙"}},
        {"warehouses cleared", [](RefundInterceptRule &r) { r.warehouseIds.clear(); r.warehouseNames.clear(); }, {"修改订单仓库为：空"}},
        {"shops", [](RefundInterceptRule &r) { r.shopIds = {9}; r.shopNames = {"抖音店"}; }, {"修改订单店铺为：抖音店"}},
        {"amount on with a range", [](RefundInterceptRule &r) {
             // The range bounds are printed as numbers: "10.50" becomes 10.5 and "200" stays 200.
             // The "on" line comes before the detail line.
             r.refundMoney = true;
             r.lowMoney = "10.50";
             r.upperMoney = "200";
         }, {"开启应退金额计算匹配", "修改应退金额的固定区间为：10.5 - 200"}},
        {"amount on with a formula", [](RefundInterceptRule &r) {
             // The formula line prints "0.10" as 0.1 and spells the whole comparison out against
             // the original order's receivable total.
             r.refundMoney = true;
             r.refundMoneyType = kRefundMoneyFormula;
             r.ruleSymbol = ">";
             r.operateSymbol = "*";
             r.ruleMoney = "0.10";
         }, {"开启应退金额计算匹配", "修改应退金额计算公式为：应退金额 > 原订单应收合计 * 0.1"}},
        {"interception off, flag on", [](RefundInterceptRule &r) {
             // Turning interception off and the flag on gives three lines in field order:
             // interception off, flag on, then the chosen flag name.
             r.autoIntercept = false;
             r.addFlag = true;
             r.flagId = 12;
             r.flagName = "加急";
         }, {"关闭自动发起物流拦截", "开启订单自动标记", "修改订单自动标记为：加急"}},
        {"type and reason", [](RefundInterceptRule &r) {
             r.interceptType = "HOLD";
             r.interceptTypeName = "拦截后网点暂存";
             r.interceptReason = "";
         }, {"修改拦截类型为：拦截后网点暂存", "修改拦截原因为：空"}},
        {"merge all refunds", [](RefundInterceptRule &r) { r.mergeAllRefund = true; }, {"开启订单全部退款才发起拦截"}},
    };
    // The baseline carries a remark, a warehouse, a reason and a range, so that clearing any of
    // them is a change. The range stays stored while the amount switch is off, which is why
    // turning it on logs "10.5 - 200" and not a change from 1 - 2.
    RefundInterceptRule before = ValidRule();
    before.recId = 5;
    before.remark = "旧备注";
    before.warehouseIds = {1};
    before.warehouseNames = {"上海仓"};
    before.interceptReason = "商家拦截";
    before.lowMoney = "1";
    before.upperMoney = "2";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case diffs a fresh copy against the same baseline.
        RefundInterceptRule after = before;
        c.change(after);
        EXPECT_EQ(RefundInterceptChangeLog(before, after), c.lines);
    }

    // A range edited while the amount condition stays on, and a switch to the formula.
    RefundInterceptRule ranged = before;
    ranged.refundMoney = true;
    RefundInterceptRule wider = ranged;
    wider.upperMoney = "2.00";
    EXPECT_EQ(RefundInterceptChangeLog(ranged, wider), Texts{});
    wider.upperMoney = "50";
    EXPECT_EQ(RefundInterceptChangeLog(ranged, wider), Texts{"修改应退金额的固定区间为：1 - 50"});
    RefundInterceptRule switched = ranged;
    // Switching from range to formula while the switch stays on logs only the new formula, with no
    // line for the range being dropped.
    switched.refundMoneyType = kRefundMoneyFormula;
    switched.ruleSymbol = "<";
    switched.operateSymbol = "-";
    switched.ruleMoney = "5";
    EXPECT_EQ(RefundInterceptChangeLog(ranged, switched), Texts{"修改应退金额计算公式为：应退金额 < 原订单应收合计 - 5"});
    // Turning the switch off logs only the off line; the formula details that disappear get no
    // line of their own.
    EXPECT_EQ(RefundInterceptChangeLog(switched, before), Texts{"关闭应退金额计算匹配"});
}

// ---- the screens on the shop database ----

class RefundAutoInterceptTest : public HostFixture
{
protected:
    // The seeded ids are the ones the tests name. Carrier 5 and warehouse 3 are stored as blocked
    // (bBlockUp 1). Flags 11 and 12 share FlagType 2, while flag 13 has type 1.
    void SetUp() override
    {
        HostFixture::SetUp();
        // Created fresh for each test, so scripted modals, queued answers and recorded messages
        // never leak between tests.
        m_interaction = std::make_unique<ScriptedInteraction>();
        exec("insert into G_Cfg_LogisticList(LogisticID,Name,LogisticCode,bBlockUp,OrderPos) values "
             "(1,'顺丰速运','SF',0,1),(2,'中通快递','ZTO',0,2),(3,'圆通速递','YTO',0,3),(4,'京东快递','JDKD',0,4),"
             "(5,'申通快递','STO',1,5)");
        exec("insert into G_Cfg_WareHouseList(WareHouseID,WareHouseNO,WareHouseName,bBlockUp) values "
             "(1,'W1','上海仓',0),(2,'W2','广州仓',0),(3,'W3','旧仓',1)");
        exec("insert into G_Cfg_ShopList(ShopID,ShopName,ShopType,bBlockUp) values (1,'淘宝店','淘宝',0),(2,'京东店','京东',0)");
        exec("insert into G_Cfg_RecordFlag(FlagID,FlagType,FlagName,bBlockUp,OrderPos) values "
             "(11,2,'退款拦截',0,1),(12,2,'加急',0,2),(13,1,'易碎',0,3)");
    }
    void TearDown() override
    {
        m_interaction.reset();
        HostFixture::TearDown();
    }

    QWidget *OpenList()
    {
        // Menu id 2080 opens the strategy list. EXPECT is used rather than ASSERT because gtest's
        // ASSERT macros can only return from void functions.
        QWidget *form = queryMenuForm(2080);
        EXPECT_NE(form, nullptr);
        if (form)
            form->show();
        return form;
    }
    // findChild looks the widget up by object name and yields null if none matches.
    static TFrameListView *Rules(QWidget *form) { return form->findChild<TFrameListView *>("lvRule"); }
    static TFrameListViewLog *Log(QWidget *form) { return form->findChild<TFrameListViewLog *>("lvLog"); }
    static void Click(QWidget *form, const char *button)
    {
        auto *push = form->findChild<QPushButton *>(button);
        ASSERT_NE(push, nullptr) << button;
        QTest::mouseClick(push, Qt::LeftButton);
    }
    static void Type(QWidget *form, const char *edit, const std::string &text)
    {
        auto *line = form->findChild<QLineEdit *>(edit);
        ASSERT_NE(line, nullptr) << edit;
        // Replaces the text through selection, deletion and insertion, i.e. edit operations rather
        // than setText.
        line->selectAll();
        line->del();
        line->insert(QString::fromStdString(text));
    }
    static void Check(QWidget *form, const char *box, bool on)
    {
        auto *button = form->findChild<QAbstractButton *>(box);
        ASSERT_NE(button, nullptr) << box;
        // Clicks only when the state differs, so an already-matching box is left alone; a radio
        // button is switched on by a click, so passing true selects it.
        if (button->isChecked() != on)
            button->click();
    }
    static void Choose(QWidget *form, const char *combo, const char *text)
    {
        auto *box = form->findChild<QComboBox *>(combo);
        ASSERT_NE(box, nullptr) << combo;
        // findText returns -1 for an unknown text, which clears the selection instead of failing
        // the test.
        box->setCurrentIndex(box->findText(QString::fromUtf8(text)));
    }
    static TQmAdvancedDBComboBox *Multi(QWidget *form, const char *combo) { return form->findChild<TQmAdvancedDBComboBox *>(combo); }
    static void CheckRow(TFrameListView *list, int row)
    {
        // Checking the first column's item marks the row for batch actions (delete, enable,
        // disable); this is separate from the current row used by edit.
        list->Model()->item(row, 0)->setCheckState(Qt::Checked);
    }
    static int RowOf(TFrameListView *list, const std::string &name)
    {
        // Returns -1 when no row has that name; callers either assert on it or pass it straight to
        // CheckRow.
        for (int row = 0; row < list->RowCount(); ++row)
            if (list->CellText(row, "RuleName") == name)
                return row;
        return -1;
    }

    // Answers the next editor with `fill`, then "保存"; a refused save is given up with "取消".
    void ScriptEditor(std::function<void(QDialog &)> fill)
    {
        // The handler checks that the modal is the strategy editor, fills it, then presses Save.
        // If validation refuses, the dialog is still visible after Save and the refusal has
        // already been recorded as a message. Cancel then closes it, so the returned result is the
        // rejection.
        m_interaction->OnModal([fill](QDialog &dialog) {
            EXPECT_EQ(dialog.objectName(), "TfrmRefundAutoInterceptEdit");
            fill(dialog);
            Click(&dialog, "btnSave");
            if (dialog.isVisible())
                Click(&dialog, "btnCancel");
            return dialog.result();
        });
    }

    // A stored strategy with carriers 1 and 2, warehouse 1, shop 2, as the editor writes it.
    long long AddRule(const std::string &name, long long pri = 0)
    {
        // Stores through RefundAutoInterceptStore::Save with no previous version, which creates
        // the row, writes its creation log line, and returns its RecID. The default priority 0 is
        // written as "0".
        RefundInterceptRule rule = ValidRule();
        rule.ruleName = name;
        rule.pri = std::to_string(pri);
        rule.warehouseIds = {1};
        rule.shopIds = {2};
        // Return states go into the rule row itself; the delete test's id lists show carriers
        // under UseType 17, warehouses under 18 and shops under 19, with no entry for these
        // states.
        rule.refundStatus = {"1", "2"};
        rule.interceptReason = "商家拦截";
        return RefundAutoInterceptStore::Save(rule, std::nullopt);
    }
    // Yields the "UseType:ID" pairs sorted and space separated, e.g. "17:1 17:4 18:2 19:1 19:2"
    // for carriers 1 and 4, warehouse 2 and shops 1 and 2; an empty string when there are none.
    std::string IdLists(long long recId)
    {
        std::string text;
        Dataset data = rows("select UseType,ID from g_cfg_businessidinfo where MainID = " + std::to_string(recId) +
                            " order by UseType,ID");
        for (data.First(); !data.Eof(); data.Next())
            text += (text.empty() ? "" : " ") + data.FieldAt(0).AsString() + ":" + data.FieldAt(1).AsString();
        return text;
    }
    Texts LogTexts(long long recId)
    {
        Texts texts;
        // Ordered by RecID, so the texts come out in the order they were written.
        Dataset data = rows("select LogDetail from g_cfg_refundautointercept_log where RuleID = " + std::to_string(recId) +
                            " order by RecID");
        for (data.First(); !data.Eof(); data.Next())
            texts.push_back(data.FieldAt(0).AsString());
        return texts;
    }
    // Joins every column of the rule row with "|", so comparing two snapshots catches a change to
    // any column.
    std::string RuleRow(long long recId)
    {
        Dataset data = rows("select * from g_cfg_refundautointercept_rule where RecID = " + std::to_string(recId));
        std::string text;
        for (data.First(); !data.Eof(); data.Next())
            for (int i = 0; i < data.FieldCount(); ++i)
                text += data.FieldAt(i).AsString() + "|";
        return text;
    }

    std::unique_ptr<ScriptedInteraction> m_interaction;
};

TEST_F(RefundAutoInterceptTest, NewStrategyIsStoredWithItsListsAndLogAndListed)
{
    // With one stored strategy at priority 4, the new editor is expected to propose 5.
    AddRule("旧策略", 4);
    QWidget *form = OpenList();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->findChild<QLabel *>("lblTotal")->text(), "当前总数量：1条");

    std::string proposed;
    ScriptEditor([&](QDialog &dialog) {
        proposed = dialog.findChild<QLineEdit *>("edtPri")->text().toStdString();
        Type(&dialog, "edtRuleName", "大额退款");
        // A quote and a backslash in the remark must come back verbatim from the database.
        Type(&dialog, "edtRemark", "它's \\ 备注");
        Multi(&dialog, "cbbLogistic")->SetKeyValue("1,4");
        Multi(&dialog, "cbbRefundStatus")->SetKeyValue("1,3");
        Multi(&dialog, "cbbWarehouse")->SetKeyValue("2");
        Multi(&dialog, "cbbShop")->SetKeyValue("1,2");
        Check(&dialog, "chkRefundMoney", true);
        Check(&dialog, "rbMoneyFormula", true);
        Choose(&dialog, "cbbRuleSymbol", ">");
        Choose(&dialog, "cbbOperateSymbol", "*");
        Type(&dialog, "edtRuleMoney", "0.1");
        Check(&dialog, "chkAutoIntercept", true);
        Choose(&dialog, "cbbInterceptType", "退回寄件人");
        Choose(&dialog, "cbbInterceptReason", "商家拦截");
        Check(&dialog, "chkAddFlag", true);
        Multi(&dialog, "cbbFlag")->SetKeyValue("12");
        Check(&dialog, "chkMergeAllRefund", true);
    });
    Click(form, "btnNew");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{});
    EXPECT_EQ(proposed, "5");

    const long long recId = std::stoll(scalar("select RecID from g_cfg_refundautointercept_rule where RuleName = '大额退款'"));
    // LogisticID, TradeWarehouse and TradeShop hold 1 as flags while the ids themselves live in
    // the id lists. RefundMoneyType 1 is the formula mode, and RuleMoney comes back with four
    // decimals.
    EXPECT_EQ(scalar("select concat_ws('|',RuleName,Pri,bBlockUp,Remark,LogisticID,TradeWarehouse,TradeShop,RefundStatus,"
                     "bRefundMoneyType,RefundMoneyType,RuleSymbol,OperateSymbol,RuleMoney,bAutoIntercept,bAddFlagid,FlagID,"
                     "InterceptType,InterceptReason,bMergeallRefund) from g_cfg_refundautointercept_rule where RecID = " +
                     std::to_string(recId)),
              "大额退款|5|0|它's \\ 备注|1|1|1|1,3|1|1|>|*|0.1000|1|1|12|RETURN|商家拦截|1");
    EXPECT_EQ(IdLists(recId), "17:1 17:4 18:2 19:1 19:2");
    EXPECT_EQ(LogTexts(recId), Texts{"新建策略"});

    // Listed first (newest first), current, with its texts and its log below.
    TFrameListView *list = Rules(form);
    // The new strategy is row 0 (newest first) and becomes the current row. Its summary columns
    // list the handling and condition switches that are on, and its blocked column is empty while
    // it is active.
    ASSERT_EQ(list->RowCount(), 2);
    EXPECT_EQ(list->SelectedKey(), std::to_string(recId));
    EXPECT_EQ(list->CellText(0, "Interception"), "自动发起物流拦截,订单自动标记");
    EXPECT_EQ(list->CellText(0, "ConditionsList"), "物流方式,退货状态,订单仓库,订单店铺,应退金额");
    EXPECT_EQ(list->CellText(0, "bBlockUp"), "");
    EXPECT_EQ(form->findChild<QLabel *>("lblTotal")->text(), "当前总数量：2条");
    ASSERT_EQ(Log(form)->RowCount(), 1);
    EXPECT_EQ(Log(form)->CellText(0, "LogDetail"), "新建策略");
    // The log row's operator is the session's operator name.
    EXPECT_EQ(Log(form)->CellText(0, "Operator"), session().operatorName);
}

TEST_F(RefundAutoInterceptTest, EditorShowsTheStoredStrategyAndLogsEachChange)
{
    const long long recId = AddRule("策略一");
    AddRule("策略二");
    QWidget *form = OpenList();
    TFrameListView *list = Rules(form);
    const int row = RowOf(list, "策略一");
    ASSERT_GE(row, 0);
    // Edit works on the current row, so setting the current index chooses which strategy the
    // editor opens.
    list->DataListView()->setCurrentIndex(list->Model()->index(row, 0));

    ScriptEditor([&](QDialog &dialog) {
        // The editor is expected to show the stored keys and choices before anything is changed.
        EXPECT_EQ(Multi(&dialog, "cbbLogistic")->DelimitedKey(), "1,2");
        EXPECT_EQ(Multi(&dialog, "cbbRefundStatus")->DelimitedKey(), "1,2");
        EXPECT_EQ(dialog.findChild<QComboBox *>("cbbInterceptType")->currentText(), "退回寄件人");
        EXPECT_EQ(dialog.findChild<QComboBox *>("cbbInterceptReason")->currentText(), "商家拦截");
        Type(&dialog, "edtPri", "9");
        Multi(&dialog, "cbbLogistic")->SetKeyValue("4");
        Multi(&dialog, "cbbWarehouse")->SetKeyValue("");
        Check(&dialog, "chkRefundMoney", true);
        Type(&dialog, "edtLowMoney", "10");
        Type(&dialog, "edtUpperMoney", "99.5");
        Check(&dialog, "chkBlockUp", true);
    });
    Click(form, "btnEdit");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{});
    // The log lines follow a fixed field order, not the order of the edits: the disable line comes
    // second although the box was ticked last.
    EXPECT_EQ(LogTexts(recId), (Texts{"新建策略", "修改优先级为：9", "停用策略", "修改物流方式为：京东快递", "修改订单仓库为：空",
                                      "开启应退金额计算匹配", "修改应退金额的固定区间为：10 - 99.5"}));
    // Clearing the warehouse removes its UseType 18 row; only carrier 4 and shop 2 remain.
    EXPECT_EQ(IdLists(recId), "17:4 19:2");
    EXPECT_EQ(scalar("select concat_ws('|',Pri,bBlockUp,TradeWarehouse,bRefundMoneyType,RefundMoneyType,LowMoney,UpperMoney) "
                     "from g_cfg_refundautointercept_rule where RecID = " + std::to_string(recId)),
              "9|1|0|1|0|10.00|99.50");
    EXPECT_EQ(list->CellText(list->SelectedRow(), "bBlockUp"), "√");
    EXPECT_EQ(Log(form)->CellText(0, "LogDetail"), "修改应退金额的固定区间为：10 - 99.5");

    // Saving it unchanged under its own name is accepted and logs nothing.
    ScriptEditor([](QDialog &) {});
    Click(form, "btnEdit");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{});
    EXPECT_EQ(LogTexts(recId).size(), 7u);

    // Another strategy's name is refused and nothing changes.
    const std::string before = RuleRow(recId);
    // Taking the other strategy's name is refused; the RuleRow snapshot shows that no column
    // changed.
    ScriptEditor([](QDialog &dialog) { Type(&dialog, "edtRuleName", "策略二"); });
    Click(form, "btnEdit");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{"策略名称已存在！"});
    EXPECT_EQ(RuleRow(recId), before);
    EXPECT_EQ(LogTexts(recId).size(), 7u);
}

TEST_F(RefundAutoInterceptTest, RefusedSavesShowTheMessageAndWriteNothing)
{
    QWidget *form = OpenList();
    // Each case fills a valid base form, breaks one thing, and expects the refusal message with
    // nothing written to any of the three tables.
    struct Case
    {
        const char *what;
        std::function<void(QDialog &)> fill;
        const char *message;
    };
    const auto base = [](QDialog &dialog) {
        Type(&dialog, "edtRuleName", "拦截");
        Multi(&dialog, "cbbLogistic")->SetKeyValue("1");
        Check(&dialog, "chkAutoIntercept", true);
        Choose(&dialog, "cbbInterceptType", "退回寄件人");
    };
    const Case cases[] = {
        {"low above up", [&](QDialog &d) {
             base(d);
             Check(&d, "chkRefundMoney", true);
             Type(&d, "edtLowMoney", "50");
             Type(&d, "edtUpperMoney", "20");
         }, "应退金额 - 固定区间范围不正确！"},
        {"divide by zero", [&](QDialog &d) {
             base(d);
             Check(&d, "chkRefundMoney", true);
             Check(&d, "rbMoneyFormula", true);
             Choose(&d, "cbbOperateSymbol", "/");
             Type(&d, "edtRuleMoney", "0");
         }, "应退金额 - 计算公式不正确！"},
        {"no handling", [&](QDialog &d) {
             base(d);
             Check(&d, "chkAutoIntercept", false);
         }, "拦截处理中至少勾选:“自动发起物流拦截”和“订单自动标记”的其中一项！"},
        {"no carrier", [&](QDialog &d) {
             base(d);
             Multi(&d, "cbbLogistic")->SetKeyValue("");
         }, "物流方式不能为空！"},
        {"empty priority", [&](QDialog &d) {
             base(d);
             Type(&d, "edtPri", "");
         }, "优先级不能为空！"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared per case so only this case's message is compared.
        m_interaction->ClearMessages();
        ScriptEditor(c.fill);
        Click(form, "btnNew");
        EXPECT_EQ(m_interaction->MessageTexts(), Texts{c.message});
        EXPECT_EQ(scalar("select count(*) from g_cfg_refundautointercept_rule"), "0");
        EXPECT_EQ(scalar("select count(*) from g_cfg_businessidinfo"), "0");
        EXPECT_EQ(scalar("select count(*) from g_cfg_refundautointercept_log"), "0");
    }
}

TEST_F(RefundAutoInterceptTest, OnlyActiveCarriersWithInterceptionCodesAreOfferedUpToTheRule)
{
    // Carriers 6 to 9 add more codes, including an empty one.
    exec("insert into G_Cfg_LogisticList(LogisticID,Name,LogisticCode,bBlockUp,OrderPos) values "
         "(6,'顺丰快运','SFKY',0,6),(7,'京东承运','JDChengYun',0,7),(8,'韵达快递','YUNDA',0,8),(9,'无代码','',0,9)");
    QWidget *form = OpenList();
    Texts offered;
    int limit = -1;
    m_interaction->OnModal([&](QDialog &dialog) {
        TQmAdvancedDBComboBox *carriers = Multi(&dialog, "cbbLogistic");
        for (int i = 0; i < carriers->Count(); ++i)
            offered.push_back(carriers->Items().DisplayText(i));
        limit = carriers->MaxAllowCheck();
        // Returning Rejected closes the editor without saving.
        return int(QDialog::Rejected);
    });
    Click(form, "btnNew");
    // Carrier 5 is blocked and 9 has no code, but 3 and 8 have codes and are still left out, so
    // the offer depends on which code a carrier has, not just on having one.
    EXPECT_EQ(offered, (Texts{"顺丰速运", "中通快递", "京东快递", "顺丰快运", "京东承运"}));
    // With no system row set, the box allows 200 checks.
    EXPECT_EQ(limit, 200);

    // The system rule lowers the limit; more checks than it allows are refused by the box.
    exec("insert into G_Cfg_Sys(CfgKey,CfgValue) values ('RefundAutoInterceptMax','2')");
    // The new system row is only seen after the cached G_Cfg_Sys table is refreshed.
    tableCache().Refresh("G_Cfg_Sys");
    bool threeTaken = true;
    m_interaction->OnModal([&](QDialog &dialog) {
        limit = Multi(&dialog, "cbbLogistic")->MaxAllowCheck();
        // SetKeyValue reports false when given more keys than the limit allows.
        threeTaken = Multi(&dialog, "cbbLogistic")->SetKeyValue("1,2,4");
        return int(QDialog::Rejected);
    });
    Click(form, "btnNew");
    EXPECT_EQ(limit, 2);
    EXPECT_FALSE(threeTaken);
}

TEST_F(RefundAutoInterceptTest, DeleteRemovesCheckedStrategiesWithAllTheirIdLists)
{
    const long long first = AddRule("策略一");
    const long long second = AddRule("策略二");
    const long long kept = AddRule("策略三");
    // Another kind of rule keeps its list under the same number.
    exec("insert into g_cfg_businessidinfo(MainID,ID,UseType) values (" + std::to_string(first) + ",8,5)");
    QWidget *form = OpenList();
    TFrameListView *list = Rules(form);

    // With nothing checked, delete shows the selection message and asks no question.
    Click(form, "btnDelete");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{"请先选择退款自动物流拦截策略再进行操作！"});

    m_interaction->ClearMessages();
    CheckRow(list, RowOf(list, "策略一"));
    CheckRow(list, RowOf(list, "策略二"));
    // Answering No to the confirmation leaves all three strategies.
    m_interaction->QueueAnswer(MessageAnswer::No);
    Click(form, "btnDelete");
    EXPECT_EQ(scalar("select count(*) from g_cfg_refundautointercept_rule"), "3");

    m_interaction->QueueAnswer(MessageAnswer::Yes);
    Click(form, "btnDelete");
    EXPECT_EQ(scalar("select group_concat(RuleName) from g_cfg_refundautointercept_rule"), "策略三");
    EXPECT_EQ(IdLists(first), "5:8");
    EXPECT_EQ(IdLists(second), "");
    EXPECT_EQ(IdLists(kept), "17:1 17:2 18:1 19:2");
    // The deleted strategies' log rows stay, with a deletion line appended.
    EXPECT_EQ(LogTexts(first), (Texts{"新建策略", "删除退款自动物流拦截策略"}));
    EXPECT_EQ(LogTexts(second), (Texts{"新建策略", "删除退款自动物流拦截策略"}));
    EXPECT_EQ(list->RowCount(), 1);
    EXPECT_EQ(form->findChild<QLabel *>("lblTotal")->text(), "当前总数量：1条");
}

TEST_F(RefundAutoInterceptTest, PopupEnablesAndDisablesTheCheckedStrategies)
{
    const long long first = AddRule("策略一");
    const long long second = AddRule("策略二");
    QWidget *form = OpenList();
    TFrameListView *list = Rules(form);
    const auto trigger = [&](const char *action) {
        // The popup's actions are found by object name on the list's context menu.
        auto *item = list->PopupMenu()->findChild<QAction *>(action);
        ASSERT_NE(item, nullptr) << action;
        item->trigger();
    };

    // With nothing checked, disabling shows the selection message.
    trigger("actDisable");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{"请先选择退款自动物流拦截策略再进行操作！"});
    CheckRow(list, 0);
    CheckRow(list, 1);
    trigger("actDisable");
    EXPECT_EQ(scalar("select group_concat(bBlockUp) from g_cfg_refundautointercept_rule"), "1,1");
    EXPECT_EQ(list->CellText(0, "bBlockUp"), "√");
    CheckRow(list, RowOf(list, "策略二"));
    trigger("actEnable");
    // Only the second strategy was checked for enabling. The first's log having no enable line
    // shows that the earlier checks did not carry over past the disable.
    EXPECT_EQ(scalar("select bBlockUp from g_cfg_refundautointercept_rule where RecID = " + std::to_string(second)), "0");
    EXPECT_EQ(LogTexts(first), (Texts{"新建策略", "停用"}));
    EXPECT_EQ(LogTexts(second), (Texts{"新建策略", "停用", "启用"}));
}

// Rule, id lists and log rows go in one batch: when the log row cannot be written, none of the
// three changes.
TEST_F(RefundAutoInterceptTest, AFailingLogRowLeavesStrategiesAndListsAsTheyWere)
{
    const long long recId = AddRule("策略一");
    QWidget *form = OpenList();
    TFrameListView *list = Rules(form);
    // The trigger makes every insert into the log table fail with SQLSTATE 45000. Each operation
    // writes a log row, so each one fails inside its batch and the rule row and id lists must stay
    // unchanged.
    exec("create trigger refuse_refund_log before insert on g_cfg_refundautointercept_log for each row "
         "signal sqlstate '45000' set message_text = 'log refused'");
    const std::string rule = RuleRow(recId);
    const std::string ids = IdLists(recId);

    struct Case
    {
        const char *what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"new", [&] {
             ScriptEditor([](QDialog &d) {
                 Type(&d, "edtRuleName", "策略新");
                 Multi(&d, "cbbLogistic")->SetKeyValue("1");
                 Check(&d, "chkAutoIntercept", true);
                 Choose(&d, "cbbInterceptType", "退回寄件人");
             });
             Click(form, "btnNew");
         }},
        {"edit", [&] {
             list->DataListView()->setCurrentIndex(list->Model()->index(0, 0));
             ScriptEditor([](QDialog &d) {
                 Type(&d, "edtRuleName", "改名");
                 Multi(&d, "cbbLogistic")->SetKeyValue("4");
                 Multi(&d, "cbbShop")->SetKeyValue("");
             });
             Click(form, "btnEdit");
         }},
        {"delete", [&] {
             CheckRow(list, 0);
             m_interaction->QueueAnswer(MessageAnswer::Yes);
             Click(form, "btnDelete");
         }},
        {"disable", [&] {
             CheckRow(list, 0);
             list->PopupMenu()->findChild<QAction *>("actDisable")->trigger();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        m_interaction->ClearMessages();
        c.act();
        // The server's refusal is shown (after the deletion's question).
        ASSERT_FALSE(m_interaction->MessageTexts().empty());
        // The server's text is the last message; for deletion the confirmation question comes
        // first.
        EXPECT_NE(m_interaction->MessageTexts().back().find("log refused"), std::string::npos);
        EXPECT_EQ(scalar("select count(*) from g_cfg_refundautointercept_rule"), "1");
        EXPECT_EQ(RuleRow(recId), rule);
        EXPECT_EQ(IdLists(recId), ids);
        // Four id rows are the stored strategy's carriers 1 and 2, warehouse 1 and shop 2.
        EXPECT_EQ(scalar("select count(*) from g_cfg_businessidinfo"), "4");
        EXPECT_EQ(LogTexts(recId), Texts{"新建策略"});
    }
}

TEST_F(RefundAutoInterceptTest, SearchKindsAndTheEditSelectionMessages)
{
    // Names with % and _ check that the name search treats them literally rather than as SQL LIKE
    // wildcards.
    AddRule("满50%_拦截");
    AddRule("满50元拦截");
    AddRule("其他");
    QWidget *form = OpenList();
    TFrameListView *list = Rules(form);
    auto *kind = form->findChild<QComboBox *>("cbbSearchKind");
    EXPECT_EQ(kind->currentIndex(), 0);

    // The keyword is taken literally.
    Type(form, "edtSearch", "50%_");
    Click(form, "btnSearch");
    ASSERT_EQ(list->RowCount(), 1);
    EXPECT_EQ(list->CellText(0, "RuleName"), "满50%_拦截");
    Type(form, "edtSearch", "满50");
    Click(form, "btnSearch");
    EXPECT_EQ(list->RowCount(), 2);

    // Kind 1 with the same keyword lists all three strategies, so it does not match on the name.
    kind->setCurrentIndex(1);
    Click(form, "btnSearch");
    EXPECT_EQ(list->RowCount(), 3);
    // A column click keeps the newest-first order (and raises nothing).
    emit list->DataListView()->header()->sectionClicked(1);
    EXPECT_EQ(list->CellText(0, "RuleName"), "其他");
    EXPECT_TRUE(m_interaction->MessageTexts().empty());
    // The chosen search kind is saved in the local config and restored when the list reopens,
    // which also lists all three rows again.
    EXPECT_EQ(localScalar("select CfgValue from LocalCfg where CfgKey = 'RefundAutoIntercept_Search'"), "1");
    form->close();
    QWidget *again = OpenList();
    EXPECT_EQ(again->findChild<QComboBox *>("cbbSearchKind")->currentIndex(), 1);
    EXPECT_EQ(Rules(again)->RowCount(), 3);

    // "修改": nothing current and nothing checked, then two checked.
    TFrameListView *rules = Rules(again);
    // With no current row and nothing checked, edit shows the selection message; with two rows
    // checked it refuses batch editing. No dialog opens in either case.
    rules->DataListView()->setCurrentIndex(QModelIndex());
    Click(again, "btnEdit");
    CheckRow(rules, 0);
    CheckRow(rules, 2);
    Click(again, "btnEdit");
    EXPECT_EQ(m_interaction->MessageTexts(), (Texts{"请先选中批次策略再进行操作！", "暂不支持批量修改！"}));
    EXPECT_TRUE(m_interaction->ModalDialogs().empty());

    // A double click edits the clicked strategy, whatever is checked.
    std::string opened;
    m_interaction->OnModal([&](QDialog &dialog) {
        opened = dialog.findChild<QLineEdit *>("edtRuleName")->text().toStdString();
        return int(QDialog::Rejected);
    });
    // A double click opens the editor on the clicked row even though rows 0 and 2 are still
    // checked, and adds no message.
    const QModelIndex second = rules->Model()->index(1, 0);
    rules->DataListView()->setCurrentIndex(second);
    emit rules->DataListView()->doubleClicked(second);
    EXPECT_EQ(opened, rules->CellText(1, "RuleName"));
    EXPECT_EQ(m_interaction->MessageTexts().size(), 2u);
}

// The return states and the interception choices are seeded once, however often the file runs.
TEST_F(RefundAutoInterceptTest, SeededChoicesStaySingleWhenTheSchemaRunsAgain)
{
    // count(*) equal to the count of distinct (DictType, DictKey) pairs means no key is stored
    // twice; 12 rows span the three types.
    const std::string count = "select concat(count(*),'/',count(distinct DictType,DictKey)) from g_cfg_dict where DictType in "
                              "('Service_ReturnStatus','RefundIntercept_Type','RefundIntercept_Reason')";
    EXPECT_EQ(scalar(count), "12/12");
    int files = 0;
    // Reruns this feature's schema file; exactly one file must match, and the count staying at
    // 12/12 shows its inserts skip keys that already exist.
    for (const auto &[name, text] : orva::host::ShopSchemaFiles()) {
        if (name.find("refund_intercept") != std::string::npos) {
            dataService().ExecSQL(text, 0, 0);
            ++files;
        }
    }
    EXPECT_EQ(files, 1);
    EXPECT_EQ(scalar(count), "12/12");
    // The return states marked with Reserved1 '1' are keys 1 to 4 in OrderPos order.
    EXPECT_EQ(scalar("select group_concat(DictKey order by OrderPos) from g_cfg_dict where DictType = 'Service_ReturnStatus' "
                     "and Reserved1 = '1'"),
              "1,2,3,4");
}

TEST_F(RefundAutoInterceptTest, LinksOpenTheAddressesOfTheirSystemRules)
{
    QWidget *form = OpenList();
    auto *help = form->findChild<QLabel *>("lblHelpLink");
    auto *auth = form->findChild<QLabel *>("lblAuthLink");
    ASSERT_NE(help, nullptr);
    ASSERT_NE(auth, nullptr);
    // With neither system rule set, the help link shows a message naming the missing rule key and
    // opens nothing.
    emit help->linkActivated("#");
    EXPECT_EQ(m_interaction->MessageTexts(),
              Texts{"未设置“策略生效情况说明”的地址，请在系统规则“RefundAutoIntercept_HelpUrl”中设置！"});
    EXPECT_TRUE(m_interaction->ShellOpened().empty());

    exec("insert into G_Cfg_Sys(CfgKey,CfgValue) values ('RefundAutoIntercept_HelpUrl','https://help.example.com/intercept'),"
         "('RefundAutoIntercept_AuthUrl','https://help.example.com/intercept-auth')");
    // After both addresses are stored and the cache refreshed, each link opens its own configured
    // address, in click order.
    tableCache().Refresh("G_Cfg_Sys");
    emit help->linkActivated("#");
    emit auth->linkActivated("#");
    EXPECT_EQ(m_interaction->ShellOpened(),
              (Texts{"https://help.example.com/intercept", "https://help.example.com/intercept-auth"}));
}

} // namespace
} // namespace orva::test
