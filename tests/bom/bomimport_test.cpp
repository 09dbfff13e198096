/*
 * Writes xlsx workbooks with libxlsxwriter into a temporary directory, one sheet per BOM table
 * with the headings below. Each workbook is opened again through workbook::Workbook and passed
 * through TBomImport's Check and then Write. Tests compare the returned report and the rows
 * written for the update modes, refused lines, the import screen and the sample workbook.
 */
#include "bomfixture.h"

#include "import/bomimport.h"
#include "import/bomimportform.h"
#include "import/selexcelbomform.h"
#include "import/workbook.h"
#include "session/formregistry.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <xlsxwriter.h>

namespace orva::test {
namespace {

using Texts = std::vector<std::string>;
using Rows = std::vector<Texts>;

// Headings in column order. Each row given to Book fills these columns from the left, and a
// shorter row leaves the remaining cells empty.
const Texts kItems{"项目名称", "摘要", "其它成本", "加工方式", "定制项目", "停用", "排序", "报价公式"};
const Texts kProducts{"项目名称", "货品编号", "规格", "单位", "数量", "成本系数", "备注"};
const Texts kMaterials{"项目名称", "货品编号", "规格", "单位", "数量", "动态数量公式", "备注"};
const Texts kParameters{"项目名称", "字段名", "输入类型", "输入格式", "是否必填", "备选项"};

class BomImportTest : public BomFixture
{
protected:
    std::string Book(const Rows &items, const Rows &products, const Rows &materials, const Rows &parameters = {})
    {
        // The counter gives every call a new file, so workbooks built within one test never
        // overwrite each other.
        const std::string path = m_dir.filePath(QString("bom%1.xlsx").arg(++m_books)).toStdString();
        lxw_workbook *book = workbook_new(path.c_str());
        const std::pair<const char *, std::pair<const Texts *, const Rows *>> sheets[] = {
            {"BOM项目", {&kItems, &items}},
            {"输出产品", {&kProducts, &products}},
            {"输入材料", {&kMaterials, &materials}},
            {"定制参数", {&kParameters, &parameters}}};
        for (const auto &[name, content] : sheets) {
            lxw_worksheet *sheet = workbook_add_worksheet(book, name);
            const auto &[heading, rows] = content;
            for (std::size_t c = 0; c < heading->size(); ++c)
                worksheet_write_string(sheet, 0, lxw_col_t(c), (*heading)[c].c_str(), nullptr);
            // Data row r goes to sheet row r+1 below the headings, so the first data row is Excel
            // row 2, the number the reports cite. Empty texts are not written, so an empty cell
            // and a missing one read alike.
            for (std::size_t r = 0; r < rows->size(); ++r)
                for (std::size_t c = 0; c < (*rows)[r].size(); ++c)
                    if (!(*rows)[r][c].empty())
                        worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c), (*rows)[r][c].c_str(), nullptr);
        }
        // The file is written only on close. A failure here leaves nothing for Open to read.
        EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
        return path;
    }
    std::string Import(int mode, const std::string &path, TBomImport *check = nullptr)
    {
        const workbook::Workbook book = workbook::Workbook::Open(path);
        TBomImport import(mode);
        const Dataset parameters = book.ReadSheet("定制参数");
        import.Check(book.ReadSheet("BOM项目"), book.ReadSheet("输出产品"), book.ReadSheet("输入材料"), &parameters);
        const std::string report = import.Write();
        if (check)
            *check = import;
        return report;
    }
    std::string Materials(const std::string &item)
    {
        // Gives GoodsID/SpecID x count in RecID order. Adding 0e0 yields a float, so a whole count
        // of 1 reads as "1", as in "3/0x1".
        return scalar("select group_concat(concat(f.GoodsID,'/',f.SpecID,'x',f.GoodsCount+0e0) order by f.RecID) from "
                      "G_P_BOMFrom f join G_Cfg_BOMList b on b.BOMID=f.BOMID where b.ItemName='" + item + "'");
    }

    QTemporaryDir m_dir;
    int m_books = 0;
};

