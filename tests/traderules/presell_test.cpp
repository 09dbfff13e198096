/*
 * Tests for pre-sell rules, first through the pure checks and then through the list form, its
 * editor, the import and the database. Check is fed rules that each break two fields, to prove the
 * order in which faults are reported. Overlap is tried in both argument orders. The fixture seeds
 * shops, goods, specifications and a combination, and opens the list form from the menu. Its
 * ScriptedInteraction answers each modal dialog with a scripted callback and collects every
 * message shown, so a test acts through buttons and then compares the messages, the stored rows
 * and the list's row count.
 */
#include "traderules/form_preselledit.h"
#include "traderules/form_preselllist.h"
#include "traderules/presellimport.h"
#include "traderules/presellstore.h"

#include "controls/qmadvanceddbcombobox.h"
#include "listview/framelistview.h"
#include "warehouse/goodsdeliveryexport.h"

#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orva::test {
namespace {

using Texts = std::vector<std::string>;

// Finds the button by object name. A failed ASSERT here only leaves this helper, so the calling
// test carries on.
void Click(QWidget &form, const char *button)
{
    auto *push = form.findChild<QPushButton *>(button);
    ASSERT_NE(push, nullptr) << button;
    QTest::mouseClick(push, Qt::LeftButton);
}

// The text must match "yyyy-MM-dd HH:mm:ss" exactly; any other form parses to an invalid QDateTime
// before it reaches the picker.
void SetTime(QWidget &form, const char *name, const char *text)
{
    auto *picker = form.findChild<QDateTimeEdit *>(name);
    ASSERT_NE(picker, nullptr) << name;
    picker->setDateTime(QDateTime::fromString(QString::fromUtf8(text), "yyyy-MM-dd HH:mm:ss"));
}

// Sets only the fields Overlap reads; names, numbers and the activation date keep their defaults.
PreSellRule Rule(long long id, long long goods, long long spec, bool fit, const char *start, const char *end,
                 std::vector<long long> shops)
{
    PreSellRule rule;
    rule.billId = id;
    rule.goodsId = goods;
    rule.specId = spec;
    rule.fit = fit;
    rule.dateStart = start;
    rule.dateEnd = end;
    rule.shops = std::move(shops);
    return rule;
}

TEST(PreSellCheck, ChecksInOrderWithTheirTexts)
{
    const std::string now = "2026-06-01 12:00:00";
    PreSellRule good;
    good.goodsId = 1;
    good.goodsNo = "G0001";
    good.goodsName = "保温杯";
    good.dateStart = "2026-06-02 00:00:00";
    good.dateEnd = "2026-06-30 23:59:59";
    good.preDate = "2026-06-02";
    struct Case
    {
        std::function<void(PreSellRule &)> change;
        std::string message;
    };
    // Each case breaks the field under test and one that is checked later, so the expected text
    // shows which check runs first. For example, the first case clears both the number and the
    // start, yet expects the number's message.
    const std::vector<Case> cases = {
        {[](PreSellRule &r) { r.goodsNo.clear(); r.dateStart.clear(); }, "编号不能为空！"},
        {[](PreSellRule &r) { r.goodsName.clear(); r.dateStart.clear(); }, "名称不能为空！"},
        {[](PreSellRule &r) { r.dateStart.clear(); r.dateEnd.clear(); }, "有效开始日期不能为空！"},
        {[](PreSellRule &r) { r.dateStart = "2026-06-01 11:59:59"; r.dateEnd.clear(); }, "有效开始日期小于当前时间！"},
        {[](PreSellRule &r) { r.dateEnd.clear(); r.preDate.clear(); }, "有效结束日期不能为空！"},
        {[](PreSellRule &r) { r.dateEnd = "2026-06-01 23:59:59"; r.preDate.clear(); }, "有效结束时间小于有效开始时间！"},
        {[](PreSellRule &r) { r.preDate.clear(); r.goodsId = 0; }, "激活日期不能为空！"},
        {[](PreSellRule &r) { r.preDate = "2026-06-01"; r.goodsId = 0; }, "激活日期小于有效开始日期！"},
        {[](PreSellRule &r) { r.goodsId = 0; }, "货品内部编码为空！"},
        // The activation date may be the start's day, the end may be the start.
        {[](PreSellRule &r) { r.dateEnd = r.dateStart; }, ""},
        {[](PreSellRule &) {}, ""},
    };
    // Each case starts from a fresh copy of good, so changes never carry over, and the index names
    // the failing case.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        PreSellRule rule = good;
        cases[i].change(rule);
        EXPECT_EQ(PreSellStore::Check(rule, now).message, cases[i].message) << i;
    }
    // An end before now with a start after it cannot happen; an end in the past is refused after
    // the start's own check.
    PreSellRule past = good;
    past.dateStart = "2026-05-01 00:00:00";
    // A start a month after now passes.
    EXPECT_EQ(PreSellStore::Check(past, "2026-04-01 00:00:00").message, "");
    past.dateEnd = "2026-05-02 00:00:00";
    // Here now equals the start exactly, and the rule still passes, so a start equal to now is not
    // "less than" now.
    EXPECT_EQ(PreSellStore::Check(past, "2026-05-01 00:00:00").message, "");
}

