/*
 * Posts one freight template's fee rules to the price-comparison service. Upload loads the address
 * tree and the carrier codes, collects the template's warehouses through Warehouses, then walks
 * the template's domestic areas. For each area it reads the fee rows and the supplementary rows of
 * every carrier and builds one shared Detail array. A failed check returns its message before
 * anything is posted. Upload then posts one body per warehouse through Post, which signs the
 * request with DataSign, writes it to the log through Log and reads the service's Success flag;
 * every outcome comes back as display text, not as an exception.
 */
#include "freight/kdnfreightupload.h"

#include "core/sqlquote.h"
#include "data/cfgsys.h"
#include "freight/addresscheck.h"
#include "freight/carriercode.h"
#include "freight/citylist.h"
#include "session/hostrecord.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/session.h"

#include <QCryptographicHash>
#include <QDateTime>

#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace orva {

namespace {

// Writes the JSON on one line with UTF-8 left unescaped, so Chinese names go out as they are. The
// signature is made over exactly the text that is sent.
std::string Compact(const Json::Value &value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

// Answers false on malformed text; the parser's messages are thrown away.
bool ParseJson(const std::string &text, Json::Value &out)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    return reader->parse(text.data(), text.data() + text.size(), &out, &errors);
}

std::string Rule(const char *key)
{
    const std::string value = ReadCfgSys(key);
    // A stored "-1" counts as unset and becomes empty. Post later reports an empty url, account or
    // key as missing settings.
    return value == "-1" ? std::string() : value;
}

// The template's warehouse ids as numbers ("1" is not in "11,12").
std::vector<long long> WarehouseIds(const std::string &list)
{
    std::vector<long long> ids;
    for (const std::string &part : CityList::Split(list)) {
        // Only parts made entirely of one to nine digits are kept, so stoll cannot overflow and
        // only digits reach the in-list built by Join. For example, the parts "11", "12" and "x1"
        // give 11 and 12.
        if (!part.empty() && part.size() < 10 && part.find_first_not_of("0123456789") == std::string::npos)
            ids.push_back(std::stoll(part));
    }
    return ids;
}

std::string Join(const std::vector<long long> &ids)
{
    // Joins the ids with commas and no spaces: 11 and 12 give "11,12". No ids give "", which is
    // why Warehouses checks ids.empty() before building the in-list.
    std::string text;
    for (long long id : ids)
        text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
}

} // namespace

KdnUploadSettings KdnUploadSettings::FromSystemRules()
{
    KdnUploadSettings settings;
    settings.url = Rule(kUrlRule);
    settings.businessId = Rule(kBusinessIdRule);
    settings.appKey = Rule(kAppKeyRule);
    // The log folder comes from the host's install directory, not from a system rule.
    settings.logFolder = (std::filesystem::path(HostSession().installDir) / "Log" / "IntelliLogistic").string();
    return settings;
}

KdnFreightUpload::KdnFreightUpload(FreightSql sql, KdnUploadSettings settings, Progress progress)
    : m_sql(std::move(sql)), m_settings(std::move(settings)), m_progress(std::move(progress))
{
}

std::string KdnFreightUpload::DataSign(const std::string &requestData, const std::string &appKey)
{
    // The lower-case hex digest, not the raw digest bytes, is what gets Base64-encoded: the 32 hex
    // characters become 44 Base64 characters.
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(requestData + appKey), QCryptographicHash::Md5).toHex();
    return digest.toBase64().toStdString();
}

