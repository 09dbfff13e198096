/*
 * Tests exporting a template's province, city and district tree, with its exception rules, to a
 * workbook, and importing a workbook into a template. SetUp gives the default template 1000 a
 * province company and remark, district companies and delivery areas in city 3101, and one
 * exception rule on district 110101. It then saves template 1001, whose copy of the tree lacks
 * those values. Tree(t) hashes one template's joined rows, so two trees compare as two strings.
 */
#include "sndmaphelpers.h"

#include "sndmap/sndmaptemplatestore.h"
#include "sndmap/sndmapworkbookwriter.h"
#include "import/workbook.h"

#include <QTemporaryDir>

#include <string>
#include <vector>

namespace orva::test {
namespace {

using Texts = std::vector<std::string>;

class TreeTransferTest : public SndMapTest
{
protected:
    void SetUp() override
    {
        SndMapTest::SetUp();
        exec("insert into G_Cfg_LogisticList(LogisticID,Name,LogisticCode) values(1,'顺丰速运','SF'),(2,'中通快递','ZTO')");
        Initialised();
        exec("update G_Cfg_SndMap_Province set DefaultLogistic = '中通快递',Remark = '华北' where ProvinceID = 11");
        exec("update G_Cfg_SndMap_Area set DefaultLogistic = '顺丰速运',LogisticArea = CONCAT('沪',AreaName) where CityID = 3101");
        // bGroup 1 is what the export writes as 是 under 启用组合条件.
        exec("insert into G_Cfg_SndMap_AreaRule(RecID,LogisticName,RuleType,Adr,AreaID,PRI,bGroup,LogisticRuleTmpID) "
             "values(1,'顺丰速运',0,'王府井',110101,10,1,1000)");
        SndMapTemplate t;
        t.name = "其他";
        t.warehouseIds = "0";
        // Initialised runs before this save, so template 1001 gets its own copy of the tree.
        SndMapTemplateStore::Save(t, "tester");
    }
    std::string File(const std::string &name) { return m_dir.filePath(QString::fromStdString(name)).toStdString(); }
    // Selects the template in the form's bar.
    void UseTemplate(QWidget *form, long long id)
    {
        auto *combo = form->findChild<QComboBox *>("cbTemplate");
        // The combo holds ids as data; an id missing from it gives index -1.
        combo->setCurrentIndex(combo->findData(QVariant::fromValue(id)));
    }
    std::string Tree(long long t)
    {
        // Nulls become empty strings and rows are joined in AreaID order, so equal trees give
        // equal hashes whatever order the rows were stored in.
        return scalar("select md5(group_concat(concat_ws('|',p.ProvinceName,ifnull(p.DefaultLogistic,''),ifnull(p.Remark,''),"
                      "c.CityName,ifnull(c.DefaultLogistic,''),a.AreaName,ifnull(a.DefaultLogistic,''),"
                      "ifnull(a.LogisticArea,''),a.AreaID) order by a.AreaID)) from "
                      "G_Cfg_SndMap_Area a join G_Cfg_SndMap_City c on c.CityID = a.CityID and c.LogisticRuleTmpID = "
                      "a.LogisticRuleTmpID join G_Cfg_SndMap_Province p on p.ProvinceID = c.ProvinceID and "
                      "p.LogisticRuleTmpID = c.LogisticRuleTmpID where a.LogisticRuleTmpID = " + std::to_string(t));
    }

