#pragma once

#include <map>
#include <string>
#include <vector>

namespace orva {

// The kinds of status check a strategy is made for, by the number stored nowhere but in the
// choice of setting names.
enum class StatusChkKind { AddressChange = 0, Refund = 1, Shipped = 2 };
inline constexpr int kStatusChkKindCount = 3;

// One setting of a strategy: a G_Cfg_Sys row "<platform key><name>". Check nodes come first, in
// the order of their boxes, then the handling.
struct StatusChkSetting
{
    enum class Role { Node, Switch, Flag };
    const char *name;    // the key's tail, e.g. "bTBStatusCHK1"
    const char *input;   // the box's caption on the editor
    const char *shown;   // the name in the list's texts
    Role role;
    const char *control; // object name of the editor's box
};

// A platform type of the dictionary tb_status_chk (key 0 is the default strategy "默认").
struct StatusChkPlatform
{
    long long key = 0;
    std::string name;
};

// Stored values of one strategy, by setting name.
using StatusChkValues = std::map<std::string, std::string>;

// One strategy as listed: a kind and a platform with the values stored for it.
struct StatusChkStrategy
{
    StatusChkKind kind = StatusChkKind::Refund;
    long long platformKey = 0;
    std::string platformName;
    StatusChkValues values;
};

// The status-check strategies in G_Cfg_Sys, their platform types, the order flags they may set
// and their log. Every write is one batch (all platforms, all log rows) followed by a refresh of
// the host's cached G_Cfg_Sys, so the host's checks see a strategy whole or not at all.
class TradeStatusChkStore
{
public:
    static const std::vector<StatusChkSetting> &Settings(StatusChkKind kind);
    static const char *KindName(StatusChkKind kind); // "地址变更检测", "退款状态检测", "发货状态检测"
    static StatusChkKind KindFromNumber(int number);  // raises on a number out of range

    // The platform types offered for the kind, "0=默认" first, then by key.
    static std::vector<StatusChkPlatform> Platforms(StatusChkKind kind);
    // Every platform type of the dictionary with "默认", for names and the list's filter.
    static std::vector<StatusChkPlatform> AllPlatforms();
    // The dictionary condition of the platforms a kind may be checked on.
    static std::string PlatformCondition(StatusChkKind kind);

    // The order flags a strategy may set (flag id → name): active named flags of type 2.
    static std::map<long long, std::string> TradeFlags();

    // The list's texts: " 检测节点(,<node>,…)" and " 处理方式(,<handling>,…)". A flag id that names
    // no flag of `flags` shows as "自动标记(无效标记)".
    static std::string NodeText(StatusChkKind kind, const StatusChkValues &values);
    static std::string HandlingText(StatusChkKind kind, const StatusChkValues &values,
                                    const std::map<long long, std::string> &flags);
    static bool HasNode(StatusChkKind kind, const StatusChkValues &values);

    // Reads every strategy from G_Cfg_Sys, by kind and platform key. Stored values are kept as
    // stored. A key without platform prefix belongs to the default strategy unless the same
    // setting is stored under the prefix "0".
    static std::vector<StatusChkStrategy> Load();
    // The grouping of Load over rows of (CfgKey, CfgValue); platform names from `platforms`.
    static std::vector<StatusChkStrategy> Group(const std::vector<std::pair<std::string, std::string>> &rows,
                                                const std::vector<StatusChkPlatform> &platforms);
    static std::string LoadSql();

    // Writes the kind's settings for every platform and one log row per platform, as one batch.
    // Values missing from `values` are written as "0".
    static void Save(StatusChkKind kind, const std::vector<StatusChkPlatform> &platforms, const StatusChkValues &values);
    static std::string SaveSql(StatusChkKind kind, const std::vector<StatusChkPlatform> &platforms,
                               const StatusChkValues &values, const std::map<long long, std::string> &flags);

    // Deletes the strategies' settings with one log row each, as one batch.
    static void Delete(const std::vector<StatusChkStrategy> &strategies);
    static std::string DeleteSql(const std::vector<StatusChkStrategy> &strategies);

    // The log tab's rows, newest first.
    static std::string LogSql();

    static void RefreshCache();
};

} // namespace orva
