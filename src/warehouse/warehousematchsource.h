#pragma once

// Reading what a warehouse match preview needs: the templates, one template's rules with their
// conditions, values and exceptions, the orders' rows and the display names. Every statement goes
// through one reader, which the preview binds to the host's read-only reporting path, so that a
// preview cannot write.

#include "warehouse/warehousematchmodel.h"

#include "orva/dataset.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace orva {
class DataService;
}

namespace orva::warehousematch {

// Runs one SELECT and returns its rows; failures raise OrvaError with the server's text.
using SqlReader = std::function<Dataset(const std::string &sql)>;

// The reader over the data service's read-only path (OpenReadOnlyQuery).
SqlReader ReadOnlyReader(DataService &service);

// "a,b,c" of the numbers, for IN lists.
std::string JoinIds(const std::vector<long long> &ids);

class WarehouseMatchSource
{
public:
    explicit WarehouseMatchSource(SqlReader reader) : m_reader(std::move(reader)) {}

    // The templates in display order (OrderPos, WareRuleTmpID).
    std::vector<MatchTemplate> ReadTemplates();
    // One template's warehouses, exceptions and goods exception deliveries; its rules are read
    // by ReadRulePage as a walk reaches them (a template may hold thousands of rules of which an
    // order needs the first few).
    TemplateConfig ReadTemplate(const MatchTemplate &info);
    // Appends the next `count` rules of the template in pipeline order, with their conditions
    // when asked, and sets the template's rule count.
    void ReadRulePage(TemplateConfig &config, std::size_t count, bool withConditions);
    // Reads the value rows of the given conditions that have none read yet.
    void ReadDetails(const std::vector<MatchCondition *> &conditions);
    // The orders' rows by TradeID; ids that name no order are absent.
    std::map<long long, OrderFacts> ReadOrders(const std::vector<long long> &tradeIds);
    // The order an operator typed: its order number (TradeNO) first, else a TradeID; 0 when none.
    long long FindOrder(const std::string &numberOrId);
    // The latest `count` orders (highest TradeID first), of one shop or of every shop (shopId 0).
    std::vector<long long> RecentOrders(long long shopId, int count);
    // The active shops (id, name) for the recent-orders choice.
    std::vector<std::pair<long long, std::string>> Shops();
    // The names the explanation shows for the given ids.
    NameBook ReadNames(const std::set<long long> &goodsIds, const std::set<long long> &fitIds,
                       const std::set<long long> &specIds, const std::set<long long> &classIds,
                       const std::set<long long> &fitClassIds, const std::set<long long> &flagIds,
                       const std::set<long long> &shopIds);

    Dataset Read(const std::string &sql) { return m_reader(sql); }

private:
    SqlReader m_reader;
};

} // namespace orva::warehousematch
