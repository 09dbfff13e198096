/*
 * A module-wide operation keeps the base's folded key as its section. It unregisters in its own
 * destructor.
 */
#include "ui/operateblocker/moduleoperate.h"

#include <utility>

namespace orva::OperateBlocker {

TModuleOperate::TModuleOperate(std::string key, std::string name, std::int64_t code)
    : TOperate(std::move(key), std::move(name), code)
{
}

TModuleOperate::~TModuleOperate() { Unregister(); }

} // namespace orva::OperateBlocker
