#pragma once

#include <string>
#include <string_view>

namespace orva {

// 0–15 for a hexadecimal digit, -1 for anything else.
int HexDigitValue(char c);

// Decodes an application/x-www-form-urlencoded text: "+" is a blank, "%hh" a byte; a "%" not
// followed by two hex digits stays as it is.
std::string FormDecode(std::string_view text);

} // namespace orva
