/*
 * Drives the filter field designer and the configuration chooser of the order search form through
 * their Qt widgets and checks what reaches G_Cfg_DBFilterField. Names reads each top-level row's
 * first-column text, Select makes the row with a given text current, and Click presses a named
 * push button. Each test is a sequence of select-then-click steps followed by scalar queries on
 * the table. The tests cover the default choice, a mandatory item refusing removal, reordering and
 * saving, an emptied save, custom captions, the module entry point answered by a scripted modal,
 * and the chooser's ordered result.
 */
#include "filterfixture.h"

#include "filters/filtercatalogue.h"
#include "filters/form_fielddesign.h"
#include "filters/frmconfiguration.h"

#include "data/dataroutines.h"

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace orva::test {
namespace {

constexpr const char *kForm = "TForm_TradeFilterList";

// Only top-level rows and column 0 are read, in display order.
std::vector<std::string> Names(QTreeWidget *list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        names.push_back(list->topLevelItem(i)->text(0).toStdString());
    return names;
}

// If several rows carry the name, the last one becomes current; no match leaves the current item
// unchanged.
void Select(QTreeWidget *list, const std::string &name)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0).toStdString() == name)
            list->setCurrentItem(list->topLevelItem(i));
}

class FieldDesignTest : public FilterFixture
{
protected:
    void Click(QWidget &form, const char *name) { QTest::mouseClick(form.findChild<QPushButton *>(name), Qt::LeftButton); }
};

TEST_F(FieldDesignTest, TheDefaultsAreChosenAMandatoryItemStaysAndTheOrderIsSaved)
{
    TForm_FieldDesign form(nullptr, kForm);
    // With nothing saved for the operator yet, FormShow fills the active list with the defaults
    // and the alternate list with the rest.
    form.FormShow();
    auto *alternate = form.findChild<QTreeWidget *>("lvAlternate");
    auto *active = form.findChild<QTreeWidget *>("lvActive");
    EXPECT_EQ(Names(alternate), (std::vector<std::string>{"订单ID", "地址包含"}));
    // ASSERT stops the test here so front() below is never called on an empty list.
    ASSERT_EQ(active->topLevelItemCount(), 22);
    EXPECT_EQ(Names(active).front(), "订单编号");

    Select(active, "订单编号");
    Click(form, "btnRemove");
    // The removal is refused with a message and the active count stays at 22.
    EXPECT_EQ(Messages(), std::vector<std::string>{"该筛选条件为必选条件，不能移除！"});
    EXPECT_EQ(active->topLevelItemCount(), 22);

    // The active list goes from 22 rows to 21; 订单ID, added by double-click, enters last at
    // position 22, and the two btnUp clicks leave it at 20, which the OrderPos query checks.
    Select(active, "店铺");
    Click(form, "btnRemove");
    Select(alternate, "订单ID");
    emit alternate->itemDoubleClicked(alternate->currentItem(), 0);
    Click(form, "btnUp");
    Click(form, "btnUp");
    // The alternate list now holds 地址包含 and the removed 店铺, because 订单ID has left it.
    EXPECT_EQ(Names(alternate), (std::vector<std::string>{"地址包含", "店铺"}));
    Click(form, "btnOK");
    EXPECT_TRUE(form.Saved());
    // 22 rows are saved for the operator: 22 − 1 removed + 1 added.
    EXPECT_EQ(scalar("select count(*) from G_Cfg_DBFilterField where LogUser = '测试员'"), "22");
    EXPECT_EQ(scalar("select FilterName from G_Cfg_DBFilterField where LogUser = '测试员' and OrderPos = 20"), "订单ID");
    EXPECT_EQ(scalar("select FilterName from G_Cfg_DBFilterField where LogUser = '测试员' and OrderPos = 1"), "订单编号");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_DBFilterField where FilterName = '店铺'"), "0");
    // The mandatory item is saved with this FilterDesc text.
    EXPECT_EQ(scalar("select FilterDesc from G_Cfg_DBFilterField where FilterName = '订单编号'"),
              "<commaseparate>1</commaseparate><needfilter>1</needfilter>");

    // The next designer starts from the saved choice.
    TForm_FieldDesign again(nullptr, kForm);
    again.FormShow();
    // Index 19 is zero-based and matches OrderPos 20 from the save above.
    EXPECT_EQ(Names(again.findChild<QTreeWidget *>("lvActive"))[19], "订单ID");
}

