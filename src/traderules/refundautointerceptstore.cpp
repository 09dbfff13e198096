/*
 * Builds and runs the SQL of the refund auto-intercept rules: the list, log and choice queries,
 * the loading of a rule with its logistic, warehouse and shop ids (g_cfg_businessidinfo rows of
 * UseType 17, 18 and 19), and the batches that save, delete, enable or disable rules. Each batch
 * also writes its g_cfg_refundautointercept_log rows, so a change and its log go to the server as
 * one text. SaveSql turns a rule into column values through ColumnValues, writes the rule,
 * replaces its id rows, adds log details and ends with a select of the rule's id, which Save reads
 * back. The Sql methods take the operator name as a parameter, and the running methods fill it
 * from the host session.
 */
#include "traderules/refundautointerceptstore.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/session.h"
#include "session/hostrecord.h"

#include <sstream>

namespace orva {

namespace {

// Holds the new RecID inside an insert batch; the id rows and log rows that follow refer to it in
// place of a number.
constexpr const char *kRuleVariable = "@orva_refund_rule";

// Strips spaces, tabs, CR and LF from both ends; text of only these gives "".
std::string Trimmed(const std::string &text)
{
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::string();
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

std::string Flag(bool on) { return on ? "1" : "0"; }

std::string Amount(const std::string &typed)
{
    // Unchecked amounts may hold anything: only a number goes into the SQL, else 0.
    const auto value = ParseAmount(typed);
    return value ? AmountText(*value) : std::string("0");
}

// Comma-separated ids for an "in (…)" list; {4,9} gives "4,9".
std::string IdList(const std::vector<long long> &ids)
{
    std::string text;
    for (const long long id : ids)
        text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
}

std::string Joined(const std::vector<std::string> &items, const char *delimiter)
{
    std::string text;
    for (const std::string &item : items)
        text += (text.empty() ? "" : delimiter) + item;
    return text;
}

// Splits stored comma text, trims each part and drops empty ones, so " a, ,b" gives {"a","b"}; it
// reverses Joined for the refund statuses.
std::vector<std::string> Split(const std::string &text)
{
    std::vector<std::string> items;
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ','))
        if (!Trimmed(item).empty())
            items.push_back(Trimmed(item));
    return items;
}

// The column values in the stored column order.
std::vector<std::pair<const char *, std::string>> ColumnValues(const RefundInterceptRule &rule)
{
    // A missing or unreadable priority raises here, before any SQL is built, so nothing of the
    // save is sent.
    const auto pri = ParsePriority(rule.pri);
    if (!pri)
        throw OrvaError("优先级不能为空！");
    // The logistic, warehouse and shop columns hold only whether their lists are non-empty; the
    // ids themselves go to g_cfg_businessidinfo. Any money type other than the formula is stored
    // as the range. Insert and update both walk this one list, so names and values stay in step.
    return {
        {"rulename", QuotedStr(Trimmed(rule.ruleName))},
        {"pri", std::to_string(*pri)},
        {"bblockup", Flag(rule.blockUp)},
        {"remark", QuotedStr(rule.remark)},
        {"logisticid", Flag(!rule.logisticIds.empty())},
        {"tradewarehouse", Flag(!rule.warehouseIds.empty())},
        {"tradeshop", Flag(!rule.shopIds.empty())},
        {"refundstatus", QuotedStr(Joined(rule.refundStatus, ","))},
        {"brefundmoneytype", Flag(rule.refundMoney)},
        {"refundmoneytype", std::to_string(rule.refundMoneyType == kRefundMoneyFormula ? kRefundMoneyFormula : kRefundMoneyRange)},
        {"uppermoney", Amount(rule.upperMoney)},
        {"rulesymbol", QuotedStr(rule.ruleSymbol)},
        {"operatesymbol", QuotedStr(rule.operateSymbol)},
        {"lowmoney", Amount(rule.lowMoney)},
        {"rulemoney", Amount(rule.ruleMoney)},
        {"bautointercept", Flag(rule.autoIntercept)},
        {"baddflagid", Flag(rule.addFlag)},
        {"flagid", std::to_string(rule.flagId)},
        {"intercepttype", QuotedStr(Trimmed(rule.interceptType))},
        {"interceptreason", QuotedStr(Trimmed(rule.interceptReason))},
        {"bmergeallrefund", Flag(rule.mergeAllRefund)},
    };
}

// One "(mainId,id,useType)" row per id, joined by commas; mainId may be the rule variable.
std::string IdRows(const std::string &mainId, const std::vector<long long> &ids, int useType)
{
    std::string rows;
    for (const long long id : ids)
        rows += std::string(rows.empty() ? "" : ",") + "(" + mainId + "," + std::to_string(id) + "," + std::to_string(useType) + ")";
    return rows;
}

// One log row per detail, each stamped with the server's now().
std::string LogRows(const std::string &ruleId, const std::string &operatorName, const std::vector<std::string> &details)
{
    std::string rows;
    for (const std::string &detail : details)
        rows += std::string(rows.empty() ? "" : ",") + "(" + ruleId + "," + QuotedStr(operatorName) + ",now()," +
                QuotedStr(detail) + ")";
    return rows;
}

std::string OperatorName() { return HostSession().operatorName; }

// Raises the selection message on an empty list, so Delete and SetBlockUp never build an empty "in
// ()".
void RequireIds(const std::vector<long long> &recIds)
{
    if (recIds.empty())
        throw OrvaError("请先选择退款自动物流拦截策略再进行操作！");
}

} // namespace

