/*
 * Checks the rule page, which builds one editor item per G_Cfg_Dict row of a page type and saves
 * their values as G_Cfg_Sys settings. It also covers the split-strategy check and the goods-group
 * batch rules, which also write G_Cfg_SysRule and G_Cfg_SysRuleExtDetail. Items are created in
 * OrderPos order, with widget names suffixed by their key (such as edt_K or lv_K) that the tests
 * look up with find. addDict adds an item row and pickGoods scripts the goods picker. Failed
 * checks surface as notices, while dialogs and message boxes go through ScriptedInteraction. Every
 * value a page saves must reload into a new page unchanged.
 */
#include "data/cfgsys.h"
#include "data/dataroutines.h"
#include "session/hostrecord.h"
#include "orva/error.h"
#include "rules/goodscountbatchrule.h"
#include "rules/goodsselection.h"
#include "rules/rulepage.h"
#include "rules/splitstrategycheck.h"
#include "host/app/hostformprovider.h" // HostFixture holds one by unique_ptr
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace orva::test {
namespace {

class RulePageTest : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        // Lookup tables of the database-backed kinds that this database may not have yet.
        exec("CREATE TABLE IF NOT EXISTS G_Cfg_ProviderList (ProviderID INT PRIMARY KEY, ProviderName VARCHAR(50), "
             "bBlockUp TINYINT NOT NULL DEFAULT 0)");
        exec("CREATE TABLE IF NOT EXISTS G_Cfg_CustomerClass (ClassID INT PRIMARY KEY, ClassName VARCHAR(50), "
             "bBlockUp TINYINT NOT NULL DEFAULT 0)");
        exec("CREATE TABLE IF NOT EXISTS G_Cfg_DefineField (FieldID INT PRIMARY KEY, FieldCaption VARCHAR(50))");
        exec("INSERT INTO G_Cfg_ShopList(ShopID,ShopName,bBlockUp) VALUES (1,'旗舰店',0),(2,'停用店',1),(3,'分销店',0)");
        exec("INSERT INTO G_Cfg_WarehouseList(WarehouseID,WarehouseName,bBlockUp) VALUES (1,'主仓',0),(2,'副仓',0)");
        exec("INSERT INTO G_Cfg_LogisticList(LogisticID,Name,bBlockUp) VALUES (5,'顺丰',0),(6,'中通',0),(7,'旧物流',1)");
        exec("INSERT INTO G_Cfg_ProviderList VALUES (1,'甲供应商',0),(2,'乙供应商',0)");
        exec("INSERT INTO G_Cfg_CustomerClass VALUES (1,'会员',0),(2,'批发',0)");
        exec("INSERT INTO G_Cfg_DefineField VALUES (10,'易碎'),(12,'冷链')");
        // Flag type 2 holds the order flags 加急, a nameless one and a blocked one; the order-flag
        // list later offers only 加急, so the other two are left out. Types 1 and 3 feed the goods
        // and customer flag kinds.
        exec("INSERT INTO G_Cfg_RecordFlag(FlagID,FlagType,FlagName,bBlockUp) VALUES (1,2,'加急',0),(2,2,'',0),(3,1,'爆款',0),"
             "(4,3,'黑名单',0),(5,2,'停用标记',1)");
    }

    // Reserved1 holds the item kind. Reserved2 carries per-kind options, such as 'number' or
    // 'required' for Normal. Reserved5 holds a limit, such as the three-group cap of the batch
    // kind.
    void addDict(const std::string &type, const std::string &key, const std::string &caption, const std::string &kind,
                 int orderPos, const std::string &reserved2 = "", const std::string &reserved5 = "")
    {
        exec("INSERT INTO G_Cfg_Dict(DictType,DictKey,DictValue,Reserved1,Reserved2,Reserved5,OrderPos) VALUES ('" + type +
             "','" + key + "','" + caption + "','" + kind + "','" + reserved2 + "','" + reserved5 + "'," +
             std::to_string(orderPos) + ")");
    }

    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so only
    // compile in void functions; a missing widget is reported and null is returned.
    template<typename T>
    static T *find(QWidget &page, const std::string &name)
    {
        T *widget = page.findChild<T *>(QString::fromStdString(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Texts that no row shows are passed over without a failure.
    static void checkItems(QListWidget *list, const std::vector<QString> &texts)
    {
        for (int i = 0; i < list->count(); ++i)
            if (std::find(texts.begin(), texts.end(), list->item(i)->text()) != texts.end())
                list->item(i)->setCheckState(Qt::Checked);
    }

    // Answers the goods selection: ticks the rows of the given goods numbers and specs with counts.
    static std::function<int(QDialog &)> pickGoods(std::vector<std::tuple<QString, QString, QString>> picks)
    {
        // The columns used are 0 for the tick box, 1 for the goods number, 3 for the spec name and
        // 4 for the count. Every row matching a pick is ticked, and an empty spec matches goods
        // whose spec cell is empty. If OK is refused, the result stays Rejected.
        return [picks](QDialog &dialog) {
            auto *table = dialog.findChild<QTableWidget *>("tblGoods");
            EXPECT_NE(table, nullptr);
            if (!table)
                return int(QDialog::Rejected);
            for (const auto &[no, spec, count] : picks)
                for (int row = 0; row < table->rowCount(); ++row)
                    if (table->item(row, 1)->text() == no && table->item(row, 3)->text() == spec) {
                        table->item(row, 0)->setCheckState(Qt::Checked);
                        table->item(row, 4)->setText(count);
                    }
            QTest::mouseClick(dialog.findChild<QPushButton *>("btnOK"), Qt::LeftButton);
            return dialog.result();
        };
    }

    // Collects only the text of each notice, dropping its kind.
    std::vector<std::string> noticeTexts() const
    {
        std::vector<std::string> texts;
        for (const auto &notice : notices())
            texts.push_back(notice.text);
        return texts;
    }
};

TEST_F(RulePageTest, BuildsInOrderSkipsBlankKeysAndReportsItemsThatFail)
{
    addDict("页", "B", "第二", "WithCheck", 2);
    addDict("页", "A", "第一", "Normal", 1);
    // Empty, blank and NULL keys are skipped without a load error.
    addDict("页", "", "空键", "WithCheck", 0);
    addDict("页", "  ", "空白键", "WithCheck", 0);
    exec("INSERT INTO G_Cfg_Dict(DictType,DictKey,DictValue,Reserved1,OrderPos) VALUES ('页',NULL,'无键','WithCheck',0)");
    addDict("页", "X", "怪控件", "Bogus", 3);
    addDict("页", "G", "坏货品", "Goods", 4);
    addDict("页", "C", "第三", "WithCheck", 5);
    addDict("别页", "Z", "别的", "WithCheck", 1);
    // The stored '1,2' is no valid goods value, so item G fails while loading and its message
    // shows the value in parentheses; item X fails for its unknown kind.
    exec("INSERT INTO G_Cfg_Sys(CfgKey,CfgValue) VALUES ('G','1,2')");

    TRulePage page("页");
    std::vector<std::string> keys;
    for (const auto &item : page.Items())
        keys.push_back(item->Key());
    // Order follows OrderPos: A is 1, B is 2, C is 5. The failed X and G and the other page's Z
    // are not items.
    EXPECT_EQ(keys, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(page.LoadErrors(),
              (std::vector<std::string>{"加载控件：怪控件 出错，未知的规则控件类型：Bogus",
                                        "加载控件：坏货品 出错，货品规则数据异常！\n(1,2)"}));
    // A failed item leaves a label named after its key that shows its load error.
    auto *label = find<QLabel>(page, "lblLoadError_X");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().toStdString(), page.LoadErrors()[0]);
    EXPECT_EQ(page.findChild<QWidget *>("pnl_G"), nullptr); // the failed item left nothing behind
}

// One kind under test: its Reserved2 option, the user's edit on the page, and the CfgValue that
// the save must store and the reload must show.
struct KindCase
{
    std::string kind;
    std::string reserved2;
    std::function<void(QWidget &, ScriptedInteraction &)> edit;
    std::string stored;
};

TEST_F(RulePageTest, EveryKindSavesAndReloadsItsValue)
{
    // Captions are stored as codes or field names. Goods are stored as ';goods,spec,bFit,count'
    // entries; the attribute 预售品 as bPreSell, 自定义2 as DefineField11 and 冷链 as DefineField12.
    // Full-width separators become ASCII ones and list entries are trimmed, so '女装，男装, 童装' stores
    // as '女装,男装,童装' and 'a；b'c\d' as 'a;b'c\d', with quotes and backslashes kept.
    const std::vector<KindCase> cases = {
        {"Goods", "",
         [](QWidget &page, ScriptedInteraction &ui) {
             // G0001 in black is goods 1 spec 2, and G0003 without a spec is goods 3 spec 0, each
             // with count 1.
             ui.OnModal(pickGoods({{"G0001", "黑色", "1"}, {"G0003", "", "1"}}));
             QTest::mouseClick(find<QPushButton>(page, "btn_K"), Qt::LeftButton);
         },
         ";1,2,0,1;3,0,0,1"},
        {"MultiGoodsCount", "1",
         [](QWidget &page, ScriptedInteraction &ui) {
             // [_不限规格_] is stored as spec -1.
             ui.OnModal(pickGoods({{"G0001", "[_不限规格_]", "3"}, {"G0002", "", "2"}}));
             QTest::mouseClick(find<QPushButton>(page, "btn_K"), Qt::LeftButton);
             // With chkKeepRest_K ticked, each stored entry ends in 1.
             find<QCheckBox>(page, "chkKeepRest_K")->setChecked(true);
         },
         ";1,-1,0,3,1;2,0,0,2,1"},
        {"GoodsGift", "",
         [](QWidget &page, ScriptedInteraction &ui) {
             ui.OnModal(pickGoods({{"G0002", "", "4"}}));
             QTest::mouseClick(find<QPushButton>(page, "btn_K"), Qt::LeftButton);
         },
         ";2,0,0,4"},
        {"GoodsNature", "",
         [](QWidget &page, ScriptedInteraction &) {
             // Each Add takes the attribute, split mode and complete-split box as one entry: 大件
             // becomes bLarge, the defined field 易碎 becomes DefineField10, and the box becomes 1
             // or 0.
             find<QComboBox>(page, "TGoodsNatureRule_AAttr")->setCurrentText("大件");
             find<QComboBox>(page, "TGoodsNatureRule_ASplitType")->setCurrentText("一拆二");
             find<QCheckBox>(page, "TGoodsNatureRule_ACompleteSplitBox")->setChecked(true);
             QTest::mouseClick(find<QPushButton>(page, "btnAdd_K"), Qt::LeftButton);
             find<QComboBox>(page, "TGoodsNatureRule_AAttr")->setCurrentText("易碎");
             find<QComboBox>(page, "TGoodsNatureRule_ASplitType")->setCurrentText("一拆多");
             find<QCheckBox>(page, "TGoodsNatureRule_ACompleteSplitBox")->setChecked(false);
             QTest::mouseClick(find<QPushButton>(page, "btnAdd_K"), Qt::LeftButton);
         },
         ";bLarge,一拆二,1;DefineField10,一拆多,0"},
        {"MultiGoodsAttr", "",
         [](QWidget &page, ScriptedInteraction &) { checkItems(find<QListWidget>(page, "lv_K"), {"预售品", "自定义2", "冷链"}); },
         "bPreSell,DefineField11,DefineField12"},
        {"WithCount", "",
         [](QWidget &page, ScriptedInteraction &) {
             find<QComboBox>(page, "cbb_K")->setCurrentText(">=");
             QTest::keyClicks(find<QLineEdit>(page, "edt_K"), "12.5");
         },
         ">=,12.5"},
        {"MultiShop", "", [](QWidget &page, ScriptedInteraction &) { checkItems(find<QListWidget>(page, "lv_K"), {"分销店"}); },
         "3"},
        {"MultiWarehouse", "",
         [](QWidget &page, ScriptedInteraction &) { checkItems(find<QListWidget>(page, "lv_K"), {"主仓", "副仓"}); }, "1,2"},
        {"MultiLogistic", "",
         [](QWidget &page, ScriptedInteraction &) { checkItems(find<QListWidget>(page, "lv_K"), {"中通"}); }, "6"},
        {"MultiTradeFlag", "",
         [](QWidget &page, ScriptedInteraction &) { checkItems(find<QListWidget>(page, "lv_K"), {"加急"}); }, "1"},
        {"MultiGoodsFlag", "",
         [](QWidget &page, ScriptedInteraction &) { checkItems(find<QListWidget>(page, "lv_K"), {"爆款"}); }, "3"},
        {"MultiCustomerFlag", "",
         [](QWidget &page, ScriptedInteraction &) { checkItems(find<QListWidget>(page, "lv_K"), {"黑名单"}); }, "4"},
        {"MultiProvider", "",
         [](QWidget &page, ScriptedInteraction &) { checkItems(find<QListWidget>(page, "lv_K"), {"乙供应商"}); }, "2"},
        {"MultiCustomerClass", "",
         [](QWidget &page, ScriptedInteraction &) { checkItems(find<QListWidget>(page, "lv_K"), {"会员", "批发"}); }, "1,2"},
        {"MultiTradeFrom", "",
         [](QWidget &page, ScriptedInteraction &) { checkItems(find<QListWidget>(page, "lv_K"), {"API", "Excel导入"}); },
         "API,Excel导入"},
        {"MultiTradeType", "",
         [](QWidget &page, ScriptedInteraction &) { checkItems(find<QListWidget>(page, "lv_K"), {"拼多多代打"}); }, "拼多多代打"},
        {"MultiChargeType", "",
         [](QWidget &page, ScriptedInteraction &) { checkItems(find<QListWidget>(page, "lv_K"), {"货到付款"}); }, "货到付款"},
        {"MultiInvoiceKind", "",
         [](QWidget &page, ScriptedInteraction &) {
             // Invoice kinds are stored by code, not by caption.
             checkItems(find<QListWidget>(page, "lv_K"), {"电子专票", "专用发票（全电）"});
         },
         "3,7"},
        {"MultiSplitOrMerge", "",
         [](QWidget &page, ScriptedInteraction &) { checkItems(find<QListWidget>(page, "lv_K"), {"无"}); }, "0"},
        {"MultiExceptionRemark", "",
         [](QWidget &page, ScriptedInteraction &ui) {
             ui.OnModal([](QDialog &dialog) {
                 // Remarks are split on new lines and on the full-width semicolon. The blank line
                 // is dropped and ' a'b\c ' is trimmed, with its quote and backslash kept.
                 dialog.findChild<QPlainTextEdit *>("memRemarks")->setPlainText("加急\n不发；顺丰\n\n a'b\\c ");
                 QTest::mouseClick(dialog.findChild<QPushButton *>("btnOK"), Qt::LeftButton);
                 return dialog.result();
             });
             QTest::mouseClick(find<QPushButton>(page, "btn_K"), Qt::LeftButton);
         },
         "加急;不发;顺丰;a'b\\c"},
        {"MultiTotalReceivable", "",
         [](QWidget &page, ScriptedInteraction &) {
             // The minimum and maximum are stored as min,max.
             QTest::keyClicks(find<QLineEdit>(page, "edtMin_K"), "10");
             QTest::keyClicks(find<QLineEdit>(page, "edtMax_K"), "99.5");
         },
         "10,99.5"},
        {"MultiProfitReceivablePercent", "",
         [](QWidget &page, ScriptedInteraction &) {
             QTest::keyClicks(find<QLineEdit>(page, "edtMin_K"), "-5");
             QTest::keyClicks(find<QLineEdit>(page, "edtMax_K"), "30");
         },
         "-5,30"},
        {"WithCheck", "", [](QWidget &page, ScriptedInteraction &) { find<QCheckBox>(page, "chk_K")->setChecked(true); }, "1"},
        {"MultiPlatGoodsType", "",
         [](QWidget &page, ScriptedInteraction &) { find<QLineEdit>(page, "edt_K")->setText("女装，男装, 童装"); },
         "女装,男装,童装"},
        {"Normal", "",
         [](QWidget &page, ScriptedInteraction &) { find<QLineEdit>(page, "edt_K")->setText("a；b'c\\d"); },
         "a;b'c\\d"},
    };
    // Each case starts from an empty dictionary and empty settings, and refreshes the cache so no
    // value from an earlier case is loaded.
    for (const KindCase &c : cases) {
        SCOPED_TRACE(c.kind);
        exec("DELETE FROM G_Cfg_Dict");
        exec("DELETE FROM G_Cfg_Sys");
        HostCache().Refresh("G_Cfg_Sys");
        addDict("规则", "K", "规则项", c.kind, 1, c.reserved2);
        {
            // The page and its interaction are destroyed at the end of this block, so the reload
            // below builds a new page from the stored value alone.
            ScriptedInteraction ui;
            TRulePage page("规则");
            ASSERT_TRUE(page.LoadErrors().empty()) << page.LoadErrors()[0];
            ASSERT_EQ(page.Items().size(), 1u);
            c.edit(page, ui);
            QTest::mouseClick(find<QPushButton>(page, "btnSave"), Qt::LeftButton);
            // The streamed [0] is only evaluated when the expectation fails, that is, when a
            // message exists.
            EXPECT_TRUE(ui.Messages().empty()) << ui.MessageTexts()[0];
            EXPECT_TRUE(noticeTexts().empty()) << noticeTexts()[0];
        }
        EXPECT_EQ(scalar("SELECT CfgValue FROM G_Cfg_Sys WHERE CfgKey='K'"), c.stored);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM G_sys_FilterGoods"), "0"); // the hand-over rows are gone
        TRulePage reloaded("规则");
        ASSERT_EQ(reloaded.Items().size(), 1u);
        EXPECT_EQ(reloaded.Items()[0]->Value(), c.stored);
    }
}

TEST_F(RulePageTest, FlagKindsShowTheFlagsInColourAndAddOne)
{
    // Colours are BGR integers: 255 shows as red, and 65535, red plus green, shows as yellow.
    exec("UPDATE G_Cfg_RecordFlag SET FontColor = 255, BGColor = 65535 WHERE FlagID = 1");
    HostCache().Refresh("G_Cfg_RecordFlag");
    addDict("规则", "K", "订单标记", "MultiTradeFlag", 1);
    ScriptedInteraction ui;
    TRulePage page("规则");
    auto *list = find<QListWidget>(page, "lv_K");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text().toStdString(), "加急");
    EXPECT_EQ(list->item(0)->foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(list->item(0)->background().color(), QColor(255, 255, 0));
    EXPECT_EQ(list->item(1)->text().toStdString(), "新增...");

    // "新增..." opens the host's flag editor; the new flag is chosen beside the checked ones
    list->item(0)->setCheckState(Qt::Checked);
    // Activating the trailing 新增... row opens this flag editor. The saved flag 缺货 is then ticked
    // beside the already ticked 加急, so the value stored is 1 followed by the new id.
    ui.OnModal([](QDialog &dialog) {
        dialog.findChild<QLineEdit *>("edtFlagName")->setText(QStringLiteral("缺货"));
        QTest::mouseClick(dialog.findChild<QPushButton *>("btnSave"), Qt::LeftButton);
        return dialog.result();
    });
    emit list->itemActivated(list->item(1));
    const std::string added = scalar("SELECT FlagID FROM G_Cfg_RecordFlag WHERE FlagType = 2 AND FlagName = '缺货'");
    ASSERT_FALSE(added.empty());
    QTest::mouseClick(find<QPushButton>(page, "btnSave"), Qt::LeftButton);
    EXPECT_EQ(scalar("SELECT CfgValue FROM G_Cfg_Sys WHERE CfgKey='K'"), "1," + added);
}

TEST_F(RulePageTest, GoodsAreShownAndThePickerStartsFromTheStoredChoice)
{
    // Goods 1 spec 2 count 2 and goods 3 count 5 are shown in the edit as number, spec name and
    // count in parentheses.
    exec("INSERT INTO G_Cfg_Sys(CfgKey,CfgValue) VALUES ('K',';1,2,0,2;3,0,0,5')");
    addDict("规则", "K", "赠品", "MultiGoodsCount", 1);
    TRulePage page("规则");
    EXPECT_EQ(find<QLineEdit>(page, "edt_K")->text().toStdString(), "G0001黑色(2),G0003(5)");
    ScriptedInteraction ui;
    std::vector<std::string> ticked;
    // The picker opens with the stored goods ticked and their counts filled, which ticked records.
    ui.OnModal([&](QDialog &dialog) {
        auto *table = dialog.findChild<QTableWidget *>("tblGoods");
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->item(row, 0)->checkState() == Qt::Checked)
                ticked.push_back(table->item(row, 1)->text().toStdString() + table->item(row, 3)->text().toStdString() + "×" +
                                 table->item(row, 4)->text().toStdString());
        // While the dialog is open the hand-over rows are in the table for this client.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM G_sys_FilterGoods"), "2");
        table->item(0, 4)->setText("x"); // a bad count keeps the dialog open
        for (int row = 0; row < table->rowCount(); ++row)
            table->item(row, 0)->setCheckState(row == 0 ? Qt::Checked : Qt::Unchecked);
        QTest::mouseClick(dialog.findChild<QPushButton *>("btnOK"), Qt::LeftButton);
        // The bad count is reported in the hint label rather than a message box, and the result
        // stays Rejected until Cancel.
        EXPECT_EQ(dialog.findChild<QLabel *>("lblHint")->text().toStdString(), "数量必须是数字，请重新输入");
        EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
        QTest::mouseClick(dialog.findChild<QPushButton *>("btnCancel"), Qt::LeftButton);
        return dialog.result();
    });
    QTest::mouseClick(find<QPushButton>(page, "btn_K"), Qt::LeftButton);
    EXPECT_EQ(ticked, (std::vector<std::string>{"G0001黑色×2", "G0003×5"}));
    EXPECT_EQ(page.Items()[0]->Value(), ";1,2,0,2;3,0,0,5"); // cancelled: unchanged
    // The hand-over rows are removed again once the picker closes, cancel included.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM G_sys_FilterGoods"), "0");
}

TEST_F(RulePageTest, ChecksStopInPageOrderWithTheirMessagesAndSaveNothing)
{
    // One kind, with the message its empty value gives.
    struct Case
    {
        std::string kind;
        std::string message;
    } cases[] = {
        {"Goods", "请选择货品！"},
        {"MultiGoodsCount", "请选择货品并且输入有效的数量！"},
        {"GoodsNature", "数量上限的值不能为空！"},
        {"MultiGoodsAttr", "请选择货品属性！"},
        {"WithCount", "请选择判断方式！"},
        {"MultiShop", "请选择店铺！"},
        {"MultiWarehouse", "请选择仓库！"},
        {"MultiLogistic", "请选择物流方式！"},
        {"MultiTradeFlag", "请选择指定订单标记！"},
        {"MultiGoodsFlag", "请选择指定货品标记！"},
        {"MultiCustomerFlag", "请选择客户标记！"},
        {"MultiProvider", "请选择指定供应商！"},
        {"MultiCustomerClass", "请选择客户分类！"},
        {"MultiTradeFrom", "请选择订单来源！"},
        {"MultiTradeType", "请选择订单类型！"},
        {"MultiChargeType", "请选择结算方式！"},
        {"MultiInvoiceKind", "请选择开票方式！"},
        {"MultiSplitOrMerge", "请选择拆分合并方式！"},
        {"MultiTotalReceivable", "请输入有效的金额！"},
        {"MultiPlatGoodsType", "请选择平台货品分类！"},
    };
    // For each kind, First is a ticked switch, K is the empty item under test, and Later is an
    // empty Goods item after it. The save stops at K with K's message alone, so Later is never
    // checked and First is not written.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        exec("DELETE FROM G_Cfg_Dict");
        clearNotices();
        addDict("规则", "First", "开关", "WithCheck", 1);
        addDict("规则", "K", "数量上限", c.kind, 2);
        addDict("规则", "Later", "后面", "Goods", 3);
        TRulePage page("规则");
        ASSERT_TRUE(page.LoadErrors().empty());
        find<QCheckBox>(page, "chk_First")->setChecked(true);
        EXPECT_FALSE(page.SaveRules());
        ASSERT_EQ(noticeTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(notices()[0].kind, 9);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM G_Cfg_Sys WHERE CfgKey='First'"), "0");
    }

    exec("DELETE FROM G_Cfg_Dict");
    clearNotices();
    addDict("规则", "K", "单量", "WithCount", 1);
    addDict("规则", "N", "重量", "Normal", 2, "number");
    addDict("规则", "R", "备注", "Normal", 3, "required");
    addDict("规则", "M", "金额", "MultiTotalReceivable", 4);
    TRulePage page("规则");
    // Each SaveRules stops at the first failing item and adds one notice. K has a mode but no
    // number; then N, marked 'number', is empty; then R, marked 'required', is empty; last, M's
    // minimum 9 exceeds its maximum 1.
    find<QComboBox>(page, "cbb_K")->setCurrentText("=");
    EXPECT_FALSE(page.SaveRules());
    QTest::keyClicks(find<QLineEdit>(page, "edt_K"), "3");
    EXPECT_FALSE(page.SaveRules());
    QTest::keyClicks(find<QLineEdit>(page, "edt_N"), "1.5");
    EXPECT_FALSE(page.SaveRules());
    QTest::keyClicks(find<QLineEdit>(page, "edt_R"), "x");
    QTest::keyClicks(find<QLineEdit>(page, "edtMin_M"), "9");
    QTest::keyClicks(find<QLineEdit>(page, "edtMax_M"), "1");
    EXPECT_FALSE(page.SaveRules());
    EXPECT_EQ(noticeTexts(), (std::vector<std::string>{"单量的值不能为空且必须为数字！", "重量的值不能为空且必须为数字！",
                                                       "备注的值不能为空！", "最小金额不能大于最大金额！"}));
    // None of the four refused saves wrote any setting.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM G_Cfg_Sys"), "0");
}

TEST_F(RulePageTest, GoodsAttributeSplitEntriesAskForAttributeThenMode)
{
    addDict("规则", "K", "属性拆分", "GoodsNature", 1);
    TRulePage page("规则");
    ScriptedInteraction ui;
    // Add with no attribute, and then with no mode, each show a message; only the third Add, with
    // both chosen, adds a row.
    QTest::mouseClick(find<QPushButton>(page, "btnAdd_K"), Qt::LeftButton);
    find<QComboBox>(page, "TGoodsNatureRule_AAttr")->setCurrentText("序列号管理");
    QTest::mouseClick(find<QPushButton>(page, "btnAdd_K"), Qt::LeftButton);
    find<QComboBox>(page, "TGoodsNatureRule_ASplitType")->setCurrentText("大件");
    QTest::mouseClick(find<QPushButton>(page, "btnAdd_K"), Qt::LeftButton);
    EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"请选择属性！", "请选择方式！"}));
    auto *list = find<QListWidget>(page, "lv_K");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text().toStdString(), "属性：序列号管理 方式：大件");
    // 序列号管理 is stored as bSN, with the unticked complete-split box as 0.
    EXPECT_EQ(page.Items()[0]->Value(), ";bSN,大件,0");
}