TEST(PreSellOverlap, SameGoodsOverlappingPeriodAndShop)
{
    // Base rule: goods 10, specification 5, not a combination, all of January 2030, shops 1 and 2.
    const PreSellRule base = Rule(1, 10, 5, false, "2030-01-01 00:00:00", "2030-01-31 23:59:59", {1, 2});
    struct Case
    {
        PreSellRule other;
        bool overlaps;
        const char *what;
    };
    const std::vector<Case> cases = {
        {Rule(2, 10, 5, false, "2030-01-31 23:59:59", "2030-02-10 00:00:00", {2}), true, "touching ends count"},
        {Rule(2, 10, 5, false, "2030-02-01 00:00:00", "2030-02-10 00:00:00", {1}), false, "one second apart"},
        {Rule(2, 10, 5, false, "2029-12-01 00:00:00", "2030-03-01 00:00:00", {3}), false, "disjoint shops"},
        {Rule(2, 10, 5, false, "2030-01-10 00:00:00", "2030-01-11 00:00:00", {}), true, "no shops = all shops"},
        {Rule(2, 10, 6, false, "2030-01-10 00:00:00", "2030-01-11 00:00:00", {1}), false, "other specification"},
        {Rule(2, 10, 0, true, "2030-01-10 00:00:00", "2030-01-11 00:00:00", {1}), false, "combination of that id"},
        {Rule(2, 11, 5, false, "2030-01-10 00:00:00", "2030-01-11 00:00:00", {1}), false, "other goods"},
        {Rule(1, 10, 5, false, "2030-01-10 00:00:00", "2030-01-11 00:00:00", {1}), false, "the edited rule itself"},
    };
    // Every case is run with the rules in both orders, so Overlap must be symmetric.
    for (const Case &item : cases) {
        EXPECT_EQ(PreSellStore::Overlap(base, item.other), item.overlaps) << item.what;
        EXPECT_EQ(PreSellStore::Overlap(item.other, base), item.overlaps) << item.what;
    }
    PreSellRule noShops = base;
    noShops.shops.clear();
    // With its shop list cleared, the base counts as covering every shop, so it meets a rule
    // limited to shop 9.
    EXPECT_TRUE(PreSellStore::Overlap(noShops, Rule(2, 10, 5, false, "2030-01-10 00:00:00", "2030-01-11 00:00:00", {9})));
    // A new rule (id 0) against a stored one: two combinations of goods 7 that share only the
    // instant 2030-01-02 00:00:00 still overlap.
    EXPECT_TRUE(PreSellStore::Overlap(Rule(0, 7, 0, true, "2030-01-01 00:00:00", "2030-01-02 00:00:00", {}),
                                      Rule(3, 7, 0, true, "2030-01-02 00:00:00", "2030-01-03 00:00:00", {})));
}

class PreSellTest : public HostFixture
{
protected:
    void SetUp() override
    {
        // Shop 3 and goods 4 are disabled, and so is specification 3 of goods 1. Specification 2
        // gets OrderPos 1 and specification 1 gets OrderPos 2, so specification 2 lists first in
        // the editor. The combination F001 shares GoodsID 1 with G0001, which tests rely on to
        // show that bFit keeps them apart.
        HostFixture::SetUp();
        m_interaction = std::make_unique<ScriptedInteraction>();
        exec("insert into G_Cfg_ShopList(ShopID,ShopName,bBlockUp,OrderPos) values (1,'天猫旗舰店',0,1),"
             "(2,'京东自营',0,2),(3,'停用店',1,3)");
        exec("insert into G_Goods_GoodsList(GoodsID,GoodsNO,GoodsName,bBlockUp) values (4,'G0004','停用货品',1)");
        exec("insert into G_Goods_GoodsSpec(SpecID,GoodsID,SpecName,bBlockUp,OrderPos) values (3,1,'红色',1,0)");
        exec("update G_Goods_GoodsSpec set OrderPos = 2 where SpecID = 1");
        exec("update G_Goods_GoodsSpec set OrderPos = 1 where SpecID = 2");
        exec("insert into G_Goods_GoodsListFit(GoodsID,GoodsNO,GoodsName) values (1,'F001','保温杯礼盒')");
    }
    void TearDown() override
    {
        m_interaction.reset();
        HostFixture::TearDown();
    }

