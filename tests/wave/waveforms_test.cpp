/*
 * Drives the wave scheme list form and its two editors through the widgets a user would touch, on
 * the WaveFixture database with modal dialogs, questions, file prompts and messages scripted
 * through m_interaction. The fixture helpers find a child widget by object name and then click it,
 * type into it or set its check state. ScriptEditor installs the handler that answers whichever
 * modal the next click opens, so it must be called before that click. Each test seeds rows through
 * WaveSchemaStore or PopularWaveSchemaStore, opens the form with OpenList, acts on it, and then
 * checks the messages shown and the rows read back with scalar, Row and ChildRows.
 */
#include "controls/qmadvanceddbcombobox.h"
#include "listview/framelistview.h"
#include "session/localcfg.h"
#include "wave/form_waveschemalist.h"
#include "wave/popularwaveschemastore.h"
#include "wave/waveschemastore.h"

#include "data/recordingservices.h"
#include "support/hostoverride.h"
#include "wavefixture.h"

#include "orva/dataset.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orva::test {
namespace {

using Texts = std::vector<std::string>;

// Every lookup helper fails with ASSERT_NE when the named child is missing; in gtest that returns
// only from the helper, so the test keeps running and its later checks fail as well.
class WaveFormsTest : public WaveFixture
{
protected:
    // EXPECT_NE is used rather than ASSERT_NE because gtest's ASSERT macros cannot return a value;
    // the result is null when no form came back or it is not a TForm_WaveSchemaList, which is why
    // every test ASSERTs on it.
    TForm_WaveSchemaList *OpenList()
    {
        QWidget *form = queryMenuForm(2047);
        EXPECT_NE(form, nullptr);
        if (form)
            form->show();
        return qobject_cast<TForm_WaveSchemaList *>(form);
    }
    static void Click(QWidget *form, const char *button)
    {
        auto *push = form->findChild<QPushButton *>(button);
        ASSERT_NE(push, nullptr) << button;
        QTest::mouseClick(push, Qt::LeftButton);
    }
    // selectAll followed by del empties the field first, so the new text replaces the old contents
    // instead of being inserted at the cursor.
    static void Type(QWidget *form, const char *edit, const std::string &text)
    {
        auto *line = form->findChild<QLineEdit *>(edit);
        ASSERT_NE(line, nullptr) << edit;
        line->selectAll();
        line->del();
        line->insert(QString::fromStdString(text));
    }
    // The click happens only when the state differs, so asking for the current state does nothing;
    // it lands 4 pixels from the left edge, half way down, so it falls near the indicator rather
    // than the middle of a wide check box.
    static void Check(QWidget *form, const char *box, bool on)
    {
        auto *button = form->findChild<QAbstractButton *>(box);
        ASSERT_NE(button, nullptr) << box;
        if (button->isChecked() != on)
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    }
    // Returns null when no combo has that name, and callers dereference the result directly.
    static TQmAdvancedDBComboBox *Multi(QWidget *form, const char *combo)
    {
        return form->findChild<TQmAdvancedDBComboBox *>(combo);
    }
    // Reads only the rows loaded in the view, so on a paged list this is the current page and not
    // every stored scheme.
    static Texts Column(TFrameListView &list, const std::string &field)
    {
        Texts texts;
        for (int row = 0; row < list.RowCount(); ++row)
            texts.push_back(list.CellText(row, field));
        return texts;
    }
    // Sets the check state on the column 0 item directly instead of clicking it; the row must
    // already be loaded.
    static void CheckRow(TFrameListView &list, int row) { list.Model()->item(row, 0)->setCheckState(Qt::Checked); }

    // Only the name and the multi-item order count are set, and everything else keeps WaveSchema's
    // defaults; the id Save returns is passed back to the caller.
    long long AddWave(const std::string &name)
    {
        WaveSchema s;
        s.name = name;
        s.multiSkusTotal = "10";
        return WaveSchemaStore::Save(s);
    }
    // The hot-seller counterpart of AddWave, which sets only the name and minHotCake.
    long long AddPopular(const std::string &name)
    {
        PopularWaveSchema p;
        p.name = name;
        p.minHotCake = "10";
        return PopularWaveSchemaStore::Save(p);
    }

