#pragma once

#include "businessservicehost.h"

namespace orva::host {

// Business-service path "/orvayun-basiccfg/cfgWarehouseRule/updateWarehouseRule": the form field
// "warehouseRuleData" holds the rule as JSON (billId, itemType, ruleName, bBlockUp, pri,
// wareRuleTmpID, summary, warehouseID, type, warehouseMatchConditionInfoList with each condition's
// warehouseMatchConditionDetailList). Stores it the way a new rule is stored: the rule row is
// updated, its conditions and values are replaced, and each condition's SQL is the kind's
// template from the catalogue filled with the new RecID, bOnly and the comparison values. One
// transaction; raises OrvaError for a bad request or an unknown rule.
Json::Value UpdateWarehouseRule(DataService &service, const BusinessFormFields &fields, const std::string &body);

// Server function "UpdateWarehouseRuleTemplate(WareRuleTmpID,TemplateName,Remark,OrderPos,ShopIDs,
// TemplateType,Operator)": creates (id 0) or updates a match template; for an ordinary template
// the selected shops are removed from every other ordinary template first. One transaction; the
// value is the template's id. Refuses a name used by another template ("输入的模板名称已经存在！").
FunctionResult UpdateWarehouseRuleTemplate(DataService &service, const ServerFunctionRegistry::Arguments &arguments);

// Server function "WarehouseCfgGoodsDeliveryAddrRepeatCHK(WareRuleTmpID,WarehouseID,GDID,GoodsID,
// SpecID,bFit,Country,Province,City)": the goods exception deliveries of the template, other than
// GDID, that send the same goods to an overlapping destination. Value: their count; third text:
// their warehouse names joined by ",".
FunctionResult WarehouseCfgGoodsDeliveryAddrRepeatCHK(DataService &service, const ServerFunctionRegistry::Arguments &arguments);

// Registers the two functions above.
void RegisterWarehouseFunctions(ServerFunctionRegistry &registry);

} // namespace orva::host
