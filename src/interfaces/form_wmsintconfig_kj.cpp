/*
 * Lists the warehouse-system registry rows that are visible and have IntType 2 in the shared
 * interface settings window. Only the row query and the help address are its own.
 */
#include "interfaces/form_wmsintconfig_kj.h"

#include "interfaces/interfacewindowregistrar.h"

namespace orva {

TForm_WmsIntConfig_KJ::TForm_WmsIntConfig_KJ(QWidget *owner) : TInterfaceSettingsWindow(owner, InterfaceKind::Wms, "TForm_WmsIntConfig_KJ", "服务平台接口设置") {}

std::string TForm_WmsIntConfig_KJ::NodeQuery() const
{
    return "select * from G_Cfg_WmsInt where bVisible = 1 and IntType=2 ";
}

std::string TForm_WmsIntConfig_KJ::DefaultHelpAddress() const
{
    return "https://help.orva.example/interfaces/service-platforms";
}

namespace {
const MenuFormRegistrar kRegistrar("TForm_WmsIntConfig_KJ", InterfaceWindowCreator<TForm_WmsIntConfig_KJ>());
} // namespace

} // namespace orva