TEST(SplitStrategyCheck, StopsInTheStatedOrder)
{
    using Values = std::map<std::string, std::string>;
    // The first check to fail decides the message, in the order weight, count, spec count, volume,
    // amount. Empty, -1 and 0 pass. 'abc,5' fails on the weight before count 'x' is read, and
    // '2.5,' fails on its missing total. '2.5，10' passes with a full-width comma, so the stop
    // moves to count '1.5,3'. '1,50,5' fails because the minimum 50 exceeds the maximum 5, while
    // '0,x' for the spec count passes.
    const std::pair<Values, std::string> cases[] = {
        {{}, ""},
        {{{"SplitTradeByGoodsWeight", "-1"}, {"SplitTradeByGoodsCount", "0"}, {"SplitTradeByGoodsVol", ""}}, ""},
        {{{"SplitTradeByGoodsWeight", "abc,5"}, {"SplitTradeByGoodsCount", "x"}}, "请输入有效的重量！"},
        {{{"SplitTradeByGoodsWeight", "2.5,"}, {"SplitTradeByGoodsCount", "x"}}, "请输入有效的总重量！"},
        {{{"SplitTradeByGoodsWeight", "2.5，10"}, {"SplitTradeByGoodsCount", "1.5,3"}}, "请输入有效的数量！"},
        {{{"SplitTradeByGoodsCount", "2,-3"}}, "请输入有效的总数量！"},
        {{{"SplitTradeByGoodsCount", "2,3"}, {"bLimitGoodsSpecCount", "1,"}, {"SplitTradeByGoodsVol", "x"}},
         "请输入有效的数量！"},
        {{{"bLimitGoodsSpecCount", "1,4"}, {"SplitTradeByGoodsVol", "-1.5"}}, "请输入有效的体积！"},
        {{{"SplitTradeByGoodsVol", "0.5"}, {"bStopPurchaseCHKbyAllTotal", "1,a,5"}}, "请输入有效的金额！"},
        {{{"bStopPurchaseCHKbyAllTotal", "1,50,5"}}, "最小金额不能大于最大金额！"},
        {{{"bStopPurchaseCHKbyAllTotal", "1,5,50"}, {"bLimitGoodsSpecCount", "0,x"}}, ""},
    };
    // .second is the message; an empty one means every check passed.
    for (const auto &[values, message] : cases)
        EXPECT_EQ(CheckSplitStrategy(values).second, message);
}

