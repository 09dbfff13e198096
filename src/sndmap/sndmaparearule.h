#pragma once

#include "sndmap/sndmapnode.h"

#include <string>
#include <vector>

namespace orva {

// The twenty kinds of exception rule, in the order of the type selector ("例外类型：");
// G_Cfg_SndMap_AreaRule.RuleType is the index.
const std::vector<std::string> &AreaRuleTypeNames();
// The goods attributes of kind 3 ("包含货品属性"), GoodsType 0 to 8.
const std::vector<std::string> &AreaRuleGoodsAttributes();

// One exception rule as the exception list shows it: the stored values with the names of what
// they refer to already looked up.
struct SndMapAreaRuleRow
{
    long long recId = 0;
    int ruleType = 0;
    std::string adr;
    std::string dateStart; // 'yyyy-mm-dd hh:nn:ss'
    std::string dateEnd;
    std::string weight, weight2;
    int goodsType = 0;
    std::string shopName;
    std::string warehouseName;
    std::string flagNames; // kinds 6 and 9, separated by ","
    std::string operationSign;
    std::string allTotal;
    std::string gradeName;
    std::string vol, vol2;
    std::string shopType;
    std::string param1;
    std::string platBusType;
    std::string classNames;
    std::string brand;
    std::string tradeGoodsCount;
    std::string goodsIds; // kind 19: goods ids separated by ","
    std::string skuIds;   // kind 19: sku ids separated by ";"
    std::string logisticName;
    std::string logisticArea;
    long long pri = 0;
    std::string remark;
    bool bGroup = false;
    std::string provinceName, cityName, areaName; // the node's place (the levels above it included)
};

// A stored decimal as it is shown: "12.5000" → "12.5", "3.0000" → "3".
std::string ShortDecimal(const std::string &value);

// The "条件" column: the kind's label and its value(s).
std::string AreaRuleConditionText(const SndMapAreaRuleRow &rule);
// The "处理" column: "改用物流:" + company.
std::string AreaRuleHandlingText(const SndMapAreaRuleRow &rule);

// The exception rules of a node, by priority, with the names they refer to.
std::vector<SndMapAreaRuleRow> AreaRulesOfNode(const SndMapNode &node);
// The exception rules meeting a condition over the rule table aliased "r", by priority.
std::vector<SndMapAreaRuleRow> AreaRulesWhere(const std::string &condition);
// The rules as the rows of the exception sheet: the 35 columns of the exception import, each kind
// filling its own columns, so that an export imports again.
std::vector<std::vector<std::string>> AreaRuleSheetRows(const std::vector<SndMapAreaRuleRow> &rules);
const std::vector<std::string> &AreaRuleSheetHeadings();

} // namespace orva
