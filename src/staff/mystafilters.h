#pragma once

// The filter items a saved statistic offers (G_Cfg_DBFilterField rows stored under the item's
// name): what kind of input each gets, its caption, whether it must be set, and the settings
// text (FilterDesc) they are read from. Plain functions, so tests read them without a window.

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace orva::mysta {

enum class FilterInputKind
{
    Text, // a line edit (every kind without an input of its own)
    Date, // a date editor ("日期", "统计时间"); with "needtime" also the time of day
    List, // a drop-down ("列表", "多列表", "多选列表", "可选列表")
};

FilterInputKind InputKindOf(const std::string &kindName);

// The settings text: a sequence of elements "<key>value</key>"; an element holding elements
// ("<sqldb><sqlstr>…</sqlstr></sqldb>") gives the keys "sqldb.sqlstr", …. The kind's settings
// come first and the item's own after them, so an item's key wins. A text that is not well
// formed yields the keys read before the fault.
std::map<std::string, std::string> ParseFilterDesc(const std::string &desc);

struct FilterItemSpec
{
    std::string caption;    // the name before "[#_#]", trimmed
    std::string endCaption; // "endcaption": shown after the input
    FilterInputKind kind = FilterInputKind::Text;
    bool required = false;  // "needfilter" = "1"
    bool withTime = false;  // dates: "needtime" = "1"
    std::map<std::string, std::string> settings;
};

FilterItemSpec MakeFilterItemSpec(const std::string &filterName, const std::string &kindName, const std::string &desc);

// The choices of a "fixvalues" list: "key=text" entries separated by "," "，" ";" or line breaks;
// an entry without "=" is its own key and text.
std::vector<std::pair<std::string, std::string>> FixedValues(const std::string &text);

// Shown when a required item has no value; the query does not run.
std::string RequiredFilterMessage(const std::string &caption);

} // namespace orva::mysta