    TForm_PreSellList *Open()
    {
        // EXPECT, not ASSERT, because gtest's fatal assertions need a void function; callers
        // assert on the returned pointer.
        auto *form = dynamic_cast<TForm_PreSellList *>(queryMenuForm(2065));
        EXPECT_NE(form, nullptr);
        return form;
    }
    // Answers the next editor with `fill`, then "保存[&S]"; an editor still open is cancelled.
    void ScriptEditor(std::function<void(TForm_PreSellEdit &)> fill)
    {
        // The callback captures fill by copy, so it stays valid after ScriptEditor returns and
        // runs when the next modal opens. A dialog of another type is rejected.
        m_interaction->OnModal([=](QDialog &dialog) {
            auto *editor = dynamic_cast<TForm_PreSellEdit *>(&dialog);
            EXPECT_NE(editor, nullptr);
            if (!editor)
                return int(QDialog::Rejected);
            fill(*editor);
            Click(dialog, "btnSave");
            // A save that was refused leaves the editor visible, and rejecting it ends the modal
            // loop. The returned result then tells the form whether anything was saved.
            if (dialog.isVisible())
                dialog.reject();
            return dialog.result();
        });
    }
    static void FillGoods(TForm_PreSellEdit &editor, const char *goodsNo)
    {
        auto *edit = editor.findChild<QLineEdit *>("edtGoodsNo");
        edit->setText(QString::fromUtf8(goodsNo));
        // The lookup is triggered by calling GoodsNoChanged after the text is set. The name and
        // specification list checked in the tests are filled by it.
        editor.GoodsNoChanged();
    }
    static void FillPeriod(TForm_PreSellEdit &editor, const char *start, const char *end, const char *pre)
    {
        SetTime(editor, "dtpDateStart", start);
        SetTime(editor, "dtpDateEnd", end);
        SetTime(editor, "dtpPreDate", pre);
    }
    static void Select(TForm_PreSellList &form, const std::string &goodsNo)
    {
        // Scans the visible rows for the goods number and makes that row current. Column 1 is used
        // because column 0 carries the check box used by CheckRow. A missing number is a non-fatal
        // failure.
        QTreeView *view = form.List().DataListView();
        for (int row = 0; row < form.List().RowCount(); ++row)
            if (form.List().CellText(row, "GoodsNO") == goodsNo) {
                view->setCurrentIndex(view->model()->index(row, 1));
                return;
            }
        ADD_FAILURE() << goodsNo;
    }
    static void CheckRow(TForm_PreSellList &form, int row)
    {
        // Checking a row is separate from making it current; batch actions read the checks.
        form.List().Model()->item(row, 0)->setCheckState(Qt::Checked);
    }
    std::string Shops(const std::string &billId)
    {
        // Only UseType 0 rows belong to a rule's shops. GROUP_CONCAT yields NULL when there are no
        // rows, which IFNULL turns into "", so a rule without shops reads as "".
        return scalar("select IFNULL(GROUP_CONCAT(ID order by ID),'') from g_cfg_businessidinfo where UseType = 0 and MainID = "
                      + billId);
    }
    std::string RuleRow(const std::string &billId)
    {
        // concat_ws skips NULLs, so an empty slot between pipes is an empty string. A NULL
        // TradeName or TradeSpec would drop its slot and shift the tail. For example, "…|0|预售|"
        // means TradeSpec holds "".
        return scalar("select concat_ws('|',GoodsID,SpecID,bFit,DateStart,DateEnd,PreDate,bBlockUp,TradeName,TradeSpec) from "
                      "g_cfg_SplitPresellRule where BillID = " + billId);
    }

    std::unique_ptr<ScriptedInteraction> m_interaction;
};

