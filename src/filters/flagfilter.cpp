#include "filters/flagfilter.h"

#include "filters/filtertemplate.h"

namespace orva {

std::vector<TFilterChoice> TFlagFilter::DefaultChoices() const
{
    // "flagtype" goes into the statement as a number.
    const std::string kind = Description().Value("flagtype");
    return ChoicesFromSql("select FlagID, FlagName from G_Cfg_RecordFlag where FlagType = " +
                          std::to_string(IsSqlNumber(kind) ? std::stoll(kind) : 0LL) +
                          " and bBlockUp = 0 order by OrderPos, FlagID");
}

} // namespace orva
