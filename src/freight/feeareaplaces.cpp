/*
 * Holds the area editor's replaceable place checks: a default implementation over the shipping map
 * and the local store, and a global pointer that can swap in another.
 */
#include "freight/feeareaplaces.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "data/localstore.h"
#include "orva/dataset.h"

namespace orva {

namespace {

class SndMapFeeAreaPlaces final : public FeeAreaPlaces
{
public:
    std::string NormaliseProvince(std::string &province) override
    {
        if (province.empty())
            return "省为空！";
        // Exact province name within template 1000; the province text is never rewritten here.
        QueryGuard query = OpenSQL("select ProvinceID from G_Cfg_SndMap_Province where LogisticRuleTmpID = 1000 and "
                                   "ProvinceName = " + QuotedStr(province));
        return query.dataset().IsEmpty() ? province + "不存在！" : "1";
    }

    bool BelongsToProvince(const std::string &province, const std::string &name) override
    {
        // The national address tree of the local store is always whole, while the shop's area
        // tree may still hold provinces only.
        const std::string cities = "select cityID from Adr_city where father in (select provinceID from Adr_povince where "
                                   "province = " + LocalQuotedStr(province) + ")";
        // The province's city ids feed both halves: the name matches one of those cities or an
        // area whose father is one of them, and "limit 1" stops at the first hit.
        LocalQueryGuard query = OpenLocal("select 1 AS Found from Adr_city where cityID in (" + cities + ") and city = " +
                                          LocalQuotedStr(name) + " union all select 1 from Adr_area where father in (" +
                                          cities + ") and area = " + LocalQuotedStr(name) + " limit 1");
        return !query.dataset().IsEmpty();
    }
};

SndMapFeeAreaPlaces &DefaultPlaces()
{
    // Created on first use and kept for the rest of the program.
    static SndMapFeeAreaPlaces places;
    return places;
}

FeeAreaPlaces *g_places = nullptr;

} // namespace

FeeAreaPlaces &ActiveFeeAreaPlaces()
{
    return g_places ? *g_places : DefaultPlaces();
}

FeeAreaPlaces *SetFeeAreaPlaces(FeeAreaPlaces *places)
{
    FeeAreaPlaces *previous = g_places;
    g_places = places;
    return previous;
}

} // namespace orva
