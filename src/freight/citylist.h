#pragma once

#include <string>
#include <vector>

namespace orva {

// The city list of a freight area. Operators type it with "," or the full-width "，"; it is kept
// with "," only, so that FIND_IN_SET and every reader split it the same way.
class CityList final
{
public:
    // The names between "," and "，", trimmed, empty ones dropped, in typed order.
    static std::vector<std::string> Split(const std::string &text);
    static std::string Join(const std::vector<std::string> &names);
    // Split then Join: the stored form of a typed list.
    static std::string Normalise(const std::string &text);
    // True when the two lists share a city name (an empty list shares none).
    static bool ShareCity(const std::string &a, const std::string &b);
};

} // namespace orva
