// The freight imports on the real database: whole-sheet checks with every message, areas reused or
// created, rules updated by their key or added, logs, and the write that names a failing row.
#include "freighttestdata.h"

#include "freight/freightcombinedimport.h"
#include "freight/freightimportsql.h"
#include "freight/freightsheetimport.h"
#include "support/databasetest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace orva::test {
namespace {

// These headings are the names ByHeadings looks for when mapping each sheet's columns.
const std::vector<std::string> kAreaHeadings = {"区域代码", "州省", "市县"};
const std::vector<std::string> kFeeHeadings = {"区域代码", "物流公司", "起始重量", "结束重量",     "首重",
                                               "首重邮资", "续重",     "续重邮资", "生效起始时间", "生效结束时间"};
const std::vector<std::string> kExtraHeadings = {"区域代码", "物流公司",     "起始重量",    "结束重量",
                                                 "邮资",     "生效起始时间", "生效结束时间"};

// Each test starts from the freight test data on the real database.
class FreightImportTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        exec(FreightTestData());
    }

    FreightImportOutcome Combined(const Dataset &areas, const Dataset &fees, const Dataset *extras)
    {
        // The import works on template 2 as user 测试员. Each sheet is mapped by its own headings,
        // and a null extras sheet gets an empty mapping.
        FreightCombinedImport import(FreightSql::OverService(dataService()), 2, "测试员");
        const Dataset none;
        return import.Run(areas, FreightSheetMapping::ByHeadings(areas, FreightCombinedImport::AreaFields()), fees,
                          FreightSheetMapping::ByHeadings(fees, FreightCombinedImport::FeeFields()), extras,
                          extras ? FreightSheetMapping::ByHeadings(*extras, FreightCombinedImport::ExtraFields())
                                 : FreightSheetMapping());
    }
    FreightImportOutcome Single(int kind, const Dataset &sheet)
    {
        // The kind picks which one-sheet import runs. The tests pass 4, 107 and 119 with
        // differently headed sheets.
        return FreightSheetImport::ForKind(FreightSql::OverService(dataService()), 2, "测试员", kind).Run(sheet);
    }
    std::string Counts()
    {
        // The area, fee, extra and log counts in one string, so a test can prove nothing was
        // written by comparing before and after.
        return scalar("select CONCAT((select count(*) from G_Cfg_LogisticFeeArea),'/',"
                      "(select count(*) from G_Cfg_LogisticFee),'/',(select count(*) from G_Cfg_LogisticFeeExtra),'/',"
                      "(select count(*) from g_cfg_logisticfee_log))");
    }
    static std::vector<std::string> Texts(const FreightImportOutcome &outcome, bool warnings)
    {
        // Keeps either only warnings or only refusals, in the order the import produced them.
        std::vector<std::string> texts;
        for (const FreightImportMessage &message : outcome.messages)
            if (message.warning == warnings)
                texts.push_back(message.text);
        return texts;
    }
};

Dataset GoodAreas()
{
    // City lists mix "，" and "," and leave some suffixes off. Area 2 has no city at all.
    return Sheet(kAreaHeadings, {{"1", "浙江", "杭州市，宁波"}, {"2", "北京", ""}, {"3", "广东省", "广州,佛山市"}});
}

Dataset GoodFees()
{
    // Area 1 has two 顺丰 bands, 0~1000 and 1000~2000, which touch at 1000 without overlapping. The
    // 中通 row is the only one with a period.
    return Sheet(kFeeHeadings, {
                                   {"1", "顺丰速运", "0", "1000", "1000", "12", "1000", "2", "", ""},
                                   {"1", "顺丰速运", "1000", "2000", "1000", "13", "1000", "2", "", ""},
                                   {"1", "中通快递", "0", "1000", "1000", "6", "1000", "1", "2026-01-01", "2026-06-30 23:59:59"},
                                   {"2", "顺丰速运", "0", "3000", "1000", "15", "500", "3", "", ""},
                                   {"3", "德邦物流", "0", "30000", "1000", "20", "1000", "1.5", "", ""},
                               });
}

Dataset GoodExtras()
{
    return Sheet(kExtraHeadings, {{"1", "顺丰速运", "2000", "5000", "30", "", ""}, {"3", "德邦物流", "30000", "50000", "60", "", ""}});
}

