/*
 * Builds the insert statements for the key log and the handle log, and runs them through ExecSQL.
 * Each Write function only executes the text its matching Sql function returns, so a caller can
 * splice that same text into its own batch instead. Every value is quoted with QuotedStr, and the
 * operator name is read from the host session when the text is built.
 */
#include "data/logroutines.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "session/hostrecord.h"
#include "orva/dataservice.h"
#include "orva/dataset.h"
#include "orva/session.h"

namespace orva {

std::string KeyLogSql(const std::string &event)
{
    return "insert into G_Sys_Keylog(CreateTime,event,Operator)         value(NOW()," + QuotedStr(event) + ","
           + QuotedStr(HostSession().operatorName) + ");";
}

std::string KeyLogSqlOperatorFirst(const std::string &event)
{
    return "insert into G_Sys_KeyLog(CreateTime,Operator,event)          values(now(),"
           + QuotedStr(HostSession().operatorName) + "," + QuotedStr(event) + ")";
}

void WriteKeyLog(const std::string &event)
{
    ExecSQL(KeyLogSql(event));
}

void WriteKeyLogOperatorFirst(const std::string &event)
{
    ExecSQL(KeyLogSqlOperatorFirst(event));
}

std::string HandleLogSql(const std::string &event, const std::string &exportSql)
{
    // The address, computer name and MAC address come from the data service's login info, which is
    // fetched again for every statement built.
    const LoginInfo login = HostData().GetLoginInfo();
    std::string sql = "insert into g_sys_handlelog(CreateTime,Event,Operator,LogIP,LogPCName,MacAddr) \t\tvalues(now(),"
                      + QuotedStr(event) + "," + QuotedStr(HostSession().operatorName) + ","
                      + QuotedStr(login.ipAddress) + "," + QuotedStr(login.computerName) + ","
                      + QuotedStr(login.macAddress) + ")";
    // The log row and its statement go in one batch, so that neither is stored without the other.
    if (!exportSql.empty())
        sql += ";insert into g_sys_handleexportsql(RecID,ExpSql) values(LAST_INSERT_ID()," + QuotedStr(exportSql) + ")";
    return sql;
}

void WriteHandleLog(const std::string &event, const std::string &exportSql)
{
    ExecSQL(HandleLogSql(event, exportSql));
}

} // namespace orva
