/*
 * Builds the SQL text of the prepackaging strategy screens: the strategy list with its filters, a
 * strategy's details, its quantity log and the positions a strategy may use. Each function only
 * returns text, which the caller runs.
 */
#include "positions/prepackagingqueries.h"

#include "core/sqlquote.h"

namespace orva::positions {

std::string StrategyListSql(long long warehouseId, const std::string &keyword, StrategyStatus status)
{
    // Left joins keep strategies whose position, warehouse or package has no row. "where 1=1" lets
    // each filter below start with " and".
    std::string sql =
        "select k.PrePackagingId,k.PrePackagingNO,w.WareHouseName,p.PositionsName,k.CheckBeginTime,k.CheckEndTime,k.ReMark,"
        "pk.PackageName,if(k.BblockUp=1,'√','') BlockUpText,if(k.GoodsCount=99999999,'',k.GoodsCount) CountText "
        "from G_Cfg_PrePackaging k left join G_Cfg_PositionsList p on p.PositionsID = k.PositionsID "
        "left join G_Cfg_WareHouseList w on w.WareHouseID = p.WareHouseID "
        "left join G_Cfg_PackageList pk on pk.PackageID = k.PackageID where 1=1";
    // With a warehouse filter, a strategy whose position has no row drops out, since its
    // p.WareHouseID is null.
    if (warehouseId > 0)
        sql += " and p.WareHouseID = " + std::to_string(warehouseId);
    // StrategyStatus::All adds no condition.
    if (status == StrategyStatus::Enabled)
        sql += " and k.BblockUp = 0";
    else if (status == StrategyStatus::Disabled)
        sql += " and k.BblockUp = 1";
    // The like pattern is built once and reused. Each detail is joined to the single-goods tables
    // when bfit is 0 and to the combination table when bfit is 1, so only the matching side can
    // satisfy the keyword.
    if (!keyword.empty()) {
        const std::string like = QuotedLikeContaining(keyword);
        sql += " and (k.PrePackagingNO like " + like +
               " or exists (select 1 from G_Cfg_PrePackagingDetail d "
               "left join G_Goods_GoodsList g on d.bfit = 0 and g.GoodsID = d.GoodsID "
               "left join G_Goods_GoodsSpec s on d.bfit = 0 and s.SpecID = d.SpecID "
               "left join G_Goods_GoodsListFit f on d.bfit = 1 and f.GoodsID = d.GoodsID "
               "where d.PrePackagingId = k.PrePackagingId and (g.GoodsNO like " + like + " or g.GoodsName like " + like +
               " or g.BarCode like " + like + " or s.BarCode like " + like + " or f.GoodsNO like " + like +
               " or f.GoodsName like " + like + ")))";
    }
    return sql + " order by k.PrePackagingId";
}

std::string DetailListSql(long long strategyId)
{
    // Only one side of the joins matches per detail, so ifnull takes the number and name from
    // whichever matched. The bar code prefers the spec's, then the goods', then an empty string.
    return "select d.RecID,ifnull(g.GoodsNO,f.GoodsNO) GoodsNO,ifnull(g.GoodsName,f.GoodsName) GoodsName,"
           "ifnull(s.SpecName,'') SpecName,coalesce(s.BarCode,g.BarCode,'') BarCode,d.GoodsCount,"
           "if(d.bfit=1,'√','') FitText from G_Cfg_PrePackagingDetail d "
           "left join G_Goods_GoodsList g on d.bfit = 0 and g.GoodsID = d.GoodsID "
           "left join G_Goods_GoodsSpec s on d.bfit = 0 and s.SpecID = d.SpecID "
           "left join G_Goods_GoodsListFit f on d.bfit = 1 and f.GoodsID = d.GoodsID "
           "where d.PrePackagingId = " + std::to_string(strategyId) + " order by d.GoodsID,d.SpecID";
}

std::string StockLogSql(long long strategyId)
{
    // RecID breaks ties between log rows with the same time, so later rows of the same second come
    // first.
    return "select RecID,ChgTime,Operator,summary from g_stock_prepackage_stocklog where PrePackagingID = " +
           std::to_string(strategyId) + " order by ChgTime desc,RecID desc";
}

std::string PrepackingPositionsSql(long long warehouseId)
{
    // The conditions match CheckStrategy's position check, type 3 areas that are not blocked up,
    // so every listed position passes it.
    return "select p.PositionsID,p.PositionsName from G_Cfg_PositionsList p join G_Cfg_WareHouseArea a on a.WAreaID = p.WAreaID "
           "where a.WAreaType = 3 and a.bBlockup = 0 and p.WareHouseID = " + std::to_string(warehouseId) +
           " order by p.OrderPos,p.PositionsName";
}

} // namespace orva::positions
