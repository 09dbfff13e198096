/*
 * Drives the statement viewer through the host module against a test database: non-modal and modal
 * opening, refusing bad items, filter inputs, paging and export. The fixture seeds five rights
 * rows, 11 to 15, which most statements read. A ScriptedInteraction answers modal dialogs, file
 * dialogs and message boxes and records what was shown, so tests assert on its lists instead of
 * real pop-ups. Non-modal viewers live on as top-level windows, so a test that opens a second one
 * closes the first.
 */
#include "controls/qmadvanceddbcombobox.h"
#include "orva/error.h"
#include "staff/form_mystacfg_sta.h"
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace orva::test {
namespace {

class MyStaViewerTest : public HostFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp runs before the rights rows are inserted. All five rows have RightClass 1
        // and a NULL Summary, and later tests count on both.
        HostFixture::SetUp();
        m_interaction = std::make_unique<ScriptedInteraction>();
        exec("insert into g_cfg_rightlist(RightID,RightName,Summary,RightClass,OrderPos) values"
             "(11,'r1',NULL,1,1),(12,'r2',NULL,1,2),(13,'r3',NULL,1,3),(14,'r4',NULL,1,4),(15,'r5',NULL,1,5)");
    }
    void TearDown() override
    {
        // The interaction is released before the base TearDown, in the reverse order of SetUp.
        m_interaction.reset();
        HostFixture::TearDown();
    }

    void item(int id, const std::string &name, const std::string &sql, const std::string &extra = "")
    {
        // The name and statement are put into single-quoted literals by plain concatenation, so a
        // statement holding quotes must arrive with them doubled, as items 31 and 32 do. A
        // non-empty extra supplies the bPaging and pageRows values; "1,2" means paging on with two
        // rows a page.
        exec("insert into G_Cfg_MySta(ItemID,ItemName,sSQL" + std::string(extra.empty() ? "" : ",bPaging,pageRows") +
             ") values(" + std::to_string(id) + ",'" + name + "','" + sql + "'" + (extra.empty() ? "" : "," + extra) + ")");
    }
    // The viewer of op 39 (non-modal), found among the top-level windows.
    TForm_MyStaCfg_Sta *openViewer(const std::string &caption)
    {
        module()->ShowMySta(&application(), caption);
        // ShowMySta does not hand back the viewer, so it is found as the first visible top-level
        // viewer. A viewer still open from earlier would be returned instead of the new one.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *viewer = qobject_cast<TForm_MyStaCfg_Sta *>(widget); viewer && viewer->isVisible())
                return viewer;
        }
        return nullptr;
    }
    static std::vector<std::string> column(QTableView *grid, int c)
    {
        std::vector<std::string> values;
        // Reads one column as display text, row by row, from whatever the grid's model holds at
        // the moment.
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            values.push_back(grid->model()->index(r, c).data().toString().toStdString());
        return values;
    }
    static void click(QWidget *form, const char *name)
    {
        QTest::mouseClick(form->findChild<QAbstractButton *>(name), Qt::LeftButton);
        // Processing events lets the work posted by the click be handled before the test reads the
        // grid or the labels.
        QApplication::processEvents();
    }
    static std::string text(QWidget *form, const char *label)
    {
        return form->findChild<QLabel *>(label)->text().toStdString();
    }

    std::unique_ptr<ScriptedInteraction> m_interaction;
};

