#pragma once

#include <string>

namespace orva {
class DataService;
}

namespace orva::host {

// A partner logistics company of G_Cfg_LogisticList as the shell keeps it; the module only reads
// the companies (enabled ones, in OrderPos order) wherever a company is chosen.
struct LogisticCompanyRecord
{
    long long logisticId = 0; // 0: a new company
    std::string name;
    std::string code;         // joins the platforms' logistics codes (SF, SFSY, ZTO, …)
    std::string type;         // "快递", "物流", …
    int orderPos = 0;
    bool blockUp = false;
};

// The first problem ("" when the company may be saved): a name is needed and unique.
std::string CheckLogisticCompany(DataService &service, const LogisticCompanyRecord &company);
// Writes the company in one statement (a new one's key from AUTO_INCREMENT) and returns its key.
long long SaveLogisticCompany(DataService &service, const LogisticCompanyRecord &company);
// Reads a company back for editing (raises OrvaError when it is gone).
LogisticCompanyRecord LoadLogisticCompany(DataService &service, long long logisticId);

} // namespace orva::host
