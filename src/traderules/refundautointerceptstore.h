#pragma once

#include "traderules/refundinterceptrule.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace orva {

// The queries and batches of the refund auto-intercept strategies. A strategy, its id lists in
// g_cfg_businessidinfo and its log rows are always written in one batch, so a failing statement
// leaves all three as they were.
class RefundAutoInterceptStore
{
public:
    static constexpr int kUseTypeLogistic = 17;
    static constexpr int kUseTypeWarehouse = 18;
    static constexpr int kUseTypeShop = 19;
    static constexpr const char *kReturnStatusDict = "Service_ReturnStatus";
    static constexpr const char *kInterceptTypeDict = "RefundIntercept_Type";
    static constexpr const char *kInterceptReasonDict = "RefundIntercept_Reason";
    // The carriers whose interception the host can request.
    static constexpr std::array<const char *, 10> kInterceptCarrierCodes = {
        "ZTO", "STO", "JTSD", "JDKD", "JDDJ", "JDSY", "JDB2B", "JDChengYun", "SF", "SFKY"};

    // The list: search kind 0 = "按策略名称查询" (the name contains the keyword), else "显示全部".
    static std::string ListSql(int searchKind, const std::string &keyword);
    static std::string LogSql(long long ruleId);

    // The offered choices of the edit form (key field first, then the shown text).
    static std::string LogisticChoicesSql();   // LogisticID, Name
    static std::string ReturnStatusChoicesSql(); // DictKey, DictValue
    static std::string WarehouseChoicesSql();  // WareHouseID, WareHouseName
    static std::string ShopChoicesSql();       // ShopID, ShopName
    static std::string FlagChoicesSql();       // FlagID, FlagName (order flags)
    static std::string DictChoicesSql(const std::string &dictType); // DictKey, DictValue

    // The stored strategy with its id lists (names left empty); nullopt when it is gone.
    static std::optional<RefundInterceptRule> Load(long long recId);
    // The priority proposed for a new strategy: one above the highest, 0 for the first.
    static long long ProposedPriority();
    // Whether another strategy than exceptRecId (0: any) bears the name.
    static bool NameTaken(const std::string &name, long long exceptRecId);

    // Writes a new strategy (before = nullopt) or the changes to a stored one and returns its RecID.
    static long long Save(const RefundInterceptRule &rule, const std::optional<RefundInterceptRule> &before);
    static std::string SaveSql(const RefundInterceptRule &rule, const std::optional<RefundInterceptRule> &before,
                               const std::string &operatorName);

    // Deletes the strategies with their id lists of every kind, one log row each.
    static void Delete(const std::vector<long long> &recIds);
    static std::string DeleteSql(const std::vector<long long> &recIds, const std::string &operatorName);
    // Enables ("启用") or disables ("停用") the strategies, one log row each.
    static void SetBlockUp(const std::vector<long long> &recIds, bool blockUp);
    static std::string SetBlockUpSql(const std::vector<long long> &recIds, bool blockUp, const std::string &operatorName);
};

} // namespace orva
