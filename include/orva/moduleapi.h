#pragma once

#include <cstdint>

class QWidget;

namespace orva {
class Application;
class BasicCfgModule;
}

// The three entry points the module library exports with C linkage. InitModuleDLL takes the
// host's seven values in the host's argument order: data service, session record, table cache,
// form provider, module registry, local data holder, and one value the module keeps unread.
extern "C" {
using InitModuleDLLFn = void (*)(void *, void *, void *, void *, void *, void *, void *);
using QueryModuleInterFaceFn = orva::BasicCfgModule *(*)();
using QueryMenuFormFn = QWidget *(*)(std::intptr_t menuId, orva::Application *application);
}

namespace orva {
inline constexpr const char *kInitModuleDLL = "InitModuleDLL";
inline constexpr const char *kQueryModuleInterFace = "QueryModuleInterFace";
inline constexpr const char *kQueryMenuForm = "QueryMenuForm";
inline constexpr const char *kModuleFileName = "libbasiccfg.so";
}