    // Answers the editor with `fill`, then "保存[&S]"; a refused save is given up with "取消[&C]".
    // Nested dialogs (payment time, goods) go to `nested`.
    void ScriptEditor(std::function<void(QDialog &)> fill, std::function<int(QDialog &)> nested = {})
    {
        // fill and nested are captured by value, so the handler keeps working after this call
        // returns. Any modal other than the two editors goes to nested, or is rejected when no
        // nested handler is given.
        m_interaction->OnModal([fill, nested](QDialog &dialog) {
            if (dialog.objectName() != "TForm_WaveSchemaEdit" && dialog.objectName() != "TForm_PopularWaveSchemaEdit")
                return nested ? nested(dialog) : int(QDialog::Rejected);
            fill(dialog);
            Click(&dialog, "btnSave");
            // If the editor is still showing after the save, the save was refused. Cancel closes
            // it, so the modal loop ends, and the value returned is whatever result the buttons
            // left on the dialog.
            if (dialog.isVisible())
                Click(&dialog, "btnCancel");
            return dialog.result();
        });
    }
};

TEST_F(WaveFormsTest, TheListShowsBothKindsNewestFirstPagedByTheirOwnSettings)
{
    for (const char *name : {"一号", "二号", "三号"})
        AddWave(name);
    for (const char *name : {"爆款一", "爆款二"})
        AddPopular(name);
    // The page sizes are set before the form opens so its first load uses them: 3 wave schemes at
    // 2 per page give 2 pages, and 2 hot-seller schemes at 1 per page give 2 pages.
    SetLocalCfg("RowCount_WaveSchemaList", "2");
    SetLocalCfg("RowCount_PopularWaveSchemaList", "1");
    TForm_WaveSchemaList *form = OpenList();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("波次策略"));
    auto *tabs = form->findChild<QTabWidget *>("pcMain");
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("波次策略"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("单品爆款波次策略"));

    TFrameListView &waves = form->WaveList();
    // Newest first, so the last one added heads page 1 and the first one added is alone on page 2.
    EXPECT_EQ(Column(waves, "WaveSchemaName"), (Texts{"三号", "二号"}));
    EXPECT_EQ(waves.findChild<QLabel *>("lblPageInfo")->text(), QStringLiteral("总2页，当前第1页"));
    CheckRow(waves, 1);
    // The current row is 1-based in the status label: index row 1 reads as the 2nd row, and the
    // single CheckRow gives a checked count of 1.
    waves.DataListView()->setCurrentIndex(waves.Model()->index(1, 1));
    EXPECT_EQ(waves.findChild<QLabel *>("lblStatusCurrent")->text(), QStringLiteral("当前第：2条；已勾选：1条"));
    Click(&waves, "Btn_PageNext");
    EXPECT_EQ(Column(waves, "WaveSchemaName"), (Texts{"一号"}));
    // Btn_PageFull drops paging and loads all 3 rows, so the column checks that follow see every
    // scheme.
    Click(&waves, "Btn_PageFull");
    EXPECT_EQ(waves.RowCount(), 3);
    EXPECT_EQ(Column(form->PopularList(), "WaveSchemaName"), (Texts{"爆款二"}));
    EXPECT_EQ(form->PopularList().PageCount(), 2);
    // Schemes stored with only a name and a count show the default area text, the count of 10 set
    // by AddWave and a priority of 0.
    EXPECT_EQ(Column(waves, "ExSkusDesc"), (Texts{"库区：无", "库区：无", "库区：无"}));
    EXPECT_EQ(Column(waves, "MultiSkusTotal"), (Texts{"10", "10", "10"}));
    EXPECT_EQ(Column(waves, "PRI"), (Texts{"0", "0", "0"}));
}

