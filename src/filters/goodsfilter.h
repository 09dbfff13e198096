#pragma once

#include "filters/goodsfilterbase.h"

namespace orva {

// "货品": one goods item (or specification) from the goods selection.
class TGoodsFilter final : public TGoodsFilterBase
{
public:
    using TGoodsFilterBase::TGoodsFilterBase;

protected:
    bool MultiSelect() const override { return false; }
};

} // namespace orva
