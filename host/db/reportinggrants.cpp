/*
 * Builds and refreshes the grants of a shop database's reporting account. GrantReportingAccount
 * reads the schema's columns and its sp_userdefine procedures from information_schema on the admin
 * connection, then sends one batch that revokes everything and grants SELECT, table-wide or by
 * column, plus EXECUTE. RegrantReportingAccount finds the accounts named after the connection's
 * current database in mysql.user and runs GrantReportingAccount for each of them. IsSecretColumn
 * decides, without regard to case, which columns drop out of the column lists.
 */
#include "reportinggrants.h"

#include "queryutil.h"

#include "core/sqlquote.h"
#include "orva/error.h"

#include <cctype>
#include <map>
#include <vector>

namespace orva::host {

namespace {

// A name for SQL text: back-quoted, a back quote inside doubled.
std::string QuotedName(std::string_view name)
{
    // Example: the name a`b becomes `a``b`, so a back quote inside the name cannot close the
    // identifier early.
    std::string out = "`";
    for (const char c : name) {
        out.push_back(c);
        if (c == '`')
            out.push_back('`');
    }
    out.push_back('`');
    return out;
}

// The cast through unsigned char keeps bytes above 127 from reaching tolower as negative values.
std::string Lowered(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

bool IsSecretColumn(std::string_view column)
{
    // Only the column name is lowered, so AppSecret or SESSIONKEY match too, but only if every
    // entry of kSecretColumns stays lower-case.
    const std::string lowered = Lowered(column);
    for (const std::string_view secret : kSecretColumns) {
        if (lowered == secret)
            return true;
    }
    return false;
}

std::string ReportingAccountName(const std::string &database)
{
    return "orva_rpt_" + database;
}

void GrantReportingAccount(DataService &admin, const std::string &database, const std::string &account)
{
    const std::string schema = QuotedStr(database);
    // Table → its columns in order, and whether any of them is secret.
    struct Table
    {
        std::vector<std::string> readable;
        bool holdsSecret = false;
    };
    // std::map keeps tables in name order, so the batch always comes out in the same order; the
    // query's ORDINAL_POSITION ordering keeps each column list in the table's own order.
    std::map<std::string, Table> tables;
    Dataset columns = QueryRows(admin, "select TABLE_NAME, COLUMN_NAME from information_schema.COLUMNS where TABLE_SCHEMA="
                                           + schema + " order by TABLE_NAME, ORDINAL_POSITION");
    for (columns.First(); !columns.Eof(); columns.Next()) {
        // operator[] creates the entry on a table's first column, so a table whose columns are all
        // secret still gets an entry, with an empty readable list.
        Table &table = tables[columns.FieldByName("TABLE_NAME").AsString()];
        const std::string column = columns.FieldByName("COLUMN_NAME").AsString();
        if (IsSecretColumn(column))
            table.holdsSecret = true;
        else
            table.readable.push_back(column);
    }
    // The backslash, doubled for C++, escapes the underscore, which LIKE would otherwise match as
    // any one character.
    Dataset procedures = QueryRows(admin, "select ROUTINE_NAME from information_schema.ROUTINES where ROUTINE_SCHEMA="
                                              + schema + " and ROUTINE_TYPE='PROCEDURE'"
                                              + " and ROUTINE_NAME like 'sp\\_userdefine%'");

    // One batch: the account holds nothing between taking away and granting anew.
    std::string batch = "REVOKE ALL PRIVILEGES, GRANT OPTION FROM " + account;
    const std::string db = QuotedName(database) + ".";
    for (const auto &[name, table] : tables) {
        // A table with no secret column gets one table-wide grant, which covers all of its
        // columns.
        if (!table.holdsSecret) {
            batch += ";GRANT SELECT ON " + db + QuotedName(name) + " TO " + account;
            continue;
        }
        // A table whose columns are all secret gets no grant at all. Example: columns id, name,
        // appkey give GRANT SELECT (`id`,`name`) on that table.
        if (table.readable.empty())
            continue;
        std::string list;
        for (const std::string &column : table.readable)
            list += (list.empty() ? "" : ",") + QuotedName(column);
        batch += ";GRANT SELECT (" + list + ") ON " + db + QuotedName(name) + " TO " + account;
    }
    for (procedures.First(); !procedures.Eof(); procedures.Next()) {
        batch += ";GRANT EXECUTE ON PROCEDURE " + db + QuotedName(procedures.FieldByName("ROUTINE_NAME").AsString())
                 + " TO " + account;
    }
    // The statements are joined by semicolons into one text, so the admin connection must accept
    // several statements in one call.
    admin.ExecSQL(batch, 0, 0);
}

void RegrantReportingAccount(DataService &admin)
{
    // An empty answer means no database is selected, so there is no account name to look up.
    const std::string database = QueryScalar(admin, "select database()");
    if (database.empty())
        return;
    Dataset accounts;
    try {
        accounts = QueryRows(admin, "select User, Host from mysql.user where User="
                                        + QuotedStr(ReportingAccountName(database)));
    } catch (const OrvaError &) {
        return; // an admin account that may not read the account list has created none
    }
    // One account name may exist for several hosts; each User/Host row is granted separately,
    // quoted as 'user'@'host'.
    for (accounts.First(); !accounts.Eof(); accounts.Next()) {
        GrantReportingAccount(admin, database,
                              QuotedStr(accounts.FieldByName("User").AsString()) + "@"
                                  + QuotedStr(accounts.FieldByName("Host").AsString()));
    }
}

} // namespace orva::host
