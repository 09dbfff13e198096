#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orva {

// A value for a placeholder of a filter template ("@P1", "@PP", "[level]", …).
struct TTemplateValue
{
    std::string text;
    // Already SQL (a list of keys quoted one by one, a condition section): put in as it stands.
    bool sql = false;

    static TTemplateValue Typed(std::string value) { return {std::move(value), false}; }
    static TTemplateValue Sql(std::string value) { return {std::move(value), true}; }
};

using TTemplateValues = std::vector<std::pair<std::string, TTemplateValue>>;

// Puts the values into a filter template. A typed value is made safe for where its placeholder
// stands: inside a quoted literal it is escaped for that literal (and, when the literal is the
// pattern of a LIKE, for LIKE too, so that "%", "_" and "\" match only themselves); outside a
// literal it must be a number, else TFilterCheckError(caption + "必须为数字，请重新输入").
std::string FillFilterTemplate(const std::string &templateText, const TTemplateValues &values,
                               const std::string &caption);

// A plain decimal number: optional sign, digits, at most one "." with digits.
bool IsSqlNumber(std::string_view text);

// "'k1','k2'" with every key quoted by the quoting function ("''" for no key, which never matches).
std::string QuotedKeyList(const std::vector<std::string> &keys);

// Text between a marker and the next of the markers (or the end); "" when the marker is absent.
std::string TemplateSection(const std::string &templateText, const std::string &marker,
                            const std::vector<std::string> &allMarkers);

// Replaces every occurrence of a text.
std::string ReplaceAll(std::string text, const std::string &from, const std::string &to);

// The text trimmed of blanks (spaces, tabs, line breaks).
std::string TrimmedText(std::string_view text);

} // namespace orva
