/*
 * Shows the consignment posting libraries, rows with IntType 3, in the shared interface settings
 * window, with a button that opens the current library's log folder. OpenWmsLogFolder is the
 * shared helper that builds and opens that folder.
 */
#include "interfaces/frm_supplierpost.h"

#include "interfaces/interfacewindowregistrar.h"
#include "session/hostrecord.h"
#include "ui/interaction.h"
#include "orva/session.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <exception>
#include <filesystem>

namespace orva {

void OpenWmsLogFolder(const std::string &logName, QWidget *owner)
{
    // The name comes from the registry table: it may only name a folder inside WmsLog.
    if (!IsPlainLogName(logName)) {
        ShowMessage("日志文件名无效：" + logName, "提示", MessageIcon::Information, owner);
        return;
    }
    const std::filesystem::path folder = std::filesystem::path(HostSession().installDir) / "WmsLog" / logName;
    std::error_code error;
    // The error_code overload does not throw, so a folder that cannot be created is ignored and
    // the open is still attempted.
    std::filesystem::create_directories(folder, error);
    ActiveInteraction().ShellOpen(folder.string());
}

Tfrm_SupplierPost::Tfrm_SupplierPost(QWidget *owner)
    : TInterfaceSettingsWindow(owner, InterfaceKind::Wms, "Tfrm_SupplierPost", "代销接口设置")
{
    auto *openLog = new QPushButton(QString::fromUtf8("打开日志文件"), this);
    openLog->setObjectName("btnOpenLog");
    m_tools->addStretch(1);
    m_tools->addWidget(openLog);
    connect(openLog, &QPushButton::clicked, this, &Tfrm_SupplierPost::btnOpenLogClick);
}

std::string Tfrm_SupplierPost::NodeQuery() const
{
    // ifnull maps a null IntType to 0, so such rows are never taken as consignment.
    return "select * from G_Cfg_WmsInt where bVisible = 1 and ifnull(IntType, 0)=3 ";
}

std::string Tfrm_SupplierPost::DefaultHelpAddress() const
{
    return "https://help.orva.example/interfaces/consignment";
}

void Tfrm_SupplierPost::btnOpenLogClick()
{
    // With no current node the button does nothing.
    if (InterfaceNode *node = CurrentNode())
        OpenWmsLogFolder(node->logName, this);
}

namespace {
const MenuFormRegistrar kRegistrar("Tfrm_SupplierPost", InterfaceWindowCreator<Tfrm_SupplierPost>());
} // namespace

} // namespace orva
