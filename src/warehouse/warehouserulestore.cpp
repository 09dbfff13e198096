/*
 * Validates, creates, reads and changes warehouse matching rules. Validation checks the header
 * fields, asks the database for a duplicate name, and collects the condition manager's conditions,
 * which the caller then passes to CreateWarehouseRule or ModifyWarehouseRule. Creation sends one
 * SQL batch that inserts the rule, its conditions, their value rows and a log line, then reads
 * back the new BillID. Modification reads the stored rule, sends the whole rule to the business
 * service as JSON, and logs a text listing only the fields that changed.
 */
#include "warehouse/warehouserulestore.h"

#include "core/functext.h"
#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "session/hostrecord.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/session.h"
#include "core/conditionsql.h"
#include "warehouse/warehousematchconditionmanager.h"

#include <json/json.h>

namespace orva {

namespace {

// Text that is blank or whitespace only gives "".
std::string Trimmed(const std::string &text)
{
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::string();
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// Accepts a whole number of at most nine characters after trimming, so 999999999 is the largest
// value taken. Anything else throws OrvaError.
long long Priority(const std::string &text)
{
    const std::string t = Trimmed(text);
    if (t.empty() || !IsDecimalNumber(t) || t.find('.') != std::string::npos || t.size() > 9)
        throw OrvaError("优先级必须为整数！");
    return std::stoll(t);
}

// An itemType of 1 gets the first text; every other value gets the second.
std::string ItemTypeText(int itemType)
{
    return itemType == 1 ? "满足以下任一条件" : "满足以下所有条件";
}

// A whole number typed or stored as text, checked before it becomes part of SQL.
long long WholeNumber(const std::string &text, const std::string &what)
{
    // At most 18 characters keeps stoll within long long. The error message is `what` followed by
    // the rejected text.
    const std::string t = Trimmed(text);
    if (t.empty() || !IsDecimalNumber(t) || t.find('.') != std::string::npos || t.size() > 18)
        throw OrvaError(what + t);
    return std::stoll(t);
}

// The SQL value of one detail parameter. A goods-class value (kind "0") keeps the class's
// NewClassID beside it; it is read inside the insert so that the save stays one batch.
std::string DetailValue(int conditionType, const ConditionParams &params, std::size_t index)
{
    // Example: for condition type 4 with params[1] "0", parameter index 2 becomes a subquery for
    // the NewClassID of class params[0]. params[0] is checked as a whole number because it goes
    // into the SQL unquoted, and the subquery falls back to '' when no class is found. Every other
    // value is quoted.
    if (conditionType == 4 && index == 2 && params[1] == "0")
        return "IFNULL((SELECT NewClassID FROM g_goods_goodsclass WHERE ClassID = " +
               std::to_string(WholeNumber(params[0], "无效的货品类别：")) + " LIMIT 1),'')";
    return QuotedStr(params[index]);
}

// Copies each detail's Param array, in detail order.
std::vector<ConditionParams> ParamsOf(const std::vector<TWarehouseMatchConditionDetail> &details)
{
    std::vector<ConditionParams> params;
    for (const auto &detail : details)
        params.push_back(detail.Param);
    return params;
}

} // namespace

// The btype is fixed at 1. detailExpression is inserted into the SQL as it is, so callers pass a
// quoted literal or an SQL expression; the operator name from the host session is quoted here.
std::string WarehouseRuleLogSqlOf(long long warehouseId, long long templateId, const std::string &detailExpression)
{
    return "insert into g_cfg_warehouserule_log(id,btype,logdetail,templateid,operator,logtime) values (" +
           std::to_string(warehouseId) + ",1," + detailExpression + "," + std::to_string(templateId) + "," +
           QuotedStr(HostSession().operatorName) + ",NOW())";
}

// Quotes plain text so that it becomes the log detail expression.
std::string WarehouseRuleLogSql(long long warehouseId, long long templateId, const std::string &detail)
{
    return WarehouseRuleLogSqlOf(warehouseId, templateId, QuotedStr(detail));
}

// Returns the first problem together with the name of the control to focus, checking in this
// order: name, duplicate, item type, blank priority, the manager's messages, then the collected
// conditions. The priority's number form is not checked here; Priority checks it at save time.
// conditions is non-empty only when nullopt is returned.
std::optional<WarehouseRuleProblem> ValidateWarehouseRule(const WarehouseRuleHeader &rule,
                                                          const TWarehouseMatchConditionManager &manager,
                                                          std::vector<TWarehouseMatchConditionInfo> &conditions)
{
    conditions.clear();
    const std::string name = Trimmed(rule.ruleName);
    if (name.empty())
        return WarehouseRuleProblem{"策略名称不能为空！", "edtRuleName"};
    if (name.find("%s") != std::string::npos || name.find("%d") != std::string::npos)
        return WarehouseRuleProblem{"策略名称包含%s,%d特殊符号！", "edtRuleName"};
    {
        // The trimmed name is compared with every other rule's name; the rule's own BillID is
        // excluded, so saving an edited rule under its current name passes.
        QueryGuard query = OpenSQL("select Count(*) as Count from g_cfg_new_warehouserule where RuleName = " +
                                   QuotedStr(name) + " and BillID <> " + std::to_string(rule.billId));
        if (query.dataset().FieldByName("Count").AsInteger() > 0)
            return WarehouseRuleProblem{"策略名称重复！", "edtRuleName"};
    }
    if (rule.itemType != 0 && rule.itemType != 1)
        return WarehouseRuleProblem{"请选择满足条件！", "rgItemType"};
    if (Trimmed(rule.priority).empty())
        return WarehouseRuleProblem{"优先级不能为空！", "edtPRI"};
    const std::vector<std::string> messages = manager.Validate();
    if (!messages.empty()) {
        std::string text;
        // All of the manager's messages are joined with line breaks into a single problem.
        for (const auto &message : messages)
            text += (text.empty() ? "" : "\n") + message;
        return WarehouseRuleProblem{text, "conditions"};
    }
    conditions = manager.Collect();
    if (conditions.empty())
        return WarehouseRuleProblem{"匹配条件获取失败！", "conditions"};
    return std::nullopt;
}

long long CreateWarehouseRule(const WarehouseRuleHeader &rule, const std::vector<TWarehouseMatchConditionInfo> &conditions)
{
    // The name and priority are prepared before the batch is built, so a bad priority throws
    // before anything is sent.
    const std::string name = CutToChars(Trimmed(rule.ruleName), 50);
    const long long pri = Priority(rule.priority);
    const std::string summary = WarehouseRuleSummary(conditions);
    // One batch, one transaction: the rule, every condition with its value rows and filled SQL,
    // and the log line are stored together or not at all. The new keys travel in user
    // variables; a condition's SQL gets its own RecID once that is known.
    std::string batch =
        "insert into g_cfg_new_warehouserule(RuleName,WarehouseID,ItemType,Summary,WareRuleTmpID,bBlockUp,PRI) values(" +
        QuotedStr(name) + "," + std::to_string(rule.warehouseId) + "," + std::to_string(rule.itemType) + "," +
        QuotedStr(summary) + "," + std::to_string(rule.templateId) + "," + (rule.blockUp ? "1" : "0") + "," +
        std::to_string(pri) + ");set @orva_bill := LAST_INSERT_ID();";
    for (const TWarehouseMatchConditionInfo &condition : conditions) {
        // Any bOnly other than 1 is stored as 0.
        const int only = condition.bOnly == 1 ? 1 : 0;
        const std::vector<ConditionParams> params = ParamsOf(condition.Details);
        // The condition's SQL is filled before its RecID exists. The update that follows the value
        // rows replaces ':OriRecID' in the stored text with @orva_rec.
        const std::string sql = FillConditionSql(condition.ConditionSql, -1, only, condition.ConditionType, params);
        batch += "insert into g_cfg_new_warehouserule_condition(BillID,ConditionType,ConditionSql,ConditionKey,ConditionText,"
                 "bOnly) values(@orva_bill," + std::to_string(condition.ConditionType) + "," + QuotedStr(sql) + "," +
                 QuotedStr(condition.ConditionKey) + "," + QuotedStr(condition.ConditionText) + "," + std::to_string(only) +
                 ");set @orva_rec := LAST_INSERT_ID();";
        for (const ConditionParams &detail : params) {
            batch += "insert into g_cfg_new_warehouserule_conditiondetail(OriRecID,BillID,Param1,Param2,Param3,Param4,"
                     "Param5,Param6,Param7) values(@orva_rec,@orva_bill";
            // Each parameter of the detail becomes the next column, starting at Param1, through
            // DetailValue.
            for (std::size_t i = 0; i < detail.size(); ++i)
                batch += "," + DetailValue(condition.ConditionType, detail, i);
            batch += ");";
        }
        batch += "update g_cfg_new_warehouserule_condition set ConditionSql = REPLACE(ConditionSql, ':OriRecID', @orva_rec) "
                 "where RecID = @orva_rec;";
    }
    // The closing select returns @orva_bill, so the batch's result set carries the new rule's id.
    batch += WarehouseRuleLogSql(rule.warehouseId, rule.templateId, "新增策略匹配规则：（" + name + "）") +
             ";select @orva_bill as BillID;";
    long long billId = 0;
    {
        QueryGuard query = OpenSQL(batch);
        Dataset &data = query.dataset();
        if (!data.IsEmpty())
            billId = data.FieldByName("BillID").AsInteger();
    }
    // An empty result or an id of 0 or less throws, so the caller always receives a positive
    // BillID.
    if (billId <= 0)
        throw OrvaError("匹配规则ID获取失败！");
    return billId;
}

// Returns nullopt when no rule has this BillID.
std::optional<StoredWarehouseRule> ReadWarehouseRule(long long billId)
{
    QueryGuard query =
        OpenSQL("SELECT RuleName,ItemType,bBlockUp,PRI,Summary FROM g_cfg_new_warehouserule where BillID=" + std::to_string(billId));
    Dataset &data = query.dataset();
    if (data.IsEmpty())
        return std::nullopt;
    StoredWarehouseRule rule;
    rule.ruleName = data.FieldByName("RuleName").AsString();
    rule.itemType = static_cast<int>(data.FieldByName("ItemType").AsInteger());
    rule.blockUp = data.FieldByName("bBlockUp").AsInteger() == 1;
    rule.pri = data.FieldByName("PRI").AsInteger();
    rule.summary = data.FieldByName("Summary").AsString();
    return rule;
}

// Compares the header with the stored rule. The name is trimmed and cut to 50 characters first, as
// it is when saved, so an untouched long name does not count as a change. Each changed field adds
// one part, joined by a full-width semicolon; if nothing changed, the text is just the prefix.
// Priority throws for an invalid priority.
std::string WarehouseRuleChangeLog(const StoredWarehouseRule &before, const WarehouseRuleHeader &after,
                                   const std::string &newSummary)
{
    const std::string newName = CutToChars(Trimmed(after.ruleName), 50);
    std::vector<std::string> parts;
    if (newName != before.ruleName)
        parts.push_back("的策略名称为：" + newName);
    if (after.itemType != before.itemType)
        parts.push_back("满足条件为：" + ItemTypeText(after.itemType));
    if (Priority(after.priority) != before.pri)
        parts.push_back("优先级为：" + std::to_string(Priority(after.priority)));
    if (after.blockUp != before.blockUp)
        parts.push_back(std::string("停用：") + (after.blockUp ? "√" : "x"));
    if (newSummary != before.summary)
        parts.push_back("（" + newName + "）的匹配条件为：" + newSummary);
    std::string text = "修改策略匹配规则：（" + before.ruleName + "）";
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i ? "；" : "") + parts[i];
    return text;
}

TJavaRequestupdateWarehouseRule::TJavaRequestupdateWarehouseRule(const WarehouseRuleHeader &rule,
                                                                 std::vector<TWarehouseMatchConditionInfo> conditions,
                                                                 std::string summary)
    : m_rule(rule), m_conditions(std::move(conditions)), m_summary(std::move(summary))
{
}

// Builds the request body with the name and priority prepared as in CreateWarehouseRule. Each
// condition carries its value rows, whose oriRecId is the condition's RecID, and bOnly is stored
// as 0 or 1.
Json::Value TJavaRequestupdateWarehouseRule::Data() const
{
    Json::Value root(Json::objectValue);
    root["billId"] = static_cast<Json::Int64>(m_rule.billId);
    root["itemType"] = m_rule.itemType;
    root["ruleName"] = CutToChars(Trimmed(m_rule.ruleName), 50);
    root["bBlockUp"] = m_rule.blockUp ? 1 : 0;
    root["pri"] = static_cast<Json::Int64>(Priority(m_rule.priority));
    root["wareRuleTmpID"] = static_cast<Json::Int64>(m_rule.templateId);
    root["summary"] = m_summary;
    root["warehouseID"] = static_cast<Json::Int64>(m_rule.warehouseId);
    root["type"] = m_rule.templateType;
    Json::Value list(Json::arrayValue);
    for (const TWarehouseMatchConditionInfo &condition : m_conditions) {
        Json::Value dto(Json::objectValue);
        dto["recId"] = static_cast<Json::Int64>(condition.RecID);
        dto["billId"] = static_cast<Json::Int64>(m_rule.billId);
        dto["conditionType"] = condition.ConditionType;
        dto["conditionSql"] = condition.ConditionSql;
        dto["conditionKey"] = condition.ConditionKey;
        dto["conditionText"] = condition.ConditionText;
        dto["bOnly"] = condition.bOnly == 1 ? 1 : 0;
        Json::Value details(Json::arrayValue);
        for (const TWarehouseMatchConditionDetail &detail : condition.Details) {
            Json::Value model(Json::objectValue);
            model["oriRecId"] = static_cast<Json::Int64>(condition.RecID);
            model["billId"] = static_cast<Json::Int64>(m_rule.billId);
            for (int i = 0; i < 7; ++i)
                model["param" + std::to_string(i + 1)] = detail.Param[i];
            details.append(model);
        }
        dto["warehouseMatchConditionDetailList"] = details;
        list.append(dto);
    }
    root["warehouseMatchConditionInfoList"] = list;
    return root;
}

// A missing rule throws before the service is called. The stored state is read before the change
// so the log can compare against it, and the log is written only after CallBusinessService
// returns, as a separate statement.
void ModifyWarehouseRule(const WarehouseRuleHeader &rule, const std::vector<TWarehouseMatchConditionInfo> &conditions)
{
    const std::optional<StoredWarehouseRule> before = ReadWarehouseRule(rule.billId);
    if (!before)
        throw OrvaError("匹配规则不存在或已被删除！");
    const std::string summary = WarehouseRuleSummary(conditions);
    CallBusinessService(TJavaRequestupdateWarehouseRule(rule, conditions, summary));
    ExecSQL(WarehouseRuleLogSql(rule.warehouseId, rule.templateId, WarehouseRuleChangeLog(*before, rule, summary)));
}

} // namespace orva
