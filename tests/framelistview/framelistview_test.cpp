/*
 * Tests TFrameListView on a real table of 25 goods rows. The tests cover the pager's labels and
 * buttons, the LIMIT text of page queries, ordering by header clicks, refreshing one row by key,
 * check boxes and the status line, and the errors raised on misuse. They also cover shared,
 * per-operator and local grid layouts, the column-design dialog, date display, copy, export, the
 * rows-per-page setting and the filter panel toggle. frame() creates the frame lazily, so a test
 * can reset m_frame to get a fresh one, and goodsFrame adds the usual key, page size and base SQL.
 * Dialogs and files are answered by the scripted interaction.
 */
#include "listview/form_griddesign2.h"
#include "listview/framelistview.h"
#include "listview/gridlayout.h"
#include "data/localstore.h"
#include "session/localcfg.h"
#include "orva/error.h"
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace orva::test {
namespace {

std::string Text(const QString &text) { return text.toStdString(); }

// A list frame on a real table of 25 goods rows (IDs 1..25, names G01..G25, amounts 25 down to 1).
class FrameListViewTest : public HostFixture
{
protected:
    // Every row shares the same date, date-time with milliseconds and time, so only the ID, code,
    // name and amount differ.
    void SetUp() override
    {
        HostFixture::SetUp();
        m_interaction = std::make_unique<ScriptedInteraction>();
        exec("CREATE TABLE t_goods (ID INT PRIMARY KEY, Code VARCHAR(30) NOT NULL, GoodsName VARCHAR(50), "
             "Amount DECIMAL(10,2), MadeOn DATE, ChangedAt DATETIME(3), PackedAt TIME)");
        std::string values;
        for (int id = 1; id <= 25; ++id) {
            char name[8];
            // %02d pads the name, so the rows run G01 to G25; the 8-byte buffer holds "G25" and
            // the terminator.
            std::snprintf(name, sizeof name, "G%02d", id);
            // Amount is 26 - id, so ID 1 holds 25 and ID 25 holds 1, and ordering by amount
            // reverses the ID order.
            values += std::string(values.empty() ? "" : ",") + "(" + std::to_string(id) + ",'C" + std::to_string(id) +
                      "','" + name + "'," + std::to_string(26 - id) +
                      ",'2024-03-05','2024-03-05 08:09:10.250','07:06:05')";
        }
        exec("INSERT INTO t_goods VALUES " + values);
    }
    void TearDown() override
    {
        m_frame.reset();
        m_interaction.reset();
        HostFixture::TearDown();
    }

    TFrameListView &frame()
    {
        // The frame is created on first use and shown, so header and cell positions used by the
        // clicks have real geometry.
        if (!m_frame) {
            m_frame = std::make_unique<TFrameListView>();
            m_frame->resize(900, 500);
            m_frame->show();
        }
        return *m_frame;
    }
    // The usual set-up: key ID, page size 10, every goods row.
    TFrameListView &goodsFrame()
    {
        TFrameListView &list = frame();
        list.SetKeyField("ID");
        list.SetPageSize(10);
        list.SetBaseSql("select ID,Code,GoodsName,Amount from t_goods");
        return list;
    }
    // EXPECT_NE is used instead of an assertion because this helper returns a value.
    template<typename T = QWidget>
    T *child(const QString &name)
    {
        T *found = m_frame->findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    void click(const QString &button)
    {
        auto *widget = child<QAbstractButton>(button);
        // A disabled button would ignore the click silently, so it is asserted enabled first.
        ASSERT_TRUE(widget->isEnabled()) << button.toStdString();
        QTest::mouseClick(widget, Qt::LeftButton);
        QApplication::processEvents();
    }
    std::string label(const QString &name) { return Text(child<QLabel>(name)->text()); }
    QTreeView *view() { return child<QTreeView>("DataListView"); }
    void clickHeader(int column)
    {
        QHeaderView *header = view()->header();
        // The click lands in the middle of the section, in the header viewport's coordinates.
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    // Opens the frame's right-click menu over a cell and picks an entry.
    void menuOnCell(int row, int column, const QString &action)
    {
        const QModelIndex index = view()->model()->index(row, column);
        const QPoint at = view()->visualRect(index).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view()->viewport(), &event);
        // The menu is found by its object name on the frame.
        auto *menu = child<QMenu>("pmFrameListView");
        QAction *entry = menu->findChild<QAction *>(action);
        ASSERT_NE(entry, nullptr) << action.toStdString();
        ASSERT_TRUE(entry->isVisible()) << action.toStdString();
        entry->trigger();
        menu->hide();
        QApplication::processEvents();
    }
    std::vector<std::string> column(const std::string &field)
    {
        std::vector<std::string> texts;
        for (int row = 0; row < m_frame->RowCount(); ++row)
            texts.push_back(m_frame->CellText(row, field));
        return texts;
    }
    void checkRow(int row)
    {
        auto *model = m_frame->Model();
        // The check state lives on the row's first column.
        model->item(row, 0)->setCheckState(Qt::Checked);
    }

    std::unique_ptr<ScriptedInteraction> m_interaction;
    std::unique_ptr<TFrameListView> m_frame;
};

TEST_F(FrameListViewTest, PagerWalksThePagesOfTheCountedRows)
{
    TFrameListView &list = goodsFrame();
    // Before any query nothing is counted, so the pager shows page 0 of 0.
    EXPECT_EQ(label("lblPageInfo"), "总0页，当前第0页");
    list.Query();
    EXPECT_EQ(label("lblRecordCount"), "总记录：25条");

    struct Step
    {
        const char *button;
        const char *pageText;
        int rows;
        const char *firstId;
    };
    // 25 rows at 10 per page give three pages, the last holding IDs 21 to 25. Btn_PageFull shows
    // all 25 on one page.
    const Step steps[] = {
        {nullptr, "总3页，当前第1页", 10, "1"},      {"Btn_PageNext", "总3页，当前第2页", 10, "11"},
        {"Btn_PageLast", "总3页，当前第3页", 5, "21"}, {"Btn_PagePrior", "总3页，当前第2页", 10, "11"},
        {"Btn_PageFirst", "总3页，当前第1页", 10, "1"}, {"Btn_PageFull", "总1页，当前第1页", 25, "1"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.button ? step.button : "Query");
        if (step.button)
            click(step.button);
        EXPECT_EQ(label("lblPageInfo"), step.pageText);
        EXPECT_EQ(list.RowCount(), step.rows);
        EXPECT_EQ(list.CellText(0, "ID"), step.firstId);
    }
    // After Btn_PageFull the page query has no LIMIT at all.
    EXPECT_EQ(list.PageSql(), "select ID,Code,GoodsName,Amount from t_goods");
    EXPECT_EQ(m_interaction->Messages().size(), 0u);
}

TEST_F(FrameListViewTest, PageQueriesUseLimitWithOffsetAfterTheFirstPage)
{
    TFrameListView &list = goodsFrame();
    list.Query();
    // The first page uses a bare count. Later pages use offset,count, so page 3 becomes "limit
    // 20,10".
    EXPECT_EQ(list.PageSql(), "select ID,Code,GoodsName,Amount from t_goods limit 10");
    EXPECT_FALSE(child<QPushButton>("Btn_PagePrior")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("Btn_PageFirst")->isEnabled());
    click("Btn_PageLast");
    EXPECT_EQ(list.PageSql(), "select ID,Code,GoodsName,Amount from t_goods limit 20,10");
    EXPECT_FALSE(child<QPushButton>("Btn_PageNext")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("Btn_PageLast")->isEnabled());
}

TEST_F(FrameListViewTest, EmptyResultShowsNoPages)
{
    TFrameListView &list = frame();
    list.SetBaseSql("select ID,GoodsName from t_goods where ID > 100");
    list.Query();
    EXPECT_EQ(list.RowCount(), 0);
    // No rows give zero pages, and paging buttons stay off.
    EXPECT_EQ(label("lblPageInfo"), "总0页，当前第0页");
    EXPECT_EQ(label("lblRecordCount"), "总记录：0条");
    EXPECT_FALSE(child<QPushButton>("Btn_PageNext")->isEnabled());
}

TEST_F(FrameListViewTest, ColumnClickOrdersAscendingThenDescendingAndQueriesAgain)
{
    TFrameListView &list = goodsFrame();
    list.Query();
    // The list is moved to page 2 first to show that ordering returns it to page 1.
    click("Btn_PageNext");
    clickHeader(3); // Amount
    EXPECT_EQ(list.OrderText(), " order by Amount ASC");
    EXPECT_EQ(label("lblPageInfo"), "总3页，当前第1页");
    // Ascending amount puts ID 25, which holds 1.00, first.
    EXPECT_EQ(list.CellText(0, "ID"), "25");
    EXPECT_EQ(list.CellText(0, "Amount"), "1.00");
    EXPECT_EQ(list.PageSql(), "select ID,Code,GoodsName,Amount from t_goods order by Amount ASC limit 10");

    clickHeader(3);
    EXPECT_EQ(list.OrderText(), " order by Amount DESC");
    EXPECT_EQ(list.CellText(0, "ID"), "1");

    clickHeader(2); // another column starts ascending again
    EXPECT_EQ(list.OrderText(), " order by GoodsName ASC");
    EXPECT_EQ(list.CellText(0, "GoodsName"), "G01");
}

TEST_F(FrameListViewTest, ColumnClickRefusesAFieldThatIsNoPlainName)
{
    TFrameListView &list = frame();
    // An alias with a space is no plain field name, so the header click adds no order and shows a
    // message.
    list.SetBaseSql("select ID, GoodsName as `Goods Name` from t_goods");
    list.Query();
    clickHeader(1);
    EXPECT_EQ(list.OrderText(), "");
    EXPECT_EQ(m_interaction->MessageTexts(), std::vector<std::string>{"内部错误,未指定列名[Goods Name]"});
}

TEST_F(FrameListViewTest, RefreshRowRereadsOneRowByAKeyHoldingQuotes)
{
    exec("CREATE TABLE t_codes (Code VARCHAR(30) PRIMARY KEY, Remark VARCHAR(50))");
    // The second key is a\'b once SQL unescapes the literal; both keys need correct quoting in the
    // refresh query.
    exec("INSERT INTO t_codes VALUES ('O''Brien','old'),('a\\\\''b','other'),('plain','keep')");
    TFrameListView &list = frame();
    list.SetKeyField("Code");
    list.SetBaseSql("select Code,Remark from t_codes order by Code");
    list.Query();
    ASSERT_EQ(list.RowCount(), 3);

    exec("UPDATE t_codes SET Remark = 'new' WHERE Code = 'O''Brien'");
    exec("UPDATE t_codes SET Remark = 'changed' WHERE Code = 'a\\\\''b'");
    // The plain row is changed but never refreshed, so it keeps "keep" and shows that RefreshRow
    // rereads only the named row.
    exec("UPDATE t_codes SET Remark = 'not refreshed' WHERE Code = 'plain'");
    list.RefreshRow("O'Brien");
    list.RefreshRow("a\\'b");
    std::map<std::string, std::string> remarks;
    for (int row = 0; row < list.RowCount(); ++row)
        remarks[list.KeyOf(row)] = list.CellText(row, "Remark");
    EXPECT_EQ(remarks, (std::map<std::string, std::string>{{"O'Brien", "new"}, {"a\\'b", "changed"}, {"plain", "keep"}}));

    exec("DELETE FROM t_codes WHERE Code = 'O''Brien'");
    // Refreshing a key that no longer exists removes its row and lowers the count, while the
    // database count shows the frame deleted nothing itself.
    list.RefreshRow("O'Brien");
    EXPECT_EQ(list.RowCount(), 2);
    EXPECT_EQ(label("lblRecordCount"), "总记录：2条");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_codes"), "2");
}

TEST_F(FrameListViewTest, CheckBoxesCountInTheStatusAndGiveTheKeys)
{
    TFrameListView &list = goodsFrame();
    list.SetCheckBoxes(true);
    list.Query();
    EXPECT_EQ(label("lblStatusCurrent"), "当前第：0条；已勾选：0条");
    checkRow(1);
    checkRow(4);
    // The status counts the current row from 1, so index 2 reads as row 3.
    view()->setCurrentIndex(view()->model()->index(2, 1));
    EXPECT_EQ(label("lblStatusCurrent"), "当前第：3条；已勾选：2条");
    EXPECT_EQ(list.CheckedKeys(), (std::vector<std::string>{"2", "5"}));
    EXPECT_EQ(list.CheckedKeysInSql(), " in ('2','5')");

    // Inverting two checks on a page of ten leaves eight checked.
    menuOnCell(0, 1, "actInvertCheck");
    EXPECT_EQ(list.CheckedCount(), 8);
    EXPECT_EQ(label("lblStatusCurrent"), "当前第：1条；已勾选：8条");
    menuOnCell(0, 1, "actCheckAll");
    EXPECT_EQ(list.CheckedCount(), 10);

    // Checks belong to the page shown, so the next page starts with none, while the current row
    // number keeps counting across pages (row 11).
    click("Btn_PageNext");
    view()->setCurrentIndex(view()->model()->index(0, 1));
    EXPECT_EQ(label("lblStatusCurrent"), "当前第：11条；已勾选：0条");
    // With nothing checked the clause is in ('') instead of an empty list.
    EXPECT_EQ(list.CheckedKeysInSql(), " in ('')");
}

TEST_F(FrameListViewTest, StatusWithoutCheckBoxesShowsTheCurrentRowOnly)
{
    goodsFrame().Query();
    view()->setCurrentIndex(view()->model()->index(4, 0));
    EXPECT_EQ(label("lblStatusCurrent"), "当前第：5条");
    auto *menu = child<QMenu>("pmFrameListView");
    // Without check boxes, the check entries are hidden from the menu.
    EXPECT_FALSE(menu->findChild<QAction *>("actCheckAll")->isVisible());
    EXPECT_FALSE(menu->findChild<QAction *>("actInvertCheck")->isVisible());
}

TEST_F(FrameListViewTest, MisusedOperationsRaiseTheirInternalErrors)
{
    struct Case
    {
        const char *name;
        std::function<void(TFrameListView &)> act;
        const char *message;
    };
    // Once Query has drawn the headers, setting the key field, columns, layout or row numbers
    // raises an error. A key field that is no plain name is refused when it is set.
    const Case cases[] = {
        {"unknown column", [](TFrameListView &l) { l.Query(); l.CellText(0, "Nope"); }, "内部错误,未指定列名[Nope]"},
        {"refresh without key", [](TFrameListView &l) { l.SetKeyField(""); l.Query(); l.RefreshRow("1"); }, "未指定 KeyField"},
        {"checked keys without check boxes", [](TFrameListView &l) { l.Query(); l.CheckedKeys(); },
         "ListView 的Checkboxes 未开启 "},
        {"checked keys without key",
         [](TFrameListView &l) { l.SetKeyField(""); l.SetCheckBoxes(true); l.Query(); l.CheckedKeys(); },
         "ListView 未置 KeyField "},
        {"refresh with empty key", [](TFrameListView &l) { l.Query(); l.RefreshRow(""); }, "内部错误KeyID为空！"},
        {"key field after headers", [](TFrameListView &l) { l.Query(); l.SetKeyField("Code"); },
         ":内部错误,在已绘列名情况下，不允许再设置KeyID！"},
        {"columns after headers", [](TFrameListView &l) { l.Query(); l.SetColumns({}); },
         ":内部错误,在已绘列名情况下，不允许再设置配制显示列！"},
        {"layout after headers", [](TFrameListView &l) { l.Query(); l.SetGridType("货品列表"); },
         ":内部错误,在已绘列名情况下，不允许再设置配制显示列！"},
        {"row numbers after headers", [](TFrameListView &l) { l.Query(); l.SetShowRowNo(true); },
         ":内部错误,在已绘列名情况下，不允许再设置ShowRowNO！"},
        {"list view gone", [](TFrameListView &l) { delete l.DataListView(); l.Query(); }, "内部错误,ListView未定位"},
        {"key field not a plain name", [](TFrameListView &l) { l.SetKeyField("ID or 1=1"); },
         "内部错误,未指定列名[ID or 1=1]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh frame per case keeps one case's drawn headers or deleted view from affecting the
        // next.
        m_frame.reset();
        TFrameListView &list = goodsFrame();
        try {
            c.act(list);
            // Reaching this line means the action returned normally instead of raising the
            // expected error.
            ADD_FAILURE() << "no error raised";
        } catch (const OrvaError &error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST_F(FrameListViewTest, LayoutNamingAMissingFieldIsReportedAndChangesNothing)
{
    exec("INSERT INTO G_Cfg_DBGrid(GridType,Operator,OrderPos,FieldName,FieldCaption,nWidth) VALUES "
         "('货品列表','',0,'ID','编号',60),('货品列表','',1,'Missing','不存在',90)");
    TFrameListView &list = goodsFrame();
    list.SetGridType("货品列表");
    EXPECT_THROW(list.Query(), OrvaError);
    // The query is run again to read the message, since it raises the same error each time.
    try {
        list.Query();
    } catch (const OrvaError &error) {
        EXPECT_EQ(std::string(error.what()), "内部错误,未指定列名[Missing]");
    }
    EXPECT_EQ(list.RowCount(), 0);
    // The failed load shows no rows and leaves both layout rows in the table.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM G_Cfg_DBGrid WHERE GridType='货品列表'"), "2");
}

TEST_F(FrameListViewTest, SharedLayoutIsReadInOrderWithVisibilityAndSavedBackAlone)
{
    // Rows with an empty Operator form the shared layout; the other rows belong to named
    // operators.
    exec("INSERT INTO G_Cfg_DBGrid(GridType,Operator,OrderPos,FieldName,FieldCaption,nWidth,bVisible) VALUES "
         "('货品列表','',2,'Amount','金额',70,1),('货品列表','',0,'GoodsName','名称',120,1),"
         "('货品列表','',1,'Code','编码',90,0),('货品列表','测试员',0,'ID','我的编号',50,1),"
         "('货品列表','别人',0,'ID','别人的编号',50,1)");
    TFrameListView &list = goodsFrame();
    list.SetGridType("货品列表");
    list.SetShowRowNo(true);
    list.SetSaveLayoutEnabled(true);
    list.Query();
    auto *model = view()->model();
    std::vector<std::string> captions;
    for (int c = 0; c < model->columnCount(); ++c)
        captions.push_back(Text(model->headerData(c, Qt::Horizontal).toString()));
    // Only the shared rows are shown, in OrderPos order. The hidden Code is left out, and the
    // row-number column comes first.
    EXPECT_EQ(captions, (std::vector<std::string>{"序", "名称", "金额"}));
    EXPECT_EQ(view()->header()->sectionSize(1), 120);
    EXPECT_EQ(Text(model->index(0, 0).data().toString()), "1");

    // Section 2 is Amount, because section 0 holds the row number.
    view()->header()->resizeSection(2, 150);
    menuOnCell(0, 1, "actSaveLayout");
    EXPECT_EQ(m_interaction->MessageTexts(), std::vector<std::string>{"表格布局已保存！"});
    const Dataset shared = rows("SELECT FieldName,nWidth,bVisible FROM G_Cfg_DBGrid WHERE GridType='货品列表' AND "
                                "Operator='' ORDER BY OrderPos");
    std::vector<std::string> saved;
    Dataset copy = shared;
    for (copy.First(); !copy.Eof(); copy.Next())
        saved.push_back(copy.FieldByName("FieldName").AsString() + ":" + copy.FieldByName("nWidth").AsString() + ":" +
                        copy.FieldByName("bVisible").AsString());
    // The shared rows are written back with the visible columns first in shown order and the new
    // width 150. The hidden Code is kept last with bVisible 0.
    EXPECT_EQ(saved, (std::vector<std::string>{"GoodsName:120:1", "Amount:150:1", "Code:90:0"}));
    // The operators' own layouts of the list are theirs and stay.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM G_Cfg_DBGrid WHERE GridType='货品列表' AND Operator<>''"), "2");
}

TEST_F(FrameListViewTest, ColumnDesignHidesAColumnAndTheFrameDrawsItAtOnce)
{
    exec("INSERT INTO g_TableFieldIndex(TableName,FieldName,FieldCaption) VALUES "
         "('t_goods','ID','编号'),('t_goods','GoodsName','名称'),('t_goods','Amount','金额')");
    exec("INSERT INTO G_Cfg_DBGrid(GridType,Operator,OrderPos,FieldName,FieldCaption,nWidth,bVisible) VALUES "
         "('货品列表','',0,'ID','编号',60,1),('货品列表','',1,'GoodsName','名称',120,1),('货品列表','',2,'Amount','金额',70,1)");
    TFrameListView &list = goodsFrame();
    list.SetGridType("货品列表");
    list.SetTableName("t_goods");
    list.Query();
    ASSERT_EQ(view()->model()->columnCount(), 3);

    bool designed = false;
    // The handler runs when the frame opens a modal dialog. It unchecks the name column, presses
    // OK and returns the dialog's result to the frame.
    m_interaction->OnModal([&](QDialog &dialog) {
        designed = dynamic_cast<TForm_GridDesign2 *>(&dialog) != nullptr;
        auto *chosen = dialog.findChild<QTreeWidget *>("lvDest");
        for (int i = 0; i < chosen->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = chosen->topLevelItem(i);
            // An entry is matched by its caption in column 0 or its field name in column 1.
            if (item->text(0) == QString::fromUtf8("名称") || item->text(1) == "GoodsName")
                item->setCheckState(0, Qt::Unchecked);
        }
        QTest::mouseClick(dialog.findChild<QPushButton *>("btnOK"), Qt::LeftButton);
        return dialog.result();
    });
    menuOnCell(0, 0, "actGridDesign");
    EXPECT_TRUE(designed);
    EXPECT_EQ(scalar("SELECT bVisible FROM G_Cfg_DBGrid WHERE GridType='货品列表' AND FieldName='GoodsName'"), "0");
    std::vector<std::string> captions;
    for (int c = 0; c < view()->model()->columnCount(); ++c)
        captions.push_back(Text(view()->model()->headerData(c, Qt::Horizontal).toString()));
    // The frame redraws at once without the hidden column, keeping its ten rows and the total of
    // 25.
    EXPECT_EQ(captions, (std::vector<std::string>{"编号", "金额"}));
    EXPECT_EQ(list.RowCount(), 10);
    EXPECT_EQ(label("lblRecordCount"), "总记录：25条");
}

TEST_F(FrameListViewTest, LayoutKeptLocallyIsReadAndSavedOnTheWorkstation)
{
    // With this switch on, layouts are read from and saved to the workstation's DBGrid table
    // instead of the server's.
    session().switches[kSwitchGridLayoutLocal] = "1";
    ExecLocal("insert into DBGrid (GridType,OrderPos,FieldName,FieldCaption,nWidth,bVisible) values "
              "('货品列表',0,'Code','编码',80,1),('货品列表',1,'GoodsName','名称',100,1)");
    TFrameListView &list = goodsFrame();
    list.SetGridType("货品列表");
    list.SetSaveLayoutEnabled(true);
    list.Query();
    EXPECT_EQ(view()->model()->columnCount(), 2);
    // Moving a section changes only the shown order; saving writes that order as OrderPos.
    view()->header()->moveSection(1, 0); // GoodsName first
    menuOnCell(0, 0, "actSaveLayout");
    EXPECT_EQ(localScalar("select group_concat(FieldName, ',') from (select FieldName from DBGrid where "
                          "GridType='货品列表' order by OrderPos)"),
              "GoodsName,Code");
    // Nothing is written to the server's layout table.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM G_Cfg_DBGrid WHERE GridType='货品列表'"), "0");
}

TEST_F(FrameListViewTest, DatesShowAsDateTimeAndTime)
{
    TFrameListView &list = frame();
    list.SetBaseSql("select MadeOn,ChangedAt,PackedAt from t_goods where ID = 1");
    list.Query();
    EXPECT_EQ(list.CellText(0, "MadeOn"), "2024-03-05");
    // The milliseconds stored in ChangedAt are not shown.
    EXPECT_EQ(list.CellText(0, "ChangedAt"), "2024-03-05 08:09:10");
    EXPECT_EQ(list.CellText(0, "PackedAt"), "07:06:05");
}

TEST_F(FrameListViewTest, CopyCurrentPutsTheClickedCellOnTheClipboard)
{
    goodsFrame().Query();
    // Row 2, column 2 is the GoodsName of ID 3.
    menuOnCell(2, 2, "actCopyCurrent");
    EXPECT_EQ(m_interaction->Clipboard(), std::vector<std::string>{"G03"});
}

TEST_F(FrameListViewTest, ExportWritesTheShownRowsInTheShownColumnOrder)
{
    QTemporaryDir folder;
    TFrameListView &list = goodsFrame();
    list.SetShowRowNo(true);
    list.Query();
    click("Btn_PageLast");
    // Moving visual section 3 to 1 puts GoodsName before ID, while the row-number column stays
    // first.
    view()->header()->moveSection(3, 1); // GoodsName before ID
    const std::string file = folder.filePath("goods.csv").toStdString();
    // The queued path answers the save-file dialog.
    m_interaction->QueueFile(file);
    menuOnCell(0, 1, "actExport");
    EXPECT_EQ(m_interaction->MessageTexts(), std::vector<std::string>{});
    QFile written(QString::fromStdString(file));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The byte-order mark is stripped and the text split on CRLF. One header line and the five
    // rows of page 3 remain, and the row-number column is not exported.
    const QStringList lines = QString::fromUtf8(written.readAll()).remove(QChar(0xFEFF)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(Text(lines[0]), "GoodsName,ID,Code,Amount");
    // The first row on page 3 is ID 21, whose amount is 26 - 21 = 5.00.
    EXPECT_EQ(Text(lines[1]), "G21,21,C21,5.00");
    EXPECT_EQ(Text(lines[5]), "G25,25,C25,1.00");
}

TEST_F(FrameListViewTest, ExportIsRefusedWithoutTheExportRight)
{
    limitRights({});
    TFrameListView &list = goodsFrame();
    TExportItemInfo info;
    info.viewRightKey = "vieworder_goods";
    list.SetExportInfo(info);
    list.Query();
    menuOnCell(0, 0, "actExport");
    ASSERT_EQ(m_interaction->Messages().size(), 1u);
    // With no rights, export is refused with one message naming the export right, and no file
    // dialog opens.
    EXPECT_NE(m_interaction->Messages()[0].text.find("exportexcel_goods"), std::string::npos);
    EXPECT_TRUE(m_interaction->FileDialogCaptions().empty());
}

TEST_F(FrameListViewTest, PageRowCountIsAskedStoredAndReadBack)
{
    TFrameListView &list = goodsFrame();
    list.SetGridType("货品列表");
    list.Query();
    m_interaction->OnModal([](QDialog &dialog) {
        EXPECT_EQ(Text(dialog.objectName()), "TFrm_PageRowCount");
        dialog.findChild<QSpinBox *>("edtPageRowCount")->setValue(4);
        QTest::mouseClick(dialog.findChild<QPushButton *>("btnOK"), Qt::LeftButton);
        return dialog.result();
    });
    menuOnCell(0, 0, "actPageRowCount");
    EXPECT_EQ(list.PageSize(), 4);
    // 25 rows at 4 per page give seven pages, the last holding one row.
    EXPECT_EQ(label("lblPageInfo"), "总7页，当前第1页");
    EXPECT_EQ(list.RowCount(), 4);
    // The size is stored on the workstation under RowCount_ plus the grid type.
    EXPECT_EQ(GetLocalCfg("RowCount_货品列表"), "4");

    m_frame.reset();
    TFrameListView &again = goodsFrame(); // asks for 10 rows; the stored 4 wins
    again.SetGridType("货品列表");
    again.Query();
    EXPECT_EQ(again.RowCount(), 4);
}

TEST_F(FrameListViewTest, FilterPanelToggle)
{
    TFrameListView &list = goodsFrame();
    auto *toggle = child<QToolButton>("btnFilterToggle");
    auto *menu = child<QMenu>("pmFrameListView");
    // "按所选过滤" waits for the filter frames, which come with the first page
    EXPECT_FALSE(menu->findChild<QAction *>("actFilterBySelected")->isVisible());
    list.Query();
    // The base SQL has four columns, so four frames are built.
    EXPECT_EQ(list.FilterFrameCount(), 4);
    EXPECT_TRUE(menu->findChild<QAction *>("actFilterBySelected")->isVisible());
    EXPECT_FALSE(list.FilterPanelVisible());
    // While the panel is hidden, the toggle shows ">>" and offers to show it.
    EXPECT_EQ(Text(toggle->text()), ">>");
    EXPECT_EQ(Text(toggle->toolTip()), "显示筛选条件框");
    click("btnFilterToggle");
    EXPECT_TRUE(list.FilterPanelVisible());
    EXPECT_EQ(Text(toggle->text()), "<<");
    EXPECT_EQ(Text(toggle->toolTip()), "隐藏筛选条件框");
    click("btnFilterToggle");
    EXPECT_FALSE(list.FilterPanelVisible());
}

} // namespace
} // namespace orva::test