TEST_F(FieldDesignTest, AnEmptiedChoiceOnlyDeletes)
{
    // Saving every available item writes 24 rows: the 22 active defaults plus the 2 alternates.
    ExecSQL(SaveChosenItemsSql("测试员", kForm, ReadAvailableItems(kForm)));
    ASSERT_EQ(scalar("select count(*) from G_Cfg_DBFilterField"), "24");
    // An empty choice yields SQL that removes the existing rows and inserts none.
    ExecSQL(SaveChosenItemsSql("测试员", kForm, {}));
    EXPECT_EQ(scalar("select count(*) from G_Cfg_DBFilterField"), "0");
}

TEST_F(FieldDesignTest, OwnCaptionsNameTheCustomItems)
{
    // The test expects 自定义1 to take the caption of FieldID 20 and 自定义4 that of FieldID 23; 自定义2
    // has no caption row here and keeps its own name.
    exec("insert into G_Cfg_DefineField(FieldID,FieldCaption) values (20,'颜色'),(23,'尺码'),(31,'生产批次')");
    EXPECT_EQ(ShownFilterName("自定义1", 0), "颜色");
    EXPECT_EQ(ShownFilterName("自定义2", 0), "自定义2");
    EXPECT_EQ(ShownFilterName("自定义4", 0), "尺码");
    // A non-zero second argument renames 生产等待 through FieldID 31's caption but leaves 店铺
    // unchanged, and 0 leaves 生产等待 as it is.
    EXPECT_EQ(ShownFilterName("生产等待", 31), "生产批次");
    EXPECT_EQ(ShownFilterName("生产等待", 0), "生产等待");
    EXPECT_EQ(ShownFilterName("店铺", 31), "店铺");
}

TEST_F(FieldDesignTest, OperationTwentyNineSavesTheOperatorsChoice)
{
    // The scripted modal removes one item and presses OK, so DesignFilterFields sees an accepted
    // dialog and saves 22 − 1 = 21 rows.
    m_interaction->OnModal([](QDialog &dialog) {
        auto *active = dialog.findChild<QTreeWidget *>("lvActive");
        Select(active, "货架");
        QTest::mouseClick(dialog.findChild<QPushButton *>("btnRemove"), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QPushButton *>("btnOK"), Qt::LeftButton);
        return dialog.result();
    });
    EXPECT_TRUE(module()->DesignFilterFields(&application(), kForm));
    EXPECT_EQ(scalar("select count(*) from G_Cfg_DBFilterField where LogUser = '测试员' and FormName = 'TForm_TradeFilterList'"),
              "21");

    // Cancelling returns the rejected result, and DesignFilterFields then reports false.
    m_interaction->OnModal([](QDialog &dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton *>("btnCancel"), Qt::LeftButton);
        return dialog.result();
    });
    EXPECT_FALSE(module()->DesignFilterFields(&application(), kForm));
}

TEST_F(FieldDesignTest, TheConfigurationChooserHandsBackTheChosenItemsInOrder)
{
    TfrmConfiguration chooser(nullptr);
    const std::vector<TFilterCatalogueItem> available = ReadAvailableItems(kForm);
    // The active list starts as [2], [0]; btnUp on [0] gives [0], [2], and btnAdd appends [1], so
    // ChosenItems returns [0], [2], [1].
    chooser.SetItems(available, {available[2], available[0]});
    auto *alternate = chooser.findChild<QTreeWidget *>("lvAlternate");
    auto *active = chooser.findChild<QTreeWidget *>("lvActive");
    EXPECT_EQ(active->columnCount(), 6);
    // 22 alternates are the 24 available items minus the 2 passed as chosen.
    EXPECT_EQ(alternate->topLevelItemCount(), 22);
    Select(active, available[0].filterName);
    Click(chooser, "btnUp");
    Select(alternate, available[1].filterName);
    Click(chooser, "btnAdd");
    std::vector<std::string> chosen;
    for (const TFilterCatalogueItem &item : chooser.ChosenItems())
        chosen.push_back(item.filterName);
    EXPECT_EQ(chosen, (std::vector<std::string>{"订单编号", "地址包含", "订单ID"}));
}

} // namespace
} // namespace orva::test