TEST_F(MyStaViewerTest, Operation39ShowsTheNamedItemInItsSavedColumnLayout)
{
    item(7, "权限清单", "select RightID, RightName, Summary from g_cfg_rightlist order by RightID");
    // Saved layout rows match field names regardless of case, so "rightname" finds RightName. The
    // shown order follows these rows, and Summary, which has no saved row, comes last at width 80.
    exec("insert into G_Cfg_MyStaColCfg(ItemID,FieldName,ColWidth) values(7,'rightname',120),(7,'RightID',60)");
    QPointer<TForm_MyStaCfg_Sta> viewer = openViewer("权限清单");
    ASSERT_NE(viewer.data(), nullptr);
    EXPECT_EQ(viewer->windowTitle().toStdString(), "权限清单");
    auto *grid = viewer->findChild<QTableView *>("dbgResult");
    EXPECT_EQ(column(grid, 0), (std::vector<std::string>{"11", "12", "13", "14", "15"}));
    QHeaderView *header = grid->horizontalHeader();
    // logicalIndex(visual) gives the model column shown at that place, so visual place 0 shows
    // column 1, RightName.
    EXPECT_EQ(header->logicalIndex(0), 1); // RightName first, then RightID, then the unsaved Summary
    EXPECT_EQ(header->logicalIndex(1), 0);
    EXPECT_EQ(header->logicalIndex(2), 2);
    EXPECT_EQ(header->sectionSize(1), 120);
    EXPECT_EQ(header->sectionSize(0), 60);
    EXPECT_EQ(header->sectionSize(2), 80);
    // All five rows sit on one page because the item has no paging values.
    EXPECT_EQ(text(viewer, "lblRecordCount"), "共：5条");
    EXPECT_EQ(text(viewer, "lblPageInfo"), "总1页，当前第1页");
    // An empty message list shows that opening and running raised no prompt.
    EXPECT_TRUE(m_interaction->Messages().empty());
}

TEST_F(MyStaViewerTest, Operation21RunsModallyAndDestroysTheViewer)
{
    item(8, "计数", "select count(*) as n from g_cfg_rightlist");
    std::string seen;
    // The callback runs while the modal viewer is shown. It reads the first cell, the count 5 of
    // the seeded rights, and returns Accepted as the dialog's result.
    m_interaction->OnModal([&seen](QDialog &dialog) {
        auto *grid = dialog.findChild<QTableView *>("dbgResult");
        seen = dialog.objectName().toStdString() + ":" + grid->model()->index(0, 0).data().toString().toStdString();
        return int(QDialog::Accepted);
    });
    module()->ShowMyStaModal(&application(), "计数");
    EXPECT_EQ(seen, "TForm_MyStaCfg_Sta:5");
    // Once the modal run returns, no viewer is left among the application's children.
    EXPECT_TRUE(application().findChildren<TForm_MyStaCfg_Sta *>().isEmpty());
}

TEST_F(MyStaViewerTest, RefusesMissingDisabledUnauthorisedAndUncheckedItems)
{
    item(1, "空语句", " ");
    item(2, "大表", "select * from g_trade_tradelist");
    item(3, "风险", "select * from g_cfg_sys");
    item(4, "停用", "select 1");
    item(5, "有权限", "select 1");
    exec("update G_Cfg_MySta set bBlockUp=1 where ItemID=4");
    exec("update G_Cfg_MySta set RightID=12 where ItemID=5");
    // With rights limited this way, right 12, which item 5 is bound to, is not granted.
    limitRights({{12, 0}});

    // An unknown caption and a blocked-up item make ShowMySta throw OrvaError instead of showing a
    // message.
    EXPECT_THROW(module()->ShowMySta(&application(), "没有这个"), OrvaError);
    EXPECT_THROW(module()->ShowMySta(&application(), "停用"), OrvaError);
    // The right check also throws, and its text names the missing right; only the leading words
    // are checked.
    try {
        module()->ShowMyStaModal(&application(), "有权限");
        ADD_FAILURE() << "the bound right was not checked";
    } catch (const OrvaError &error) {
        EXPECT_NE(std::string(error.what()).find("您无【"), std::string::npos) << error.what();
    }

    struct Case
    {
        const char *caption;
        const char *message;
    };
    // The statement checks refuse these three with one prompt each, titled "提示": an empty
    // statement, a read of the big trade table without WHERE, and a statement the risk check
    // rejects.
    for (const Case &c : {Case{"空语句", "该自定义统计中SQL语句为空！"},
                          Case{"大表", "查询大数据表时必须存在where条件，请重新配置SQL语句！"},
                          Case{"风险", "由于SQL语句中包含可能导致风险的语句，请重新配置SQL语句！"}}) {
        m_interaction->ClearMessages();
        module()->ShowMyStaModal(&application(), c.caption); // no modal run is scripted: none may start
        ASSERT_EQ(m_interaction->Messages().size(), 1u) << c.caption;
        EXPECT_EQ(m_interaction->Messages()[0].text, c.message);
        EXPECT_EQ(m_interaction->Messages()[0].title, "提示");
    }
    // No viewer dialog was opened for any refused item.
    EXPECT_TRUE(m_interaction->ModalDialogs().empty());

    // Items whose conditions are filled in at run time skip the WHERE check.
    exec("update G_Cfg_MySta set isParamIn=1 where ItemID=2");
    m_interaction->ClearMessages();
    // The viewer now opens and is dismissed with Rejected; its object name is recorded as the only
    // modal dialog.
    m_interaction->OnModal([](QDialog &) { return int(QDialog::Rejected); });
    module()->ShowMyStaModal(&application(), "大表");
    EXPECT_TRUE(m_interaction->Messages().empty());
    EXPECT_EQ(m_interaction->ModalDialogs(), (std::vector<std::string>{"TForm_MyStaCfg_Sta"}));
}

