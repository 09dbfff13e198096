/*
 * Exercises saved filters and the share centre of the order search form against the seeded orders.
 * SavedFiltersTest chooses every item and opens the form in SetUp. FillEveryKind puts input into
 * each kind of item, and SaveAs types a name, clicks save and reads back the newest RecID of the
 * operator-owned (Type = 0) filter with that name. ShareCenterTest saves two filters, one by
 * another account with a long goods list and one by the operator, shares both, and drives
 * TfrmFilterShareCenter by checking rows by name and clicking buttons. Assertions read
 * G_Cfg_FilterSQL, G_Cfg_FilterDetail and g_cfg_businessidinfo after each save, restore, copy or
 * delete.
 */
#include "filterfixture.h"

#include "filters/filterinfo.h"
#include "filters/filteritembase.h"
#include "filters/filterpanel.h"
#include "filters/filtersharestore.h"
#include "filters/form_tradefilterlist.h"
#include "filters/frmfiltersharecenter.h"
#include "filters/savedfilterstore.h"

#include "listview/commonlistview.h"
#include "orva/error.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace orva::test {
namespace {

using Trades = std::set<long long>;
constexpr const char *kForm = "TForm_TradeFilterList";

class SavedFiltersTest : public FilterFixture
{
protected:
    void SetUp() override
    {
        FilterFixture::SetUp();
        // The choice must be saved before OpenForm, because the panel is built from it when the
        // form opens.
        ChooseEveryItem();
        OpenForm();
    }
    // Inputs in an item of every kind (goods lists long enough to go to g_cfg_businessidinfo).
    void FillEveryKind()
    {
        std::vector<std::string> manyGoods;
        // 25 entries "n,0,0,1" for n = 1 … 25; the save test expects exactly 25 rows for them in
        // g_cfg_businessidinfo.
        for (int goods = 1; goods <= 25; ++goods)
            manyGoods.push_back(std::to_string(goods) + ",0,0,1");
        Apply("订单编号", R"({"text":"T00，3"})");
        Apply("订单ID", R"({"text":"3"})");
        Apply("地址包含", R"({"text":"%"})");
        Apply("对象名称", R"({"text":"w"})");
        Apply("货品编号[#_#]模糊", R"({"text":"G0001"})");
        Apply("货品金额", R"({"min":"1","max":"400"})");
        Apply("店铺", "{}", {"1"});
        Apply("物流公司", "{}", {"3"});
        Apply("下单时间", R"({"start":"2026-01-01 00:00:00","end":"2026-03-01 00:00:00"})");
        Apply("包含货品", "{}", {"1,2,0,1"});
        Apply("订单标记", "{}", {"101", "102"});
        Apply("包含任一货品", "{}", manyGoods);
        Apply("货品类别", "{}", {"5"});
        Apply("货架", "{}", {"A01"});
        Apply("发货仓库", "{}", {"1"});
        Apply("订单备注", R"({"choice":"with"})");
        Apply("不含货品", "{}", {"2,0,0,1"});
        Apply("收货地区", "{}", {"1:宁波市"});
        Apply("订单标签", R"({"mode":"and","only":false})", {"赠品"});
        Apply("客户", R"({"text":"王"})");
        Apply("发货状态", R"({"radio":2})");
        Apply("退换原因类别", "{}", {"R2"});
        Apply("统计时间", R"({"start":"2026-02-01 00:00:00","end":"2026-02-28 23:59:59"})");
        // All 24 items receive input, which is why every item condition is expected to be
        // non-empty and the save to write 24 detail rows.
        Apply("指定仓库", R"({"choice":"yes"})", {"1"});
    }
    long long SaveAs(const std::string &name)
    {
        auto *edit = m_form->findChild<QLineEdit *>("edtSaveName");
        edit->setText(QString::fromStdString(name));
        QTest::mouseClick(m_form->findChild<QPushButton *>("btnSaveFilter"), Qt::LeftButton);
        // max(RecID) makes a second save under the same name return the newer row.
        return std::stoll(scalar("select max(RecID) from G_Cfg_FilterSQL where FilterName = '" + name + "' and Type = 0"));
    }
};

TEST_F(SavedFiltersTest, ASavedFilterOfEveryKindRestoresItsCondition)
{
    FillEveryKind();
    // The combined condition is captured before saving so the restored panel can be compared with
    // it verbatim.
    const std::string condition = m_form->Panel().Info().Condition();
    for (const auto &item : m_form->Panel().Info().Items())
        EXPECT_FALSE(item->Condition().empty()) << item->FilterName();
    // Only order 3 satisfies every input at once.
    EXPECT_EQ(Search(), (Trades{3}));
    const long long recId = SaveAs("全部条件");
    EXPECT_EQ(Messages(), std::vector<std::string>{"保存成功！"});
    EXPECT_EQ(scalar("select count(*) from G_Cfg_FilterDetail where BillID = " + std::to_string(recId)), "24");
    EXPECT_EQ(scalar("select FilterSQL from G_Cfg_FilterSQL where RecID = " + std::to_string(recId)), condition);
    // The goods of 包含任一货品 are stored under UseType 130, keyed by the filterKey of that item's
    // detail row.
    EXPECT_EQ(scalar("select count(*) from g_cfg_businessidinfo where UseType = 130 and MainID = (select filterKey from "
                     "G_Cfg_FilterDetail where BillID = " + std::to_string(recId) + " and FilterName = '包含任一货品')"),
              "25");

    // Reset clears every input, so the matching condition below can only come from the stored
    // filter.
    m_form->Panel().Info().Reset();
    EXPECT_EQ(m_form->Panel().Info().Condition(), "");
    auto *saved = m_form->findChild<QComboBox *>("cbbSavedFilter");
    const int index = saved->findText(QStringLiteral("全部条件"));
    ASSERT_GT(index, 0);
    saved->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt emits only on user choice, so the test
    // emits it to run the restore handler.
    emit saved->activated(index);
    EXPECT_EQ(m_form->Panel().Info().Condition(), condition);
    EXPECT_EQ(Search(), (Trades{3}));

    // Saving again under the name replaces the filter and its value lists.
    const long long again = SaveAs("全部条件");
    // A new RecID while the name count stays at 1 shows the old header was deleted, and the detail
    // and value-list counts show its rows went with it.
    EXPECT_NE(again, recId);
    EXPECT_EQ(scalar("select count(*) from G_Cfg_FilterSQL where FilterName = '全部条件'"), "1");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_FilterDetail"), "24");
    EXPECT_EQ(scalar("select count(*) from g_cfg_businessidinfo where UseType = 130"), "25");
}

TEST_F(SavedFiltersTest, PresetsAreTheOperatorsStartingInputs)
{
    Apply("店铺", "{}", {"2"});
    Apply("订单编号", R"({"text":"T_04"})");
    // The preset stores each item's state in FilterData as data plus values.
    QTest::mouseClick(m_form->findChild<QPushButton *>("btnSavePreset"), Qt::LeftButton);
    EXPECT_EQ(scalar("select FilterData from G_Cfg_DBFilterField where FilterName = '店铺'"),
              R"({"data":{},"values":["2"]})");
    // The form is rebuilt, so the inputs can only come from the saved presets; only order 4 has
    // ShopID 2 and TradeNO T_04, so {4} shows both came back.
    m_form.reset();
    OpenForm();
    EXPECT_EQ(Search(), (Trades{4}));
}

// The share centre of the order search: filters shared by "共享员" and by the operator himself.
class ShareCenterTest : public SavedFiltersTest
{
protected:
    void SetUp() override
    {
        SavedFiltersTest::SetUp();
        std::vector<std::string> many;
        for (int i = 1; i <= 22; ++i)
            many.push_back(std::to_string(i) + ",0,0,0");
        // The other account's filter holds a 货品金额 range of 100 … 999 and a 22-goods 包含任一货品 list,
        // the latter stored as a value list.
        foreign = SaveFilter(kForm, "共享员", "大单", "t.GoodsTotal >= 100",
                             {{2, "货品金额", "t.GoodsTotal >= @P1 and t.GoodsTotal <= @P2", "",
                               {R"({"min":"100","max":"999"})", {}}, "t.GoodsTotal >= 100 and t.GoodsTotal <= 999"},
                              {8, "包含任一货品", "{/*g*/}", "", {"{}", many}, ""}});
        // Sharing creates a Type = 1 copy; after both calls there are two.
        ShareFilter(foreign);
        own = SaveFilter(kForm, "测试员", "自己的", "1=1", {});
        ShareFilter(own);
    }
    TfrmFilterShareCenter &OpenCenter()
    {
        m_center = std::make_unique<TfrmFilterShareCenter>(nullptr, kForm);
        m_center->FormShow();
        return *m_center;
    }
    void Check(const std::string &name)
    {
        auto *list = m_center->findChild<QTreeWidget *>("lvShare");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(1).toStdString() == name)
                list->topLevelItem(i)->setCheckState(0, Qt::Checked);
    }
    void Click(const char *name) { QTest::mouseClick(m_center->findChild<QPushButton *>(name), Qt::LeftButton); }
    void TearDown() override
    {
        m_center.reset();
        SavedFiltersTest::TearDown();
    }
    // RecIDs of the two Type = 0 filters that SetUp shared.
    long long foreign = 0;
    long long own = 0;
    std::unique_ptr<TfrmFilterShareCenter> m_center;
};

