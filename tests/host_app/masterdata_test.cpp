/*
 * Drives the host's master-data list forms and edit dialogs through their widgets. Each test opens
 * a list from the menu or a host action, clicks new or edit, types into named fields and clicks
 * save, then reads rows back from the database and from the list table. MasterDataTest builds on
 * HostFixture, whose application, data service, notices and scalar queries the tests use; SetUp
 * hands the data service to the application before any form is opened. A refused save leaves the
 * dialog open with the reason in the last notice, and an accepted save closes it. The last shared
 * test goes on into the module's warehouse matching form to check that it picks up the shop and
 * warehouse made in the shell.
 */
#include "host/app/combinationeditdialog.h"
#include "host/app/goodseditdialog.h"
#include "host/app/mainwindow.h"
#include "host/app/masterdatalistform.h"
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using orva::host::MasterDataEditDialog;
using orva::host::MasterDataListForm;

// The shell's master-data windows driven as a user drives them: open from the menu, type, click
// "保存[&S]", read the rows back. Problems come as notices of the host's notice window.
class MasterDataTest : public orva::test::HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        // The data service is set before any form opens, so the forms read and write the fixture's
        // database.
        application().SetDataService(&dataService());
    }

    MasterDataListForm *open(const QString &action)
    {
        // mniHostShops is the one action reached through menu id 2028; every other action opens
        // through OpenHostForm. If the widget is not a MasterDataListForm, qobject_cast gives
        // null, which the tests assert against.
        QWidget *form = action == "mniHostShops" ? application().OpenMenu(2028) : application().OpenHostForm(action);
        return qobject_cast<MasterDataListForm *>(form);
    }

    MasterDataEditDialog *clickNew(MasterDataListForm *list)
    {
        QTest::mouseClick(list->findChild<QPushButton *>("btnNew"), Qt::LeftButton);
        // Returns the editor the list opened for the new click.
        return list->openEditor();
    }

    MasterDataEditDialog *editRow(MasterDataListForm *list, const QString &table, int row)
    {
        // The selected row is the one the edit button acts on.
        list->findChild<QTableWidget *>(table)->selectRow(row);
        QTest::mouseClick(list->findChild<QPushButton *>("btnEdit"), Qt::LeftButton);
        return list->openEditor();
    }

    static void type(QWidget *editor, const char *name, const QString &text)
    {
        auto *edit = editor->findChild<QLineEdit *>(name);
        ASSERT_NE(edit, nullptr) << name;
        // Clearing first makes typing replace the field's text, so a retyped value never appends
        // to the old one.
        edit->clear();
        edit->setFocus();
        // Typed as an input method commits it: one key event carrying the whole text (QTest's
        // key clicks know Latin-1 keys only).
        QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, text, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_unknown, text, Qt::NoModifier);
    }

    static void save(QWidget *editor) { QTest::mouseClick(editor->findChild<QPushButton *>("btnSave"), Qt::LeftButton); }

    static void setCell(QTableWidget *table, int row, int column, const QString &text)
    {
        // A cell in a freshly added row may have no item yet, so one is created before its text is
        // set.
        if (!table->item(row, column))
            table->setItem(row, column, new QTableWidgetItem);
        table->item(row, column)->setText(text);
    }

    // Gives an empty string when no notice has been raised yet.
    std::string lastNotice() const { return notices().empty() ? std::string() : notices().back().text; }
};