TEST_F(WaveFormsTest, APageOfSchemesIsReadInOneStatement)
{
    for (int i = 0; i < 30; ++i)
        AddWave("策略" + std::to_string(i));
    HostRecordOverride restore;
    // The recorder wraps the current data service and is swapped into the host, so every statement
    // the form runs while loading is captured by kind.
    RecordingDataService recording(*Host().dataService);
    Host().dataService = &recording;
    SetLocalCfg("RowCount_WaveSchemaList", "25");
    TForm_WaveSchemaList *form = OpenList();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->WaveList().RowCount(), 25);
    int reads = 0;
    // The match is case-sensitive and also catches tables whose names begin with G_Cfg_WaveSchema,
    // such as G_Cfg_WaveSchema_FilterGoods, so per-row reads of child goods would also raise the
    // count.
    for (const std::string &sql : recording.Texts("OpenQuery"))
        reads += sql.find("from G_Cfg_WaveSchema") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reads, 2); // the count and the page
}

TEST_F(WaveFormsTest, SearchKindsAndSelectionMessagesAsTheUserMeetsThem)
{
    AddWave("杯具波次");
    AddWave("箱包波次");
    AddPopular("杯具爆款");
    TForm_WaveSchemaList *form = OpenList();
    ASSERT_NE(form, nullptr);
    auto *kind = form->findChild<QComboBox *>("cbbSearchKind");
    EXPECT_EQ(kind->currentText(), QStringLiteral("显示全部"));
    // Index 0 is a keyword kind, and searching with it while the keyword is empty gives only the
    // message below.
    kind->setCurrentIndex(0);
    Click(form, "btnSearch");
    EXPECT_EQ(m_interaction->MessageTexts(), (Texts{"请输入有效的关键词！"}));
    Type(form, "edtKeyword", "杯具");
    Click(form, "btnSearch");
    EXPECT_EQ(Column(form->WaveList(), "WaveSchemaName"), (Texts{"杯具波次"}));
    // Running the search stores the chosen kind in the local settings under kSearchKindSetting.
    EXPECT_EQ(GetLocalCfg(TForm_WaveSchemaList::kSearchKindSetting), "0");

    m_interaction->ClearMessages();
    kind->setCurrentIndex(1);
    Click(form, "btnSearch");
    EXPECT_EQ(form->WaveList().RowCount(), 2);
    // With no current index and no checked rows, edit and delete both find no scheme, and each
    // shows the same "select first" message.
    form->WaveList().DataListView()->setCurrentIndex(QModelIndex());
    Click(form, "btnEdit");
    Click(form, "btnDelete");
    CheckRow(form->WaveList(), 0);
    CheckRow(form->WaveList(), 1);
    // Two checked rows make edit refuse a batch change. Delete on the hot-seller tab, where
    // nothing is checked, then gives that tab's own "select first" message.
    Click(form, "btnEdit");
    form->findChild<QTabWidget *>("pcMain")->setCurrentIndex(1);
    Click(form, "btnDelete");
    EXPECT_EQ(m_interaction->MessageTexts(), (Texts{"请先选择波次策略再进行操作！", "请先选择波次策略再进行操作！",
                                                    "暂不支持批量修改！", "请先选择单品爆款波次策略再进行操作！"}));

    // The check buttons act on the tab shown; deleting takes the checked rows after the question.
    Click(form, "btnCheckAll");
    EXPECT_EQ(form->PopularList().CheckedCount(), 1);
    Click(form, "btnInvert");
    EXPECT_EQ(form->PopularList().CheckedCount(), 0);
    form->findChild<QTabWidget *>("pcMain")->setCurrentIndex(0);
    EXPECT_EQ(form->WaveList().CheckedCount(), 2);
    // Each queued answer replies to the next question, so the first delete is declined and leaves
    // both rows, and the second is accepted and removes both wave schemes while the hot-seller
    // scheme stays.
    m_interaction->QueueAnswer(MessageAnswer::No);
    Click(form, "btnDelete");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_WaveSchema"), "2");
    m_interaction->QueueAnswer(MessageAnswer::Yes);
    Click(form, "btnDelete");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_WaveSchema"), "0");
    EXPECT_EQ(form->WaveList().RowCount(), 0);
    EXPECT_EQ(scalar("select count(*) from g_cfg_waveschema_popular"), "1");
}

