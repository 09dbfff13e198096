/*
 * Holds the module's menu vocabulary as one fixed table and looks entries up by menu id.
 * MenuEntries builds the table once, on its first call, as a function-local static, so it and
 * every pointer into it stay valid for the rest of the program. FindMenuEntry scans that table, so
 * lookups read the same rows that MenuEntries hands out.
 */
#include "menutable.h"

namespace orva {

const std::vector<MenuEntry> &MenuEntries()
{
    using P = MenuPreCheck;
    using I = MenuImport;
    // Each menu id appears once in this table. Two ids can share a form class: 2048 and 5502 do,
    // and so do 2063 and 2064, which differ only in importKind. Row 2028 names no form class and
    // no caption and carries only the soft right 5183. Fields left out of a row take MenuEntry's
    // defaults: no pre-check, right 0, no import, kind 0.
    static const std::vector<MenuEntry> entries = {
        {2002, "TForm_StockList", "货位目录", false},
        {2008, "TForm_StaffList", "员工目录", true},
        {2011, "TfrmLogisticIntMapper", "物流接口设置", false, P::LogisticIntMapper},
        {2012, "TfrmNewWmsIntConfig", "仓储接口设置", false},
        {2013, "TForm_bTypeList", "其它往来单位", true},
        {2015, "TForm_PackageList", "包装材料", true},
        {2019, "TForm_BomList", "BOM表", true},
        {2025, "TForm_SndMap", "物流匹配", false},
        {2026, "TForm_LogisticFeeCfg", "物流资费", true, P::AreaData},
        {2027, "TForm_WareHouseCfg", "仓库匹配", false},
        {2028, "", "", false, P::SoftRight, 5183},
        {2033, "TForm_NewProviderListByExcel", "导入供应商", true},
        {2034, "TForm_NewStaffListByExcel", "导入员工目录", true},
        {2035, "TForm_MyStaCfg_main", "自定义统计配置", false},
        {2042, "TFrmSetLoginMsg", "登录提醒设置", false},
        {2047, "TForm_WaveSchemaList", "波次策略", true},
        {2048, "Tfrm_SupplierPost", "代销接口设置", false},
        {5502, "Tfrm_SupplierPost", "代销接口设置", false},
        {2050, "TForm_TradeStatusCHK", "状态检测", true},
        {2051, "TForm_CustomsPayIntConfig", "海关支付报关接口设置", false, P::SoftRight, 2507},
        {2052, "TfrmHardwareIntConfig", "硬件接口设置", false, P::SoftRight, 2508},
        {2053, "TFrm_Prepackaging", "预包装", true},
        {2057, "TForm_UpdateProviderByExcel", "供应商更新", false, P::None, 0, I::SelExcel, 79},
        {2058, "TFrm_SplitRule", "拆单策略", true},
        {2063, "Tfrm_ImportBom_Excebatch", "BOM批量导入", false, P::None, 0, I::SelExcelBom, -1},
        {2064, "Tfrm_ImportBom_Excebatch", "BOM批量导入", false, P::None, 0, I::SelExcelBom, 0},
        {2065, "TForm_PreSellList", "预售策略", true, P::SoftRight, 2505},
        {2066, "Tfrm_ProviderInt", "接口设置", false, P::SoftRight, 2509},
        {2072, "TForm_TradeMergeEdit", "订单合并策略", false, P::SoftRight, 2506},
        {2073, "TfrmInsureValue", "保价策略", false},
        {2076, "Tfrm_VAZADataSync", "供应链数据同步", false},
        {2077, "TfrmSelfSndAddressTemplate", "自寄地址模板", true},
        {2078, "TForm_SellBackReasonClass", "退换原因分类", false},
        {2079, "TfrmBatchStockScheme", "批次匹配策略", false},
        {2080, "TfrmRefundAutoIntercept", "退款自动物流拦截策略", false},
        {2082, "TForm_UpdateShopByExcel", "店铺更新", false, P::RaisingRight, 111, I::SelExcel, 121},
        {2083, "TForm_UpdateWarehouseByExcel", "仓库更新", false, P::RaisingRight, 103, I::SelExcel, 122},
        {2090, "TForm_TradeFilterList", "订单查询", true},
        {9707, "TForm_CustomInfo", "海关信息配置", false},
        {9708, "TForm_CustomGoods", "海关商品列表", false},
        {10108, "TForm_WmsIntConfig_KJ", "服务平台接口设置", false},
    };
    return entries;
}

// Linear scan over the table's 41 rows, returning the first match. For example, 2064 yields the
// BOM import row with importKind 0, and 1234 yields nullptr. The returned pointer points into the
// static table, so the caller must never free it.
const MenuEntry *FindMenuEntry(int menuId)
{
    for (const auto &entry : MenuEntries())
        if (entry.menuId == menuId)
            return &entry;
    return nullptr;
}

} // namespace orva
