/*
 * Runs the "Excel导入>>" import for goods exception delivery through the warehouse configuration
 * form, from workbook file to database rows and messages. SetUp fills the tables the import looks
 * things up in. workbook() writes an xlsx file with libxlsxwriter, and open() picks a template,
 * and optionally a warehouse, in the tree and switches to the delivery tab. import() scripts the
 * modal workbook dialog before clicking the button, so the dialog can pick the file. table() and
 * written() read back what was stored.
 */
#include "import/form_selexcel.h"
#include "import/sampletemplates.h"
#include "import/workbook.h"
#include "orva/dataset.h"
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"
#include "warehouse/form_warehousecfg.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orva::test {
namespace {

using Lines = std::vector<std::vector<std::string>>;

// The column headings the import expects, in order; workbook() writes them to row 0.
const std::vector<std::string> kHeading{"仓库", "编号", "名称", "规格", "国家/地区", "州省", "区市", "区县"};

// "Excel导入>>" on the goods exception delivery tab of "仓库匹配".
class GoodsDeliveryImportTest : public HostFixture
{
protected:
    // Tests rely on these ids: warehouses 1 and 3; goods 101 with several specs, of which 111 is
    // usable and 112 is blocked (bBlockUp 1); single-spec goods 102; combination item 8; and
    // template 2 of type 1.
    void SetUp() override
    {
        HostFixture::SetUp();
        m_interaction = std::make_unique<ScriptedInteraction>();
        exec("INSERT INTO G_Cfg_WareHouseList(WareHouseID,WareHouseName,bBlockUp,OrderPos) VALUES (1,'杭州仓',0,1),(3,'广州仓',0,3)");
        exec("INSERT INTO G_Goods_GoodsList(GoodsID,GoodsNO,GoodsName,GoodsSpec,bMultiSpec) VALUES "
             "(101,'A001','衬衫','',1),(102,'B002','帽子','均码',0)");
        exec("INSERT INTO G_Goods_GoodsSpec(SpecID,GoodsID,SpecName,bBlockUp) VALUES (111,101,'白色L',0),(112,101,'红色M',1)");
        exec("INSERT INTO G_Goods_GoodsListFit(GoodsID,GoodsNO,GoodsName) VALUES (8,'Z0008','礼盒')");
        exec("INSERT INTO g_cfg_WarehouseRuleTemplate(WareRuleTmpID,TemplateName,ShopIDs,OrderPos,TemplateType) VALUES "
             "(2,'JITX寻仓','',9,1)");
    }
    void TearDown() override
    {
        // The form is destroyed first, then the scripted interaction, and only then the host
        // fixture.
        m_form.reset();
        m_interaction.reset();
        HostFixture::TearDown();
    }

