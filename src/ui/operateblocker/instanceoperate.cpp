#include "ui/operateblocker/instanceoperate.h"

#include <cstdint>
#include <utility>

namespace orva::OperateBlocker {

TInstanceOperate::TInstanceOperate(const void *instance, std::string key, std::string name, std::int64_t code)
    : TOperate(std::move(key), std::move(name), code), m_instance(instance)
{
}

TInstanceOperate::~TInstanceOperate() { Unregister(); }

std::string TInstanceOperate::SectionKey() const
{
    // a separator no folded key holds keeps "a" of one instance apart from "a@…" of the module
    return TOperate::SectionKey() + '\x1f' + std::to_string(reinterpret_cast<std::uintptr_t>(m_instance));
}

} // namespace orva::OperateBlocker