TEST_F(WaveFormsTest, TheTabShownIsExportedAndItsLayoutSavedAndSaidSo)
{
    AddWave("布局");
    AddPopular("导出的爆款");
    TForm_WaveSchemaList *form = OpenList();
    ASSERT_NE(form, nullptr);
    form->findChild<QTabWidget *>("pcMain")->setCurrentIndex(1);
    QTemporaryDir folder;
    const QString file = folder.filePath("popular.csv");
    // The queued path answers the save-file prompt. Export writes the list of the tab being shown,
    // here the hot-seller one, and reports nothing when it succeeds.
    m_interaction->QueueFile(file.toStdString());
    Click(form, "btnExport");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{});
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // Rows are split on CRLF with empty parts dropped, so a header line plus the one stored scheme
    // gives exactly 2 lines.
    const QStringList lines = QString::fromUtf8(in.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("爆款数量下限")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("导出的爆款")));
    form->findChild<QTabWidget *>("pcMain")->setCurrentIndex(0);

    // The layout action is taken from the list's popup menu and triggered directly. It writes one
    // G_Cfg_DBGrid row per column for the WaveSchemaList grid, and group_concat by OrderPos gives
    // them back in display order.
    QAction *save = form->WaveList().PopupMenu()->findChild<QAction *>("actSaveLayout");
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(save->isVisible());
    save->trigger();
    EXPECT_EQ(m_interaction->MessageTexts(), (Texts{"表格布局已保存！"}));
    EXPECT_EQ(scalar("select group_concat(FieldName order by OrderPos) from G_Cfg_DBGrid where GridType = 'WaveSchemaList'"),
              "WaveSchemaName,PRI,SingleSkuTotal,MultiSkusTotal,ExSkusDesc,FilterDesc,CreateTime");
}

