/*
 * Tests batch stock strategies in two ways. BatchStockSchemeStore::Check is tested on its own. The
 * list form and its modal editor are driven through HostFixture, with a ScriptedInteraction
 * answering the editor. Each fixture test seeds shops and warehouses, opens the form from the
 * module's menu and fills the editor in an OnModal callback. It then checks the strategy,
 * condition and log tables through the second connection.
 */
#include "traderules/batchstockschemestore.h"
#include "traderules/frmbatchstockscheme.h"
#include "traderules/frmbatchstockschemeedit.h"

#include "controls/qmadvanceddbcombobox.h"
#include "listview/commonlistview.h"
#include "warehouse/warehousegoodsselection.h"

#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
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

// ASSERT_NE in a void helper returns from the helper only; the caller carries on and the failure
// stays recorded.
void Click(QWidget &form, const char *button)
{
    auto *push = form.findChild<QPushButton *>(button);
    ASSERT_NE(push, nullptr) << button;
    QTest::mouseClick(push, Qt::LeftButton);
}

void Type(QWidget &form, const char *edit, const std::string &text)
{
    auto *line = form.findChild<QLineEdit *>(edit);
    ASSERT_NE(line, nullptr) << edit;
    line->setText(QString::fromStdString(text));
}

// Keys are comma-delimited, as "1,2,3". An empty string is used below to clear a box.
void Choose(QWidget &form, const char *box, const std::string &keys)
{
    auto *combo = form.findChild<TQmAdvancedDBComboBox *>(box);
    ASSERT_NE(combo, nullptr) << box;
    EXPECT_TRUE(combo->SetKeyValue(keys)) << box << " " << keys;
}

TEST(BatchStockSchemeCheck, ChecksInOrder)
{
    // good passes every check. Each case below starts from a copy of it and breaks one or more
    // rules.
    BatchStockScheme good;
    good.name = "临期先出";
    good.pri = "5";
    good.conditions[BatchCondition::Shop] = {{"1", ""}};
    good.batchType = 2;
    good.batchOrder = 0;
    // nameTaken is what Check is told about another strategy having the name. An empty message
    // means the scheme passes.
    struct Case
    {
        std::function<void(BatchStockScheme &)> change;
        bool nameTaken;
        std::string message;
    };
    // Exactly 1000 characters passes and one more fails, so the limit is inclusive.
    const std::string ids1000(1000, '7');
    // Most cases break two rules and expect one message, so the list fixes the order of the
    // checks. For example, the second case has the name taken and no priority and expects only the
    // name-taken message. The fifth case shows that a condition kind present with an empty value
    // list counts as no condition.
    const std::vector<Case> cases = {
        {[](BatchStockScheme &s) { s.name = "  "; s.pri.clear(); }, true, "策略名称不能为空！"},
        {[](BatchStockScheme &s) { s.pri.clear(); }, true, "策略名称已存在！"},
        {[](BatchStockScheme &s) { s.pri.clear(); s.conditions.clear(); }, false, "优先级不能为空！"},
        {[](BatchStockScheme &s) { s.conditions.clear(); s.batchType = -1; }, false, "请至少设置一个匹配条件！"},
        {[](BatchStockScheme &s) { s.conditions[BatchCondition::Shop].clear(); }, false, "请至少设置一个匹配条件！"},
        {[](BatchStockScheme &s) { s.batchType = -1; s.batchOrder = -1; }, false, "批次属性不能为空！"},
        {[](BatchStockScheme &s) { s.batchOrder = -1; s.stopOut = true; }, false, "排序方式不能为空！"},
        {[](BatchStockScheme &s) { s.stopOut = true; s.platGoodsIds = std::string(1001, '1'); }, false, "请填写到期日不足多少天！"},
        {[](BatchStockScheme &s) { s.stopOut = true; s.stopOutDay = "0"; }, false, "请填写到期日不足多少天！"},
        {[&](BatchStockScheme &s) { s.platGoodsIds = ids1000 + "1"; s.platSkuIds = ids1000 + "1"; }, false,
         "平台商品ID长度不能超过1000！"},
        {[&](BatchStockScheme &s) { s.platGoodsIds = ids1000; s.platSkuIds = ids1000 + "1"; }, false,
         "平台规格ID长度不能超过1000！"},
        {[&](BatchStockScheme &s) { s.platGoodsIds = ids1000; s.platSkuIds = ids1000; }, false, ""},
        // Characters count, not bytes.
        {[&](BatchStockScheme &s) { s.platSkuIds.clear(); for (int i = 0; i < 1000; ++i) s.platSkuIds += "号"; }, false, ""},
        {[](BatchStockScheme &s) { s.stopOut = true; s.stopOutDay = "30"; }, false, ""},
    };
    // Each case runs on a fresh copy, and the index is printed so that a failing case can be
    // found.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        BatchStockScheme scheme = good;
        cases[i].change(scheme);
        EXPECT_EQ(BatchStockSchemeStore::Check(scheme, cases[i].nameTaken).message, cases[i].message) << i;
    }
}

