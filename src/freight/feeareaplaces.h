#pragma once

#include <string>

namespace orva {

// How the area editor tells whether a typed province and its city names are real places. The
// default takes the province list of the shipping map's area tree (template 1000, the editor's
// choices) and the cities and districts of the local store's national address tree, by exact
// names; the address normalisation of the smart-logistics uploads can take its place, so that
// editor and upload accept the same spellings.
class FeeAreaPlaces
{
public:
    virtual ~FeeAreaPlaces() = default;
    // "1" when the province is known (it may be replaced by its canonical spelling), otherwise
    // the text to show.
    virtual std::string NormaliseProvince(std::string &province) = 0;
    // True when the name is a city of the province or a district of one of its cities.
    virtual bool BelongsToProvince(const std::string &province, const std::string &name) = 0;
};

FeeAreaPlaces &ActiveFeeAreaPlaces();
// Installs other place checks and returns the previous ones; null puts the default back. The
// caller keeps ownership.
FeeAreaPlaces *SetFeeAreaPlaces(FeeAreaPlaces *places);

} // namespace orva