// Kind 0 filters by rule name and any other kind lists every rule. CONCAT_WS skips NULLs, so only
// the parts that are set appear: a rule with only automatic interception shows "自动发起物流拦截" with no
// stray comma.
std::string RefundAutoInterceptStore::ListSql(int searchKind, const std::string &keyword)
{
    const std::string condition = searchKind == 0 ? "RuleName like " + QuotedLikeContaining(keyword) : std::string("1=1");
    // The disabled mark shows as "√" (nothing while enabled), like every yes/no cell.
    return "select RuleName,if(bBlockUp=1,'√','') as bBlockUp, CONCAT_WS(',',if(bautointercept=1,'自动发起物流拦截',NULL),"
           "if(baddflagid=1,'订单自动标记',NULL) ) as Interception , CONCAT_WS(',',if(Logisticid<>0,'物流方式',NULL),"
           "if(RefundStatus<>'','退货状态',NULL) ,if(TradeWarehouse<>0,'订单仓库',NULL) ,if(TradeShop<>0,'订单店铺',NULL) ,"
           "if(brefundmoneytype<>0,'应退金额',NULL)) as ConditionsList, Pri,Remark,RecID from g_cfg_refundautointercept_rule "
           "where " + condition + " order by RecID desc";
}

// Rows with the same LogTime come newest RecID first.
std::string RefundAutoInterceptStore::LogSql(long long ruleId)
{
    return "select LogTime,LogDetail,Operator from g_cfg_refundautointercept_log where RuleID = " + std::to_string(ruleId) +
           " order by LogTime desc, RecID desc";
}

// Only active carriers whose codes are in kInterceptCarrierCodes, each code quoted.
std::string RefundAutoInterceptStore::LogisticChoicesSql()
{
    std::string codes;
    for (const char *code : kInterceptCarrierCodes)
        codes += (codes.empty() ? "" : ",") + QuotedStr(code);
    return "select LogisticID,Name from G_Cfg_LogisticList where bBlockUp = 0 and LogisticCode in (" + codes +
           ") order by OrderPos,LogisticID";
}

// Only the return statuses whose Reserved1 is '1'.
std::string RefundAutoInterceptStore::ReturnStatusChoicesSql()
{
    return std::string("select DictKey,DictValue from g_cfg_dict where dicttype = ") + QuotedStr(kReturnStatusDict) +
           " and Reserved1 = '1' order by OrderPos,RecID";
}

std::string RefundAutoInterceptStore::WarehouseChoicesSql()
{
    return "select WareHouseID,WareHouseName from G_Cfg_WareHouseList where bBlockUp = 0 order by OrderPos,WareHouseID";
}

std::string RefundAutoInterceptStore::ShopChoicesSql()
{
    return "select ShopID,ShopName from G_Cfg_ShopList where bBlockUp = 0 order by OrderPos,ShopID";
}

std::string RefundAutoInterceptStore::FlagChoicesSql()
{
    return "select FlagID,FlagName,FontColor,BGColor from G_Cfg_RecordFlag where FlagType = 2 and FlagName <> '' and "
           "bBlockUp = 0 order by OrderPos,FlagID";
}

std::string RefundAutoInterceptStore::DictChoicesSql(const std::string &dictType)
{
    return "select DictKey,DictValue from g_cfg_dict where DictType = " + QuotedStr(dictType) + " order by OrderPos,RecID";
}