TEST_F(FreightImportTest, CombinedImportWritesAreasRulesAndLogsAndReimportUpdatesEveryFeeRow)
{
    const Dataset areas = GoodAreas(), fees = GoodFees(), extras = GoodExtras();
    FreightImportOutcome first = Combined(areas, fees, &extras);
    ASSERT_FALSE(first.Refused()) << first.report;
    // All five fee rows and both supplementary rows are written.
    EXPECT_EQ(first.written.fees, 5);
    EXPECT_EQ(first.written.extras, 2);
    EXPECT_EQ(first.report.substr(0, first.report.find('\n')), "导入成功物流资费：5条，补充策略：2条！");
    // "佛山市" is no city of 广东省 in the tree: a warning, the area is kept as written.
    EXPECT_EQ(Texts(first, true), std::vector<std::string>{"第3行市县：'佛山市'不属于广东省(导入后可在界面处进行修改)"});
    // Provinces take the tree's spelling, cities are stored with ",".
    Dataset stored = rows("select Province,byName,LogFTmplID from G_Cfg_LogisticFeeArea order by Province");
    ASSERT_EQ(stored.RecordCount(), 3);
    EXPECT_EQ(stored.FieldByName("Province").AsString(), "北京市");
    stored.Next();
    EXPECT_EQ(stored.FieldByName("Province").AsString(), "广东省");
    // "广州" gains "市" and "佛山市" is kept despite the warning. Both separators become ",".
    EXPECT_EQ(stored.FieldByName("byName").AsString(), "广州市,佛山市");
    stored.Next();
    EXPECT_EQ(stored.FieldByName("Province").AsString(), "浙江省");
    EXPECT_EQ(stored.FieldByName("byName").AsString(), "杭州市,宁波市");
    // Seven logs: one for each of the 5 fee rows and 2 supplementary rows.
    EXPECT_EQ(scalar("select count(*) from g_cfg_logisticfee_log where LogType = 1 and LogDetail like '导入（策略编号：%）'"),
              "7");
    // No ids are taken from client_globalbillidlist.
    EXPECT_EQ(scalar("select count(*) from client_globalbillidlist"), "0");
    // The only dated row: its bare start date is stored at midnight and its end keeps its seconds.
    EXPECT_EQ(scalar("select CONCAT(begintime,'~',endtime) from G_Cfg_LogisticFee where LogisticID = 2"),
              "2026-01-01 00:00:00~2026-06-30 23:59:59");

    // The same workbook again, with new prices: every fee row updates its rule, no area and no
    // supplementary row is added.
    const std::string before = Counts();
    const std::string ids = scalar("select GROUP_CONCAT(RecID order by RecID) from G_Cfg_LogisticFee");
    Dataset dearer = GoodFees();
    // Appending "0" makes the fees 12, 13, 6, 15, 20 into 120, 130, 60, 150, 200, as checked
    // below.
    for (dearer.First(); !dearer.Eof(); dearer.Next())
        dearer.SetFieldValue("首重邮资", dearer.FieldByName("首重邮资").AsString() + "0");
    FreightImportOutcome second = Combined(areas, dearer, &extras);
    ASSERT_FALSE(second.Refused()) << second.report;
    EXPECT_EQ(second.written.fees, 5);
    EXPECT_EQ(second.written.extras, 0);
    // The same RecIDs show that each rule was updated in place, not re-added.
    EXPECT_EQ(scalar("select GROUP_CONCAT(RecID order by RecID) from G_Cfg_LogisticFee"), ids);
    EXPECT_EQ(scalar("select GROUP_CONCAT(Fee+0e0 order by RecID) from G_Cfg_LogisticFee"), "120,130,60,150,200");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_LogisticFeeArea"), "3");
    // The identical supplementary rows are skipped (written.extras is 0 above), so their count
    // stays 2.
    EXPECT_EQ(scalar("select count(*) from G_Cfg_LogisticFeeExtra"), "2");
    EXPECT_EQ(scalar("select count(*) from g_cfg_logisticfee_log where LogDetail like '导入并更新（策略编号：%）'"), "5");
}

