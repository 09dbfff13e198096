/*
 * Reads, checks, saves and deletes insured-value rules in g_cfg_tradeinsurevaluerule, together
 * with their destination rows in g_cfg_addruseinfo and their log rows. ParseAmount scales amounts
 * to ten-thousandths, so ranges are compared as integers, and AmountSql turns checked text into a
 * four-decimal SQL literal. Save sends one multi-statement batch: a new rule is inserted and its
 * id is carried in a session variable to its address and log rows; an existing rule is updated,
 * its address rows are replaced and each changed field is logged. Save converts Pri and the
 * amounts itself, so unchecked text makes it throw.
 */
#include "logistics/insurevaluestore.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "logistics/logisticrulestore.h"
#include "logistics/uniquekeyerror.h"
#include "session/hostrecord.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/session.h"

#include <cctype>

namespace orva {

namespace {

using Problem = std::optional<LogisticRuleProblem>;

// Passed to RethrowDuplicateAs, together with the name-exists message, when a save fails.
constexpr const char *kNameKey = "ux_tradeinsurevaluerule_name";
constexpr long long kMaxScaledAmount = 9999999999999999LL; // 999999999999.9999 in ten-thousandths

// Cuts whitespace by byte. The cast to unsigned char keeps the bytes of UTF-8 text from reaching
// isspace as negative values.
std::string Trim(const std::string &text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

// A plain decimal ("12", "12.5"): its value in ten-thousandths (extra decimals cut) and the
// count of decimals. False for anything else or a value past the largest amount.
bool ParseAmount(const std::string &text, long long &scaled, std::size_t &decimals)
{
    const std::string value = Trim(text);
    // Splits at the first dot, so "12.5" gives whole "12" and fraction "5". A second dot lands in
    // the fraction and fails the digit test, and a leading dot leaves the whole empty, which is
    // refused.
    const std::size_t dot = value.find('.');
    const std::string whole = value.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? std::string() : value.substr(dot + 1);
    // At most twelve whole digits keep std::stoll and the scaling within long long.
    if (whole.empty() || whole.size() > 12)
        return false;
    for (const std::string *part : {&whole, &fraction})
        for (char c : *part)
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return false;
    // Counts every typed decimal, including those cut below, so Check can refuse more than two.
    decimals = fraction.size();
    // Cuts extra decimals without rounding and pads short fractions. "12.5" gives 12*10000 + 5000
    // = 125000 with decimals 1, and "0.123456" gives 1234 with decimals 6.
    std::string four = fraction.substr(0, 4);
    four.resize(4, '0');
    scaled = std::stoll(whole) * 10000 + std::stoll(four);
    return scaled <= kMaxScaledAmount;
}

// The range checks of one amount pair, one check kind at a time so that both pairs are tested
// for emptiness before either for its size, and so on.
struct AmountPair
{
    // Starts each message, as in "货款合计不能为空！".
    const char *caption;
    // Refers into the rule being checked, so a pair must not outlive that rule.
    const std::string &low;
    const std::string &high;
    // Returned with every problem of the pair, also when the fault is in the high amount.
    const char *lowControl;
};

// The stored text of a checked amount (digits and at most two decimals, so safe as SQL).
std::string AmountSql(const std::string &text)
{
    long long scaled = 0;
    std::size_t decimals = 0;
    if (!ParseAmount(text, scaled, decimals))
        throw OrvaError("无效的数字：" + text);
    // Adding 10000 before cutting the first digit keeps leading zeros. "3.07" becomes 30700, then
    // "3" + "." + "0700" = "3.0700".
    return std::to_string(scaled / 10000) + "." + std::to_string(10000 + scaled % 10000).substr(1);
}

std::string Id(long long id)
{
    return std::to_string(id);
}

// Splits at commas, trims each piece and drops empty ones, so "a, ,b," gives {"a","b"} and ""
// gives nothing. The start <= size test lets the piece after the last comma be read.
std::vector<std::string> SplitList(const std::string &text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        const std::string part = Trim(text.substr(start, comma - start));
        if (!part.empty())
            parts.push_back(part);
        start = comma + 1;
    }
    return parts;
}

// Joins without spaces, so Join(SplitList(x)) also normalises spacing and drops empty items.
std::string Join(const std::vector<std::string> &parts)
{
    std::string text;
    for (const std::string &part : parts)
        text += (text.empty() ? "" : ",") + part;
    return text;
}

// Builds one multi-row insert, or an empty string so the batch gets no statement for no
// destinations. An entry without a slash becomes a whole province with an empty City. mainId is
// spliced unquoted, so it can be a number or the session variable @orva_rule.
std::string AddressRowsSql(const std::string &mainId, const std::vector<std::string> &addresses)
{
    if (addresses.empty())
        return {};
    std::string sql = "insert into g_cfg_addruseinfo(useType,MainrecID,Province,City) values ";
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        const std::size_t slash = addresses[i].find('/');
        const std::string province = addresses[i].substr(0, slash);
        const std::string city = slash == std::string::npos ? std::string() : addresses[i].substr(slash + 1);
        sql += (i ? "," : "") + std::string("(") + Id(InsureValueRule::kAddressUseType) + "," + mainId + ","
               + QuotedStr(province) + "," + QuotedStr(city) + ")";
    }
    return sql + ";";
}

// Writes one row per text, each with the current operator and the server's NOW(). Empty input adds
// nothing to the batch.
std::string LogRowsSql(const std::string &mainId, const std::vector<std::string> &texts)
{
    if (texts.empty())
        return {};
    const std::string op = QuotedStr(HostSession().operatorName);
    std::string sql = "insert into g_cfg_tradeinsurevaluerule_log(MainrecID,LogDetail,Operator,LogTime) values ";
    for (std::size_t i = 0; i < texts.size(); ++i)
        sql += (i ? "," : "") + std::string("(") + mainId + "," + QuotedStr(texts[i]) + "," + op + ",NOW())";
    return sql + ";";
}

} // namespace

