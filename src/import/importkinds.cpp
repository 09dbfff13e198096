/*
 * Maps each import kind number to the sheet the workbook dialog preselects and to the sample
 * template file it offers. The table is indexed directly by kind, so row order is the numbering.
 * Both lookups range-check the kind first and return "" outside 0 to kMaxImportKind. A static
 * assertion holds the row count to kMaxImportKind + 1, so adding a kind means adding a row and
 * raising the constant together. Several kinds share a sheet name, and some share a sample file:
 * kinds 29 and 41 both use "SndMapAdd.xlsx", and kinds 72 and 73 are identical.
 */
#include "import/importkinds.h"

namespace orva {

namespace {

// One table row, kept as two C strings so the whole table stays static data.
struct KindRow
{
    // The sheet in table form, ending in "$" as the workbook query names it ("select * from
    // [货架$]"); WriteSampleTemplate drops that "$" to name the sheet it writes. Empty only for kind
    // 3.
    const char *sheet;
    // A file name under "XMLSample"; empty only for kind 3.
    const char *sample;
};

// By kind number: the preselected sheet table and the sample template file under "XMLSample".
// Kind 3 preselects nothing and offers no template. The samples are written as .xlsx workbooks,
// so their names carry that extension.
const KindRow kKinds[] = {
        {"货架$", "sample_Shelf.xlsx"}, // 0
        {"货位$", "sample_Positions.xlsx"}, // 1
        {"规格色号$", "sample_Spec.xlsx"}, // 2
        {"", ""}, // 3
        {"物流资费$", "sample_LogisticFee.xlsx"}, // 4
        {"供应商信息$", "sample_ProviderList.xlsx"}, // 5
        {"员工信息$", "sample_StaffList.xlsx"}, // 6
        {"新品建立$", "sample_GoodsList.xlsx"}, // 7
        {"旧品更新$", "sample_UpdateGoodsList.xlsx"}, // 8
        {"多规格$", "sample_GoodsSpec.xlsx"}, // 9
        {"货品对应的供应商报价$", "sample_GoodsProvider.xlsx"}, // 10
        {"货品明细$", "sample_PDInit.xlsx"}, // 11
        {"货品明细$", "sample_PurchaseNew_GoodsNO.xlsx"}, // 12
        {"货品明细$", "sample_StockINCHKList.xlsx"}, // 13
        {"货品明细$", "sample_StockINList.xlsx"}, // 14
        {"订单明细$", "sample_TradeGoodsList.xlsx"}, // 15
        {"报价单明细$", "sample_BargainGoodsList.xlsx"}, // 16
        {"盘点表$", "sample_StockPD.xlsx"}, // 17
        {"调价单$", "sample_StockTJ.xlsx"}, // 18
        {"调拨单明细$", "sample_Stock_DDList1.xlsx"}, // 19
        {"货位$", "sample_UpdatePositions_BarCode.xlsx"}, // 20
        {"警戒库存$", "sample_StockAlarmcout.xlsx"}, // 21
        {"货品明细$", "sample_StockInList2.xlsx"}, // 22
        {"消费券$", "sample_CouponList.xlsx"}, // 23
        {"客户$", "sample_CustomerList.xlsx"}, // 24
        {"货品对应的供货应报价$", "sample_CustomerList_Update.xlsx"}, // 25
        {"积分$", "sample_CustomerScore.xlsx"}, // 26
        {"货品明细$", "sample_SellBackStockIN.xlsx"}, // 27
        {"订单明细$", "sample_NewTradeList1.xlsx"}, // 28
        {"补充策略$", "SndMapAdd.xlsx"}, // 29
        {"仓库匹配$", "sample_WarehouseRule.xlsx"}, // 30
        {"调价单按货品编号$", "sample_StockTJByGoodsNO.xlsx"}, // 31
        {"辅助条码导入$", "sample_GoodsBarCode_Assist.xlsx"}, // 32
        {"Sheet1$", "sample_SN.xlsx"}, // 33
        {"资产$", "sample_NewAssets.xlsx"}, // 34
        {"物流$", "sample_Trade_DepositSnd.xlsx"}, // 35
        {"货品明细$", "sample_BomINList.xlsx"}, // 36
        {"短信发送$", "SMSand.xlsx"}, // 37
        {"货品明细$", "sample_StockOutList2.xlsx"}, // 38
        {"特价商品$", "sample_SpecialPrice.xlsx"}, // 39
        {"淘宝后台导出的订单列表格式$", "sample_R2_TbOrder.xlsx"}, // 40
        {"补充策略$", "SndMapAdd.xlsx"}, // 41
        {"Sheet1$", "SndArearuleAdd.xlsx"}, // 42
        {"采购计划$", "sample_PurchasePlanList.xlsx"}, // 43
        {"身份证号$", "sample_Trade_IDNumber.xlsx"}, // 44
        {"货位调拨$", "sample_Stock_SJList.xlsx"}, // 45
        {"货品门店价格$", "sample_GoodsShopPrice.xlsx"}, // 46
        {"客户$", "sample_CustomerList_Update.xlsx"}, // 47
        {"货品明细$", "sample_PurchaseNew_BarCode.xlsx"}, // 48
        {"货品门店特价$", "sample_ShopGoodsSpecialPrice.xlsx"}, // 49
        {"货品明细$", "sample_PrintBarGoodsList.xlsx"}, // 50
        {"多规格$", "sample_GoodsSpec_Update.xlsx"}, // 51
        {"客户$", "sample_GiftCustomerList.xlsx"}, // 52
        {"平台交易对账单$", "sample_PlatTradeCharge.xlsx"}, // 53
        {"预存余额$", "sample_CustomerPreCollect.xlsx"}, // 54
        {"盘点表$", "sample_StockPD_ID.xlsx"}, // 55
        {"品牌$", "sample_brand.xlsx"}, // 56
        {"货品例外配送$", "sample_GoodsWarehouseRule.xlsx"}, // 57
        {"积分兑换商品$", "sample_ScoreChangeList.xlsx"}, // 58
        {"佣金$", "sample_Commission.xlsx"}, // 59
        {"盘点表$", "sample_StockPD_BatchNO.xlsx"}, // 60
        {"批次货品$", "sample_GoodsBatch.xlsx"}, // 61
        {"货品明细$", "sample_Stock_PD_Input_GoodsNo.xlsx"}, // 62
        {"货品明细$", "sample_Stock_PD_Input_BarCode.xlsx"}, // 63
        {"订单明细$", "sample_TradeGoodsList_BarCode.xlsx"}, // 64
        {"调拨单明细$", "sample_Stock_DDList_BarCode.xlsx"}, // 65
        {"货品明细$", "sample_StockInList_BarCode.xlsx"}, // 66
        {"货品明细$", "sample_StockOutList_BarCode.xlsx"}, // 67
        {"盘点表$", "sample_Positions_PDGoodsNO.xlsx"}, // 68
        {"盘点表$", "sample_Positions_PDBarCode.xlsx"}, // 69
        {"第二件特价$", "sample_SecondSpecial.xlsx"}, // 70
        {"事务明细$", "sample_CaseReg_Summary.xlsx"}, // 71
        {"辅助单位$", "sample_GoodsUnit_Assist.xlsx"}, // 72
        {"辅助单位$", "sample_GoodsUnit_Assist.xlsx"}, // 73
        {"货位$", "sample_UpdatePositions_No.xlsx"}, // 74
        {"证件$", "sample_Trade_IDInfo.xlsx"}, // 75
        {"在售列表$", "sample_OnSaleList.xlsx"}, // 76
        {"导入担保交易对账$", "sample_ImportMoneyAgenExcel.xlsx"}, // 77
        {"批次信息$", "sample_StockIN_BatchNO.xlsx"}, // 78
        {"供应商信息$", "sample_UpdateProviderList.xlsx"}, // 79
        {"货品明细$", "sample_SellBackStockINByBarCode.xlsx"}, // 80
        {"补偿退款$", "sample_RefundList.xlsx"}, // 81
        {"最低售价$", "sample_FloorPriceList.xlsx"}, // 82
        {"订单更新$", "sample_TradeUpdate.xlsx"}, // 83
        {"指定赠品$", "sample_AppointGiftsList.xlsx"}, // 84
        {"指定货品$", "sample_AppointGoodsList.xlsx"}, // 85
        {"库存容量$", "sample_ImportMaxCapacity.xlsx"}, // 86
        {"补偿退款$", "sample_RefundListTradeNo2.xlsx"}, // 87
        {"完工订单$", "sample_TradeFinishedFromVelmoMRP.xlsx"}, // 88
        {"调拨单明细$", "sample_Stock_DDList.xlsx"}, // 89
        {"货品明细$", "sample_StockAssemblageGoods.xlsx"}, // 90
        {"订单货品$", "sample_Trade_AgentSndCharge.xlsx"}, // 91
        {"退回货品$", "sample_SellBackGoodsList.xlsx"}, // 92
        {"退回货品$", "sample_SellBackGoodsList_BarCode.xlsx"}, // 93
        {"换出货品$", "sample_ExchangeGoodsList.xlsx"}, // 94
        {"换出货品$", "sample_ExchangeGoodsList_BarCode.xlsx"}, // 95
        {"警戒库存$", "sample_StockAlarmcout_GoodsNo.xlsx"}, // 96
        {"其它费用$", "sample_RefreshOtherFee.xlsx"}, // 97
        {"包裹登记$", "sample_PackageReg.xlsx"}, // 98
        {"生产单$", "sample_ManufactureReg_GoodsNo.xlsx"}, // 99
        {"生产单$", "sample_ManufactureReg_BarCode.xlsx"}, // 100
        {"批次目录$", "sample_BatchList.xlsx"}, // 101
        {"批次信息$", "sample_OtherStockOut_BatchNO.xlsx"}, // 102
        {"订单货品明细$", "sample_UpdateTradeGoods.xlsx"}, // 103
        {"限发策略$", "sample_ExpressStop.xlsx"}, // 104
        {"限发策略$", "sample_NewExpressStop.xlsx"}, // 105
        {"拒收订单明细$", "sample_SellBack_RejectionOrder.xlsx"}, // 106
        {"物流资费$", "sample_LogisticFeeForeign.xlsx"}, // 107
        {"物流$", "sample_Trade_TransitLogistic.xlsx"}, // 108
        {"核销码$", "sample_SellerWriteOffCode.xlsx"}, // 109
        {"货位盘点$", "sample_Stock_PD_Position.xlsx"}, // 110
        {"套单单号$", "sample_Trade_ImportChangeNoByTradeNO.xlsx"}, // 111
        {"套单单号$", "sample_Trade_ImportChangeNoByPostID.xlsx"}, // 112
        {"优化货位$", "sample_OptimizePositions.xlsx"}, // 113
        {"预售策略$", "sample_ImportPreSellList.xlsx"}, // 114
        {"送仓单邮资$", "sample_JITDeliveryPostage.xlsx"}, // 115
        {"例外备注$", "sample_ExceptionRemarks.xlsx"}, // 116
        {"资产折旧$", "sample_AssetsCharge.xlsx"}, // 117
        {"串码$", "sample_ImportStringCode.xlsx"}, // 118
        {"补充策略$", "sample_LogisticFeeExtra.xlsx"}, // 119
        {"补充策略$", "sample_LogisticFeeExtraForeign.xlsx"}, // 120
        {"店铺信息$", "sample_UpdateShopList.xlsx"}, // 121
        {"仓库信息$", "sample_UpdateWarehouseList.xlsx"}, // 122
        {"预售库存$", "sample_PreSaleGoodsNo.xlsx"}, // 123
        {"预售库存$", "sample_PreSaleBarcode.xlsx"}, // 124
};

} // namespace

// Kind 0 gives "货架$"; kind 3, -1 and 125 all give "".
std::string ImportKindSheet(int kind)
{
    // Checked before indexing, so a negative or too large kind never reads past the table.
    if (kind < 0 || kind > kMaxImportKind)
        return std::string();
    // Converts the C string to a new std::string, so the caller gets its own copy.
    return kKinds[kind].sheet;
}

// Kind 79 gives "sample_UpdateProviderList.xlsx"; kind 3 and out-of-range kinds give "".
std::string ImportKindSample(int kind)
{
    // Same range check as ImportKindSheet, so both lookups agree on which kinds exist.
    if (kind < 0 || kind > kMaxImportKind)
        return std::string();
    return kKinds[kind].sample;
}

// Stops the build when a kind is added without a row or the other way round: 125 rows for kinds
// 0–124.
static_assert(sizeof(kKinds) / sizeof(kKinds[0]) == kMaxImportKind + 1, "one row per import kind");

} // namespace orva
