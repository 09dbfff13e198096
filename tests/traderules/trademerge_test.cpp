/*
 * Covers the trade-merge settings: TradeMergeStore's Summary, Check, SaveSql and Save, which all
 * work on a TradeMergeSettings value (a switch map, two cap strings and a shop list), and the
 * TForm_TradeMergeEdit dialog. The dialog is opened either through the module's operation or
 * directly with FormShow. The fixture seeds three shops, one of them blocked. The settings live in
 * G_Cfg_Sys by CfgKey, and the shop list lives in g_cfg_businessidinfo under MainID -1000 and
 * UseType 1. Value and ExcludedShops read these tables back after each save or refusal.
 */
#include "traderules/form_trademergeedit.h"
#include "traderules/trademergestore.h"

#include "controls/qmadvanceddbcombobox.h"

#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include "orva/basiccfgmodule.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orva::test {
namespace {

using Texts = std::vector<std::string>;

void Click(QWidget &form, const char *button)
{
    auto *push = form.findChild<QPushButton *>(button);
    ASSERT_NE(push, nullptr) << button;
    QTest::mouseClick(push, Qt::LeftButton);
}

// setChecked changes the state without a click. The box's toggle signals still fire on a change,
// and the enabling checks later in the file rely on that.
void Check(QWidget &form, const char *box, bool on = true)
{
    auto *check = form.findChild<QCheckBox *>(box);
    ASSERT_NE(check, nullptr) << box;
    check->setChecked(on);
}

// The line is cleared and then filled with key clicks rather than setText, so the edit reacts to
// each typed character as it would for a user.
void Type(QWidget &form, const char *edit, const char *text)
{
    auto *line = form.findChild<QLineEdit *>(edit);
    ASSERT_NE(line, nullptr) << edit;
    line->clear();
    QTest::keyClicks(line, QString::fromUtf8(text));
}

class TradeMergeTest : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        m_interaction = std::make_unique<ScriptedInteraction>();
        // Shop 3 is blocked (bBlockUp = 1), and the editor's shop box is expected to list only the
        // other two.
        exec("insert into G_Cfg_ShopList(ShopID,ShopName,bBlockUp,OrderPos) values (1,'天猫旗舰店',0,1),"
             "(2,'京东自营',0,2),(3,'停用店',1,3)");
    }
    void TearDown() override
    {
        m_interaction.reset();
        HostFixture::TearDown();
    }

    std::string Value(const std::string &key)
    {
        return scalar("select IFNULL((select CfgValue from G_Cfg_Sys where CfgKey = '" + key + "'),'<none>')");
    }
    // Returns shop IDs in ascending order joined by commas, or "" if none. Only MainID -1000 with
    // UseType 1 counts, so another rule's rows are never included.
    std::string ExcludedShops()
    {
        return scalar("select IFNULL(GROUP_CONCAT(ID order by ID),'') from g_cfg_businessidinfo where MainID = -1000 "
                      "and UseType = 1");
    }

    std::unique_ptr<ScriptedInteraction> m_interaction;
};

