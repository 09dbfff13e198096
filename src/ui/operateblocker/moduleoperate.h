#pragma once

#include "ui/operateblocker/operate.h"

namespace orva::OperateBlocker {

// An operation of the whole module: one run of its key at a time, whichever window started it.
class TModuleOperate final : public TOperate
{
public:
    TModuleOperate(std::string key, std::string name, std::int64_t code = 0);
    ~TModuleOperate() override;
};

} // namespace orva::OperateBlocker
