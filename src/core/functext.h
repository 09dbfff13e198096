#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orva {

// Server-function call text: "Func(" or "Fun(" + name + "," + arguments + ")". Free-text
// arguments are escaped so that the separators survive: "," → "[_DH_]", "(" → "[_ZKH_]",
// ")" → "[_YKH_]".
std::string EscapeFuncArg(std::string_view text);
std::string UnescapeFuncArg(std::string_view text);

// Cuts to at most maxChars characters (UTF-8 code points, never in the middle of one).
std::string CutToChars(std::string_view text, std::size_t maxChars);

struct CallText
{
    std::string prefix; // "Func" or "Fun"
    std::string name;
    std::vector<std::string> arguments; // already unescaped
};

// Parses a call text; false when it is not of the form above.
bool ParseCallText(std::string_view text, CallText &out);

} // namespace orva
