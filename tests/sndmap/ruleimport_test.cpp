/*
 * Tests importing area exception rules from a workbook sheet through the shipping map form. In one
 * test, rules exported from one template are imported into a second template and must come out the
 * same. In another, a sheet with bad rows is refused as a whole, with one message line per bad
 * row. The fixture seeds the companies, shop and member grade that rows may name. It also builds
 * the default tree (template 1000) and saves a second template, which the tests select as 1001.
 */
#include "sndmaphelpers.h"

#include "sndmap/sndmaparearule.h"
#include "sndmap/sndmaptemplatestore.h"
#include "sndmap/sndmapworkbookwriter.h"
#include "import/form_selexcel.h"

#include <QTemporaryDir>

#include <map>
#include <string>
#include <vector>

namespace orva::test {
namespace {

using Texts = std::vector<std::string>;

class RuleImportTest : public SndMapTest
{
protected:
    void SetUp() override
    {
        SndMapTest::SetUp();
        // Rows resolve names against these tables: 顺丰速运 and 中通快递 are valid companies, 甲店 is a shop
        // and 金卡 is grade 3. 无此物流 and 乙店 do not exist, so rows naming them fail.
        exec("insert into G_Cfg_LogisticList(LogisticID,Name,LogisticCode) values(1,'顺丰速运','SF'),(2,'中通快递','ZTO')");
        exec("insert into G_Cfg_ShopList(ShopID,ShopName) values(1,'甲店')");
        exec("insert into G_Cfg_MemberGrade(GradeID,GradeName) values(3,'金卡')");
        Initialised();
        SndMapTemplate t;
        t.name = "其他";
        t.warehouseIds = "0";
        SndMapTemplateStore::Save(t, "tester");
    }
    // Workbooks go into a temporary directory that is removed along with the fixture.
    std::string File(const std::string &name) { return m_dir.filePath(QString::fromStdString(name)).toStdString(); }
    void UseTemplate(QWidget *form, long long id)
    {
        auto *combo = form->findChild<QComboBox *>("cbTemplate");
        // Selects the template by the id stored as item data; an id the combo lacks gives index -1
        // and leaves no template selected.
        combo->setCurrentIndex(combo->findData(QVariant::fromValue(id)));
    }
    void Import(QWidget *form, const std::string &file)
    {
        // The handler must be set before the menu fires because the file dialog is modal. It
        // queues the file for the browse button, picks the sheet whose name starts with 例外处理, and
        // confirms. The menu must open the dialog with import kind 42.
        m_interaction->OnModal([this, file](QDialog &dialog) {
            auto *select = dynamic_cast<TForm_SelExcel *>(&dialog);
            EXPECT_NE(select, nullptr);
            // Rejecting a dialog of another type lets the EXPECT above report the failure instead
            // of dereferencing null.
            if (!select)
                return int(QDialog::Rejected);
            EXPECT_EQ(select->ImportKind, 42);
            m_interaction->QueueFile(file);
            QTest::mouseClick(select->findChild<QPushButton *>("btnBrowse"), Qt::LeftButton);
            auto *sheets = select->findChild<QComboBox *>("cbbSheet");
            sheets->setCurrentIndex(sheets->findText(QStringLiteral("例外处理"), Qt::MatchStartsWith));
            QTest::mouseClick(select->findChild<QPushButton *>("btnOK"), Qt::LeftButton);
            return select->result();
        });
        Menu(form, "actImportTemplateRules");
    }
    // One sheet row from the columns given; the others empty.
    static std::vector<std::string> Row(const std::map<std::string, std::string> &cells)
    {
        std::vector<std::string> row;
        // Cells follow AreaRuleSheetHeadings order, so the row lines up with the sheet's columns.
        for (const std::string &heading : AreaRuleSheetHeadings())
            row.push_back(cells.count(heading) ? cells.at(heading) : std::string());
        return row;
    }
    // The rules of a template as "<place path>|<condition>|<handling>|<priority>|<combined>", sorted.
    std::string Rules(long long t)
    {
        std::vector<std::string> texts;
        // Each rule becomes one line; sorting makes the result independent of RecID order, so
        // equal rule sets compare equal across templates.
        for (const SndMapAreaRuleRow &r : AreaRulesWhere("r.LogisticRuleTmpID = " + std::to_string(t)))
            texts.push_back(r.provinceName + ">" + r.cityName + ">" + r.areaName + "|" + AreaRuleConditionText(r) + "|" +
                            AreaRuleHandlingText(r) + "|" + std::to_string(r.pri) + "|" + (r.bGroup ? "1" : "0"));
        std::sort(texts.begin(), texts.end());
        std::string all;
        for (const std::string &text : texts)
            all += text + "\n";
        return all;
    }

