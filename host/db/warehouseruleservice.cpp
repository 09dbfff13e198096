/*
 * Implements three warehouse-rule operations. Each validates its input, reads what it needs
 * through QueryScalar and QueryRows, and sends its writes to the DataService as one
 * semicolon-joined SQL batch. Every number that enters SQL first passes IntMember or
 * IntegerArgument and is re-printed with std::to_string, and every text goes through QuotedStr,
 * usually after CutToChars. UpdateWarehouseRule reads a JSON form field. The two server functions
 * read positional string arguments and answer in FunctionResult::texts, and
 * RegisterWarehouseFunctions binds those two by name.
 */
#include "warehouseruleservice.h"

#include "queryutil.h"

#include "core/functext.h"
#include "core/sqlquote.h"
#include "orva/error.h"
#include "core/conditionsql.h"

#include <json/json.h>

#include <algorithm>
#include <map>
#include <memory>

namespace orva::host {

namespace {

// Reads an integer member: a JSON integer, or a string that IsDecimalNumber accepts with no '.',
// parsed by stoll. A missing (null) member gives 0 only when required is false; any other kind,
// such as a float or a boolean, raises OrvaError naming the member.
long long IntMember(const Json::Value &object, const char *name, bool required = true)
{
    const Json::Value &value = object[name];
    if (value.isIntegral())
        return value.asInt64();
    if (value.isString() && IsDecimalNumber(value.asString()) && value.asString().find('.') == std::string::npos)
        return std::stoll(value.asString());
    if (value.isNull() && !required)
        return 0;
    throw OrvaError(std::string("匹配规则数据无效：") + name);
}

// A whole number from the request, its call text or the database: parsed before it can become
// part of SQL.
long long IntegerArgument(const std::string &text, const char *what)
{
    // The 12-character cap keeps the value far inside long long, so stoll cannot overflow; a '.'
    // is refused, so only whole numbers pass.
    if (!IsDecimalNumber(text) || text.find('.') != std::string::npos || text.size() > 12)
        throw OrvaError(std::string(what) + "不是整数：" + text);
    return std::stoll(text);
}

// Missing members read as empty text and integers as their decimal form, so numeric and string
// JSON both feed QuotedStr; arrays, objects, floats and booleans raise OrvaError.
std::string TextMember(const Json::Value &object, const char *name)
{
    const Json::Value &value = object[name];
    if (value.isNull())
        return std::string();
    if (value.isString())
        return value.asString();
    if (value.isIntegral())
        return std::to_string(value.asInt64());
    throw OrvaError(std::string("匹配规则数据无效：") + name);
}

} // namespace

Json::Value UpdateWarehouseRule(DataService &service, const BusinessFormFields &fields, const std::string &)
{
    const auto field = fields.find("warehouseRuleData");
    if (field == fields.end())
        throw OrvaError("缺少参数：warehouseRuleData");
    Json::Value rule;
    {
        Json::CharReaderBuilder builder;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string errors;
        // Parse errors and a non-object top level both end here; errors carries the reader's
        // message, which is empty when the JSON parsed but was not an object.
        if (!reader->parse(field->second.data(), field->second.data() + field->second.size(), &rule, &errors) ||
            !rule.isObject())
            throw OrvaError("匹配规则数据不是JSON对象：" + errors);
    }
    // All six ids are required; a missing one raises before any query runs.
    const long long billId = IntMember(rule, "billId");
    const long long templateId = IntMember(rule, "wareRuleTmpID");
    const long long warehouseId = IntMember(rule, "warehouseID");
    const long long itemType = IntMember(rule, "itemType");
    const long long blockUp = IntMember(rule, "bBlockUp");
    const long long pri = IntMember(rule, "pri");
    const std::string ruleName = TextMember(rule, "ruleName");
    const std::string summary = TextMember(rule, "summary");
    if (ruleName.empty())
        throw OrvaError("策略名称不能为空！");
    if (itemType != 0 && itemType != 1)
        throw OrvaError("匹配规则数据无效：itemType");

    // The existence checks run before the batch is built, so an unknown rule or template raises
    // before anything is deleted.
    if (QueryScalar(service, "SELECT COUNT(*) FROM g_cfg_new_warehouserule WHERE BillID = " + std::to_string(billId)) == "0")
        throw OrvaError("匹配规则不存在：" + std::to_string(billId));
    const std::string storedType = QueryScalar(
        service, "SELECT TemplateType FROM g_cfg_WarehouseRuleTemplate WHERE WareRuleTmpID = " + std::to_string(templateId));
    if (storedType.empty())
        throw OrvaError("匹配模板不存在：" + std::to_string(templateId));
    // TemplateType comes back as text and is re-parsed so it can be spliced into the next query as
    // a number.
    const long long templateType = IntegerArgument(storedType, "模板类型");

    // The templates come from the catalogue, never from the request: they are SQL.
    std::map<long long, std::string> templates;
    {
        // Maps ConditionType to its ParamSql for this template type; a later row with the same
        // ConditionType overwrites an earlier one in the map.
        Dataset kinds = QueryRows(service, "SELECT ConditionType,ParamSql FROM g_cfg_new_warehouserule_condition_info "
                                           "WHERE btype = " + std::to_string(templateType));
        for (kinds.First(); !kinds.Eof(); kinds.Next())
            templates[kinds.FieldByName("ConditionType").AsInteger()] = kinds.FieldByName("ParamSql").AsString();
    }

    const std::string bill = std::to_string(billId);
    // The batch deletes the rule's detail rows, then its condition rows, then rewrites the rule
    // row; the new conditions are appended after, so no old condition survives beside them. Any
    // non-zero bBlockUp is stored as 1.
    std::string batch = "delete from g_cfg_new_warehouserule_conditiondetail where BillID = " + bill +
                        ";delete from g_cfg_new_warehouserule_condition where BillID = " + bill +
                        ";update g_cfg_new_warehouserule set RuleName=" + QuotedStr(CutToChars(ruleName, 50)) +
                        ",ItemType=" + std::to_string(itemType) + ",Summary=" + QuotedStr(CutToChars(summary, 500)) +
                        ",bBlockUp=" + std::to_string(blockUp ? 1 : 0) + ",PRI=" + std::to_string(pri) +
                        ",WarehouseID=" + std::to_string(warehouseId) + ",WareRuleTmpID=" + std::to_string(templateId) +
                        " where BillID = " + bill + ";";

    const Json::Value &conditions = rule["warehouseMatchConditionInfoList"];
    // A missing, non-array or empty list refuses the whole update, so this path never leaves a
    // rule with zero conditions.
    if (!conditions.isArray() || conditions.empty())
        throw OrvaError("匹配条件获取失败！");
    for (const Json::Value &condition : conditions) {
        const long long type = IntMember(condition, "conditionType");
        const auto kind = templates.find(type);
        if (kind == templates.end())
            throw OrvaError("ConditionType not found！(" + std::to_string(type) + ")");
        // Only an exact 1 counts; a missing bOnly reads as 0, and 2 or -1 also give 0.
        const int only = IntMember(condition, "bOnly", false) == 1 ? 1 : 0;
        std::vector<ConditionParams> details;
        for (const Json::Value &detail : condition["warehouseMatchConditionDetailList"]) {
            ConditionParams params;
            // param1 to param7 fill the seven slots in order; a missing one becomes empty text.
            for (int i = 0; i < 7; ++i)
                params[i] = TextMember(detail, ("param" + std::to_string(i + 1)).c_str());
            // A goods-class value keeps the class's NewClassID beside it.
            if (type == 4 && params[1] == "0") {
                // Example: param1 "12" and param2 "0" on a type-4 condition make param3 the
                // NewClassID stored for ClassID 12, replacing whatever param3 the request sent.
                const long long classId = IntegerArgument(params[0], "货品类别");
                params[2] = QueryScalar(service, "SELECT NewClassID FROM g_goods_goodsclass WHERE ClassID = " +
                                                     std::to_string(classId));
            }
            details.push_back(params);
        }
        // The condition SQL is built from the catalogue's ParamSql for this type together with
        // bOnly, the type and the collected details; the request contributes only the values in
        // details.
        const std::string sql = FillConditionSql(kind->second, -1, only, static_cast<int>(type), details);
        // @orva_rec captures LAST_INSERT_ID() right after the condition insert, before the detail
        // inserts that follow could change it.
        batch += "insert into g_cfg_new_warehouserule_condition(BillID,ConditionType,ConditionSql,ConditionKey,"
                 "ConditionText,bOnly) values(" + bill + "," + std::to_string(type) + "," + QuotedStr(sql) + "," +
                 QuotedStr(TextMember(condition, "conditionKey")) + "," + QuotedStr(TextMember(condition, "conditionText")) +
                 "," + std::to_string(only) + ");set @orva_rec := LAST_INSERT_ID();";
        for (const ConditionParams &params : details) {
            batch += "insert into g_cfg_new_warehouserule_conditiondetail(OriRecID,BillID,Param1,Param2,Param3,Param4,"
                     "Param5,Param6,Param7) values(@orva_rec," + bill;
            // All seven params are written, empty ones as quoted empty text, so every detail row
            // has seven values.
            for (const std::string &param : params)
                batch += "," + QuotedStr(param);
            batch += ");";
        }
        // The condition's own RecID is known only after its insert, so any ':OriRecID' text in
        // ConditionSql is replaced here in a second step.
        batch += "update g_cfg_new_warehouserule_condition set ConditionSql = REPLACE(ConditionSql, ':OriRecID', "
                 "@orva_rec) where RecID = @orva_rec;";
    }
    // Nothing is written before this call; every check above raises with the database untouched.
    service.ExecSQL(batch, 0, 0);
    Json::Value data(Json::objectValue);
    data["billId"] = static_cast<Json::Int64>(billId);
    return data;
}

} // namespace orva::host

