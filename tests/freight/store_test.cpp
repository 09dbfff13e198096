/*
 * Tests the template, area and fee-rule stores against the freight fixture's database. They check
 * that validation messages come in their order, that saves write rows and log lines, that deletes
 * cascade, and that overlapping rules are refused on save. They also cover batch adds, batch
 * changes and period changes, and that a batch add leaves nothing behind when it fails. Each test
 * builds its own templates, areas and rules with the fixture helpers, then reads results back with
 * scalar queries.
 */
#include "freight/feeareastore.h"
#include "freight/feeruleinput.h"
#include "freight/feerulestore.h"
#include "freight/feetemplatestore.h"

#include "freightfixture.h"

#include "orva/error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orva::test {
namespace {

// No problem maps to "", so an empty message in a table means the check passed.
std::string MessageOf(const std::optional<FreightProblem> &problem)
{
    return problem ? problem->message : std::string();
}

// A valid rule text for company 1 by default, with fixed weights and fees of 1000, 12, 1000 and 6;
// the log texts below expect these numbers.
FeeRuleText FeeText(const std::string &begin, const std::string &end, const std::string &beginTime = "",
                    const std::string &endTime = "", std::vector<long long> companies = {1})
{
    FeeRuleText text;
    text.logisticIds = std::move(companies);
    text.beginWeight = begin;
    text.endWeight = end;
    text.weight1 = "1000";
    text.fee = "12";
    text.weight2 = "1000";
    text.fee2 = "6";
    text.beginTime = beginTime;
    text.endTime = endTime;
    return text;
}

using FreightStoreTest = FreightFixture;

TEST_F(FreightStoreTest, TemplateChecksInOrder)
{
    AddTemplate("华东模板", "11,12");
    // The default template is looked up by name rather than added here.
    const long long defaultId = std::stoll(scalar("select LogFTmplID from g_cfg_logisticfeeTemplate where TemplateName='默认模板'"));
    struct Case {
        const char *name;
        FeeTemplate edited;
        const char *message;
    };
    // Each case fails at its own check. Warehouse 11 is refused because 华东模板 already holds 11,12,
    // and the message names the warehouse from G_Cfg_WareHouseList. The default template alone
    // passes with no warehouse.
    const std::vector<Case> cases = {
        {"empty name", {0, "  ", {1}, "", 1}, "请输入模板名称！"},
        {"name of another template", {0, "华东模板", {1}, "", 1}, "输入的模板名称已经存在！"},
        {"no warehouse", {0, "新模板", {}, "", 1}, "请选择仓库！"},
        {"warehouse 11 is in 11,12", {0, "新模板", {1, 11}, "", 1}, "华东仓已设置！"},
        {"warehouse 1 is not in 11,12", {0, "新模板", {1}, "", 1}, ""},
        {"the default template keeps no warehouse", {defaultId, "默认模板", {}, "", 0}, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MessageOf(FeeTemplateStore::Check(c.edited)), c.message) << c.name;
}

TEST_F(FreightStoreTest, TemplateSaveLogsAndDeleteRemovesEverythingButNeverTheDefault)
{
    // Id 0 creates a new template. The log line records name, description, order and warehouse
    // names.
    const long long id = FeeTemplateStore::Save({0, "华北模板", {1}, "北方", 3});
    ASSERT_GT(id, 0);
    EXPECT_EQ(scalar("select WareHouseIDs from g_cfg_logisticfeeTemplate where LogFTmplID=" + std::to_string(id)), "1");
    EXPECT_EQ(scalar("select LogDetail from g_cfg_logisticfee_log where LogType=0 order by RecID desc limit 1"),
              "新建模板：华北模板，说明：北方，排序：3，添加仓库：总仓");
    // Saving an existing id edits it. The log lists only what changed, the order and the
    // warehouses, not the unchanged name or description.
    FeeTemplateStore::Save({id, "华北模板", {1, 11}, "北方", 4});
    EXPECT_EQ(scalar("select LogDetail from g_cfg_logisticfee_log where LogType=0 order by RecID desc limit 1"),
              "修改模板：华北模板，排序改为：4，仓库改为：总仓,华东仓");

    const long long area = AddArea(id, "浙江省", "");
    AddFee(area, 1, 0, 1000);
    exec("insert into G_Cfg_LogisticFeeExtra(LogisticID,AreaID,Weight1,Weight2,Fee) values (1," + std::to_string(area) + ",0,500,3)");
    // An empty result means success. The template's area, its fee rule and its extra rule all go
    // with it, so every count drops to zero.
    EXPECT_FALSE(FeeTemplateStore::Delete(id));
    EXPECT_EQ(scalar("select COUNT(*) from G_Cfg_LogisticFeeArea"), "0");
    EXPECT_EQ(scalar("select COUNT(*) from G_Cfg_LogisticFee"), "0");
    EXPECT_EQ(scalar("select COUNT(*) from G_Cfg_LogisticFeeExtra"), "0");
    EXPECT_EQ(scalar("select LogDetail from g_cfg_logisticfee_log where LogType=0 order by RecID desc limit 1"), "删除模板：华北模板");

    const long long defaultId = std::stoll(scalar("select LogFTmplID from g_cfg_logisticfeeTemplate where TemplateName='默认模板'"));
    // The default template is refused and is still present afterwards.
    EXPECT_EQ(MessageOf(FeeTemplateStore::Delete(defaultId)), "所选模板为默认模板，不能删除！");
    EXPECT_EQ(scalar("select COUNT(*) from g_cfg_logisticfeeTemplate where TemplateName='默认模板'"), "1");
}

TEST_F(FreightStoreTest, AreaChecks)
{
    const long long t = AddTemplate("华东模板", "11");
    const long long cities = AddArea(t, "浙江省", "宁波市,杭州市");
    AddArea(t, "北京市", "");
    AddArea(t, "", "", "日本");
    struct Case {
        const char *name;
        FeeArea area;
        const char *message;
    };
    const std::vector<Case> cases = {
        {"empty province", {0, t, " ", "", ""}, "请输入“州省”信息！"},
        {"unknown province", {0, t, "火星省", "", ""}, "火星省不存在！"},
        {"same cities in another order and comma", {0, t, "浙江省", "杭州市，宁波市", ""}, "州省或市县重复，请重新输入"},
        {"one shared city", {0, t, "浙江省", "温州市,宁波市", ""}, "州省或市县重复，请重新输入"},
        {"whole province beside a city list", {0, t, "浙江省", "", ""}, ""},
        {"whole province twice", {0, t, "北京市", "", ""}, "州省或市县重复，请重新输入"},
        {"the edited area keeps its own cities", {cities, t, "浙江省", "杭州市", ""}, ""},
    };
    // The loop calls CheckDuplicate only when CheckProvince passes. Cities are compared after
    // splitting on either comma, so a single shared city clashes. A whole province (no cities)
    // clashes only with another whole-province area, and the area being edited is left out of its
    // own comparison.
    for (const auto &c : cases) {
        FeeArea area = c.area;
        auto problem = FeeAreaStore::CheckProvince(area);
        if (!problem)
            problem = FeeAreaStore::CheckDuplicate(area);
        EXPECT_EQ(MessageOf(problem), c.message) << c.name;
    }

    // A foreign area needs a country, and a country may appear only once per template.
    EXPECT_EQ(MessageOf(FeeAreaStore::CheckForeign({0, t, "", "", ""})), "请输入“国家”信息！");
    EXPECT_EQ(MessageOf(FeeAreaStore::CheckForeign({0, t, "", "", "日本"})), "国家已存在!");
    EXPECT_EQ(MessageOf(FeeAreaStore::CheckForeign({0, t, "", "", "韩国"})), "");

    // Cities and districts are looked up in the national address tree: 西湖区 is a district of
    // 杭州市, 朝阳区 belongs to 北京市, not to 浙江省.
    FeeArea doubtful{0, t, "浙江省", "杭州市，西湖区，温州市,火星市,朝阳区", ""};
    // CheckProvince rewrites the area's cities in place with ASCII commas, as the next line shows.
    ASSERT_FALSE(FeeAreaStore::CheckProvince(doubtful));
    EXPECT_EQ(doubtful.cities, "杭州市,西湖区,温州市,火星市,朝阳区");
    // Gets the text as typed for the question. Names not found under the province, such as 火星市 and
    // 朝阳区, are listed in a question asking whether to save anyway, rather than refused.
    const auto doubt = FeeAreaStore::DoubtfulCities(doubtful, "杭州市，西湖区，温州市,火星市,朝阳区");
    ASSERT_TRUE(doubt);
    EXPECT_EQ(doubt->question, "浙江省-杭州市，西湖区，温州市,火星市,朝阳区：火星市,朝阳区不属于浙江省，确定保存吗？");
}

TEST_F(FreightStoreTest, AreaSaveTakesIdsFromTheAllocatorAndStoresCommas)
{
    const long long t = AddTemplate("华东模板", "11");
    // New area ids come from G_Sys_IDGenerator, so LastID ends equal to the latest id handed out.
    const long long first = FeeAreaStore::Save({0, t, "浙江省", "杭州市，宁波市", ""});
    const long long second = FeeAreaStore::Save({0, t, "", "", "日本"});
    EXPECT_NE(first, second);
    EXPECT_EQ(scalar("select byName from G_Cfg_LogisticFeeArea where AreaID=" + std::to_string(first)), "杭州市,宁波市");
    EXPECT_EQ(scalar("select LastID from G_Sys_IDGenerator where TableName='g_cfg_logisticfeearea'"), std::to_string(second));
    // Editing an existing area logs the new province and cities under the area's id.
    FeeAreaStore::Save({first, t, "浙江省", "杭州市", ""});
    EXPECT_EQ(scalar("select LogDetail from g_cfg_logisticfee_log where LogType=1 and ID=" + std::to_string(first)),
              "修改州省为：浙江省；修改市县为：杭州市");
}

TEST_F(FreightStoreTest, FeeRuleChecksInOrder)
{
    struct Case {
        const char *name;
        FeeRuleText text;
        const char *message;
        const char *control;
    };
    FeeRuleText noCompany = FeeText("0", "1000");
    noCompany.logisticIds.clear();
    // Copies a valid text and replaces one string member through a pointer-to-member, so each case
    // breaks exactly one field.
    const auto with = [](FeeRuleText text, std::string FeeRuleText::*field, const std::string &value) {
        text.*field = value;
        return text;
    };
    const FeeRuleText ok = FeeText("0", "1000");
    // The message is the first failing check and the control is the input that gets focus. "1e3"
    // counts as not a number, the end must be above 0 while the start may be 0, and equal start
    // and end are refused. A 1900-01-01 00:00:00 time on both ends counts as no period.
    const std::vector<Case> cases = {
        {"no company", noCompany, "请选择有效的货运方式！", "cbbLogistic"},
        {"no start", with(ok, &FeeRuleText::beginWeight, ""), "请输入起始重量！", "edtBeginWeight"},
        {"start not a number", with(ok, &FeeRuleText::beginWeight, "1千"), "起始重量必须为数字！", "edtBeginWeight"},
        {"negative start", with(ok, &FeeRuleText::beginWeight, "-1"), "起始重量必须为大于等于0的数值！", "edtBeginWeight"},
        {"no end", with(ok, &FeeRuleText::endWeight, " "), "请输入结束重量！", "edtEndWeight"},
        {"end not a number", with(ok, &FeeRuleText::endWeight, "1e3"), "结束重量必须为数字！", "edtEndWeight"},
        {"zero end", with(ok, &FeeRuleText::endWeight, "0"), "结束重量必须为大于0的数值！", "edtEndWeight"},
        {"start not below end", with(ok, &FeeRuleText::beginWeight, "1000"), "起始重量需小于结束重量，请重新输入！", "edtBeginWeight"},
        {"no first weight", with(ok, &FeeRuleText::weight1, ""), "请输入首重！", "edtWeight1"},
        {"first fee not a number", with(ok, &FeeRuleText::fee, "abc"), "首重邮资必须为数字！", "edtFee"},
        {"negative continued weight", with(ok, &FeeRuleText::weight2, "-5"), "续重必须为大于等于0的数值！", "edtWeight2"},
        {"no continued fee", with(ok, &FeeRuleText::fee2, ""), "请输入续重邮资！", "edtFee2"},
        {"end time only", FeeText("0", "1000", "", "2026-02-01 00:00:00"), "请输入有效的生效起始时间！", "edtBeginTime"},
        {"start time only", FeeText("0", "1000", "2026-02-01 00:00:00", ""), "请输入有效的生效结束时间！", "edtEndTime"},
        {"time not a date", FeeText("0", "1000", "2026-02-30", "2026-03-01"), "请输入有效的生效时间！", "edtBeginTime"},
        {"end not after start", FeeText("0", "1000", "2026-02-01 00:00:00", "2026-02-01 00:00:00"), "生效时间无效！", "edtEndTime"},
        {"empty dates are no period", FeeText("0", "1000", "1900-01-01 00:00:00", "1900-01-01 00:00:00"), "", ""},
        {"fractional range", FeeText("0.5", "1000.5"), "", ""},
    };
    for (const auto &c : cases) {
        const auto result = ValidateFeeRule(c.text);
        const auto *problem = std::get_if<FreightProblem>(&result);
        EXPECT_EQ(problem ? problem->message : std::string(), c.message) << c.name;
        EXPECT_EQ(problem ? problem->control : std::string(), c.control) << c.name;
    }
    FeeRuleText batch = FeeText("0", "1000");
    batch.logisticIds.clear();
    // The batch-add editor reports an empty company list with its own message.
    const auto batchResult = ValidateFeeRule(batch, FeeRuleEditor::BatchAdd);
    EXPECT_EQ(std::get<FreightProblem>(batchResult).message, "货运方式为空或无效，请重新选择！");
    // A 1900 start with an empty end gives no period rather than a missing-end error.
    const auto noPeriod = ValidateFeeRule(FeeText("0", "1000", "1900-01-01 00:00:00", ""));
    EXPECT_FALSE(std::get<FeeRuleValues>(noPeriod).period);
}

TEST_F(FreightStoreTest, OverlapOnSave)
{
    const long long t = AddTemplate("华东模板", "11");
    const long long area = AddArea(t, "浙江省", "");
    const std::string refused =
        "请检查货运方式：顺丰速运 是否重复或与已有资费模板中的起始重量和结束重量或者生效时间段有重合，请重新输入！";
    struct Step {
        const char *name;
        FeeRuleText text;
        std::string message;
    };
    // Steps run in order on one area, and every accepted rule stays stored for later steps.
    // 500–1500 crosses both standing rules. The February rule shares the second 2026-02-01
    // 00:00:00 with the January one, while the next second is clear. Two steps are refused,
    // leaving five rules.
    const std::vector<Step> steps = {
        {"0-1000 without period", FeeText("0", "1000"), ""},
        {"1000-2000 beside it", FeeText("1000", "2000"), ""},
        {"500-1500 across both", FeeText("500", "1500"), refused},
        {"0-1000 with a period beside the standing one", FeeText("0", "1000", "2026-01-01 00:00:00", "2026-02-01 00:00:00"), ""},
        {"one second of overlap", FeeText("0", "1000", "2026-02-01 00:00:00", "2026-03-01 00:00:00"), refused},
        {"the next second", FeeText("0", "1000", "2026-02-01 00:00:01", "2026-03-01 00:00:00"), ""},
        {"another company", FeeText("0", "1000", "", "", {3}), ""},
    };
    for (const auto &step : steps)
        EXPECT_EQ(MessageOf(FeeRuleStore::AddFee({area}, step.text)), step.message) << step.name;
    EXPECT_EQ(scalar("select COUNT(*) from G_Cfg_LogisticFee"), "5");

    // Over several areas each clashing area is named.
    const long long foreign = AddArea(t, "", "", "日本");
    // Both areas now hold a standing 0–1000 rule for company 1, so each is named on its own
    // newline-terminated line.
    AddFee(foreign, 1, 0, 1000);
    EXPECT_EQ(MessageOf(FeeRuleStore::AddFee({area, foreign}, FeeText("0", "1000"))),
              "区域：浙江省 与已有资费模板规则中的起始重量和结束重量或者生效时间段重合！\n"
              "区域：日本 与已有资费模板规则中的起始重量和结束重量或者生效时间段重合！\n");
}

TEST_F(FreightStoreTest, NewModifyDeleteLogAndKeepAQuoteInTheCompanyName)
{
    const long long t = AddTemplate("华东模板", "11");
    const long long area = AddArea(t, "浙江省", "");
    // Company 2's quote must reach the log intact; a rule without a period logs as 长期有效.
    ASSERT_FALSE(FeeRuleStore::AddFee({area}, FeeText("0", "1000", "", "", {2})));
    const std::string recId = scalar("select RecID from G_Cfg_LogisticFee");
    EXPECT_EQ(scalar("select LogDetail from g_cfg_logisticfee_log where LogType=1 and ID=" + std::to_string(area)),
              "新建资费（策略编号：" + recId +
                  "）货运方式：O'Neil快递；起始重量(克)：0；结束重量：1000；首重(克)：1000；首重邮资：12；续重(克)：1000；续重邮资：6；生效时间：长期有效");

    // A date-only start is stored as midnight, as the log shows. The log lists only the changed
    // fee and the period.
    FeeRuleText changed = FeeText("0", "1000", "2026-01-01", "2026-06-30 23:59:59", {2});
    changed.fee = "15";
    ASSERT_FALSE(FeeRuleStore::ModifyFee(std::stoll(recId), changed));
    // The Fee column reads back with four decimals.
    EXPECT_EQ(scalar("select Fee from G_Cfg_LogisticFee"), "15.0000");
    EXPECT_EQ(scalar("select LogDetail from g_cfg_logisticfee_log order by RecID desc limit 1"),
              "修改资费策略编号：" + recId + "：首重邮资：12改为15；生效时间：长期有效改为2026-01-01 00:00:00 至 2026-06-30 23:59:59；");

    const long long other = AddFee(area, 1, 1000, 2000);
    // One delete log line per RecID, in the order given.
    FeeRuleStore::Delete(FeeRuleKind::Fee, {std::stoll(recId), other});
    EXPECT_EQ(scalar("select COUNT(*) from G_Cfg_LogisticFee"), "0");
    EXPECT_EQ(scalar("select GROUP_CONCAT(LogDetail ORDER BY RecID SEPARATOR '|') from g_cfg_logisticfee_log where LogDetail like '删除%'"),
              "删除资费策略（策略编号：" + recId + "）|删除资费策略（策略编号：" + std::to_string(other) + "）");
}

TEST_F(FreightStoreTest, BatchAddWritesAreasRulesAndLogsOrNothing)
{
    const long long t = AddTemplate("华东模板", "11");
    AddArea(t, "北京市", "市辖区");
    FeeAreaBatch batch;
    batch.templateId = t;
    batch.logisticId = 2;
    // A province with an empty city list stands for the whole province; 北京市 whole is accepted
    // beside the existing 市辖区 area.
    batch.places = {{"浙江省", {"杭州市", "宁波市"}}, {"北京市", {}}};
    batch.fee = std::get<FeeRuleValues>(ValidateFeeRule(FeeText("0", "1000")));

    // A late failure (a fee too large for its column) leaves no area behind.
    batch.fee->fee2 = 1e20;
    // The count stays at 1, the fixture's 北京市 area, and no log line is written, so the failure
    // undoes the area inserts too.
    EXPECT_THROW(FeeAreaStore::BatchAdd(batch), OrvaError);
    EXPECT_EQ(scalar("select COUNT(*) from G_Cfg_LogisticFeeArea"), "1");
    EXPECT_EQ(scalar("select COUNT(*) from g_cfg_logisticfee_log"), "0");

    batch.fee->fee2 = 6;
    const auto added = FeeAreaStore::BatchAdd(batch);
    ASSERT_TRUE(std::holds_alternative<std::vector<long long>>(added)) << std::get<FreightProblem>(added).message;
    EXPECT_EQ(std::get<std::vector<long long>>(added).size(), 2u);
    EXPECT_EQ(scalar("select byName from G_Cfg_LogisticFeeArea where Province='浙江省'"), "杭州市,宁波市");
    EXPECT_EQ(scalar("select COUNT(*) from G_Cfg_LogisticFee where LogisticID=2"), "2");
    EXPECT_EQ(scalar("select COUNT(*) from g_cfg_logisticfee_log where LogDetail like '批量新建资费（策略编号：%O''Neil快递%'"), "2");
    // Two log entries each carry the summary of all places in the batch.
    EXPECT_EQ(scalar("select COUNT(*) from g_cfg_logisticfee_log where LogDetail = '新建资费策略：配送区域：浙江省(杭州市,宁波市)，北京市'"), "2");

    // A city already in an area (typed with "，" there) stops the next batch.
    exec("update G_Cfg_LogisticFeeArea set byName='宁波市，温州市' where Province='浙江省'");
    FeeAreaBatch again = batch;
    again.places = {{"浙江省", {"温州市"}}};
    const auto refused = FeeAreaStore::BatchAdd(again);
    EXPECT_EQ(std::get<FreightProblem>(refused).message, "(浙江省(温州市))已存在，请重新选择");
    again.places = {{"北京市", {}}};
    // The whole 北京市 added by the batch above now blocks a second one.
    EXPECT_EQ(std::get<FreightProblem>(FeeAreaStore::BatchAdd(again)).message, "(北京市())已存在，请重新选择");

    FeeAreaBatch foreign;
    foreign.templateId = t;
    foreign.foreign = true;
    foreign.logisticId = 1;
    foreign.countries = {"日本", "韩国"};
    // A foreign batch writes extra rules, one per country, and a country already present is
    // refused by name.
    foreign.extra = std::get<FeeExtraValues>(ValidateFeeExtra({{1}, "0", "500", "30", "", ""}));
    ASSERT_TRUE(std::holds_alternative<std::vector<long long>>(FeeAreaStore::BatchAdd(foreign)));
    EXPECT_EQ(scalar("select COUNT(*) from G_Cfg_LogisticFeeExtra"), "2");
    foreign.countries = {"韩国"};
    EXPECT_EQ(std::get<FreightProblem>(FeeAreaStore::BatchAdd(foreign)).message, "国家：韩国已存在！");
}

TEST_F(FreightStoreTest, PeriodChange)
{
    const long long t = AddTemplate("华东模板", "11");
    const long long area = AddArea(t, "浙江省", "");
    const long long dated = AddFee(area, 1, 0, 1000, "2026-01-01 00:00:00", "2026-01-31 23:59:59");
    AddFee(area, 1, 0, 1000, "2026-03-01 00:00:00", "2026-03-31 23:59:59");
    const long long standing = AddFee(area, 1, 1000, 2000);

    FeeRuleChoice choice;
    choice.areaIds = {area};
    choice.logisticIds = {1};
    choice.beginWeight = 0;
    choice.endWeight = 1000;
    choice.anyPeriod = false;
    // The choice picks rules by area, company, weight range and, because anyPeriod is false, by
    // exact period, so only the January rule matches.
    choice.period = FeePeriod{"2026-01-01 00:00:00", "2026-01-31 23:59:59"};

    EXPECT_EQ(MessageOf(FeeRuleStore::ChangePeriod(FeeRuleKind::Fee, choice, choice.period)),
              "修改的生效时间不能和原生效时间完全一致！");
    // Touching the March rule at its first second is an overlap, as in the editor.
    EXPECT_EQ(MessageOf(FeeRuleStore::ChangePeriod(FeeRuleKind::Fee, choice,
                                                   FeePeriod{"2026-02-01 00:00:00", "2026-03-01 00:00:00"})),
              "请检查区域：浙江省,货运方式：顺丰速运 是否与已有策略中的起始重量和结束重量有重合或者生效时间段有重合，请重新输入！");
    // AddFee judges the same period the same way, against the March rule.
    EXPECT_EQ(MessageOf(FeeRuleStore::AddFee({area}, FeeText("0", "1000", "2026-02-01 00:00:00", "2026-03-01 00:00:00"))),
              "请检查货运方式：顺丰速运 是否重复或与已有资费模板中的起始重量和结束重量或者生效时间段有重合，请重新输入！");

    // The January rule moves to February in place; its RecID keeps its row.
    ASSERT_FALSE(FeeRuleStore::ChangePeriod(FeeRuleKind::Fee, choice, FeePeriod{"2026-02-01 00:00:00", "2026-02-28 23:59:59"}));
    EXPECT_EQ(scalar("select begintime from G_Cfg_LogisticFee where RecID=" + std::to_string(dated)), "2026-02-01 00:00:00");

    // Empty new period: NULL, and the rule now stands beside the 1000-2000 one without clash.
    choice.period = FeePeriod{"2026-02-01 00:00:00", "2026-02-28 23:59:59"};
    // std::nullopt stores NULLs and makes the rule standing. It doesn't clash with the standing
    // 1000–2000 rule because the ranges only touch.
    ASSERT_FALSE(FeeRuleStore::ChangePeriod(FeeRuleKind::Fee, choice, std::nullopt));
    EXPECT_EQ(scalar("select COUNT(*) from G_Cfg_LogisticFee where RecID=" + std::to_string(dated) +
                     " and begintime is null and endtime is null"),
              "1");
    EXPECT_EQ(scalar("select LogDetail from g_cfg_logisticfee_log order by RecID desc limit 1"),
              "批量修改资费策略编号：" + std::to_string(dated) + ": 生效时间改为长期有效");
    // Now the March rule cannot become standing too: two standing 0-1000 rules would clash.
    choice.period = FeePeriod{"2026-03-01 00:00:00", "2026-03-31 23:59:59"};
    EXPECT_FALSE(MessageOf(FeeRuleStore::ChangePeriod(FeeRuleKind::Fee, choice, std::nullopt)).empty());
    // The two standing rules are the moved rule and 1000–2000; the March rule stays dated.
    EXPECT_EQ(scalar("select COUNT(*) from G_Cfg_LogisticFee where begintime is null"), "2");
    (void)standing;
}

TEST_F(FreightStoreTest, BatchModifyAndDeleteNeedAMatchInEveryArea)
{
    const long long t = AddTemplate("华东模板", "11");
    const long long a = AddArea(t, "浙江省", "");
    const long long b = AddArea(t, "北京市", "");
    const long long ra = AddFee(a, 1, 0, 1000);
    FeeRuleChoice choice;
    choice.areaIds = {a, b};
    choice.logisticIds = {1};
    choice.beginWeight = 0;
    choice.endWeight = 1000;
    FeeRuleChanges changes;
    changes.fee = 20;
    // Every chosen area must have a matching rule; area b has none yet, so nothing changes.
    EXPECT_EQ(MessageOf(FeeRuleStore::BatchModify(FeeRuleKind::Fee, choice, changes)), "区域设置未匹配到已有资费规则！");
    const long long rb = AddFee(b, 1, 0, 1000);
    ASSERT_FALSE(FeeRuleStore::BatchModify(FeeRuleKind::Fee, choice, changes));
    EXPECT_EQ(scalar("select GROUP_CONCAT(Fee ORDER BY RecID) from G_Cfg_LogisticFee"), "20.0000,20.0000");
    // Only the fields set in changes are written; Fee2 keeps the fixture's 5.
    EXPECT_EQ(scalar("select Fee2 from G_Cfg_LogisticFee where RecID=" + std::to_string(ra)), "5.0000");
    EXPECT_EQ(scalar("select LogDetail from g_cfg_logisticfee_log where ID=" + std::to_string(b)),
              "批量修改资费策略编号：" + std::to_string(rb) + "：首重邮资改为20；");
    // The batch delete removes the matching rule in each area and logs one line per rule.
    ASSERT_FALSE(FeeRuleStore::BatchDelete(FeeRuleKind::Fee, choice));
    EXPECT_EQ(scalar("select COUNT(*) from G_Cfg_LogisticFee"), "0");
    EXPECT_EQ(scalar("select COUNT(*) from g_cfg_logisticfee_log where LogDetail like '批量删除资费策略（策略编号：%'"), "2");
}

} // namespace
} // namespace orva::test