TEST_F(FreightImportTest, EveryErrorIsListedUnderItsSheetAndNothingIsWritten)
{
    // Besides the bad code "x" and the unknown 火星, area 4 (广东, no city) is valid and is used only
    // by the extras row.
    const Dataset areas = Sheet(kAreaHeadings, {{"1", "浙江", "杭州"}, {"x", "浙江", ""}, {"3", "火星", ""}, {"4", "广东", ""}});
    const Dataset fees = Sheet(kFeeHeadings, {
        {"1", "顺丰速运", "0", "1000", "1000", "12", "1000", "2", "", ""},
        {"1", "无名快递", "abc", "1000.5", "x", "-1", "1000", "2", "", ""},
        {"1", "顺丰速运", "500", "1500", "1000", "12", "1000", "2", "", ""},
        {"1", "中通快递", "2000", "1000", "1000", "12", "1000", "2", "2026-01-01", ""},
        {"1", "中通快递", "0", "1000", "1000", "12", "1000", "2", "2026-13-01", "2026-12-31"},
        {"1", "中通快递", "0", "1000", "1000", "12", "1000", "2", "2026-05-01", "2026-04-01"},
        {"9", "顺丰速运", "0", "1000", "1000", "12", "1000", "2", "", ""},
    });
    // Start 5 above end 1 and postage -2, so the extras row breaks two rules.
    const Dataset extras = Sheet(kExtraHeadings, {{"4", "顺丰速运", "5", "1", "-2", "", ""}});
    // A stored area for 浙江省/杭州市 that must survive the refusal unchanged.
    exec("INSERT INTO G_Cfg_LogisticFeeArea(AreaID,LogFTmplID,Province,byName) VALUES (70,2,'浙江省','杭州市')");
    const std::string before = Counts();

    const FreightImportOutcome outcome = Combined(areas, fees, &extras);
    ASSERT_TRUE(outcome.Refused());
    // Messages come sheet by sheet (areas, fees, extras), rows in order and a row's columns in
    // order. Row numbers count data rows from 1 within each sheet. Fee row 2 yields five messages,
    // and 1000.5 shows weights must be whole. Row 3's 500~1500 overlaps row 1's 0~1000. Row 5's
    // "2026-13-01" is no date. Row 7 points at area 9, which is absent.
    const std::vector<std::string> expected = {
        "第2行\"x\"无效的数字值!",
        "第3行\"【火星】不正确,请参考\"物流匹配\"中的地域名称!",
        "第2行【无名快递】\"物流公司\"不正确,请与系统中设置的”合作物流公司“名称一致!",
        "第2行【abc】\"起始重量\"无效!",
        "第2行【1000.5】\"结束重量\"无效!",
        "第2行【x】\"首重\"无效!",
        "第2行【-1】\"首重邮资\"无效!",
        "第3行重量区间和0~1000区间有重合！",
        "第4行,\"起始重量\"大于\"结束重量\"无效!",
        "第4行\"生效时间\"无效,生效起始时间和结束时间都要填写!",
        "第5行\"生效时间\"无效,请填写正确的时间!",
        "第6行\"生效时间\"无效,生效结束时间需要大于生效起始时间!",
        "第7行\"9\"在区域中不存在!",
        "第1行【-2】\"邮资\"无效!",
        "第1行,\"起始重量\"大于\"结束重量\"无效!",
    };
    EXPECT_EQ(Texts(outcome, false), expected);
    // The report opens with the area banner, and each later sheet starts after a newline with its
    // own banner.
    EXPECT_EQ(outcome.report.find("********************区域********************\n第2行"), 0u) << outcome.report;
    EXPECT_NE(outcome.report.find("\n********************资费********************\n第2行"), std::string::npos);
    EXPECT_NE(outcome.report.find("\n********************补充策略********************\n第1行"), std::string::npos);
    // Valid rows such as fee row 1 are not written either: a refusal writes nothing.
    EXPECT_EQ(Counts(), before);
}

