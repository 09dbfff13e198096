#pragma once

#include "data/httpclient.h"
#include "freight/freightimportsql.h"

#include <functional>
#include <string>
#include <vector>

namespace orva {

class AddressTree;
class CarrierCodes;

// Where and as whom the fees are posted to the price-comparison service ("快递鸟智选物流"). The
// address, account id and key are system rules; the key signs the request and is never written to
// the log or shown.
struct KdnUploadSettings
{
    std::string url;
    std::string businessId;
    std::string appKey;
    std::string logFolder; // "<install folder>/Log/IntelliLogistic"
    HttpPostOptions http;

    static constexpr const char *kUrlRule = "KdnIntelliLogisticUrl";
    static constexpr const char *kBusinessIdRule = "KdnIntelliLogisticEBusinessID";
    static constexpr const char *kAppKeyRule = "KdnIntelliLogisticAppKey";
    // From the system rules and the host's install folder.
    static KdnUploadSettings FromSystemRules();
};

// A warehouse the fees are sent from, its address normalised.
struct KdnWarehouse
{
    long long id = 0;
    std::string name, province, city, district;
};

// The upload of one template's fee rules to the price-comparison service: the template's
// warehouses and areas checked against the area tree (nothing is posted when one fails), one
// request per warehouse with every area and company, the request and answer logged.
class KdnFreightUpload
{
public:
    using Progress = std::function<void(const std::string &)>;

    KdnFreightUpload(FreightSql sql, KdnUploadSettings settings, Progress progress = {});

    // Runs the upload; answers the text the screen shows ("物流资费上传成功！" or why not).
    std::string Upload(long long templateId);

    // The published signature: Base64 of the lower-case hex MD5 of the request data followed by
    // the key (the HTTP client URL-encodes it with the other fields).
    static std::string DataSign(const std::string &requestData, const std::string &appKey);

private:
    std::string Warehouses(long long templateId, const AddressTree &tree, std::vector<KdnWarehouse> &out);
    std::string Post(const std::string &requestData);
    void Log(const std::string &requestData, const std::string &reply, const std::string &error);

    FreightSql m_sql;
    KdnUploadSettings m_settings;
    Progress m_progress;
};

} // namespace orva
