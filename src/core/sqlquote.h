#pragma once

#include <string>
#include <string_view>

namespace orva {

// The one quoting function: makes a single-quoted SQL text literal that reads back exactly as
// the value under MariaDB's default sql_mode, where backslash escapes. It doubles single quotes
// and escapes backslash, NUL, line feed, carriage return and Ctrl-Z.
std::string QuotedStr(std::string_view value);

// The value escaped for the inside of a literal that a template already quotes.
std::string EscapeSqlLiteralBody(std::string_view value);

} // namespace orva
