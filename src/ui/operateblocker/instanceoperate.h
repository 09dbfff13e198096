#pragma once

#include "ui/operateblocker/operate.h"

namespace orva::OperateBlocker {

// An operation of one form instance: the same key may run once per instance (two windows of one
// form each run their own), and the list can tell whether an instance has anything running.
class TInstanceOperate final : public TOperate
{
public:
    TInstanceOperate(const void *instance, std::string key, std::string name, std::int64_t code = 0);
    ~TInstanceOperate() override;

    const void *Instance() const { return m_instance; }
    std::string SectionKey() const override;

private:
    const void *m_instance;
};

} // namespace orva::OperateBlocker
