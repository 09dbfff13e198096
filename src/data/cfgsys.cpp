/*
 * Reads and writes system rules kept in the G_Cfg_Sys table. Most reads go through the host's
 * table cache, either by key lookup or by filtering the shared cached dataset. The "bTradeInfo"
 * key is intercepted by every string reader and answered from session rights instead. Writes go
 * through a server function or direct SQL and then refresh the cached table, so later cached reads
 * see the change.
 */
#include "data/cfgsys.h"

#include "core/functext.h"
#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "session/hostrecord.h"
#include "session/rights.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/session.h"
#include "orva/tablecache.h"

#include <charconv>
#include <cstdlib>

namespace orva {

namespace {

constexpr const char *kTradeInfoKey = "bTradeInfo";
constexpr int kTradeInfoRight = 2123;

// Strips spaces, tabs and line breaks at both ends; all-blank text gives "".
std::string Trimmed(const std::string &text)
{
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::string();
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

} // namespace

std::string ReadTradeInfoSwitch()
{
    // A session that does not limit rights always reports the switch off.
    if (HostSession().rightsLimited == 0)
        return "0";
    return GetRight(kTradeInfoRight) == "1" ? "1" : "0";
}

std::string ReadCfgSys(const std::string &key)
{
    if (key == kTradeInfoKey)
        return ReadTradeInfoSwitch();
    std::string value = HostCache().LookupValue("G_Cfg_Sys", "CfgKey", key, "CfgValue");
    // A stored empty value is reported as "-1", the same as a missing key.
    return value.empty() ? std::string("-1") : value;
}

std::string ReadCfgSysDef(const std::string &key, const std::string &defaultValue)
{
    if (key == kTradeInfoKey)
        return ReadTradeInfoSwitch();
    std::string value = HostCache().LookupValue("G_Cfg_Sys", "CfgKey", key, "CfgValue");
    return value.empty() ? defaultValue : value;
}

std::string ReadCfgSysByFilter(const std::string &key)
{
    if (key == kTradeInfoKey)
        return ReadTradeInfoSwitch();
    Dataset *table = HostCache().GetTable("G_Cfg_Sys");
    if (!table)
        return "-1";
    // The dataset is the cache's shared one: put its filter back as it was.
    const std::string previousFilter = table->Filter();
    const bool previousFiltered = table->Filtered();
    std::string value;
    try {
        FilterDataSet(table, " CfgKey =" + QuotedFilterStr(key));
        table->First();
        // Only the first matching row is used if a key appears more than once.
        if (!table->Eof())
            value = table->FieldByName("CfgValue").AsString();
    } catch (...) {
        table->SetFilter(previousFilter);
        table->SetFiltered(previousFiltered);
        // The exception is passed on after the shared dataset is restored.
        throw;
    }
    table->SetFilter(previousFilter);
    table->SetFiltered(previousFiltered);
    return value.empty() ? std::string("-1") : value;
}

long long ReadCfgSysInt(const std::string &key, long long defaultValue)
{
    const std::string text = Trimmed(ReadCfgSys(key));
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole trimmed text must be a number: "12" gives 12, while "12a", "", out-of-range values
    // and "-1" (unset, or a stored -1) give the default.
    if (ec != std::errc() || end != text.data() + text.size() || value == -1)
        return defaultValue;
    return value;
}

double ReadCfgSysFloat(const std::string &key, double defaultValue)
{
    const std::string text = Trimmed(ReadCfgSys(key));
    // strtod cannot tell "" from zero, so empty text returns the default before conversion.
    if (text.empty())
        return defaultValue;
    char *end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Trailing characters or -1.0 give the default, as in the integer reader.
    if (end != text.c_str() + text.size() || value == -1.0)
        return defaultValue;
    return value;
}

std::string SaveCfgSysCallText(const std::string &key, const std::string &value, int kind)
{
    // Cutting happens before escaping, so the 50- and 2000-character limits apply to the raw text,
    // not to the escaped argument.
    return "Func(SaveCfgSys," + EscapeFuncArg(CutToChars(key, 50)) + "," + EscapeFuncArg(CutToChars(value, 2000)) +
           "," + std::to_string(kind) + ")";
}

void SaveCfgSys(const std::string &key, const std::string &value, int kind)
{
    CallServerFunction(SaveCfgSysCallText(key, value, kind));
    // Runs only when the server call returned; a throwing call leaves the cache as it was.
    HostCache().Refresh("G_Cfg_Sys");
}

std::string ReadStopAutoByRemarkList()
{
    // Reads the table, not the cache, so it sees the current stored value.
    QueryGuard query = OpenSQL("SELECT CfgValue FROM g_cfg_sys WHERE CfgKey = 'StopAutoByRemarkList'");
    Dataset &data = query.dataset();
    return data.IsEmpty() ? std::string() : data.FieldByName("CfgValue").AsString();
}

void SaveStopAutoByRemarkList(const std::string &list, bool listType)
{
    // Each key is deleted before it is inserted, so each ends with a single row holding the new
    // value.
    ExecSQL(" delete from G_Cfg_Sys where CfgKey = 'StopAutoByRemarkList';"
            "insert into G_Cfg_Sys(CfgKey,CfgValue) values('StopAutoByRemarkList'," + QuotedStr(list) + ");"
            " delete from G_Cfg_Sys where CfgKey = 'bStopAutoByRemarkListType';"
            "insert into G_Cfg_Sys(CfgKey,CfgValue) values('bStopAutoByRemarkListType'," +
            QuotedStr(listType ? "1" : "0") + ")");
    HostCache().Refresh("G_Cfg_Sys");
}

} // namespace orva
