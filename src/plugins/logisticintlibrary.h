#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

class QLibrary;

namespace orva {

class LogisticInterface;

// One row of the logistics interface catalogue with its library: found by DLLName in the folder
// DLL of the installation, loaded at most once (whether the attempt succeeded or not) and kept
// loaded until the process ends.
class TLogisticIntLibrary
{
public:
    TLogisticIntLibrary();
    ~TLogisticIntLibrary();
    TLogisticIntLibrary(TLogisticIntLibrary &&) noexcept;
    TLogisticIntLibrary &operator=(TLogisticIntLibrary &&) noexcept;

    long long recId = 0;
    std::string dllName;
    std::string dllDesc;
    std::string errorHint;
    std::string interceptErrorHint;
    std::string newHelpLink;
    std::string deadline;
    bool blockUp = false;
    bool enable = false;
    bool silentPost = false;
    // The companies using the interface with their shop categories (LogisticID, ShopTypeList).
    std::vector<std::pair<long long, std::string>> logisticList;

    // The interface object, loading and initialising the library on the first call. A file that
    // is missing (or a name that is not a bare file name) is told once as "文件<path>未找到，请检查";
    // a library that does not load as "载入系统文件<name>异常", one without the entry QueryInterFace
    // as "系统文件<name>版本过低". Null in all those cases and when the entry returns null.
    LogisticInterface *Load(const std::string &installDir);
    // The interface object if an earlier Load produced one; never loads.
    LogisticInterface *Loaded() const { return m_plugin; }
    bool LoadAttempted() const { return m_loadAttempted; }
    // The full path of the library file (also for a name that is refused).
    std::string FilePath(const std::string &installDir) const;

private:
    bool m_loadAttempted = false;
    std::unique_ptr<QLibrary> m_library;
    LogisticInterface *m_plugin = nullptr;
};

} // namespace orva