// Adds a ScriptedInteraction and seed data: shops 1 to 3 and warehouses 1 and 2, whose names the
// expected logs print.
class BatchStockSchemeTest : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        // Installed after HostFixture::SetUp and removed before its TearDown, so it nests inside
        // the suite-wide double and puts it back.
        m_interaction = std::make_unique<ScriptedInteraction>();
        exec("insert into G_Cfg_ShopList(ShopID,ShopName,bBlockUp,OrderPos) values (1,'天猫旗舰店',0,1),"
             "(2,'京东自营',0,2),(3,'抖音小店',0,3)");
        exec("insert into G_Cfg_WareHouseList(WareHouseID,WareHouseName) values (1,'主仓'),(2,'南仓')");
    }
    void TearDown() override
    {
        m_interaction.reset();
        HostFixture::TearDown();
    }

    TfrmBatchStockScheme *Open()
    {
        // dynamic_cast yields null for any other form type. EXPECT rather than ASSERT lets the
        // helper return a value, so each caller asserts on it.
        auto *form = dynamic_cast<TfrmBatchStockScheme *>(queryMenuForm(2079));
        EXPECT_NE(form, nullptr);
        return form;
    }
    void ScriptEditor(std::function<void(TfrmBatchStockSchemeEdit &)> fill)
    {
        // [=] copies fill into the handler, which outlives this call and runs each time the form
        // starts the editor.
        m_interaction->OnModal([=](QDialog &dialog) {
            auto *editor = dynamic_cast<TfrmBatchStockSchemeEdit *>(&dialog);
            EXPECT_NE(editor, nullptr);
            if (!editor)
                return int(QDialog::Rejected);
            fill(*editor);
            Click(dialog, "btnSave");
            // A refused save leaves the dialog open. Rejecting it ends the run with Rejected;
            // otherwise the result the dialog set is returned.
            if (dialog.isVisible())
                dialog.reject();
            return dialog.result();
        });
    }
    static WarehouseGoods Goods(long long goodsId, long long specId)
    {
        WarehouseGoods goods;
        goods.goodsId = goodsId;
        goods.specId = specId;
        return goods;
    }
    static void Select(TfrmBatchStockScheme &form, const std::string &name)
    {
        auto *view = form.findChild<QTreeView *>("lvScheme");
        for (int row = 0; row < form.List().RowCount(); ++row)
            if (form.List().CellText(row, "ItemName") == name) {
                // Matches on the ItemName cell. A missing name records a failure and leaves the
                // selection unchanged.
                view->setCurrentIndex(view->model()->index(row, 1));
                return;
            }
        ADD_FAILURE() << name;
    }
    static void CheckOnly(TfrmBatchStockScheme &form, const Texts &names)
    {
        for (int row = 0; row < form.List().RowCount(); ++row) {
            const std::string name = form.List().CellText(row, "ItemName");
            // Every row is set, so names not listed are unchecked, and an empty list unchecks all
            // rows.
            form.List().SetChecked(row, std::find(names.begin(), names.end(), name) != names.end());
        }
    }
    std::string Conditions(const std::string &itemId)
    {
        // Gives one "type:Param1/Param2" entry per condition row, sorted, e.g. "7:1/2". IFNULL
        // turns no rows into "".
        return scalar("select IFNULL(GROUP_CONCAT(concat(ConditionType,':',Param1,'/',Param2) order by ConditionType,Param1,"
                      "Param2),'') from g_cfg_batchstockscheme_condition where ItemID = " + itemId);
    }
    std::string ConditionIds(const std::string &itemId)
    {
        // Lets a test compare row IDs before and after an edit.
        return scalar("select IFNULL(GROUP_CONCAT(ID order by ID),'') from g_cfg_batchstockscheme_condition where ItemID = "
                      + itemId);
    }
    Texts Logs(const std::string &itemId)
    {
        Texts texts;
        // RecID order is the order in which the entries were written.
        Dataset ds = rows("select LogDetail from g_cfg_BatchStockScheme_log where ItemID = " + itemId + " order by RecID");
        for (ds.First(); !ds.Eof(); ds.Next())
            texts.push_back(ds.FieldByName("LogDetail").AsString());
        return texts;
    }

    std::unique_ptr<ScriptedInteraction> m_interaction;
};

