/*
 * Builds SQL text literals and LIKE patterns from user text: EscapeSqlLiteralBody escapes byte by
 * byte, QuotedStr wraps the result in quotes, and the LIKE helpers escape wildcards first so that
 * the literal escaping then doubles their backslashes.
 */
#include "sqlquote.h"

namespace orva {

std::string EscapeSqlLiteralBody(std::string_view value)
{
    std::string out;
    out.reserve(value.size() + 8);
    for (char c : value) {
        switch (c) {
        case '\'': out += "''"; break;
        case '\\': out += "\\\\"; break;
        case '\0': out += "\\0"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\x1a': out += "\\Z"; break;
        default: out += c; break;
        }
    }
    return out;
}

std::string QuotedStr(std::string_view value)
{
    return "'" + EscapeSqlLiteralBody(value) + "'";
}

std::string EscapeLikePattern(std::string_view keyword)
{
    std::string out;
    out.reserve(keyword.size() + 4);
    for (char c : keyword) {
        if (c == '%' || c == '_' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

// Example: "a_b" becomes a\_b for LIKE, then '%a\\_b%' as a literal, which the server reads back
// as the pattern %a\_b%.
std::string QuotedLikeContaining(std::string_view keyword)
{
    return QuotedStr("%" + EscapeLikePattern(keyword) + "%");
}

} // namespace orva
