#pragma once

#include "filters/textfilter.h"

namespace orva {

// "客户": the buyer's name or account typed as text, found anywhere in the template's columns.
class TCustomerFilter final : public TTextFilter
{
public:
    using TTextFilter::TTextFilter;
};

} // namespace orva
