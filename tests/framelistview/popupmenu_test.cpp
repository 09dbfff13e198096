/*
 * Exercises the right-click menu that a collect object attaches to list views. It covers saving
 * column widths either to the server table G_Cfg_Grid or, with the local-save setting on, to the
 * local DBGrid table, and reading them back when views are attached. It also covers naming several
 * lists of one form, the limit on views, copying the clicked cell, and the argument checks of the
 * PostGridColSize server function. The helpers build a shown three-column tree and read and set
 * section widths through the menu's ColumnHeader, so trees and tables share code. They open the
 * menu by sending a real context-menu event to the view's viewport.
 */
#include "listview/commonlistviewpopupmenu.h"
#include "listview/commonlistviewpopupmenucollect.h"
#include "data/localstore.h"
#include "session/localcfg.h"
#include "orva/error.h"
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace orva::test {
namespace {

std::unique_ptr<QTreeWidget> NewTree()
{
    auto tree = std::make_unique<QTreeWidget>();
    tree->setColumnCount(3);
    tree->setHeaderLabels({"名称", "数量", "备注"});
    for (int row = 0; row < 3; ++row)
        tree->addTopLevelItem(new QTreeWidgetItem(
            QStringList{QString("货品%1").arg(row), QString::number(row * 10), QString("备注%1").arg(row)}));
    tree->header()->setStretchLastSection(false); // widths as set, not stretched to the view
    tree->resize(600, 300);
    tree->show();
    return tree;
}

std::vector<int> Widths(QAbstractItemView *view)
{
    QHeaderView *header = TCommonListViewPopupMenu::ColumnHeader(view);
    std::vector<int> widths;
    for (int i = 0; i < header->count(); ++i)
        widths.push_back(header->sectionSize(i));
    return widths;
}

void SetWidths(QAbstractItemView *view, const std::vector<int> &widths)
{
    QHeaderView *header = TCommonListViewPopupMenu::ColumnHeader(view);
    for (std::size_t i = 0; i < widths.size(); ++i)
        header->resizeSection(static_cast<int>(i), widths[i]);
}

// Right-clicks a cell of the view and picks an entry of the menu that opens.
void PickFromMenu(QAbstractItemView *view, const QModelIndex &index, const char *action)
{
    // The index must be laid out and visible, so that the centre of its rectangle lands on the
    // clicked cell.
    const QPoint at = view->visualRect(index).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    // sendEvent delivers synchronously, so the menu is expected to be open by the time the lookup
    // below runs.
    QApplication::sendEvent(view->viewport(), &event);
    // The menu is looked up by object name among the view's children.
    auto *menu = view->findChild<QMenu *>("pmCommonListView");
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isVisible());
    QAction *entry = menu->findChild<QAction *>(action);
    ASSERT_NE(entry, nullptr) << action;
    entry->trigger();
    // Closing the menu lets the next call in the same test open it afresh.
    menu->hide();
}

class PopupMenuTest : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        m_interaction = std::make_unique<ScriptedInteraction>();
    }
    void TearDown() override
    {
        // Released before the host fixture tears down, which reverses the order SetUp builds them
        // in.
        m_interaction.reset();
        HostFixture::TearDown();
    }
    std::unique_ptr<ScriptedInteraction> m_interaction;
};

