/*
 * Drives the trade status check form and its editor through a host fixture and a
 * ScriptedInteraction, checking what each action writes to G_Cfg_Sys, to g_cfg_Statuschklog, to
 * the form's lists and to the host's table cache. Each test seeds rows with exec, opens the form
 * through queryMenuForm, and queues the answers, files and editor scripts the interaction will
 * hand out. It then clicks buttons by object name and reads results back through scalar, rows and
 * the fixture helpers. Settings are keyed as a platform prefix followed by a setting name, so one
 * strategy is a block of keys sharing a prefix. An editor script must be registered before the
 * click that opens the editor modally.
 */
#include "traderules/form_tradestatuschk.h"
#include "traderules/form_tradestatuschkedit.h"
#include "traderules/tradestatuschkstore.h"

#include "controls/qmadvanceddbcombobox.h"
#include "listview/commonlistview.h"

#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include "orva/dataset.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTemporaryDir>
#include <QTreeView>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

namespace orva::test {
namespace {

using Texts = std::vector<std::string>;

// The eleven settings a refund strategy stores under each platform prefix; the first test expects
// every one of them written, so three platforms give the 33 rows counted there.
const Texts kRefundSettings = {"bTBStatusCHK1", "bTBStatusCHK2", "bTBStatusCHK3", "bTBStatusCHK4",
                               "bTBStatusCHK5", "bTBStatusCHK6", "bTradeCheckRefundFreeze",
                               "bRefundOnlyCheckAPITrade", "RefTradeFlag", "bProRefundHint",
                               "bTradeGoodsRefundMark"};

// ASSERT_NE in a void helper only returns from the helper, so a missing button is recorded as a
// failure while the caller goes on.
void Click(QWidget &form, const char *button)
{
    auto *push = form.findChild<QPushButton *>(button);
    ASSERT_NE(push, nullptr) << button;
    QTest::mouseClick(push, Qt::LeftButton);
}

// Sets the state directly instead of clicking, so the box ends in the wanted state whatever it
// held before; on defaults to checking.
void Check(QWidget &form, const char *box, bool on = true)
{
    auto *check = form.findChild<QCheckBox *>(box);
    ASSERT_NE(check, nullptr) << box;
    check->setChecked(on);
}

// Every test below starts with a fresh scripted interaction and three record flags: ids 5 and 6 of
// FlagType 2, id 7 of FlagType 1.
class TradeStatusChkTest : public HostFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first so exec has its database.
        HostFixture::SetUp();
        // Constructing the double makes it the active interaction, so every message, modal and
        // file dialog the forms raise in this test is recorded here.
        m_interaction = std::make_unique<ScriptedInteraction>();
        // The flags exist before any form opens, so ChooseFlag can find id 5 or 6 in the editor's
        // flag box.
        exec("insert into G_Cfg_RecordFlag(FlagID,FlagType,FlagName) values (5,2,'退款冻结'),(6,2,'地址变更'),"
             "(7,1,'货品标记')");
    }
    void TearDown() override
    {
        // Destroying the double hands the active interaction back to the one it replaced; it
        // happens before the base teardown, the reverse of SetUp's order.
        m_interaction.reset();
        HostFixture::TearDown();
    }

