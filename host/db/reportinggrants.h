#pragma once

#include "orva/dataservice.h"

#include <array>
#include <string>
#include <string_view>

namespace orva::host {

// Columns no statistic may read, in whatever table of the shop database they stand (names
// compared without regard to case): the shops' platform credentials.
// "cleartext": the stand-in platforms' clear buyer values, which only the decryption services read.
inline constexpr std::array<std::string_view, 5> kSecretColumns = {"sessionkey", "appkey", "appsecret", "secret",
                                                                   "cleartext"};

// Whether a column name is one of kSecretColumns.
bool IsSecretColumn(std::string_view column);

// The name of the reporting account of a shop database.
std::string ReportingAccountName(const std::string &database);

// Gives the account (quoted 'user'@'host') exactly what a statistic may use in the database:
// whatever it held before is taken away, then SELECT on each table and view — column by column
// without the secret columns where one holds any — and EXECUTE on each procedure whose name starts
// with sp_userdefine. Runs on the admin connection; raises OrvaError when a grant fails.
void GrantReportingAccount(DataService &admin, const std::string &database, const std::string &account);

// Redoes the grants of the reporting account of the admin connection's database, when that
// account exists: tables, columns and procedures may have come or gone with a schema upgrade.
// Does nothing when the admin account may not read the account list.
void RegrantReportingAccount(DataService &admin);

} // namespace orva::host