TEST_F(RulePageTest, SplitStrategyCheckRunsOnThePageAfterTheItems)
{
    addDict("拆单策略", "SplitTradeByGoodsWeight", "按重量拆分", "Normal", 1);
    addDict("拆单策略", "SplitTradeByGoodsVol", "按体积拆分", "Normal", 2);
    TRulePage page("拆单策略");
    // Weight 500 alone fails for want of a total. After ',8000' is typed the weight reads
    // '500,8000' and the stop moves to volume 'abc'. A volume of 2 lets the save through, storing
    // the weight as typed.
    QTest::keyClicks(find<QLineEdit>(page, "edt_SplitTradeByGoodsWeight"), "500");
    QTest::keyClicks(find<QLineEdit>(page, "edt_SplitTradeByGoodsVol"), "abc");
    EXPECT_FALSE(page.SaveRules());
    QTest::keyClicks(find<QLineEdit>(page, "edt_SplitTradeByGoodsWeight"), ",8000");
    EXPECT_FALSE(page.SaveRules());
    find<QLineEdit>(page, "edt_SplitTradeByGoodsVol")->setText("2");
    EXPECT_TRUE(page.SaveRules());
    EXPECT_EQ(noticeTexts(), (std::vector<std::string>{"请输入有效的总重量！", "请输入有效的体积！"}));
    EXPECT_EQ(ReadCfgSys("SplitTradeByGoodsWeight"), "500,8000");
}