TEST_F(ShareCenterTest, SharingCopiesTheFilterWithItsValueLists)
{
    EXPECT_EQ(scalar("select count(*) from G_Cfg_FilterSQL where Type = 1"), "2");
    const std::string shared = scalar("select RecID from G_Cfg_FilterSQL where Type = 1 and FilterName = '大单'");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_FilterDetail where BillID = " + shared), "2");
    const std::string key = scalar("select filterKey from G_Cfg_FilterDetail where BillID = " + shared + " and filterKey <> ''");
    const std::string original = scalar("select filterKey from G_Cfg_FilterDetail where BillID = " + std::to_string(foreign) +
                                        " and filterKey <> ''");
    // The shared copy gets its own filterKey, and its 22 goods are duplicated under that key.
    EXPECT_NE(key, original);
    EXPECT_EQ(scalar("select count(*) from g_cfg_businessidinfo where MainID = " + key), "22");

    OpenCenter();
    auto *list = m_center->findChild<QTreeWidget *>("lvShare");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // The test expects the operator's own share in the first row and the other account's owner
    // name in column 3 of the second.
    EXPECT_EQ(list->topLevelItem(0)->text(1).toStdString(), "自己的");
    EXPECT_EQ(list->topLevelItem(1)->text(3).toStdString(), "共享员");
    // The name search keeps only filters whose name contains 大, which here is 大单 alone.
    m_center->findChild<QLineEdit *>("edtFilterName")->setText(QStringLiteral("大"));
    Click("btnSearch");
    EXPECT_EQ(list->topLevelItemCount(), 1);
}

