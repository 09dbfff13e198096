#pragma once

#include <string>
#include <vector>

namespace orva {

// Writes the goods exception deliveries of a template (of one warehouse when warehouseId > 0)
// to an .xlsx workbook: "仓库", "编号", "名称", "规格", "国家/地区", "州省", "区市", "区县", one line
// per destination. Returns the number of lines. Raises OrvaError when the file cannot be written.
int ExportGoodsDelivery(long long templateId, long long warehouseId, const std::string &path);

// Writes one sheet: the headings, then the rows, all as text. Raises OrvaError.
void WriteWorkbook(const std::string &path, const std::string &sheetName, const std::vector<std::string> &headings,
                   const std::vector<std::vector<std::string>> &rows);

} // namespace orva