    TForm_TradeStatusCHK *Open()
    {
        // EXPECT rather than ASSERT, because this helper returns a value; a wrong form still
        // yields nullptr, which every caller asserts on.
        auto *form = dynamic_cast<TForm_TradeStatusCHK *>(queryMenuForm(2050));
        EXPECT_NE(form, nullptr);
        return form;
    }
    // The list's rows as "条件|平台类型|检测节点|处理方式".
    static Texts Rows(TForm_TradeStatusCHK &form)
    {
        Texts rows;
        // One string per row in list order, so tests compare order as well as content; the node
        // and handling texts carry their own leading space, hence the blank after each bar in
        // expected rows.
        for (int row = 0; row < form.List().RowCount(); ++row)
            rows.push_back(form.List().CellText(row, "KindName") + "|" + form.List().CellText(row, "PlatformName") + "|"
                           + form.List().CellText(row, "NodeText") + "|" + form.List().CellText(row, "HandlingText"));
        return rows;
    }
    // Selects the rows of the platform names of one kind, as a user with Ctrl held.
    static void Select(TForm_TradeStatusCHK &form, const std::vector<std::pair<std::string, std::string>> &kindAndPlatform)
    {
        auto *view = form.findChild<QTreeView *>("lvStatusChk");
        // Cleared first so each call sets the whole selection, which btnEdit and btnDelete then
        // read.
        view->clearSelection();
        for (const auto &[kind, platform] : kindAndPlatform) {
            bool found = false;
            // Rows are matched by their shown kind and platform texts and the first match ends the
            // search; a pair not in the list fails the ASSERT, which returns from Select before
            // later pairs are selected.
            for (int row = 0; row < form.List().RowCount() && !found; ++row) {
                if (form.List().CellText(row, "KindName") != kind || form.List().CellText(row, "PlatformName") != platform)
                    continue;
                view->selectionModel()->select(view->model()->index(row, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
                found = true;
            }
            ASSERT_TRUE(found) << kind << " " << platform;
        }
    }
    // Answers the next editor: `fill` sets it up, then "保存[&S]"; an editor still open is cancelled.
    void ScriptEditor(std::function<void(TForm_TradeStatusCHKEdit &)> fill, bool *keptOpen = nullptr)
    {
        // The handler runs when the form opens the editor modally and stays registered, answering
        // every later editor too; keptOpen is captured by value as a pointer, so the bool must
        // live until the click returns.
        m_interaction->OnModal([=](QDialog &dialog) {
            auto *editor = dynamic_cast<TForm_TradeStatusCHKEdit *>(&dialog);
            EXPECT_NE(editor, nullptr);
            // A dialog of another type is rejected untouched rather than filled.
            if (!editor)
                return int(QDialog::Rejected);
            fill(*editor);
            Click(dialog, "btnSave");
            // The dialog is still visible after btnSave only when a check refused the save or a
            // question was answered No; this is read before the reject below hides it.
            if (keptOpen)
                *keptOpen = dialog.isVisible();
            if (dialog.isVisible())
                dialog.reject();
            // Accepted when the save closed the dialog, Rejected after the reject above.
            return dialog.result();
        });
    }
    static void ChoosePlatforms(TForm_TradeStatusCHKEdit &editor, const std::string &keys)
    {
        // keys is a comma list of platform keys such as "1,2,3"; SetKeyValue must report success
        // or the test fails here.
        ASSERT_TRUE(editor.findChild<TQmAdvancedDBComboBox *>("cbbPlatform")->SetKeyValue(keys));
    }
    static void ChooseFlag(TForm_TradeStatusCHKEdit &editor, long long flagId)
    {
        auto *box = editor.findChild<QComboBox *>("cbbTradeFlag");
        // The flag is looked up by the id held as item data, not by position; an id the box lacks
        // gives -1 and fails.
        const int index = box->findData(flagId);
        ASSERT_GE(index, 0) << flagId;
        box->setCurrentIndex(index);
    }
    std::string Value(const std::string &key)
    {
        return scalar("select IFNULL((select CfgValue from G_Cfg_Sys where CfgKey = '" + key + "'),'<none>')");
    }
    Texts Logs()
    {
        Texts texts;
        // RecID order is the order the rows were written; each row's operator is checked against
        // the session as it is read.
        Dataset ds = rows("select LogDetail,Operator from g_cfg_Statuschklog order by RecID");
        for (ds.First(); !ds.Eof(); ds.Next()) {
            EXPECT_EQ(ds.FieldByName("Operator").AsString(), session().operatorName);
            texts.push_back(ds.FieldByName("LogDetail").AsString());
        }
        return texts;
    }
    std::string CachedValue(const std::string &key)
    {
        // Reads through the host's table cache rather than the database, so a test sees whether
        // the form refreshed the cache after writing; the tests expect an empty string for a key
        // the cache lacks.
        return tableCache().LookupValue("G_Cfg_Sys", "CfgKey", key, "CfgValue");
    }

    // Owned by the fixture so it outlives every form a test opens.
    std::unique_ptr<ScriptedInteraction> m_interaction;
};

// The refund kind saved for three platforms: one block of the eleven refund keys per platform
// prefix, one log row per platform with the texts the list shows, the list and the host's cache
// following.
TEST_F(TradeStatusChkTest, RefundForThreePlatformsWritesThreeBlocksAndThreeLogRows)
{
    TForm_TradeStatusCHK *form = Open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->List().RowCount(), 0);
    // Read before and after the save to show the cache follows the table.
    EXPECT_EQ(CachedValue("1bTBStatusCHK1"), "");
    // Registered before btnNew, whose click opens the editor modally and is answered by this
    // script.
    ScriptEditor([](TForm_TradeStatusCHKEdit &editor) {
        EXPECT_EQ(editor.windowTitle().toStdString(), "新建状态检测");
        EXPECT_EQ(editor.Kind(), StatusChkKind::Refund);
        ChoosePlatforms(editor, "1,2,3");
        Check(editor, "chkNode1");
        Check(editor, "chkNode3");
        Check(editor, "chkFreeze");
        Check(editor, "chkGoodsRefundMark");
        ChooseFlag(editor, 5);
    });
    Click(*form, "btnNew");
    // No message at all: with a node checked and a valid flag, the save asks nothing and reports
    // nothing.
    EXPECT_TRUE(m_interaction->MessageTexts().empty());

    // 3 platforms × 11 refund settings = 33 rows, and nothing else written.
    EXPECT_EQ(scalar("select count(*) from G_Cfg_Sys"), "33");
    for (const char *prefix : {"1", "2", "3"}) {
        SCOPED_TRACE(prefix);
        for (const std::string &setting : kRefundSettings) {
            // Checked boxes give '1' (nodes 1 and 3, freeze, goods refund mark), RefTradeFlag
            // holds the chosen flag id 5, and every other refund setting is written as '0' rather
            // than left out.
            const std::string expected = setting == "RefTradeFlag" ? "5"
                                         : setting == "bTBStatusCHK1" || setting == "bTBStatusCHK3"
                                                 || setting == "bTradeCheckRefundFreeze"
                                                 || setting == "bTradeGoodsRefundMark"
                                             ? "1"
                                             : "0";
            EXPECT_EQ(Value(prefix + setting), expected) << setting;
        }
    }
    // Each checked item is preceded by a comma inside 检测节点(...) and 处理方式(...); the flag appears by
    // its name 退款冻结.
    const std::string texts = "：编辑退款状态检测策略  检测节点(,订单审核,单据打印,发货确认) 处理方式(,自动冻结,自动标记(退款冻结),货品自动标记退款)";
    // One log row per platform, in key order 1,2,3, each led by the platform name.
    EXPECT_EQ(Logs(), (Texts{"淘宝" + texts, "天猫" + texts, "京东" + texts}));
    EXPECT_EQ(Rows(*form), (Texts{"退款状态检测|淘宝| 检测节点(,订单审核,单据打印,发货确认)| 处理方式(,自动冻结,自动标记(退款冻结),货品自动标记退款)",
                                  "退款状态检测|天猫| 检测节点(,订单审核,单据打印,发货确认)| 处理方式(,自动冻结,自动标记(退款冻结),货品自动标记退款)",
                                  "退款状态检测|京东| 检测节点(,订单审核,单据打印,发货确认)| 处理方式(,自动冻结,自动标记(退款冻结),货品自动标记退款)"}));
    // The log tab shows the three new rows without the form being reopened.
    EXPECT_EQ(form->LogList().RowCount(), 3);
    EXPECT_EQ(CachedValue("1bTBStatusCHK1"), "1");
}

// A server refusing the third platform's key rolls the whole save back: the first two platforms
// keep what they had, no log row is written, the editor stays open with the server's text.
TEST_F(TradeStatusChkTest, AFailureOnTheThirdPlatformLeavesAllUnchanged)
{
    // Prior values for platform 1, so the test shows the save is undone, not merely stopped: both
    // keep what they had.
    exec("insert into G_Cfg_Sys(CfgKey,CfgValue) values ('1bTBStatusCHK1','0'),('1bTradeCheckRefundFreeze','1')");
    // The trigger fails only the insert of platform 3's first key, so the failure comes partway
    // through the save.
    exec("CREATE TRIGGER refuse_third BEFORE INSERT ON G_Cfg_Sys FOR EACH ROW BEGIN "
         "IF NEW.CfgKey = '3bTBStatusCHK1' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'third refused'; END IF; END");
    TForm_TradeStatusCHK *form = Open();
    ASSERT_NE(form, nullptr);
    bool keptOpen = false;
    ScriptEditor(
        [](TForm_TradeStatusCHKEdit &editor) {
            ChoosePlatforms(editor, "1,2,3");
            Check(editor, "chkNode2");
        },
        &keptOpen);
    Click(*form, "btnNew");
    // A failed save keeps the editor open and shows the server's text once.
    EXPECT_TRUE(keptOpen);
    ASSERT_EQ(m_interaction->MessageTexts().size(), 1u);
    EXPECT_NE(m_interaction->MessageTexts()[0].find("third refused"), std::string::npos);
    // Only the two seeded rows remain, with their old values: the writes for platforms 1 and 2
    // were undone too.
    EXPECT_EQ(scalar("select group_concat(CfgKey,'=',CfgValue order by CfgKey) from G_Cfg_Sys"),
              "1bTBStatusCHK1=0,1bTradeCheckRefundFreeze=1");
    EXPECT_EQ(scalar("select count(*) from g_cfg_Statuschklog"), "0");
}

// Without a check node the editor asks first: "no" writes nothing and keeps the editor, "yes" saves.
TEST_F(TradeStatusChkTest, NoNodeAsksFirstAndNoWritesNothing)
{
    TForm_TradeStatusCHK *form = Open();
    ASSERT_NE(form, nullptr);
    bool keptOpen = false;
    // Platform 0 is the default strategy; no node is checked.
    ScriptEditor([](TForm_TradeStatusCHKEdit &editor) { ChoosePlatforms(editor, "0"); }, &keptOpen);
    // The queued No answers the warning, raised before any write.
    m_interaction->QueueAnswer(MessageAnswer::No);
    Click(*form, "btnNew");
    EXPECT_TRUE(keptOpen);
    ASSERT_EQ(m_interaction->Messages().size(), 1u);
    EXPECT_EQ(m_interaction->Messages()[0].text,
              "您未勾选检测节点，系统将不会检测退款状态，发货状态，地址变更，可能导致发错货或重复发货，是否确定保存！");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_Sys"), "0");
    EXPECT_EQ(scalar("select count(*) from g_cfg_Statuschklog"), "0");

    // The same script answers the second editor, since the handler stays registered.
    m_interaction->QueueAnswer(MessageAnswer::Yes);
    Click(*form, "btnNew");
    EXPECT_FALSE(keptOpen);
    // Unchecked nodes are still written as '0' under prefix 0.
    EXPECT_EQ(Value("0bTBStatusCHK1"), "0");
    // With nothing checked the parentheses stay empty; prefix 0 logs as 默认.
    EXPECT_EQ(Logs(), (Texts{"默认：编辑退款状态检测策略  检测节点() 处理方式()"}));
}

// The checks before saving, in their order, each writing nothing.
TEST_F(TradeStatusChkTest, SavingRefusesNoPlatformAndAFlagNoLongerValid)
{
    // Built alone with no parent, to test its checks without the list form.
    TForm_TradeStatusCHKEdit editor(nullptr);
    Check(editor, "chkNode1");
    // First save with no platform chosen gives the first message.
    Click(editor, "btnSave");
    ChoosePlatforms(editor, "1");
    ChooseFlag(editor, 6);
    // Disabled after it was chosen, so the check reads the flag table at save time rather than
    // trusting the box.
    exec("update G_Cfg_RecordFlag set bBlockUp = 1 where FlagID = 6");
    Click(editor, "btnSave");
    // The platform check comes before the flag check, and each save stops at its first failure.
    EXPECT_EQ(m_interaction->MessageTexts(), (Texts{"平台类型不能为空！", "订单自动标记无效，请重新选择！"}));
    EXPECT_EQ(scalar("select count(*) from G_Cfg_Sys"), "0");
}

// The default strategy is never deleted; another is, with its log row, in one step.
TEST_F(TradeStatusChkTest, DeletingRefusesTheDefaultAndDeletesAnotherWithItsLog)
{
    // Seeds the default and 淘宝 refund strategies, a 淘宝 shipped strategy (1bShippedFreeze) and a 天猫
    // refund strategy.
    exec("insert into G_Cfg_Sys(CfgKey,CfgValue) values ('0bTBStatusCHK1','1'),('1bTBStatusCHK1','1'),"
         "('1RefTradeFlag','5'),('1bShippedFreeze','1'),('2bTBStatusCHK2','1')");
    TForm_TradeStatusCHK *form = Open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(CachedValue("1bTBStatusCHK1"), "1");
    Select(*form, {{"退款状态检测", "默认"}, {"退款状态检测", "淘宝"}});
    // A selection that includes the default is refused whole: not even the 淘宝 row is deleted.
    Click(*form, "btnDelete");
    EXPECT_EQ(m_interaction->MessageTexts(), (Texts{"默认规则不允许删除！"}));
    EXPECT_EQ(scalar("select count(*) from G_Cfg_Sys"), "5");

    Select(*form, {{"退款状态检测", "淘宝"}, {"退款状态检测", "天猫"}});
    Click(*form, "btnDelete");
    // Only refund keys go: 1RefTradeFlag and 2bTBStatusCHK2 are removed, while 1bShippedFreeze, a
    // shipped setting on the same prefix, stays.
    EXPECT_EQ(scalar("select group_concat(CfgKey order by CfgKey) from G_Cfg_Sys"), "0bTBStatusCHK1,1bShippedFreeze");
    EXPECT_EQ(Logs(), (Texts{"淘宝：删除退款状态检测策略", "天猫：删除退款状态检测策略"}));
    EXPECT_EQ(Rows(*form), (Texts{"退款状态检测|默认| 检测节点(,订单审核)| 处理方式()",
                                  "发货状态检测|淘宝| 检测节点()| 处理方式(,自动冻结)"}));
    // The cache is refreshed after the delete as well.
    EXPECT_EQ(CachedValue("1bTBStatusCHK1"), "");
}

// Several strategies are changed at once only when they are of one kind; then the editor shows
// all their platforms and the first one's values, and saves them all.
TEST_F(TradeStatusChkTest, BatchEditOnlyForOneKind)
{
    exec("insert into G_Cfg_Sys(CfgKey,CfgValue) values ('1bTBStatusCHK4','1'),('2bTBStatusCHK5','1'),"
         "('1bShippedFreeze','1')");
    TForm_TradeStatusCHK *form = Open();
    ASSERT_NE(form, nullptr);
    // A refund and a shipped strategy mixed are refused before any editor opens.
    Select(*form, {{"退款状态检测", "淘宝"}, {"发货状态检测", "淘宝"}});
    Click(*form, "btnEdit");
    EXPECT_EQ(m_interaction->MessageTexts(), (Texts{"仅支持同条件规则批量修改，请整理后重新操作！"}));
    // No modal ran, so this click needs no script.
    EXPECT_TRUE(m_interaction->ModalDialogs().empty());

    std::string platforms;
    bool kindLocked = false;
    // Captures by reference are safe here because the locals outlive the click below.
    ScriptEditor([&](TForm_TradeStatusCHKEdit &editor) {
        EXPECT_EQ(editor.windowTitle().toStdString(), "修改状态检测");
        // DelimitedKey gives the chosen keys in the same comma form SetKeyValue takes.
        platforms = editor.findChild<TQmAdvancedDBComboBox *>("cbbPlatform")->DelimitedKey();
        kindLocked = !editor.findChild<QComboBox *>("cbbKind")->isEnabled();
        // The editor shows the first selected strategy, 淘宝, which has node 4; 天猫's node 5 is not
        // shown.
        EXPECT_TRUE(editor.findChild<QCheckBox *>("chkNode4")->isChecked());
        EXPECT_FALSE(editor.findChild<QCheckBox *>("chkNode5")->isChecked());
        Check(editor, "chkNode6");
    });
    Select(*form, {{"退款状态检测", "淘宝"}, {"退款状态检测", "天猫"}});
    Click(*form, "btnEdit");
    EXPECT_EQ(platforms, "1,2");
    EXPECT_TRUE(kindLocked);
    // Both platforms get the first one's values plus node 6, so 天猫's stored node 5 becomes '0'.
    for (const char *prefix : {"1", "2"}) {
        EXPECT_EQ(Value(std::string(prefix) + "bTBStatusCHK4"), "1");
        EXPECT_EQ(Value(std::string(prefix) + "bTBStatusCHK5"), "0");
        EXPECT_EQ(Value(std::string(prefix) + "bTBStatusCHK6"), "1");
    }
    // A refund save leaves the shipped strategy on the same prefix alone.
    EXPECT_EQ(Value("1bShippedFreeze"), "1");
}

// The platforms offered follow each kind's marks in the dictionary; the kind-specific inputs and
// the address note show only for their kind.
TEST_F(TradeStatusChkTest, PlatformsAndInputsPerKind)
{
    struct Case
    {
        StatusChkKind kind;
        std::string keys;
        Texts shown;
        Texts hidden;
    };
    // Expected keys offered per kind, in list order; every list starts with 0 for the default.
    const Case cases[] = {
        {StatusChkKind::AddressChange, "0,1,2,3,4,9,10", {"lblAddressNote"},
         {"chkProRefundHint", "chkGoodsRefundMark", "chkIgnorePartShip", "lblRefundHelp", "lblShippedHelp"}},
        {StatusChkKind::Refund, "0,1,2,3,4,5,6,8,10", {"chkProRefundHint", "chkGoodsRefundMark", "lblRefundHelp"},
         {"chkIgnorePartShip", "lblAddressNote", "lblShippedHelp"}},
        {StatusChkKind::Shipped, "0,1,2,3,4,5,6,7,9", {"chkIgnorePartShip", "lblShippedHelp"},
         {"chkProRefundHint", "chkGoodsRefundMark", "lblAddressNote", "lblRefundHelp"}},
    };
    TForm_TradeStatusCHKEdit editor(nullptr);
    auto *platforms = editor.findChild<TQmAdvancedDBComboBox *>("cbbPlatform");
    // Starts on the shipped kind with 1 and 7 chosen, so the loop can show a chosen platform
    // dropped once a kind no longer offers it.
    editor.findChild<QComboBox *>("cbbKind")->setCurrentIndex(static_cast<int>(StatusChkKind::Shipped));
    ASSERT_TRUE(platforms->SetKeyValue("1,7"));
    for (const Case &c : cases) {
        SCOPED_TRACE(TradeStatusChkStore::KindName(c.kind));
        editor.findChild<QComboBox *>("cbbKind")->setCurrentIndex(static_cast<int>(c.kind));
        std::string keys;
        // ItemList holds "key=name" lines; the key is the text before '='.
        for (const std::string &line : platforms->ItemList())
            keys += (keys.empty() ? "" : ",") + line.substr(0, line.find('='));
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(platforms->ItemList().front(), "0=默认");
        for (const std::string &name : c.shown)
            EXPECT_TRUE(editor.findChild<QWidget *>(QString::fromStdString(name))->isVisibleTo(&editor)) << name;
        for (const std::string &name : c.hidden)
            EXPECT_FALSE(editor.findChild<QWidget *>(QString::fromStdString(name))->isVisibleTo(&editor)) << name;
    }
    // Platforms still offered stay checked across a change of kind; 唯品会 (7), offered for the
    // shipped check only, was dropped on the way.
    EXPECT_EQ(platforms->DelimitedKey(), "1");
}

// A flag deleted after it was stored is listed as invalid; the editor shows it so and refuses it.
TEST_F(TradeStatusChkTest, ADeletedFlagIsShownInvalidAndRefused)
{
    exec("insert into G_Cfg_Sys(CfgKey,CfgValue) values ('1bTBStatusCHK1','1'),('1RefTradeFlag','6')");
    // 1RefTradeFlag now holds an id the flag table no longer has.
    exec("delete from G_Cfg_RecordFlag where FlagID = 6");
    TForm_TradeStatusCHK *form = Open();
    ASSERT_NE(form, nullptr);
    // The list names such a flag 无效标记 instead of dropping the handling text.
    EXPECT_EQ(Rows(*form), (Texts{"退款状态检测|淘宝| 检测节点(,订单审核)| 处理方式(,自动标记(无效标记))"}));
    std::string flagShown;
    bool keptOpen = false;
    ScriptEditor(
        [&](TForm_TradeStatusCHKEdit &editor) {
            flagShown = editor.findChild<QComboBox *>("cbbTradeFlag")->currentText().toStdString();
        },
        &keptOpen);
    Select(*form, {{"退款状态检测", "淘宝"}});
    Click(*form, "btnEdit");
    // The editor shows the missing flag with the same text.
    EXPECT_EQ(flagShown, "无效标记");
    EXPECT_TRUE(keptOpen);
    EXPECT_EQ(m_interaction->MessageTexts(), (Texts{"订单自动标记无效，请重新选择！"}));
    // The refused save leaves the stored id in place and writes no log.
    EXPECT_EQ(Value("1RefTradeFlag"), "6");
    EXPECT_EQ(scalar("select count(*) from g_cfg_Statuschklog"), "0");
}

// Keys without platform prefix belong to the default strategy and are listed with their stored
// values (the bare address freeze too), unless the same setting is stored under the prefix "0".
TEST_F(TradeStatusChkTest, BareKeysListedWithStoredValuesForTheDefault)
{
    // Bare keys count for the default, except bTBAddrChgTradeChk, overridden by
    // 0bTBAddrChgTradeChk = '0'; 3bShippedWaveSndCheck gives a 京东 row, and OtherbTBStatusCHK1,
    // whose prefix is no platform key, gives none.
    exec("insert into G_Cfg_Sys(CfgKey,CfgValue) values ('bTBStatusCHK1','1'),('bTBStatusCHK2','0'),"
         "('bTradeCheckAddrChgFreeze','1'),('bTBAddrChgTradeChk','1'),('0bTBAddrChgTradeChk','0'),"
         "('bAddrChgWaveSnd','1'),('3bShippedWaveSndCheck','1'),('OtherbTBStatusCHK1','1')");
    TForm_TradeStatusCHK *form = Open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Rows(*form), (Texts{"地址变更检测|默认| 检测节点(,波次管理,后置打单)| 处理方式(,自动冻结)",
                                  "退款状态检测|默认| 检测节点(,订单审核)| 处理方式()",
                                  "发货状态检测|京东| 检测节点(,波次管理,后置打单)| 处理方式()"}));
}