std::string InsureValueStore::ListQuery(bool fuzzy, const std::string &text)
{
    // Read swaps the literal "where 1=1" for its own condition, so the unfiltered query must keep
    // that exact text.
    std::string where = "1=1";
    const std::string keyword = Trim(text);
    if (fuzzy && !keyword.empty())
        where = "(a.RuleName like " + QuotedLikeContaining(keyword) + " or a.RuleRemark like "
                + QuotedLikeContaining(keyword) + ")";
    // RuleCondition, InsureText and ActiveStepText come back empty. The logistic and flag names
    // are looked up with find_in_set on the comma lists and joined in id order.
    return "select a.RecID,a.RuleName,'' as RuleCondition,'' as InsureText,'' as ActiveStepText,a.RuleRemark,"
           "if(a.bBlockUp = 1,'√','') as BlockUp,a.Pri,a.LowGoodsTotal,a.UpGoodsTotal,a.LowAllTotal,a.UpAllTotal,"
           "a.LogisticIDList,(select group_concat(Name order by LogisticID) from G_Cfg_LogisticList where "
           "find_in_set(LogisticID,a.LogisticIDList)) as LogisticNames,a.Adr,a.FlagIDList,(select group_concat(FlagName "
           "order by FlagID) from G_Cfg_RecordFlag where find_in_set(FlagID,a.FlagIDList)) as FlagNames,a.BrandList,"
           "a.InsureType,a.InsureValue,a.RuleActiveStep,a.bBlockUp from g_cfg_tradeinsurevaluerule a where "
           + where + " order by a.Pri desc,a.RecID desc";
}

long long InsureValueStore::ProposedPriority()
{
    // IFNull makes the result 0 when there are no rules.
    QueryGuard query = OpenSQL("SELECT IFNull(MAX(Pri),0) as Pri from g_cfg_tradeinsurevaluerule");
    return query.dataset().FieldByName("Pri").AsInteger();
}

// Amounts go through ShownNumber, so a stored "100.5000" reads back as "100.5". Adr is split back
// into destination entries.
InsureValueRule InsureValueStore::FromRow(Dataset &row)
{
    InsureValueRule rule;
    rule.id = row.FieldByName("RecID").AsInteger();
    rule.ruleName = row.FieldByName("RuleName").AsString();
    rule.pri = row.FieldByName("Pri").AsString();
    rule.remark = row.FieldByName("RuleRemark").AsString();
    rule.activeStep = static_cast<int>(row.FieldByName("RuleActiveStep").AsInteger());
    rule.blockUp = row.FieldByName("bBlockUp").AsInteger() == 1;
    rule.lowGoodsTotal = ShownNumber(row.FieldByName("LowGoodsTotal").AsString());
    rule.upGoodsTotal = ShownNumber(row.FieldByName("UpGoodsTotal").AsString());
    rule.lowAllTotal = ShownNumber(row.FieldByName("LowAllTotal").AsString());
    rule.upAllTotal = ShownNumber(row.FieldByName("UpAllTotal").AsString());
    rule.logisticIds = row.FieldByName("LogisticIDList").AsString();
    rule.logisticNames = row.FieldByName("LogisticNames").AsString();
    rule.addresses = SplitList(row.FieldByName("Adr").AsString());
    rule.flagIds = row.FieldByName("FlagIDList").AsString();
    rule.flagNames = row.FieldByName("FlagNames").AsString();
    rule.brands = row.FieldByName("BrandList").AsString();
    rule.insureType = static_cast<int>(row.FieldByName("InsureType").AsInteger());
    rule.insureValue = ShownNumber(row.FieldByName("InsureValue").AsString());
    return rule;
}