TEST_F(MasterDataTest, Menu2028AddsAndEditsShopsOnAnEmptyDatabase)
{
    MasterDataListForm *list = open("mniHostShops");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->objectName(), "Form_HostShopList");
    auto *table = list->findChild<QTableWidget *>("tvShopList");
    EXPECT_EQ(table->rowCount(), 0);

    // Save with nothing typed: the shop name is checked first. The notice has kind 9 and caption
    // Orva, and the dialog stays open.
    MasterDataEditDialog *editor = clickNew(list);
    ASSERT_NE(editor, nullptr);
    save(editor);
    EXPECT_EQ(lastNotice(), "请输入店铺名称！");
    EXPECT_EQ(notices().back().kind, 9);
    EXPECT_EQ(notices().back().caption, "Orva");
    EXPECT_TRUE(editor->isVisible());

    // A name with a quote, a backslash and Chinese text reads back exactly as typed.
    type(editor, "edtShopName", QStringLiteral("O'Neil\\旗舰店"));
    // With a name but no platform, the platform check comes next.
    save(editor);
    EXPECT_EQ(lastNotice(), "请选择平台！");
    editor->findChild<QComboBox *>("cbbShopType")->setCurrentText(QStringLiteral("京东"));
    save(editor);
    // A valid save closes the dialog, inserts one row and refreshes the list table, whose column 1
    // shows the name exactly as typed.
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(scalar("select count(*) from G_Cfg_ShopList"), "1");
    EXPECT_EQ(scalar("select ShopName from G_Cfg_ShopList"), "O'Neil\\旗舰店");
    EXPECT_EQ(scalar("select ShopType from G_Cfg_ShopList"), "京东");
    const std::string firstId = scalar("select ShopID from G_Cfg_ShopList");
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("O'Neil\\旗舰店"));

    // A second shop gets the next key; the same name is refused.
    editor = clickNew(list);
    type(editor, "edtShopName", QStringLiteral("O'Neil\\旗舰店"));
    editor->findChild<QComboBox *>("cbbShopType")->setCurrentText(QStringLiteral("淘宝"));
    save(editor);
    // The duplicate name is refused before anything is written; the same dialog is then retyped
    // and saved.
    EXPECT_EQ(lastNotice(), "店铺名称已经存在！");
    type(editor, "edtShopName", QStringLiteral("二店"));
    save(editor);
    EXPECT_EQ(scalar("select count(*) from G_Cfg_ShopList"), "2");
    // The second shop's ShopID is the first one plus one.
    EXPECT_EQ(scalar("select ShopID from G_Cfg_ShopList where ShopName = '二店'"), std::to_string(std::stoll(firstId) + 1));

    // Editing keeps the key; its own unchanged name is accepted.
    editor = editRow(list, "tvShopList", 0);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->findChild<QLineEdit *>("edtShopName")->text(), QStringLiteral("O'Neil\\旗舰店"));
    editor->findChild<QCheckBox *>("chkBlockUp")->setChecked(true);
    save(editor);
    EXPECT_FALSE(editor->isVisible());
    // The checked box is stored as bBlockUp 1, and the count stays at 2, so the edit updated the
    // row rather than inserting one.
    EXPECT_EQ(scalar("select bBlockUp from G_Cfg_ShopList where ShopID = " + firstId), "1");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_ShopList"), "2");
}

TEST_F(MasterDataTest, WarehousesAreAddedWithTheirAutoIncrementKeyAndEdited)
{
    MasterDataListForm *list = open("mniHostWarehouses");
    ASSERT_NE(list, nullptr);
    // With no row selected, edit gives a notice instead of a dialog.
    QTest::mouseClick(list->findChild<QPushButton *>("btnEdit"), Qt::LeftButton);
    EXPECT_EQ(lastNotice(), "请选择要修改的仓库！");

    MasterDataEditDialog *editor = clickNew(list);
    // Only the number is typed, so the name check refuses the save.
    type(editor, "edtWarehouseNo", "WH-1");
    save(editor);
    EXPECT_EQ(lastNotice(), "请输入仓库名称！");
    type(editor, "edtWarehouseName", QStringLiteral("上海仓"));
    save(editor);
    EXPECT_FALSE(editor->isVisible());
    const std::string id = scalar("select WareHouseID from G_Cfg_WareHouseList where WareHouseName = '上海仓'");
    // savedId reports the key the database assigned on insert.
    EXPECT_EQ(std::to_string(editor->savedId()), id);
    EXPECT_EQ(scalar("select WareHouseNO from G_Cfg_WareHouseList where WareHouseID = " + id), "WH-1");

    editor = clickNew(list);
    type(editor, "edtWarehouseNo", "WH-1");
    type(editor, "edtWarehouseName", QStringLiteral("广州仓"));
    save(editor);
    // A repeated warehouse number is refused even when the name is new.
    EXPECT_EQ(lastNotice(), "仓库编号已经存在！");
    type(editor, "edtWarehouseNo", "WH-2");
    save(editor);
    EXPECT_EQ(scalar("select count(*) from G_Cfg_WareHouseList"), "2");

    // Editing row 0 changes the name in place under the same WareHouseID.
    editor = editRow(list, "tvWarehouseList", 0);
    type(editor, "edtWarehouseName", QStringLiteral("上海华东仓"));
    save(editor);
    EXPECT_EQ(scalar("select WareHouseName from G_Cfg_WareHouseList where WareHouseID = " + id), "上海华东仓");
}