// Fills out with the warehouses whose address passes the tree check and answers "" on success, or
// otherwise a message to show. If any warehouse has a bad address, the whole call fails, and the
// message lists each such warehouse as id:name on its own line.
std::string KdnFreightUpload::Warehouses(long long templateId, const AddressTree &tree, std::vector<KdnWarehouse> &out)
{
    Dataset rows;
    try {
        Dataset tmpl = m_sql.read("select WareHouseIDs from g_cfg_logisticfeeTemplate where LogFTmplID = " +
                                  std::to_string(templateId));
        // A missing template row is treated like a template bound to no warehouse.
        const std::vector<long long> ids = tmpl.IsEmpty() ? std::vector<long long>()
                                                          : WarehouseIds(tmpl.FieldByName("WareHouseIDs").AsString());
        // A template bound to no warehouse (the default one) serves every enabled warehouse.
        rows = ids.empty() ? m_sql.read("select WarehouseID,WareHouseName, province,city,town from g_cfg_warehouselist "
                                        "where bBlockUp = 0")
                           : m_sql.read("select WarehouseID,WareHouseName, province,city,town from g_cfg_warehouselist "
                                        "where WareHouseID in(" + Join(ids) + ")");
    } catch (const std::exception &) {
        // Any read failure gives this one message; the exception's text is dropped.
        return "仓库获取失败！";
    }
    if (rows.IsEmpty())
        return "仓库获取为空！";
    std::string wrong;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        KdnWarehouse warehouse;
        warehouse.id = rows.FieldByName("WarehouseID").AsInteger();
        warehouse.name = rows.FieldByName("WareHouseName").AsString();
        warehouse.province = rows.FieldByName("province").AsString();
        warehouse.city = rows.FieldByName("city").AsString();
        warehouse.district = rows.FieldByName("town").AsString();
        // CheckAddress answers "1" for a known address; any other answer means the warehouse's
        // address must be set.
        if (tree.CheckAddress(warehouse.province, warehouse.city, warehouse.district) != "1")
            wrong += "\n" + std::to_string(warehouse.id) + ":" + warehouse.name;
        else
            out.push_back(warehouse);
    }
    if (!wrong.empty())
        return "请到仓库目录设置下列仓库的地址信息：" + wrong;
    return std::string();
}

