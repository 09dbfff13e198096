#pragma once

#include "positions/positionsdb.h"

#include <optional>
#include <string>

namespace orva::positions {

// A shelf as the editor holds it; numbers as typed so that the checks can name a bad one.
struct Shelf
{
    long long id = 0;     // 0 = new
    long long areaId = 0; // the area it stands in (its warehouse is the area's)
    std::string name;
    std::string orderPos;
    std::string row;      // nX "行"
    std::string column;   // nY "列"
    std::string perLayer; // nZ "每层货位数"
    std::string routeWay; // "过道": empty stores NULL
};

// When the system rule "ShelfCanReSetAreaID" is "1", an existing shelf may be moved to another
// area of its warehouse; its positions move with it in the same batch. Otherwise a shelf keeps
// the area it was created in and the editor does not offer the choice.
inline constexpr const char *kShelfCanReSetAreaRule = "ShelfCanReSetAreaID";
bool ShelfCanReSetArea();

// The checks in order: name, the five numbers, the name unused in the warehouse (the shelf
// itself excepted).
std::optional<EditProblem> CheckShelf(const Shelf &shelf);
// Every check, then the write (one batch); returns the shelf's id.
long long SaveShelf(const Shelf &shelf, std::optional<EditProblem> &problem);
std::optional<Shelf> LoadShelf(long long id);

} // namespace orva::positions
