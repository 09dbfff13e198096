/*
 * Builds the SQL of the supply-chain sync tabs: a base select per tab, with search, status and
 * limit clauses added for the goods tabs, and the update that resets one row to be pushed again.
 * Also maps sync status codes to their display text. The search columns follow the order of each
 * tab's search choices in the dialog.
 */
#include "supplysync/supplysyncqueries.h"

#include "core/sqlquote.h"
#include "orva/error.h"

#include <array>

namespace orva::supplysync {

namespace {

// The search columns of each tab in the order of its search choices.
const std::array<std::array<const char *, 3>, kSyncTabCount> kSearchFields{{
    {nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr},
    {"b.GoodsNo", "b.GoodsName", "b.BarCode"},
    {"b.GoodsNo", "b.GoodsID", "b.GoodsName"},
    {"c.GoodsNo", "c.GoodsName", "a.Numiid"},
    {"a.Numiid", "c.GoodsNo", "c.GoodsName"},
}};

// Every query ends in its WHERE clause, so SyncListSql can append " and ..." conditions. Only the
// warehouse and logistics queries add an order by, and those are returned unchanged.
std::string SelectOf(SyncTab tab, const std::string &shop)
{
    switch (tab) {
    case SyncTab::Warehouse:
        return "SELECT a.sync_status,a.sync_msg,a.bblockup,b.warehouseid,b.warehousename  FROM "
               "g_api_aoxiang_warehouse_logistic a  JOIN g_cfg_warehouselist b ON a.biz_value = b.warehouseid  "
               "WHERE a.biz_type = 0 AND a.shop_id = "
               + shop + " order by b.warehouseid desc";
    case SyncTab::Logistic:
        return "SELECT a.sync_status,a.sync_msg,a.bblockup,b.logisticid,b.name  FROM "
               "g_api_aoxiang_warehouse_logistic a  JOIN g_cfg_logisticlist b ON a.biz_value = b.logisticid  "
               "WHERE a.biz_type = 1 AND a.shop_id = "
               + shop + " order by b.logisticid desc";
    case SyncTab::Goods:
        return "SELECT a.goods_id,a.spec_id,a.sync_status,a.sync_msg,b.GoodsNO,b.GoodsName,b.barcode,b.SpecName FROM "
               "g_api_aoxiang_goods a  left join V_GoodsBarCode b on a.goods_id = b.goodsid and a.spec_id = b.specid  "
               "WHERE a.biz_type = 0 AND a.shop_id = "
               + shop;
    case SyncTab::Fit:
        return "SELECT a.goods_id,a.sync_status,a.sync_msg,b.GoodsNO,b.GoodsName FROM g_api_aoxiang_goods a  JOIN "
               "g_goods_goodslistFit b ON a.goods_id = b.goodsid  WHERE biz_type = 1 AND shop_id = "
               + shop;
    case SyncTab::GoodsMap:
        return "SELECT a.goodsid,a.specid,a.Numiid,a.skuid,b.data_sync_status,b.msg, c.GoodsNO,c.GoodsName,c.SpecName  "
               "FROM g_api_sysmatch a  JOIN g_api_aoxiang_stock b ON a.id = b.match_id  LEFT JOIN V_GoodsBarCode c on "
               "a.goodsid = c.goodsid and a.specid = c.specid  WHERE a.GoodsType = 0 AND b.bdelete = 0 AND a.shopid = "
               + shop;
    case SyncTab::FitMap:
        return "SELECT a.goodsid,a.Numiid,b.data_sync_status,b.msg, c.GoodsNO,c.GoodsName  FROM g_api_sysmatch a  JOIN "
               "g_api_aoxiang_stock b ON a.id = b.match_id  LEFT JOIN g_goods_goodslistfit c on a.goodsid = c.goodsid  "
               "WHERE a.GoodsType = 1 AND b.bdelete = 0 AND a.shopid = "
               + shop;
    }
    // Reached only for a value outside the enum.
    throw OrvaError("未知的同步类型");
}

bool IsMappingTab(SyncTab tab)
{
    return tab == SyncTab::GoodsMap || tab == SyncTab::FitMap;
}

} // namespace

// Codes without a case, such as 7, give an empty string.
std::string SyncStatusText(long long code)
{
    switch (code) {
    case 0: return "待同步";
    case 1: return "通知成功";
    case 2: return "通知失败";
    case 3: return "同步成功";
    case 4: return "同步失败";
    case 5: return "无需同步";
    case 6: return "待重试";
    case 99: return "同步中";
    default: return std::string();
    }
}

std::string SyncListSql(const SyncListQuery &query)
{
    // The shop id is written as a number, so it needs no quoting.
    std::string sql = SelectOf(query.tab, std::to_string(query.shopId));
    if (query.tab == SyncTab::Warehouse || query.tab == SyncTab::Logistic)
        return sql;
    const auto &fields = kSearchFields[static_cast<std::size_t>(query.tab)];
    // Empty text or a searchKind outside 0 to 2 adds no search clause.
    if (!query.text.empty() && query.searchKind >= 0 && query.searchKind < 3) {
        const std::string field = fields[static_cast<std::size_t>(query.searchKind)];
        sql += " and " + field + " like " + QuotedLikeContaining(query.text);
    }
    // "未映射" and "已映射" of the combination mappings are the same two states as the others'
    // "未同步成功" and "同步成功": only status 3 is a finished push.
    const std::string status = IsMappingTab(query.tab) ? "b.data_sync_status" : "a.sync_status";
    // Status 0 adds nothing and lists rows in every state.
    if (query.status == 1)
        sql += " and " + status + " <> 3 ";
    else if (query.status == 2)
        sql += " and " + status + " = 3 ";
    // E.g. limit 500 appends " limit 0,500". A limit of 0 appends no clause and returns every row.
    if (query.limit > 0)
        sql += " limit 0," + std::to_string(query.limit);
    return sql;
}

// FitMap goods id 42 gives "fit-42". Every other tab gives goods and spec, e.g. "42-7".
std::string SyncItemCode(SyncTab tab, const SyncRowKey &key)
{
    if (tab == SyncTab::FitMap)
        return "fit-" + std::to_string(key.goodsId);
    return std::to_string(key.goodsId) + "-" + std::to_string(key.specId);
}

std::string SyncResetSql(SyncTab tab, long long shopId, const SyncRowKey &key)
{
    // Sets the row back to status 0 with its message and retry count cleared.
    static const char *const kReset =
        "sync_status = 0,sync_type = 1,sync_msg = '',retry_num = 0,gmt_modify = NOW()";
    const std::string shop = std::to_string(shopId);
    switch (tab) {
    case SyncTab::Warehouse:
        // The warehouse and logistics rows are keyed by objectId. The goods rows are keyed by
        // goods and spec ids.
        return std::string("update g_api_aoxiang_warehouse_logistic set ") + kReset + " where shop_id = " + shop
               + " and biz_type = 0 and biz_value =" + std::to_string(key.objectId);
    case SyncTab::Logistic:
        return std::string("update g_api_aoxiang_warehouse_logistic set ") + kReset + " where shop_id = " + shop
               + " and biz_type = 1 and biz_value =" + std::to_string(key.objectId);
    case SyncTab::Goods:
        return std::string("update g_api_aoxiang_goods set ") + kReset + " where shop_id = " + shop
               + " and biz_type = 0 and goods_id =" + std::to_string(key.goodsId)
               + " and spec_id=" + std::to_string(key.specId);
    // Combination goods have no spec, so only goods_id identifies the row.
    case SyncTab::Fit:
        return std::string("update g_api_aoxiang_goods set ") + kReset + " where shop_id = " + shop
               + " and biz_type = 1 and goods_id =" + std::to_string(key.goodsId);
    case SyncTab::GoodsMap:
    case SyncTab::FitMap:
        // The status rows of mappings carry no shop of their own: the shop is the mapping's.
        return "update g_api_aoxiang_stock b join g_api_sysmatch a on a.id = b.match_id set "
               "b.data_sync_status = 0,b.msg = '',b.data_sync_retry_num = 0,b.last_modify_time = NOW() "
               "where a.shopid = "
               + shop + " and b.bdelete = 0 and b.sc_item_id =" + QuotedStr(SyncItemCode(tab, key));
    }
    // Reached only for a value outside the enum.
    throw OrvaError("未知的同步类型");
}

} // namespace orva::supplysync
