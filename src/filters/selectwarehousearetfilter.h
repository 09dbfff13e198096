#pragma once

#include "filters/listfilterbase.h"

namespace orva {

// "库区": warehouse areas checked in a list (from the item's settings).
class TSelectWareHouseAretFilter final : public TListFilterBase
{
public:
    using TListFilterBase::TListFilterBase;

protected:
    bool MultiChoice() const override { return true; }
};

} // namespace orva
