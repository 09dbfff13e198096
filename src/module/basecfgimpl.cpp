/*
 * Implements the module's interface by routing each host call to a handler taken from the
 * operation registry. All calls go through one helper that first makes the host's application
 * object the current one, then raises an error naming the screen when no handler is registered.
 * The reserved and text-accepting slots do nothing but adopt the application. The two column
 * designers check a restricting right before their handler runs. Return values and out-parameters
 * come straight from the handler.
 */
#include "module/basecfgimpl.h"

#include "orva/error.h"
#include "session/hostrecord.h"
#include "session/operationregistry.h"
#include "session/rights.h"

#include <utility>

namespace orva {

namespace {

// The right that restricts the column designers.
constexpr std::int32_t kColumnDesignRestriction = 2464;

// Operations whose screen is not part of this build say so instead of doing nothing.
[[noreturn]] void NotProvided(const char *caption)
{
    // The message is a fixed Chinese prefix followed by the screen's caption, so the caught error
    // tells the user which screen is not provided.
    throw OrvaError(std::string("该功能尚未提供：") + caption);
}

// Adopts the host's application object, then hands the call to the feature that serves it.
template <typename Handler, typename... Args>
auto Run(const Handler &handler, const char *caption, Application *app, Args &&...args)
{
    // The application is adopted before the handler check, so even a call that ends in the error
    // leaves the host's application as the current one.
    SetCurrentApplication(app);
    // An empty handler raises instead of returning a default, so callers of value-returning slots
    // never receive a made-up result.
    if (!handler)
        NotProvided(caption);
    // Arguments are forwarded as they came; lvalue ones stay references, so a handler taking
    // references writes the caller's variables. The handler's result type becomes this function's
    // result type.
    return handler(app, std::forward<Args>(args)...);
}

} // namespace

void TBaseCfgImpl::ShowStockList(Application *app)
{
    Run(Operations().showStockList, "货位目录", app);
}

// The reserved slots only fill the interface; their sole effect is adopting the application.
void TBaseCfgImpl::Reserved0(Application *app) { SetCurrentApplication(app); }

// Both texts are ignored.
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

std::string TBaseCfgImpl::SelectWareHouse(Application *app, std::int32_t mode, bool multiSelect)
{
    // The handler's text result is passed back as is; mode and multiSelect are not interpreted
    // here.
    return Run(Operations().selectWareHouse, "选择仓库", app, mode, multiSelect);
}

std::string TBaseCfgImpl::SelectExpressTemplate(Application *app, const std::string &first, const std::string &second,
                                                const std::string &third)
{
    return Run(Operations().selectExpressTemplate, "选择模板", app, first, second, third);
}

bool TBaseCfgImpl::DesignGrid(Application *app, const std::string &gridType, const std::string &tableName)
{
    SetCurrentApplication(app);
    // The right check runs after adoption and before the handler lookup, so whatever it does on
    // refusal happens even when no designer is registered.
    CheckRight(kColumnDesignRestriction, true, true);
    return Run(Operations().designGrid, "列配置", app, gridType, tableName);
}

void TBaseCfgImpl::Reserved17(Application *app) { SetCurrentApplication(app); }

std::string TBaseCfgImpl::SelectStaff(Application *app, bool checkBoxes)
{
    return Run(Operations().selectStaff, "选择员工", app, checkBoxes);
}

void TBaseCfgImpl::EditStaff(Application *app)
{
    // Returning a void call is allowed, so this has the same form as the value-returning slots.
    return Run(Operations().editStaff, "编辑员工信息", app);
}

void TBaseCfgImpl::Reserved20(Application *app) { SetCurrentApplication(app); }

void TBaseCfgImpl::ShowMyStaModal(Application *app, const std::string &caption)
{
    return Run(Operations().showMyStaModal, "自定义统计", app, caption);
}

void TBaseCfgImpl::ShowLoginMsg(Application *app, const std::string &text)
{
    return Run(Operations().showLoginMsg, "系统提醒", app, text);
}

void TBaseCfgImpl::Reserved23(Application *app) { SetCurrentApplication(app); }
void TBaseCfgImpl::Reserved24(Application *app) { SetCurrentApplication(app); }
void TBaseCfgImpl::Reserved25(Application *app) { SetCurrentApplication(app); }
void TBaseCfgImpl::Reserved26(Application *app) { SetCurrentApplication(app); }
void TBaseCfgImpl::AcceptTexts27(Application *app, const std::string &, const std::string &) { SetCurrentApplication(app); }

std::string TBaseCfgImpl::SelectBTypeList(Application *app)
{
    return Run(Operations().selectBTypeList, "选择其它单位", app);
}

bool TBaseCfgImpl::DesignFilterFields(Application *app, const std::string &filterName)
{
    return Run(Operations().designFilterFields, "筛选条件配置", app, filterName);
}

std::int32_t TBaseCfgImpl::SelectBomDetail(Application *app, std::string &bomNo, std::string &goodsName,
                                           std::string &goodsSpec, std::string &unit)
{
    // The four strings are out-parameters filled by the handler; the integer it returns is passed
    // back unchanged.
    return Run(Operations().selectBomDetail, "选择BOM", app, bomNo, goodsName, goodsSpec, unit);
}

bool TBaseCfgImpl::DesignStringGrid(Application *app, const std::string &gridType, const std::string &tableName)
{
    SetCurrentApplication(app);
    CheckRight(kColumnDesignRestriction, true, true);
    // Uses the same right and the same order as the grid designer, but with the string-grid
    // handler.
    return Run(Operations().designStringGrid, "列配置", app, gridType, tableName);
}

void TBaseCfgImpl::ShowSndMap(Application *app)
{
    return Run(Operations().showSndMap, "物流匹配", app);
}

void TBaseCfgImpl::ShowWareHouseCfg(Application *app)
{
    return Run(Operations().showWareHouseCfg, "仓库匹配", app);
}

bool TBaseCfgImpl::EditBomMaterial(Application *app, std::vector<std::string> &values, bool readOnly)
{
    // values is forwarded by reference, so the handler can edit the list in place; readOnly is
    // only passed through.
    return Run(Operations().editBomMaterial, "BOM_材料", app, values, readOnly);
}

bool TBaseCfgImpl::SelectDateTime(Application *app, DateTime &value)
{
    // value is passed by reference and the handler's boolean is returned, so the caller can read
    // whatever the handler wrote into value.
    return Run(Operations().selectDateTime, "选择时间", app, value);
}

std::string TBaseCfgImpl::SelectPicture(Application *app)
{
    return Run(Operations().selectPicture, "选择图片", app);
}

void TBaseCfgImpl::AdoptApplication(Application *app, const std::string &, const std::string &)
{
    // Unlike the Run-based calls, this never raises the not-provided error: it only adopts the
    // application and ignores both texts.
    SetCurrentApplication(app);
}

void TBaseCfgImpl::DesignRightMenu(Application *app, const std::string &formName, const std::string &popupMenu)
{
    return Run(Operations().designRightMenu, "右键菜单配置", app, formName, popupMenu);
}

void TBaseCfgImpl::ShowMySta(Application *app, const std::string &caption)
{
    return Run(Operations().showMySta, "自定义统计", app, caption);
}

std::string TBaseCfgImpl::SelectWareHouseArea(Application *app)
{
    return Run(Operations().selectWareHouseArea, "库区选择", app);
}

void TBaseCfgImpl::EditTradeMerge(Application *app)
{
    return Run(Operations().editTradeMerge, "订单合并策略", app);
}

std::string TBaseCfgImpl::SelectPrinter(Application *app)
{
    return Run(Operations().selectPrinter, "选择打印机", app);
}

void TBaseCfgImpl::ShowSellBackReasonClass(Application *app)
{
    return Run(Operations().showSellBackReasonClass, "退换原因分类", app);
}

std::string TBaseCfgImpl::SelectExpressTemplate2(Application *app, const std::string &first, const std::string &second,
                                                 const std::string &third)
{
    // Takes the same caption and arguments as SelectExpressTemplate but is served by its own
    // registry entry.
    return Run(Operations().selectExpressTemplate2, "选择模板", app, first, second, third);
}

std::string TBaseCfgImpl::PrintTemplateCall1(Application *app, const std::string &argument)
{
    // The three print-template calls share one caption, so their not-provided errors read alike;
    // each call has its own handler.
    return Run(Operations().printTemplateCall1, "打印模板", app, argument);
}

std::string TBaseCfgImpl::PrintTemplateCall2(Application *app, const std::string &argument)
{
    return Run(Operations().printTemplateCall2, "打印模板", app, argument);
}

std::string TBaseCfgImpl::PrintTemplateCall3(Application *app, const std::string &argument)
{
    return Run(Operations().printTemplateCall3, "打印模板", app, argument);
}

void TBaseCfgImpl::ShowLogisticAdviseRule(Application *app)
{
    return Run(Operations().showLogisticAdviseRule, "推荐快递匹配物流策略", app);
}

void TBaseCfgImpl::ShowLogisticServicesRule(Application *app)
{
    return Run(Operations().showLogisticServicesRule, "物流服务/物流服务项目标签匹配物流策略", app);
}

void TBaseCfgImpl::ShowLogisticIntMapper(Application *app)
{
    return Run(Operations().showLogisticIntMapper, "物流接口设置", app);
}

} // namespace orva
