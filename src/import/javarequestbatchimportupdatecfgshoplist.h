#pragma once

#include "data/businessservice.h"

#include <json/value.h>

namespace orva {

// The business-service request updating shops from workbook lines: the form field "importData"
// holds {"list":[{"row":<excel row>,"<column>":"<value>",…},…]} with the non-empty cells only.
class TJavaRequestbatchImportUpdateCfgShopList final : public TBaseJavaOpenRequest
{
public:
    explicit TJavaRequestbatchImportUpdateCfgShopList(Json::Value rows) : m_rows(std::move(rows)) {}
    std::string Path() const override { return "/orvayun-basiccfg/cfgShopList/batchImportUpdateCfgShopList"; }

protected:
    std::string FieldName() const override { return "importData"; }
    Json::Value Data() const override;

private:
    Json::Value m_rows;
};

} // namespace orva
