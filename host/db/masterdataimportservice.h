#pragma once

#include "businessservicehost.h"

namespace orva::host {

// The business-service paths that update shops and warehouses from workbook lines. The form
// field "importData" holds {"list":[{"row":n,"ShopName"/"WareHouseName":…,<column>:…},…]}. Every
// known row is updated in one transaction; "data" lists the rows that could not be ({"row","msg"}).
// Only the contact columns and the remark are written: any other member (authorisation keys such
// as SessionKey, AppKey, appsecret) is ignored.
Json::Value BatchImportUpdateCfgShopList(DataService &service, const BusinessFormFields &fields, const std::string &body);
Json::Value BatchImportUpdateCfgWarehouseList(DataService &service, const BusinessFormFields &fields, const std::string &body);

void RegisterMasterDataImportPaths();

} // namespace orva::host