TEST_F(ShareCenterTest, ThePanelOpensTheShareCentreOfItsForm)
{
    auto *button = m_form->findChild<QPushButton *>("btnShareCenter");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip().toStdString(), "点击打开自定义过滤共享中心");
    int shown = -1;
    m_interaction->OnModal([&shown](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle().toStdString(), "自定义过滤共享中心");
        shown = dialog.findChild<QTreeWidget *>("lvShare")->topLevelItemCount();
        // Rejecting closes the dialog without action; only the row count seen at open is kept.
        return static_cast<int>(QDialog::Rejected);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(shown, 2);
}

TEST_F(ShareCenterTest, ACopyIsNamedAfterItsOwnerAndIsNotCopiedTwice)
{
    OpenCenter();
    // With no row checked, copying only shows a message.
    Click("btnCopy");
    EXPECT_EQ(Messages(), std::vector<std::string>{"请先选择需要复制使用的自定义过滤项！"});
    m_interaction->ClearMessages();

    Check("大单");
    Click("btnCopy");
    EXPECT_EQ(Messages(), std::vector<std::string>{"复制成功！"});
    // The copy is named "name(owner)" and marked fromType = 1, and both of its detail rows and all
    // 22 goods come with it.
    const std::string copy = scalar("select RecID from G_Cfg_FilterSQL where LoginName = '测试员' and FilterName = '大单(共享员)' "
                                    "and Type = 0 and fromType = 1");
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(scalar("select count(*) from G_Cfg_FilterDetail where BillID = " + copy), "2");
    EXPECT_EQ(scalar("select count(*) from g_cfg_businessidinfo where MainID = (select filterKey from G_Cfg_FilterDetail "
                     "where BillID = " + copy + " and filterKey <> '')"),
              "22");

    m_interaction->ClearMessages();
    // 大单 is still checked, and a copy under the same name is refused, so the count stays at one.
    Click("btnCopy");
    EXPECT_EQ(Messages(), std::vector<std::string>{"大单(共享员)已成功复制到本账号，请勿重复操作！"});
    EXPECT_EQ(scalar("select count(*) from G_Cfg_FilterSQL where FilterName = '大单(共享员)'"), "1");

    m_interaction->ClearMessages();
    // Inverting unchecks 大单 and checks 自己的, so only the operator's own share is selected.
    Click("btnInvert");
    Check("自己的");
    Click("btnCopy");
    EXPECT_EQ(Messages(), std::vector<std::string>{"(自己的)为本账号共享的自定义过滤条件，不允许复制！"});
    EXPECT_EQ(scalar("select count(*) from G_Cfg_FilterSQL where fromType = 1"), "1");

    // The copy is the operator's own filter: the panel lists and applies it.
    m_form->Panel().RefreshSavedFilters();
    m_form->Panel().ApplySavedFilter(std::stoll(copy));
    // The copied range 100 … 999 on GoodsTotal (orders: 50, 150, 300, 0) matches orders 2 and 3;
    // the goods item adds no condition.
    EXPECT_EQ(Search(), (Trades{2, 3}));
}