// Each case starts from default settings with only the listed switches on. MergeTrade swaps the
// first condition term, bAutoMergeTel adds one after it, MergeForInvoiceTitle drops the last, and
// the large-goods and no-split switches append terms.
TEST(TradeMergeSummary, FollowsTheBoxes)
{
    struct Case
    {
        Texts on;
        std::string summary;
    };
    const std::vector<Case> cases = {
        {{}, "订单已设置自动合并条件:网名,收件人,地址,结算方式,币种,仓库,发票抬头相同"},
        {{"bAutoMergeTel"}, "订单已设置自动合并条件:网名,电话,收件人,地址,结算方式,币种,仓库,发票抬头相同"},
        {{"MergeTrade", "bAutoMergeTel"}, "订单已设置自动合并条件:店铺,电话,收件人,地址,结算方式,币种,仓库,发票抬头相同"},
        {{"MergeTrade"}, "订单已设置自动合并条件:店铺,收件人,地址,结算方式,币种,仓库,发票抬头相同"},
        {{"MergeForInvoiceTitle"}, "订单已设置自动合并条件:网名,收件人,地址,结算方式,币种,仓库相同"},
        {{"bMergeTradeNotLarge", "bNoSplitMerge"},
         "订单已设置自动合并条件:网名,收件人,地址,结算方式,币种,仓库,发票抬头相同,不含大件货品,订单未拆分"},
        // Boxes that are no part of the automatic condition change nothing.
        {{"bWarnSameSndto", "bMergeSameWarehouse", "bMergeStockNoEnough"},
         "订单已设置自动合并条件:网名,收件人,地址,结算方式,币种,仓库,发票抬头相同"},
    };
    for (const Case &item : cases) {
        TradeMergeSettings settings;
        for (const std::string &key : item.on)
            settings.switches[key] = true;
        EXPECT_EQ(TradeMergeStore::Summary(settings), item.summary) << testing::PrintToString(item.on);
    }
}

// Check reports one message at a time. The number cap is checked before the weight cap, and both
// come before the shop list; for example, number "0" with a bad weight reports only the number.
// Empty, non-numeric and negative values share one message, zero has its own, and "" means the
// settings pass.
TEST(TradeMergeCheck, RefusesBadCapsAndAnEmptyShopListInOrder)
{
    struct Case
    {
        Texts on;
        std::string number, weight;
        std::vector<long long> shops;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"bMaxTradeMergeNumber"}, "", "", {}, "订单数量上限必须为数字！"},
        {{"bMaxTradeMergeNumber"}, "abc", "", {}, "订单数量上限必须为数字！"},
        {{"bMaxTradeMergeNumber"}, "-2", "", {}, "订单数量上限必须为数字！"},
        {{"bMaxTradeMergeNumber"}, "0", "", {}, "订单数量上限必须为大于0的数字！"},
        {{"bMaxTradeMergeNumber", "bMaxTradeMergeWeight"}, "0", "x", {}, "订单数量上限必须为大于0的数字！"},
        {{"bMaxTradeMergeNumber", "bMaxTradeMergeWeight"}, "3", "x", {}, "订单重量上限必须为数字！"},
        {{"bMaxTradeMergeWeight"}, "", "0.0", {}, "订单重量上限必须为大于0的数字！"},
        {{"bMaxTradeMergeWeight", "bMergeTradeExcludeShop"}, "", "1500.5", {}, "请选择指定店铺！"},
        {{"bMergeTradeExcludeShop"}, "", "", {2}, ""},
        // A cap whose box is off is not checked.
        {{}, "abc", "0", {}, ""},
    };
    for (const Case &item : cases) {
        TradeMergeSettings settings;
        for (const std::string &key : item.on)
            settings.switches[key] = true;
        settings.maxNumber = item.number;
        settings.maxWeight = item.weight;
        settings.excludedShops = item.shops;
        EXPECT_EQ(TradeMergeStore::Check(settings).message, item.message) << testing::PrintToString(item.on);
    }
}