// A rule typed by hand: the goods number resolves the item and its active specifications in
// OrderPos order; the rule and its shops are written, and the list shows it.
TEST_F(PreSellTest, NewRuleWithShopsThenAnOverlappingOneRefused)
{
    TForm_PreSellList *form = Open();
    ASSERT_NE(form, nullptr);
    // The fixture stores no rules, so the list starts empty.
    EXPECT_EQ(form->List().RowCount(), 0);
    ScriptEditor([](TForm_PreSellEdit &editor) {
        FillGoods(editor, "G0001");
        EXPECT_EQ(editor.findChild<QLineEdit *>("edtGoodsName")->text().toStdString(), "保温杯");
        auto *spec = editor.findChild<QComboBox *>("cbbSpec");
        ASSERT_EQ(spec->count(), 2);
        EXPECT_EQ(spec->itemText(0).toStdString(), "黑色");
        EXPECT_EQ(spec->itemText(1).toStdString(), "白色");
        // Index 1 is SpecID 1, because of the OrderPos swap in SetUp; the stored row shows SpecID
        // 1.
        spec->setCurrentIndex(1);
        FillPeriod(editor, "2030-01-01 00:00:00", "2030-01-31 23:59:59", "2030-01-05 00:00:00");
        editor.findChild<QLineEdit *>("edtTradeName")->setText("预售");
        EXPECT_TRUE(editor.findChild<TQmAdvancedDBComboBox *>("cbbShop")->SetKeyValue("1,2"));
    });
    Click(*form, "btnNew");
    EXPECT_TRUE(m_interaction->MessageTexts().empty()) << testing::PrintToString(m_interaction->MessageTexts());
    const std::string id = scalar("select max(BillID) from g_cfg_SplitPresellRule");
    // The activation date is stored as a date only, though the picker was given a time.
    EXPECT_EQ(RuleRow(id), "1|1|0|2030-01-01 00:00:00|2030-01-31 23:59:59|2030-01-05|0|预售|");
    EXPECT_EQ(Shops(id), "1,2");
    ASSERT_EQ(form->List().RowCount(), 1);
    EXPECT_EQ(form->List().CellText(0, "SpecName"), "白色");
    EXPECT_EQ(form->List().CellText(0, "PreDate"), "2030-01-05");

    // Same goods and specification, touching the period's end, one shop in common.
    ScriptEditor([](TForm_PreSellEdit &editor) {
        FillGoods(editor, "G0001");
        editor.findChild<QComboBox *>("cbbSpec")->setCurrentIndex(1);
        // Starts at the very second the first rule ends and shares shop 2. Because Overlap's
        // bounds are inclusive, the save is refused and the editor is rejected.
        FillPeriod(editor, "2030-01-31 23:59:59", "2030-02-28 00:00:00", "2030-02-01 00:00:00");
        editor.findChild<TQmAdvancedDBComboBox *>("cbbShop")->SetKeyValue("2");
    });
    Click(*form, "btnNew");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{"存在相同规格货品/组合装有效期时间或店铺重叠，请检查后重新填写！"});
    EXPECT_EQ(scalar("select count(*) from g_cfg_SplitPresellRule"), "1");

    // The other specification is free.
    m_interaction->ClearMessages();
    ScriptEditor([](TForm_PreSellEdit &editor) {
        FillGoods(editor, "G0001");
        // The specification stays at index 0 (SpecID 2), and no shops are set, which means all
        // shops. It still saves, because the specification differs.
        FillPeriod(editor, "2030-01-10 00:00:00", "2030-02-28 00:00:00", "2030-02-01 00:00:00");
    });
    Click(*form, "btnNew");
    EXPECT_TRUE(m_interaction->MessageTexts().empty());
    EXPECT_EQ(scalar("select count(*) from g_cfg_SplitPresellRule"), "2");
    EXPECT_EQ(form->List().RowCount(), 2);
}