namespace orva::host {

namespace {

// Splits a comma list, trims spaces and drops empty entries. Example: "3, 5,,7 " gives 3, 5 and 7,
// and empty text gives an empty list. The loop runs while start <= size, so a final entry without
// a trailing comma is still read.
std::vector<std::string> ShopList(const std::string &text)
{
    std::vector<std::string> shops;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        std::string shop = text.substr(start, end - start);
        shop.erase(0, shop.find_first_not_of(' '));
        shop.erase(shop.find_last_not_of(' ') + 1);
        if (!shop.empty())
            shops.push_back(shop);
        start = end + 1;
    }
    return shops;
}

// Joins without spaces, so the stored form is normalized: 3 and 5 become "3,5".
std::string JoinShops(const std::vector<std::string> &shops)
{
    std::string text;
    for (const auto &shop : shops)
        text += (text.empty() ? "" : ",") + shop;
    return text;
}

const char *const kDefaultTemplateName = "默认模板";

} // namespace

FunctionResult UpdateWarehouseRuleTemplate(DataService &service, const ServerFunctionRegistry::Arguments &arguments)
{
    // Exactly seven arguments are required, in the order given in the call's signature.
    if (arguments.size() != 7)
        throw OrvaError("UpdateWarehouseRuleTemplate 需要7个参数（收到 " + std::to_string(arguments.size()) + " 个）");
    const long long id = IntegerArgument(arguments[0], "模板编号");
    const std::string name = arguments[1];
    const std::string remark = arguments[2];
    // An empty OrderPos or TemplateType argument counts as 0.
    const long long orderPos = IntegerArgument(arguments[3].empty() ? "0" : arguments[3], "排序");
    const long long type = IntegerArgument(arguments[5].empty() ? "0" : arguments[5], "模板类型");
    if (name.empty())
        throw OrvaError("请输入模板名称！");
    if (type != 0 && type != 1)
        throw OrvaError("模板类型无效：" + arguments[5]);
    std::vector<std::string> shops;
    // Only an exact match of the literal 不限 selects the unlimited case, and then no shop ids are
    // parsed or checked.
    const bool unlimited = arguments[4] == "不限";
    if (!unlimited) {
        shops = ShopList(arguments[4]);
        for (const auto &shop : shops)
            IntegerArgument(shop, "店铺编号");
    }
    // A name is a duplicate only when a row with another id holds it; for id 0 the <> 0 test lets
    // every existing row with that name count.
    if (QueryScalar(service, "SELECT COUNT(*) FROM g_cfg_WarehouseRuleTemplate WHERE TemplateName = " + QuotedStr(name) +
                                 " AND WareRuleTmpID <> " + std::to_string(id)) != "0")
        throw OrvaError("输入的模板名称已经存在！");

    std::string batch;
    // Only an ordinary template (type 0) claims its shops exclusively: each chosen shop is removed
    // from every other type-0 template. Example: another template holding "3,5,7" when this one
    // picks 5 is rewritten to "3,7". Templates marked 不限 are skipped.
    if (type == 0 && !shops.empty()) {
        Dataset others = QueryRows(service, "SELECT WareRuleTmpID,ShopIDs FROM g_cfg_WarehouseRuleTemplate WHERE TemplateType = 0 "
                                            "AND WareRuleTmpID <> " + std::to_string(id));
        for (others.First(); !others.Eof(); others.Next()) {
            const std::string current = others.FieldByName("ShopIDs").AsString();
            if (current == "不限")
                continue;
            std::vector<std::string> kept;
            for (const auto &shop : ShopList(current)) {
                if (std::find(shops.begin(), shops.end(), shop) == shops.end())
                    kept.push_back(shop);
            }
            const std::string joined = JoinShops(kept);
            // A row is rewritten only when the normalized list differs from the stored text, which
            // also happens when only spacing changed: "3, 7" becomes "3,7".
            if (joined != current)
                batch += "UPDATE g_cfg_WarehouseRuleTemplate SET ShopIDs = " + QuotedStr(joined) + " WHERE WareRuleTmpID = " +
                         std::to_string(others.FieldByName("WareRuleTmpID").AsInteger()) + ";";
        }
    }
    const std::string shopText = unlimited ? std::string("不限") : JoinShops(shops);
    FunctionResult result;
    // For id 0 the batch of shop removals and the insert ends with SELECT LAST_INSERT_ID(), and
    // the scalar QueryScalar returns for it becomes texts[1].
    if (id == 0) {
        batch += "INSERT INTO g_cfg_WarehouseRuleTemplate(TemplateName,ShopIDs,Remark,OrderPos,TemplateType) VALUES (" +
                 QuotedStr(CutToChars(name, 50)) + "," + QuotedStr(shopText) + "," + QuotedStr(CutToChars(remark, 200)) + "," +
                 std::to_string(orderPos) + "," + std::to_string(type) + ");SELECT LAST_INSERT_ID();";
        result.texts[1] = QueryScalar(service, batch);
    } else {
        const Dataset stored = QueryRows(service, "SELECT TemplateName FROM g_cfg_WarehouseRuleTemplate WHERE WareRuleTmpID = " +
                                                      std::to_string(id));
        // An unknown non-zero id raises here, before the shop removals gathered above are sent.
        if (stored.RecordCount() == 0)
            throw OrvaError("模板不存在：" + std::to_string(id));
        // The default template is found by its name; renamed, it would lose its place and could be deleted.
        if (stored.FieldByName("TemplateName").AsString() == kDefaultTemplateName && CutToChars(name, 50) != kDefaultTemplateName)
            throw OrvaError("默认模板不能改名！");
        // TemplateType is not part of the UPDATE, so an existing template keeps its stored type.
        batch += "UPDATE g_cfg_WarehouseRuleTemplate SET TemplateName = " + QuotedStr(CutToChars(name, 50)) + ",ShopIDs = " +
                 QuotedStr(shopText) + ",Remark = " + QuotedStr(CutToChars(remark, 200)) + ",OrderPos = " +
                 std::to_string(orderPos) + " WHERE WareRuleTmpID = " + std::to_string(id) + ";";
        service.ExecSQL(batch, 0, 0);
        result.texts[1] = std::to_string(id);
    }
    return result;
}