TEST_F(FreightImportTest, StoredRulesJudgeOverlapsAndAMatchingRuleIsUpdatedNotRefused)
{
    // Stored rules: 501 covers 0~1000 without a period, 502 covers 1000~2000, and 503 covers
    // 0~1000 only in January. Extra 601 covers 2000~5000.
    exec("INSERT INTO G_Cfg_LogisticFeeArea(AreaID,LogFTmplID,Province,byName) VALUES (70,2,'浙江省','杭州市');"
         "INSERT INTO G_Cfg_LogisticFee(RecID,LogisticID,AreaID,BeginWeight,EndWeight,Weight1,Fee,Weight2,Fee2,begintime,endtime) VALUES "
         "(501,1,70,0,1000,1000,10,1000,1,NULL,NULL),"
         "(502,1,70,1000,2000,1000,11,1000,1,NULL,NULL),"
         "(503,1,70,0,1000,1000,9,1000,1,'2026-01-01 00:00:00','2026-01-31 23:59:59');"
         "INSERT INTO G_Cfg_LogisticFeeExtra(RecID,LogisticID,AreaID,Weight1,Weight2,Fee,begintime,endtime) VALUES "
         "(601,1,70,2000,5000,30,NULL,NULL);");
    // "浙江省"/"杭州" normalises to the stored area 70's province and city.
    const Dataset areas = Sheet(kAreaHeadings, {{"1", "浙江省", "杭州"}});
    // Row 1 is rule 501 again (an update, not an overlap), row 2 overlaps 502, row 3 shares one
    // second with 503's period.
    const Dataset fees = Sheet(kFeeHeadings, {
        {"1", "顺丰速运", "0", "1000", "1000", "20", "1000", "2", "", ""},
        {"1", "顺丰速运", "1500", "2500", "1000", "20", "1000", "2", "", ""},
        {"1", "顺丰速运", "0", "500", "1000", "20", "1000", "2", "2026-01-31 23:59:59", "2026-02-28"},
    });
    FreightImportOutcome refused = Combined(areas, fees, nullptr);
    // Row 1 is not reported, because its band and empty period equal rule 501's.
    EXPECT_EQ(Texts(refused, false), (std::vector<std::string>{"第2行重量区间和1000~2000区间有重合！",
                                                                "第3行重量区间和0~1000区间或者生效时间段有重合！"}));

    // Row 1 updates 501. Row 2's 2000~3000 only touches 502's end, and row 3's February period
    // sits beside 503's January.
    const Dataset accepted = Sheet(kFeeHeadings, {
        {"1", "顺丰速运", "0", "1000", "1000", "20", "1000", "2", "", ""},
        {"1", "顺丰速运", "2000", "3000", "1000", "21", "1000", "2", "", ""},
        {"1", "顺丰速运", "0", "1000", "1000", "8", "1000", "2", "2026-02-01", "2026-02-28"},
    });
    const Dataset extras = Sheet(kExtraHeadings, {{"1", "顺丰速运", "2000", "5000", "30", "", ""}});
    FreightImportOutcome outcome = Combined(areas, accepted, &extras);
    ASSERT_FALSE(outcome.Refused()) << outcome.report;
    // The area is reused, rule 501 updated by its number only, the other two stored rules kept.
    EXPECT_EQ(scalar("select count(*) from G_Cfg_LogisticFeeArea"), "1");
    // Only rule 501 changes. Rules 502 and 503 keep their fees.
    EXPECT_EQ(scalar("select GROUP_CONCAT(CONCAT(RecID,':',Fee+0e0) order by RecID) from G_Cfg_LogisticFee where RecID <= 503"),
              "501:20,502:11,503:9");
    // 3 stored rules plus the 2 new rows give 5. The extras row equals 601, so nothing is added
    // there.
    EXPECT_EQ(scalar("select count(*) from G_Cfg_LogisticFee"), "5");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_LogisticFeeExtra"), "1");
    // The log is keyed by area 70, and its first entry is the update of 501.
    EXPECT_EQ(scalar("select LogDetail from g_cfg_logisticfee_log where ID = 70 order by RecID limit 1"),
              "导入并更新（策略编号：501）");
}

TEST_F(FreightImportTest, MappingChecksInOrder)
{
    FreightSheetMapping areas, fees, extras;
    // Area columns are checked first: 区域代码, then the place column.
    EXPECT_EQ(FreightCombinedImport::CheckMapping(areas, fees, extras, false), "区域中\"区域代码\"导入配置列不能为空,请检查。");
    areas.columns["区域代码"] = "代码";
    EXPECT_EQ(FreightCombinedImport::CheckMapping(areas, fees, extras, false), "区域中\"州省\"导入配置列不能为空,请检查。");
    // A 国家 mapping satisfies the area sheet without 州省.
    areas.columns["国家"] = "国家";
    EXPECT_EQ(FreightCombinedImport::CheckMapping(areas, fees, extras, false), "资费中\"区域代码\"导入配置列不能为空,请检查。");
    // No weight columns are demanded here. Only a lone start time trips the check, and the message
    // names the pair.
    fees.columns = {{"区域代码", "a"}, {"物流公司", "b"}, {"首重", "c"}, {"生效起始时间", "d"}};
    EXPECT_EQ(FreightCombinedImport::CheckMapping(areas, fees, extras, false),
              "资费中\"生效起始时间或者生效结束时间\"导入配置列不能为空,请检查。");
    fees.columns["生效结束时间"] = "e";
    // With false as the last argument the extras mapping is not checked, so the empty one passes.
    EXPECT_EQ(FreightCombinedImport::CheckMapping(areas, fees, extras, false), "");
    extras.columns = {{"区域代码", "a"}, {"物流公司", "b"}, {"起始重量", "c"}, {"结束重量", "d"}};
    // With true, the extras mapping is checked and 邮资 is the first column missing.
    EXPECT_EQ(FreightCombinedImport::CheckMapping(areas, fees, extras, true), "补充策略中\"邮资\"导入配置列不能为空,请检查。");
}