TEST_F(WaveFormsTest, ANewSchemeTypedIntoTheEditorIsStoredAndListed)
{
    AddWave("已有策略");
    // These system settings go in before the form opens so the editor reads them. With them, the
    // trade-flag hint is expected to show and cbbGoodsClass to allow only 1 checked class.
    exec("insert into G_Cfg_Sys(CfgKey,CfgValue) values ('bRuleAppendTradeFlag','1'),('WaveSchemaClassMaxConut','1')");
    TForm_WaveSchemaList *form = OpenList();
    ASSERT_NE(form, nullptr);
    std::map<std::string, std::string> seen;
    // The fill records what the editor showed into seen and returns; the checks run after btnNew,
    // so a wrong value is reported from the test body and not from inside the modal handler.
    ScriptEditor(
        [&](QDialog &d) {
            seen["title"] = d.windowTitle().toStdString();
            seen["hint"] = d.findChild<QLabel *>("lblSameTradeFlagHint")->isVisibleTo(&d) ? "1" : "0";
            seen["sameWarehouse"] = d.findChild<QCheckBox *>("chkSameWareHouse")->isEnabled() ? "enabled" : "fixed";
            seen["shopMax"] = std::to_string(Multi(&d, "cbbShop")->MaxAllowCheck());
            seen["typeMax"] = std::to_string(Multi(&d, "cbbShopType")->MaxAllowCheck());
            seen["classMax"] = std::to_string(Multi(&d, "cbbGoodsClass")->MaxAllowCheck());
            seen["flags"] = Multi(&d, "cbbTradeFlag")->Items().DisplayText(0) + "," +
                            Multi(&d, "cbbTradeFlag")->Items().DisplayText(1) + "/" +
                            std::to_string(Multi(&d, "cbbTradeFlag")->Count());
            seen["classes"] = Multi(&d, "cbbGoodsClass")->Items().DisplayText(0);
            // The first save reuses an existing name and is refused, leaving the editor open
            // ("kept"). The fill then renames the scheme and opens the nested dialogs, and
            // ScriptEditor's own save afterwards succeeds, so only one message is expected.
            Type(&d, "edtWaveSchemaName", "已有策略");
            Type(&d, "edtPRI", "5");
            // chkRestGenerate is cleared below, yet the stored row has bRestGenerate=1, because
            // the same-goods order count of 20 is above 0 (see
            // SameGoodsOrderCountForcesTheRemainderWave). Checking chkSameGoodsSameCount gives the
            // stored ExtendedSwitch of 1000000000.
            Check(&d, "chkSepSkusNum", true);
            Type(&d, "edtSingleSkuTotal", "100");
            Type(&d, "edtMultiSkusTotal", "30");
            Type(&d, "edtSameTradeGoodsMin", "20");
            Check(&d, "chkRestGenerate", false);
            Check(&d, "chkNoPostID", true);
            Check(&d, "chkSameGoodsSameCount", true);
            seen["basket"] = d.findChild<QCheckBox *>("chkSingleTradeSameRecNO")->isEnabled() ? "enabled" : "disabled";
            // The order matters: choosing warehouse 1 narrows cbbShelf to 2 entries, and choosing
            // the shop type narrows cbbShop to a single shop before that shop is picked by key.
            Multi(&d, "cbbWarehouse")->SetKeyValue("1");
            seen["shelves"] = std::to_string(Multi(&d, "cbbShelf")->Count());
            Multi(&d, "cbbShopType")->SetKeyValue("天猫");
            seen["shops"] = Multi(&d, "cbbShop")->Items().DisplayText(0) + "/" + std::to_string(Multi(&d, "cbbShop")->Count());
            Multi(&d, "cbbShop")->SetKeyValue("2");
            Multi(&d, "cbbTradeFlag")->SetKeyValue("0,11");
            Multi(&d, "cbbArea")->SetKeyValue("1");
            Click(&d, "btnSave");
            seen["first"] = d.isVisible() ? "kept" : "closed";
            Type(&d, "edtWaveSchemaName", "新策略");
            // btnTradeTime opens the payment time dialog and btnFilterGoods opens the goods
            // picker, and both are answered by the nested handler below.
            Click(&d, "btnTradeTime");
            Click(&d, "btnFilterGoods");
        },
        [&](QDialog &nested) {
            // Both ends are set to the same day; the stored start is midnight and the end is
            // 23:59:59, so the end date covers the whole day.
            if (nested.objectName() == "TForm_WavePayTime") {
                nested.findChild<QCheckBox *>("chkStart")->setChecked(true);
                nested.findChild<QDateEdit *>("dtpStart")->setDate(QDate(2026, 12, 1));
                nested.findChild<QCheckBox *>("chkEnd")->setChecked(true);
                nested.findChild<QDateEdit *>("dtpEnd")->setDate(QDate(2026, 12, 1));
                Click(&nested, "btnOK");
                return nested.result();
            }
            seen["picker"] = nested.windowTitle().toStdString();
            // Column 1 holds the goods number and column 0 the check box; checking G0002 is stored
            // as FilterGoodsKey ";2,0,0" and as one contained-goods child row 1,2,0,0.
            auto *table = nested.findChild<QTableWidget *>("tblGoods");
            for (int row = 0; row < table->rowCount(); ++row)
                if (table->item(row, 1)->text() == QStringLiteral("G0002"))
                    table->item(row, 0)->setCheckState(Qt::Checked);
            Click(&nested, "btnOK");
            return nested.result();
        });
    Click(form, "btnNew");
    EXPECT_EQ(m_interaction->MessageTexts(), (Texts{"策略名称已存在！"}));
    EXPECT_EQ(seen["title"], "波次策略编辑");
    EXPECT_EQ(seen["hint"], "1");
    EXPECT_EQ(seen["sameWarehouse"], "fixed");
    EXPECT_EQ(seen["shopMax"], "200");
    EXPECT_EQ(seen["typeMax"], "400");
    EXPECT_EQ(seen["classMax"], "1");
    EXPECT_EQ(seen["flags"], "无,加急/3");
    EXPECT_EQ(seen["classes"], "货品分类为空（未设置分类）");
    EXPECT_EQ(seen["basket"], "disabled");
    EXPECT_EQ(seen["shelves"], "2");
    EXPECT_EQ(seen["shops"], "天猫店/1");
    EXPECT_EQ(seen["first"], "kept");
    EXPECT_EQ(seen["picker"], "选择货品 - 波次策略");

    const std::string id = scalar("select WaveSchemaId from G_Cfg_WaveSchema where WaveSchemaName = '新策略'");
    ASSERT_FALSE(id.empty());
    // Row joins the stored columns as "Field=value|", so each expected piece includes the trailing
    // bar to match one whole field.
    const std::string row = Row("G_Cfg_WaveSchema", std::stoll(id));
    for (const char *expected :
         {"PRI=5|", "bSepSkusNum=1|", "SingleSkuTotal=100|", "MultiSkusTotal=30|", "bRestGenerate=1|",
          "bSameTradeGoodsMin=20|", "FilterWarehouse=1|", "FilterShop=2|", "FilterTradeFlag=0,11|",
          "FilterTradeTimeStart=2026-12-01 00:00:00|", "FilterTradeTimeEnd=2026-12-01 23:59:59|",
          "ExtendedSwitch=1000000000|", "FilterGoodsKey=;2,0,0|", "FilterGoodsText=G0002|",
          "ExSkusDesc=无物流单号 相同货品的订单数大于等于20 库区：无|"})
        EXPECT_NE(row.find(expected), std::string::npos) << expected << " in " << row;
    EXPECT_NE(row.find("FilterDesc= 仓库:上海仓 店铺:天猫店 标记:无,加急 包含货品:G0002 付款时间:2026-12-01 00:00:00~2026-12-01 "
                       "23:59:59 店铺类型：天猫 库区：拣货A区|"),
              std::string::npos)
        << row;
    // ChildRows gives each row as comma-joined values ending in ";". In the ext table, valuetype 1
    // carries a shop type and valuetype 2 an area id, with the area's name in Remark.
    EXPECT_EQ(ChildRows("select bContainGoods,GoodsID,SpecID,bFit from G_Cfg_WaveSchema_FilterGoods"), "1,2,0,0;");
    EXPECT_EQ(ChildRows("select valuetype,Schemavalue,ifnull(Remark,'') from g_cfg_waveschema_ext order by RecID"),
              "1,天猫,;2,1,拣货A区;");
    // The new scheme is listed ahead of the existing one, newest first.
    EXPECT_EQ(Column(form->WaveList(), "WaveSchemaName"), (Texts{"新策略", "已有策略"}));
}