// Gives nullopt when no rule has that RecID. Amounts are read as floats and formatted by
// AmountText, the refund statuses are split from their comma text, and an id row whose UseType
// matches none of the three constants is left out.
std::optional<RefundInterceptRule> RefundAutoInterceptStore::Load(long long recId)
{
    RefundInterceptRule rule;
    rule.recId = recId;
    {
        QueryGuard query = OpenSQL(
            "select RuleName,Remark,Pri,bBlockUp,bRefundMoneyType,RefundMoneyType,LowMoney,UpperMoney,RuleSymbol,"
            "OperateSymbol,bAutoIntercept,bAddFlagid,FlagID,InterceptType,InterceptReason,bMergeallRefund,LogisticID,"
            "TradeWarehouse,TradeShop,RefundStatus,RuleMoney from g_cfg_refundautointercept_rule where recid = " +
            std::to_string(recId));
        Dataset &data = query.dataset();
        if (data.IsEmpty())
            return std::nullopt;
        data.First();
        const auto text = [&](const char *field) { return data.FieldByName(field).AsString(); };
        const auto flag = [&](const char *field) { return data.FieldByName(field).AsInteger() == 1; };
        const auto amount = [&](const char *field) { return AmountText(data.FieldByName(field).AsFloat()); };
        rule.ruleName = text("RuleName");
        rule.remark = text("Remark");
        rule.pri = text("Pri");
        rule.blockUp = flag("bBlockUp");
        rule.refundMoney = flag("bRefundMoneyType");
        rule.refundMoneyType =
            data.FieldByName("RefundMoneyType").AsInteger() == kRefundMoneyFormula ? kRefundMoneyFormula : kRefundMoneyRange;
        rule.lowMoney = amount("LowMoney");
        rule.upperMoney = amount("UpperMoney");
        rule.ruleSymbol = text("RuleSymbol");
        rule.operateSymbol = text("OperateSymbol");
        rule.ruleMoney = amount("RuleMoney");
        rule.autoIntercept = flag("bAutoIntercept");
        rule.addFlag = flag("bAddFlagid");
        rule.flagId = data.FieldByName("FlagID").AsInteger();
        rule.interceptType = text("InterceptType");
        rule.interceptReason = text("InterceptReason");
        rule.mergeAllRefund = flag("bMergeallRefund");
        rule.refundStatus = Split(text("RefundStatus"));
    }
    QueryGuard ids = OpenSQL("select ID,UseType from g_cfg_businessidinfo where MainID = " + std::to_string(recId) +
                             " and UseType in (17,18,19) order by UseType,ID ASC");
    Dataset &data = ids.dataset();
    for (data.First(); !data.Eof(); data.Next()) {
        const long long id = data.FieldByName("ID").AsInteger();
        switch (data.FieldByName("UseType").AsInteger()) {
        case kUseTypeLogistic:
            rule.logisticIds.push_back(id);
            break;
        case kUseTypeWarehouse:
            rule.warehouseIds.push_back(id);
            break;
        case kUseTypeShop:
            rule.shopIds.push_back(id);
            break;
        default:
            break;
        }
    }
    return rule;
}

// One above the highest stored priority, so a highest priority of 5 proposes 6; with no rules Max
// is NULL and 0 is proposed.
long long RefundAutoInterceptStore::ProposedPriority()
{
    QueryGuard query = OpenSQL("select Max(PRI) as PRI from g_cfg_refundautointercept_rule");
    Dataset &data = query.dataset();
    if (data.IsEmpty() || data.FieldByName("PRI").IsNull())
        return 0;
    return data.FieldByName("PRI").AsInteger() + 1;
}

// Compares the trimmed name; a positive exceptRecId leaves the rule being edited out of the count,
// while 0 or less counts every rule.
bool RefundAutoInterceptStore::NameTaken(const std::string &name, long long exceptRecId)
{
    std::string sql = "select Count(*) as Count from g_cfg_refundautointercept_rule where ";
    if (exceptRecId > 0)
        sql += "RecID <> " + std::to_string(exceptRecId) + " and ";
    QueryGuard query = OpenSQL(sql + "RuleName = " + QuotedStr(Trimmed(name)));
    Dataset &data = query.dataset();
    return !data.IsEmpty() && data.FieldByName("Count").AsInteger() > 0;
}

