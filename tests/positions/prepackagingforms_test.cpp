/*
 * Drives the prepackaging strategy window through its buttons and scripted modal dialogs, then
 * checks the collected messages, the grids and the stored rows. Each dialog step is registered
 * with OnModal before the button that opens it is clicked. Messages pile up in the interaction
 * until ClearMessages. The fixture seeds the one shelf position and the stock rows that the first
 * test's position choice and stock check depend on.
 */
#include "positionsfixture.h"

#include "listview/framelistview.h"
#include "positions/frm_prepackaging.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orva::test {
namespace {

using Texts = std::vector<std::string>;

// ASSERT_NE in this void helper only returns from the helper; the calling test records the failure
// and keeps running.
void Click(QWidget &form, const char *name)
{
    auto *button = form.findChild<QPushButton *>(name);
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

void Type(QWidget &form, const char *name, const std::string &text)
{
    auto *edit = form.findChild<QLineEdit *>(name);
    ASSERT_NE(edit, nullptr) << name;
    edit->setText(QString::fromStdString(text));
}

class PrepackagingFormsTest : public PositionsFixture
{
protected:
    void SetUp() override
    {
        PositionsFixture::SetUp();
        // Shelf 130 with position 1300 'Y01-01' in area 13 of warehouse 1 is the single position
        // the strategy dialog offers, hence the combo count of 2 below.
        exec("insert into G_Cfg_ShelfList(ShelfID,WAreaID,WareHouseID,ShelfName) values (130,13,1,'Y01')");
        exec("insert into G_Cfg_PositionsList(PositionsID,WAreaID,WareHouseID,ShelfID,PositionsName) values "
             "(1300,13,1,130,'Y01-01')");
        // Stock of 10 for goods 1 spec 1 and goods 2 spec 0 in warehouse 1; goods 1 has no stock
        // row for any other spec, which is what the detail dialog refuses.
        exec("insert into g_stock_spec(WarehouseID,GoodsID,SpecID,Stock) values (1,1,1,10),(1,2,0,10)");
    }
};

TEST_F(PrepackagingFormsTest, AStrategyIsMadeFilledCountedAndDisabledOnceAnOrderUsedIt)
{
    auto form = std::make_unique<TFrm_Prepackaging>(nullptr);
    form->FormShow();
    auto *tree = form->findChild<QTreeWidget *>("tvWarehouse");
    tree->setCurrentItem(tree->topLevelItem(1)); // 主仓
    EXPECT_EQ(form->Strategies().RowCount(), 0);

    // Three OK clicks walk the checks in order: first no strategy number, then no position, then a
    // complete strategy ending ten days ahead. Only the third closes the dialog, which accounts
    // for the two messages expected after btnNew.
    interaction->OnModal([](QDialog &dialog) {
        EXPECT_EQ(dialog.objectName().toStdString(), "TFrm_SetCfgPrepackaging");
        Click(dialog, "btnOK");
        Type(dialog, "edtPrePackagingNO", "YB100");
        dialog.findChild<QDateEdit *>("dtpEnd")->setDate(QDate::currentDate().addDays(10));
        Click(dialog, "btnOK");
        auto *position = dialog.findChild<QComboBox *>("cbbPosition");
        EXPECT_EQ(position->count(), 2); // the empty choice and the prepacking area's one position
        position->setCurrentIndex(1);
        Click(dialog, "btnOK");
        return dialog.result();
    });
    Click(*form, "btnNew");
    EXPECT_EQ(interaction->MessageTexts(), (Texts{"请输入策略编号！", "请选择预包货位！"}));
    ASSERT_EQ(form->Strategies().RowCount(), 1);
    EXPECT_EQ(form->Strategies().CellText(0, "PositionsName"), "Y01-01");
    EXPECT_EQ(form->Strategies().CellText(0, "CountText"), "");

    interaction->ClearMessages();
    interaction->OnModal([](QDialog &dialog) {
        Type(dialog, "edtGoodsNO", "G0001");
        // setText does not emit editingFinished, so it is emitted by hand for the goods number to
        // be taken up before the spec combo is checked.
        dialog.findChild<QLineEdit *>("edtGoodsNO")->editingFinished();
        auto *spec = dialog.findChild<QComboBox *>("cbbSpec");
        EXPECT_EQ(spec->count(), 2);
        spec->setCurrentIndex(1); // 黑色: no stock in this warehouse
        Click(dialog, "btnOK");
        spec->setCurrentIndex(0);
        Type(dialog, "edtGoodsCount", "2");
        Click(dialog, "btnOK");
        return dialog.result();
    });
    Click(*form, "btnAddDetail");
    EXPECT_EQ(interaction->MessageTexts(), Texts{"所选货品在当前仓库不存在！"});
    EXPECT_EQ(form->Details().RowCount(), 1);
    // The detail is stored as goods-spec-count: goods 1, spec 1 (the stocked spec chosen at index
    // 0), count 2.
    EXPECT_EQ(scalar("select GoodsSpecList from G_Cfg_PrePackaging"), "1-1-2");

    interaction->ClearMessages();
    // The dialog refuses -1 and stays open, then accepts 10. The count change shows 10 in the grid
    // and adds one stock log row giving the prepacked and remaining amounts.
    interaction->OnModal([](QDialog &dialog) {
        Type(dialog, "edtCount", "-1");
        Click(dialog, "btnOK");
        Type(dialog, "edtCount", "10");
        Click(dialog, "btnOK");
        return dialog.result();
    });
    Click(*form, "btnCount");
    EXPECT_EQ(interaction->MessageTexts(), Texts{"预包剩余数量不能小于0！"});
    EXPECT_EQ(form->Strategies().CellText(0, "CountText"), "10");
    ASSERT_EQ(form->StockLog().RowCount(), 1);
    EXPECT_EQ(form->StockLog().CellText(0, "summary"), "预包数量:10 剩余数量：10");

    // A history order row pointing at the strategy marks it as used, so the confirmed delete keeps
    // the row and sets BblockUp to 1, and the grid shows the check mark.
    exec("insert into g_trade_tradelistext_his(TradeID,PrePackagingId) select 5,PrePackagingId from G_Cfg_PrePackaging");
    interaction->ClearMessages();
    interaction->QueueAnswer(MessageAnswer::Yes);
    Click(*form, "btnDelete");
    EXPECT_EQ(interaction->MessageTexts(), Texts{"确定要删除策略：【YB100】？\n注：若已匹配订单，则更新成停用状态。"});
    EXPECT_EQ(scalar("select BblockUp from G_Cfg_PrePackaging"), "1");
    EXPECT_EQ(form->Strategies().CellText(0, "BlockUpText"), "√");
}

TEST_F(PrepackagingFormsTest, TheMenuOpensTheWindowAndARowShowsItsGoods)
{
    exec("insert into G_Cfg_PrePackaging(PrePackagingId,PrePackagingNO,PositionsID,CheckBeginTime,CheckEndTime) values "
         "(1,'YB1',1300,'2026-01-01','2099-12-31'),(2,'YB2',1300,'2026-01-01','2099-12-31')");
    exec("insert into G_Cfg_PrePackagingDetail(PrePackagingId,GoodsID,SpecID,GoodsCount) values (1,2,0,1),(2,1,1,3),(2,2,0,1)");
    // Menu operation 2053 returns the window already loaded, with both strategies listed and the
    // first one's single detail shown.
    QWidget *widget = queryMenuForm(2053);
    ASSERT_NE(widget, nullptr);
    auto *form = dynamic_cast<TFrm_Prepackaging *>(widget);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle().toStdString(), "预包装");
    ASSERT_EQ(form->Strategies().RowCount(), 2);
    EXPECT_EQ(form->Details().RowCount(), 1);
    QTreeView *view = form->Strategies().DataListView();
    // Making row 1, YB2, current reloads the details to its two goods lines, with G0001 in white
    // first.
    view->setCurrentIndex(view->model()->index(1, 0));
    ASSERT_EQ(form->Details().RowCount(), 2);
    EXPECT_EQ(form->Details().CellText(0, "GoodsNO"), "G0001");
    EXPECT_EQ(form->Details().CellText(0, "SpecName"), "白色");

    // The search finds strategies by their goods' number, name or bar code, and by their own number.
    for (const auto &[keyword, found] : std::vector<std::pair<std::string, std::string>>{
             {"G0001", "YB2"}, {"帆布", "YB1,YB2"}, {"6900000000011", "YB2"}, {"YB1", "YB1"}, {"%", ""}}) {
        // Each keyword is typed and searched in turn, and the strategy numbers found are joined
        // with commas; '%' finds none, so it does not act as a match-all wildcard.
        Type(*form, "edtSearch", keyword);
        Click(*form, "btnSearch");
        std::string numbers;
        for (int row = 0; row < form->Strategies().RowCount(); ++row)
            numbers += (row ? "," : "") + form->Strategies().CellText(row, "PrePackagingNO");
        EXPECT_EQ(numbers, found) << keyword;
    }
}

} // namespace
} // namespace orva::test