TEST_F(RulePageTest, BatchGroupsWriteTheRuleRowAndItsDetailsInOneBatch)
{
    // Reserved5 '3' caps the table at three groups.
    addDict("拆单策略", "SplitTradeByGoodsPerCountGroup", "批量拆分", "GoodsCountBatch", 1, "", "3");
    {
        TRulePage page("拆单策略");
        ScriptedInteraction ui;
        // This kind turns each picked goods into a group row of its own, so two rows come from one
        // pick.
        ui.OnModal(pickGoods({{"G0002", "", "6"}, {"G0003", "", "2"}}));
        QTest::mouseClick(find<QPushButton>(page, "btnAdd_SplitTradeByGoodsPerCountGroup"), Qt::LeftButton);
        auto *table = find<QTableWidget>(page, "tbl_SplitTradeByGoodsPerCountGroup");
        ASSERT_EQ(table->rowCount(), 2);
        EXPECT_EQ(table->item(0, 0)->text().toStdString(), "G0002(6)");

        // Bad priorities stop saving with their messages, in order, and write nothing.
        const std::pair<const char *, const char *> bad[] = {
            {"x", "优先级必须为数字！"}, {"-1", "优先级不能为负数！"}, {"3", "优先级不允许重复！"}};
        // Row 1 holds priority 3, so row 0's last value '3' duplicates it; 'x' and '-1' are
        // refused earlier, for their form and sign.
        table->item(1, 1)->setText("3");
        for (const auto &[pri, message] : bad) {
            clearNotices();
            table->item(0, 1)->setText(pri);
            EXPECT_FALSE(page.SaveRules());
            EXPECT_EQ(noticeTexts(), std::vector<std::string>{message});
        }
        // None of the refused saves wrote a rule row.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM G_Cfg_SysRule"), "0");

        table->item(0, 1)->setText("5");
        clearNotices();
        EXPECT_TRUE(page.SaveRules());
        EXPECT_TRUE(noticeTexts().empty());
    }
    const std::string ruleId = scalar("SELECT RecID FROM G_Cfg_SysRule WHERE RuleType='SplitTrade' AND "
                                      "RuleKey='SplitTradeByGoodsPerCountGroup'");
    ASSERT_FALSE(ruleId.empty());
    // Details point at the rule row through BillID and are ordered by Pri: G0003 with priority 3
    // comes before G0002 with 5.
    Dataset details = rows("SELECT BillID,RuleValue,Pri FROM G_Cfg_SysRuleExtDetail WHERE RuleType='SplitTrade' AND "
                           "RuleKey='SplitTradeByGoodsPerCountGroup' ORDER BY Pri");
    ASSERT_EQ(details.RecordCount(), 2);
    details.First();
    EXPECT_EQ(details.FieldByName("BillID").AsString(), ruleId);
    EXPECT_EQ(details.FieldByName("RuleValue").AsString(), ";3,0,0,2");
    EXPECT_EQ(details.FieldByName("Pri").AsInteger(), 3);
    details.Next();
    EXPECT_EQ(details.FieldByName("RuleValue").AsString(), ";2,0,0,6");

    // Reloaded in priority order; a change replaces the details under the same rule row.
    TRulePage page("拆单策略");
    // The reloaded table is sorted by priority, so row 0 is G0003. Deleting it and giving G0002
    // priority 1 replaces the detail rows, while the rule row stays single.
    auto *table = find<QTableWidget>(page, "tbl_SplitTradeByGoodsPerCountGroup");
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, 0)->text().toStdString(), "G0003(2)");
    EXPECT_EQ(table->item(0, 1)->text().toStdString(), "3");
    table->setCurrentCell(0, 0);
    QTest::mouseClick(find<QPushButton>(page, "btnDel_SplitTradeByGoodsPerCountGroup"), Qt::LeftButton);
    table->item(0, 1)->setText("1");
    EXPECT_TRUE(page.SaveRules());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM G_Cfg_SysRule"), "1");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(BillID,'/',RuleValue,'/',Pri)) FROM G_Cfg_SysRuleExtDetail"),
              ruleId + "/;2,0,0,6/1");

    // At most three groups here: a fourth and fifth are refused.
    ScriptedInteraction ui;
    // Each picked goods asks for a row of its own, and the table stops at its cap with one
    // message.
    ui.OnModal(pickGoods({{"G0001", "白色", "1"}, {"G0001", "黑色", "1"}, {"G0003", "", "1"}}));
    QTest::mouseClick(find<QPushButton>(page, "btnAdd_SplitTradeByGoodsPerCountGroup"), Qt::LeftButton);
    EXPECT_EQ(table->rowCount(), 3);
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"最多支持3行"});
}