TEST_F(WaveFormsTest, TheEditorShowsAStoredSchemeAndKeepsItsOwnName)
{
    const long long id = WaveSchemaStore::Save(FullWaveSchema());
    const std::string before = Row("G_Cfg_WaveSchema", id);
    TForm_WaveSchemaList *form = OpenList();
    ASSERT_NE(form, nullptr);
    // Setting only the current index, with nothing checked, makes edit open the scheme in that
    // row.
    form->WaveList().DataListView()->setCurrentIndex(form->WaveList().Model()->index(0, 1));
    std::map<std::string, std::string> shown;
    ScriptEditor([&](QDialog &d) {
        shown["name"] = d.findChild<QLineEdit *>("edtWaveSchemaName")->text().toStdString();
        shown["weight"] = d.findChild<QLineEdit *>("edtGoodsWeightMax")->text().toStdString();
        shown["goods"] = d.findChild<QLineEdit *>("edtFilterGoods")->text().toStdString();
        shown["and"] = d.findChild<QAbstractButton *>("rbGoodsAnd")->isChecked() ? "and" : "or";
        shown["property"] = d.findChild<QComboBox *>("cbbExGoodsProperty")->currentText().toStdString();
        shown["symbol"] = d.findChild<QComboBox *>("cbbSameTradeGoodsSymbol")->currentText().toStdString();
        shown["switch"] = d.findChild<QCheckBox *>("chkSameGoodsSameCount")->isChecked() ? "1" : "0";
        for (const char *combo : {"cbbWarehouse", "cbbShopType", "cbbShop", "cbbTradeFlag", "cbbIncludeTradeFlag",
                                  "cbbGoodsClass", "cbbArea", "cbbExcludeArea", "cbbRouteWayNo", "cbbShelf", "cbbProvince"})
            shown[combo] = Multi(&d, combo)->DelimitedText();
    });
    Click(form, "btnEdit");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{});
    EXPECT_EQ(shown["name"], "全字段策略");
    EXPECT_EQ(shown["weight"], "1500.25");
    EXPECT_EQ(shown["goods"], "G0001[_不限规格_],G0002");
    EXPECT_EQ(shown["and"], "and");
    EXPECT_EQ(shown["property"], "带电");
    EXPECT_EQ(shown["symbol"], "<=");
    // The check box reflects only the first character of the stored ExtendedSwitch, 0101000000,
    // which is 0.
    EXPECT_EQ(shown["switch"], "0");
    EXPECT_EQ(shown["cbbWarehouse"], "上海仓,广州仓");
    EXPECT_EQ(shown["cbbShopType"], "淘宝,天猫"); // shop types newest-first as the query orders them (descending)
    EXPECT_EQ(shown["cbbShop"], "淘宝店,天猫店");
    EXPECT_EQ(shown["cbbTradeFlag"], "无,加急");
    EXPECT_EQ(shown["cbbIncludeTradeFlag"], "无,改址");
    EXPECT_EQ(shown["cbbGoodsClass"], "货品分类为空（未设置分类）,杯具");
    EXPECT_EQ(shown["cbbArea"], "拣货A区,广州拣货区");
    EXPECT_EQ(shown["cbbExcludeArea"], "暂存区");
    EXPECT_EQ(shown["cbbRouteWayNo"], "1,2");
    EXPECT_EQ(shown["cbbShelf"], "A-01");
    // Saved unchanged under its own name: accepted, the row as it was (the reserved switches kept).
    const std::string after = Row("G_Cfg_WaveSchema", id);
    // Everything from ExtendedSwitch to the end of the row must match the row stored before the
    // editor opened.
    EXPECT_EQ(after.substr(after.find("ExtendedSwitch")), before.substr(before.find("ExtendedSwitch")));
    EXPECT_NE(after.find("ExtendedSwitch=0101000000|"), std::string::npos);
}

