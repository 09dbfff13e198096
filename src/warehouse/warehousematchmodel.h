#pragma once

// The values a warehouse match preview works on: the stored configuration of one template (as
// read, no widgets), the facts of one order, and the verdicts the preview returns.

#include "core/conditionsql.h"

#include <map>
#include <string>
#include <vector>

namespace orva::warehousematch {

struct MatchTemplate
{
    long long id = 0;
    std::string name;
    int type = 0; // 0 ordinary, 1 JITX warehouse lookup
    int orderPos = 0;
    std::vector<long long> shops; // from ShopIDs; empty for "不限"
};

// A warehouse of an ordinary template, or a JITX shop of a lookup template.
struct MatchWarehouse
{
    long long id = 0;
    std::string name;
    bool blockedUp = false;
};

struct MatchCondition
{
    long long recId = 0;
    int type = 0;
    std::string kindName; // the kind's ConditionName
    std::string sql;      // the stored ConditionSql (":TradeID" still in it)
    std::string key;      // ConditionKey
    std::string text;     // ConditionText
    int bOnly = 0;
    bool detailsRead = false; // the value rows are read only for the explanation of rules considered
    std::vector<ConditionParams> details; // the value rows in RecID order
};

struct MatchRule
{
    long long billId = 0;
    std::string name;
    long long warehouseId = 0;
    int itemType = 0; // 0 all conditions, 1 any condition
    int priority = 0;
    bool blockedUp = false;
    bool conditionsRead = false;
    std::vector<MatchCondition> conditions;
};

struct GoodsKey
{
    long long goodsId = 0;
    long long specId = 0;
    int bFit = 0;
};

// An exception rule: rule level ("例外处理1", billId > 0) or warehouse level ("例外处理2").
struct MatchException
{
    long long recId = 0;
    long long billId = 0;
    long long warehouseId = 0;
    int extraType = 0;
    long long newWarehouseId = 0;
    bool allowChange = false;
    double weightBegin = 0;
    double weightEnd = 0;
    long long classId = 0;
    int classFit = 0;
    std::string classPrefix; // NewClassID of a goods class (classFit 0)
    std::string brand;
    long long flagId = 0;
    bool group = false;
    std::string hint;
    int priority = 0;
    std::vector<GoodsKey> goods;
};

struct DeliveryDestination
{
    std::string country, province, city, area;
};

// A goods exception delivery: this warehouse ships the goods only to the listed destinations.
struct MatchDelivery
{
    long long gdid = 0;
    long long warehouseId = 0;
    GoodsKey goods;
    std::string addrDesc;
    std::vector<DeliveryDestination> destinations;
};

// One template's configuration.
struct TemplateConfig
{
    MatchTemplate info;
    std::map<long long, MatchWarehouse> warehouses;  // what the rules name: warehouses, or JITX shops
    std::map<long long, std::string> warehouseNames; // the warehouse catalogue, for "改用仓库"
    std::vector<MatchRule> rules;  // in pipeline order, read page by page as a walk needs them
    std::size_t ruleCount = 0;     // rules of the template (known once a page was read)
    bool allRulesRead = false;
    std::vector<MatchException> ruleExceptions;      // rule level, every rule of the template
    std::vector<MatchException> warehouseExceptions; // warehouse level, every warehouse
    std::vector<MatchDelivery> deliveries;
};

struct OrderLine
{
    GoodsKey goods;
    double sellCount = 0;
    double weight = 0; // grams, for the line
    long long classId = 0;
    std::string classPrefix; // NewClassID of the line's goods class (single goods)
    std::string brand;
    long long flagId = 0;
    std::string platSpec;
};

struct OrderFacts
{
    long long tradeId = 0;
    std::string tradeNo;
    long long shopId = 0;
    std::string country, province, city, town, street;
    std::vector<OrderLine> lines;
    std::vector<std::string> tags;
};

// Display names the explanation needs, read once per preview.
struct NameBook
{
    std::map<long long, std::string> goodsNo;     // single goods
    std::map<long long, std::string> fitNo;       // combinations
    std::map<long long, std::string> specName;
    std::map<long long, std::string> className;   // goods classes
    std::map<long long, std::string> fitClassName; // combination classes
    std::map<long long, std::string> flagName;
    std::map<long long, std::string> shopName;
    std::map<std::string, std::string> countryName;
};

enum class Verdict { True, False, Error };

struct ConditionVerdict
{
    long long recId = 0;
    int type = 0;
    std::string kindName;
    Verdict verdict = Verdict::False;
    std::string error; // the server's text when the condition's SQL failed
    std::string explanation;
};

enum class RuleOutcome {
    Chosen,           // holds: the first rule in pipeline order that does
    NotSatisfied,     // does not hold
    Failed,           // undecided because a condition's SQL failed; the walk goes on
    SkippedRule,      // the rule is disabled
    SkippedWarehouse  // its warehouse is disabled or unknown
};

struct RuleVerdict
{
    long long billId = 0;
    std::string name;
    int priority = 0;
    int itemType = 0;
    long long warehouseId = 0;
    std::string warehouseName;
    RuleOutcome outcome = RuleOutcome::NotSatisfied;
    std::string skipReason;
    std::vector<ConditionVerdict> conditions;
    std::string explanation; // the rule's line
};

enum class ExceptionEffect {
    Applies,        // holds for the order: the warehouse changes
    DoesNotApply,
    DependsOnStock, // stock kinds: decided only when the order is routed
    Outranked       // holds, but an exception before it already changed the warehouse
};

struct ExceptionFinding
{
    bool ruleLevel = false;
    long long recId = 0;
    int extraType = 0;
    std::string hint;
    int priority = 0;
    bool group = false;
    long long newWarehouseId = 0;
    std::string newWarehouseName;
    ExceptionEffect effect = ExceptionEffect::DoesNotApply;
    std::string explanation;
};

struct DeliveryFinding
{
    long long gdid = 0;
    long long warehouseId = 0;
    std::string warehouseName;
    GoodsKey goods;
    std::string goodsText;
    std::string addrDesc;
    bool destinationListed = false;
    std::string explanation;
};

struct MatchVerdict
{
    long long tradeId = 0;
    std::string tradeNo;
    bool orderFound = false;
    long long templateId = 0; // 0 when no template applies
    std::string templateName;
    long long chosenBillId = 0; // 0 when no rule holds ("未匹配")
    std::string chosenRuleName;
    long long warehouseId = 0;
    std::string warehouseName;
    // After the exceptions that certainly apply (stock kinds aside).
    long long finalWarehouseId = 0;
    std::string finalWarehouseName;
    std::vector<RuleVerdict> rules; // every rule considered, in pipeline order
    int notReached = 0;             // rules after the chosen one
    std::vector<ExceptionFinding> exceptions;
    std::vector<DeliveryFinding> deliveries;
};

} // namespace orva::warehousematch