TEST_F(PopupMenuTest, WidthsRoundTripThroughTheServerFunction)
{
    // A list name with a comma and brackets stays one call argument.
    const std::string name = "库存(明细),汇总";
    auto tree = NewTree();
    {
        TCommonListViewPopupMenuCollect menus(name);
        menus.AddListViews(tree.get());
        SetWidths(tree.get(), {150, 60, 210});
        PickFromMenu(tree.get(), tree->model()->index(1, 0), "actSaveLayout");
    }
    EXPECT_EQ(m_interaction->MessageTexts(), std::vector<std::string>{"表格布局已保存！"});
    // One row per column index nField, stored under the full list name with its comma and
    // brackets.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(nField,':',nWidth) ORDER BY nField) FROM G_Cfg_Grid WHERE GridType = "
                     "'库存(明细),汇总'"),
              "0:150,1:60,2:210");

    // Attaching reads the stored widths; saving again updates the same rows.
    SetWidths(tree.get(), {40, 40, 40});
    // Attaching a second collect under the same name replaces the 40s with the stored widths.
    TCommonListViewPopupMenuCollect again(name);
    again.AddListViews(tree.get());
    EXPECT_EQ(Widths(tree.get()), (std::vector<int>{150, 60, 210}));
    SetWidths(tree.get(), {90, 60, 210});
    again.Item(0)->SaveWidths();
    // Still three rows: a second save updates the rows of that name instead of adding new ones.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM G_Cfg_Grid"), "3");
    EXPECT_EQ(scalar("SELECT nWidth FROM G_Cfg_Grid WHERE nField = 0"), "90");

    auto fresh = NewTree();
    TCommonListViewPopupMenuCollect reader(name);
    reader.AddListViews(fresh.get());
    EXPECT_EQ(Widths(fresh.get()), (std::vector<int>{90, 60, 210}));
}

TEST_F(PopupMenuTest, WidthsKeptLocallyGoToTheWorkstationTable)
{
    // Switches saving to the local DBGrid table; the server table stays empty, as checked below.
    SetLocalCfg("DBGridCfgLocalSave", "1");
    ExecLocal("insert into DBGrid (GridType,FieldName,nWidth) values ('盘点列表','Amount',999)"); // not a width row
    auto tree = NewTree();
    {
        TCommonListViewPopupMenuCollect menus("盘点列表");
        menus.AddListViews(tree.get());
        SetWidths(tree.get(), {111, 122, 133});
        PickFromMenu(tree.get(), tree->model()->index(0, 0), "actSaveLayout");
        PickFromMenu(tree.get(), tree->model()->index(0, 0), "actSaveLayout"); // replaces, never duplicates
    }
    // The check leaves out the unrelated Amount row and compares only the column-index rows, which
    // the second save replaced rather than doubled.
    EXPECT_EQ(localScalar("select group_concat(FieldName || ':' || nWidth, ',') from (select FieldName,nWidth from "
                          "DBGrid where GridType='盘点列表' and FieldName <> 'Amount' order by FieldName)"),
              "0:111,1:122,2:133");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM G_Cfg_Grid"), "0");

    auto fresh = NewTree();
    TCommonListViewPopupMenuCollect reader("盘点列表");
    reader.AddListViews(fresh.get());
    EXPECT_EQ(Widths(fresh.get()), (std::vector<int>{111, 122, 133}));
}

TEST_F(PopupMenuTest, LocalWidthsOfAListNamedWithABackslashAndAQuote)
{
    SetLocalCfg("DBGridCfgLocalSave", "1");
    // In C++ source the doubled backslash is one character, so the stored name has a single
    // backslash and a single quote.
    const std::string name = "D:\\盘点'列表";
    auto tree = NewTree();
    {
        TCommonListViewPopupMenuCollect menus(name);
        menus.AddListViews(tree.get());
        SetWidths(tree.get(), {111, 122, 133});
        menus.Item(0)->SaveWidths();
    }
    // Stored under the name as typed (SQLite keeps the backslash as one character).
    EXPECT_EQ(localScalar("select count(*) from DBGrid where GridType = 'D:\\盘点''列表'"), "3");

    auto fresh = NewTree();
    TCommonListViewPopupMenuCollect reader(name);
    reader.AddListViews(fresh.get());
    EXPECT_EQ(Widths(fresh.get()), (std::vector<int>{111, 122, 133}));
}