    // A workbook as the user would fill it, with the given sheet name.
    std::string workbook(const Lines &lines, const std::string &sheetName = "货品例外配送",
                         const std::vector<std::string> &heading = kHeading)
    {
        // Each call writes a new numbered file, so several workbooks in one test do not overwrite
        // each other.
        const std::string path = m_dir.filePath(QString("book%1.xlsx").arg(++m_books)).toStdString();
        lxw_workbook *book = workbook_new(path.c_str());
        lxw_worksheet *sheet = workbook_add_worksheet(book, sheetName.c_str());
        for (std::size_t c = 0; c < heading.size(); ++c)
            worksheet_write_string(sheet, 0, lxw_col_t(c), heading[c].c_str(), nullptr);
        for (std::size_t r = 0; r < lines.size(); ++r) {
            for (std::size_t c = 0; c < lines[r].size(); ++c) {
                // Empty cells are not written and stay blank, so a line given as {} becomes a
                // blank sheet row.
                if (!lines[r][c].empty())
                    worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c), lines[r][c].c_str(), nullptr);
            }
        }
        // workbook_close writes the file; a failure is recorded and the path is still returned.
        EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
        return path;
    }

    void open(const QString &templateName, const QString &warehouse)
    {
        // The form takes ownership of the menu form; if it is not a TForm_WareHouseCfg the cast
        // gives null, and ASSERT_NE ends only this helper.
        m_form.reset(dynamic_cast<TForm_WareHouseCfg *>(queryMenuForm(2027)));
        ASSERT_NE(m_form, nullptr);
        m_form->show();
        auto *tree = m_form->findChild<QTreeWidget *>("tvTemplate");
        // The matching template becomes current, then its child with the warehouse name; an empty
        // warehouse leaves the template itself selected, and no match changes nothing.
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem *top = tree->topLevelItem(i);
            if (top->text(0) != templateName)
                continue;
            tree->setCurrentItem(top);
            for (int c = 0; c < top->childCount(); ++c) {
                if (top->child(c)->text(0) == warehouse)
                    tree->setCurrentItem(top->child(c));
            }
        }
        m_form->findChild<QTabWidget *>("pcBottom")->setCurrentIndex(1);
    }

    // Clicks "Excel导入>>" and picks the file in the workbook dialog (its preselected sheet).
    void import(const std::string &file)
    {
        // The handler answers the next modal dialog. It records the dialog's ImportKind, queues
        // the file for the browse button, reads the sheet the dialog chose, and clicks OK.
        m_interaction->OnModal([this, file](QDialog &dialog) {
            auto *select = dynamic_cast<TForm_SelExcel *>(&dialog);
            EXPECT_NE(select, nullptr);
            // A dialog of another type is rejected, so the form carries on and the test fails on
            // the EXPECT.
            if (!select)
                return int(QDialog::Rejected);
            m_kind = select->ImportKind;
            m_interaction->QueueFile(file);
            QTest::mouseClick(select->findChild<QPushButton *>("btnBrowse"), Qt::LeftButton);
            m_sheet = select->findChild<QComboBox *>("cbbSheet")->currentText().toStdString();
            QTest::mouseClick(select->findChild<QPushButton *>("btnOK"), Qt::LeftButton);
            return select->result();
        });
        QTest::mouseClick(m_form->findChild<QToolButton *>("btnGoodsDeliveryImport"), Qt::LeftButton);
        // Lets queued events run, so the list and messages are up to date before the checks.
        QApplication::processEvents();
    }

    std::vector<std::vector<std::string>> table(const std::string &sql)
    {
        Dataset data = rows(sql);
        std::vector<std::vector<std::string>> out;
        // One inner vector per result row, with fields in SELECT order, all as strings.
        for (data.First(); !data.Eof(); data.Next()) {
            out.emplace_back();
            for (int c = 0; c < data.FieldCount(); ++c)
                out.back().push_back(data.FieldAt(c).AsString());
        }
        return out;
    }

    std::string written()
    {
        // Counts of deliveries, addresses and log rows as "d/a/l", e.g. "1/1/0".
        return scalar("SELECT CONCAT(COUNT(*),'/',(SELECT COUNT(*) FROM G_Cfg_WarehouseGoodsDeliveryAddrExtra),'/',"
                      "(SELECT COUNT(*) FROM g_cfg_warehouserule_log)) FROM G_Cfg_WarehouseGoodsDeliveryExtra");
    }

    QTemporaryDir m_dir;
    int m_books = 0;
    int m_kind = -1;
    std::string m_sheet;
    std::unique_ptr<ScriptedInteraction> m_interaction;
    std::unique_ptr<TForm_WareHouseCfg> m_form;
};

TEST_F(GoodsDeliveryImportTest, LinesOfOneGoodsItemBecomeOneDeliveryWithItsDestinations)
{
    open(QString::fromUtf8("默认模板"), QString::fromUtf8("杭州仓"));
    import(workbook({{"杭州仓", "A001", "衬衫", "白色L", "中国", "浙江省", "杭州市", "西湖区"},
                     {"杭州仓", "A001", "衬衫", "白色L", "中国", "浙江省", "宁波市", ""},
                     {},
                     {"杭州仓", "A001", "衬衫", "白色L", "中国", "浙江省", "宁波市", ""},
                     {"广州仓", "Z0008", "礼盒", "", "CN", "广东省", "", ""},
                     {"杭州仓", "B002", "帽子", "均码", "中国", "", "", ""}}));
    // The dialog was opened for kind 57 and chose the sheet whose table name carries "$".
    EXPECT_EQ(m_kind, 57);
    EXPECT_EQ(m_sheet, "货品例外配送$");
    // The two identical 宁波市 lines merge and the blank row is skipped: three deliveries (A001 白色L,
    // Z0008, B002) with 2+1+1 = 4 addresses.
    EXPECT_EQ(m_interaction->MessageTexts(), std::vector<std::string>{"导入成功！共导入货品例外配送3条，配送地址4条。"});
    // Rows show "中国" and "CN" both stored as CN, combination item 8 stored with bFit 1 and SpecID
    // 0, single-spec B002 stored with SpecID 0, and AddrDesc joining each address's parts with
    // "-".
    EXPECT_EQ(table("SELECT e.WarehouseID,e.GoodsID,e.SpecID,e.bFit,e.AddrDesc,GROUP_CONCAT(CONCAT_WS('/',a.Country,a.Province,a.City,"
                   "a.Area) ORDER BY a.RecID) FROM G_Cfg_WarehouseGoodsDeliveryExtra e JOIN G_Cfg_WarehouseGoodsDeliveryAddrExtra a "
                   "ON a.GDID = e.GDID WHERE e.WareRuleTmpID = 1 GROUP BY e.GDID ORDER BY e.GDID"),
              (std::vector<std::vector<std::string>>{
                  {"1", "101", "111", "0", "中国-浙江省-杭州市-西湖区,中国-浙江省-宁波市", "CN/浙江省/杭州市/西湖区,CN/浙江省/宁波市/"},
                  {"3", "8", "0", "1", "中国-广东省", "CN/广东省//"},
                  {"1", "102", "0", "0", "中国", "CN///"}}));
    // One log row per delivery, in the order of the rows above; the first column holds the
    // warehouse.
    EXPECT_EQ(table("SELECT id,templateid,btype,logdetail,operator FROM g_cfg_warehouserule_log ORDER BY recid"),
              (std::vector<std::vector<std::string>>{
                  {"1", "1", "1", "导入货品例外配送：（A001（白色L））的配送地址为：中国-浙江省-杭州市-西湖区,中国-浙江省-宁波市", session().operatorName},
                  {"3", "1", "1", "导入货品例外配送：（Z0008）的配送地址为：中国-广东省", session().operatorName},
                  {"1", "1", "1", "导入货品例外配送：（B002）的配送地址为：中国", session().operatorName}}));
    // The list of the selected warehouse shows its imported rows.
    EXPECT_EQ(m_form->findChild<QTreeWidget *>("lvGoodsDelivery")->topLevelItemCount(), 2);
}

