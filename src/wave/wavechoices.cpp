/*
 * Builds the SQL text behind each multi-check box of the wave editors, plus the check limit for
 * goods classes. Each query lists the key column first and the shown column second, which matches
 * the key and text field names the boxes are created with. The aisle, shelf and area queries
 * narrow to the chosen warehouses through one shared restriction clause.
 */
#include "wave/wavechoices.h"

#include "controls/qmtypes.h"
#include "core/sqlquote.h"
#include "data/cfgsys.h"
#include "wave/wavefiltersql.h"

#include <algorithm>

namespace orva::wavechoices {

namespace {

// " and WareHouseID in (…)" for the chosen warehouses (ids parsed as numbers), "" when none.
std::string WarehouseRestriction(const std::string &warehouseIds)
{
    // The ids come from the comma-joined keys of the warehouse box. With no warehouse checked the
    // list is empty, so no clause is added and rows of every warehouse are offered.
    const std::vector<long long> ids = WaveIds(warehouseIds);
    return ids.empty() ? std::string() : " and WareHouseID in (" + WaveIdList(ids) + ")";
}

} // namespace

std::string Warehouses()
{
    return "select WareHouseID,WareHouseName from g_cfg_warehouselist where bBlockUp = 0 order by OrderPos,WareHouseID";
}

std::string ShopTypes()
{
    return "select ShopType from g_cfg_shoplist where bBlockUp = 0 and ifnull(ShopType,'')<>'' GROUP BY shoptype "
           "order by shoptype DESC";
}

std::string Shops(const std::vector<std::string> &shopTypes)
{
    std::string sql = "select ShopID,ShopName from g_cfg_shoplist where bBlockUp = 0";
    // An empty type list adds no restriction, so every unblocked shop is offered. Each type is
    // quoted on its own, so {"A","B"} gives " and ShopType in(" followed by the two quoted values
    // and ")".
    if (!shopTypes.empty()) {
        std::string list;
        for (const std::string &type : shopTypes)
            list += (list.empty() ? "" : ",") + QuotedStr(type);
        sql += " and ShopType in(" + list + ")";
    }
    return sql + " order by OrderPos,ShopID";
}

std::string Logistics()
{
    return "select LogisticID,Name from G_Cfg_LogisticList where bBlockUp = 0 order by OrderPos,LogisticID";
}

std::string GoodsClasses()
{
    return "select NewClassID,ClassName from g_goods_goodsclass where NewClassID <> '' order by NewClassID";
}

std::string Brands()
{
    return "select ListValue from G_Cfg_OtherList where ListType = 3 and ListValue <> '' order by OrderPos,RecID";
}

std::string Provinces()
{
    return "select province from Adr_povince order by provinceID";
}

std::string RouteWays(const std::string &warehouseIds)
{
    // RouteWayNo is selected twice, once aliased as RouteWayNoID, because the aisle box uses that
    // alias as its key field and the plain column as its text.
    return "select distinct RouteWayNo as RouteWayNoID,RouteWayNo from G_Cfg_ShelfList where ifnull(RouteWayNo,'')<>''" +
           WarehouseRestriction(warehouseIds) + " order by RouteWayNo";
}

std::string Shelves(const std::string &warehouseIds)
{
    return "SELECT DISTINCT ShelfID,ShelfName FROM G_Cfg_ShelfList WHERE IFNULL( shelfname ,'')<>''" +
           WarehouseRestriction(warehouseIds) + " order by ShelfID";
}

std::string Areas(const std::string &warehouseIds)
{
    return "select WAreaID,WAreaName from G_Cfg_WareHouseArea where bBlockup = 0" + WarehouseRestriction(warehouseIds) +
           " order by WareHouseID,OrderPos,WAreaID";
}

int MaxGoodsClasses()
{
    const long long limit = ReadCfgSysInt("WaveSchemaClassMaxConut", 100);
    // A missing, zero or negative setting falls back to 100. Any larger value is capped at
    // kQmMaxAllowCheckLimit, so 150 stays 150 only while that cap is at least 150.
    if (limit <= 0)
        return 100;
    return static_cast<int>(std::min<long long>(limit, kQmMaxAllowCheckLimit));
}

} // namespace orva::wavechoices
