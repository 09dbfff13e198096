#pragma once

#include "logistics/logisticrule.h"
#include "logistics/selfsndaddresstemplate.h"

#include <optional>
#include <string>
#include <vector>

namespace orva {

class Dataset;

// The queries, checks and writes of the self-send address templates. At most one template exists
// per transfer company: checked before writing and backed by a unique key, so that a template
// another workstation saved meanwhile is refused with the same message.
class SelfSndAddressTemplateStore
{
public:
    // "按中转物流查询" (company name containing the text) when byLogistic and the text is not
    // empty, else every template.
    static std::string ListQuery(bool byLogistic, const std::string &text);
    // The "中转仓地址" text of a list row: contact, mobile and the address parts.
    static std::string AddressText(Dataset &row);
    static std::optional<SelfSndAddressTemplate> Read(long long billId);

    static bool IsLandline(const std::string &phone); // ^0\d{2,3}-?\d{7,8}$
    static bool IsMobile(const std::string &tel);     // ^1\d{10}$
    // The save checks in their order; the first failure (message and control), or nothing.
    static std::optional<LogisticRuleProblem> Check(const SelfSndAddressTemplate &item);
    // Inserts a new template or updates one (its company stays); returns the key.
    static long long Save(const SelfSndAddressTemplate &item);
    static void Delete(const std::vector<long long> &billIds);
    // "中转物流：<names>已存在地址模板，不能重复设置，如需设置请选择后修改！"
    static std::string DuplicateMessage(const std::string &names);
};

} // namespace orva
