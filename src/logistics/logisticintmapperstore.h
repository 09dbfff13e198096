#pragma once

#include <string>
#include <vector>

namespace orva {

// One interface assigned to a company: the catalogue id and the shop categories it serves
// (comma separated category keys; empty: every category no other assignment names).
struct LogisticIntAssignment
{
    long long intId = 0;
    std::string shopTypeList;
};

// An enabled partner company with its assignments as the form edits them.
struct LogisticIntCompany
{
    long long logisticId = 0;
    std::string name;
    std::vector<LogisticIntAssignment> assignments;
    bool changed = false;
};

// A catalogue row as "物流接口设置" shows it.
struct LogisticIntCatalogueItem
{
    long long recId = 0;
    std::string dllName;
    std::string dllDesc;
    std::string helpLink;
    std::string intType;
    std::string platCode;
};

struct LogisticIntMapperData
{
    std::vector<std::string> shopTypes; // category keys in OrderPos order
    std::vector<LogisticIntCatalogueItem> catalogue;
    std::vector<LogisticIntCompany> companies; // enabled companies in OrderPos order
};

// Reads the categories, the catalogue, the assignments and the enabled companies, in that order.
LogisticIntMapperData LoadLogisticIntMapper();

// The first changed company with more than one assignment whose category list is empty
// (at most one interface may serve all remaining categories); "" when the save may go on.
std::string CheckLogisticIntMapper(const std::vector<LogisticIntCompany> &companies);

// "DELETE FROM g_cfg_logisticintmapper WHERE LogisticID=<id>;" followed, when the company keeps
// assignments, by one INSERT of all of them.
std::string LogisticIntMapperSql(const LogisticIntCompany &company);
// "物流接口设置，物流方式ID：<id>，接口ID：<ids joined by ','>".
std::string LogisticIntMapperEvent(const LogisticIntCompany &company);
// Every changed company's statements and its handle-log rows (with the statements as the exported
// SQL) as one batch, so that a failure anywhere keeps every company's old assignments.
std::string LogisticIntMapperSaveBatch(const std::vector<LogisticIntCompany> &companies);

// The company "物流接口设置" focuses when the opener named none: the first enabled SF/SFSY company
// using "菜鸟统一模板", else the first enabled SF/SFSY company; 0 when there is none.
long long LogisticIntFocusCompany();

// The condition of the interface selection tree: " bBlockUp = 0 ", the assigned ids left out,
// and with a search text " and  DLLDesc like '%<text>%'".
std::string SelLogisticIntCondition(const std::vector<long long> &assignedIds, const std::string &searchText);

// The interface log of one library file: g_cfg_configlog rows of bType 0, newest first.
std::string LogisticIntLogSql(const std::string &dllName);

} // namespace orva