TEST_F(MasterDataTest, GoodsAreSavedWithTheirSpecificationsInOneBatch)
{
    MasterDataListForm *list = open("mniHostGoods");
    ASSERT_NE(list, nullptr);
    MasterDataEditDialog *editor = clickNew(list);
    type(editor, "edtGoodsNo", "T100");
    type(editor, "edtGoodsName", QStringLiteral("测试杯"));
    auto *specs = editor->findChild<QTableWidget *>("tbSpecs");
    // Two empty spec rows are added and given the same name, so the duplicate-spec check fires.
    QTest::mouseClick(editor->findChild<QPushButton *>("btnAddSpec"), Qt::LeftButton);
    QTest::mouseClick(editor->findChild<QPushButton *>("btnAddSpec"), Qt::LeftButton);
    setCell(specs, 0, 0, QStringLiteral("红色"));
    setCell(specs, 1, 0, QStringLiteral("红色"));
    save(editor);
    EXPECT_EQ(lastNotice(), "规格名称重复：红色");
    // The refused save wrote no goods row either, so goods and specs are written together or not
    // at all.
    EXPECT_EQ(scalar("select count(*) from G_Goods_GoodsList where GoodsNO = 'T100'"), "0");
    setCell(specs, 1, 0, QStringLiteral("蓝色"));
    // Column 1 of the spec table holds the spec code.
    setCell(specs, 1, 1, "T100-B");
    save(editor);
    EXPECT_FALSE(editor->isVisible());
    const std::string id = scalar("select GoodsID from G_Goods_GoodsList where GoodsNO = 'T100'");
    // Having specs sets bMultiSpec to 1, and the specs get SpecIDs in table order.
    EXPECT_EQ(scalar("select bMultiSpec from G_Goods_GoodsList where GoodsID = " + id), "1");
    EXPECT_EQ(scalar("select group_concat(SpecName order by SpecID) from G_Goods_GoodsSpec where GoodsID = " + id), "红色,蓝色");
    EXPECT_EQ(scalar("select SpecCode from G_Goods_GoodsSpec where SpecName = '蓝色' and GoodsID = " + id), "T100-B");

    // The number of another goods item is refused; editing disables a spec and adds one.
    editor = clickNew(list);
    type(editor, "edtGoodsNo", "T100");
    type(editor, "edtGoodsName", QStringLiteral("别的杯"));
    save(editor);
    EXPECT_EQ(lastNotice(), "货品编号已经存在！");
    // reject closes the refused dialog without saving.
    editor->reject();

    auto *table = list->findChild<QTableWidget *>("tvGoodsList");
    int row = -1;
    // Finds the row whose column 1 is T100. If several rows match, the last one wins; if none
    // does, row stays -1 and the next assert fails.
    for (int r = 0; r < table->rowCount(); ++r)
        row = table->item(r, 1)->text() == "T100" ? r : row;
    ASSERT_GE(row, 0);
    editor = editRow(list, "tvGoodsList", row);
    specs = editor->findChild<QTableWidget *>("tbSpecs");
    ASSERT_EQ(specs->rowCount(), 2);
    // Column 3 of the spec table is the block-up check box; ticking it on the first spec disables
    // that spec.
    specs->item(0, 3)->setCheckState(Qt::Checked);
    QTest::mouseClick(editor->findChild<QPushButton *>("btnAddSpec"), Qt::LeftButton);
    setCell(specs, 2, 0, QStringLiteral("黑色"));
    save(editor);
    EXPECT_FALSE(editor->isVisible());
    // Each value joins a spec name with its bBlockUp: the first spec is disabled, the second is
    // unchanged, and the added third is enabled.
    EXPECT_EQ(scalar("select group_concat(concat(SpecName,bBlockUp) order by SpecID) from G_Goods_GoodsSpec where GoodsID = " + id),
              "红色1,蓝色0,黑色0");
}

