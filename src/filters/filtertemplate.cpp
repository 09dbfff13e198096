/*
 * Fills SQL filter templates and cuts sections out of them. FillFilterTemplate walks the template
 * once and swaps each placeholder for its value, trying the longest names first. It also tracks
 * whether it stands inside a quoted literal, so each typed value is escaped for a literal or a
 * LIKE pattern, or checked as a number. EndsWithLike and IsSqlNumber serve that walk.
 * TemplateSection returns the text after a marker, and QuotedKeyList, ReplaceAll and TrimmedText
 * are small text helpers for building conditions.
 */
#include "filters/filtertemplate.h"

#include "filters/filtercheckerror.h"

#include "core/sqlquote.h"

#include <algorithm>
#include <cctype>

namespace orva {

namespace {

// True when the text, ignoring trailing blanks, ends with the word "like" in any case and not as
// the tail of a longer word: "a LIKE " gives true, while "dislike " and "x_like" give false; fewer
// than four non-blank characters give false.
bool EndsWithLike(const std::string &before)
{
    std::size_t end = before.find_last_not_of(" \t\r\n");
    if (end == std::string::npos || end < 3)
        return false;
    std::string word = before.substr(end - 3, 4);
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (word != "like")
        return false;
    return end < 4 || !(std::isalnum(static_cast<unsigned char>(before[end - 4])) || before[end - 4] == '_');
}

} // namespace

bool IsSqlNumber(std::string_view text)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    bool digits = false;
    bool dot = false;
    // Starts true so that a number without "." passes; a "." sets it false until a digit follows,
    // so "1." fails while ".5" and "-3" pass, and "", "+" and "1e5" fail.
    bool digitsAfterDot = true;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            if (dot)
                digitsAfterDot = true;
        } else if (c == '.' && !dot) {
            dot = true;
            digitsAfterDot = false;
        } else {
            return false;
        }
    }
    return digits && digitsAfterDot;
}

std::string FillFilterTemplate(const std::string &templateText, const TTemplateValues &values,
                               const std::string &caption)
{
    // Longest tokens first, so that "@Loop1" is not taken for "@Loop".
    std::vector<const std::pair<std::string, TTemplateValue> *> tokens;
    // Empty names are dropped, since an empty name would match at every position.
    for (const auto &value : values)
        if (!value.first.empty())
            tokens.push_back(&value);
    std::stable_sort(tokens.begin(), tokens.end(),
                     [](const auto *a, const auto *b) { return a->first.size() > b->first.size(); });

    std::string out;
    out.reserve(templateText.size() + 64);
    bool inLiteral = false;
    bool likeLiteral = false;
    std::size_t i = 0;
    // Placeholders are matched before any quote handling, so they are replaced inside literals
    // too. The literal state follows only the template's own characters, never the inserted
    // values. Outside a literal "12.5" is copied as it stands, while "12a" throws with the
    // caption.
    while (i < templateText.size()) {
        const auto token = std::find_if(tokens.begin(), tokens.end(), [&](const auto *t) {
            return templateText.compare(i, t->first.size(), t->first) == 0;
        });
        if (token != tokens.end()) {
            const TTemplateValue &value = (*token)->second;
            if (value.sql)
                out += value.text;
            else if (inLiteral)
                out += EscapeSqlLiteralBody(likeLiteral ? EscapeLikePattern(value.text) : value.text);
            else if (IsSqlNumber(value.text))
                out += value.text;
            else
                throw TFilterCheckError(caption + "必须为数字，请重新输入");
            i += (*token)->first.size();
            continue;
        }
        const char c = templateText[i];
        if (!inLiteral) {
            if (c == '\'') {
                inLiteral = true;
                // Decided on the output so far, which already holds the replaced values: for "Name
                // like '%@P1%'" the literal is a LIKE pattern, so a value "a_b" has its "_"
                // escaped before the literal escaping.
                likeLiteral = EndsWithLike(out);
            }
            out += c;
            ++i;
            continue;
        }
        // A backslash pair and a doubled quote are copied whole so that an escaped quote does not
        // end the literal; only a single quote closes it.
        if (c == '\\' && i + 1 < templateText.size()) {
            out += templateText.substr(i, 2);
            i += 2;
            continue;
        }
        if (c == '\'') {
            if (i + 1 < templateText.size() && templateText[i + 1] == '\'') {
                out += "''";
                i += 2;
                continue;
            }
            inLiteral = false;
        }
        out += c;
        ++i;
    }
    return out;
}

std::string QuotedKeyList(const std::vector<std::string> &keys)
{
    if (keys.empty())
        return "''";
    std::string list;
    for (const std::string &key : keys)
        list += (list.empty() ? "" : ",") + QuotedStr(key);
    return list;
}

std::string TemplateSection(const std::string &templateText, const std::string &marker,
                            const std::vector<std::string> &allMarkers)
{
    // A marker must not be read inside a longer one ("@OR" in "@ONLYOR").
    std::size_t start = std::string::npos;
    for (std::size_t pos = templateText.find(marker); pos != std::string::npos; pos = templateText.find(marker, pos + 1)) {
        bool longer = false;
        for (const std::string &other : allMarkers)
            if (other.size() > marker.size() && other.find(marker) != std::string::npos) {
                const std::size_t offset = other.find(marker);
                if (pos >= offset && templateText.compare(pos - offset, other.size(), other) == 0)
                    longer = true;
            }
        if (!longer) {
            start = pos + marker.size();
            break;
        }
    }
    if (start == std::string::npos)
        return std::string();
    std::size_t end = templateText.size();
    // The section ends at the earliest later occurrence of any marker: with markers "@AND" and
    // "@OR", the text "@AND a=1 @OR b=2" gives " a=1 " for "@AND".
    for (const std::string &other : allMarkers) {
        for (std::size_t pos = templateText.find(other, start); pos != std::string::npos;
             pos = templateText.find(other, pos + 1)) {
            end = std::min(end, pos);
            break;
        }
    }
    return templateText.substr(start, end - start);
}

std::string ReplaceAll(std::string text, const std::string &from, const std::string &to)
{
    if (from.empty())
        return text;
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // does not loop: ReplaceAll("aa", "a", "aa") gives "aaaa".
    for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
    return text;
}

std::string TrimmedText(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

} // namespace orva