// A change to a rule without shops writes no shop rows and no error; its old shops go. The rule
// being changed does not overlap itself.
TEST_F(PreSellTest, ChangeToNoShopsWritesTheRuleAndDropsItsShops)
{
    // Rule 7 has shops 1 and 2 under UseType 0. The UseType 1 row with the same MainID belongs to
    // another list.
    exec("insert into g_cfg_SplitPresellRule(BillID,GoodsID,SpecID,bFit,DateStart,DateEnd,PreDate) values "
         "(7,2,0,0,'2030-03-01 00:00:00','2030-03-31 00:00:00','2030-03-02')");
    exec("insert into g_cfg_businessidinfo(MainID,ID,UseType) values (7,1,0),(7,2,0),(7,5,1)");
    TForm_PreSellList *form = Open();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->List().RowCount(), 1);
    Select(*form, "G0002");
    ScriptEditor([](TForm_PreSellEdit &editor) {
        EXPECT_EQ(editor.findChild<QLineEdit *>("edtGoodsNo")->text().toStdString(), "G0002");
        EXPECT_EQ(editor.findChild<TQmAdvancedDBComboBox *>("cbbShop")->DelimitedKey(), "1,2");
        editor.findChild<TQmAdvancedDBComboBox *>("cbbShop")->SetKeyValue("");
        // The new end still covers the rule's own stored period; it is accepted because a rule is
        // not compared with itself.
        SetTime(editor, "dtpDateEnd", "2030-04-30 00:00:00");
        editor.findChild<QCheckBox *>("chkBlockUp")->setChecked(true);
    });
    Click(*form, "btnEdit");
    EXPECT_TRUE(m_interaction->MessageTexts().empty()) << testing::PrintToString(m_interaction->MessageTexts());
    // bBlockUp is now 1, and both trade texts are saved as empty strings.
    EXPECT_EQ(RuleRow("7"), "2|0|0|2030-03-01 00:00:00|2030-04-30 00:00:00|2030-03-02|1||");
    EXPECT_EQ(Shops("7"), "");
    // Another list's row of the same MainID stays.
    EXPECT_EQ(scalar("select count(*) from g_cfg_businessidinfo where MainID = 7 and UseType = 1"), "1");
    // Disabled rules leave the list unless shown.
    EXPECT_EQ(form->List().RowCount(), 0);
    // Toggling the box refreshes the list and stores the choice as '1' in the local configuration.
    form->findChild<QCheckBox *>("chkShowBlockUp")->setChecked(true);
    EXPECT_EQ(form->List().RowCount(), 1);
    EXPECT_EQ(localScalar("select CfgValue from LocalCfg where CfgKey = 'PreSellList_ShowBlockupPreSell'"), "1");
}

// The update and the shop rows are one batch: a shop insert the server refuses leaves the rule
// and its shops as they were.
TEST_F(PreSellTest, FailingShopInsertLeavesTheRuleUnchanged)
{
    exec("insert into g_cfg_SplitPresellRule(BillID,GoodsID,SpecID,bFit,DateStart,DateEnd,PreDate) values "
         "(7,2,0,0,'2030-03-01 00:00:00','2030-03-31 00:00:00','2030-03-02')");
    exec("insert into g_cfg_businessidinfo(MainID,ID,UseType) values (7,1,0)");
    // The trigger refuses every insert into the shop table, so the rule update succeeds but its
    // shop rows cannot be written.
    exec("create trigger tr_refuse_shop before insert on g_cfg_businessidinfo for each row "
         "signal sqlstate '45000' set message_text = 'shop refused'");
    PreSellRule rule;
    ASSERT_TRUE(PreSellStore::Load(7, rule));
    rule.dateEnd = "2030-05-01 00:00:00";
    rule.shops = {2};
    EXPECT_THROW(PreSellStore::Save(rule), std::exception);
    EXPECT_EQ(RuleRow("7"), "2|0|0|2030-03-01 00:00:00|2030-03-31 00:00:00|2030-03-02|0||");
    // The old shop row 1, which Save removes before inserting, is back as well, so the removal was
    // part of the failed batch.
    EXPECT_EQ(Shops("7"), "1");
    // A new rule the same: nothing of it stays.
    rule.billId = 0;
    EXPECT_THROW(PreSellStore::Save(rule), std::exception);
    EXPECT_EQ(scalar("select count(*) from g_cfg_SplitPresellRule"), "1");
}