TEST_F(BomImportTest, UpdateModesTreatAnExistingNameAsTheyState)
{
    // Mode -1 reports the existing name as an error, and mode 0 skips it with its own wording. In
    // both, its G0003 line stays and it gets no product. Mode 1 overwrites it under the same
    // BOMID: its material becomes G0001 white x2 ("1/1x2") and it gains one product.
    struct Case
    {
        int mode;
        std::string report;
        std::string existingMaterials;
        std::string existingProducts;
    } cases[] = {
        {-1, "导入成功1条。\r\nexcel中第[2]行BOM项目：项目名称[已有]已存在！", "3/0x1", "0"},
        {0, "导入成功1条。\r\nexcel中第[2]行BOM项目：项目名称[已有]已存在，已跳过！", "3/0x1", "0"},
        {1, "导入成功2条。", "1/1x2", "1"},
    };
    for (const Case &c : cases) {
        // All BOM tables are emptied before each case, so each mode starts from one existing item
        // and the counts are its own.
        exec("delete from G_Cfg_BOMList;delete from G_P_BOMFrom;delete from G_P_BOM2;delete from G_Cfg_BomLog");
        const long long existing = AddItem("已有");
        AddMaterial(existing, "G0003", "", "1");
        const std::string path = Book({{"已有", "覆盖后", "1.5"}, {"新的"}},
                                      {{"已有", "G0002", "", "", "1"}, {"新的", "G0003", "", "", "2"}},
                                      {{"已有", "G0001", "白色", "", "2"}, {"新的", "G0002", "", "", "1"}});
        EXPECT_EQ(Import(c.mode, path), c.report) << c.mode;
        EXPECT_EQ(Materials("已有"), c.existingMaterials) << c.mode;
        EXPECT_EQ(scalar("select count(*) from G_P_BOM2 where BOMID=" + std::to_string(existing)), c.existingProducts)
            << c.mode;
        EXPECT_EQ(scalar("select count(*) from G_Cfg_BOMList where BOMID=" + std::to_string(existing)), "1");
        EXPECT_EQ(Materials("新的"), "2/0x1") << c.mode;
        const std::string newId = scalar("select BOMID from G_Cfg_BOMList where ItemName='新的'");
        EXPECT_EQ(scalar("select LogDetail from G_Cfg_BomLog where BOMID=" + newId), "BOM项目：新增系统编号为" + newId + "记录");
    }
    // Only mode 1's data remains after the loop. Its overwrite set the summary and wrote one
    // overwrite log.
    EXPECT_EQ(scalar("select Summary from G_Cfg_BOMList where ItemName='已有'"), "覆盖后");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_BomLog where LogDetail like 'BOM项目：导入覆盖系统编号为%'"), "1");
}

TEST_F(BomImportTest, BadLinesAreReportedAndTheirBillsNotWritten)
{
    Rows parameters;
    for (int i = 1; i <= 21; ++i)
        parameters.push_back({"参数多", "参数" + std::to_string(i), "输入项", "数值", "否"});
    // A bill with any bad line is dropped whole. 好的 fails only on its 紫色 material, and 参数多's 21st
    // parameter sits on Excel row 22. As a result nothing is written and the count is 0. The
    // report lists item-sheet faults first, then products, materials and parameters, each naming
    // its Excel row.
    const std::string path =
        Book({{"好的", "", "", "", "否", "否", "1"},
              {"缺货品"},
              {"数量错"},
              {"定制两产品", "", "", "", "是"},
              {"参数多", "", "", "", "是"},
              {"排序错", "", "", "", "", "", "0"}},
             {{"好的", "G0003", "", "", "1"},
              {"定制两产品", "G0002", "", "", "1"},
              {"定制两产品", "G0003", "", "", "1"},
              {"没有的项目", "G0003", "", "", "1"}},
             {{"好的", "G0001", "黑色", "", "2"},
              {"缺货品", "X999", "", "", "1"},
              {"数量错", "G0002", "", "", "-2"},
              {"好的", "G0001", "紫色", "", "1"}},
             parameters);
    TBomImport checked(-1);
    const std::string report = Import(-1, path, &checked);
    EXPECT_EQ(report, "导入成功0条。\r\n"
                      "excel中第[7]行BOM项目：排序必须为正整数！\r\n"
                      "excel中第[4]行输出产品：定制项目[定制两产品]的输出产品个数不能大于1！\r\n"
                      "excel中第[5]行输出产品：项目[没有的项目]不存在！\r\n"
                      "excel中第[3]行输入材料：货品[X999]不存在！\r\n"
                      "excel中第[4]行输入材料：数量格式不正确或数量小于0！\r\n"
                      "excel中第[5]行输入材料：货品[G0001]的规格[紫色]不存在！\r\n"
                      "excel中第[22]行定制参数：项目[参数多]的定制参数超过20个！");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_BOMList"), "0");
    EXPECT_EQ(scalar("select count(*) from G_P_BOMFrom"), "0");
    EXPECT_EQ(scalar("select count(*) from G_P_BomCustomField"), "0");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_BomLog"), "0");
}

