#pragma once

#include "filters/goodsfilterbase.h"

namespace orva {

// "不含货品": goods that must all be absent: the rows are joined by " and ".
class TGoodsMultSelectFilter2 final : public TGoodsFilterBase
{
public:
    using TGoodsFilterBase::TGoodsFilterBase;

protected:
    std::string Relation() const override { return " and "; }
};

} // namespace orva
