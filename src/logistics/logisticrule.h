#pragma once

#include <string>

namespace orva {

// What tells the two company-matching rule lists apart: the recommended-courier rules and the
// logistics-service rules share their screens, checks and writes, and differ only in tables,
// key names, the scope rows' UseType and texts.
struct LogisticRuleKind
{
    const char *table;        // the rules
    const char *keyField;     // their key
    const char *priField;     // their priority column
    const char *logTable;     // the per-rule log
    const char *logKeyField;  // the log's rule key
    int useType;              // the scope rows' UseType in g_cfg_businessidinfo
    bool services;            // matches service tags and items instead of a recommended courier
    const char *caption;      // the list's caption
    const char *editCaption;  // the editor's caption ("" = "新建" / "修改")
    const char *searchSetting; // the local setting keeping the search mode
    const char *deleteEvent;  // the handle-log text of a deletion, followed by the ids
    const char *nameKey;      // the unique key of the rule names
};

inline constexpr LogisticRuleKind kLogisticAdviseRuleKind{
    "g_cfg_logisticadviserule", "BillID", "PRi", "G_Cfg_LogisticAdviseRule_log", "BillID", 13, false,
    "推荐快递匹配物流策略", "推荐快递匹配策略", "LogisticAdviserule_Search", "删除推荐快递物流匹配策略：",
    "ux_logisticadviserule_name"};

inline constexpr LogisticRuleKind kLogisticServicesRuleKind{
    "g_cfg_logisticservicematch_info", "RecID", "PRI", "g_cfg_logisticservicematch_log", "MainRecID", 15, true,
    "物流服务/物流服务项目标签匹配物流策略", "", "LogisticServicesRule_Search",
    "删除物流服务/物流服务项目标签匹配物流策略：", "ux_logisticservicematch_name"};

// One rule as the editor holds it. The name fields carry what the operator saw (for the log).
struct LogisticRule
{
    long long id = 0; // 0 for a new rule
    std::string ruleName;
    std::string keyWords;     // recommended-courier rules
    std::string service;      // service rules: the service tags, comma-separated
    std::string serviceItems; // service rules: the service items, comma-separated
    long long logisticId = 0;
    std::string logisticName;
    std::string shopIds;      // comma-separated ids
    std::string shopNames;
    std::string warehouseIds; // comma-separated ids
    std::string warehouseNames;
    std::string remark;
    bool blockUp = false;
    long long pri = 0;
};

// The first failed save check: its message and the object name of the control to focus.
struct LogisticRuleProblem
{
    std::string message;
    std::string control;
};

} // namespace orva
