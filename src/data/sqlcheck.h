#pragma once

// The safety check of user-written statistics as the module's screens use it: the lists come
// from the system rules (ReadCfgSys) and the WHERE check's notices go to the host's notice window.
// The rule-free core is data/sqlcheck_core.h.

#include <string>

namespace orva {

// No dangerous table, field or leading statement word.
bool CheckSqlWords(const std::string &sql);
// Every SELECT part that reads a large table has a restricting WHERE condition; shows its notice
// (400 × 300, kind 9) when it refuses.
bool CheckLargeTableWhere(const std::string &sql);
// The check before saving (and before the editor runs a statement): "1" or the message to show.
std::string CheckStatisticSql(const std::string &sql);
// The viewer's checks before it runs a saved item: "" or the message for the information box.
std::string CheckStatisticRun(const std::string &sql, const std::string &isParamIN);

} // namespace orva
