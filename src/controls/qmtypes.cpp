/*
 * Implements the text rules shared by the advanced combo boxes: escaping keys and texts so a
 * delimited list stays splittable, splitting and joining such lists, and checking and wording the
 * MaxAllowCheck limit. SpecialChar escapes values on their way into the item list and
 * UnSpecialChar reverses it for display. SplitDelimited and JoinDelimited work on parts that are
 * already escaped, so no part contains the delimiter.
 */
#include "controls/qmtypes.h"

#include "orva/error.h"

namespace orva {

namespace {

std::string ReplaceAll(std::string text, const std::string &from, const std::string &to)
{
    // An empty pattern would match at every position without advancing pos, so the text is
    // returned unchanged.
    if (from.empty())
        return text;
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    for (;;) {
        // Matches are found left to right without overlap, e.g. replacing "aa" in "aaa" changes
        // only the first two characters.
        const std::size_t hit = text.find(from, pos);
        if (hit == std::string::npos)
            break;
        out.append(text, pos, hit - pos);
        out += to;
        pos = hit + from.size();
    }
    out.append(text, pos, std::string::npos);
    return out;
}

} // namespace

std::string SpecialChar(const std::string &text, char delimiter)
{
    std::string out;
    out.reserve(text.size());
    // Works character by character, testing the delimiter before the blank, so "a b,c" becomes
    // "a[_KG_]b[_DH_]c".
    for (char c : text) {
        if (c == delimiter)
            out += "[_DH_]";
        else if (c == ' ')
            out += "[_KG_]";
        else
            out += c;
    }
    return out;
}

std::string UnSpecialChar(const std::string &text, char delimiter)
{
    // Example with ',': "x[_DH_]y[_KG_]z" becomes "x,y z".
    return ReplaceAll(ReplaceAll(text, "[_DH_]", std::string(1, delimiter)), "[_KG_]", " ");
}

std::vector<std::string> SplitDelimited(const std::string &text, char delimiter)
{
    std::vector<std::string> parts;
    // Only an empty text gives no parts; "a," gives "a" and an empty last part, and "," gives two
    // empty parts.
    if (text.empty())
        return parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t hit = text.find(delimiter, start);
        if (hit == std::string::npos) {
            parts.push_back(text.substr(start));
            break;
        }
        parts.push_back(text.substr(start, hit - start));
        start = hit + 1;
    }
    return parts;
}

std::string JoinDelimited(const std::vector<std::string> &parts, char delimiter)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += delimiter;
        out += parts[i];
    }
    return out;
}

void ValidateMaxAllowCheck(int value)
{
    // 0 and 1000 are both accepted; -1 and 1001 throw.
    if (value < 0 || value > kQmMaxAllowCheckLimit)
        throw OrvaError("最大允许勾选条数为0~1000（0不限制）");
}

std::string MaxAllowCheckMessage(int limit)
{
    return "最多选择" + std::to_string(limit) + " 条记录,请重新选择";
}

bool WithinMaxAllowCheck(int limit, std::size_t count)
{
    // Any limit of 0 or below accepts every count; limit 1000 accepts 1000 items and refuses 1001.
    return limit <= 0 || count <= static_cast<std::size_t>(limit);
}

} // namespace orva
