/*
 * Loads one logistics interface library on demand. Load builds the path with FilePath, checks it,
 * loads the file with QLibrary, resolves the query entry and initialises the interface object that
 * entry returns. Each failure is reported through Notice.
 */
#include "plugins/logisticintlibrary.h"

#include "plugins/pluginfile.h"
#include "session/hostrecord.h"
#include "orva/application.h"
#include "orva/dataservice.h"
#include "orva/logisticinterface.h"
#include "orva/moduleapi.h"
#include "orva/session.h"

#include <QLibrary>

#include <filesystem>

namespace orva {

namespace {

// The host's information notice (kind 9, 400 × 300), as the loaders of every plug-in kind say it.
void Notice(const std::string &text)
{
    Application *application = CurrentApplication();
    HostData().ShowNotice(text, application ? application->Title() : std::string(), kModuleFileName, 9, 0, 0, 400, 300,
                          std::string(), std::string());
}

} // namespace

TLogisticIntLibrary::TLogisticIntLibrary() = default;
// Destroying a QLibrary leaves its library loaded: the interface object and its form stay valid
// until the process ends.
TLogisticIntLibrary::~TLogisticIntLibrary() = default;
TLogisticIntLibrary::TLogisticIntLibrary(TLogisticIntLibrary &&) noexcept = default;
TLogisticIntLibrary &TLogisticIntLibrary::operator=(TLogisticIntLibrary &&) noexcept = default;

std::string TLogisticIntLibrary::FilePath(const std::string &installDir) const
{
    return PluginLibraryPath(installDir, "DLL", dllName);
}

LogisticInterface *TLogisticIntLibrary::Load(const std::string &installDir)
{
    if (m_loadAttempted)
        return m_plugin;
    // This is set before any check, so a failed attempt is not repeated and its notice appears
    // only once. Later calls return the stored result, which is null after a failure.
    m_loadAttempted = true;
    const std::string path = FilePath(installDir);
    std::error_code error;
    // A name that is not a bare file name is refused with the same "not found" notice as a missing
    // file.
    if (!IsBareLibraryName(dllName) || !std::filesystem::is_regular_file(path, error)) {
        Notice("文件" + path + "未找到，请检查");
        return nullptr;
    }
    auto library = std::make_unique<QLibrary>(QString::fromStdString(path));
    if (!library->load()) {
        Notice("载入系统文件" + dllName + "异常");
        return nullptr;
    }
    auto query = reinterpret_cast<LogisticQueryInterFaceFn>(library->resolve(kLogisticQueryInterFace));
    // The library is kept even when the entry is missing, so its handle lives as long as this
    // object.
    m_library = std::move(library);
    if (!query) {
        Notice("系统文件" + dllName + "版本过低");
        return nullptr;
    }
    m_plugin = query();
    if (m_plugin) {
        HostRecord &host = Host();
        // The settings string is "Operator=" followed by the operator's name, or just "Operator="
        // when the host has no environment.
        m_plugin->Initialize(CurrentApplication(), host.dataService,
                             "Operator=" + (host.environment ? host.environment->operatorName : std::string()),
                             host.tableCache);
    }
    return m_plugin;
}

} // namespace orva