TEST_F(GoodsDeliveryImportTest, TheSampleTemplateFilledInWithOneLineImports)
{
    // "推荐模板>>" of kind 57 writes the sample; the user fills one line under its headings.
    const std::string sample = m_dir.filePath("sample_GoodsWarehouseRule.xlsx").toStdString();
    // The sample's headings are read back rather than copied from kHeading, so the test follows
    // the sample.
    WriteSampleTemplate(57, sample);
    const workbook::Workbook book = workbook::Workbook::Open(sample);
    ASSERT_EQ(book.SheetTables(), std::vector<std::string>{"货品例外配送$"});
    const Dataset empty = book.ReadSheet("货品例外配送$");
    std::vector<std::string> heading;
    for (int c = 0; c < empty.FieldCount(); ++c)
        heading.push_back(empty.ColumnAt(c).name);
    const std::map<std::string, std::string> value{{"仓库", "杭州仓"}, {"编号", "A001"},   {"名称", "衬衫"},   {"规格", "白色L"},
                                                   {"国家/地区", "中国"}, {"州省", "浙江省"}, {"区市", "杭州市"}, {"区县", "西湖区"}};
    std::vector<std::string> line;
    for (const std::string &name : heading) {
        const auto found = value.find(name);
        // A heading the sample adds that the value map lacks stops the test here and is named.
        ASSERT_NE(found, value.end()) << "the sample has a heading this line cannot fill: " << name;
        line.push_back(found->second);
    }

    open(QString::fromUtf8("默认模板"), QString::fromUtf8("杭州仓"));
    import(workbook({line}, "货品例外配送", heading));
    EXPECT_EQ(m_interaction->MessageTexts(), std::vector<std::string>{"导入成功！共导入货品例外配送1条，配送地址1条。"});
    EXPECT_EQ(table("SELECT e.WarehouseID,e.GoodsID,e.SpecID,a.Country,a.Province,a.City,a.Area FROM "
                    "G_Cfg_WarehouseGoodsDeliveryExtra e JOIN G_Cfg_WarehouseGoodsDeliveryAddrExtra a ON a.GDID = e.GDID"),
              (std::vector<std::vector<std::string>>{{"1", "101", "111", "CN", "浙江省", "杭州市", "西湖区"}}));
}