std::string KdnFreightUpload::Upload(long long templateId)
{
    // When a progress callback is given, it is called twice: once before the data is gathered and
    // once before the posting starts.
    if (m_progress)
        m_progress("正在解析数据，请稍候");
    Json::Value details(Json::arrayValue);
    std::vector<KdnWarehouse> warehouses;
    try {
        // The address tree and the carrier codes are loaded once and reused for every warehouse,
        // area and rule row.
        const AddressTree tree = AddressTree::Load(m_sql);
        const std::string problem = Warehouses(templateId, tree, warehouses);
        if (!problem.empty())
            return problem;
        const CarrierCodes codes = CarrierCodes::Load(m_sql);

        Dataset areas = m_sql.read("select * from G_Cfg_LogisticFeeArea where LogFTmplID = " + std::to_string(templateId) +
                                   " order by AreaID");
        if (areas.IsEmpty())
            return "物流资费信息为空！请在物流资费的州省中设置。";
        for (areas.First(); !areas.Eof(); areas.Next()) {
            if (!areas.FieldByName("Country").AsString().empty())
                continue; // the service prices domestic destinations only
            // The numeric area id is turned into text once and spliced into both rule queries
            // below.
            const std::string areaId = std::to_string(areas.FieldByName("AreaID").AsInteger());
            std::string province = areas.FieldByName("Province").AsString();
            std::string treeProvince;
            // The area's province is checked against the tree, and the tree's matching name is
            // written to treeProvince for the city checks. Any answer other than "1" stops the
            // whole upload.
            std::string verdict = NormaliseProvince(tree.Provinces(), province, &treeProvince);
            if (verdict != "1")
                return verdict + "请在物流资费的州省中设置。";
            std::vector<std::string> cities = CityList::Split(areas.FieldByName("byName").AsString());
            for (std::string &city : cities) {
                verdict = tree.CheckAreaCity(treeProvince, city);
                if (verdict != "1")
                    return verdict + "请在物流资费的州省中设置。";
            }
            // An area with no cities still gets one detail per rule, with an empty ReceiveCity. An
            // area listing two cities gets two details per rule.
            if (cities.empty())
                cities.push_back(std::string());

            // The union gives one row per fee row (shippingtype 0, its weights and fees) plus one
            // row per carrier that has supplementary rows (shippingtype 1, zero base fees, RecID
            // the lowest in the group).
            Dataset rules = m_sql.read(
                "select 0 shippingtype,a.RecID,a.LogisticID,a.Weight1,a.Fee,a.Weight2,a.Fee2,b.Name,b.LogisticCode,"
                "IFNULL(c.LogisticName,'') LogisticNameG,b.LogisticType from G_Cfg_LogisticFee a "
                "join G_Cfg_LogisticList b on b.LogisticID = a.LogisticID "
                "left join G_Sys_GlobalLogistic c on c.LogisticCode = b.LogisticCode where a.AreaID = " + areaId +
                " union all "
                "select 1 shippingtype,min(a.RecID),a.LogisticID,0,0,0,0,b.Name,b.LogisticCode,"
                "IFNULL(c.LogisticName,'') LogisticNameG,b.LogisticType from G_Cfg_LogisticFeeExtra a "
                "join G_Cfg_LogisticList b on b.LogisticID = a.LogisticID "
                "left join G_Sys_GlobalLogistic c on c.LogisticCode = b.LogisticCode where a.AreaID = " + areaId +
                " group by a.AreaID,a.LogisticID,b.Name,b.LogisticCode,c.LogisticName,b.LogisticType");
            if (rules.IsEmpty())
                return "资费标准为空！请在物流资费中设置";
            for (rules.First(); !rules.Eof(); rules.Next()) {
                const std::string company = rules.FieldByName("Name").AsString();
                const std::string platformName = rules.FieldByName("LogisticNameG").AsString();
                // Each carrier needs a mapped platform name, and that name needs a code; either
                // failure stops the upload and names the carrier.
                if (platformName.empty())
                    return company + ",需要在合作物流公司中设置对应物流公司！";
                const std::string code = codes.CodeByName(platformName);
                if (code == "-1")
                    return company + ":对应的物流公司编码有误，需要在合作物流公司中重新设置对应物流公司！";
                const int shippingType = static_cast<int>(rules.FieldByName("shippingtype").AsInteger());
                Json::Value expense(Json::objectValue);
                expense["FirstWeight"] = rules.FieldByName("Weight1").AsFloat();
                expense["FirstFee"] = rules.FieldByName("Fee").AsFloat();
                expense["AdditionalWeight"] = rules.FieldByName("Weight2").AsFloat();
                expense["AdditionalFee"] = rules.FieldByName("Fee2").AsFloat();
                Json::Value intervals(Json::arrayValue);
                // Only supplementary rows carry weight intervals, read for this area and carrier
                // in ascending start weight; fee rows send an empty IntervalList.
                if (shippingType == 1) {
                    Dataset extras = m_sql.read("select Weight1,Weight2,Fee from g_cfg_logisticfeeextra where AreaID = " +
                                                areaId + " and LogisticID = " +
                                                std::to_string(rules.FieldByName("LogisticID").AsInteger()) +
                                                " order by Weight1");
                    for (extras.First(); !extras.Eof(); extras.Next()) {
                        Json::Value interval(Json::objectValue);
                        interval["StartWeight"] = extras.FieldByName("Weight1").AsFloat();
                        interval["EndWeight"] = extras.FieldByName("Weight2").AsFloat();
                        interval["Fee"] = extras.FieldByName("Fee").AsFloat();
                        intervals.append(interval);
                    }
                }
                expense["IntervalList"] = intervals;
                // The same expense object is copied into one detail for each city.
                for (const std::string &city : cities) {
                    Json::Value detail(Json::objectValue);
                    detail["ShipperCode"] = code;
                    detail["ReceiveProvince"] = province;
                    detail["ReceiveCity"] = city;
                    detail["ReceiveExpArea"] = "";
                    detail["ShippingType"] = shippingType;
                    detail["ExpenseTemplate"] = expense;
                    details.append(detail);
                }
            }
        }
    } catch (const std::exception &) {
        return "物流资费获取失败！";
    }

    if (m_progress)
        m_progress("正在上传数据，请稍候");
    // Every warehouse sends the same Detail array and differs only in its send address. A failure
    // stops the later warehouses, but the earlier ones have already been posted.
    for (const KdnWarehouse &warehouse : warehouses) {
        Json::Value body(Json::objectValue);
        body["MemberID"] = m_settings.businessId;
        body["WarehouseID"] = std::to_string(warehouse.id);
        body["SendProvince"] = warehouse.province;
        body["SendCity"] = warehouse.city;
        body["SendExpArea"] = warehouse.district;
        body["Detail"] = details;
        const std::string problem = Post(Compact(body));
        if (!problem.empty())
            return problem;
    }
    return "物流资费上传成功！";
}

