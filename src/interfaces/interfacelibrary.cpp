/*
 * Loads one interface library file from the installation's DLL folder, resolves its entry points
 * and initialises the plug-in it returns with the host's services. Load runs its body only once
 * per object, and it sets the attempted flag before any check, so a failing file is reported a
 * single time. SettingsForm calls Load itself, while Version reads only a library that Load
 * already kept. Warehouse-system libraries receive the host's module registry in place of the
 * local data and may hand back a multi-connection object.
 */
#include "interfaces/interfacelibrary.h"

#include "plugins/pluginfile.h"
#include "session/hostrecord.h"
#include "orva/application.h"
#include "orva/dataservice.h"
#include "orva/interfaceplugin.h"
#include "orva/localdata.h"
#include "orva/moduleapi.h"
#include "orva/session.h"

#include <QLibrary>

#include <cstdint>
#include <filesystem>

namespace orva {

namespace {

// Reports a load problem through the host's notice, titled with the current application's title,
// or untitled when no application is current.
void Notice(const std::string &text)
{
    Application *application = CurrentApplication();
    HostData().ShowNotice(text, application ? application->Title() : std::string(), kModuleFileName, 9, 0, 0, 400, 300,
                          std::string(), std::string());
}

} // namespace

InterfaceLibrary::InterfaceLibrary(InterfaceKind kind, std::string name, bool enabled)
    : m_kind(kind), m_name(std::move(name)), m_enabled(enabled)
{
}

// The QLibrary goes, its library stays loaded: plug-ins and their forms live until the process ends.
InterfaceLibrary::~InterfaceLibrary() = default;

std::string InterfaceLibrary::FilePath() const
{
    return PluginLibraryPath(HostSession().installDir, "DLL", m_name);
}

void InterfaceLibrary::Load()
{
    if (m_loadAttempted)
        return;
    // The flag is set before any check so that a missing file or a failed load is neither retried
    // nor reported again on later calls.
    m_loadAttempted = true;
    // The very file that was checked is loaded (by its absolute path), and a name from the
    // database never reaches outside the DLL folder.
    const std::string path = FilePath();
    std::error_code error;
    // The name check runs first, so a name with a folder part is refused before the file system is
    // touched; the error_code overload keeps an unreadable path from throwing, and such a path
    // counts as missing.
    if (!IsBareLibraryName(m_name) || !std::filesystem::is_regular_file(path, error)) {
        Notice("文件" + path + "未找到，请检查");
        return;
    }
    auto library = std::make_unique<QLibrary>(QString::fromStdString(path));
    if (!library->load()) {
        Notice("载入系统文件" + m_name + "异常");
        return;
    }
    auto query = reinterpret_cast<InterfaceQueryInterFaceFn>(library->resolve(kInterfaceQueryInterFace));
    auto connections = reinterpret_cast<InterfaceQueryWmsConnectionsFn>(library->resolve(kInterfaceQueryWmsConnections));
    // The QLibrary is kept even when the entry point is absent, so Version can still read the
    // exported numbers.
    m_library = std::move(library);
    if (!query)
        return;
    m_plugin = query();
    if (!m_plugin)
        return;
    HostRecord &host = Host();
    // Warehouse-system plug-ins receive the module registry as their last argument; every other
    // kind receives the local data.
    void *extra = m_kind == InterfaceKind::Wms ? static_cast<void *>(host.moduleRegistry) : static_cast<void *>(host.localData);
    m_plugin->Initialize(CurrentApplication(), host.dataService, host.tableCache, host.environment, extra);
    if (m_kind == InterfaceKind::Wms && connections)
        m_connections = connections();
}

QWidget *InterfaceLibrary::SettingsForm()
{
    Load();
    return m_plugin ? m_plugin->GetSettingsForm() : nullptr;
}

std::string InterfaceLibrary::Version() const
{
    if (!m_library)
        return std::string();
    const auto *numbers = reinterpret_cast<const std::uint16_t *>(m_library->resolve(kInterfaceVersionSymbol));
    if (!numbers)
        return std::string();
    return std::to_string(numbers[0]) + "." + std::to_string(numbers[1]) + "." + std::to_string(numbers[2]) + "."
           + std::to_string(numbers[3]);
}

} // namespace orva
