/*
 * Builds the smart-delivery price offers, sends them through the platform API and queries them
 * back. Update reads each configured shop, send address and carrier, and turns the fee rules of
 * the template serving that warehouse into an offer list through SendAddressOffer. It collects one
 * update request per row and sends them only after all rows are built. Query sends one query per
 * authorised shop from Shops and joins every returned offer into one JSON array. Every request
 * passes through JsonCall and then m_call, which ModuleCall binds to the platform API; Refusal
 * decides whether a reply failed.
 */
#include "freight/smartdeliverypriceoffer.h"

#include "data/platformapi.h"
#include "freight/citylist.h"
#include "orva/dataset.h"
#include "orva/error.h"

#include <json/json.h>

#include <memory>

namespace orva {

namespace {

// These method names go into the request's method field. The query reply is read back under a key
// built from kQuery with dots turned into underscores and "_response" appended.
const char kUpdate[] = "cainiao.smartdelivery.priceoffer.i.update";
const char kQuery[] = "cainiao.smartdelivery.priceoffer.i.query";

// One-line JSON with UTF-8 text left unescaped.
std::string Compact(const Json::Value &value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

bool ParseJson(const std::string &text, Json::Value &out)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    return reader->parse(text.data(), text.data() + text.size(), &out, &errors);
}

// The platform's or the gateway's refusal in a reply; "" when there is none.
std::string Refusal(const Json::Value &reply)
{
    // Text that is not an object counts as a parse failure. An error_response gives msg, plus
    // "：sub_msg" when sub_msg is present. Otherwise a code other than "10000" gives msg. A reply
    // with neither counts as success.
    if (!reply.isObject())
        return "解析失败";
    if (reply.isMember("error_response")) {
        const Json::Value &error = reply["error_response"];
        const std::string sub = error.get("sub_msg", "").asString();
        return error.get("msg", "").asString() + (sub.empty() ? "" : "：" + sub);
    }
    if (reply.isMember("code") && reply["code"].asString() != "10000")
        return reply.get("msg", "").asString();
    return std::string();
}

std::string JsonCall(const std::string &request)
{
    // Both Query and Update pass every request through JsonApiHttpText before it reaches m_call.
    return JsonApiHttpText(0, request, 2, "");
}

// The template serving a warehouse: the one listing it (ids compared as numbers), else the
// default template.
long long TemplateOf(const FreightSql &sql, long long warehouseId)
{
    // The first template whose id list holds the warehouse id wins, in the order the rows arrive.
    // Otherwise the last template named 默认模板 is used, and 0 when there is none.
    Dataset templates = sql.read("select LogFTmplID,WareHouseIDs,TemplateName from g_cfg_logisticfeeTemplate");
    long long fallback = 0;
    const std::string wanted = std::to_string(warehouseId);
    for (templates.First(); !templates.Eof(); templates.Next()) {
        for (const std::string &id : CityList::Split(templates.FieldByName("WareHouseIDs").AsString()))
            if (id == wanted)
                return templates.FieldByName("LogFTmplID").AsInteger();
        if (templates.FieldByName("TemplateName").AsString() == "默认模板")
            fallback = templates.FieldByName("LogFTmplID").AsInteger();
    }
    return fallback;
}

} // namespace

SmartDeliveryPriceOffer::SmartDeliveryPriceOffer(FreightSql sql, PlatformCall call, Progress progress)
    : m_sql(std::move(sql)), m_call(std::move(call)), m_progress(std::move(progress))
{
}

SmartDeliveryPriceOffer::PlatformCall SmartDeliveryPriceOffer::ModuleCall()
{
    return [](const std::string &text) { return CallPlatformApi("TB", 69, text); };
}

std::vector<long long> SmartDeliveryPriceOffer::Shops() const
{
    // Only shops that appear in both the logistics table and the shop list are returned, each
    // once, in ascending ShopID.
    Dataset rows = m_sql.read("select distinct a.ShopID,b.Userid from g_cfg_tbnewlogistic a join g_cfg_shoplist b "
                              "on(a.ShopID=b.shopid) order by a.ShopID");
    std::vector<long long> shops;
    for (rows.First(); !rows.Eof(); rows.Next())
        shops.push_back(rows.FieldByName("ShopID").AsInteger());
    return shops;
}

std::string SmartDeliveryPriceOffer::QueryRequest(long long shopId, const std::string &cpCode)
{
    Json::Value request(Json::objectValue);
    request["method"] = kQuery;
    request["format"] = "json";
    request["shop_id"] = std::to_string(shopId);
    Json::Value query(Json::objectValue);
    // An empty cpCode leaves query_cp_price_info_request as an empty object; Query always passes
    // an empty cpCode.
    if (!cpCode.empty())
        query["cp_code"] = cpCode;
    request["query_cp_price_info_request"] = query;
    return Compact(request);
}

std::string SmartDeliveryPriceOffer::UpdateRequest(long long shopId, const std::string &cpPriceInfoJson)
{
    Json::Value request(Json::objectValue);
    request["method"] = kUpdate;
    request["format"] = "json";
    request["shop_id"] = std::to_string(shopId);
    Json::Value info;
    // The offer text is embedded as a JSON value, not as a string. Text that is not JSON throws
    // OrvaError, which Update's catch turns into a message.
    if (!ParseJson(cpPriceInfoJson, info))
        throw OrvaError("报价不是JSON：" + cpPriceInfoJson);
    request["cp_price_info"] = info;
    return Compact(request);
}

SmartDeliveryPriceOffer::QueryResult SmartDeliveryPriceOffer::Query() const
{
    // Any failure returns with message set and priceInfoList empty, so offers from shops that
    // already answered are dropped.
    QueryResult result;
    Json::Value all(Json::arrayValue);
    try {
        const std::vector<long long> shops = Shops();
        if (shops.empty()) {
            result.message = "请先在智选物流中设置授权店铺！";
            return result;
        }
        for (long long shop : shops) {
            Json::Value reply;
            if (!ParseJson(m_call(JsonCall(QueryRequest(shop, std::string()))), reply)) {
                result.message = "解析失败";
                return result;
            }
            const std::string refusal = Refusal(reply);
            if (!refusal.empty()) {
                result.message = "下载资费方案失败！" + refusal;
                return result;
            }
            // Offers are appended shop by shop into one flat array: two shops with 2 and 3 offers
            // give 5 elements. A reply without the list adds nothing.
            for (const Json::Value &offer :
                 reply["cainiao_smartdelivery_priceoffer_i_query_response"]["cp_price_info_list"])
                all.append(offer);
        }
    } catch (const std::exception &error) {
        result.message = "下载资费方案失败！" + std::string(error.what());
        return result;
    }
    result.priceInfoList = Compact(all);
    return result;
}

std::string SmartDeliveryPriceOffer::SendAddressOffer(long long warehouseId, long long logisticId,
                                                      std::string &offerJson) const
{
    // Answers "" and fills offerJson, or otherwise a message and leaves offerJson unchanged. Only
    // domestic areas (empty Country) that this carrier prices in the warehouse's template are
    // offered, one entry per area.
    const long long templateId = TemplateOf(m_sql, warehouseId);
    const std::string company = std::to_string(logisticId);
    Dataset areas = m_sql.read("select a.AreaID,c.province,c.byname from g_cfg_logisticfee a join G_Cfg_LogisticFeeArea c "
                               "on c.AreaID = a.AreaID where c.LogFTmplID = " + std::to_string(templateId) +
                               " and a.LogisticID = " + company +
                               " and c.Country = '' group by a.AreaID,c.province,c.byname order by a.AreaID");
    Json::Value list(Json::arrayValue);
    for (areas.First(); !areas.Eof(); areas.Next()) {
        Json::Value area(Json::objectValue);
        area["province"] = areas.FieldByName("province").AsString();
        Json::Value cities(Json::arrayValue);
        for (const std::string &city : CityList::Split(areas.FieldByName("byname").AsString()))
            cities.append(city);
        area["city_list"] = cities;
        Dataset prices = m_sql.read("select a.Weight1,a.fee,a.Weight2,a.fee2 from g_cfg_logisticfee a where a.AreaID = " +
                                    std::to_string(areas.FieldByName("AreaID").AsInteger()) + " and a.LogisticID = " +
                                    company + " group by a.Weight1,a.fee,a.Weight2,a.fee2 order by a.Weight1,a.fee");
        Json::Value rules(Json::arrayValue);
        double cost = 0;
        for (prices.First(); !prices.Eof(); prices.Next()) {
            Json::Value rule(Json::objectValue);
            rule["first_measure_weight"] = prices.FieldByName("Weight1").AsFloat();
            rule["first_measure_price"] = prices.FieldByName("fee").AsFloat();
            rule["continus_measure_weight"] = prices.FieldByName("Weight2").AsFloat();
            rule["continus_measure_price"] = prices.FieldByName("fee2").AsFloat();
            // cost_price is the lowest first fee across the area's rows. The first row sets it and
            // later rows can only lower it: fees 8, 6 and 7 end at 6. An area with no price rows
            // keeps 0.
            if (rules.empty() || prices.FieldByName("fee").AsFloat() < cost)
                cost = prices.FieldByName("fee").AsFloat();
            rules.append(rule);
        }
        Json::Value entry(Json::objectValue);
        entry["receive_area"] = area;
        entry["price_rule_list"] = rules;
        entry["cost_price"] = cost;
        list.append(entry);
    }
    if (list.empty())
        return "资费标准为空！请在物流资费中设置";
    offerJson = Compact(list);
    return std::string();
}

std::string SmartDeliveryPriceOffer::Update() const
{
    if (m_progress)
        m_progress("正在解析数据，请稍候");
    // Every request is built before any is sent, so a data problem sends nothing. A refusal during
    // sending leaves the earlier shops already updated.
    std::vector<std::pair<long long, std::string>> requests; // shop, request
    try {
        // The joins keep only rows whose shop is in both the shop list and the logistics table.
        // Rows come ordered by shop, then by carrier record.
        Dataset carriers = m_sql.read(
            "select c.ShopID,c.Province,c.City,c.Area,c.Town,c.AddressDetail,c.WarehouseID,a.CPCode,a.LogisticID "
            "from g_cfg_smartdeliverycp a join g_cfg_SmartDeliveryList c on c.SmartDeliveryID = a.SmartDeliveryID "
            "join g_cfg_shoplist b on b.ShopID = c.ShopID join g_cfg_tbnewlogistic t on t.ShopID = c.ShopID "
            "order by c.ShopID,a.RecID");
        if (carriers.IsEmpty())
            return "请先在智选物流中设置授权店铺的发货地址和物流公司！";
        for (carriers.First(); !carriers.Eof(); carriers.Next()) {
            std::string offers;
            const std::string problem = SendAddressOffer(carriers.FieldByName("WarehouseID").AsInteger(),
                                                         carriers.FieldByName("LogisticID").AsInteger(), offers);
            if (!problem.empty())
                return carriers.FieldByName("CPCode").AsString() + "：" + problem;
            Json::Value info(Json::objectValue);
            info["cp_code"] = carriers.FieldByName("CPCode").AsString();
            Json::Value send(Json::objectValue);
            send["province"] = carriers.FieldByName("Province").AsString();
            send["city"] = carriers.FieldByName("City").AsString();
            send["district"] = carriers.FieldByName("Area").AsString();
            send["town"] = carriers.FieldByName("Town").AsString();
            send["detail"] = carriers.FieldByName("AddressDetail").AsString();
            info["send_address"] = send;
            Json::Value list;
            // The offer text from SendAddressOffer is parsed back so it nests as an array inside
            // info.
            ParseJson(offers, list);
            info["price_offer_list"] = list;
            const long long shop = carriers.FieldByName("ShopID").AsInteger();
            // UpdateRequest parses info's compact text again and wraps it in the request for this
            // row's shop.
            requests.emplace_back(shop, UpdateRequest(shop, Compact(info)));
        }
    } catch (const std::exception &error) {
        return "物流资费获取失败！" + std::string(error.what());
    }
    if (m_progress)
        m_progress("正在上传数据，请稍候");
    for (const auto &[shop, request] : requests) {
        Json::Value reply;
        try {
            // A transport exception or an unparseable reply stops the loop with a message, and so
            // does any refusal; later requests are not sent.
            if (!ParseJson(m_call(JsonCall(request)), reply))
                return "上传资费方案失败！解析失败";
        } catch (const std::exception &error) {
            return "上传资费方案失败！" + std::string(error.what());
        }
        const std::string refusal = Refusal(reply);
        if (!refusal.empty())
            return "上传资费方案失败！" + refusal;
    }
    return "上传资费方案成功！";
}

} // namespace orva
