#pragma once

#include "filters/listfilterbase.h"

namespace orva {

// "列表": one value chosen in a drop-down (several checked with "multicheck").
class TListFilter final : public TListFilterBase
{
public:
    using TListFilterBase::TListFilterBase;
};

} // namespace orva