std::optional<InsureValueRule> InsureValueStore::Read(long long id)
{
    std::string sql = ListQuery(false, {});
    // Swaps the nine characters of "where 1=1" for a match on this id.
    sql.replace(sql.find("where 1=1"), 9, "where a.RecID = " + Id(id));
    QueryGuard query = OpenSQL(sql);
    // Returns nullopt when no rule has this id.
    if (query.dataset().IsEmpty())
        return std::nullopt;
    return FromRow(query.dataset());
}

// Returns the first problem, in a fixed order, with the control to focus, or nullopt when every
// check passes.
Problem InsureValueStore::Check(const InsureValueRule &rule)
{
    const std::string name = Trim(rule.ruleName);
    if (name.empty())
        return LogisticRuleProblem{"策略名称不能为空！", "edtRuleName"};
    {
        // Excludes the rule's own RecID, so saving a rule unrenamed is allowed. A new rule passes
        // id 0.
        QueryGuard query = OpenSQL("select Count(*) as Count from g_cfg_tradeinsurevaluerule where RecID <> " + Id(rule.id)
                                   + " and RuleName = " + QuotedStr(name));
        if (query.dataset().FieldByName("Count").AsInteger() > 0)
            return LogisticRuleProblem{"策略名称已存在！", "edtRuleName"};
    }
    if (rule.addresses.size() > static_cast<std::size_t>(InsureValueRule::kMaxAddresses))
        return LogisticRuleProblem{"地址最多勾选100个！", "tvAddress"};
    if (Trim(rule.pri).empty())
        return LogisticRuleProblem{"优先级不能为空！", "edtPri"};

    const AmountPair pairs[] = {{"货款合计", rule.lowGoodsTotal, rule.upGoodsTotal, "edtLowGoodsTotal"},
                                {"合计应收", rule.lowAllTotal, rule.upAllTotal, "edtLowAllTotal"}};
    // Both pairs are tested for emptiness first, then format, then decimals, then order. So an
    // empty 合计应收 is reported before a malformed 货款合计.
    for (const AmountPair &pair : pairs)
        if (Trim(pair.low).empty() || Trim(pair.high).empty())
            return LogisticRuleProblem{std::string(pair.caption) + "不能为空！", pair.lowControl};
    long long values[2][2] = {};
    std::size_t decimals[2][2] = {};
    for (int p = 0; p < 2; ++p)
        for (int side = 0; side < 2; ++side)
            if (!ParseAmount(side ? pairs[p].high : pairs[p].low, values[p][side], decimals[p][side]))
                return LogisticRuleProblem{std::string(pairs[p].caption) + "必须为不大于999999999999.9999的数字！",
                                           pairs[p].lowControl};
    for (int p = 0; p < 2; ++p)
        if (decimals[p][0] > 2 || decimals[p][1] > 2)
            return LogisticRuleProblem{std::string(pairs[p].caption) + "仅支持两位小数！", pairs[p].lowControl};
    // Compares the scaled values, so "10" as low and "10.00" as high are equal and accepted.
    for (int p = 0; p < 2; ++p)
        if (values[p][0] > values[p][1])
            return LogisticRuleProblem{std::string(pairs[p].caption) + "区间不对！", pairs[p].lowControl};

    long long value = 0;
    std::size_t valueDecimals = 0;
    // An unparsable value also gets the empty-value message.
    if (Trim(rule.insureValue).empty() || !ParseAmount(rule.insureValue, value, valueDecimals))
        return LogisticRuleProblem{"声明价值不能为空！", "edtInsureValue"};
    // A percentage is a whole number; a fixed value is an amount.
    if (rule.insureType != InsureValueRule::kFixed && value % 10000 != 0)
        return LogisticRuleProblem{"不能有小数！", "edtInsureValue"};
    return std::nullopt;
}