// A new strategy: the priority proposed from the highest in use, the conditions written one row a
// value, the list showing its settings and conditions, the log "新建策略".
TEST_F(BatchStockSchemeTest, NewStrategyWithConditionsAndAllotment)
{
    // An existing strategy at priority 7 in ItemID 1, so the editor proposes 7 and the new
    // strategy gets ItemID 2.
    exec("insert into g_cfg_batchstockscheme(ItemName,PRI,ShopID) values ('旧策略',7,1)");
    exec("insert into g_cfg_batchstockscheme_condition(ItemID,ConditionType,Param1) values (1,1,'1')");
    TfrmBatchStockScheme *form = Open();
    ASSERT_NE(form, nullptr);
    ScriptEditor([](TfrmBatchStockSchemeEdit &editor) {
        EXPECT_EQ(editor.findChild<QLineEdit *>("edtPRI")->text().toStdString(), "7");
        Type(editor, "edtItemName", "临期先出");
        Choose(editor, "cbbShop", "1,2,3");
        Choose(editor, "cbbCause", "0,2");
        Choose(editor, "cbbWarehouse", "2");
        // A specification of -1 is stored unchanged, as "7:2/-1".
        editor.SetGoods({Goods(1, 1), Goods(1, 2), Goods(2, -1)});
        // A full-width comma, an ASCII comma with a space, and a repeat end up as two rows, 8:1001
        // and 8:1002, so the separators are split and trimmed and the duplicate is dropped.
        Type(editor, "edtPlatGoodsID", "1001，1002, 1001");
        editor.findChild<QComboBox *>("cbbBatchType")->setCurrentIndex(2);
        editor.findChild<QComboBox *>("cbbBatchOrder")->setCurrentIndex(0);
        editor.findChild<QCheckBox *>("chkStopOut")->setChecked(true);
        Type(editor, "edtStopOutDay", "30");
    });
    // btnNew runs the editor modally, which invokes the handler scripted above.
    Click(*form, "btnNew");
    EXPECT_TRUE(m_interaction->MessageTexts().empty()) << testing::PrintToString(m_interaction->MessageTexts());
    const std::string id = scalar("select ItemID from g_cfg_batchstockscheme where ItemName = '临期先出'");
    EXPECT_EQ(id, "2");
    EXPECT_EQ(Conditions(id), "1:1/,1:2/,1:3/,2:2/,3:0/,3:2/,7:1/1,7:1/2,7:2/-1,8:1001/,8:1002/");
    // The main row's condition columns hold 1 or 0 for whether that kind is set, not the chosen
    // value: WarehouseId is 1 though warehouse 2 was picked.
    EXPECT_EQ(scalar("select concat_ws('|',PRI,ShopID,WarehouseId,TheCause,GoodsClass,GoodsSpecList,PlatGoodsID,PlatSkuID,"
                     "ConditionsList,BatchType,BatchOrder,bStopout,bStopoutDay) from g_cfg_batchstockscheme where ItemID = " + id),
              "7|1|1|1|0|1|1|0|店铺,仓库,出库方式,包含货品,平台商品ID|2|0|1|30");
    EXPECT_EQ(Logs(id), Texts{"新建策略"});
    // The old strategy plus the new one, with the new one listed first.
    ASSERT_EQ(form->List().RowCount(), 2);
    EXPECT_EQ(form->List().CellText(0, "ItemName"), "临期先出");
    EXPECT_EQ(form->List().CellText(0, "AllotText"), "批次属性：到期日期，排序方式：从小到大，距离到期日不足30天不参与分配");
    EXPECT_EQ(form->List().CellText(0, "ConditionsList"), "店铺,仓库,出库方式,包含货品,平台商品ID");
    EXPECT_EQ(form->findChild<QLabel *>("lblTotal")->text().toStdString(), "当前总数量：2条");
}

