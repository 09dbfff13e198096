#include "warehouse/goodsdeliveryexport.h"

#include "data/dataroutines.h"
#include "orva/dataset.h"
#include "orva/error.h"

#include <xlsxwriter.h>

namespace orva {

int ExportGoodsDelivery(long long templateId, long long warehouseId, const std::string &path)
{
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
    sql += " order by e.WarehouseID,e.GDID,a.RecID";
    QueryGuard query = OpenSQL(sql);
    Dataset &data = query.dataset();

    lxw_workbook *workbook = workbook_new(path.c_str());
    if (!workbook)
        throw OrvaError("无法创建文件：" + path);
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "货品例外配送");
    const char *headings[] = {"仓库", "编号", "名称", "规格", "国家/地区", "州省", "区市", "区县"};
    const char *fields[] = {"WareHouseName", "GoodsNO", "GoodsName", "SpecName", "Country", "Province", "City", "Area"};
    for (int column = 0; column < 8; ++column)
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(column), headings[column], nullptr);
    int row = 0;
    for (data.First(); !data.Eof(); data.Next()) {
        ++row;
        for (int column = 0; column < 8; ++column)
            worksheet_write_string(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                   data.FieldByName(fields[column]).AsString().c_str(), nullptr);
    }
    if (workbook_close(workbook) != LXW_NO_ERROR)
        throw OrvaError("无法写入文件：" + path);
    return row;
}

} // namespace orva