// Strips trailing zeros and a bare dot only when there is a dot. "100" stays "100", "100.5000"
// becomes "100.5" and "100.000" becomes "100".
std::string InsureValueStore::ShownNumber(const std::string &text)
{
    std::string value = Trim(text);
    if (value.find('.') == std::string::npos)
        return value;
    while (!value.empty() && value.back() == '0')
        value.pop_back();
    if (!value.empty() && value.back() == '.')
        value.pop_back();
    return value;
}

// A step of 3 gives "新建订单,订单审核" and 0 gives "".
std::string InsureValueStore::StepText(int activeStep)
{
    std::string text;
    if (activeStep & InsureValueRule::kStepNewOrder)
        text = "新建订单";
    if (activeStep & InsureValueRule::kStepReview)
        text += (text.empty() ? "" : ",") + std::string("订单审核");
    return text;
}

std::string InsureValueStore::TypeText(int insureType)
{
    // Any type other than 0 or 1 is shown as the fixed value.
    switch (insureType) {
    case InsureValueRule::kPercentOfGoods:
        return "货款合计";
    case InsureValueRule::kPercentOfAll:
        return "合计应收";
    default:
        return "固定值";
    }
}

// Type 0 with value "5.00" gives "货款合计(5%)".
std::string InsureValueStore::ValueText(const InsureValueRule &rule)
{
    const std::string value = ShownNumber(rule.insureValue);
    if (rule.insureType == InsureValueRule::kFixed)
        return "固定值(" + value + ")";
    return TypeText(rule.insureType) + "(" + value + "%)";
}

// Both amount ranges always appear. Each list is added only when non-empty, with the parts joined
// by full-width commas.
std::string InsureValueStore::ConditionText(const InsureValueRule &rule)
{
    std::string text = "货款合计(" + ShownNumber(rule.lowGoodsTotal) + "-" + ShownNumber(rule.upGoodsTotal) + ")";
    text += "，合计应收(" + ShownNumber(rule.lowAllTotal) + "-" + ShownNumber(rule.upAllTotal) + ")";
    if (!rule.logisticNames.empty())
        text += "，物流方式(" + rule.logisticNames + ")";
    if (!rule.addresses.empty())
        text += "，地址省份(" + Join(rule.addresses) + ")";
    if (!rule.flagNames.empty())
        text += "，货品标记(" + rule.flagNames + ")";
    if (!Trim(rule.brands).empty())
        text += "，货品品牌(" + rule.brands + ")";
    return text;
}

// Produces one "old->new" text per changed field. Logistic and flag ids are compared through
// ParseIds and JoinIds instead of as raw text, while the names are what gets logged.
std::vector<std::string> InsureValueStore::ChangeLog(const InsureValueRule &before, const InsureValueRule &after)
{
    std::vector<std::string> texts;
    const auto compare = [&texts](const char *what, const std::string &old, const std::string &now) {
        if (old != now)
            texts.push_back(std::string(what) + old + "->" + now);
    };
    compare("修改策略名称：", before.ruleName, Trim(after.ruleName));
    compare("修改优先级：", Trim(before.pri), Trim(after.pri));
    compare("修改停用：", before.blockUp ? "是" : "否", after.blockUp ? "是" : "否");
    compare("修改备注：", before.remark, after.remark);
    compare("修改货款合计：", ShownNumber(before.lowGoodsTotal) + "/" + ShownNumber(before.upGoodsTotal),
            ShownNumber(after.lowGoodsTotal) + "/" + ShownNumber(after.upGoodsTotal));
    compare("修改合计应收：", ShownNumber(before.lowAllTotal) + "/" + ShownNumber(before.upAllTotal),
            ShownNumber(after.lowAllTotal) + "/" + ShownNumber(after.upAllTotal));
    if (LogisticRuleStore::JoinIds(LogisticRuleStore::ParseIds(before.logisticIds))
        != LogisticRuleStore::JoinIds(LogisticRuleStore::ParseIds(after.logisticIds)))
        texts.push_back("修改物流方式：" + before.logisticNames + "->" + after.logisticNames);
    compare("修改地址：", Join(before.addresses), Join(after.addresses));
    if (LogisticRuleStore::JoinIds(LogisticRuleStore::ParseIds(before.flagIds))
        != LogisticRuleStore::JoinIds(LogisticRuleStore::ParseIds(after.flagIds)))
        texts.push_back("修改货品标记：" + before.flagNames + "->" + after.flagNames);
    compare("修改货品品牌：", before.brands, after.brands);
    compare("修改声明价值类型：", TypeText(before.insureType), TypeText(after.insureType));
    compare("修改声明价值：", ShownNumber(before.insureValue), ShownNumber(after.insureValue));
    compare("修改生效时机：", StepText(before.activeStep), StepText(after.activeStep));
    return texts;
}

