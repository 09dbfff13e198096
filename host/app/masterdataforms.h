#pragma once

class QWidget;

namespace orva {
class DataService;
}

namespace orva::host {

class MasterDataListForm;

// The shell's master-data windows: the lists of the host's own tables with their editors.
MasterDataListForm *CreateShopListForm(DataService &service, QWidget *owner);        // menu 2028, 店铺授权管理
MasterDataListForm *CreateWarehouseListForm(DataService &service, QWidget *owner);   // 仓库目录
MasterDataListForm *CreateGoodsListForm(DataService &service, QWidget *owner);       // 货品目录 (with specifications)
MasterDataListForm *CreateCombinationListForm(DataService &service, QWidget *owner); // 组合装
MasterDataListForm *CreateLogisticCompanyListForm(DataService &service, QWidget *owner); // 合作物流公司

} // namespace orva::host
