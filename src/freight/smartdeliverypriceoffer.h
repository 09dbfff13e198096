#pragma once

#include "freight/freightimportsql.h"

#include <functional>
#include <string>
#include <vector>

namespace orva {

// The smart-delivery price offer ("菜鸟智选物流") of the authorised shops: the fee rules of the
// template that serves each send address, grouped by first weight and fee and continued weight
// and fee per destination, sent as "cainiao.smartdelivery.priceoffer.i.update"; the kept offer
// read back with ".query". The calls name the shop by its id only: the platform gateway adds the
// shop's session key, which never comes into the module.
class SmartDeliveryPriceOffer
{
public:
    // Sends a "Func(JsonAPIHttp,…)" text to "TB" (kind 69) and answers the reply JSON.
    using PlatformCall = std::function<std::string(const std::string &callText)>;
    using Progress = std::function<void(const std::string &)>;

    SmartDeliveryPriceOffer(FreightSql sql, PlatformCall call, Progress progress = {});
    // Over the module's CallPlatformApi.
    static PlatformCall ModuleCall();

    // The shops authorised for the price offer (g_cfg_tbnewlogistic).
    std::vector<long long> Shops() const;

    // The request JSON of each call.
    static std::string QueryRequest(long long shopId, const std::string &cpCode);
    static std::string UpdateRequest(long long shopId, const std::string &cpPriceInfoJson);

    struct QueryResult
    {
        std::string message;         // "" on success, else the reason
        std::string priceInfoList;   // JSON array of the kept offers of every shop
    };
    // "下载资费方案".
    QueryResult Query() const;
    // "上传资费方案": "上传资费方案成功！" or the reason.
    std::string Update() const;

private:
    std::string SendAddressOffer(long long warehouseId, long long logisticId, std::string &offerJson) const;

    FreightSql m_sql;
    PlatformCall m_call;
    Progress m_progress;
};

} // namespace orva