    QTemporaryDir m_dir;
};

// Exceptions exported from one template import into another onto the same places.
TEST_F(RuleImportTest, ExportedExceptionsImportOntoTheSamePlaces)
{
    // The rules sit on a district, a city and a province, and use types 0, 4, 7, 11 and 19 with
    // varied priorities and combined flags.
    exec("insert into G_Cfg_SndMap_AreaRule(RecID,LogisticName,RuleType,Adr,ProvinceID,CityID,AreaID,PRI,bGroup,ShopID,"
         "OperationSign,AllTotal,MemberGradeID,LogisticRuleTmpID) values"
         "(1,'顺丰速运',0,'王府井',0,0,110101,10,1,0,NULL,0,0,1000),"
         "(2,'中通快递',4,NULL,0,3101,0,5,0,1,NULL,0,0,1000),"
         "(3,'顺丰速运',7,NULL,13,0,0,4,0,0,'  >  ',99.5,0,1000),"
         "(4,'中通快递',11,NULL,0,0,310101,6,0,0,NULL,0,3,1000),"
         "(5,'顺丰速运',19,NULL,0,0,310104,2,0,0,NULL,0,0,1000)");
    // Rule 5 gets two SKU rows, so its condition text carries both SKU ids.
    exec("insert into g_cfg_scheme_multioptions(Billid,usetype,GoodsID,SkuID) values(5,1,'6001','s1'),(5,1,'6001','s2')");
    QWidget *form = OpenSndMap();
    // The export writes to this queued name, and the import below reads the same file into
    // template 1001.
    m_interaction->QueueFile(File("rules.xlsx"));
    Menu(form, "actExportTemplateRules");
    UseTemplate(form, 1001);
    Import(form, File("rules.xlsx"));
    EXPECT_EQ(m_interaction->MessageTexts().back(), "导入成功！共导入5条例外处理。");
    EXPECT_EQ(Rules(1001), Rules(1000));
    EXPECT_NE(Rules(1001), "");
    // No rule row may carry a RecNO, and each of the five imports logs one 新建例外处理 row under
    // template 1001.
    EXPECT_EQ(scalar("select count(*) from G_Cfg_SndMap_AreaRule where RecNO is not null"), "0");
    EXPECT_EQ(scalar("select count(*) from g_cfg_logisticrule_log where templateid = 1001 and logdetail like '新建例外处理%'"), "5");
    delete form;
}

// Every bad row is listed and nothing is imported; places resolve also without their suffixes,
// districts by province and city.
TEST_F(RuleImportTest, BadRowsAreAllListedAndNothingIsImported)
{
    // Because emplace never overwrites a key already given, each case changes only the cells it
    // names. The remaining cells form a valid address-contains rule.
    auto rule = [](std::map<std::string, std::string> cells) {
        cells.emplace("例外类型", "地址包含");
        cells.emplace("地址包含", "x");
        cells.emplace("改用物流", "顺丰速运");
        cells.emplace("优先级", "1");
        return Row(cells);
    };
    // Sheet rows are numbered from 1. The message lists rows 1 to 10, so row 11 (黄浦区 under
    // 上海市>市辖区) is valid and is reused below. Rows 4 and 5 show that 北京 and 上海 resolve without
    // their suffix.
    const std::vector<std::vector<std::string>> bad = {
        rule({}),
        rule({{"所属区县", "东城区"}}),
        rule({{"所属省份", "火星"}}),
        rule({{"所属省份", "北京"}, {"所属城市", "海淀市"}}),
        rule({{"所属省份", "上海"}, {"所属城市", "市辖区"}, {"所属区县", "东城区"}}),
        rule({{"所属省份", "北京"}, {"例外类型", "未知"}}),
        rule({{"所属省份", "北京"}, {"改用物流", "无此物流"}}),
        rule({{"所属省份", "北京"}, {"例外类型", "交易金额"}, {"交易金额", "100"}}),
        rule({{"所属省份", "北京"}, {"例外类型", "所在店铺"}, {"所属店铺", "乙店"}}),
        rule({{"所属省份", "北京"}, {"例外类型", "平台商品ID"}}),
        rule({{"所属省份", "上海市"}, {"所属城市", "市辖区"}, {"所属区县", "黄浦区"}}),
    };
    WriteSndMapWorkbook(File("bad.xlsx"), {{"例外处理", AreaRuleSheetHeadings(), bad}});
    QWidget *form = OpenSndMap();
    Import(form, File("bad.xlsx"));
    EXPECT_EQ(m_interaction->MessageTexts().back(),
              "excel中第[1]行所属省，市，县不能全为空,请检查！\n"
              "excel中第[2]行东城区 的所属城市不能为空！\n"
              "excel中第[3]行省份或直辖市名称为：(火星)在系统中无法找到！\n"
              "excel中第[4]行省份（北京） 下的城市（海淀市）在系统中无法找到！\n"
              "excel中第[5]行城市名称为：(市辖区)并且区县名为：(东城区) 在系统中无法找到！\n"
              "excel中第[6]行例外类型：不正确！(未知)\n"
              "excel中第[7]行改用物流：不正确！(无此物流)\n"
              "excel中第[8]行城市名称为：,区县名为:的交易金额格式不对！\n"
              "excel中第[9]行例外条件：所属店铺部分数据不正确！(乙店)\n"
              "excel中第[10]行城市名称为：,区县名为:的平台商品ID不能为空！\n");
    // A single bad row keeps every row of the sheet out.
    EXPECT_EQ(scalar("select count(*) from G_Cfg_SndMap_AreaRule"), "0");

    WriteSndMapWorkbook(File("good.xlsx"), {{"例外处理", AreaRuleSheetHeadings(), {bad.back(), rule({{"所属省份", "北京"}})}}});
    Import(form, File("good.xlsx"));
    // The district row stores only area 310101, and the 北京 row stores only province 11; the other
    // levels stay 0.
    EXPECT_EQ(scalar("select group_concat(concat(ProvinceID,'|',CityID,'|',AreaID) order by RecID) from G_Cfg_SndMap_AreaRule"),
              "0|0|310101,11|0|0");
    delete form;
}

} // namespace
} // namespace orva::test
