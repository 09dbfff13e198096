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

// A typed keyword made literal inside a LIKE pattern: '%', '_' and the escape character '\'
// get a backslash before them (LIKE's default escape), so "50%_off" matches only that text.
// The result is a pattern body, still to be quoted.
std::string EscapeLikePattern(std::string_view keyword);

// The quoted LIKE pattern that finds the keyword anywhere in a text: '%<keyword>%' with the
// keyword escaped for LIKE and then for the literal.
std::string QuotedLikeContaining(std::string_view keyword);

} // namespace orva
