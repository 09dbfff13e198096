/*
 * Exercises the warehouse stock-list window: areas and shelves made from the tree, several ticked
 * positions edited at once, a position copied, positions generated for a shelf and imported from a
 * CSV file. It also opens the window and the area picker through the host module. Each test opens
 * a fresh form, registers the script for the modal dialog a button raises, clicks the button, and
 * then checks the collected messages, the list and the database. The expectations rely on the
 * fixture's shelves 100 (A01) and 101 (A02) and its two positions.
 */
#include "positionsfixture.h"

#include "listview/framelistview.h"
#include "positions/form_stocklist.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orva::test {
namespace {

using Texts = std::vector<std::string>;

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

class StockListFormsTest : public PositionsFixture
{
protected:
    // FormShow fills the tree and the position list; the returned pointer owns the form.
    std::unique_ptr<TForm_StockList> Open()
    {
        auto form = std::make_unique<TForm_StockList>(nullptr);
        form->FormShow();
        return form;
    }
    // Ticks the check box in column 0 of a list row; the edit button then works on all ticked
    // rows.
    void Check(TForm_StockList &form, int row)
    {
        form.List().Model()->item(row, 0)->setCheckState(Qt::Checked);
    }
};

TEST_F(StockListFormsTest, AreasAndShelvesAreMadeFromTheTree)
{
    auto form = Open();
    EXPECT_EQ(form->List().RowCount(), 2);
    // A duplicate number is refused with the dialog left open; the corrected area is saved.
    interaction->OnModal([](QDialog &dialog) {
        EXPECT_EQ(dialog.objectName().toStdString(), "TFrm_WarehouseAreaEdit");
        Type(dialog, "edtWAreaNO", "A");
        Type(dialog, "edtWAreaName", "D区");
        // Type index 3 is stored as WAreaType 3, as the concat check below shows.
        dialog.findChild<QComboBox *>("cbbWAreaType")->setCurrentIndex(3);
        Click(dialog, "btnOK");
        // A refused duplicate leaves the dialog open, so its result is not Accepted yet.
        EXPECT_FALSE(dialog.result() == QDialog::Accepted);
        Type(dialog, "edtWAreaNO", "D");
        Click(dialog, "btnOK");
        return dialog.result();
    });
    Click(*form, "btnNewArea");
    EXPECT_EQ(interaction->MessageTexts(), Texts{"库区编号重复！"});
    EXPECT_EQ(scalar("select concat(WAreaNO,'|',WAreaType) from G_Cfg_WareHouseArea where WAreaName = 'D区'"), "D|3");
    auto *tree = form->findChild<QTreeWidget *>("tvStock");
    // The saved area becomes the tree's current node.
    EXPECT_EQ(tree->currentItem()->text(0).toStdString(), "D区");

    // Two shelves from one dialog: after the first the button reads "新建[&N]".
    interaction->ClearMessages();
    // After each save this dialog stays open for another shelf, clears the name and relabels OK.
    // The non-integer row 二 is refused, 2 is accepted, and Cancel finally closes the dialog. D01
    // was saved with no row typed, which is stored as nX 0.
    interaction->OnModal([](QDialog &dialog) {
        EXPECT_EQ(dialog.objectName().toStdString(), "TForm_ShelfEdit");
        auto *ok = dialog.findChild<QPushButton *>("btnOK");
        EXPECT_EQ(ok->text().toStdString(), "确定[&O]");
        Type(dialog, "edtShelfName", "D01");
        Click(dialog, "btnOK");
        EXPECT_EQ(ok->text().toStdString(), "新建[&N]");
        EXPECT_EQ(dialog.findChild<QLineEdit *>("edtShelfName")->text().toStdString(), "");
        Type(dialog, "edtShelfName", "D02");
        Type(dialog, "edtX", "二");
        Click(dialog, "btnOK");
        Type(dialog, "edtX", "2");
        Click(dialog, "btnOK");
        Click(dialog, "btnCancel");
        return dialog.result();
    });
    Click(*form, "btnNewShelf");
    EXPECT_EQ(interaction->MessageTexts(), Texts{"行必须为整数数字！"});
    EXPECT_EQ(scalar("select group_concat(concat(ShelfName,':',nX) order by ShelfName) from G_Cfg_ShelfList s join "
                     "G_Cfg_WareHouseArea a on a.WAreaID = s.WAreaID where a.WAreaName = 'D区'"),
              "D01:0,D02:2");
    EXPECT_EQ(tree->currentItem()->text(0).toStdString(), "D02");

    // A shelf with positions stays; an empty one goes.
    ASSERT_TRUE(form->SelectNode(positions::StockNodeKind::Shelf, 100));
    // Shelf 100 (A01) still holds positions, so after the Yes to the confirmation the delete is
    // refused and the shelf row stays.
    interaction->ClearMessages();
    interaction->QueueAnswer(MessageAnswer::Yes);
    Click(*form, "btnDeleteShelf");
    EXPECT_EQ(interaction->MessageTexts(), (Texts{"确定删除货架：A01？", "货架下还有货位，不能删除！"}));
    EXPECT_EQ(scalar("select count(*) from G_Cfg_ShelfList where ShelfID = 100"), "1");
}

TEST_F(StockListFormsTest, SeveralCheckedPositionsAreEditedTogether)
{
    auto form = Open();
    Check(*form, 0);
    Check(*form, 1);
    interaction->OnModal([](QDialog &dialog) {
        // Partially checked stands for the ticked positions' differing flags. Position 1001 is set
        // to 0 below, after this script is registered but before the dialog opens.
        EXPECT_EQ(dialog.findChild<QCheckBox *>("chkMultiGoods")->checkState(), Qt::PartiallyChecked);
        EXPECT_EQ(dialog.findChild<QLineEdit *>("edtLength")->text().toStdString(), "");
        Type(dialog, "edtHeight", "35");
        dialog.findChild<QCheckBox *>("chkMultiGoods")->setCheckState(Qt::Checked);
        Click(dialog, "btnOK");
        return dialog.result();
    });
    exec("update G_Cfg_PositionsList set bMultiGoods = 0 where PositionsID = 1001");
    Click(*form, "btnEditPosition");
    EXPECT_EQ(interaction->MessageTexts(), Texts{"货位A01-02下已有多个货品，所以一位多货不能相互转换\r\n"});
    // Position 1000 takes both the flag and height 35. Position 1001 is refused for already
    // holding several goods, so it keeps its flag and height 0.
    EXPECT_EQ(scalar("select group_concat(concat(bMultiGoods,'|',nHeight) order by PositionsID) from G_Cfg_PositionsList"),
              "1|35.00,0|0.00"); // the position left out keeps its sizes too
    // SizeText reads length*width*height, here 0*0*35.
    EXPECT_EQ(form->List().CellText(0, "SizeText"), "0*0*35");
}

TEST_F(StockListFormsTest, ACopiedRowGivesItsGoodsToTheFirstNewPositionOnly)
{
    // These sizes on A01-01 let the copy dialog be checked for prefilling them, with 50 shown as
    // 50.00.
    exec("update G_Cfg_PositionsList set nLength = 50, nWidth = 40, nHeight = 30 where PositionsID = 1000");
    auto form = Open();
    QTreeView *view = form->List().DataListView();
    view->setCurrentIndex(view->model()->index(0, 0)); // A01-01, holding goods item 2
    // The copy dialog starts with the source's sizes and an empty name. After the first save it
    // relabels OK to 新建, and the second position gets the source's sizes but none of its goods.
    interaction->OnModal([](QDialog &dialog) {
        EXPECT_EQ(dialog.findChild<QLineEdit *>("edtPositionsName")->text().toStdString(), "");
        EXPECT_EQ(dialog.findChild<QLineEdit *>("edtLength")->text().toStdString(), "50.00");
        Type(dialog, "edtPositionsName", "A01-03");
        Click(dialog, "btnOK");
        EXPECT_EQ(dialog.findChild<QPushButton *>("btnOK")->text().toStdString(), "新建[&N]");
        Type(dialog, "edtPositionsName", "A01-04");
        Click(dialog, "btnOK");
        Click(dialog, "btnCancel");
        return dialog.result();
    });
    Click(*form, "btnCopyPosition");
    // For each new position this reads the name, shelf and height, then the goods from the
    // position-goods list and from the base-info table, with '-' where the left join found no row.
    // A01-03 got goods 2 in both tables, A01-04 in neither.
    EXPECT_EQ(scalar("select group_concat(concat(p.PositionsName,':',p.ShelfID,':',p.nHeight,':',ifnull(g.GoodsID,'-'),':',"
                     "ifnull(b.goodsid,'-')) order by p.PositionsName) from G_Cfg_PositionsList p left join "
                     "G_Cfg_PositionGoodsList g on g.PositionsID = p.PositionsID left join g_cfg_positionbaseInfo b on "
                     "b.positionsid = p.PositionsID where p.PositionsName in ('A01-03','A01-04')"),
              "A01-03:100:30.00:2:2,A01-04:100:30.00:-:-");
    // The two fixture positions plus the two copies.
    EXPECT_EQ(form->List().RowCount(), 4);
}

TEST_F(StockListFormsTest, TheGenerationFormPreviewsThenWritesEveryPosition)
{
    auto form = Open();
    ASSERT_TRUE(form->SelectNode(positions::StockNodeKind::Shelf, 101));
    interaction->OnModal([](QDialog &dialog) {
        EXPECT_EQ(dialog.findChild<QLineEdit *>("edtShelf")->text().toStdString(), "A02");
        EXPECT_EQ(dialog.findChild<QLineEdit *>("edtArea")->text().toStdString(), "A");
        // Layers 1 to 3 times positions 1 to 5 give 15 rows. With three position digits the last
        // is area-shelf-layer-position, A-A02-03-005.
        Type(dialog, "edtLayerEnd", "3");
        Type(dialog, "edtPositionDigits", "3");
        Type(dialog, "edtPositionEnd", "5");
        Click(dialog, "btnPreview");
        auto *preview = dialog.findChild<QTableWidget *>("lvPreview");
        EXPECT_EQ(preview->rowCount(), 15);
        EXPECT_EQ(preview->item(14, 1)->text().toStdString(), "A-A02-03-005");
        EXPECT_EQ(preview->horizontalHeaderItem(0)->text().toStdString(), "货架");
        Click(dialog, "btnOK");
        return dialog.result();
    });
    Click(*form, "btnAuto");
    EXPECT_EQ(interaction->MessageTexts(), Texts{"成功生成15个货位！"});
    EXPECT_EQ(form->List().RowCount(), 15);
    EXPECT_EQ(scalar("select count(*) from G_Cfg_PositionsList where ShelfID = 101"), "15");
}

TEST_F(StockListFormsTest, TheImportWritesTheGoodLinesAndReportsTheBadOnes)
{
    // The file lives in a temporary folder removed with it. The header is row 1, so the seven data
    // lines are rows 2 to 8 in the report.
    QTemporaryDir folder;
    const QString path = folder.filePath(QString::fromUtf8("货位.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("仓库,库区,货架,货位,排序,长(CM),宽(CM),高(CM),一位多货\n"
               "主仓,A区,A02,A02-01,1,30,20,10,是\n"
               "主仓,B,A02,A02-02,2,,,,\n"       // area by number, shelf of another area
               "主仓,A,A02,A01-01,3,,,,\n"       // name stored already
               "主仓,A区,A02,A02-01,4,,,,\n"     // name of an earlier line
               "主仓,A区,A09,A02-05,5,,,,\n"     // no such shelf
               "主仓,A区,A02,A02-06,x,,,,\n"
               "主仓,A,A02,A02-07,7,1.5,2,3,否\n");
    file.close();
    auto form = Open();
    interaction->OnModal([this, path](QDialog &dialog) {
        // QueueFile supplies the path that the browse button's file dialog returns.
        interaction->QueueFile(path.toStdString());
        Click(dialog, "btnBrowse");
        Click(dialog, "btnOK");
        return dialog.result();
    });
    Click(*form, "btnImport");
    // Only rows 2 and 8 pass. After the count of lines imported, each refused row is reported with
    // its row number in the file and the reason.
    EXPECT_EQ(interaction->MessageTexts(),
              Texts{"导入成功2条。\r\n"
                    "excel中第[3]行货架[A02]不在库区[B]中！\r\n"
                    "excel中第[4]行货位名[A01-01]不能重复！\r\n"
                    "excel中第[5]行货位[A02-01]在表格中重复！\r\n"
                    "excel中第[6]行货架[A09]不存在！\r\n"
                    "excel中第[7]行排序必须为整数数字！"});
    // 是 is stored as 1 and 否 as 0, with sizes to two decimals; A02-07 came in through the area
    // number A rather than the name A区.
    EXPECT_EQ(scalar("select group_concat(concat(PositionsName,':',bMultiGoods,':',nLength) order by PositionsName) from "
                     "G_Cfg_PositionsList where ShelfID = 101"),
              "A02-01:1:30.00,A02-07:0:1.50");
}

TEST_F(StockListFormsTest, TheHostOpensTheListAndTheAreaPicker)
{
    // ShowStockList runs the list as a modal dialog; rejecting it returns control here.
    interaction->OnModal([](QDialog &dialog) {
        EXPECT_EQ(dialog.objectName().toStdString(), "TForm_StockList");
        EXPECT_EQ(dynamic_cast<TForm_StockList &>(dialog).List().RowCount(), 2);
        return int(QDialog::Rejected);
    });
    module()->ShowStockList(&application());

    interaction->OnModal([](QDialog &dialog) {
        EXPECT_EQ(dialog.objectName().toStdString(), "Tfrm_SelWareHouseAre");
        auto *tree = dialog.findChild<QTreeWidget *>("tvArea");
        // Ticks every tree node named 预包区 or A区, and two of the ticked areas are named A区.
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == QString::fromUtf8("预包区") || (*it)->text(0) == QString::fromUtf8("A区"))
                (*it)->setCheckState(0, Qt::Checked);
        Click(dialog, "btnOK");
        return dialog.result();
    });
    // The result is the ticked ids, then '|', then their names in the same order, each part comma
    // separated.
    EXPECT_EQ(module()->SelectWareHouseArea(&application()), "10,13,20|A区,预包区,A区");
    interaction->OnModal([](QDialog &) { return int(QDialog::Rejected); });
    // A rejected picker yields an empty string.
    EXPECT_EQ(module()->SelectWareHouseArea(&application()), "");

    QWidget *menuForm = queryMenuForm(2002);
    ASSERT_NE(menuForm, nullptr);
    EXPECT_EQ(menuForm->objectName().toStdString(), "TForm_StockList");
    delete menuForm;
}

} // namespace
} // namespace orva::test
