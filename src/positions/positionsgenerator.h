#pragma once

#include "positions/positionsdb.h"

#include <optional>
#include <string>
#include <vector>

namespace orva::positions {

// One counter of a generated name ("层" or "位") as typed: digit count, first and last number.
// A digit count that is empty or "0" leaves the counter out of the names.
struct NameCounter
{
    std::string digits;
    std::string start;
    std::string end;
};

// The name parts in the order the form shows them, joined by its "+" labels.
struct GenerationInput
{
    std::string areaNo;      // "区"
    std::string separator1;
    std::string shelfNames;  // "架": one shelf name, or several separated by ","
    std::string separator2;
    NameCounter layer;       // "层"
    std::string separator3;
    NameCounter position;    // "位"
};

struct GeneratedPosition
{
    long long shelfId = 0;
    std::string shelfName;
    std::string name;
};

inline constexpr int kMaxPerCounter = 200;
inline constexpr int kMaxDigits = 6;

// The counter checks in order, layer first (no database).
std::optional<EditProblem> CheckCounters(const GenerationInput &input);
// A counter's number padded with "0" to its digit count.
std::string PaddedNumber(long long number, int digits);
// The name of one layer/position: the parts in order, a separator written only between two
// parts that are not empty (an unused counter or an empty area number adds nothing).
std::string ComposeName(const GenerationInput &input, const std::string &shelfName, const std::string &layer,
                        const std::string &position);

// The checks, the shelves looked up by name in the warehouse ("请选择货架！" when one is
// unknown) and every name composed, in order: shelf, layer, position.
std::vector<GeneratedPosition> Generate(long long warehouseId, const GenerationInput &input,
                                        std::optional<EditProblem> &problem);

// Every name is checked against the others and against all stored positions first; the first
// clash refuses the whole set ("货位名[<name>]不能重复！") and nothing is written. Otherwise all
// positions are written in one batch, each taking its shelf's area and warehouse. Returns how
// many were written.
long long InsertGenerated(const std::vector<GeneratedPosition> &positions, std::optional<EditProblem> &problem);

} // namespace orva::positions
