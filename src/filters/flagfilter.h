#pragma once

#include "filters/listfilterbase.h"

namespace orva {

// "标记": record flags of the kind "flagtype" checked in a list (disabled flags left out).
class TFlagFilter final : public TListFilterBase
{
public:
    using TListFilterBase::TListFilterBase;

protected:
    bool MultiChoice() const override { return true; }
    std::vector<TFilterChoice> DefaultChoices() const override;
};

} // namespace orva
