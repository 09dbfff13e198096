#include "warehouseruleservice.h"

#include "queryutil.h"

#include "core/functext.h"
#include "core/sqlquote.h"
#include "orva/error.h"
#include "warehouse/conditionsql.h"

#include <json/json.h>

#include <map>
#include <memory>

namespace orva::host {

namespace {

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
        if (!reader->parse(field->second.data(), field->second.data() + field->second.size(), &rule, &errors) ||
            !rule.isObject())
            throw OrvaError("匹配规则数据不是JSON对象：" + errors);
    }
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

    if (QueryScalar(service, "SELECT COUNT(*) FROM g_cfg_new_warehouserule WHERE BillID = " + std::to_string(billId)) == "0")
        throw OrvaError("匹配规则不存在：" + std::to_string(billId));
    const std::string templateType = QueryScalar(
        service, "SELECT TemplateType FROM g_cfg_WarehouseRuleTemplate WHERE WareRuleTmpID = " + std::to_string(templateId));
    if (templateType.empty())
        throw OrvaError("匹配模板不存在：" + std::to_string(templateId));

    // The templates come from the catalogue, never from the request: they are SQL.
    std::map<long long, std::string> templates;
    {
        Dataset kinds = QueryRows(service, "SELECT ConditionType,ParamSql FROM g_cfg_new_warehouserule_condition_info "
                                           "WHERE btype = " + templateType);
        for (kinds.First(); !kinds.Eof(); kinds.Next())
            templates[kinds.FieldByName("ConditionType").AsInteger()] = kinds.FieldByName("ParamSql").AsString();
    }

    const std::string bill = std::to_string(billId);
    std::string batch = "delete from g_cfg_new_warehouserule_conditiondetail where BillID = " + bill +
                        ";delete from g_cfg_new_warehouserule_condition where BillID = " + bill +
                        ";update g_cfg_new_warehouserule set RuleName=" + QuotedStr(CutToChars(ruleName, 50)) +
                        ",ItemType=" + std::to_string(itemType) + ",Summary=" + QuotedStr(CutToChars(summary, 500)) +
                        ",bBlockUp=" + std::to_string(blockUp ? 1 : 0) + ",PRI=" + std::to_string(pri) +
                        ",WarehouseID=" + std::to_string(warehouseId) + ",WareRuleTmpID=" + std::to_string(templateId) +
                        " where BillID = " + bill + ";";

    const Json::Value &conditions = rule["warehouseMatchConditionInfoList"];
    if (!conditions.isArray() || conditions.empty())
        throw OrvaError("匹配条件获取失败！");
    for (const Json::Value &condition : conditions) {
        const long long type = IntMember(condition, "conditionType");
        const auto kind = templates.find(type);
        if (kind == templates.end())
            throw OrvaError("ConditionType not found！(" + std::to_string(type) + ")");
        const int only = IntMember(condition, "bOnly", false) == 1 ? 1 : 0;
        std::vector<ConditionParams> details;
        for (const Json::Value &detail : condition["warehouseMatchConditionDetailList"]) {
            ConditionParams params;
            for (int i = 0; i < 7; ++i)
                params[i] = TextMember(detail, ("param" + std::to_string(i + 1)).c_str());
            // A goods-class value keeps the class's NewClassID beside it.
            if (type == 4 && params[1] == "0") {
                if (!IsDecimalNumber(params[0]))
                    throw OrvaError("无效的货品类别：" + params[0]);
                params[2] = QueryScalar(service, "SELECT NewClassID FROM g_goods_goodsclass WHERE ClassID = " + params[0]);
            }
            details.push_back(params);
        }
        const std::string sql = FillConditionSql(kind->second, -1, only, static_cast<int>(type), details);
        batch += "insert into g_cfg_new_warehouserule_condition(BillID,ConditionType,ConditionSql,ConditionKey,"
                 "ConditionText,bOnly) values(" + bill + "," + std::to_string(type) + "," + QuotedStr(sql) + "," +
                 QuotedStr(TextMember(condition, "conditionKey")) + "," + QuotedStr(TextMember(condition, "conditionText")) +
                 "," + std::to_string(only) + ");set @orva_rec := LAST_INSERT_ID();";
        for (const ConditionParams &params : details) {
            batch += "insert into g_cfg_new_warehouserule_conditiondetail(OriRecID,BillID,Param1,Param2,Param3,Param4,"
                     "Param5,Param6,Param7) values(@orva_rec," + bill;
            for (const std::string &param : params)
                batch += "," + QuotedStr(param);
            batch += ");";
        }
        batch += "update g_cfg_new_warehouserule_condition set ConditionSql = REPLACE(ConditionSql, ':OriRecID', "
                 "@orva_rec) where RecID = @orva_rec;";
    }
    service.ExecSQL(batch, 0, 0);
    Json::Value data(Json::objectValue);
    data["billId"] = static_cast<Json::Int64>(billId);
    return data;
}

} // namespace orva::host