// Without `before` the rule is inserted, its id kept in the variable and logged as "新建策略"; with
// `before` the row of before->recId is updated and the details come from RefundInterceptChangeLog,
// while a recId of 0 or less raises.
std::string RefundAutoInterceptStore::SaveSql(const RefundInterceptRule &rule, const std::optional<RefundInterceptRule> &before,
                                              const std::string &operatorName)
{
    const auto columns = ColumnValues(rule);
    std::string batch;
    std::string id;
    std::vector<std::string> details;
    if (!before) {
        std::string names, values;
        for (const auto &[column, value] : columns) {
            names += (names.empty() ? "" : ",") + std::string(column);
            values += (values.empty() ? "" : ",") + value;
        }
        // The new key stays in a variable of the batch, so the id lists and the log rows refer to
        // it without a step in between.
        batch = "insert into g_cfg_refundautointercept_rule(" + names + ") values (" + values + ");set " + kRuleVariable +
                " := LAST_INSERT_ID();";
        id = kRuleVariable;
        details.push_back("新建策略");
    } else {
        if (before->recId <= 0)
            throw OrvaError("策略不存在！");
        id = std::to_string(before->recId);
        std::string assignments;
        for (const auto &[column, value] : columns)
            assignments += (assignments.empty() ? "" : ",") + std::string(column) + "=" + value;
        batch = "update g_cfg_refundautointercept_rule set " + assignments + " where RecID = " + id + ";";
        details = RefundInterceptChangeLog(*before, rule);
    }
    // All three kinds of id rows are deleted and the current lists written again, so ids taken out
    // of the rule disappear.
    batch += "delete from g_cfg_businessidinfo where MainID = " + id + " and UseType in (17,18,19);";
    // Empty parts are skipped while joining, so no list starts with or doubles a comma: with no
    // logistics the warehouse rows start the list.
    std::string rows = IdRows(id, rule.logisticIds, kUseTypeLogistic);
    for (const std::string &more : {IdRows(id, rule.warehouseIds, kUseTypeWarehouse), IdRows(id, rule.shopIds, kUseTypeShop)})
        if (!more.empty())
            rows += (rows.empty() ? "" : ",") + more;
    if (!rows.empty())
        batch += "Insert into g_cfg_businessidinfo(MainID,ID,UseType) Values " + rows + ";";
    // An update that changed nothing yields no details and writes no log row.
    if (!details.empty())
        batch += "INSERT INTO g_cfg_refundautointercept_log (RuleID,Operator,LogTime,LogDetail) VALUES " +
                 LogRows(id, operatorName, details) + ";";
    // For an insert this selects the variable's value, for an update the literal id.
    return batch + "select " + id + " as RecID;";
}

// A result without a row, or with an id of 0 or less, raises "策略ID获取失败！".
long long RefundAutoInterceptStore::Save(const RefundInterceptRule &rule, const std::optional<RefundInterceptRule> &before)
{
    QueryGuard query = OpenSQL(SaveSql(rule, before, OperatorName()));
    Dataset &data = query.dataset();
    const long long recId = data.IsEmpty() ? 0 : data.FieldByName("RecID").AsInteger();
    if (recId <= 0)
        throw OrvaError("策略ID获取失败！");
    return recId;
}

// Deletes the rules and their three kinds of id rows, and adds one log row per deleted id with a
// fixed text; the log rows of the deleted rules are not removed.
std::string RefundAutoInterceptStore::DeleteSql(const std::vector<long long> &recIds, const std::string &operatorName)
{
    RequireIds(recIds);
    const std::string ids = IdList(recIds);
    std::string logs;
    for (const long long recId : recIds)
        logs += std::string(logs.empty() ? "" : ",") + "(" + std::to_string(recId) + "," + QuotedStr(operatorName) +
                ",'删除退款自动物流拦截策略',NOW())";
    return "delete from g_cfg_refundautointercept_rule where recid in (" + ids + ");"
           "delete from g_cfg_businessidinfo where MainID in (" + ids + ") and UseType in (17,18,19);"
           "insert into g_cfg_refundautointercept_log (RuleID,Operator,LogDetail,LogTime) values " + logs;
}

void RefundAutoInterceptStore::Delete(const std::vector<long long> &recIds)
{
    ExecSQL(DeleteSql(recIds, OperatorName()));
}

// Sets the flag on every selected rule and logs each one as "停用" or "启用".
std::string RefundAutoInterceptStore::SetBlockUpSql(const std::vector<long long> &recIds, bool blockUp,
                                                    const std::string &operatorName)
{
    RequireIds(recIds);
    std::string logs;
    for (const long long recId : recIds)
        logs += std::string(logs.empty() ? "" : ",") + "(" + std::to_string(recId) + "," + QuotedStr(operatorName) + "," +
                (blockUp ? "'停用'" : "'启用'") + ",NOW())";
    return "update g_cfg_refundautointercept_rule set bBlockUp = " + Flag(blockUp) + " where recid in (" + IdList(recIds) +
           ");insert into g_cfg_refundautointercept_log (RuleID,Operator,LogDetail,LogTime) values " + logs;
}

void RefundAutoInterceptStore::SetBlockUp(const std::vector<long long> &recIds, bool blockUp)
{
    ExecSQL(SetBlockUpSql(recIds, blockUp, OperatorName()));
}

} // namespace orva
