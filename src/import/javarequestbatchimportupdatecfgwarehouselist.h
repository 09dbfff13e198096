#pragma once

#include "data/businessservice.h"

#include <json/value.h>

namespace orva {

// The business-service request updating warehouses from workbook lines: the form field "importData"
// holds {"list":[{"row":<excel row>,"<column>":"<value>",…},…]} with the non-empty cells only.
class TJavaRequestbatchImportUpdateCfgWarehouseList final : public TBaseJavaOpenRequest
{
public:
    explicit TJavaRequestbatchImportUpdateCfgWarehouseList(Json::Value rows) : m_rows(std::move(rows)) {}
    std::string Path() const override { return "/orvayun-basiccfg/WarehouseList/batchImportUpdateCfgWarehouseList"; }

protected:
    std::string FieldName() const override { return "importData"; }
    Json::Value Data() const override;

private:
    Json::Value m_rows;
};

} // namespace orva