TEST_F(MyStaViewerTest, FilterValuesFillThePlaceholdersAsLiteralsOnly)
{
    // @P takes the name filter and @P1 the remark filter. Each value becomes a quoted literal, so
    // it can only be compared against and never changes the WHERE clause.
    item(9, "按名称", "select RightID from g_cfg_rightlist where RightName = @P or Summary = @P1 order by RightID");
    exec("update g_cfg_rightlist set Summary='备注' where RightID=14");
    exec("insert into G_Cfg_DBFilterField(FormName,FilterName,FilterType,FilterSQL,OrderPos) values"
         "('按名称','备注',0,'@P1',1),('按名称','权限名',0,'',2),('别的统计','名称',0,'@P',1)");
    QPointer<TForm_MyStaCfg_Sta> viewer = openViewer("按名称");
    ASSERT_NE(viewer.data(), nullptr);
    auto *grid = viewer->findChild<QTableView *>("dbgResult");
    EXPECT_EQ(grid->model()->rowCount(), 0); // with filter inputs it waits for the query button
    // Inputs are numbered by OrderPos: edtFilter1 is the remark row (OrderPos 1) and edtFilter2 is
    // the name row.
    auto *remark = viewer->findChild<QLineEdit *>("edtFilter1");
    auto *name = viewer->findChild<QLineEdit *>("edtFilter2");
    ASSERT_TRUE(remark && name);
    EXPECT_EQ(viewer->findChild<QLineEdit *>("edtFilter3"), nullptr);

    struct Case
    {
        QString name;
        QString remark;
        std::vector<std::string> ids;
    };
    // An empty remark compares Summary with '' and matches nothing, because the seeded Summaries
    // are NULL except for 14's. Each injection text matches no right name, so a literal comparison
    // returns no rows.
    const std::vector<Case> cases{
        {"r2", "", {"12"}},
        {"r2", "备注", {"12", "14"}},
        {"x' or '1'='1", "", {}},
        {"r2\\' or 1=1 -- ", "\\", {}},
        {"' union select RightID from g_cfg_rightlist -- ", "", {}},
    };
    for (const Case &c : cases) {
        name->clear();
        remark->clear();
        name->insert(c.name); // typed text (QTest types ASCII only)
        remark->insert(c.remark);
        click(viewer, "btnQuery");
        EXPECT_EQ(column(grid, 0), c.ids) << c.name.toStdString();
    }
    // None of the runs, the injection texts included, raised a message such as an SQL error.
    EXPECT_TRUE(m_interaction->Messages().empty());
}