// "修改"/"复制" want exactly one rule; "复制" saves a new rule; a rule deleted meanwhile is
// reported; "删除" removes the checked rules and their shops in one batch.
TEST_F(PreSellTest, ChooseCopyAndDelete)
{
    exec("insert into g_cfg_SplitPresellRule(BillID,GoodsID,SpecID,bFit,DateStart,DateEnd,PreDate) values "
         "(7,2,0,0,'2030-03-01 00:00:00','2030-03-31 00:00:00','2030-03-02'),"
         "(8,1,0,1,'2030-03-01 00:00:00','2030-03-31 00:00:00','2030-03-02')");
    exec("insert into g_cfg_businessidinfo(MainID,ID,UseType) values (7,1,0),(8,2,0)");
    TForm_PreSellList *form = Open();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->List().RowCount(), 2);
    // Row 0 is rule 8, the combination; the copy below shows F001 after row 1 is unchecked.
    EXPECT_EQ(form->List().CellText(0, "FitText"), "√");
    // Four refusals, in order: edit with nothing chosen, delete with nothing checked, edit with
    // two checked, copy with two checked. Each adds one message.
    Click(*form, "btnEdit");
    Click(*form, "btnDelete");
    CheckRow(*form, 0);
    CheckRow(*form, 1);
    Click(*form, "btnEdit");
    form->btnCopyClick();
    EXPECT_EQ(m_interaction->MessageTexts(),
              (Texts{"请选择要修改的条目！", "请选择要删除的记录！", "暂不支持批量修改！", "暂不支持批量复制！"}));
    m_interaction->ClearMessages();

    // Copying the combination's rule into a later period, for every shop.
    form->List().Model()->item(1, 0)->setCheckState(Qt::Unchecked);
    ScriptEditor([](TForm_PreSellEdit &editor) {
        EXPECT_EQ(editor.findChild<QLineEdit *>("edtGoodsNo")->text().toStdString(), "F001");
        // A combination offers no specifications.
        EXPECT_EQ(editor.findChild<QComboBox *>("cbbSpec")->count(), 0);
        FillPeriod(editor, "2030-04-01 00:00:00", "2030-04-30 00:00:00", "2030-04-01 00:00:00");
    });
    form->btnCopyClick();
    EXPECT_TRUE(m_interaction->MessageTexts().empty()) << testing::PrintToString(m_interaction->MessageTexts());
    EXPECT_EQ(scalar("select count(*) from g_cfg_SplitPresellRule where GoodsID = 1 and bFit = 1"), "2");
    // Rule 8 is unchanged and a second combination rule for GoodsID 1 exists, so copying inserted
    // a new row.
    EXPECT_EQ(RuleRow("8"), "1|0|1|2030-03-01 00:00:00|2030-03-31 00:00:00|2030-03-02|0||");
    ASSERT_EQ(form->List().RowCount(), 3);

    // A rule another user deleted while the editor was open.
    PreSellRule gone;
    ASSERT_TRUE(PreSellStore::Load(7, gone));
    exec("delete from g_cfg_SplitPresellRule where BillID = 7");
    EXPECT_THROW(
        {
            try {
                PreSellStore::Save(gone);
            } catch (const std::exception &error) {
                EXPECT_STREQ(error.what(), "无效的记录，可能被其他用户删除！");
                throw;
            }
        },
        std::exception);
    // Rule 7 is restored so the batch delete below covers three rules.
    exec("insert into g_cfg_SplitPresellRule(BillID,GoodsID,SpecID,bFit,DateStart,DateEnd,PreDate) values "
         "(7,2,0,0,'2030-03-01 00:00:00','2030-03-31 00:00:00','2030-03-02')");

    // Deleting several is one batch: a refusal on the second rule's shops deletes none.
    exec("create trigger tr_keep_shop before delete on g_cfg_businessidinfo for each row begin "
         "if old.MainID = 8 then signal sqlstate '45000' set message_text = 'kept'; end if; end");
    // The search reloads the list, so the restored rule 7 appears before every row is checked.
    form->btnSearchClick();
    for (int row = 0; row < form->List().RowCount(); ++row)
        CheckRow(*form, row);
    Click(*form, "btnDelete");
    // The trigger refuses only rule 8's shop rows, yet no rule is deleted.
    EXPECT_EQ(scalar("select count(*) from g_cfg_SplitPresellRule"), "3");
    exec("drop trigger tr_keep_shop");
    m_interaction->ClearMessages();
    // The rows are not checked again; removing all three shows that the checks outlived the failed
    // delete.
    Click(*form, "btnDelete");
    EXPECT_TRUE(m_interaction->MessageTexts().empty());
    EXPECT_EQ(scalar("select count(*) from g_cfg_SplitPresellRule"), "0");
    EXPECT_EQ(scalar("select count(*) from g_cfg_businessidinfo where UseType = 0"), "0");
}

