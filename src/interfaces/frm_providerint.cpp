/*
 * Lists every row of g_cfg_providerint in the shared interface settings window. Its help panel is
 * hidden and its own ReadNode fills each node.
 */
#include "interfaces/frm_providerint.h"

#include "interfaces/interfacewindowregistrar.h"
#include "orva/dataset.h"

namespace orva {

Tfrm_ProviderInt::Tfrm_ProviderInt(QWidget *owner)
    : TInterfaceSettingsWindow(owner, InterfaceKind::Provider, "Tfrm_ProviderInt", "接口设置")
{
    pnlHelp->hide();
}

std::string Tfrm_ProviderInt::NodeQuery() const
{
    return "select * from g_cfg_providerint where 1 = 1 ";
}

std::string Tfrm_ProviderInt::DefaultHelpAddress() const
{
    return "https://help.orva.example/interfaces/suppliers";
}

void Tfrm_ProviderInt::ReadNode(const Dataset &row, InterfaceNode &node) const
{
    node.dllName = row.FieldByName("dllname").AsString();
    node.dllDesc = row.FieldByName("dlldesc").AsString();
    // Only the exact text "1" counts as enabled. Empty or any other value is off. The base
    // ReadNode is not called, so the node's other fields keep their defaults.
    node.enabled = row.FieldByName("benable").AsString() == "1";
}

namespace {
const MenuFormRegistrar kRegistrar("Tfrm_ProviderInt", InterfaceWindowCreator<Tfrm_ProviderInt>());
} // namespace

} // namespace orva
