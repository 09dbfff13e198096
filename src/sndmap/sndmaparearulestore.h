#pragma once

#include "sndmap/sndmaparearule.h"
#include "sndmap/sndmapnode.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace orva {

// An exception rule as typed: the kind, the values of its page (names, not ids) and the handling.
struct SndMapAreaRuleInput
{
    int ruleType = -1;
    std::string adr;                  // 0
    std::string dateStart, dateEnd;   // 1 'yyyy-mm-dd'; 10 'hh:nn:ss'
    std::string weight, weight2;      // 2, 8
    int goodsType = -1;               // 3
    std::string shop;                 // 4 shop name
    std::string warehouse;            // 5 warehouse name
    std::string flags;                // 6 one flag name; 9 flag names separated by ","
    std::string sign;                 // 7, 18: ">", "=" or "<"
    std::string amount;               // 7
    std::string grade;                // 11
    std::string vol, vol2;            // 12
    std::string shopType;             // 13
    std::string param1;               // 14
    std::string channel;              // 15
    std::string classes;              // 16 class names separated by ","
    std::string brand;                // 17
    std::string goodsCount;           // 18
    std::string goodsIds, skuIds;     // 19, each separated by ";"
    std::string company;              // "改用物流"
    std::string logisticArea;
    std::string remark;
    std::string priority;
    bool bGroup = false;
};

// The stored columns of a checked rule, SQL literals ready for an insert or update.
struct SndMapAreaRuleValues
{
    std::vector<std::pair<std::string, std::string>> columns; // (column, SQL value)
    std::vector<std::pair<std::string, std::string>> goods;   // type 19: (goods id, sku id)
    SndMapAreaRuleRow shown;                                  // for the "条件" text of the log
    long long pri = 0;
};

// The names an exception rule may refer to, read once (shops, warehouses, flags, member grades,
// shop categories, channels, goods classes, brands, companies), so that checking thousands of
// imported rows costs a handful of queries.
class SndMapAreaRuleLookups
{
public:
    SndMapAreaRuleLookups(); // reads every list
    std::map<std::string, std::string> shops, warehouses, flags, grades, classes; // name → id
    std::set<std::string> shopTypes, channels, brands, companies;
};

// Exception rules: the checks of the rule editor, creation on ticked nodes, editing, batch change
// of priority and combination, the single combined tick. Every write is one batch with its logs.
class SndMapAreaRuleStore
{
public:
    // The first problem of the rule in the editor's order ("" when it may go); fills values.
    static std::string Check(const SndMapAreaRuleInput &input, SndMapAreaRuleValues &values);
    static std::string Check(const SndMapAreaRuleInput &input, SndMapAreaRuleValues &values,
                             const SndMapAreaRuleLookups &lookups);

    // Creates one rule per node (all of one template): the combined-condition test runs first over
    // the nodes at the rule's priority; one batch inserts the rules, their multi-options and logs.
    // Returns the problem text ("" when written).
    static std::string Create(const std::vector<SndMapNode> &nodes, const SndMapAreaRuleInput &input,
                              const std::string &operatorName);
    static std::string Update(long long recId, const SndMapAreaRuleInput &input, const std::string &operatorName);
    static SndMapAreaRuleInput Read(long long recId);

    // Batch change of the ticked rules: a new priority ("" keeps each rule's) and/or the combined
    // switch as '是' / '否' ("" keeps it). Returns the problem text ("" when written).
    static std::string BatchChange(const std::vector<long long> &ids, const std::string &priority,
                                   const std::string &group, const std::string &operatorName);
    // Ticking or unticking the combined switch of one rule in the list.
    static std::string SetGroup(long long recId, bool on, const std::string &operatorName);
    // The combined rules among ids whose node and priority name several companies.
    static std::vector<long long> GroupConflicts(const std::vector<long long> &ids);
    static void ClearGroup(const std::vector<long long> &ids, const std::string &operatorName);

    // The log text after "新建例外处理(编号：<id>)：" / "修改例外处理(编号：<id>)：".
    static std::string LogBody(const SndMapAreaRuleValues &values, const SndMapAreaRuleInput &input);
};

} // namespace orva