// A sheet of good and bad lines through "导入": each refusal with its line, lines checked against
// the stored rules and against each other, the good lines written with their shops.
TEST_F(PreSellTest, ImportWritesTheGoodLinesAndListsTheBadOnes)
{
    exec("insert into g_cfg_SplitPresellRule(BillID,GoodsID,SpecID,bFit,DateStart,DateEnd,PreDate) values "
         "(7,2,0,0,'2030-03-01 00:00:00','2030-03-31 00:00:00','2030-03-02')");
    exec("insert into g_cfg_businessidinfo(MainID,ID,UseType) values (7,1,0)");
    QTemporaryDir folder;
    const std::string file = folder.filePath("预售.xlsx").toStdString();
    const std::vector<std::vector<std::string>> lines = {
        {"G0001", "白色", "2030-01-01 00:00:00", "2030-01-31 00:00:00", "2030-01-02", "天猫旗舰店；京东自营"}, // 2 good
        {"G0001", "白色", "2030-01-31 00:00:00", "2030-02-28 00:00:00", "2030-02-01", "京东自营"},          // 3 overlaps 2
        {"G0001", "白色", "2030-01-31 00:00:00", "2030-02-28 00:00:00", "2030-02-01", ""},               // 4 overlaps 2 (all shops)
        {"G0002", "", "2030-03-15 00:00:00", "2030-04-15 00:00:00", "2030-03-15", "京东自营"},            // 5 good: shop 2 only
        {"G0002", "", "2030-03-15 00:00:00", "2030-04-15 00:00:00", "2030-03-15", "天猫旗舰店"},          // 6 overlaps stored 7
        {"G0001", "", "", "2030-04-15 00:00:00", "2030-03-15", ""},                                        // 7
        {"G0001", "", "2001-01-01 00:00:00", "2030-04-15 00:00:00", "2030-03-15", ""},                     // 8
        {"G0001", "", "2030-03-15 00:00:00", "", "2030-03-15", ""},                                        // 9
        {"G0001", "", "2030-03-15 00:00:00", "明天", "2030-03-15", ""},                                    // 10
        {"G0001", "", "2030-03-15 00:00:00", "2030-03-14 00:00:00", "2030-03-15", ""},                     // 11
        {"G0001", "", "2030-03-15 00:00:00", "2030-04-15 00:00:00", "", ""},                               // 12
        {"G0001", "", "2030-03-15 00:00:00", "2030-04-15 00:00:00", "2030-03-14", ""},                     // 13
        {"G0001", "", "2030-03-15 00:00:00", "2030-04-15 00:00:00", "2030-03-15", "天猫旗舰店;停用店"},     // 14
        {"G9999", "", "2030-03-15 00:00:00", "2030-04-15 00:00:00", "2030-03-15", ""},                     // 15
        {"G0004", "", "2030-03-15 00:00:00", "2030-04-15 00:00:00", "2030-03-15", ""},                     // 16
        {"G0001", "红色", "2030-03-15 00:00:00", "2030-04-15 00:00:00", "2030-03-15", ""},                 // 17
        {"F001", "", "2030-03-15 00:00:00", "2030-04-15 00:00:00", "2030-03-15", ""},                      // 18 good
    };
    WriteWorkbook(file, "预售策略", {"货品编号", "规格", "有效开始日期", "有效结束日期", "激活日期", "店铺"}, lines);

    TForm_PreSellList *form = Open();
    ASSERT_NE(form, nullptr);
    // The import asks for a file in one modal. The path is queued for the browse button, then OK
    // starts the import.
    m_interaction->OnModal([&](QDialog &dialog) {
        m_interaction->QueueFile(file);
        Click(dialog, "btnBrowse");
        Click(dialog, "btnOK");
        return dialog.result();
    });
    Click(*form, "btnImport");
    EXPECT_EQ(m_interaction->MessageTexts(),
              Texts{"导入成功3条。\n"
                    "Excel第3行：存在相同规格货品/组合装有效期时间或店铺重叠！\n"
                    "Excel第4行：存在相同规格货品/组合装有效期时间或店铺重叠！\n"
                    "Excel第6行：存在相同规格货品/组合装有效期时间或店铺重叠！\n"
                    "Excel第7行：有效开始日期为空！\n"
                    "Excel第8行：有效开始日期无效或小于当前时间！\n"
                    "Excel第9行：有效结束日期为空！\n"
                    "Excel第10行：有效结束日期无效或小于当前时间！\n"
                    "Excel第11行：有效结束时间小于有效开始时间！\n"
                    "Excel第12行：激活日期为空！\n"
                    "Excel第13行：激活日期无效或小于有效开始日期！\n"
                    "Excel第14行：存在无效的店铺！\n"
                    "Excel第15行：货品不存在！\n"
                    "Excel第16行：货品已停用！\n"
                    "Excel第17行：货品规格已停用！"});
    // Import opens only the file dialog and no per-line prompts.
    EXPECT_EQ(m_interaction->ModalDialogs(), Texts{"Form_SelExcel"});
    // Ordered by BillID, so the rows follow sheet order. The dates are cut to 19 and 10 characters
    // before comparing.
    const Dataset written = rows("select GoodsID,SpecID,bFit,DateStart,PreDate,(select GROUP_CONCAT(ID order by ID) from "
                                 "g_cfg_businessidinfo b where b.MainID = r.BillID and b.UseType = 0) as Shops from "
                                 "g_cfg_SplitPresellRule r where BillID <> 7 order by BillID");
    Texts got;
    Dataset ds = written;
    for (ds.First(); !ds.Eof(); ds.Next())
        got.push_back(ds.FieldByName("GoodsID").AsString() + "|" + ds.FieldByName("SpecID").AsString() + "|"
                      + ds.FieldByName("bFit").AsString() + "|" + ds.FieldByName("DateStart").AsString().substr(0, 19) + "|"
                      + ds.FieldByName("PreDate").AsString().substr(0, 10) + "|" + ds.FieldByName("Shops").AsString());
    EXPECT_EQ(got, (Texts{"1|1|0|2030-01-01 00:00:00|2030-01-02|1,2", "2|0|0|2030-03-15 00:00:00|2030-03-15|2",
                          "1|0|1|2030-03-15 00:00:00|2030-03-15|"}));
    // Rule 7 plus the three imported rules.
    EXPECT_EQ(form->List().RowCount(), 4);
}