// Operation 41: the editor opens modally on the owner, shows what is stored, enables the caps and
// the shops with their boxes and writes every key and the shop list on "保存[&S]".
TEST_F(TradeMergeTest, OperationEditsAndSavesEveryKeyAndTheShops)
{
    // MergeTrade and the number value are stored, but the number cap's switch is not, so the field
    // shows 4 while disabled. Refreshing the cache lets the dialog read these seeded rows.
    exec("insert into G_Cfg_Sys(CfgKey,CfgValue) values ('MergeTrade','1'),('nMaxTradeMergeNumber','4')");
    // The row under MainID 5 shares the use type but belongs to another rule, and it must survive
    // the save.
    exec("insert into g_cfg_businessidinfo(MainID,UseType,ID) values (-1000,1,1),(5,1,9)");
    tableCache().Refresh("G_Cfg_Sys");
    m_interaction->OnModal([&](QDialog &dialog) {
        EXPECT_EQ(dialog.parentWidget(), application().OwnerWidget());
        EXPECT_TRUE(dialog.findChild<QCheckBox *>("chkMergeTrade")->isChecked());
        auto *number = dialog.findChild<QLineEdit *>("edtMaxTradeMergeNumber");
        EXPECT_EQ(number->text().toStdString(), "4");
        EXPECT_FALSE(number->isEnabled());
        auto *shops = dialog.findChild<TQmAdvancedDBComboBox *>("cbbExcludeShop");
        EXPECT_EQ(shops->DelimitedKey(), "1");
        EXPECT_EQ(shops->Count(), 2); // active shops only
        EXPECT_FALSE(shops->isEnabled());
        EXPECT_EQ(dialog.findChild<QLabel *>("lblSummary")->text().toStdString(),
                  "订单已设置自动合并条件:店铺,收件人,地址,结算方式,币种,仓库,发票抬头相同");

        Check(dialog, "chkMaxTradeMergeNumber");
        EXPECT_TRUE(number->isEnabled());
        Type(dialog, "edtMaxTradeMergeNumber", "6");
        Check(dialog, "chkMaxTradeMergeWeight");
        Type(dialog, "edtMaxTradeMergeWeight", "2500");
        Check(dialog, "chkMergeTradeExcludeShop");
        EXPECT_TRUE(shops->isEnabled());
        EXPECT_TRUE(shops->SetKeyValue("1,2"));
        Check(dialog, "chkAutoMergeTel");
        Check(dialog, "chkMergeStockNoEnough");
        EXPECT_EQ(dialog.findChild<QLabel *>("lblSummary")->text().toStdString(),
                  "订单已设置自动合并条件:店铺,电话,收件人,地址,结算方式,币种,仓库,发票抬头相同");
        Click(dialog, "btnSave");
        // The save does not close the dialog here, so the handler rejects it to end the modal
        // call.
        dialog.reject();
        return dialog.result();
    });
    module()->EditTradeMerge(&application());
    EXPECT_EQ(m_interaction->ModalDialogs(), Texts{"TForm_TradeMergeEdit"});
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{"设置保存成功！"});

    // The save writes a row for each key, giving the 15 rows expected here, and the loop checks
    // each switch as "1" or "0".
    EXPECT_EQ(scalar("select count(*) from G_Cfg_Sys"), "15");
    for (const TradeMergeSwitch &item : TradeMergeStore::Switches()) {
        const std::string key = item.key;
        const bool on = key == "MergeTrade" || key == "bAutoMergeTel" || key == "bMaxTradeMergeNumber"
                        || key == "bMaxTradeMergeWeight" || key == "bMergeTradeExcludeShop"
                        || key == "bMergeStockNoEnough";
        EXPECT_EQ(Value(key), on ? "1" : "0") << key;
    }
    EXPECT_EQ(Value("nMaxTradeMergeNumber"), "6");
    EXPECT_EQ(Value("nMaxTradeMergeWeight"), "2500");
    EXPECT_EQ(ExcludedShops(), "1,2");
    // Another rule's rows with the same use type stay.
    EXPECT_EQ(scalar("select count(*) from g_cfg_businessidinfo where MainID = 5"), "1");
    // The host's cache follows the write.
    EXPECT_EQ(tableCache().LookupValue("G_Cfg_Sys", "CfgKey", "bMergeStockNoEnough", "CfgValue"), "1");
}

