/*
 * Lists the visible rows of G_Cfg_HardwareInt in the shared interface settings window. Only the
 * row query and the help address are its own.
 */
#include "interfaces/frmhardwareintconfig.h"

#include "interfaces/interfacewindowregistrar.h"

namespace orva {

TfrmHardwareIntConfig::TfrmHardwareIntConfig(QWidget *owner) : TInterfaceSettingsWindow(owner, InterfaceKind::Hardware, "TfrmHardwareIntConfig", "硬件接口设置") {}

std::string TfrmHardwareIntConfig::NodeQuery() const
{
    return "select * from G_Cfg_HardwareInt where bVisible = 1 ";
}

std::string TfrmHardwareIntConfig::DefaultHelpAddress() const
{
    return "https://help.orva.example/interfaces/hardware";
}

namespace {
const MenuFormRegistrar kRegistrar("TfrmHardwareIntConfig", InterfaceWindowCreator<TfrmHardwareIntConfig>());
} // namespace

} // namespace orva