TEST_F(FreightImportTest, SingleSheetFeeImportUpdatesTheFoundRuleOnlyAndSkipsPlacelessRows)
{
    // Stored area 70 lists "杭州市,宁波市", with rules 501 (0~1000) and 502 (1000~2000).
    exec("INSERT INTO G_Cfg_LogisticFeeArea(AreaID,LogFTmplID,Province,byName) VALUES (70,2,'浙江省','杭州市,宁波市');"
         "INSERT INTO G_Cfg_LogisticFee(RecID,LogisticID,AreaID,BeginWeight,EndWeight,Weight1,Fee,Weight2,Fee2) VALUES "
         "(501,1,70,0,1000,1000,10,1000,1),(502,1,70,1000,2000,1000,11,1000,1);");
    const std::vector<std::string> headings = {"州省", "市县", "物流公司", "起始重量", "结束重量", "首重",
                                               "首重邮资", "续重", "续重邮资", "生效起始时间", "生效结束时间"};
    // "宁波市，杭州市" is another list than the stored "杭州市,宁波市": a new area.
    const Dataset sheet = Sheet(headings, {
        {"浙江省", "杭州市，宁波市", "顺丰速运", "0", "1000", "1000", "15", "1000", "2", "", ""},
        {"", "", "顺丰速运", "x", "", "", "", "", "", "", ""},
        {"浙江", "宁波市,杭州市", "顺丰速运", "0", "1000", "1000", "16", "1000", "2", "", ""},
    });
    // Row 1's "，" list matches area 70 and updates 501. Row 2 has neither province nor city and is
    // skipped despite its "x". Row 3 creates a new area.
    FreightImportOutcome outcome = Single(4, sheet);
    ASSERT_FALSE(outcome.Refused()) << outcome.report;
    EXPECT_EQ(outcome.report, "导入成功2条！");
    EXPECT_EQ(scalar("select GROUP_CONCAT(CONCAT(RecID,':',Fee+0e0) order by RecID) from G_Cfg_LogisticFee where AreaID = 70"),
              "501:15,502:11");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_LogisticFeeArea where byName = '宁波市,杭州市'"), "1");
    // This import logs in its own wording, with a colon rather than the combined import's
    // brackets.
    EXPECT_EQ(scalar("select LogDetail from g_cfg_logisticfee_log where ID = 70"), "导入并更新：策略编号：501");

    // Each refusal in its own text; a row with a place but no weights is checked, not skipped.
    const Dataset bad = Sheet(headings, {
        {"火星", "", "无名快递", "0", "1000.5", "1000", "15", "1000", "2", "2026-01-01", ""},
        {"", "宁波", "顺丰速运", "", "1000", "1000", "15", "1000", "2", "", ""},
        {"浙江", "杭州市，宁波市", "顺丰速运", "500", "1500", "1000", "15", "1000", "2", "", ""},
    });
    const std::string before = Counts();
    // Messages use "第[n]行" and stay separate. Row 2 has a city but no province, so it is checked
    // and reports an empty province. Row 3 overlaps the stored 0~1000 rule of area 70.
    outcome = Single(4, bad);
    EXPECT_EQ(Texts(outcome, false), (std::vector<std::string>{
                                         "第[1]行的州省[火星]不存在",
                                         "第[1]行的物流公司[无名快递]不存在",
                                         "第[1]行的1000.5结束重量无效",
                                         "第[1]行的生效起始时间和生效结束时间都要填写",
                                         "第[2]行的州省[]不存在",
                                         "第[2]行的起始重量无效",
                                         "第[3]行的重量区间和0~1000区间有重合！",
                                     }));
    EXPECT_EQ(outcome.report.substr(outcome.report.size() - std::string("请检查数据后重新导入！").size()),
              "请检查数据后重新导入！");
    // Nothing is written when any row is refused.
    EXPECT_EQ(Counts(), before);
}

