#pragma once

#include "listview/framelistview.h"

#include <string>

namespace orva {

// The list frame preset to show the change log of one record: "时间" (LogTime), "操作员"
// (Operator) and "事件" (LogDetail), newest first.
class TFrameListViewLog : public TFrameListView
{
    Q_OBJECT

public:
    explicit TFrameListViewLog(QWidget *parent = nullptr);

    // The log query of one record. The table and key field go into the SQL as identifiers and must
    // be plain names; the key must be a whole number. Raises "日志类未指定 <TableName>",
    // "日志类未指定 <KeyField>" or "日志类KeyField：非数字".
    static std::string LogSql(const std::string &tableName, const std::string &keyField, const std::string &keyValue);

    // Shows the log rows of the record (first page).
    void ShowLog(const std::string &tableName, const std::string &keyField, const std::string &keyValue);
};

} // namespace orva
