#pragma once

#include "filters/listfilterbase.h"

namespace orva {

// "多列表": several values checked in a list.
class TMoreListFilter final : public TListFilterBase
{
public:
    using TListFilterBase::TListFilterBase;

protected:
    bool MultiChoice() const override { return true; }
};

} // namespace orva
