/*
 * Builds and runs the SQL for order split rules. A rule is a row of G_Cfg_SysRule with RuleType
 * 'sys_rule_split_tradechk', and its group details are rows of G_Cfg_SysRuleExtDetail whose BillID
 * is the rule's RecID. Every query filters on that rule type, so other rule kinds in the same
 * table are never read or changed. Save and Delete each send one multi-statement batch that
 * handles a rule and its details together. Save passes the rule id through the session variable
 * @RecID, so detail SQL built by the caller can refer to it.
 */
#include "traderules/splitrulestore.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "orva/dataset.h"
#include "orva/error.h"

namespace orva {

namespace {

constexpr const char *kGroupsWhere = "RuleType = 'SplitTrade' and RuleKey = 'SplitTradeByGoodsPerCountGroup'";

// Ids are numbers written by to_string and need no quoting; an empty vector gives an empty list,
// so Names and Delete return before using it.
std::string IdList(const std::vector<long long> &ids)
{
    std::string list;
    for (long long id : ids)
        list += (list.empty() ? "" : ",") + std::to_string(id);
    return list;
}

} // namespace

std::string SplitRuleStore::ListSql(SplitRuleSearch kind, const std::string &keyword)
{
    std::string condition;
    // Every kind except All needs a keyword; a Plan search matches the dictionary name joined from
    // G_Cfg_Dict, not the rule's key.
    if (kind != SplitRuleSearch::All) {
        if (keyword.empty())
            throw OrvaError("请输入有效的关键词！");
        const std::string like = QuotedLikeContaining(keyword);
        switch (kind) {
        case SplitRuleSearch::Name: condition = " and a.RuleName like " + like; break;
        case SplitRuleSearch::Plan: condition = " and b.DictValue like " + like; break;
        case SplitRuleSearch::Condition: condition = " and a.RuleRemark like " + like; break;
        case SplitRuleSearch::All: break;
        }
    }
    // The LEFT JOIN keeps rules whose plan key has no dictionary entry; their PlanName and
    // Reserved1 come back null.
    return "SELECT a.RuleName,a.RuleRemark,a.RecID,a.RuleKey,a.RuleValue,b.Reserved1,b.DictValue as PlanName FROM "
           "G_Cfg_SysRule a LEFT JOIN G_Cfg_Dict b ON a.RuleType = b.dicttype AND a.rulekey = b.dictkey WHERE "
           "a.RuleType = 'sys_rule_split_tradechk'" + condition + " order by a.RecID";
}

bool SplitRuleStore::NameTaken(const std::string &name, long long recId)
{
    // Passing the rule's own RecID lets an edited rule keep its name.
    QueryGuard query = OpenSQL(" SELECT 1 FROM G_Cfg_SysRule where RuleType = 'sys_rule_split_tradechk' and RuleName = "
                               + QuotedStr(name) + " and RecID <> " + std::to_string(recId));
    return !query.dataset().Eof();
}

bool SplitRuleStore::Load(long long recId, SplitRule &rule)
{
    QueryGuard query = OpenSQL("select RecID,RuleName,RuleKey,RuleValue,RuleRemark from G_Cfg_SysRule where RuleType = "
                               "'sys_rule_split_tradechk' and RecID = " + std::to_string(recId));
    Dataset &ds = query.dataset();
    // On false, rule is left as the caller passed it.
    if (ds.Eof())
        return false;
    rule.recId = recId;
    rule.name = ds.FieldByName("RuleName").AsString();
    rule.planKey = ds.FieldByName("RuleKey").AsString();
    rule.value = ds.FieldByName("RuleValue").AsString();
    rule.remark = ds.FieldByName("RuleRemark").AsString();
    return true;
}

std::string SplitRuleStore::SaveSql(const SplitRule &rule, const std::string &detailSql)
{
    std::string sql;
    // recId 0 means a new rule. Both branches leave the id in @RecID, which the detail delete, the
    // caller's detailSql and the final select all use.
    if (rule.recId == 0) {
        sql = " insert into G_Cfg_SysRule(RuleName,RuleType,RuleKey,RuleValue,RuleRemark) values(" + QuotedStr(rule.name)
              + ",'sys_rule_split_tradechk'," + QuotedStr(rule.planKey) + "," + QuotedStr(rule.value) + ","
              + QuotedStr(rule.remark) + ");SET @RecID = LAST_INSERT_ID();";
    } else {
        sql = " update G_Cfg_SysRule set RuleName = " + QuotedStr(rule.name) + ",RuleKey = " + QuotedStr(rule.planKey)
              + ",RuleValue = " + QuotedStr(rule.value) + ",RuleRemark = " + QuotedStr(rule.remark)
              + " where RuleType = 'sys_rule_split_tradechk' and RecID = " + std::to_string(rule.recId)
              + ";SET @RecID = " + std::to_string(rule.recId) + ";";
    }
    // Group details are deleted and rewritten rather than compared, so an empty detailSql leaves
    // the rule with no group rows.
    sql += "delete from G_Cfg_SysRuleExtDetail where " + std::string(kGroupsWhere) + " and BillID = @RecID;";
    if (!detailSql.empty())
        sql += detailSql + ";";
    return sql + "SELECT @RecID as RecID";
}

long long SplitRuleStore::Save(const SplitRule &rule, const std::string &detailSql)
{
    QueryGuard query = OpenSQL(SaveSql(rule, detailSql));
    Dataset &ds = query.dataset();
    // An empty result and an id of 0 both mean the batch produced no rule id, and both raise an
    // error.
    const long long id = ds.Eof() ? 0 : ds.FieldByName("RecID").AsInteger();
    if (id == 0)
        throw OrvaError("系统异常，返回0！");
    return id;
}

std::string SplitRuleStore::Names(const std::vector<long long> &recIds)
{
    if (recIds.empty())
        return {};
    QueryGuard query = OpenSQL("select GROUP_CONCAT(RuleName) as Names from G_Cfg_SysRule where RuleType = "
                               "'sys_rule_split_tradechk' and RecID in (" + IdList(recIds) + ")");
    // An aggregate returns one row even when no id matches.
    return query.dataset().Eof() ? std::string() : query.dataset().FieldByName("Names").AsString();
}

std::string SplitRuleStore::DeleteSql(const std::vector<long long> &recIds)
{
    const std::string ids = IdList(recIds);
    // Details are deleted before their rules, both limited to the given ids.
    return "delete from G_Cfg_SysRuleExtDetail where " + std::string(kGroupsWhere) + " and BillID in ( " + ids
           + " );delete from G_Cfg_SysRule where RuleType = 'sys_rule_split_tradechk' and RecID in (" + ids + ")";
}

void SplitRuleStore::Delete(const std::vector<long long> &recIds)
{
    if (!recIds.empty())
        ExecSQL(DeleteSql(recIds));
}

} // namespace orva