TEST_F(PopupMenuTest, SeveralListsOfOneFormKeepTheirOwnWidths)
{
    auto first = NewTree();
    QStandardItemModel model(2, 2);
    QTableView table;
    table.setModel(&model);
    table.horizontalHeader()->setStretchLastSection(false);
    table.show();
    auto second = NewTree();
    TCommonListViewPopupMenuCollect menus("订单");
    // The null pointer is skipped, so three menus result. The first keeps the bare name and later
    // ones get _2 and _3 by their position among the views actually added.
    menus.AddListViews(first.get(), nullptr, &table, second.get());
    ASSERT_EQ(menus.Count(), 3);
    EXPECT_EQ(menus.Item(1)->GridType(), "订单_2");
    EXPECT_EQ(menus.MenuOf(second.get())->GridType(), "订单_3");
    SetWidths(first.get(), {101, 102, 103});
    SetWidths(&table, {55, 66});
    // Only the first tree and the table save, so the second tree's name gets no rows.
    menus.MenuOf(first.get())->SaveWidths();
    menus.MenuOf(&table)->SaveWidths();
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(GridType,'/',nField,':',nWidth) ORDER BY GridType,nField) FROM G_Cfg_Grid"),
              "订单/0:101,订单/1:102,订单/2:103,订单_2/0:55,订单_2/1:66");

    QTableView reread;
    QStandardItemModel other(1, 2);
    reread.setModel(&other);
    TCommonListViewPopupMenuCollect readers("订单");
    readers.AddListViews(NewTree().release(), &reread); // the tree is owned by nobody else: deleted below
    // The reread table has two columns and is the second view added, so it takes the widths saved
    // under 订单_2.
    EXPECT_EQ(Widths(&reread), (std::vector<int>{55, 66}));
    // The tree is freed here through the pointer the collect hands back, which is why it was
    // released from its unique_ptr when it was added.
    delete readers.Item(0)->ListView();
    EXPECT_EQ(readers.Item(0), nullptr); // its menu went with the view

    auto views = std::vector<std::unique_ptr<QTreeWidget>>();
    TCommonListViewPopupMenuCollect full("满");
    for (int i = 0; i < 8; ++i)
        views.push_back(NewTree());
    // Eight views fill the collect.
    full.AddListViews(views[0].get(), views[1].get(), views[2].get(), views[3].get(), views[4].get(), views[5].get(),
                      views[6].get(), views[7].get());
    auto ninth = NewTree();
    // A ninth view is refused with an error, and the collect keeps its eight.
    EXPECT_THROW(full.AddListViews(ninth.get()), OrvaError);
    EXPECT_EQ(full.Count(), 8);
}

TEST_F(PopupMenuTest, CopyCurrentPutsTheClickedCellOnTheClipboard)
{
    auto tree = NewTree();
    TCommonListViewPopupMenuCollect menus("复制");
    menus.AddListViews(tree.get());
    // Row 2 column 2 holds 备注2, and row 1 column 1 holds the row number times ten, 10; the
    // clipboard log keeps both copies in order.
    PickFromMenu(tree.get(), tree->model()->index(2, 2), "actCopyCurrent");
    PickFromMenu(tree.get(), tree->model()->index(1, 1), "actCopyCurrent");
    EXPECT_EQ(m_interaction->Clipboard(), (std::vector<std::string>{"备注2", "10"}));
}

TEST_F(PopupMenuTest, PostGridColSizeRefusesBadArguments)
{
    struct Case
    {
        const char *call;
        const char *message;
    };
    // Each call passes a list name, a column index and a width. A blank name counts as empty. The
    // short call reports 2 arguments because the function name itself is not counted.
    const Case cases[] = {
        {"Fun(PostGridColSize,列表,abc,80)", "PostGridColSize：列序号不是整数：abc"},
        {"Fun(PostGridColSize,列表,1,8x)", "PostGridColSize：列宽不是整数：8x"},
        {"Fun(PostGridColSize,列表,-1,80)", "PostGridColSize：列序号超出范围：-1"},
        {"Fun(PostGridColSize,列表,1,20000)", "PostGridColSize：列宽超出范围：20000"},
        {"Fun(PostGridColSize, ,1,80)", "PostGridColSize：表格名称不能为空"},
        {"Fun(PostGridColSize,列表,1)", "PostGridColSize 需要参数：表格名称,列序号,列宽（收到 2 个参数）"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.call);
        try {
            // The function is called directly through the data service with the call text, not
            // through the menu.
            dataService().CallFunction(c.call);
            ADD_FAILURE() << "accepted";
        } catch (const OrvaError &error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
    // No case wrote a row.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM G_Cfg_Grid"), "0");
}

} // namespace
} // namespace orva::test