// The filter tab narrows the list by platform and kind.
TEST_F(TradeStatusChkTest, FilterByPlatformAndKind)
{
    exec("insert into G_Cfg_Sys(CfgKey,CfgValue) values ('0bTBStatusCHK1','1'),('1bTBStatusCHK1','1'),"
         "('1bShippedFreeze','1'),('2bTBAddrChgSnd','1')");
    TForm_TradeStatusCHK *form = Open();
    ASSERT_NE(form, nullptr);
    // Four strategies: default and 淘宝 refund, 淘宝 shipped, 天猫 address change.
    EXPECT_EQ(form->List().RowCount(), 4);
    ASSERT_TRUE(form->findChild<TQmAdvancedDBComboBox *>("cbbFilterPlatform")->SetKeyValue("1,2"));
    Click(*form, "btnFilter");
    // Platforms 1 and 2 drop the default row.
    EXPECT_EQ(form->List().RowCount(), 3);
    // Filters combine: kind key 1 on top of the platforms leaves only the 淘宝 refund row.
    ASSERT_TRUE(form->findChild<TQmAdvancedDBComboBox *>("cbbFilterKind")->SetKeyValue("1"));
    Click(*form, "btnFilter");
    EXPECT_EQ(Rows(*form), (Texts{"退款状态检测|淘宝| 检测节点(,订单审核)| 处理方式()"}));
}

