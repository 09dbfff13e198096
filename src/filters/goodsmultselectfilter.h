#pragma once

#include "filters/goodsfilterbase.h"

namespace orva {

// "多货品": several goods from the goods selection, any of them matching.
class TGoodsMultSelectFilter final : public TGoodsFilterBase
{
public:
    using TGoodsFilterBase::TGoodsFilterBase;
};

} // namespace orva
