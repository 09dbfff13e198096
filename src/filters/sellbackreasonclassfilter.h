#pragma once

#include "filters/listfilterbase.h"

namespace orva {

// "退换原因类别": return reason classes checked in a list.
class TSellBackReasonClassFilter final : public TListFilterBase
{
public:
    using TListFilterBase::TListFilterBase;

protected:
    bool MultiChoice() const override { return true; }
    std::vector<TFilterChoice> DefaultChoices() const override;
};

} // namespace orva