TEST_F(ShareCenterTest, AFailingDetailCopyLeavesNoHeader)
{
    // The trigger makes every detail insert fail, so both the copy and the share must leave the
    // header count at 4: two own filters plus two shares.
    exec("CREATE TRIGGER trg_refuse_detail BEFORE INSERT ON G_Cfg_FilterDetail FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'");
    OpenCenter();
    Check("大单");
    Click("btnCopy");
    EXPECT_EQ(Messages(), std::vector<std::string>{"数据保存异常，请重试！"});
    EXPECT_EQ(scalar("select count(*) from G_Cfg_FilterSQL where fromType = 1"), "0");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_FilterSQL"), "4");
    EXPECT_THROW(ShareFilter(foreign), OrvaError);
    EXPECT_EQ(scalar("select count(*) from G_Cfg_FilterSQL"), "4");
}

TEST_F(ShareCenterTest, OnlyTheSharingAccountOrAnAdministratorDeletes)
{
    // With no rights granted, the operator may delete only shares made by his own account.
    limitRights({});
    OpenCenter();
    m_center->mniDeleteClick();
    EXPECT_EQ(Messages(), std::vector<std::string>{"请先选择需要删除的自定义过滤项！"});
    m_interaction->ClearMessages();
    Check("大单");
    // The menu action and the direct mniDeleteClick call reach the same check.
    m_center->findChild<QAction *>("mniDelete")->trigger();
    EXPECT_EQ(Messages(), std::vector<std::string>{"仅支持共享账号或者管理员删除共享的自定义过滤条件！"});
    EXPECT_EQ(scalar("select count(*) from G_Cfg_FilterSQL where Type = 1"), "2");

    // His own share he deletes after confirming.
    m_interaction->ClearMessages();
    Click("btnInvert");
    // The queued Yes answers the delete confirmation that follows.
    m_interaction->QueueAnswer(MessageAnswer::Yes);
    m_center->mniDeleteClick();
    EXPECT_EQ(Messages(), std::vector<std::string>{"确定要删除共享自定义过滤项吗？"});
    EXPECT_EQ(scalar("select count(*) from G_Cfg_FilterSQL where Type = 1"), "1");
}

TEST_F(ShareCenterTest, AnAdministratorDeletesAnyShareWithItsDetails)
{
    OpenCenter();
    Click("btnSelectAll");
    m_interaction->QueueAnswer(MessageAnswer::Yes);
    m_center->mniDeleteClick();
    EXPECT_EQ(scalar("select count(*) from G_Cfg_FilterSQL where Type = 1"), "0");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_FilterDetail where BillID not in (select RecID from G_Cfg_FilterSQL)"), "0");
    // 22 rows remain: the other account's own list survives, while the shared copy's 22 were
    // removed with its details.
    EXPECT_EQ(scalar("select count(*) from g_cfg_businessidinfo where UseType = 130"), "22");
    EXPECT_EQ(m_center->findChild<QTreeWidget *>("lvShare")->topLevelItemCount(), 0);
}

} // namespace
} // namespace orva::test
