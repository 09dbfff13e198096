#pragma once

#include <string>

namespace orva {

// One self-send address template: the transfer warehouse address of a transfer logistics company.
// phone is the landline ("固话"), tel the mobile ("手机"); the country is always China.
struct SelfSndAddressTemplate
{
    long long billId = 0; // 0 for a new template
    long long transferLogisticId = 0;
    std::string linkman;
    std::string phone;
    std::string tel;
    std::string province;
    std::string city;
    std::string town;
    std::string street;
    std::string adr;
    std::string email;
    std::string zip;
};

} // namespace orva