TEST_F(MasterDataTest, CombinationsResolveTheirMembersAndReplaceThemOnEdit)
{
    // Seeded goods: G0001 has the specifications 白色 and 黑色, G0002 has none.
    MasterDataListForm *list = open("mniHostCombinations");
    ASSERT_NE(list, nullptr);
    MasterDataEditDialog *editor = clickNew(list);
    type(editor, "edtFitNo", "Z1");
    type(editor, "edtFitName", QStringLiteral("礼盒"));
    save(editor);
    // A combination with no member rows is refused.
    EXPECT_EQ(lastNotice(), "请添加组合装的货品！");

    auto *members = editor->findChild<QTableWidget *>("tbMembers");
    QTest::mouseClick(editor->findChild<QPushButton *>("btnAddMember"), Qt::LeftButton);
    // Member columns are goods number, spec name and count. An unknown goods number is refused by
    // name.
    setCell(members, 0, 0, "NOPE");
    save(editor);
    EXPECT_EQ(lastNotice(), "货品不存在：NOPE");
    setCell(members, 0, 0, "G0001");
    save(editor);
    // G0001 has specs, so an empty spec name is invalid, and the notice shows the number with the
    // empty spec in brackets.
    EXPECT_EQ(lastNotice(), "无效规格：G0001（）");
    setCell(members, 0, 1, QStringLiteral("黑色"));
    setCell(members, 0, 2, "0");
    save(editor);
    // A count of 0 is refused, since the count must be a number above 0.
    EXPECT_EQ(lastNotice(), "数量必须是大于0的数字：G0001");
    setCell(members, 0, 2, "2");
    QTest::mouseClick(editor->findChild<QPushButton *>("btnAddMember"), Qt::LeftButton);
    // G0002 has no specs, and its spec and count are left empty.
    setCell(members, 1, 0, "G0002");
    save(editor);
    EXPECT_FALSE(editor->isVisible());
    const std::string fit = scalar("select GoodsID from G_Goods_GoodsListFit where GoodsNO = 'Z1'");
    // Each detail row reads GoodsID/SpecID/count in RecID order. G0001 with its second spec ×2
    // gives 1/2/2, and G0002 with empty cells is saved as spec 0 and count 1, giving 2/0/1.
    EXPECT_EQ(scalar("select group_concat(concat(GoodsID,'/',SpecID,'/',round(GoodsCount)) order by RecID) from "
                     "G_Goods_GoodsFitDetail where FitID = " + fit),
              "1/2/2,2/0/1");
    auto *table = list->findChild<QTableWidget *>("tvCombinationList");
    ASSERT_EQ(table->rowCount(), 1);
    // Column 4 of the list sums up the members: the number, the spec in brackets when there is
    // one, and the count, with members in entry order.
    EXPECT_EQ(table->item(0, 4)->text(), QStringLiteral("G0001（黑色）×2，G0002×1"));

    editor = editRow(list, "tvCombinationList", 0);
    members = editor->findChild<QTableWidget *>("tbMembers");
    ASSERT_EQ(members->rowCount(), 2);
    // The current cell picks the member row that btnRemoveMember removes.
    members->setCurrentCell(0, 0);
    QTest::mouseClick(editor->findChild<QPushButton *>("btnRemoveMember"), Qt::LeftButton);
    save(editor);
    // After removing G0001, only GoodsID 2 is left. There is still one combination, so the edit
    // replaced the members without adding another combination.
    EXPECT_EQ(scalar("select group_concat(GoodsID) from G_Goods_GoodsFitDetail where FitID = " + fit), "2");
    EXPECT_EQ(scalar("select count(*) from G_Goods_GoodsListFit"), "1");
}

TEST_F(MasterDataTest, ANewUserCanSetUpAShopAndAWarehouseForWarehouseMatching)
{
    // Without a shop the template form has nothing to pick; the shell's editors fill the gap.
    EXPECT_EQ(scalar("select count(*) from G_Cfg_ShopList where bBlockUp = 0"), "0");
    // The shop and the warehouse are created through the shell's own editors, each opened fresh
    // from its list.
    MasterDataEditDialog *shop = clickNew(open("mniHostShops"));
    type(shop, "edtShopName", QStringLiteral("新店"));
    shop->findChild<QComboBox *>("cbbShopType")->setCurrentText(QStringLiteral("淘宝"));
    save(shop);
    MasterDataEditDialog *warehouse = clickNew(open("mniHostWarehouses"));
    type(warehouse, "edtWarehouseName", QStringLiteral("新仓"));
    save(warehouse);
    EXPECT_EQ(scalar("select count(*) from G_Cfg_ShopList where bBlockUp = 0"), "1");

    // The module's warehouse matching lists the new warehouse under the default template, and
    // "新建" of a template now offers the new shop and saves with it.
    QWidget *form = application().OpenMenu(2027);
    ASSERT_NE(form, nullptr);
    auto *tree = form->findChild<QTreeWidget *>("tvTemplate");
    ASSERT_NE(tree, nullptr);
    ASSERT_GE(tree->topLevelItemCount(), 1);
    ASSERT_EQ(tree->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("新仓"));

    // The scripted interaction answers the modal dialog that btnTemplateNew opens. It names the
    // template, ticks the new shop if the list offers it, and clicks save; offered records whether
    // the shop was listed.
    orva::test::ScriptedInteraction interaction;
    bool offered = false;
    interaction.OnModal([&](QDialog &dialog) {
        dialog.findChild<QLineEdit *>("edtTemplateName")->setText(QStringLiteral("新店模板"));
        auto *shops = dialog.findChild<QListWidget *>("lbShops");
        for (int i = 0; i < shops->count(); ++i) {
            if (shops->item(i)->text() == QStringLiteral("新店")) {
                shops->item(i)->setCheckState(Qt::Checked);
                offered = true;
            }
        }
        QTest::mouseClick(dialog.findChild<QAbstractButton *>("btnSave"), Qt::LeftButton);
        // The dialog's result after the save click is handed back as the modal outcome.
        return dialog.result();
    });
    QTest::mouseClick(form->findChild<QAbstractButton *>("btnTemplateNew"), Qt::LeftButton);
    EXPECT_TRUE(offered);
    // No message may appear during the flow; if one does, the first is printed with the failure.
    EXPECT_TRUE(interaction.Messages().empty()) << interaction.Messages().front().text;
    // The saved template's ShopIDs equals the new shop's ShopID, the only shop ticked.
    EXPECT_EQ(scalar("select ShopIDs from g_cfg_WarehouseRuleTemplate where TemplateName = '新店模板'"),
              scalar("select ShopID from G_Cfg_ShopList where ShopName = '新店'"));
}

} // namespace