FunctionResult WarehouseCfgGoodsDeliveryAddrRepeatCHK(DataService &service, const ServerFunctionRegistry::Arguments &arguments)
{
    if (arguments.size() != 9)
        throw OrvaError("WarehouseCfgGoodsDeliveryAddrRepeatCHK 需要9个参数（收到 " + std::to_string(arguments.size()) + " 个）");
    // The first six arguments are parsed and re-printed, so only to_string's output reaches the
    // SQL.
    const char *names[] = {"模板编号", "仓库编号", "编号", "货品编号", "规格编号", "组合装"};
    std::vector<std::string> numbers;
    for (int i = 0; i < 6; ++i)
        numbers.push_back(std::to_string(IntegerArgument(arguments[static_cast<std::size_t>(i)], names[i])));
    const std::string &country = arguments[6];
    const std::string &province = arguments[7];
    const std::string &city = arguments[8];
    // Destinations overlap when each level is equal or one of the two leaves it open.
    auto overlap = [](const char *column, const std::string &value) {
        // Example: a stored City of '' overlaps any city, and a request with empty City overlaps
        // every stored city.
        return std::string("(a.") + column + " = '' OR " + QuotedStr(value) + " = '' OR a." + column + " = " + QuotedStr(value) + ")";
    };
    const Dataset rows = QueryRows(
        service, "SELECT DISTINCT IFNULL(w.WareHouseName, e.WarehouseID) AS WareHouseName FROM G_Cfg_WarehouseGoodsDeliveryExtra e "
                 "JOIN G_Cfg_WarehouseGoodsDeliveryAddrExtra a ON a.GDID = e.GDID LEFT JOIN G_Cfg_WareHouseList w ON "
                 "w.WareHouseID = e.WarehouseID WHERE e.WareRuleTmpID = " + numbers[0] + " AND e.GDID <> " + numbers[2] +
                 " AND e.GoodsID = " + numbers[3] + " AND e.SpecID = " + numbers[4] + " AND e.bFit = " + numbers[5] + " AND " +
                 overlap("Country", country) + " AND " + overlap("Province", province) + " AND " + overlap("City", city));
    FunctionResult result;
    Dataset copy = rows;
    std::string names_;
    // DISTINCT on the name means each warehouse name appears at most once in the joined list.
    for (copy.First(); !copy.Eof(); copy.Next())
        names_ += (names_.empty() ? "" : ",") + copy.FieldByName("WareHouseName").AsString();
    // texts[1] counts distinct warehouse names, not delivery rows; texts[2] lists those same
    // names.
    result.texts[1] = std::to_string(copy.RecordCount());
    result.texts[2] = names_;
    return result;
}

void RegisterWarehouseFunctions(ServerFunctionRegistry &registry)
{
    registry.RegisterCall("UpdateWarehouseRuleTemplate", &UpdateWarehouseRuleTemplate);
    registry.RegisterCall("WarehouseCfgGoodsDeliveryAddrRepeatCHK", &WarehouseCfgGoodsDeliveryAddrRepeatCHK);
}

} // namespace orva::host