// An empty before inserts a new rule and returns its new id; otherwise before->id is updated and
// returned. rule.id is not read.
long long InsureValueStore::Save(const InsureValueRule &rule, const std::optional<InsureValueRule> &before)
{
    // Pri is parsed and printed again, so " 007" is stored as 7. A non-number makes std::stoll
    // throw.
    const std::string pri = Id(std::stoll(Trim(rule.pri)));
    const std::string logistics = QuotedStr(LogisticRuleStore::JoinIds(LogisticRuleStore::ParseIds(rule.logisticIds)));
    const std::string flags = QuotedStr(LogisticRuleStore::JoinIds(LogisticRuleStore::ParseIds(rule.flagIds)));
    const std::string values = "RuleName=" + QuotedStr(Trim(rule.ruleName)) + ",LowGoodsTotal="
                               + AmountSql(rule.lowGoodsTotal) + ",UpGoodsTotal=" + AmountSql(rule.upGoodsTotal)
                               + ",LowAllTotal=" + AmountSql(rule.lowAllTotal) + ",UpAllTotal="
                               + AmountSql(rule.upAllTotal) + ",LogisticIDList=" + logistics + ",Adr="
                               + QuotedStr(Join(rule.addresses)) + ",FlagIDList=" + flags + ",BrandList="
                               + QuotedStr(rule.brands) + ",InsureType=" + Id(rule.insureType) + ",InsureValue="
                               + AmountSql(rule.insureValue) + ",RuleActiveStep=" + Id(rule.activeStep)
                               + ",RuleRemark=" + QuotedStr(rule.remark) + ",Pri=" + pri + ",bBlockUp="
                               + (rule.blockUp ? "1" : "0") + ",Lastmodifytime=now()";
    if (!before) {
        // @orva_rule carries the new RecID within this batch to the address and log rows, and the
        // final select returns it.
        const std::string batch = "insert into g_cfg_tradeinsurevaluerule set " + values
                                  + ";set @orva_rule := LAST_INSERT_ID();" + AddressRowsSql("@orva_rule", rule.addresses)
                                  + LogRowsSql("@orva_rule", {"新建策略"}) + "select @orva_rule as RecID;";
        long long id = 0;
        try {
            QueryGuard query = OpenSQL(batch);
            if (!query.dataset().IsEmpty())
                id = query.dataset().FieldByName("RecID").AsInteger();
        } catch (const std::exception &error) {
            RethrowDuplicateAs(error, kNameKey, "策略名称已存在！");
        }
        // A batch that returns no row, or a non-positive id, fails even without an exception.
        if (id <= 0)
            throw OrvaError("策略ID获取失败！");
        return id;
    }
    const std::string id = Id(before->id);
    try {
        // Address rows are deleted and inserted again in full rather than compared. The log rows
        // come from ChangeLog of before against the new rule.
        ExecSQL("Update g_cfg_tradeinsurevaluerule set " + values + " where RecID = " + id
                + ";delete from g_cfg_addruseinfo where useType = " + Id(InsureValueRule::kAddressUseType)
                + " and MainrecID = " + id + ";" + AddressRowsSql(id, rule.addresses)
                + LogRowsSql(id, ChangeLog(*before, rule)));
    } catch (const std::exception &error) {
        RethrowDuplicateAs(error, kNameKey, "策略名称已存在！");
    }
    return before->id;
}

void InsureValueStore::Delete(const std::vector<long long> &ids)
{
    // An empty list sends nothing. Otherwise the rules, their logs and their address rows are
    // deleted in one batch.
    if (ids.empty())
        return;
    const std::string list = LogisticRuleStore::JoinIds(ids);
    // The log rows belong to their rule by MainrecID (their own RecID is another numbering).
    ExecSQL("delete from g_cfg_tradeinsurevaluerule where RecID in (" + list
            + ");delete from g_cfg_tradeinsurevaluerule_log where MainrecID in (" + list
            + ");delete from g_cfg_addruseinfo where useType = " + Id(InsureValueRule::kAddressUseType)
            + " and MainrecID in (" + list + ")");
}

} // namespace orva