namespace {

// 合作物流公司: the shell keeps the companies (the module only reads them): a new company gets the
// next key, a disabled one drops out of the module's lists, the order decides their sequence.
TEST_F(MasterDataTest, PartnerLogisticCompaniesAreAddedDisabledAndOrdered)
{
    MasterDataListForm *list = open("mniHostLogistics");
    ASSERT_NE(list, nullptr);
    // The window title is the visible name of this list.
    EXPECT_EQ(list->windowTitle(), QStringLiteral("合作物流公司"));
    auto *table = list->findChild<QTableWidget *>("tvLogisticList");
    EXPECT_EQ(table->rowCount(), 0);

    MasterDataEditDialog *editor = clickNew(list);
    ASSERT_NE(editor, nullptr);
    // An empty save is refused on the company name.
    save(editor);
    EXPECT_EQ(lastNotice(), "请输入物流公司名称！");
    type(editor, "edtName", QStringLiteral("顺丰速运"));
    type(editor, "edtLogisticCode", "SF");
    // OrderPos 5 here and 1 for the second company, so the list shows the second company first.
    editor->findChild<QSpinBox *>("spnOrderPos")->setValue(5);
    save(editor);
    EXPECT_FALSE(editor->isVisible());
    const std::string sf = scalar("select LogisticID from G_Cfg_LogisticList where Name = '顺丰速运'");

    editor = clickNew(list);
    type(editor, "edtName", QStringLiteral("顺丰速运"));
    save(editor);
    // The duplicate name is refused, then the same dialog is retyped and saved.
    EXPECT_EQ(lastNotice(), "物流公司名称已经存在！");
    type(editor, "edtName", QStringLiteral("中通快递"));
    type(editor, "edtLogisticCode", "ZTO");
    editor->findChild<QSpinBox *>("spnOrderPos")->setValue(1);
    save(editor);
    // The second company's LogisticID is the first one plus one.
    EXPECT_EQ(scalar("select LogisticID from G_Cfg_LogisticList where Name = '中通快递'"), std::to_string(std::stoll(sf) + 1));
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("中通快递")); // by OrderPos

    // Because of the ordering, row 1 holds the first company, whose code loads as SF.
    editor = editRow(list, "tvLogisticList", 1);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->findChild<QLineEdit *>("edtLogisticCode")->text(), "SF");
    editor->findChild<QCheckBox *>("chkBlockUp")->setChecked(true);
    save(editor);
    // The edit keeps the name, code and OrderPos and sets bBlockUp to 1. LogisticType reads 快递
    // although the dialog never set it.
    EXPECT_EQ(scalar("select concat(Name,':',LogisticCode,':',LogisticType,':',bBlockUp,':',OrderPos) from G_Cfg_LogisticList "
                     "where LogisticID = " + sf),
              "顺丰速运:SF:快递:1:5");
    // The edit added no row.
    EXPECT_EQ(scalar("select count(*) from G_Cfg_LogisticList"), "2");
}

} // namespace