// The log tab exports its rows; the help links open the addresses kept as system rules.
TEST_F(TradeStatusChkTest, LogExportAndHelpLinks)
{
    // Inserted oldest first.
    exec("insert into g_cfg_Statuschklog(Operator,LogDetail,LogTime) values ('甲','淘宝：删除退款状态检测策略','2026-01-02 03:04:05'),"
         "('乙','京东：删除发货状态检测策略','2026-01-03 03:04:05')");
    exec("insert into G_Cfg_Sys(CfgKey,CfgValue) values ('StatusChkShippedGoodsHelpUrl','https://help.example.cn/shipped')");
    TForm_TradeStatusCHK *form = Open();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->LogList().RowCount(), 2);
    // The log list shows newest first.
    EXPECT_EQ(form->LogList().CellText(0, "LogTime"), "2026-01-03 03:04:05");
    QTemporaryDir folder;
    const std::string file = folder.filePath("log.csv").toStdString();
    // The save dialog is answered with a path in a temporary directory, removed when folder goes
    // out of scope.
    m_interaction->QueueFile(file);
    Click(*form, "btnLogExport");
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // Only containment is checked, so the export's column layout is not fixed here.
    EXPECT_NE(text.str().find("京东：删除发货状态检测策略"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("淘宝：删除退款状态检测策略"), std::string::npos) << text.str();

    TForm_TradeStatusCHKEdit editor(nullptr);
    editor.findChild<QComboBox *>("cbbKind")->setCurrentIndex(static_cast<int>(StatusChkKind::Shipped));
    // Emitting linkActivated runs the label's handler without rendering the link; the shipped
    // address comes from G_Cfg_Sys.
    emit editor.findChild<QLabel *>("lblShippedHelp")->linkActivated("help");
    // Unset, the refund link opens nothing.
    emit editor.findChild<QLabel *>("lblRefundHelp")->linkActivated("help");
    // Only the shipped address was opened.
    EXPECT_EQ(m_interaction->ShellOpened(), (Texts{"https://help.example.cn/shipped"}));
}

