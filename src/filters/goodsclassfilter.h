#pragma once

#include "filters/listfilterbase.h"

namespace orva {

// "货品类别": goods classes checked in a list.
class TGoodsClassFilter final : public TListFilterBase
{
public:
    using TListFilterBase::TListFilterBase;

protected:
    bool MultiChoice() const override { return true; }
    std::vector<TFilterChoice> DefaultChoices() const override;
};

} // namespace orva