    QTemporaryDir m_dir;
};

// The default template's tree exported and imported into another template gives the same rows;
// the workbook has the exception sheet with the rule on its district.
TEST_F(TreeTransferTest, ExportImportsBackIntoAnotherTemplate)
{
    QWidget *form = OpenSndMap();
    // The file name is queued before the menu action that asks for it.
    m_interaction->QueueFile(File("tree.xlsx"));
    Menu(form, "actExport");
    EXPECT_EQ(m_interaction->MessageTexts(), (Texts{"导出成功！"}));
    const workbook::Workbook book = workbook::Workbook::Open(File("tree.xlsx"));
    // Four sheets; the exception sheet names the rule's district, not its id.
    EXPECT_EQ(book.SheetTables(), (Texts{"省直辖市$", "城市$", "区县$", "例外处理$"}));
    Dataset rules = book.ReadSheet("例外处理");
    ASSERT_EQ(rules.RecordCount(), 1);
    EXPECT_EQ(rules.FieldByName("所属区县").AsString(), "东城区");
    EXPECT_EQ(rules.FieldByName("地址包含").AsString(), "王府井");
    EXPECT_EQ(rules.FieldByName("启用组合条件").AsString(), "是");
    // An export logs with btype '4'.
    EXPECT_EQ(scalar("select logdetail from g_cfg_logisticrule_log where btype = '4'"), "导出模板:默认模板");

    // Before the import the trees differ, since template 1001 has none of the default's company
    // and area values.
    EXPECT_NE(Tree(1001), Tree(1000));
    UseTemplate(form, 1001);
    m_interaction->QueueFile(File("tree.xlsx"));
    Menu(form, "actImport");
    EXPECT_EQ(m_interaction->MessageTexts().back(), "导入成功！");
    EXPECT_EQ(Tree(1001), Tree(1000));
    EXPECT_EQ(Count("G_Cfg_SndMap_Area", 1001), "2978");
    delete form;
}

// The import checks everything first: an unknown company changes nothing; the province sheet may
// be named either way; districts are placed by province and city; a place imported again keeps
// its id and rules, a dropped place takes its rules along, a new place gets the next id of what
// remains.
TEST_F(TreeTransferTest, ImportValidatesFirstAndKeepsIdsOfKnownPlaces)
{
    // Rules 2 and 3 sit on districts 310101 and 310104 of template 1001, and multioption Billid 3
    // goes with rule 3.
    exec("insert into G_Cfg_SndMap_AreaRule(RecID,LogisticName,RuleType,AreaID,PRI,LogisticRuleTmpID) "
         "values(2,'顺丰速运',0,310101,1,1001),(3,'顺丰速运',0,310104,1,1001)");
    exec("insert into g_cfg_scheme_multioptions(Billid,usetype,GoodsID) values(3,1,'x')");
    const std::vector<std::string> areaHeadings = {"区县", "备注", "默认物流", "投递区域", "所属城市", "所属省份"};
    // The sheet name and the company of the second province row vary per call. Of the three
    // districts, the first two exist already; 新区 is new and 310104 is left out.
    auto write = [&](const std::string &provinceSheet, const std::string &company) {
        WriteSndMapWorkbook(File("in.xlsx"),
                            {{provinceSheet, {"省份", "备注", "默认物流"}, {{"北京市", "", ""}, {"上海市", "沪", company}}},
                             {"城市", {"城市", "备注", "默认物流", "所属省份"}, {{"市辖区", "", "", "北京市"}, {"市辖区", "", "", "上海市"}}},
                             {"区县", areaHeadings,
                              {{"东城区", "", "", "", "市辖区", "北京市"},
                               {"黄浦区", "外滩", "顺丰速运", "沪A", "市辖区", "上海市"},
                               {"新区", "", "", "", "市辖区", "上海市"}}}});
    };
    QWidget *form = OpenSndMap();
    UseTemplate(form, 1001);
    const std::string before = Tree(1001);
    // An unknown company refuses the whole import and leaves the tree unchanged, even though the
    // sheet name is the other accepted spelling.
    write("省，直辖市", "无此物流");
    m_interaction->QueueFile(File("in.xlsx"));
    Menu(form, "actImport");
    EXPECT_EQ(m_interaction->MessageTexts(), (Texts{"默认物流：【无此物流】无效，请重新输入！\n"}));
    EXPECT_EQ(Tree(1001), before);

    write("省直辖市", "顺丰速运");
    m_interaction->QueueFile(File("in.xlsx"));
    Menu(form, "actImport");
    EXPECT_EQ(m_interaction->MessageTexts().back(), "导入成功！");
    EXPECT_EQ(Count("G_Cfg_SndMap_Province", 1001), "2");
    EXPECT_EQ(Count("G_Cfg_SndMap_City", 1001), "2");
    // The new district gets 310102, the next id after the remaining 310101 in city 3101, while the
    // dropped 310104 is gone.
    EXPECT_EQ(scalar("select group_concat(concat(AreaID,':',CityID,':',AreaName,':',ifnull(LogisticArea,'')) order by AreaID) "
                     "from G_Cfg_SndMap_Area where LogisticRuleTmpID = 1001"),
              "110101:1101:东城区:,310101:3101:黄浦区:沪A,310102:3101:新区:");
    EXPECT_EQ(scalar("select concat(Remark,DefaultLogistic) from G_Cfg_SndMap_Province where ProvinceID = 31 and "
                     "LogisticRuleTmpID = 1001"),
              "沪顺丰速运");
    // Rule 3 went with district 310104, rule 2 stays with 310101, and rule 1 belongs to the
    // default template.
    EXPECT_EQ(scalar("select group_concat(RecID order by RecID) from G_Cfg_SndMap_AreaRule"), "1,2");
    // The multioption row for rule 3 is removed along with its rule.
    EXPECT_EQ(scalar("select count(*) from g_cfg_scheme_multioptions"), "0");
    // Importing into 1001 leaves the default template's 2978 districts alone.
    EXPECT_EQ(Count("G_Cfg_SndMap_Area"), "2978");
    delete form;
}

// A sheet without rows or with a missing column stops the import with its message.
TEST_F(TreeTransferTest, MissingSheetsAndColumnsAreNamed)
{
    QWidget *form = OpenSndMap();
    // The province sheet lacks 默认物流 and the city sheet has no rows; only the province fault is
    // reported, and the import stops with the tree unchanged.
    WriteSndMapWorkbook(File("a.xlsx"), {{"省直辖市", {"省份", "备注"}, {{"北京市", ""}}},
                                         {"城市", {"城市"}, {}},
                                         {"区县", {"区县"}, {{"x"}}}});
    m_interaction->QueueFile(File("a.xlsx"));
    Menu(form, "actImport");
    EXPECT_EQ(m_interaction->MessageTexts(), (Texts{"[省，直辖市]页面缺少默认物流字段\n建议使用推荐模板设置好再重新导入！"}));
    EXPECT_EQ(Count("G_Cfg_SndMap_Area"), "2978");
    delete form;
}

} // namespace
} // namespace orva::test
