#pragma once

#include <string>

namespace orva {

// The system key log (G_Sys_Keylog): deletions of whole templates and other operator actions.
// The statement texts are returned separately so that a caller can put the log line into the
// same batch as the change it records.
std::string KeyLogSql(const std::string &event);
// The same log line in the column order the order-rule screens write it.
std::string KeyLogSqlOperatorFirst(const std::string &event);
void WriteKeyLog(const std::string &event);
void WriteKeyLogOperatorFirst(const std::string &event);

// The system handle log (g_sys_handlelog) with the workstation's address, computer name and MAC
// address. A non-empty exportSql is stored in g_sys_handleexportsql under the new log row's id.
void WriteHandleLog(const std::string &event, const std::string &exportSql = std::string());
// The statements of WriteHandleLog as one text (';' between, none at the end), for a caller that runs them in the same
// batch as the change they record (the exported statement is stored under LAST_INSERT_ID()).
std::string HandleLogSql(const std::string &event, const std::string &exportSql = std::string());

} // namespace orva