TEST_F(RulePageTest, BatchSaveStagesTheGroupsGoodsForTheClientAndClearsThemAfterwards)
{
    addDict("拆单策略", "SplitTradeByGoodsPerCountGroup", "批量拆分", "GoodsCountBatchMulti", 1);
    // The save empties the working list again, so a trigger keeps a copy of what it staged.
    exec("CREATE TABLE staged_audit (RecID BIGINT AUTO_INCREMENT PRIMARY KEY, ClientID BIGINT, Param1 VARCHAR(500), "
         "Param8 VARCHAR(500), Param2 VARCHAR(500))");
    // Copies every row inserted into the working list, with its client and parameters.
    exec("CREATE TRIGGER tr_staged_audit AFTER INSERT ON client_globalbillidlist FOR EACH ROW "
         "INSERT INTO staged_audit(ClientID,Param1,Param8,Param2) VALUES (NEW.ClientID,NEW.Param1,NEW.Param8,NEW.Param2)");
    // The second seed row below uses this id with '0' appended (7 becomes 70), so it belongs to a
    // different client.
    const std::string client = std::to_string(ClientID());
    // An earlier working row of this client, and one of another client that must stay.
    exec("INSERT INTO client_globalbillidlist(ClientID,Param1,Param2) VALUES (" + client + ",'旧','行'),(" + client +
         "0,'别的','客户端')");
    // Clears the copies of the two seed rows, so only the save's staging is counted.
    exec("DELETE FROM staged_audit");

    TRulePage page("拆单策略");
    {
        ScriptedInteraction ui;
        // This kind makes one row per pick, holding every goods of that pick.
        ui.OnModal(pickGoods({{"G0002", "", "1"}, {"G0003", "", "2"}}));
        QTest::mouseClick(find<QPushButton>(page, "btnAdd_SplitTradeByGoodsPerCountGroup"), Qt::LeftButton);
        ui.OnModal(pickGoods({{"G0001", "黑色", "4"}, {"G0003", "", "1"}}));
        QTest::mouseClick(find<QPushButton>(page, "btnAdd_SplitTradeByGoodsPerCountGroup"), Qt::LeftButton);
    }
    auto *table = find<QTableWidget>(page, "tbl_SplitTradeByGoodsPerCountGroup");
    ASSERT_EQ(table->rowCount(), 2);
    // The priorities are 7 and 0; 0 is accepted, unlike a negative priority.
    table->item(0, 1)->setText("7");
    table->item(1, 1)->setText("0");
    ASSERT_TRUE(page.SaveRules());
    EXPECT_TRUE(noticeTexts().empty());

    // Line on the page / priority / "<goods>,<spec>,<bFit>,<count>" per goods of each group.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT_WS('/',ClientID,Param1,Param8,Param2) ORDER BY RecID SEPARATOR ' ') "
                     "FROM staged_audit"),
              client + "/1/7/2,0,0,1 " + client + "/1/7/3,0,0,2 " + client + "/2/0/1,2,0,4 " + client + "/2/0/3,0,0,1");
    // The save removed this client's old row and its own staged rows, leaving only the other
    // client's row.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(ClientID,'/',Param1)) FROM client_globalbillidlist"),
              client + "0/别的");
    // Sorted by Pri: the priority-0 group of goods 1 spec 2 and goods 3 comes first, then the
    // priority-7 group.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(RuleValue,'/',Pri) ORDER BY Pri) FROM G_Cfg_SysRuleExtDetail"),
              ";1,2,0,4;3,0,0,1/0,;2,0,0,1;3,0,0,2/7");

    // Saving the changed rule stages the groups as they are now (reloaded by priority, the group
    // of priority 7 is the only line left).
    exec("DELETE FROM staged_audit");
    table->setCurrentCell(0, 0);
    QTest::mouseClick(find<QPushButton>(page, "btnDel_SplitTradeByGoodsPerCountGroup"), Qt::LeftButton);
    ASSERT_TRUE(page.SaveRules());
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT_WS('/',Param1,Param8,Param2) ORDER BY RecID SEPARATOR ' ') "
                     "FROM staged_audit"),
              "1/7/2,0,0,1 1/7/3,0,0,2");
    // The staged rows are gone again after this save, and one detail row remains.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM client_globalbillidlist WHERE ClientID = " + client), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM G_Cfg_SysRuleExtDetail"), "1");
}