// Removing one of three shops and one of two specifications of a goods item deletes just those
// rows: the others keep their rows. A change of several items logs one text each.
TEST_F(BatchStockSchemeTest, ChangeKeepsUnchangedRowsAndLogsEachItem)
{
    BatchStockScheme scheme;
    scheme.name = "临期先出";
    scheme.pri = "3";
    scheme.conditions[BatchCondition::Shop] = {{"1", ""}, {"2", ""}, {"3", ""}};
    scheme.conditions[BatchCondition::Goods] = {{"1", "1"}, {"1", "2"}};
    scheme.conditions[BatchCondition::Warehouse] = {{"1", ""}};
    scheme.batchType = 0;
    scheme.batchOrder = 0;
    // Written through the store rather than the form, so only the edit goes through the UI.
    const std::string id = std::to_string(BatchStockSchemeStore::Save(nullptr, scheme));
    // Condition row IDs before the edit, to compare with the rows that are kept.
    const std::string before = ConditionIds(id);

    TfrmBatchStockScheme *form = Open();
    ASSERT_NE(form, nullptr);
    Select(*form, "临期先出");
    ScriptEditor([](TfrmBatchStockSchemeEdit &editor) {
        EXPECT_EQ(editor.findChild<TQmAdvancedDBComboBox *>("cbbShop")->DelimitedKey(), "1,2,3");
        EXPECT_EQ(editor.findChild<QLineEdit *>("edtGoods")->text().toStdString(), "G0001(白色),G0001(黑色)");
        Type(editor, "edtItemName", "临期先出2");
        Type(editor, "edtPRI", "9");
        editor.findChild<QCheckBox *>("chkBlockUp")->setChecked(true);
        Choose(editor, "cbbShop", "1,3");
        // An empty key clears the warehouse. It later shows as WarehouseId 0 and as an empty new
        // value in the log.
        Choose(editor, "cbbWarehouse", "");
        editor.SetGoods({Goods(1, 1)});
        editor.findChild<QComboBox *>("cbbBatchOrder")->setCurrentIndex(1);
    });
    Click(*form, "btnEdit");
    EXPECT_TRUE(m_interaction->MessageTexts().empty()) << testing::PrintToString(m_interaction->MessageTexts());
    EXPECT_EQ(Conditions(id), "1:1/,1:3/,7:1/1");
    // The rows kept are the rows that were there: nothing deleted and written again.
    const std::string after = ConditionIds(id);
    // Every ID still attached to the item must be in the list taken before the edit, so a kept
    // shop or goods row is not rewritten under a new ID.
    EXPECT_EQ(after, scalar("select GROUP_CONCAT(ID order by ID) from g_cfg_batchstockscheme_condition where ID in (" + before
                            + ") and ItemID = " + id));
    // Expects one entry per changed item after the creation entry, in this fixed order, with old
    // and new display names.
    EXPECT_EQ(Logs(id), (Texts{"新建策略", "修改策略名称：<临期先出>改为<临期先出2>", "修改优先级：<3>改为<9>",
                               "修改停用：<启用>改为<停用>", "修改仓库：<主仓>改为<>",
                               "修改店铺：<天猫旗舰店,京东自营,抖音小店>改为<天猫旗舰店,抖音小店>",
                               "修改包含货品：<G0001(白色),G0001(黑色)>改为<G0001(白色)>",
                               "修改排序方式：<从小到大>改为<从大到小>"}));
    EXPECT_EQ(scalar("select concat_ws('|',ItemName,PRI,bBlockUP,WarehouseId,ConditionsList,BatchOrder) from "
                     "g_cfg_batchstockscheme where ItemID = " + id),
              "临期先出2|9|1|0|店铺,包含货品|1");
    // Saving unchanged writes no log.
    Select(*form, "临期先出2");
    // An empty fill still saves, because the handler always clicks btnSave, and the log count
    // stays at 8.
    ScriptEditor([](TfrmBatchStockSchemeEdit &) {});
    Click(*form, "btnEdit");
    EXPECT_EQ(Logs(id).size(), 8u);
}