TEST_F(MyStaViewerTest, FilterItemsGetTheInputOfTheirKindAndRequiredOnesAreCheckedFirst)
{
    // Right 15 gets an empty Summary, which sorts before any date text and so never passes the
    // lower bound.
    exec("update g_cfg_rightlist set Summary=case RightID when 11 then '2026-01-10' when 12 then '2026-02-01' "
         "when 13 then '2026-02-01' when 14 then '2026-03-05' else '' end");
    // @P and @P2 come from the two lists and @P1 from the date editor; Summary holds date text and
    // is compared with the quoted day.
    item(60, "按日期", "select RightID from g_cfg_rightlist where RightName in (@P, @P2) and Summary >= @P1 order by RightID");
    // FilterType 3 is the kind "列表", 5 "日期"; the second list reads its choices by a statement.
    exec("insert into G_Cfg_DBFilterField(FormName,FilterName,FilterType,FilterSQL,FilterDesc,OrderPos) values"
         "('按日期','权限[#_#]名称',3,'@P','<fixvalues>r1=一号,r2=二号,r4=四号</fixvalues><needfilter>1</needfilter>',1),"
         "('按日期','起始日期',5,'@P1','<endcaption>之后</endcaption>',2),"
         "('按日期','另一权限',3,'@P2','<sqldb><sqlstr>select RightName as k, concat(RightName, ''号'') as t from "
         "g_cfg_rightlist order by RightID</sqlstr><sqlid>k</sqlid><sqlname>t</sqlname></sqldb>',3)");
    // The third filter reads its choices with its own statement: sqlid names the key column and
    // sqlname the shown text. Its doubled quotes survive both the insert and the settings text.
    QPointer<TForm_MyStaCfg_Sta> viewer = openViewer("按日期");
    ASSERT_NE(viewer.data(), nullptr);
    auto *grid = viewer->findChild<QTableView *>("dbgResult");
    // Each kind gets its own control prefix, cbb for lists and dtp for dates, numbered by OrderPos
    // like the text inputs.
    auto *right = viewer->findChild<TQmAdvancedDBComboBox *>("cbbFilter1");
    auto *since = viewer->findChild<QDateEdit *>("dtpFilter2");
    auto *other = viewer->findChild<TQmAdvancedDBComboBox *>("cbbFilter3");
    ASSERT_TRUE(right && since && other);
    EXPECT_EQ(viewer->findChildren<QLineEdit *>(QRegularExpression("^edtFilter")).size(), 0);
    // The first list offers its three fixed values, and the second offers one choice per seeded
    // right.
    EXPECT_EQ(right->Count(), 3);
    EXPECT_EQ(other->Count(), 5);
    EXPECT_EQ(other->Items().DisplayText(1), "r2号");

    // The required list has no choice yet: nothing runs.
    since->setDate(QDate(2026, 1, 1));
    click(viewer, "btnQuery");
    // The required check runs before any statement, and the caption in the message is cut at the
    // [#_#] marker. The empty status label shows that no run started.
    EXPECT_EQ(m_interaction->MessageTexts(), std::vector<std::string>{"【权限】为必选条件，请先设置！"});
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(text(viewer, "lblStatus"), "");

    // The user drops the list down, searches "二号", checks it and confirms.
    m_interaction->ClearMessages();
    // The dropdown's picker is modal here: the search leaves only the entry shown as "二号", so
    // check-all checks just that one.
    m_interaction->OnModal([](QDialog &dialog) {
        dialog.findChild<QLineEdit *>("edtSearch")->setText(QStringLiteral("二号"));
        QTest::mouseClick(dialog.findChild<QAbstractButton *>("btnCheckAll"), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QAbstractButton *>("btnOK"), Qt::LeftButton);
        return dialog.result();
    });
    EXPECT_TRUE(right->DropDown());
    // The current key is the fixed value's key, r2, not its caption.
    EXPECT_EQ(right->GetCurrKeyID(), "r2");
    click(viewer, "btnQuery");
    EXPECT_EQ(column(grid, 0), (std::vector<std::string>{"12"}));

    // The date editor's day is the bound; the optional list adds a second name.
    other->SetItemIndex(3); // r4
    // Index 3 in the statement's RightID order is r4, so RightName now matches r2 or r4.
    click(viewer, "btnQuery");
    EXPECT_EQ(column(grid, 0), (std::vector<std::string>{"12", "14"}));
    // Moving the day past 12's Summary text drops 12 and leaves only 14.
    since->setDate(QDate(2026, 2, 2));
    click(viewer, "btnQuery");
    EXPECT_EQ(column(grid, 0), (std::vector<std::string>{"14"}));
    EXPECT_TRUE(m_interaction->Messages().empty());
}