TEST_F(FreightImportTest, SingleSheetForeignAndSupplementaryImports)
{
    const Dataset countries = Sheet({"国家*", "物流公司", "起始重量", "结束重量", "首重", "首重邮资", "续重", "续重邮资",
                                     "生效起始时间", "生效结束时间"},
                                    {{"日本", "顺丰速运", "0", "500", "500", "80", "500", "30", "", ""},
                                     {"", "顺丰速运", "0", "500", "500", "80", "500", "30", "", ""}});
    // Row 1 is valid, but the empty country in row 2 refuses the whole sheet.
    FreightImportOutcome refused = Single(107, countries);
    EXPECT_EQ(Texts(refused, false), std::vector<std::string>{"第[2]行的国家为空！"});
    EXPECT_EQ(scalar("select count(*) from G_Cfg_LogisticFeeArea"), "0");

    // "北京" and "北京市" normalise to the same province, so the second row duplicates the first.
    const Dataset extras = Sheet({"州省", "市县", "物流公司", "起始重量", "结束重量", "邮资", "生效起始时间", "生效结束时间"},
                                 {{"北京", "", "中通快递", "3000", "5000", "25", "", ""},
                                  {"北京市", "", "中通快递", "3000", "5000", "25", "", ""}});
    FreightImportOutcome outcome = Single(119, extras);
    ASSERT_FALSE(outcome.Refused()) << outcome.report;
    EXPECT_EQ(outcome.report, "导入成功1条！");
    // The province takes the tree's spelling "北京市" and the city stays empty.
    EXPECT_EQ(scalar("select CONCAT(a.Province,'|',a.byName,'|',e.Weight1+0e0,'|',e.Fee+0e0) from G_Cfg_LogisticFeeExtra e "
                     "join G_Cfg_LogisticFeeArea a on a.AreaID = e.AreaID"),
              "北京市||3000|25");
    // The log names the new supplementary row's RecID.
    EXPECT_EQ(scalar("select LogDetail from g_cfg_logisticfee_log"),
              "导入补充策略（策略编号：" + scalar("select RecID from G_Cfg_LogisticFeeExtra") + "）");
    // Again: the identical row adds nothing.
    outcome = Single(119, extras);
    // The same sheet again adds nothing, since each row matches the stored one.
    EXPECT_EQ(outcome.report, "导入成功0条！");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_LogisticFeeExtra"), "1");
}

TEST_F(FreightImportTest, AFailingStatementNamesItsRowAndTheOthersAreWritten)
{
    const Dataset areas = Sheet(kAreaHeadings, {{"1", "浙江", "杭州"}});
    // A fee beyond the column's range passes the checks and fails in the database.
    const Dataset fees = Sheet(kFeeHeadings, {
        {"1", "顺丰速运", "0", "1000", "1000", "12", "1000", "2", "", ""},
        {"1", "顺丰速运", "1000", "2000", "1000", "99999999999999999", "1000", "2", "", ""},
        {"1", "顺丰速运", "2000", "3000", "1000", "14", "1000", "2", "", ""},
    });
    const FreightImportOutcome outcome = Combined(areas, fees, nullptr);
    // A write failure does not count as a refusal. The rows before and after it are still written.
    ASSERT_FALSE(outcome.Refused());
    EXPECT_EQ(outcome.failures, std::vector<std::string>{"第2行\"物流资费\"信息导入失败!"});
    // Rows 1 and 3 are written (begin weights 0 and 2000). Row 2 gets no rule and no log.
    EXPECT_EQ(outcome.written.fees, 2);
    EXPECT_EQ(scalar("select GROUP_CONCAT(BeginWeight+0e0 order by BeginWeight) from G_Cfg_LogisticFee"), "0,2000");
    EXPECT_EQ(scalar("select count(*) from g_cfg_logisticfee_log"), "2");
    // The failure is also added to the report on its own line.
    EXPECT_NE(outcome.report.find("\n第2行\"物流资费\"信息导入失败!"), std::string::npos);
}

} // namespace
} // namespace orva::test