TEST_F(BomImportTest, TheScreenChecksOnOpeningAndWritesOnImport)
{
    const std::string path = Book({{"礼盒加工", "", "2"}, {"坏的"}}, {{"礼盒加工", "G0003", "", "", "1"}},
                                  {{"礼盒加工", "G0001", "白色", "", "2"}, {"坏的", "X1", "", "", "1"}});
    WorkbookChoice choice;
    choice.fileName = path;
    // Sheet tables carry a trailing "$", and the empty fourth entry means no parameter sheet.
    // LoadWorkbook checks at once, so one bill is already accepted before Import writes it and
    // shows the report as a message.
    choice.bomSheets = {"BOM项目$", "输出产品$", "输入材料$", ""};
    choice.updateMode = -1;
    Tfrm_ImportBom_Excebatch form(nullptr, -1);
    form.LoadWorkbook(choice);
    EXPECT_EQ(form.Import().AcceptedBills(), 1);
    QTest::mouseClick(form.findChild<QPushButton *>("btnImport"), Qt::LeftButton);
    EXPECT_EQ(m_interaction->MessageTexts().back(), "导入成功1条。\r\nexcel中第[3]行输入材料：货品[X1]不存在！");
    EXPECT_EQ(Materials("礼盒加工"), "1/1x2");
    EXPECT_EQ(scalar("select OtherCost+0e0 from G_Cfg_BOMList where ItemName='礼盒加工'"), "2");
}

TEST_F(BomImportTest, TheSampleWorkbookImportsAsItStands)
{
    // The sample names the demo shop's goods; give this database the ones it uses.
    exec("insert into G_Goods_GoodsList(GoodsID,GoodsNO,GoodsName,bMultiSpec,Unit) values "
         "(101,'D1001','不锈钢保温杯',1,'个'),(102,'D1002','陶瓷马克杯',1,'个'),(106,'D1006','帆布双肩包',0,'个'),"
         "(111,'D1011','坚果礼盒',0,'盒')");
    // The sample workbook names these goods and specs, so they are inserted before it is imported.
    // Its two bills carry two parameters, and one choice list is stored with "\n" between values.
    exec("insert into G_Goods_GoodsSpec(SpecID,GoodsID,SpecName) values (101,101,'红色'),(104,102,'白色')");
    const std::string path = m_dir.filePath("sample.xlsx").toStdString();
    TBomImport::WriteSample(path);
    EXPECT_EQ(Import(-1, path), "导入成功2条。");
    EXPECT_EQ(scalar("select count(*) from G_P_BomCustomField"), "2");
    EXPECT_EQ(scalar("select MemoList from G_P_BomCustomField where FieldName='字体'"), "宋体\n楷体\n黑体");
}

TEST_F(BomImportTest, TheWorkbookDialogOpensTheSampleWithTheFourSheets)
{
    TSelExcelBomForm dialog(nullptr);
    // btnTemplate hands the sample's path to the shell. The recorded path is then opened to check
    // its four sheet tables and the material headings.
    QTest::mouseClick(dialog.findChild<QPushButton *>("btnTemplate"), Qt::LeftButton);
    ASSERT_EQ(m_interaction->ShellOpened().size(), 1u);
    const std::string path = m_interaction->ShellOpened().front();
    EXPECT_NE(path.find("XMLSample/sample_BomImport.xlsx"), std::string::npos);
    const workbook::Workbook book = workbook::Workbook::Open(path);
    EXPECT_EQ(book.SheetTables(), (Texts{"BOM项目$", "输出产品$", "输入材料$", "定制参数$"}));
    const Dataset materials = book.ReadSheet("输入材料$");
    ASSERT_EQ(materials.FieldCount(), static_cast<int>(kMaterials.size()));
    for (int f = 0; f < materials.FieldCount(); ++f)
        EXPECT_EQ(materials.ColumnAt(f).name, kMaterials[static_cast<std::size_t>(f)]);
}

} // namespace
} // namespace orva::test