TEST_F(MyStaViewerTest, PagesWithThePagingMarkersAndThePagerTexts)
{
    // The first statement has no markers and relies on the appended limit; the second uses
    // _bPageCount_ and _Rows_. Both must page the same way.
    const std::vector<std::string> statements{
        "select RightID from g_cfg_rightlist order by RightID",
        "select RightID from g_cfg_rightlist where _bPageCount_ in (0,1) order by RightID limit _Rows_",
    };
    int id = 20;
    for (const std::string &sql : statements) {
        ++id;
        // "1,2" turns paging on with two rows a page, so five rows make three pages: 11–12, 13–14
        // and 15.
        item(id, "分页" + std::to_string(id), sql, "1,2");
        QPointer<TForm_MyStaCfg_Sta> viewer = openViewer("分页" + std::to_string(id));
        ASSERT_NE(viewer.data(), nullptr) << sql;
        auto *grid = viewer->findChild<QTableView *>("dbgResult");
        EXPECT_EQ(column(grid, 0), (std::vector<std::string>{"11", "12"})) << sql;
        EXPECT_EQ(text(viewer, "lblRecordCount"), "共：5条");
        EXPECT_EQ(text(viewer, "lblPageInfo"), "总3页，当前第1页");
        click(viewer, "btnNext");
        EXPECT_EQ(column(grid, 0), (std::vector<std::string>{"13", "14"})) << sql;
        EXPECT_EQ(text(viewer, "lblPageInfo"), "总3页，当前第2页");
        click(viewer, "btnLast");
        EXPECT_EQ(column(grid, 0), (std::vector<std::string>{"15"})) << sql;
        // On the last page Next is disabled, and on the first page Prior is.
        EXPECT_FALSE(viewer->findChild<QAbstractButton *>("btnNext")->isEnabled());
        click(viewer, "btnFirst");
        EXPECT_EQ(text(viewer, "lblPageInfo"), "总3页，当前第1页");
        EXPECT_FALSE(viewer->findChild<QAbstractButton *>("btnPrior")->isEnabled());
        // Closing lets openViewer find the next item's viewer rather than this one.
        viewer->close();
        QApplication::processEvents();
    }
    EXPECT_TRUE(m_interaction->Messages().empty());
}