TEST_F(RulePageTest, BatchSaveFailsAsAWholeWhereverTheServerRefusesIt)
{
    addDict("拆单策略", "SplitTradeByGoodsPerCountGroup", "批量拆分", "GoodsCountBatchMulti", 1);
    // The row of client 0 must survive every refused save below.
    exec("INSERT INTO client_globalbillidlist(ClientID,Param1) VALUES (0,'别的客户端')");
    TRulePage page("拆单策略");
    ScriptedInteraction ui;
    ui.OnModal(pickGoods({{"G0002", "", "1"}, {"G0003", "", "2"}}));
    QTest::mouseClick(find<QPushButton>(page, "btnAdd_SplitTradeByGoodsPerCountGroup"), Qt::LeftButton);
    auto *table = find<QTableWidget>(page, "tbl_SplitTradeByGoodsPerCountGroup");
    ASSERT_EQ(table->rowCount(), 1); // one group of both goods
    table->item(0, 1)->setText("2");
    auto *item = dynamic_cast<TGoodsCountBatchRuleBase *>(page.Items()[0].get());
    ASSERT_NE(item, nullptr);
    // For client 42 the batch clears and restages the client's working rows, inserts the rule row,
    // then inserts the details bound to it through @RuleRecID from LAST_INSERT_ID().
    const std::string sql = item->SaveSql(0, 42);
    EXPECT_EQ(sql.rfind("delete from client_globalbillidlist where ClientID = 42;INSERT INTO client_globalbillidlist"
                        "(ClientID,Param1,Param8,Param2)Values(42,'1','2','2,0,0,1'),(42,'1','2','3,0,0,2');insert into "
                        "G_Cfg_SysRule",
                        0),
              0u);
    EXPECT_NE(sql.find("SET @RuleRecID = LAST_INSERT_ID();INSERT INTO G_Cfg_SysRuleExtDetail (BillID,RuleType,RuleKey,"
                       "RuleValue,pri)Values(@RuleRecID,'SplitTrade','SplitTradeByGoodsPerCountGroup',';2,0,0,1;3,0,0,2',2)"),
              std::string::npos);

    // The server refuses the staging, the rule row, the detail rows or the final clean-up in turn.
    const std::pair<const char *, const char *> refusals[] = {
        {"ALTER TABLE client_globalbillidlist ADD CONSTRAINT CK_Refuse CHECK (Param2 <> '3,0,0,2')",
         "ALTER TABLE client_globalbillidlist DROP CONSTRAINT CK_Refuse"},
        {"ALTER TABLE G_Cfg_SysRule ADD CONSTRAINT CK_Refuse CHECK (RuleValue <> '1')",
         "ALTER TABLE G_Cfg_SysRule DROP CONSTRAINT CK_Refuse"},
        {"ALTER TABLE G_Cfg_SysRuleExtDetail ADD CONSTRAINT CK_Refuse CHECK (Pri < 2)",
         "ALTER TABLE G_Cfg_SysRuleExtDetail DROP CONSTRAINT CK_Refuse"},
        {"CREATE TRIGGER tr_refuse BEFORE DELETE ON client_globalbillidlist FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'",
         "DROP TRIGGER tr_refuse"},
    };
    // Each refusal breaks one statement of the batch in turn: staging goods 3, the rule row with
    // value 1, the detail of priority 2, and the delete that clears the staging. SaveRules throws
    // OrvaError. With the refusal lifted, the working list, rule and detail tables are as before,
    // so the batch is undone as a whole.
    for (const auto &[refuse, allow] : refusals) {
        SCOPED_TRACE(refuse);
        exec(refuse);
        EXPECT_THROW(page.SaveRules(), OrvaError);
        exec(allow);
        EXPECT_EQ(scalar("SELECT GROUP_CONCAT(Param1) FROM client_globalbillidlist"), "别的客户端");
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM G_Cfg_SysRule"), "0");
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM G_Cfg_SysRuleExtDetail"), "0");
    }
    // A duplicate priority is refused before anything is sent.
    ui.OnModal(pickGoods({{"G0001", "白色", "3"}}));
    QTest::mouseClick(find<QPushButton>(page, "btnAdd_SplitTradeByGoodsPerCountGroup"), Qt::LeftButton);
    // Row 1 gets priority 2 like row 0, so the check stops before any statement is sent: the
    // working list still holds one row and no rule row exists.
    table->item(1, 1)->setText("2");
    EXPECT_FALSE(page.SaveRules());
    EXPECT_EQ(noticeTexts(), std::vector<std::string>{"优先级不允许重复！"});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM client_globalbillidlist"), "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM G_Cfg_SysRule"), "0");

    // Nothing refused: the rule and its groups are written and the working list is left as found.
    table->item(1, 1)->setText("1");
    // G0001 in white is goods 1 spec 1, saved with count 3 at priority 1, ahead of the group of
    // priority 2.
    ASSERT_TRUE(page.SaveRules());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM G_Cfg_SysRule"), "1");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(RuleValue,'/',Pri) ORDER BY Pri) FROM G_Cfg_SysRuleExtDetail"),
              ";1,1,0,3/1,;2,0,0,1;3,0,0,2/2");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(Param1) FROM client_globalbillidlist"), "别的客户端");

    // A refused change of the saved rule keeps its groups as they were.
    table->item(0, 1)->setText("5");
    // Priority 5 breaks the new constraint, so the save throws and the stored groups and the
    // working list stay as they were.
    exec("ALTER TABLE G_Cfg_SysRuleExtDetail ADD CONSTRAINT CK_Refuse CHECK (Pri < 5)");
    EXPECT_THROW(page.SaveRules(), OrvaError);
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(RuleValue,'/',Pri) ORDER BY Pri) FROM G_Cfg_SysRuleExtDetail"),
              ";1,1,0,3/1,;2,0,0,1;3,0,0,2/2");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(Param1) FROM client_globalbillidlist"), "别的客户端");
}

} // namespace
} // namespace orva::test
