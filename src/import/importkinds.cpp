#include "import/importkinds.h"

namespace orva {

namespace {

struct KindRow
{
    const char *sheet;
    const char *sample;
};

// By kind number: the preselected sheet table and the sample template file under "XMLSample".
// Kind 3 preselects nothing and offers no template. The sample names keep the product's ".xls"
// names; the files are written in the .xlsx format (see sampletemplates.cpp).
const KindRow kKinds[] = {
        {"货架$", "sample_Shelf.xls"}, // 0
        {"货位$", "sample_Positions.xls"}, // 1
        {"规格色号$", "sample_Spec.xls"}, // 2
        {"", ""}, // 3
        {"物流资费$", "sample_LogisticFee.xls"}, // 4
        {"供应商信息$", "sample_ProviderList.xls"}, // 5
        {"员工信息$", "sample_StaffList.xls"}, // 6
        {"新品建立$", "sample_GoodsList.xls"}, // 7
        {"旧品更新$", "sample_UpdateGoodsList.xls"}, // 8
        {"多规格$", "sample_GoodsSpec.xls"}, // 9
        {"货品对应的供应商报价$", "sample_GoodsProvider.xls"}, // 10
        {"货品明细$", "sample_PDInit.xls"}, // 11
        {"货品明细$", "sample_PurchaseNew_GoodsNO.xls"}, // 12
        {"货品明细$", "sample_StockINCHKList.xls"}, // 13
        {"货品明细$", "sample_StockINList.xls"}, // 14
        {"订单明细$", "sample_TradeGoodsList.xls"}, // 15
        {"报价单明细$", "sample_BargainGoodsList.xls"}, // 16
        {"盘点表$", "sample_StockPD.xls"}, // 17
        {"调价单$", "sample_StockTJ.xls"}, // 18
        {"调拨单明细$", "sample_Stock_DDList1.xls"}, // 19
        {"货位$", "sample_UpdatePositions_BarCode.xls"}, // 20
        {"警戒库存$", "sample_StockAlarmcout.xls"}, // 21
        {"货品明细$", "sample_StockInList2.xls"}, // 22
        {"消费券$", "sample_CouponList.xls"}, // 23
        {"客户$", "sample_CustomerList.xls"}, // 24
        {"货品对应的供货应报价$", "sample_CustomerList_Update.xls"}, // 25
        {"积分$", "sample_CustomerScore.xls"}, // 26
        {"货品明细$", "sample_SellBackStockIN.xls"}, // 27
        {"订单明细$", "sample_NewTradeList1.xls"}, // 28
        {"补充策略$", "SndMapAdd.xls"}, // 29
        {"仓库匹配$", "sample_WarehouseRule.xls"}, // 30
        {"调价单按货品编号$", "sample_StockTJByGoodsNO.xls"}, // 31
        {"辅助条码导入$", "sample_GoodsBarCode_Assist.xls"}, // 32
        {"Sheet1$", "sample_SN.xls"}, // 33
        {"资产$", "sample_NewAssets.xls"}, // 34
        {"物流$", "sample_Trade_DepositSnd.xls"}, // 35
        {"货品明细$", "sample_BomINList.xls"}, // 36
        {"短信发送$", "SMSand.xls"}, // 37
        {"货品明细$", "sample_StockOutList2.xls"}, // 38
        {"特价商品$", "sample_SpecialPrice.xls"}, // 39
        {"淘宝后台导出的订单列表格式$", "sample_R2_TbOrder.xls"}, // 40
        {"补充策略$", "SndMapAdd.xls"}, // 41
        {"Sheet1$", "SndArearuleAdd.xls"}, // 42
        {"采购计划$", "sample_PurchasePlanList.xls"}, // 43
        {"身份证号$", "sample_Trade_IDNumber.xls"}, // 44
        {"货位调拨$", "sample_Stock_SJList.xls"}, // 45
        {"货品门店价格$", "sample_GoodsShopPrice.xls"}, // 46
        {"客户$", "sample_CustomerList_Update.xls"}, // 47
        {"货品明细$", "sample_PurchaseNew_BarCode.xls"}, // 48
        {"货品门店特价$", "sample_ShopGoodsSpecialPrice.xls"}, // 49
        {"货品明细$", "sample_PrintBarGoodsList.xls"}, // 50
        {"多规格$", "sample_GoodsSpec_Update.xls"}, // 51
        {"客户$", "sample_GiftCustomerList.xls"}, // 52
        {"平台交易对账单$", "sample_PlatTradeCharge.xls"}, // 53
        {"预存余额$", "sample_CustomerPreCollect.xls"}, // 54
        {"盘点表$", "sample_StockPD_ID.xls"}, // 55
        {"品牌$", "sample_brand.xls"}, // 56
        {"货品例外配送$", "sample_GoodsWarehouseRule.xls"}, // 57
        {"积分兑换商品$", "sample_ScoreChangeList.xls"}, // 58
        {"佣金$", "sample_Commission.xls"}, // 59
        {"盘点表$", "sample_StockPD_BatchNO.xls"}, // 60
        {"批次货品$", "sample_GoodsBatch.xls"}, // 61
        {"货品明细$", "sample_Stock_PD_Input_GoodsNo.xls"}, // 62
        {"货品明细$", "sample_Stock_PD_Input_BarCode.xls"}, // 63
        {"订单明细$", "sample_TradeGoodsList_BarCode.xls"}, // 64
        {"调拨单明细$", "sample_Stock_DDList_BarCode.xls"}, // 65
        {"货品明细$", "sample_StockInList_BarCode.xls"}, // 66
        {"货品明细$", "sample_StockOutList_BarCode.xls"}, // 67
        {"盘点表$", "sample_Positions_PDGoodsNO.xls"}, // 68
        {"盘点表$", "sample_Positions_PDBarCode.xls"}, // 69
        {"第二件特价$", "sample_SecondSpecial.xls"}, // 70
        {"事务明细$", "sample_CaseReg_Summary.xls"}, // 71
        {"辅助单位$", "sample_GoodsUnit_Assist.xls"}, // 72
        {"辅助单位$", "sample_GoodsUnit_Assist.xls"}, // 73
        {"货位$", "sample_UpdatePositions_No.xls"}, // 74
        {"证件$", "sample_Trade_IDInfo.xls"}, // 75
        {"在售列表$", "sample_OnSaleList.xls"}, // 76
        {"导入担保交易对账$", "sample_ImportMoneyAgenExcel.xls"}, // 77
        {"批次信息$", "sample_StockIN_BatchNO.xls"}, // 78
        {"供应商信息$", "sample_UpdateProviderList.xls"}, // 79
        {"货品明细$", "sample_SellBackStockINByBarCode.xls"}, // 80
        {"补偿退款$", "sample_RefundList.xls"}, // 81
        {"最低售价$", "sample_FloorPriceList.xls"}, // 82
        {"订单更新$", "sample_TradeUpdate.xls"}, // 83
        {"指定赠品$", "sample_AppointGiftsList.xls"}, // 84
        {"指定货品$", "sample_AppointGoodsList.xls"}, // 85
        {"库存容量$", "sample_ImportMaxCapacity.xls"}, // 86
        {"补偿退款$", "sample_RefundListTradeNo2.xls"}, // 87
        {"完工订单$", "sample_TradeFinishedFromVelmoMRP.xls"}, // 88
        {"调拨单明细$", "sample_Stock_DDList.xls"}, // 89
        {"货品明细$", "sample_StockAssemblageGoods.xls"}, // 90
        {"订单货品$", "sample_Trade_AgentSndCharge.xls"}, // 91
        {"退回货品$", "sample_SellBackGoodsList.xls"}, // 92
        {"退回货品$", "sample_SellBackGoodsList_BarCode.xls"}, // 93
        {"换出货品$", "sample_ExchangeGoodsList.xls"}, // 94
        {"换出货品$", "sample_ExchangeGoodsList_BarCode.xls"}, // 95
        {"警戒库存$", "sample_StockAlarmcout_GoodsNo.xls"}, // 96
        {"其它费用$", "sample_RefreshOtherFee.xls"}, // 97
        {"包裹登记$", "sample_PackageReg.xls"}, // 98
        {"生产单$", "sample_ManufactureReg_GoodsNo.xls"}, // 99
        {"生产单$", "sample_ManufactureReg_BarCode.xls"}, // 100
        {"批次目录$", "sample_BatchList.xls"}, // 101
        {"批次信息$", "sample_OtherStockOut_BatchNO.xls"}, // 102
        {"订单货品明细$", "sample_UpdateTradeGoods.xls"}, // 103
        {"限发策略$", "sample_ExpressStop.xls"}, // 104
        {"限发策略$", "sample_NewExpressStop.xls"}, // 105
        {"拒收订单明细$", "sample_SellBack_RejectionOrder.xls"}, // 106
        {"物流资费$", "sample_LogisticFeeForeign.xls"}, // 107
        {"物流$", "sample_Trade_TransitLogistic.xls"}, // 108
        {"核销码$", "sample_SellerWriteOffCode.xls"}, // 109
        {"货位盘点$", "sample_Stock_PD_Position.xls"}, // 110
        {"套单单号$", "sample_Trade_ImportChangeNoByTradeNO.xls"}, // 111
        {"套单单号$", "sample_Trade_ImportChangeNoByPostID.xls"}, // 112
        {"优化货位$", "sample_OptimizePositions.xls"}, // 113
        {"预售策略$", "sample_ImportPreSellList.xls"}, // 114
        {"送仓单邮资$", "sample_JITDeliveryPostage.xls"}, // 115
        {"例外备注$", "sample_ExceptionRemarks.xls"}, // 116
        {"资产折旧$", "sample_AssetsCharge.xls"}, // 117
        {"串码$", "sample_ImportStringCode.xls"}, // 118
        {"补充策略$", "sample_LogisticFeeExtra.xls"}, // 119
        {"补充策略$", "sample_LogisticFeeExtraForeign.xls"}, // 120
        {"店铺信息$", "sample_UpdateShopList.xls"}, // 121
        {"仓库信息$", "sample_UpdateWarehouseList.xls"}, // 122
        {"预售库存$", "sample_PreSaleGoodsNo.xls"}, // 123
        {"预售库存$", "sample_PreSaleBarcode.xls"}, // 124
};

} // namespace

std::string ImportKindSheet(int kind)
{
    if (kind < 0 || kind > kMaxImportKind)
        return std::string();
    return kKinds[kind].sheet;
}

std::string ImportKindSample(int kind)
{
    if (kind < 0 || kind > kMaxImportKind)
        return std::string();
    return kKinds[kind].sample;
}

static_assert(sizeof(kKinds) / sizeof(kKinds[0]) == kMaxImportKind + 1, "one row per import kind");

} // namespace orva
