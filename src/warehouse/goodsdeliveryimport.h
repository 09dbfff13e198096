#pragma once

#include <string>

namespace orva {

class Dataset;

// The workbook layout of the goods exception delivery, the same as its export: one line per
// destination with the columns "仓库", "编号", "名称", "规格", "国家/地区", "州省", "区市", "区县".
// Lines of the same warehouse, goods item and specification make one delivery row with all their
// destinations. "名称" is for the reader only; the goods item is found by its number.
struct GoodsDeliveryImportResult
{
    int deliveries = 0;   // delivery rows written
    int destinations = 0; // destination rows written
};

// Checks every line of the sheet against the template (ordinary templates only) and writes all
// deliveries, their destinations and one log line each in one batch. Any bad line refuses the
// whole sheet: OrvaError carries one line per problem, each beginning "excel中第[<row>]行" with the
// row number as the spreadsheet shows it (the heading is row 1). Nothing is written then.
GoodsDeliveryImportResult ImportGoodsDelivery(long long templateId, const Dataset &sheet);

} // namespace orva
