#include "module/basecfgimpl.h"

#include "listview/form_griddesign.h"
#include "listview/form_stringgriddesign.h"

#include "module/hostrecord.h"
#include "module/rights.h"
#include "orva/error.h"
#include "orva/application.h"
#include "warehouse/form_warehousecfg.h"
#include "staff/form_mystacfg_sta.h"

namespace orva {

namespace {

// The right that restricts the column designers.
constexpr std::int32_t kColumnDesignRestriction = 2464;

// Operations whose screen is not part of this build say so instead of doing nothing.
[[noreturn]] void NotProvided(const char *caption)
{
    throw OrvaError(std::string("该功能尚未提供：") + caption);
}

} // namespace

void TBaseCfgImpl::Reserved0(Application *app) { SetCurrentApplication(app); }

void TBaseCfgImpl::ShowStockList(Application *app)
{
    SetCurrentApplication(app);
    NotProvided("货位目录");
}

void TBaseCfgImpl::AcceptTexts2(Application *app, const std::string &, const std::string &) { SetCurrentApplication(app); }
void TBaseCfgImpl::Reserved3(Application *app) { SetCurrentApplication(app); }
void TBaseCfgImpl::Reserved4(Application *app) { SetCurrentApplication(app); }
void TBaseCfgImpl::Reserved5(Application *app) { SetCurrentApplication(app); }
void TBaseCfgImpl::Reserved6(Application *app) { SetCurrentApplication(app); }
void TBaseCfgImpl::Reserved7(Application *app) { SetCurrentApplication(app); }
void TBaseCfgImpl::Reserved8(Application *app) { SetCurrentApplication(app); }
void TBaseCfgImpl::Reserved9(Application *app) { SetCurrentApplication(app); }
void TBaseCfgImpl::Reserved10(Application *app) { SetCurrentApplication(app); }
void TBaseCfgImpl::Reserved11(Application *app) { SetCurrentApplication(app); }
void TBaseCfgImpl::Reserved12(Application *app) { SetCurrentApplication(app); }
void TBaseCfgImpl::AcceptTexts13(Application *app, const std::string &, const std::string &) { SetCurrentApplication(app); }

std::string TBaseCfgImpl::SelectWareHouse(Application *app, std::int32_t, bool)
{
    SetCurrentApplication(app);
    NotProvided("选择仓库");
}

std::string TBaseCfgImpl::SelectExpressTemplate(Application *app, const std::string &, const std::string &,
                                                const std::string &)
{
    SetCurrentApplication(app);
    NotProvided("选择模板");
}

bool TBaseCfgImpl::DesignGrid(Application *app, const std::string &gridType, const std::string &tableName)
{
    SetCurrentApplication(app);
    CheckRight(kColumnDesignRestriction, true, true);
    return ShowGridDesign(app ? app->OwnerWidget() : nullptr, gridType, tableName);
}

void TBaseCfgImpl::Reserved17(Application *app) { SetCurrentApplication(app); }

std::string TBaseCfgImpl::SelectStaff(Application *app, bool)
{
    SetCurrentApplication(app);
    NotProvided("选择员工");
}

void TBaseCfgImpl::EditStaff(Application *app)
{
    SetCurrentApplication(app);
    NotProvided("编辑员工信息");
}

void TBaseCfgImpl::Reserved20(Application *app) { SetCurrentApplication(app); }

void TBaseCfgImpl::ShowMyStaModal(Application *app, const std::string &caption)
{
    SetCurrentApplication(app);
    ShowMyStaViewer(app ? app->OwnerWidget() : nullptr, caption, true);
}

void TBaseCfgImpl::ShowLoginMsg(Application *app, const std::string &)
{
    SetCurrentApplication(app);
    NotProvided("系统提醒");
}

void TBaseCfgImpl::Reserved23(Application *app) { SetCurrentApplication(app); }
void TBaseCfgImpl::Reserved24(Application *app) { SetCurrentApplication(app); }
void TBaseCfgImpl::Reserved25(Application *app) { SetCurrentApplication(app); }
void TBaseCfgImpl::Reserved26(Application *app) { SetCurrentApplication(app); }
void TBaseCfgImpl::AcceptTexts27(Application *app, const std::string &, const std::string &) { SetCurrentApplication(app); }

std::string TBaseCfgImpl::SelectBTypeList(Application *app)
{
    SetCurrentApplication(app);
    NotProvided("选择其它单位");
}

bool TBaseCfgImpl::DesignFilterFields(Application *app, const std::string &)
{
    SetCurrentApplication(app);
    NotProvided("筛选条件配置");
}

std::int32_t TBaseCfgImpl::SelectBomDetail(Application *app, std::string &, std::string &, std::string &, std::string &)
{
    SetCurrentApplication(app);
    NotProvided("选择BOM");
}

bool TBaseCfgImpl::DesignStringGrid(Application *app, const std::string &gridType, const std::string &tableName)
{
    SetCurrentApplication(app);
    CheckRight(kColumnDesignRestriction, true, true);
    return ShowStringGridDesign(app ? app->OwnerWidget() : nullptr, gridType, tableName);
}

void TBaseCfgImpl::ShowSndMap(Application *app)
{
    SetCurrentApplication(app);
    NotProvided("物流匹配");
}

void TBaseCfgImpl::ShowWareHouseCfg(Application *app)
{
    SetCurrentApplication(app);
    ShowWareHouseCfgModal(app ? app->OwnerWidget() : nullptr);
}

bool TBaseCfgImpl::EditBomMaterial(Application *app, std::vector<std::string> &, bool)
{
    SetCurrentApplication(app);
    NotProvided("BOM_材料");
}

bool TBaseCfgImpl::SelectDateTime(Application *app, DateTime &)
{
    SetCurrentApplication(app);
    NotProvided("选择时间");
}

std::string TBaseCfgImpl::SelectPicture(Application *app)
{
    SetCurrentApplication(app);
    NotProvided("选择图片");
}

void TBaseCfgImpl::AdoptApplication(Application *app, const std::string &, const std::string &)
{
    SetCurrentApplication(app);
}

void TBaseCfgImpl::DesignRightMenu(Application *app, const std::string &)
{
    SetCurrentApplication(app);
    NotProvided("右键菜单配置");
}

void TBaseCfgImpl::ShowMySta(Application *app, const std::string &caption)
{
    SetCurrentApplication(app);
    ShowMyStaViewer(app ? app->OwnerWidget() : nullptr, caption, false);
}

std::string TBaseCfgImpl::SelectWareHouseArea(Application *app)
{
    SetCurrentApplication(app);
    NotProvided("库区选择");
}

void TBaseCfgImpl::EditTradeMerge(Application *app)
{
    SetCurrentApplication(app);
    NotProvided("订单合并策略");
}

std::string TBaseCfgImpl::SelectPrinter(Application *app)
{
    SetCurrentApplication(app);
    NotProvided("选择打印机");
}

void TBaseCfgImpl::ShowSellBackReasonClass(Application *app)
{
    SetCurrentApplication(app);
    NotProvided("退换原因分类");
}

std::string TBaseCfgImpl::SelectExpressTemplate2(Application *app, const std::string &, const std::string &,
                                                 const std::string &)
{
    SetCurrentApplication(app);
    NotProvided("选择模板");
}

std::string TBaseCfgImpl::PrintTemplateCall1(Application *app, const std::string &)
{
    SetCurrentApplication(app);
    NotProvided("打印模板");
}

std::string TBaseCfgImpl::PrintTemplateCall2(Application *app, const std::string &)
{
    SetCurrentApplication(app);
    NotProvided("打印模板");
}

std::string TBaseCfgImpl::PrintTemplateCall3(Application *app, const std::string &)
{
    SetCurrentApplication(app);
    NotProvided("打印模板");
}

void TBaseCfgImpl::ShowLogisticAdviseRule(Application *app)
{
    SetCurrentApplication(app);
    NotProvided("推荐快递匹配物流策略");
}

void TBaseCfgImpl::ShowLogisticServicesRule(Application *app)
{
    SetCurrentApplication(app);
    NotProvided("物流服务/物流服务项目标签匹配物流策略");
}

void TBaseCfgImpl::ShowLogisticIntMapper(Application *app)
{
    SetCurrentApplication(app);
    NotProvided("物流接口设置");
}

} // namespace orva
