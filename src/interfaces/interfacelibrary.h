#pragma once

#include <memory>
#include <string>

class QLibrary;
class QWidget;

namespace orva {

class InterfacePlugin;
class WmsConnections;

// The kinds of interface libraries; each has its registry table and its settings window.
enum class InterfaceKind { Hardware, Provider, CustomsPay, Wms };

// One registry entry: a library found by its DLLName in the installation's DLL folder, loaded at
// most once (whether the attempt succeeded or not) and never unloaded.
class InterfaceLibrary
{
public:
    InterfaceLibrary(InterfaceKind kind, std::string name, bool enabled);
    ~InterfaceLibrary();
    InterfaceLibrary(const InterfaceLibrary &) = delete;
    InterfaceLibrary &operator=(const InterfaceLibrary &) = delete;

    const std::string &Name() const { return m_name; }
    bool Enabled() const { return m_enabled; }
    bool LoadAttempted() const { return m_loadAttempted; }
    InterfacePlugin *Plugin() const { return m_plugin; }

    // <installDir>/DLL/<name>.
    std::string FilePath() const;
    // Loads and initialises the library on the first call. A missing file — or a name that would
    // leave the DLL folder — is told once as "文件<path>未找到，请检查"; a library without the entry
    // point, or whose entry point gives nothing, simply has no plug-in.
    void Load();
    // The plug-in's settings form (loading first); null without a plug-in.
    QWidget *SettingsForm();
    // "a.b.c.d" from the library's exported version numbers; "" when not loaded or absent.
    std::string Version() const;
    // The multi-connection capability of a warehouse-system library; null when it has none.
    WmsConnections *Connections() const { return m_connections; }

private:
    InterfaceKind m_kind;
    std::string m_name;
    bool m_enabled = false;
    bool m_loadAttempted = false;
    std::unique_ptr<QLibrary> m_library;
    InterfacePlugin *m_plugin = nullptr;
    WmsConnections *m_connections = nullptr;
};

} // namespace orva