// Deleting removes the strategies' conditions in the same batch and logs "删除批次策略"; the next
// strategy gets a new id, no conditions and no log of the deleted one. Enabling and disabling log.
TEST_F(BatchStockSchemeTest, DeletedIdNeverReturnsAndLeavesNoConditions)
{
    BatchStockScheme scheme;
    scheme.name = "甲";
    scheme.pri = "1";
    scheme.conditions[BatchCondition::Shop] = {{"1", ""}};
    scheme.batchType = 0;
    scheme.batchOrder = 0;
    // The first strategy gets ItemID 1 in the fresh database, which Logs("1") below relies on.
    BatchStockSchemeStore::Save(nullptr, scheme);
    scheme.name = "乙";
    const std::string second = std::to_string(BatchStockSchemeStore::Save(nullptr, scheme));
    TfrmBatchStockScheme *form = Open();
    ASSERT_NE(form, nullptr);
    // Nothing is checked or selected yet, so deleting and disabling each refuse with the same
    // message, giving the first two expected entries.
    Click(*form, "btnDelete");
    form->SetBlockUp(true);
    Select(*form, "乙");
    CheckOnly(*form, {});
    // Rejects the editor unseen, so the edit opened from the current row writes nothing and logs
    // nothing.
    m_interaction->OnModal([](QDialog &) { return int(QDialog::Rejected); });
    Click(*form, "btnEdit"); // the current row is enough to change one
    CheckOnly(*form, {"甲", "乙"});
    // With two rows checked, the edit refuses with the third message and opens no editor.
    Click(*form, "btnEdit");
    // Disabling acts on every checked row, so both strategies become blocked.
    form->SetBlockUp(true);
    EXPECT_EQ(m_interaction->MessageTexts(),
              (Texts{"请先选择批次策略再进行操作！", "请先选择批次策略再进行操作！", "暂不支持批量修改！"}));
    EXPECT_EQ(scalar("select count(*) from g_cfg_batchstockscheme where bBlockUP = 1"), "2");
    CheckOnly(*form, {"甲"});
    form->SetBlockUp(false);
    // Each state change logs one entry on the strategy it touches.
    EXPECT_EQ(Logs("1"), (Texts{"新建策略", "停用", "启用"}));

    CheckOnly(*form, {"乙"});
    // No answer is queued, so a confirmation question here would fail the test as unscripted.
    Click(*form, "btnDelete");
    EXPECT_EQ(scalar("select count(*) from g_cfg_batchstockscheme where ItemID = " + second), "0");
    EXPECT_EQ(Conditions(second), "");
    // The deleted strategy's log stays, ending with the delete entry, though its row is gone.
    EXPECT_EQ(Logs(second), (Texts{"新建策略", "停用", "删除批次策略"}));
    EXPECT_EQ(form->List().RowCount(), 1);

    scheme.name = "丙";
    scheme.conditions[BatchCondition::Shop] = {{"2", ""}};
    const std::string third = std::to_string(BatchStockSchemeStore::Save(nullptr, scheme));
    // IDs are not reused: the new strategy's ID is above the deleted one's.
    EXPECT_GT(std::stoll(third), std::stoll(second));
    EXPECT_EQ(Conditions(third), "1:2/");
    // Holds only its own shop condition and creation entry, with nothing carried over from the
    // deleted ID.
    EXPECT_EQ(Logs(third), Texts{"新建策略"});
}

// The editor's refusals write nothing: a name in use (another strategy's), no condition.
TEST_F(BatchStockSchemeTest, RefusalsWriteNothing)
{
    BatchStockScheme scheme;
    scheme.name = "甲";
    scheme.pri = "1";
    scheme.conditions[BatchCondition::Shop] = {{"1", ""}};
    scheme.batchType = 0;
    scheme.batchOrder = 0;
    // The single strategy and condition row that the final counts expect.
    BatchStockSchemeStore::Save(nullptr, scheme);
    TfrmBatchStockScheme *form = Open();
    ASSERT_NE(form, nullptr);
    ScriptEditor([](TfrmBatchStockSchemeEdit &editor) {
        // Each click inside fill is one save attempt, and each refusal is recorded as a message in
        // order.
        Type(editor, "edtItemName", "甲");
        // The name is taken by the saved strategy, so the save is refused.
        Click(editor, "btnSave");
        Type(editor, "edtItemName", "乙");
        // A new name but no condition chosen yet, so the save is refused.
        Click(editor, "btnSave");
        Choose(editor, "cbbShop", "2");
        // 1001 characters exceed the limit, so the handler's final save is refused too and the
        // handler rejects the still-open dialog.
        Type(editor, "edtPlatSkuID", std::string(1001, '9'));
        editor.findChild<QComboBox *>("cbbBatchType")->setCurrentIndex(0);
        editor.findChild<QComboBox *>("cbbBatchOrder")->setCurrentIndex(0);
    });
    Click(*form, "btnNew");
    EXPECT_EQ(m_interaction->MessageTexts(),
              (Texts{"策略名称已存在！", "请至少设置一个匹配条件！", "平台规格ID长度不能超过1000！"}));
    // Neither table grew.
    EXPECT_EQ(scalar("select count(*) from g_cfg_batchstockscheme"), "1");
    EXPECT_EQ(scalar("select count(*) from g_cfg_batchstockscheme_condition"), "1");
}

} // namespace
} // namespace orva::test
