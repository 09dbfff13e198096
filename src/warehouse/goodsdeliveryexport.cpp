/*
 * Exports a template's goods exception deliveries to a workbook: one query joins each delivery
 * with its destinations, the goods (single or combination per bFit), spec and country names, and
 * WriteWorkbook writes the rows under the import's headings using libxlsxwriter.
 */
#include "warehouse/goodsdeliveryexport.h"

#include "data/dataroutines.h"
#include "import/importheadings.h"
#include "orva/dataset.h"
#include "orva/error.h"

#include <xlsxwriter.h>

namespace orva {

int ExportGoodsDelivery(long long templateId, long long warehouseId, const std::string &path)
{
    // Each column falls back rather than being null: goods number to GoodsID, country name to its
    // code; a spec name is given only for single goods, from the spec when SpecID > 0 or from the
    // goods' own spec when it has no multiple specs.
    std::string sql =
        "select ifnull(w.WareHouseName,'') as WareHouseName,ifnull(if(e.bFit = 1,f.GoodsNO,g.GoodsNO),e.GoodsID) as GoodsNO,"
        "ifnull(if(e.bFit = 1,f.GoodsName,g.GoodsName),'') as GoodsName,case when e.bFit = 0 and e.SpecID > 0 then "
        "ifnull(s.SpecName,'') when e.bFit = 0 and ifnull(g.bMultiSpec,0) = 0 then ifnull(g.GoodsSpec,'') else '' end as SpecName,"
        "ifnull(c.ShowName,a.Country) as Country,a.Province,a.City,a.Area from G_Cfg_WarehouseGoodsDeliveryExtra e join "
        "G_Cfg_WarehouseGoodsDeliveryAddrExtra a on a.GDID = e.GDID left join G_Cfg_WareHouseList w on w.WareHouseID = "
        "e.WarehouseID left join G_Goods_GoodsList g on e.bFit = 0 and g.GoodsID = e.GoodsID left join G_Goods_GoodsListFit f "
        "on e.bFit = 1 and f.GoodsID = e.GoodsID left join G_Goods_GoodsSpec s on s.GoodsID = e.GoodsID and s.SpecID = e.SpecID "
        "left join g_cfg_countrylist c on c.Code1 = a.Country where e.WareRuleTmpID = " + std::to_string(templateId);
    if (warehouseId > 0)
        sql += " and e.WarehouseID = " + std::to_string(warehouseId);
    // Ordering by delivery then address keeps all destinations of one delivery on adjacent lines.
    sql += " order by e.WarehouseID,e.GDID,a.RecID";
    QueryGuard query = OpenSQL(sql);
    Dataset &data = query.dataset();

    const char *fields[] = {"WareHouseName", "GoodsNO", "GoodsName", "SpecName", "Country", "Province", "City", "Area"};
    std::vector<std::vector<std::string>> rows;
    for (data.First(); !data.Eof(); data.Next()) {
        std::vector<std::string> row;
        for (const char *field : fields)
            row.push_back(data.FieldByName(field).AsString());
        rows.push_back(std::move(row));
    }
    // The import's headings (import kind 57), so that an export imports again.
    WriteWorkbook(path, "货品例外配送", ImportKindHeadings(57), rows);
    return static_cast<int>(rows.size());
}

void WriteWorkbook(const std::string &path, const std::string &sheetName, const std::vector<std::string> &headings,
                   const std::vector<std::vector<std::string>> &rows)
{
    lxw_workbook *workbook = workbook_new(path.c_str());
    if (!workbook)
        throw OrvaError("无法创建文件：" + path);
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, sheetName.c_str());
    // Headings take sheet row 0, so data row r is written to sheet row r+1.
    for (std::size_t column = 0; column < headings.size(); ++column)
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(column), headings[column].c_str(), nullptr);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t column = 0; column < rows[row].size(); ++column)
            worksheet_write_string(sheet, static_cast<lxw_row_t>(row + 1), static_cast<lxw_col_t>(column),
                                   rows[row][column].c_str(), nullptr);
    }
    // workbook_close is where the file is actually written and the workbook freed, so its failure
    // is raised as the write error.
    if (workbook_close(workbook) != LXW_NO_ERROR)
        throw OrvaError("无法写入文件：" + path);
}

} // namespace orva
