/*
 * Supplies return reason classes from g_Sellback_reasonclass, by OrderPos then ClassID, as the
 * list's default choices.
 */
#include "filters/sellbackreasonclassfilter.h"

#include "filters/filtertemplate.h"

namespace orva {

std::vector<TFilterChoice> TSellBackReasonClassFilter::DefaultChoices() const
{
    return ChoicesFromSql("select ClassID, ClassName from g_Sellback_reasonclass order by OrderPos, ClassID");
}

} // namespace orva