TEST_F(GoodsDeliveryImportTest, EveryBadLineIsNamedAndNothingIsWritten)
{
    // An existing delivery of B002 in warehouse 1, which makes the B002 line a duplicate.
    exec("INSERT INTO G_Cfg_WarehouseGoodsDeliveryExtra(GDID,WareRuleTmpID,WarehouseID,GoodsID,SpecID,bFit,AddrDesc) VALUES "
         "(50,1,1,102,0,0,'中国')");
    exec("INSERT INTO G_Cfg_WarehouseGoodsDeliveryAddrExtra(GDID,Country) VALUES (50,'CN')");
    const std::string many(48, 'x'); // four such destinations pass 200 characters together
    open(QString::fromUtf8("默认模板"), QString::fromUtf8("杭州仓"));
    import(workbook({{"杭州仓", "A001", "衬衫", "白色L", "中国", "浙江省", "", ""},
                     {"北京仓", "A001", "衬衫", "白色L", "中国", "", "", ""},
                     {"杭州仓", "", "衬衫", "", "中国", "", "", ""},
                     {"杭州仓", "A001", "衬衫", "黑色XL", "中国", "", "", ""},
                     {"杭州仓", "A001", "衬衫", "红色M", "中国", "", "", ""},
                     {"杭州仓", "Z0008", "礼盒", "", "火星", "", "", ""},
                     {"杭州仓", "Z0008", "礼盒", "", "中国", "", "杭州市", ""},
                     {"杭州仓", "B002", "帽子", "", "中国", "浙江省", "", ""},
                     {"杭州仓", "X999", "", "", "", "", "", ""},
                     {"广州仓", "Z0008", "礼盒", "", "中国", many + "1", "", ""},
                     {"广州仓", "Z0008", "礼盒", "", "中国", many + "2", "", ""},
                     {"广州仓", "Z0008", "礼盒", "", "中国", many + "3", "", ""},
                     {"广州仓", "Z0008", "礼盒", "", "中国", many + "4", "", ""}}));
    // Line i of the list is Excel row i+2 (row 1 holds the headings). 红色M exists but is blocked;
    // row 9 gives 杭州市 without 州省; row 10 gets two messages; the 200-character limit names row 11,
    // the first 广州仓 Z0008 line, since the four descriptions of 52 characters plus three commas
    // make 211.
    EXPECT_EQ(m_interaction->MessageTexts(),
              std::vector<std::string>{"excel中第[3]行仓库（北京仓）不存在！\r\n"
                                       "excel中第[4]行编号不能为空！\r\n"
                                       "excel中第[5]行无效规格（黑色XL）！\r\n"
                                       "excel中第[6]行无效规格（红色M）！\r\n"
                                       "excel中第[7]行国家/地区（火星）不存在！\r\n"
                                       "excel中第[8]行配送地址不完整，区市需要州省，区县需要区市！\r\n"
                                       "excel中第[9]行货品（B002）在仓库（杭州仓）已经存在！\r\n"
                                       "excel中第[10]行货品（X999）不存在！\r\n"
                                       "excel中第[10]行国家/地区不能为空！\r\n"
                                       "excel中第[11]行货品（Z0008）的配送地址长度不能超过200，请重新输入！\r\n"});
    // Only the seeded rows remain: with any bad line, the valid row 2 is not written either, and
    // no log row is added.
    EXPECT_EQ(written(), "1/1/0");
}

TEST_F(GoodsDeliveryImportTest, RefusedSheetsAndTemplates)
{
    struct Case
    {
        const char *name;
        QString templateName;
        std::vector<std::string> heading;
        Lines lines;
        std::string message;
    };
    const std::vector<Case> cases{
        {"column missing", QString::fromUtf8("默认模板"), {"仓库", "编号", "名称", "规格", "国家/地区", "州省"}, {{"杭州仓", "B002"}},
         "Excel中缺少列：区市，区县，请使用导出的格式！"},
        {"no lines", QString::fromUtf8("默认模板"), kHeading, {{}, {}}, "Excel中没有可导入的数据！"},
        {"JITX template", QString::fromUtf8("JITX寻仓"), kHeading, {{"杭州仓", "B002", "", "", "中国", "", "", ""}},
         "JITX寻仓模板不能导入货品例外配送！"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Messages are cleared for each case, so each check sees only the message of its own
        // import.
        m_interaction->ClearMessages();
        // An empty warehouse name leaves only the template selected.
        open(c.templateName, QString());
        import(workbook(c.lines, "货品例外配送", c.heading));
        EXPECT_EQ(m_interaction->MessageTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(written(), "0/0/0");
    }
}

TEST_F(GoodsDeliveryImportTest, CancelledDialogAndNoTemplate)
{
    // With nothing selected, the button shows a message and opens no dialog.
    open(QString(), QString()); // nothing selected
    QTest::mouseClick(m_form->findChild<QToolButton *>("btnGoodsDeliveryImport"), Qt::LeftButton);
    EXPECT_EQ(m_interaction->MessageTexts(), std::vector<std::string>{"请先选择模板！"});

    open(QString::fromUtf8("默认模板"), QString::fromUtf8("杭州仓"));
    m_interaction->OnModal([](QDialog &) { return int(QDialog::Rejected); });
    QTest::mouseClick(m_form->findChild<QToolButton *>("btnGoodsDeliveryImport"), Qt::LeftButton);
    // A rejected dialog adds no message, so the count stays at the one left by the earlier click.
    EXPECT_EQ(m_interaction->MessageTexts().size(), 1u);
    EXPECT_EQ(written(), "0/0/0");
}

} // namespace
} // namespace orva::test
