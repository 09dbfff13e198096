#pragma once

#include <string>

namespace orva {

// A system rule by key from the host's cached G_Cfg_Sys; "-1" when the key has no value, so that
// callers can tell "unset" from any stored value and apply their own default. "bTradeInfo" is not
// stored: it is computed from the session (see ReadTradeInfoSwitch).
std::string ReadCfgSys(const std::string &key);

// The rule's value, or defaultValue when the key has no value.
std::string ReadCfgSysDef(const std::string &key, const std::string &defaultValue);

// The same read through the cached G_Cfg_Sys dataset filtered on the key; "-1" when unset.
std::string ReadCfgSysByFilter(const std::string &key);

// Numeric rules: the value converted with a default; the default also replaces "-1" (unset) and
// anything that is not a number.
long long ReadCfgSysInt(const std::string &key, long long defaultValue);
double ReadCfgSysFloat(const std::string &key, double defaultValue);

// "bTradeInfo": "0" while the session does not apply rights, else "1" or "0" as the operator holds
// right 2123.
std::string ReadTradeInfoSwitch();

// Saves a rule through the server function: "Func(SaveCfgSys,<key>,<value>,<kind>)" with the key
// cut to 50 and the value to 2000 characters, each escaped as a call argument. The host's cached
// G_Cfg_Sys is refreshed afterwards so that the next read sees the new value.
void SaveCfgSys(const std::string &key, const std::string &value, int kind);
// The call text SaveCfgSys sends.
std::string SaveCfgSysCallText(const std::string &key, const std::string &value, int kind);

// The list rule "StopAutoByRemarkList" (exception remarks that stop automatic processing), read
// from the table directly; "" when unset.
std::string ReadStopAutoByRemarkList();
// Writes the list and its companion "bStopAutoByRemarkListType" ("0" or "1") in one batch, then
// refreshes the cached G_Cfg_Sys.
void SaveStopAutoByRemarkList(const std::string &list, bool listType);

} // namespace orva