// Answers "" on success. A missing url, account or key stops the call before any request is sent
// or logged.
std::string KdnFreightUpload::Post(const std::string &requestData)
{
    if (m_settings.url.empty() || m_settings.businessId.empty() || m_settings.appKey.empty())
        return "请先在系统设置中填写快递鸟智选物流的接口地址、商户ID和密钥！";
    // The signature is made over requestData exactly as it appears in the RequestData field;
    // changing one without the other makes them disagree.
    const std::vector<std::string> fields = {
        "RequestData=" + requestData,
        "EBusinessID=" + m_settings.businessId,
        "RequestType=2004",
        "DataSign=" + DataSign(requestData, m_settings.appKey),
        "DataType=2",
    };
    std::string error;
    const std::string reply = HttpPostForm(m_settings.url, fields, "application/x-www-form-urlencoded", error,
                                           m_settings.http);
    Log(requestData, reply, error);
    // An empty reply with no error text, or with the client's empty-data text, gives a generic
    // empty-result message; otherwise the client's error text is shown.
    if (reply.empty())
        return error.empty() || error == "返回数据为空" ? std::string("返回结果为空！") : error;
    Json::Value answer;
    // A reply that is not a JSON object is shown raw. A missing Success counts as failure and
    // shows Reason, or nothing after the prefix when Reason is absent.
    if (!ParseJson(reply, answer) || !answer.isObject())
        return "上传运费模板失败！" + reply;
    if (!answer.get("Success", false).asBool())
        return "上传运费模板失败！" + answer.get("Reason", "").asString();
    return std::string();
}

// Appends to one file per day, named by yyyyMMdd, so all uploads on the same day share a file.
// create_directories errors are ignored, and the open check below catches a folder that is still
// missing.
void KdnFreightUpload::Log(const std::string &requestData, const std::string &reply, const std::string &error)
{
    if (m_settings.logFolder.empty())
        return;
    std::error_code failure;
    std::filesystem::create_directories(m_settings.logFolder, failure);
    const QDateTime now = QDateTime::currentDateTime();
    const std::string file = (std::filesystem::path(m_settings.logFolder) /
                              ("KdnFreight_" + now.toString("yyyyMMdd").toStdString() + ".txt"))
                                 .string();
    std::ofstream out(file, std::ios::app);
    if (!out)
        return; // a log that cannot be written does not stop the upload
    // The key and the signature made from it stay out of the log.
    out << now.toString("yyyy-MM-dd hh:mm:ss").toStdString() << " 请求：" << m_settings.url << "\n"
        << "EBusinessID=" << m_settings.businessId << "&RequestType=2004&DataType=2\n"
        << "RequestData=" << requestData << "\n"
        << "返回：" << reply << (error.empty() ? "" : "\n错误：" + error) << "\n\n";
}

} // namespace orva
