#include "freight/feeareaplaces.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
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
        QueryGuard query = OpenSQL("select ProvinceID from G_Cfg_SndMap_Province where LogisticRuleTmpID = 1000 and "
                                   "ProvinceName = " + QuotedStr(province));
        return query.dataset().IsEmpty() ? province + "不存在！" : "1";
    }

    bool BelongsToProvince(const std::string &province, const std::string &name) override
    {
        const std::string cities = "select c.CityID from G_Cfg_SndMap_City c join G_Cfg_SndMap_Province p on "
                                   "p.LogisticRuleTmpID = c.LogisticRuleTmpID and p.ProvinceID = c.ProvinceID where "
                                   "c.LogisticRuleTmpID = 1000 and p.ProvinceName = " + QuotedStr(province);
        QueryGuard query = OpenSQL("select 1 AS Found from G_Cfg_SndMap_City where LogisticRuleTmpID = 1000 and CityID in (" +
                                   cities + ") and CityName = " + QuotedStr(name) +
                                   " union all select 1 from G_Cfg_SndMap_Area where LogisticRuleTmpID = 1000 and CityID in (" +
                                   cities + ") and AreaName = " + QuotedStr(name) + " limit 1");
        return !query.dataset().IsEmpty();
    }
};

SndMapFeeAreaPlaces &DefaultPlaces()
{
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
