/*
 * Reads and writes fee rules and supplementary rules, which live in two tables with the same
 * layout except for the range columns. Each change is built as one SQL batch: the data statement
 * plus its log rows, sent in a single ExecSQL call. Single adds and modifies first validate the
 * typed text with ValidateFeeRule or ValidateFeeExtra, then call FindClash, which asks the
 * database for rules matching FeeRuleOverlap::ClashSql. Batch modify, batch delete and the period
 * change select rules through ChoiceSql and, except for the period change, first require every
 * chosen area to have a matching rule. Numbers are spliced through SqlNumber and strings through
 * QuotedStr.
 */
#include "freight/feerulestore.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "freight/feeareastore.h"
#include "freight/feeruleoverlap.h"
#include "freight/feetemplatestore.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/session.h"
#include "session/hostrecord.h"

#include <algorithm>

namespace orva {

namespace {

// Stored numbers, compared numbers and logged numbers all use the same formatting as the overlap
// SQL. This is what lets ChoiceSql match a range by equality.
std::string Num(double value)
{
    return FeeRuleOverlap::SqlNumber(value);
}

std::string Ids(const std::vector<long long> &ids)
{
    return FeeTemplateStore::JoinIds(ids);
}

// Produces the two VALUES entries for begintime and endtime. No period gives NULL, NULL, the form
// that ClashSql and ChoiceSql test with IS NULL.
std::string PeriodValues(const OptionalFeePeriod &period)
{
    return period ? QuotedStr(period->begin) + ", " + QuotedStr(period->end) : std::string("NULL, NULL");
}

// If either time column is NULL, the rule has no period. Both ends go through
// AsDateTime().ToString, as in ParseFeePeriod, so a stored period and a typed one can be compared
// with ==.
OptionalFeePeriod PeriodOf(const Dataset &data)
{
    if (data.FieldByName("begintime").IsNull() || data.FieldByName("endtime").IsNull())
        return std::nullopt;
    return FeePeriod{data.FieldByName("begintime").AsDateTime().ToString(), data.FieldByName("endtime").AsDateTime().ToString()};
}

// The log rows of every chosen rule, written before the statement that changes them:
// "insert into g_cfg_logisticfee_log … select AreaID,1,<op>,CONCAT(<prefix>,RecID,<suffix>),now() …".
std::string LogEachSql(const char *table, const std::string &where, const std::string &prefix, const std::string &suffix)
{
    // The insert-select reads the rows matched by the where text, so it must come before the
    // update or delete in the same batch. After a delete, or after a period change whose where
    // includes the old period, those rows would no longer match. The operator name is quoted into
    // the statement, and the log rows are ordered by RecID.
    return std::string("insert into g_cfg_logisticfee_log (ID,LogType,Operator,LogDetail,LogTime) select AreaID,1,") +
           QuotedStr(HostSession().operatorName) + ",CONCAT(" + QuotedStr(prefix) + ",RecID," + QuotedStr(suffix) +
           "),now() from " + table + " where " + where + " order by RecID;";
}

// Names are joined with commas, one lookup per id. An unknown id contributes an empty name.
std::string CompanyNames(const std::vector<long long> &ids)
{
    std::string names;
    for (long long id : ids)
        names += (names.empty() ? "" : ",") + FeeRuleStore::CompanyName(id);
    return names;
}

// Gives an empty string when the value is unchanged. Otherwise, for example 1000 to 2000 gives
// "label：1000改为2000；".
std::string Change(const std::string &label, double before, double after)
{
    return before == after ? std::string() : label + "：" + Num(before) + "改为" + Num(after) + "；";
}

// The problem has no control to focus. Its message is the given text with the database error on
// the next line.
std::optional<FreightProblem> Failed(const std::string &what, const OrvaError &error)
{
    return FreightProblem{what + "\n" + error.what(), ""};
}

} // namespace

// The two descriptions are function-local statics, so the returned reference stays valid after the
// call. The supplementary table keeps its range in Weight1/Weight2.
const FeeRuleTable &TableOf(FeeRuleKind kind)
{
    static const FeeRuleTable fee{"G_Cfg_LogisticFee", "V_LogisticFeeCfg", "BeginWeight", "EndWeight"};
    static const FeeRuleTable extra{"G_Cfg_LogisticFeeExtra", "v_logisticfeeextracfg", "Weight1", "Weight2"};
    return kind == FeeRuleKind::Fee ? fee : extra;
}

// Gives an empty name when no company has this id.
std::string FeeRuleStore::CompanyName(long long logisticId)
{
    QueryGuard query = OpenSQL("select Name from G_Cfg_LogisticList where LogisticID = " + std::to_string(logisticId));
    return query.dataset().IsEmpty() ? std::string() : query.dataset().FieldByName("Name").AsString();
}

// Returns nullopt when no row has this RecID. For the supplementary kind, the range comes from
// Weight1/Weight2 and weight1, weight2 and fee2 stay 0.
std::optional<StoredFeeRule> FeeRuleStore::Read(FeeRuleKind kind, long long recId)
{
    const bool fee = kind == FeeRuleKind::Fee;
    QueryGuard query = OpenSQL(std::string("select * from ") + TableOf(kind).table + " where RecID = " + std::to_string(recId));
    const Dataset &data = query.dataset();
    if (data.IsEmpty())
        return std::nullopt;
    StoredFeeRule rule;
    rule.recId = recId;
    rule.areaId = data.FieldByName("AreaID").AsInteger();
    rule.logisticId = data.FieldByName("LogisticID").AsInteger();
    rule.values.beginWeight = data.FieldByName(TableOf(kind).beginColumn).AsFloat();
    rule.values.endWeight = data.FieldByName(TableOf(kind).endColumn).AsFloat();
    rule.values.fee = data.FieldByName("Fee").AsFloat();
    if (fee) {
        rule.values.weight1 = data.FieldByName("Weight1").AsFloat();
        rule.values.weight2 = data.FieldByName("Weight2").AsFloat();
        rule.values.fee2 = data.FieldByName("Fee2").AsFloat();
    }
    rule.values.period = PeriodOf(data);
    return rule;
}

// Returns no problem, without querying, when either list is empty. exceptRecId leaves out the rule
// being modified; adds pass 0. The problem always focuses edtBeginWeight, and the supplementary
// callers change that to edtExtraBeginWeight.
std::optional<FreightProblem> FeeRuleStore::FindClash(FeeRuleKind kind, const std::vector<long long> &areaIds,
                                                      const std::vector<long long> &logisticIds, long long exceptRecId,
                                                      double beginWeight, double endWeight,
                                                      const OptionalFeePeriod &period)
{
    if (areaIds.empty() || logisticIds.empty())
        return std::nullopt;
    const FeeRuleTable &table = TableOf(kind);
    const std::string clash = FeeRuleOverlap::ClashSql(FeeRuleSpan{beginWeight, endWeight, period}, table.beginColumn,
                                                       table.endColumn);
    const bool fee = kind == FeeRuleKind::Fee;
    // With one area, the problem names the clashing companies, found as distinct LogisticIDs.
    if (areaIds.size() == 1) {
        QueryGuard query = OpenSQL(std::string("select distinct LogisticID from ") + table.table + " where areaid = " +
                                   std::to_string(areaIds.front()) + " and LogisticID in(" + Ids(logisticIds) +
                                   ") and RecID<>" + std::to_string(exceptRecId) + " and " + clash);
        Dataset &data = query.dataset();
        std::vector<long long> hits;
        for (data.First(); !data.Eof(); data.Next())
            hits.push_back(data.FieldByName("LogisticID").AsInteger());
        if (hits.empty())
            return std::nullopt;
        return FreightProblem{"请检查货运方式：" + CompanyNames(hits) + " 是否重复或与已有" +
                                  (fee ? "资费模板" : "补充策略") +
                                  "中的起始重量和结束重量或者生效时间段有重合，请重新输入！",
                              "edtBeginWeight"};
    }
    // With several areas, the view is queried because it carries Province, byName and Country. The
    // problem then lists one line per clashing area, ordered by AreaID.
    QueryGuard query = OpenSQL(std::string("select distinct AreaID,Province,byName,Country from ") + table.view +
                               " where areaid in (" + Ids(areaIds) + ") and LogisticID in(" + Ids(logisticIds) +
                               ") and RecID<>" + std::to_string(exceptRecId) + " and " + clash + " order by AreaID");
    Dataset &data = query.dataset();
    std::string message;
    for (data.First(); !data.Eof(); data.Next()) {
        FeeArea area;
        area.province = data.FieldByName("Province").AsString();
        area.cities = data.FieldByName("byName").AsString();
        area.country = data.FieldByName("Country").AsString();
        message += "区域：" + FeeAreaStore::Caption(area) + " 与已有" + (fee ? "资费模板规则" : "补充策略") +
                   "中的起始重量和结束重量或者生效时间段重合！\n";
    }
    if (message.empty())
        return std::nullopt;
    return FreightProblem{message, "edtBeginWeight"};
}

std::string FeeRuleStore::InsertFeeSql(long long areaId, long long logisticId, const std::string &companyName,
                                       const FeeRuleValues &v, bool batch)
{
    // The detail text starts with "）" to close the bracket opened by the log prefix, around the
    // RecID that is inserted between them.
    const std::string detail = "）货运方式：" + companyName + "；起始重量(克)：" + Num(v.beginWeight) + "；结束重量：" +
                               Num(v.endWeight) + "；首重(克)：" + Num(v.weight1) + "；首重邮资：" + Num(v.fee) +
                               "；续重(克)：" + Num(v.weight2) + "；续重邮资：" + Num(v.fee2) + "；生效时间：" +
                               FeePeriodText(v.period);
    // The log row follows its insert directly, so LAST_INSERT_ID() in the detail picks up the
    // RecID of that insert. Putting another insert between them would log the wrong id.
    return "Insert into G_Cfg_LogisticFee (LogisticID,AreaID,Fee,Fee2,Weight1,Weight2,BeginWeight,EndWeight,begintime,endtime) values(" +
           std::to_string(logisticId) + ", " + std::to_string(areaId) + ", " + Num(v.fee) + ", " + Num(v.fee2) + ", " +
           Num(v.weight1) + ", " + Num(v.weight2) + ", " + Num(v.beginWeight) + ", " + Num(v.endWeight) + ", " +
           PeriodValues(v.period) + ");" +
           FeeLogSql(1, areaId, "CONCAT(" + QuotedStr(batch ? "批量新建资费（策略编号：" : "新建资费（策略编号：") +
                                    ",LAST_INSERT_ID()," + QuotedStr(detail) + ")");
}

std::string FeeRuleStore::InsertExtraSql(long long areaId, long long logisticId, const std::string &companyName,
                                         const FeeExtraValues &v, bool batch)
{
    const std::string detail = "）货运方式：" + companyName + "；起始重量(克)：" + Num(v.beginWeight) + "；结束重量：" +
                               Num(v.endWeight) + "；邮资：" + Num(v.fee) + "；生效时间：" + FeePeriodText(v.period);
    return "Insert into G_Cfg_LogisticFeeExtra (LogisticID,AreaID,Fee,Weight1,Weight2,begintime,endtime) Values(" +
           std::to_string(logisticId) + ", " + std::to_string(areaId) + ", " + Num(v.fee) + ", " + Num(v.beginWeight) +
           ", " + Num(v.endWeight) + ", " + PeriodValues(v.period) + ");" +
           FeeLogSql(1, areaId, "CONCAT(" + QuotedStr(batch ? "批量新建补充策略（策略编号：" : "新建补充策略（策略编号：") +
                                    ",LAST_INSERT_ID()," + QuotedStr(detail) + ")");
}

// The text is validated, then checked for clashes against stored rules, then written as one batch
// with one insert and one log row per company and area pair. For example, 2 companies and 3 areas
// give 6 insert-and-log pairs. The batch wording is used when more than one area is chosen.
std::optional<FreightProblem> FeeRuleStore::AddFee(const std::vector<long long> &areaIds, const FeeRuleText &text)
{
    const auto checked = ValidateFeeRule(text);
    if (const auto *problem = std::get_if<FreightProblem>(&checked))
        return *problem;
    const auto &values = std::get<FeeRuleValues>(checked);
    if (auto clash = FindClash(FeeRuleKind::Fee, areaIds, text.logisticIds, 0, values.beginWeight, values.endWeight,
                               values.period))
        return clash;
    std::string sql;
    for (long long logisticId : text.logisticIds) {
        // The company name is looked up once per company and reused for all its areas.
        const std::string name = CompanyName(logisticId);
        for (long long areaId : areaIds)
            sql += InsertFeeSql(areaId, logisticId, name, values, areaIds.size() > 1);
    }
    ExecSQL(sql);
    return std::nullopt;
}

std::optional<FreightProblem> FeeRuleStore::AddExtra(const std::vector<long long> &areaIds, const FeeExtraText &text)
{
    const auto checked = ValidateFeeExtra(text);
    if (const auto *problem = std::get_if<FreightProblem>(&checked))
        return *problem;
    const auto &values = std::get<FeeExtraValues>(checked);
    if (auto clash = FindClash(FeeRuleKind::Extra, areaIds, text.logisticIds, 0, values.beginWeight, values.endWeight,
                               values.period))
        return FreightProblem{clash->message, "edtExtraBeginWeight"};
    std::string sql;
    for (long long logisticId : text.logisticIds) {
        const std::string name = CompanyName(logisticId);
        for (long long areaId : areaIds)
            sql += InsertExtraSql(areaId, logisticId, name, values, areaIds.size() > 1);
    }
    ExecSQL(sql);
    return std::nullopt;
}

// The steps are: validate, read the stored rule, then check clashes within the stored area while
// excluding this RecID. The first chosen company replaces the stored one; CheckCompany has already
// made sure the list is not empty. The change text compares each field with the stored value.
std::optional<FreightProblem> FeeRuleStore::ModifyFee(long long recId, const FeeRuleText &text)
{
    const auto checked = ValidateFeeRule(text);
    if (const auto *problem = std::get_if<FreightProblem>(&checked))
        return *problem;
    const auto &v = std::get<FeeRuleValues>(checked);
    const auto stored = Read(FeeRuleKind::Fee, recId);
    if (!stored)
        return FreightProblem{"修改失败！\n资费策略不存在", ""};
    if (auto clash = FindClash(FeeRuleKind::Fee, {stored->areaId}, text.logisticIds, recId, v.beginWeight, v.endWeight,
                               v.period))
        return clash;
    const long long logisticId = text.logisticIds.front();
    const auto &s = stored->values;
    std::string changes;
    if (logisticId != stored->logisticId)
        changes += "货运方式：" + CompanyName(stored->logisticId) + "改为" + CompanyName(logisticId) + "；";
    changes += Change("起始重量(克)", s.beginWeight, v.beginWeight) + Change("结束重量", s.endWeight, v.endWeight) +
               Change("首重(克)", s.weight1, v.weight1) + Change("首重邮资", s.fee, v.fee) +
               Change("续重(克)", s.weight2, v.weight2) + Change("续重邮资", s.fee2, v.fee2);
    // Both periods are built through DateTime::ToString, so FeePeriod's == compares like with
    // like.
    if (s.period != v.period)
        changes += "生效时间：" + FeePeriodText(s.period) + "改为" + FeePeriodText(v.period) + "；";
    std::string sql = "update G_Cfg_LogisticFee set Fee=" + Num(v.fee) + ", LogisticID=" + std::to_string(logisticId) +
                      ", Fee2=" + Num(v.fee2) + ", Weight1=" + Num(v.weight1) + ", Weight2=" + Num(v.weight2) +
                      ", BeginWeight=" + Num(v.beginWeight) + ", EndWeight=" + Num(v.endWeight) +
                      ", begintime=" + (v.period ? QuotedStr(v.period->begin) : "NULL") +
                      ", endtime=" + (v.period ? QuotedStr(v.period->end) : "NULL") +
                      " where RecID=" + std::to_string(recId) + ";";
    // When nothing changed, no log row is written, but the update still runs.
    if (!changes.empty())
        sql += FeeLogSql(1, stored->areaId, QuotedStr("修改资费策略编号：" + std::to_string(recId) + "：" + changes));
    ExecSQL(sql);
    return std::nullopt;
}

// Follows the same steps as ModifyFee. A supplementary rule has only a range, a fee and a period,
// and its range is written to Weight1/Weight2.
std::optional<FreightProblem> FeeRuleStore::ModifyExtra(long long recId, const FeeExtraText &text)
{
    const auto checked = ValidateFeeExtra(text);
    if (const auto *problem = std::get_if<FreightProblem>(&checked))
        return *problem;
    const auto &v = std::get<FeeExtraValues>(checked);
    const auto stored = Read(FeeRuleKind::Extra, recId);
    if (!stored)
        return FreightProblem{"修改失败！\n补充策略不存在", ""};
    if (auto clash = FindClash(FeeRuleKind::Extra, {stored->areaId}, text.logisticIds, recId, v.beginWeight,
                               v.endWeight, v.period))
        return FreightProblem{clash->message, "edtExtraBeginWeight"};
    const long long logisticId = text.logisticIds.front();
    const auto &s = stored->values;
    std::string changes;
    if (logisticId != stored->logisticId)
        changes += "货运方式：" + CompanyName(stored->logisticId) + "改为" + CompanyName(logisticId) + "；";
    changes += Change("起始重量(克)", s.beginWeight, v.beginWeight) + Change("结束重量", s.endWeight, v.endWeight) +
               Change("邮资", s.fee, v.fee);
    if (s.period != v.period)
        changes += "生效时间：" + FeePeriodText(s.period) + "改为" + FeePeriodText(v.period) + "；";
    std::string sql = "update G_Cfg_LogisticFeeExtra set Fee=" + Num(v.fee) + ", LogisticID=" + std::to_string(logisticId) +
                      ", Weight1=" + Num(v.beginWeight) + ", Weight2=" + Num(v.endWeight) +
                      ", begintime=" + (v.period ? QuotedStr(v.period->begin) : "NULL") +
                      ", endtime=" + (v.period ? QuotedStr(v.period->end) : "NULL") +
                      " where RecID=" + std::to_string(recId) + ";";
    if (!changes.empty())
        sql += FeeLogSql(1, stored->areaId, QuotedStr("修改补充策略：（策略编号：" + std::to_string(recId) + "）" + changes));
    ExecSQL(sql);
    return std::nullopt;
}

// An empty list does nothing. Otherwise one log row per chosen rule is written, followed by the
// delete, in one batch.
void FeeRuleStore::Delete(FeeRuleKind kind, const std::vector<long long> &recIds)
{
    if (recIds.empty())
        return;
    const char *table = TableOf(kind).table;
    const std::string where = "RecID in (" + Ids(recIds) + ")";
    const bool fee = kind == FeeRuleKind::Fee;
    ExecSQL(LogEachSql(table, where, fee ? "删除资费策略（策略编号：" : "删除补充策略（策略编号：", "）") +
            "delete from " + table + " where " + where + ";");
}

// Returns the distinct (begin, end) ranges over all the given companies and areas, sorted by
// start. If either list is empty, the result is empty and no query runs.
std::vector<std::pair<double, double>> FeeRuleStore::Ranges(FeeRuleKind kind, const std::vector<long long> &logisticIds,
                                                            const std::vector<long long> &areaIds)
{
    std::vector<std::pair<double, double>> ranges;
    if (logisticIds.empty() || areaIds.empty())
        return ranges;
    const FeeRuleTable &t = TableOf(kind);
    QueryGuard query = OpenSQL(std::string("select ") + t.beginColumn + " AS b," + t.endColumn + " AS e from " + t.table +
                               " where LogisticID in (" + Ids(logisticIds) + ") and areaid in (" + Ids(areaIds) +
                               ") group by " + t.beginColumn + "," + t.endColumn + " order by " + t.beginColumn);
    Dataset &data = query.dataset();
    for (data.First(); !data.Eof(); data.Next())
        ranges.emplace_back(data.FieldByName("b").AsFloat(), data.FieldByName("e").AsFloat());
    return ranges;
}

// The alias is prepended exactly as given, so it must include its dot ("a.", "b."), and "" gives
// bare column names. Rules are picked by exact range equality, which relies on Num formatting.
// anyPeriod skips the period filter; otherwise the rule must have the exact period, or both times
// NULL when no period is chosen.
std::string FeeRuleStore::ChoiceSql(FeeRuleKind kind, const FeeRuleChoice &choice, const std::string &alias)
{
    const FeeRuleTable &t = TableOf(kind);
    const std::string &a = alias;
    std::string sql = a + "AreaID in (" + Ids(choice.areaIds) + ") and " + a + "LogisticID in (" + Ids(choice.logisticIds) +
                      ") and " + a + t.beginColumn + " = " + Num(choice.beginWeight) + " and " + a + t.endColumn + " = " +
                      Num(choice.endWeight);
    if (!choice.anyPeriod) {
        if (choice.period)
            sql += " and " + a + "begintime = " + QuotedStr(choice.period->begin) + " and " + a + "endtime = " +
                   QuotedStr(choice.period->end);
        else
            sql += " and " + a + "begintime IS NULL AND " + a + "endtime IS NULL";
    }
    return sql;
}

namespace {

// Counts the distinct chosen areas that hold at least one matching rule. For example, choosing 3
// areas with matches in only 2 is refused. Companies are not counted per area.
std::optional<FreightProblem> CheckEveryAreaMatches(FeeRuleKind kind, const FeeRuleChoice &choice)
{
    QueryGuard query = OpenSQL(std::string("select distinct AreaID from ") + TableOf(kind).table + " where " +
                               FeeRuleStore::ChoiceSql(kind, choice));
    if (query.dataset().RecordCount() < static_cast<int>(choice.areaIds.size()))
        return FreightProblem{kind == FeeRuleKind::Fee ? "区域设置未匹配到已有资费规则！" : "区域设置未匹配到已有补充策略规则！", ""};
    return std::nullopt;
}

} // namespace

// Only the fields whose optional holds a value are set. Fee rules take weight1, fee, weight2 and
// fee2; supplementary rules take only extraFee. If nothing is set, the function returns no problem
// without writing anything. A database error becomes a "修改失败！" problem.
std::optional<FreightProblem> FeeRuleStore::BatchModify(FeeRuleKind kind, const FeeRuleChoice &choice,
                                                        const FeeRuleChanges &changes)
{
    if (choice.logisticIds.empty())
        return FreightProblem{"请选择有效的货运方式！", "cbbLogistic"};
    if (auto problem = CheckEveryAreaMatches(kind, choice))
        return problem;
    std::string set;
    std::string text;
    // For example, weight1 = 500 adds "Weight1=500" to set and "首重(克)改为500；" to text. Later fields
    // are joined with commas.
    const auto add = [&](const char *column, const char *label, const std::optional<double> &value) {
        if (!value)
            return;
        set += (set.empty() ? "" : ",") + std::string(column) + "=" + Num(*value);
        text += std::string(label) + "改为" + Num(*value) + "；";
    };
    if (kind == FeeRuleKind::Fee) {
        add("Weight1", "首重(克)", changes.weight1);
        add("Fee", "首重邮资", changes.fee);
        add("Weight2", "续重(克)", changes.weight2);
        add("Fee2", "续重邮资", changes.fee2);
    } else {
        add("Fee", "邮资", changes.extraFee);
    }
    if (set.empty())
        return std::nullopt;
    const char *table = TableOf(kind).table;
    const std::string where = ChoiceSql(kind, choice);
    try {
        // The change text goes into the log suffix after the RecID. The updated columns are not
        // part of ChoiceSql, so the logged rows are exactly the ones updated.
        ExecSQL(LogEachSql(table, where, kind == FeeRuleKind::Fee ? "批量修改资费策略编号：" : "批量修改补充策略：（策略编号：",
                           (kind == FeeRuleKind::Fee ? "：" : "）") + text) +
                "update " + table + " set " + set + " where " + where + ";");
    } catch (const OrvaError &error) {
        return Failed("修改失败！", error);
    }
    return std::nullopt;
}

// Uses the same guards as BatchModify, then writes per-rule log rows and the delete in one batch.
// A database error becomes a "删除失败！" problem.
std::optional<FreightProblem> FeeRuleStore::BatchDelete(FeeRuleKind kind, const FeeRuleChoice &choice)
{
    if (choice.logisticIds.empty())
        return FreightProblem{"请选择有效的货运方式！", "cbbLogistic"};
    if (auto problem = CheckEveryAreaMatches(kind, choice))
        return problem;
    const char *table = TableOf(kind).table;
    const std::string where = ChoiceSql(kind, choice);
    try {
        ExecSQL(LogEachSql(table, where, kind == FeeRuleKind::Fee ? "批量删除资费策略（策略编号：" : "批量删除补充策略（策略编号：",
                           "）") +
                "delete from " + table + " where " + where + ";");
    } catch (const OrvaError &error) {
        return Failed("删除失败！", error);
    }
    return std::nullopt;
}

std::vector<std::string> FeeRuleStore::PeriodConflicts(FeeRuleKind kind, const FeeRuleChoice &choice,
                                                       const OptionalFeePeriod &newPeriod)
{
    const FeeRuleTable &t = TableOf(kind);
    // Every chosen rule a (all share the chosen range and get the new period) against the other
    // rules b of its area and company as they will be: b keeps its period unless it is chosen
    // too. One statement; b is found through the (AreaID, LogisticID) index.
    const std::string chosenB = ChoiceSql(kind, choice, "b.");
    // For each b, the expression gives the new period if b is also chosen, since the same update
    // will change it; otherwise it gives b's stored column. With no new period, this reads "(case
    // when <b chosen> then NULL else b.begintime end)".
    const auto after = [&](const char *column, const std::string &value) {
        return "(case when " + chosenB + " then " + value + " else b." + column + " end)";
    };
    // Every chosen rule has the chosen range, so one span stands for all of them. As a result, two
    // chosen rules of the same area and company, sharing both the range and the new period, are
    // reported against each other.
    const FeeRuleSpan span{choice.beginWeight, choice.endWeight, newPeriod};
    const std::string sql =
        std::string("select distinct a.AreaID,a.LogisticID from ") + t.table + " a join " + t.table +
        " b on b.AreaID = a.AreaID and b.LogisticID = a.LogisticID and b.RecID <> a.RecID where " +
        ChoiceSql(kind, choice, "a.") + " and " +
        FeeRuleOverlap::ClashSql(span, std::string("b.") + t.beginColumn, std::string("b.") + t.endColumn,
                                 after("begintime", newPeriod ? QuotedStr(newPeriod->begin) : "NULL"),
                                 after("endtime", newPeriod ? QuotedStr(newPeriod->end) : "NULL")) +
        " order by a.AreaID,a.LogisticID";
    QueryGuard query = OpenSQL(sql);
    Dataset &data = query.dataset();
    std::vector<std::string> conflicts;
    for (data.First(); !data.Eof(); data.Next()) {
        // The area is read for its caption; a missing area gives an empty caption. One line is
        // produced per distinct area and company pair.
        const auto area = FeeAreaStore::Read(data.FieldByName("AreaID").AsInteger());
        conflicts.push_back("请检查区域：" + (area ? FeeAreaStore::Caption(*area) : std::string()) + ",货运方式：" +
                            CompanyName(data.FieldByName("LogisticID").AsInteger()) +
                            " 是否与已有策略中的起始重量和结束重量有重合或者生效时间段有重合，请重新输入！");
    }
    return conflicts;
}

std::optional<FreightProblem> FeeRuleStore::ChangePeriod(FeeRuleKind kind, const FeeRuleChoice &choice,
                                                         const OptionalFeePeriod &newPeriod)
{
    if (choice.logisticIds.empty())
        return FreightProblem{"请选择有效的货运方式！", "cbbLogistic"};
    // The sameness check applies only when the choice pins a period; with anyPeriod, the current
    // periods are not known here.
    if (!choice.anyPeriod && choice.period == newPeriod)
        return FreightProblem{"修改的生效时间不能和原生效时间完全一致！", "edtNewBeginTime"};
    const auto conflicts = PeriodConflicts(kind, choice, newPeriod);
    // All conflict lines are joined with newlines into one problem that focuses edtNewBeginTime.
    // Nothing is written in that case.
    if (!conflicts.empty()) {
        std::string message;
        for (const auto &line : conflicts)
            message += (message.empty() ? "" : "\n") + line;
        return FreightProblem{message, "edtNewBeginTime"};
    }
    const char *table = TableOf(kind).table;
    const std::string where = ChoiceSql(kind, choice);
    // The wording differs between a new period and "长期有效", which means no period.
    const std::string text = newPeriod ? "生效时间：" + FeePeriodText(newPeriod) : std::string("生效时间改为长期有效");
    const bool fee = kind == FeeRuleKind::Fee;
    try {
        // The log rows must come before the update, because where may contain the old period, and
        // after the update it would match nothing. A database error becomes a "修改失败！" problem.
        ExecSQL(LogEachSql(table, where, fee ? "批量修改资费策略编号：" : "修改补充策略生效时间（策略编号：",
                           (fee ? ": " : "）：") + text) +
                "update " + table + " set BeginTime = " + (newPeriod ? QuotedStr(newPeriod->begin) : "NULL") +
                ", endtime = " + (newPeriod ? QuotedStr(newPeriod->end) : "NULL") + " where " + where + ";");
    } catch (const OrvaError &error) {
        return Failed("修改失败！", error);
    }
    return std::nullopt;
}

} // namespace orva
