/*
 * Builds the five master-data list windows by handing MasterDataListForm a spec made of the
 * window's object name, its title, the table's object name, the noun used in its notices, the
 * listing SQL and an editor factory. In every query the first column is the record key, because
 * the list form reads column 0 both to pick the record to edit and to reselect a saved one. The
 * column aliases become the table headers. The Create template adapts each edit dialog's
 * constructor to the spec's editor function type.
 */
#include "host/app/masterdataforms.h"

#include "host/app/combinationeditdialog.h"
#include "host/app/goodseditdialog.h"
#include "host/app/logisticcompanyeditdialog.h"
#include "host/app/masterdatalistform.h"
#include "host/app/shopeditdialog.h"
#include "host/app/warehouseeditdialog.h"

namespace orva::host {

namespace {

// One instantiation per dialog type. The dialog is constructed with the list form as owner and
// with the key taken from column 0, or 0 when a new record is wanted.
template <typename Editor>
MasterDataEditDialog *Create(DataService &service, QWidget *owner, long long key)
{
    return new Editor(service, owner, key);
}

} // namespace

MasterDataListForm *CreateShopListForm(DataService &service, QWidget *owner)
{
    // Rows are ordered by OrderPos and then ShopID, so shops with equal positions keep a stable
    // order. AuthStatus and bBlockUp are shown as text rather than as raw flags.
    return new MasterDataListForm(
        service, owner,
        {"Form_HostShopList", QStringLiteral("店铺授权管理"), "tvShopList", QStringLiteral("店铺"),
         "select ShopID as 编号,ShopName as 店铺名称,ShopType as 平台,if(AuthStatus=1,'已授权','未授权') as 授权状态,"
         "if(bBlockUp=1,'√','') as 停用,OrderPos as 排序,Remark as 备注 from G_Cfg_ShopList order by OrderPos,ShopID",
         &Create<ShopEditDialog>});
}

MasterDataListForm *CreateWarehouseListForm(DataService &service, QWidget *owner)
{
    // Like the shop list, ordered by OrderPos and then by key. The warehouse number is a separate
    // column from the key that the form reads.
    return new MasterDataListForm(
        service, owner,
        {"Form_HostWarehouseList", QStringLiteral("仓库目录"), "tvWarehouseList", QStringLiteral("仓库"),
         "select WareHouseID as 编号,WareHouseNO as 仓库编号,WareHouseName as 仓库名称,if(bBlockUp=1,'√','') as 停用,"
         "OrderPos as 排序,Remark as 备注 from G_Cfg_WareHouseList order by OrderPos,WareHouseID",
         &Create<WarehouseEditDialog>});
}

MasterDataListForm *CreateGoodsListForm(DataService &service, QWidget *owner)
{
    // For multi-spec goods the specification column joins the active spec names with commas, in
    // SpecID order; for other goods it shows the goods' own spec text. The left join keeps goods
    // that have no class, showing an empty category.
    return new MasterDataListForm(
        service, owner,
        {"Form_HostGoodsList", QStringLiteral("货品目录"), "tvGoodsList", QStringLiteral("货品"),
         "select g.GoodsID as 编号,g.GoodsNO as 货品编号,g.GoodsName as 货品名称,ifnull(c.ClassName,'') as 类别,"
         "if(g.bMultiSpec=1,ifnull((select group_concat(s.SpecName order by s.SpecID separator ',') from G_Goods_GoodsSpec s "
         "where s.GoodsID=g.GoodsID and s.bBlockUp=0),''),ifnull(g.GoodsSpec,'')) as 规格,ifnull(g.Unit,'') as 单位,"
         "if(g.bBlockUp=1,'√','') as 停用 from G_Goods_GoodsList g left join g_goods_goodsclass c on c.ClassID=g.ClassID "
         "order by g.GoodsNO,g.GoodsID",
         &Create<GoodsEditDialog>});
}

MasterDataListForm *CreateCombinationListForm(DataService &service, QWidget *owner)
{
    // The members column renders each member as number, then the spec in brackets when SpecID>0,
    // then × and the count. Trailing zeros and then a trailing dot are trimmed from the count, for
    // example 1.5000 → 1.5 and 2.0000 → 2. → 2.
    return new MasterDataListForm(
        service, owner,
        {"Form_HostCombinationList", QStringLiteral("组合装"), "tvCombinationList", QStringLiteral("组合装"),
         "select f.GoodsID as 编号,f.GoodsNO as 组合装编号,f.GoodsName as 组合装名称,ifnull(c.ClassName,'') as 类别,"
         "ifnull((select group_concat(concat(g.GoodsNO,if(s.SpecName is null,'',concat('（',s.SpecName,'）')),'×',"
         "trim(trailing '.' from trim(trailing '0' from d.GoodsCount))) order by d.RecID separator '，') from G_Goods_GoodsFitDetail d join G_Goods_GoodsList g "
         "on g.GoodsID=d.GoodsID left join G_Goods_GoodsSpec s on s.SpecID=d.SpecID and d.SpecID>0 where d.FitID=f.GoodsID),'') "
         "as 包含货品,if(f.bBlockUp=1,'√','') as 停用 from G_Goods_GoodsListFit f left join G_GoodsFit_Class c on "
         "c.ClassID=f.ClassID order by f.GoodsNO,f.GoodsID",
         &Create<CombinationEditDialog>});
}

MasterDataListForm *CreateLogisticCompanyListForm(DataService &service, QWidget *owner)
{
    // LogisticType may be null and is shown as empty text.
    return new MasterDataListForm(
        service, owner,
        {"Form_HostLogisticList", QStringLiteral("合作物流公司"), "tvLogisticList", QStringLiteral("物流公司"),
         "select LogisticID as 编号,Name as 物流公司名称,LogisticCode as 物流公司代码,ifnull(LogisticType,'') as 类型,"
         "if(bBlockUp=1,'√','') as 停用,OrderPos as 排序 from G_Cfg_LogisticList order by OrderPos,LogisticID",
         &Create<LogisticCompanyEditDialog>});
}

} // namespace orva::host