TEST_F(MyStaViewerTest, PagesKeepTheStatementsOrderOnANonKeyColumnWithTies)
{
    // RightClass is not the key and repeats: key order and class order differ.
    exec("insert into g_cfg_rightlist(RightID,RightName,Summary,RightClass,OrderPos) values"
         "(16,'r6',NULL,3,1),(17,'r7',NULL,2,1),(18,'r8',NULL,3,2),(19,'r9',NULL,5,1),(20,'r10',NULL,2,3),"
         "(21,'r11',NULL,4,1),(22,'r12',NULL,3,3)");
    // The twelve rows at three a page make four pages. The trailing line comment checks that the
    // appended tie-break lines start on new lines and are not swallowed by it.
    item(40, "按类别", "select RightID, RightClass from g_cfg_rightlist order by RightClass desc -- highest first", "1,3");
    QPointer<TForm_MyStaCfg_Sta> viewer = openViewer("按类别");
    ASSERT_NE(viewer.data(), nullptr);
    auto *grid = viewer->findChild<QTableView *>("dbgResult");
    // The seven new rows bring the total to twelve, with classes 5, 4, three 3s, two 2s and the
    // five seeded 1s.
    EXPECT_EQ(text(viewer, "lblRecordCount"), "共：12条");
    std::vector<std::string> ids;
    std::vector<int> classes;
    // The page count is read on every pass; Next is clicked from page 2 on, and each page's ids
    // and classes are collected.
    for (int page = 1; page <= viewer->PageCountValue(); ++page) {
        if (page > 1)
            click(viewer, "btnNext");
        EXPECT_EQ(viewer->CurrentPage(), page);
        for (const std::string &id : column(grid, 0))
            ids.push_back(id);
        for (const std::string &value : column(grid, 1))
            classes.push_back(std::stoi(value));
    }
    EXPECT_EQ(viewer->PageCountValue(), 4);
    // Across pages the classes keep the statement's descending order, with nothing repeated or
    // skipped.
    EXPECT_EQ(classes, (std::vector<int>{5, 4, 3, 3, 3, 2, 2, 1, 1, 1, 1, 1}));
    // Sorting the ids and comparing them with all twelve shows every row on exactly one page. With
    // tied classes, an ORDER BY on RightClass alone would not fix which tied rows fall on which
    // page under LIMIT.
    std::vector<std::string> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"11", "12", "13", "14", "15", "16", "17", "18", "19", "20", "21", "22"}))
        << "every row exactly once";
    EXPECT_TRUE(m_interaction->Messages().empty());
}

TEST_F(MyStaViewerTest, ExportRefusesOldPinduoduoOrdersAndWritesOthers)
{
    // Quotes are doubled because item() places the statement inside a literal. The date comes from
    // now(), so one order is always four months old and the other one month old.
    item(31, "拼多多旧单",
         "select ''拼多多'' as ShopType, ''A1'' as TradeNO, date_sub(now(), interval 4 month) as TradeTime");
    item(32, "拼多多新单",
         "select ''拼多多'' as ShopType, ''A2'' as TradeNO, date_sub(now(), interval 1 month) as TradeTime");
    QPointer<TForm_MyStaCfg_Sta> old = openViewer("拼多多旧单");
    ASSERT_NE(old.data(), nullptr);
    click(old, "btnExport"); // no file dialog is scripted: none may come up
    // Exactly one message, the refusal, and no file dialog was asked for.
    ASSERT_EQ(m_interaction->Messages().size(), 1u);
    EXPECT_EQ(m_interaction->Messages()[0].text, "列表数据包含拼多多平台3个月之前的订单信息，禁止导出！");
    EXPECT_TRUE(m_interaction->FileDialogCaptions().empty());
    old->close();

    QTemporaryDir folder;
    const QString path = folder.filePath("out.csv");
    // The queued path answers the save dialog that the export opens.
    m_interaction->QueueFile(path.toStdString());
    QPointer<TForm_MyStaCfg_Sta> recent = openViewer("拼多多新单");
    ASSERT_NE(recent.data(), nullptr);
    click(recent, "btnExport");
    // Still one message, the refusal from before, so the successful export added none.
    EXPECT_EQ(m_interaction->Messages().size(), 1u);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    // The file starts with a UTF-8 byte-order mark, then the comma-separated headers and a CRLF
    // line end. TradeTime follows now(), so only the prefix is compared.
    EXPECT_TRUE(written.startsWith(QString::fromUtf8("\xEF\xBB\xBFShopType,TradeNO,TradeTime\r\n拼多多,A2,")))
        << written.toStdString();
}

} // namespace
} // namespace orva::test
