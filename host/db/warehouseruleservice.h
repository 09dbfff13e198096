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

} // namespace orva::host
