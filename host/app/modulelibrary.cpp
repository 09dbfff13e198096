/*
 * Loads the module's shared library with dlopen and resolves its three entry points by name. Any
 * failure raises OrvaError carrying dlerror()'s text.
 */
#include "host/app/modulelibrary.h"

#include "host/local/localstore.h"
#include "orva/error.h"

#include <dlfcn.h>

#include <filesystem>

namespace orva::host {

std::string ModuleLibrary::DefaultPath()
{
    return (std::filesystem::path(ExecutableDir()) / orva::kModuleFileName).string();
}

ModuleLibrary::ModuleLibrary(const std::string &path) : m_path(path)
{
    // Clears any stale error, so that the dlerror() below reports this dlopen. RTLD_NOW makes
    // unresolved symbols fail here rather than at first call.
    dlerror();
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char *error = dlerror();
        throw orva::OrvaError("无法加载模块 " + path + "：" + (error ? error : "未知错误"));
    }
    m_init = reinterpret_cast<InitModuleDLLFn>(Resolve(orva::kInitModuleDLL));
    m_queryInterface = reinterpret_cast<QueryModuleInterFaceFn>(Resolve(orva::kQueryModuleInterFace));
    m_queryMenuForm = reinterpret_cast<QueryMenuFormFn>(Resolve(orva::kQueryMenuForm));
}

void *ModuleLibrary::Resolve(const char *name)
{
    // dlerror() is cleared and then checked, because a null result alone does not show whether the
    // lookup failed.
    dlerror();
    void *symbol = dlsym(m_handle, name);
    if (const char *error = dlerror(); error || !symbol)
        throw orva::OrvaError("模块 " + m_path + " 缺少入口 " + name + "：" + (error ? error : "符号为空"));
    return symbol;
}

} // namespace orva::host
