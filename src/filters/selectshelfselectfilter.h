#pragma once

#include "filters/listfilterbase.h"

namespace orva {

// "货架": shelves checked in a list (from the item's settings).
class TSelectShelfSelectFilter final : public TListFilterBase
{
public:
    using TListFilterBase::TListFilterBase;

protected:
    bool MultiChoice() const override { return true; }
};

} // namespace orva