// Both ways of writing the good lines store the same rules and shops: multi-row inserts when the
// server hands out consecutive ids, one rule at a time otherwise.
TEST_F(PreSellTest, ImportWritesTheSameRowsEitherWay)
{
    Dataset sheet(std::vector<Dataset::Column>{{"货品编号"}, {"规格"}, {"有效开始日期"}, {"有效结束日期"}, {"激活日期"}, {"店铺"}});
    sheet.AppendRow({"G0001", "白色", "2030-01-01", "2030-01-31 00:00:00", "2030-01-02", "天猫旗舰店;京东自营"});
    sheet.AppendRow({"F001", "", "2030-01-01", "2030-01-31 00:00:00", "2030-01-02", ""});
    sheet.AppendRow({"G0002", "", "2030-01-01", "2030-01-31 00:00:00", "2030-01-02", "京东自营"});
    sheet.AppendRow({"G0002", "", "2030-01-15", "2030-02-28 00:00:00", "2030-01-20", "京东自营"}); // overlaps the line above
    std::vector<PreSellRule> rules;
    // Check fills rules with the three accepted lines only; refused lines are reported in the
    // summary.
    const PreSellImportResult result = PreSellImport::Check(sheet, "2026-12-01 00:00:00", rules);
    EXPECT_EQ(result.Summary(), "导入成功3条。\nExcel第5行：存在相同规格货品/组合装有效期时间或店铺重叠！");
    // BillID is left out of each row, because the second write gets new ids (the delete does not
    // reset them). Only the order of rows depends on ids.
    auto written = [&] {
        return scalar("select GROUP_CONCAT(concat_ws('|',GoodsID,SpecID,bFit,DateStart,PreDate,(select GROUP_CONCAT(ID order "
                      "by ID) from g_cfg_businessidinfo b where b.MainID = r.BillID and b.UseType = 0)) order by BillID "
                      "separator ';') from g_cfg_SplitPresellRule r");
    };
    // false writes one rule at a time; true writes multi-row inserts. Both must give the same
    // text.
    exec(PreSellImport::WriteSql(rules, false));
    const std::string oneByOne = written();
    exec("delete from g_cfg_SplitPresellRule; delete from g_cfg_businessidinfo");
    exec(PreSellImport::WriteSql(rules, true));
    EXPECT_EQ(written(), oneByOne);
    // The combination row has no trailing pipe, because its shop GROUP_CONCAT is NULL and
    // concat_ws drops it.
    EXPECT_EQ(oneByOne, "1|1|0|2030-01-01 00:00:00|2030-01-02|1,2;1|0|1|2030-01-01 00:00:00|2030-01-02;"
                        "2|0|0|2030-01-01 00:00:00|2030-01-02|2");
}

} // namespace
} // namespace orva::test
