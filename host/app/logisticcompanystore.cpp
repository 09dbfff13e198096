/*
 * Reads, checks and writes rows of G_Cfg_LogisticList, building SQL text with QuotedStr for
 * strings and plain numbers for keys and flags. The check and the save both trim the name, so a
 * name differing only by surrounding spaces counts as a duplicate and is stored trimmed. A key
 * above 0 means an existing row, which the save updates in place; otherwise it inserts and reads
 * the new key back in the same call.
 */
#include "host/app/logisticcompanystore.h"

#include "host/db/queryutil.h"

#include "core/sqlquote.h"
#include "orva/dataservice.h"
#include "orva/error.h"

#include <QString>

namespace orva::host {

namespace {

// Trims whitespace as QString defines it, e.g. "  SF " becomes "SF".
std::string Trim(const std::string &text)
{
    return QString::fromStdString(text).trimmed().toStdString();
}

} // namespace

std::string CheckLogisticCompany(DataService &service, const LogisticCompanyRecord &company)
{
    const std::string name = Trim(company.name);
    if (name.empty())
        return "请输入物流公司名称！";
    // The company's own row is left out, so re-saving an unchanged name while editing is not
    // reported as a duplicate; QueryScalar returns the count as text, hence the compare with "0".
    if (QueryScalar(service, "select count(*) from G_Cfg_LogisticList where Name = " + QuotedStr(name) +
                                 " and LogisticID <> " + std::to_string(company.logisticId)) != "0")
        return "物流公司名称已经存在！";
    return {};
}

long long SaveLogisticCompany(DataService &service, const LogisticCompanyRecord &company)
{
    // One SET list serves both the update and the insert; code and type are trimmed as well, and
    // the flag is written as 1 or 0, which LoadLogisticCompany reads back with == 1.
    const std::string values = "Name=" + QuotedStr(Trim(company.name)) + ",LogisticCode=" + QuotedStr(Trim(company.code)) +
                               ",LogisticType=" + QuotedStr(Trim(company.type)) + ",OrderPos=" +
                               std::to_string(company.orderPos) + ",bBlockUp=" + (company.blockUp ? "1" : "0");
    if (company.logisticId > 0) {
        service.ExecSQL("update G_Cfg_LogisticList set " + values + " where LogisticID=" + std::to_string(company.logisticId), 0, 0);
        return company.logisticId;
    }
    // The insert and LAST_INSERT_ID go in one batch, and the scalar result is the text of the new
    // key.
    const std::string key = QueryScalar(service, "insert into G_Cfg_LogisticList set " + values + ";select LAST_INSERT_ID()");
    bool ok = false;
    const long long id = QString::fromStdString(key).toLongLong(&ok);
    // Text that is not a number, or a key of 0 or less, is raised as a failed key read.
    if (!ok || id <= 0)
        throw OrvaError("物流公司编号获取失败！");
    return id;
}

LogisticCompanyRecord LoadLogisticCompany(DataService &service, long long logisticId)
{
    // ifnull turns a NULL type into '', so the editor's combo box gets empty text.
    Dataset rows = QueryRows(service, "select LogisticID,Name,LogisticCode,ifnull(LogisticType,'') as LogisticType,OrderPos,"
                                      "bBlockUp from G_Cfg_LogisticList where LogisticID=" + std::to_string(logisticId));
    rows.First();
    // An empty result after First means no row has that key.
    if (rows.Eof())
        throw OrvaError("物流公司不存在或已被删除！");
    // OrderPos is narrowed to int; the editor's spin box keeps it within 0..999999 for records
    // saved from there.
    return {rows.FieldByName("LogisticID").AsInteger(), rows.FieldByName("Name").AsString(),
            rows.FieldByName("LogisticCode").AsString(), rows.FieldByName("LogisticType").AsString(),
            static_cast<int>(rows.FieldByName("OrderPos").AsInteger()), rows.FieldByName("bBlockUp").AsInteger() == 1};
}

} // namespace orva::host