TEST_F(WaveFormsTest, RefusedInputsShowTheirMessageAndWriteNothing)
{
    TForm_WaveSchemaList *form = OpenList();
    ASSERT_NE(form, nullptr);
    struct Case
    {
        const char *what;
        std::function<void(QDialog &)> fill;
        const char *message;
    };
    // Each case fills in just enough to pass the checks ahead of its own, so the editor reports
    // the first failing rule in a fixed order: name, then multi-item count, then the later rules.
    const Case cases[] = {
        {"no name", [](QDialog &) {}, "策略名称不能为空！"},
        {"no multi count", [](QDialog &d) { Type(&d, "edtWaveSchemaName", "甲"); }, "一单多品订单数必须大于0！"},
        {"BIC alone", [](QDialog &d) {
             Type(&d, "edtWaveSchemaName", "甲");
             Type(&d, "edtMultiSkusTotal", "5");
             Check(&d, "chkBICTrade", true);
         },
         "抖店BIC订单生成波次时，同波次必须是相同店铺的订单，请勾选相同店铺！"},
        {"a weight of a point", [](QDialog &d) {
             Type(&d, "edtWaveSchemaName", "甲");
             Type(&d, "edtMultiSkusTotal", "5");
             Type(&d, "edtGoodsWeightMin", ".");
         },
         "货品重量不能只填小数点！"},
        {"a typed time", [](QDialog &d) {
             Type(&d, "edtWaveSchemaName", "甲");
             Type(&d, "edtMultiSkusTotal", "5");
             Type(&d, "edtTradeTimeStart", "2026-02-30");
         },
         "付款时间无效！"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Messages are cleared for each case so it sees only its own, and a refused save never
        // writes a row.
        m_interaction->ClearMessages();
        ScriptEditor(c.fill);
        Click(form, "btnNew");
        EXPECT_EQ(m_interaction->MessageTexts(), Texts{c.message});
        EXPECT_EQ(scalar("select count(*) from G_Cfg_WaveSchema"), "0");
    }
}

TEST_F(WaveFormsTest, AHotSellerSchemeEditedTwiceThroughTheScreenKeepsOneSetOfRows)
{
    TForm_WaveSchemaList *form = OpenList();
    ASSERT_NE(form, nullptr);
    form->findChild<QTabWidget *>("pcMain")->setCurrentIndex(1);
    std::string picker;
    ScriptEditor(
        [](QDialog &d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("单品爆款波次策略编辑"));
            // The hot-seller editor has no goods class combo, so the lookup must return null.
            EXPECT_EQ(d.findChild<QWidget *>("cbbGoodsClass"), nullptr);
            Type(&d, "edtWaveSchemaName", "爆款");
            Type(&d, "edtMinHotCake", "50");
            Multi(&d, "cbbShopType")->SetKeyValue("淘宝");
            Multi(&d, "cbbWarehouse")->SetKeyValue("1");
            Multi(&d, "cbbArea")->SetKeyValue("2");
            // btnNotContainGoods opens the goods picker for excluded goods; G0002 is stored with
            // bContainGoods 0.
            Click(&d, "btnNotContainGoods");
        },
        [&](QDialog &nested) {
            picker = nested.windowTitle().toStdString();
            auto *table = nested.findChild<QTableWidget *>("tblGoods");
            for (int row = 0; row < table->rowCount(); ++row)
                if (table->item(row, 1)->text() == QStringLiteral("G0002"))
                    table->item(row, 0)->setCheckState(Qt::Checked);
            Click(&nested, "btnOK");
            return nested.result();
        });
    Click(form, "btnNew");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{});
    EXPECT_EQ(picker, "选择货品 - 单品爆款波次策略不包含");
    ASSERT_EQ(form->PopularList().RowCount(), 1);
    const std::string goods = ChildRows("select WaveSchemaId,bContainGoods,GoodsID from g_cfg_waveschema_popular_FilterGoods");
    const std::string ext = ChildRows("select valuetype,Schemavalue,Schematype from g_cfg_waveschema_ext order by RecID");
    EXPECT_EQ(goods, "1,0,2;");
    // Hot-seller settings rows carry Schematype 1: the shop type as valuetype 1 and area 2 as
    // valuetype 2.
    EXPECT_EQ(ext, "1,淘宝,1;2,2,1;");

    CheckRow(form->PopularList(), 0);
    // The second edit changes only the maximum goods kinds, and the goods and settings rows must
    // come back exactly as before, so the save replaces them rather than appending a second set.
    ScriptEditor([](QDialog &d) { Type(&d, "edtMaxGoodsKind", "4"); });
    Click(form, "btnEdit");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{});
    EXPECT_EQ(scalar("select MaxGoodsKind from g_cfg_waveschema_popular"), "4");
    EXPECT_EQ(ChildRows("select WaveSchemaId,bContainGoods,GoodsID from g_cfg_waveschema_popular_FilterGoods"), goods);
    EXPECT_EQ(ChildRows("select valuetype,Schemavalue,Schematype from g_cfg_waveschema_ext order by RecID"), ext);
}

} // namespace
} // namespace orva::test