// The pop-up's "全部" selects every strategy for 修改/删除 and "复制" copies the selected rows.
TEST_F(TradeStatusChkTest, PopupSelectsAllAndCopiesRows)
{
    exec("insert into G_Cfg_Sys(CfgKey,CfgValue) values ('1bTBStatusCHK1','1'),('2bTBStatusCHK2','1')");
    TForm_TradeStatusCHK *form = Open();
    ASSERT_NE(form, nullptr);
    QMenu *menu = form->List().PopupMenu();
    const auto trigger = [&](const char *name) {
        auto *action = menu->findChild<QAction *>(name);
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    };
    Texts captions;
    for (QAction *action : menu->actions())
        if (!action->isSeparator())
            captions.push_back(action->text().toStdString());
    // Separators are skipped and only the first four captions are fixed.
    EXPECT_EQ(Texts(captions.begin(), captions.begin() + 4), (Texts{"选择", "刷新", "复制", "全部"}));
    trigger("actSelectAll");
    // Both strategies are selected by 全部.
    EXPECT_EQ(form->SelectedStrategies().size(), 2u);
    trigger("actCopyRows");
    // One clipboard text: tab-separated cells, one line per selected row.
    EXPECT_EQ(m_interaction->Clipboard(),
              (Texts{"退款状态检测\t淘宝\t 检测节点(,订单审核)\t 处理方式()\n"
                     "退款状态检测\t天猫\t 检测节点(,出库验货)\t 处理方式()\n"}));
    // 刷新 reads the strategies again.
    exec("delete from G_Cfg_Sys where CfgKey = '2bTBStatusCHK2'");
    // After the delete only one strategy remains to be read.
    trigger("actRefresh");
    EXPECT_EQ(form->List().RowCount(), 1);
}

} // namespace
} // namespace orva::test
