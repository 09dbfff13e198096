/*
 * Maps each tree level to the names of its table and columns, held in function-local statics so
 * the returned references stay valid.
 */
#include "sndmap/sndmapnode.h"

namespace orva {

const SndMapLevelTable &LevelTable(SndMapLevel level)
{
    static const SndMapLevelTable kProvince{"G_Cfg_SndMap_Province", "ProvinceID", "ProvinceName", "ProvinceName2", ""};
    static const SndMapLevelTable kCity{"G_Cfg_SndMap_City", "CityID", "CityName", "CityName2", "ProvinceID"};
    static const SndMapLevelTable kArea{"G_Cfg_SndMap_Area", "AreaID", "AreaName", "AreaName2", "CityID"};
    switch (level) {
    case SndMapLevel::City:
        return kCity;
    case SndMapLevel::Area:
        return kArea;
    case SndMapLevel::Province:
        break;
    }
    // Province, and any value outside the three enumerators, gets the province table.
    return kProvince;
}

} // namespace orva