// Refusals write nothing and keep the editor's input; a cap of "0" and the shop box without shops.
TEST_F(TradeMergeTest, RefusedInputWritesNothing)
{
    exec("insert into G_Cfg_Sys(CfgKey,CfgValue) values ('MergeTrade','1')");
    exec("insert into g_cfg_businessidinfo(MainID,UseType,ID) values (-1000,1,1)");
    tableCache().Refresh("G_Cfg_Sys");
    TForm_TradeMergeEdit form(nullptr);
    form.FormShow();
    Check(form, "chkMergeTrade", false);
    Check(form, "chkMaxTradeMergeNumber");
    Type(form, "edtMaxTradeMergeNumber", "0");
    Click(form, "btnSave");
    // The refused cap of "0" is still in the field and is retyped as 3. Turning on the shop box
    // with no shops then causes the second refusal.
    Type(form, "edtMaxTradeMergeNumber", "3");
    Check(form, "chkMergeTradeExcludeShop");
    form.findChild<TQmAdvancedDBComboBox *>("cbbExcludeShop")->SetKeyValue("");
    Click(form, "btnSave");
    EXPECT_EQ(m_interaction->MessageTexts(), (Texts{"订单数量上限必须为大于0的数字！", "请选择指定店铺！"}));
    // MergeTrade stays "1" although its box was unchecked, and the never-stored number switch
    // stays absent, so neither refused save wrote anything.
    EXPECT_EQ(Value("MergeTrade"), "1");
    EXPECT_EQ(Value("bMaxTradeMergeNumber"), "<none>");
    EXPECT_EQ(ExcludedShops(), "1");
}

// A statement failing part-way (the shop rows refused by the server) leaves every key and the old
// shop list as stored, and no success message is shown.
TEST_F(TradeMergeTest, FailingShopInsertLeavesEveryKeyUnchanged)
{
    exec("insert into G_Cfg_Sys(CfgKey,CfgValue) values ('MergeTrade','1'),('bNoSplitMerge','0')");
    exec("insert into g_cfg_businessidinfo(MainID,UseType,ID) values (-1000,1,1)");
    // The trigger refuses the shop insert. The unchanged values below show that the key updates
    // sent in the same save were undone along with it.
    exec("create trigger tr_refuse_shop before insert on g_cfg_businessidinfo for each row "
         "signal sqlstate '45000' set message_text = 'shop refused'");
    tableCache().Refresh("G_Cfg_Sys");
    TForm_TradeMergeEdit form(nullptr);
    form.FormShow();
    Check(form, "chkMergeTrade", false);
    Check(form, "chkNoSplitMerge");
    Check(form, "chkMergeTradeExcludeShop");
    form.findChild<TQmAdvancedDBComboBox *>("cbbExcludeShop")->SetKeyValue("2");
    Click(form, "btnSave");
    const Texts messages = m_interaction->MessageTexts();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("shop refused"), std::string::npos) << messages[0];
    EXPECT_EQ(Value("MergeTrade"), "1");
    EXPECT_EQ(Value("bNoSplitMerge"), "0");
    EXPECT_EQ(Value("bMergeTradeExcludeShop"), "<none>");
    EXPECT_EQ(ExcludedShops(), "1");
}

// Without shops the old list is cleared and no insert is sent (an empty insert would fail the save).
TEST_F(TradeMergeTest, NoShopListedClearsTheListWithoutAnInsert)
{
    exec("insert into g_cfg_businessidinfo(MainID,UseType,ID) values (-1000,1,1)");
    TradeMergeSettings settings;
    settings.switches["bNoSplitMerge"] = true;
    // The generated SQL is inspected before it runs, to confirm it has no shop insert when the
    // list is empty.
    const std::string sql = TradeMergeStore::SaveSql(settings);
    EXPECT_EQ(sql.find("INSERT INTO g_cfg_businessidinfo"), std::string::npos) << sql;
    // Running the save clears the old shop row and still writes the switch.
    TradeMergeStore::Save(settings);
    EXPECT_EQ(ExcludedShops(), "");
    EXPECT_EQ(Value("bNoSplitMerge"), "1");
}

} // namespace
} // namespace orva::test
