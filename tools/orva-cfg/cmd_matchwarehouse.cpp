// orva-cfg match-warehouse: which warehouse the stored match rules pick for an order or for the
// latest orders, with every rule considered and the verdict of each of its conditions, as lines
// that scripts can check. Evaluated on the read-only reporting path: nothing is written.
#include "subcommand.h"

#include "host/app/hostcontext.h"
#include "host/db/mariadbdataservice.h"

#include "orva/error.h"
#include "warehouse/warehousematchpreview.h"

#include <cstdio>
#include <string>

namespace orva::cfgtool {

namespace {

// Upper bound of --recent: a sample is for a look, not for routing the whole shop.
constexpr long long kMaxRecent = 100000;

long long WholeNumber(const std::string &option, const std::string &text, long long low, long long high)
{
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos
        || std::stoll(text) < low || std::stoll(text) > high)
        throw orva::OrvaError(option + " 须为 " + std::to_string(low) + " 至 " + std::to_string(high) + " 的整数：" + text);
    return std::stoll(text);
}

int RunMatchWarehouse(const std::vector<std::string> &arguments)
{
    OptionReader reader(arguments);
    orva::host::HostOptions options;
    reader.Take("--db", options.dbUrl);
    reader.Take("--data-dir", options.dataDir);
    std::string order, recent, shop;
    const bool byOrder = reader.Take("--order", order);
    const bool byRecent = reader.Take("--recent", recent);
    const bool byShop = reader.Take("--shop", shop);
    reader.ExpectEmpty();
    if (byOrder == byRecent)
        throw orva::OrvaError("须给出 --order TRADEID 或 --recent N 之一");
    if (byShop && !byRecent)
        throw orva::OrvaError("--shop 只与 --recent 同用");

    orva::host::HostContext context(options);
    context.OpenDatabase();
    orva::warehousematch::WarehouseMatchPreview preview(orva::warehousematch::ReadOnlyReader(*context.dataService()));
    std::vector<long long> trades;
    if (byOrder) {
        trades.push_back(WholeNumber("--order", order, 1, 999999999999LL));
    } else {
        const long long shopId = byShop ? WholeNumber("--shop", shop, 1, 999999999999LL) : 0;
        trades = preview.Source().RecentOrders(shopId, static_cast<int>(WholeNumber("--recent", recent, 1, kMaxRecent)));
    }
    std::vector<orva::warehousematch::MatchVerdict> verdicts;
    preview.PreviewOrders(trades, verdicts);
    if (byOrder && !verdicts.front().orderFound) {
        std::fprintf(stderr, "订单不存在：%s\n", order.c_str());
        return 1;
    }
    for (const orva::warehousematch::MatchVerdict &verdict : verdicts)
        std::fputs(orva::warehousematch::VerdictLines(verdict).c_str(), stdout);
    std::fflush(stdout);
    return 0;
}

const SubcommandRegistration registration({
    "match-warehouse",
    "match-warehouse [--db URL] [--data-dir DIR] (--order TRADEID | --recent N [--shop ID])",
    "按已保存的仓库匹配规则预览订单（或某店铺/全部店铺最近 N 个订单）匹配到的仓库：每单一行“订单ID、模板ID、命中规则编号（无则 0）、仓库ID、仓库名称”，其后每条参与判断的规则一行（以制表符开头：规则编号、结论 chosen/fail/error/skip-rule/skip-warehouse，及各条件的 编号:true/false/error:说明）；经只读通道执行，不写入任何数据",
    RunMatchWarehouse,
});

} // namespace
} // namespace orva::cfgtool
