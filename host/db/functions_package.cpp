/*
 * DelPackageList deletes one G_Cfg_PackageList row, by positive id, only when no G_Trade_TradeList
 * row references it. The count, the conditional delete and the report run as one SQL batch through
 * QueryRows. Every outcome, refusal or success, is answered as a code-0 result: "1" when the row
 * was deleted, otherwise a message text.
 */
#include "functions_package.h"

#include "queryutil.h"

#include "orva/error.h"

#include <charconv>
#include <string>

namespace orva::host {

namespace {

constexpr const char *kName = "DelPackageList";

FunctionResult ValueResult(std::string value)
{
    FunctionResult result;
    result.code = 0;
    result.texts[1] = std::move(value);
    return result;
}

} // namespace

FunctionResult DelPackageList(DataService &service, const ServerFunctionRegistry::Arguments &arguments)
{
    // Exactly one argument, the package id.
    if (arguments.size() != 1)
        throw OrvaError(std::string(kName) + "：需要参数：包装材料编号（收到 " + std::to_string(arguments.size()) + " 个参数）");
    const std::string &text = arguments[0];
    long long id = 0;
    // The id is not trimmed here, so " 5" is refused, as are 0 and negative values.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || id <= 0)
        throw OrvaError(std::string(kName) + "：包装材料编号无效：" + text);

    // One batch is one transaction: the orders are counted under a shared lock, so an order
    // written meanwhile waits, and the delete runs only when none names the material.
    const std::string key = std::to_string(id);
    // The session variable carries the count from the first statement into the delete's condition.
    // The final SELECT is the result set that QueryRows hands back.
    Dataset rows = QueryRows(
        service, "SELECT COUNT(*) INTO @orva_pkg_orders FROM G_Trade_TradeList WHERE PackageID = " + key +
                     " LOCK IN SHARE MODE;"
                     "DELETE FROM G_Cfg_PackageList WHERE PackageID = " + key + " AND @orva_pkg_orders = 0;"
                     "SELECT @orva_pkg_orders AS nOrders, ROW_COUNT() AS nDeleted");
    rows.First();
    // An empty result means the report row was never produced.
    if (rows.Eof())
        throw OrvaError(std::string(kName) + "：无法删除包装材料");
    const std::string orders = rows.FieldByName("nOrders").AsString();
    // The count is compared as text, so "3" answers that three orders use the material.
    if (orders != "0")
        return ValueResult("该包装材料已被" + orders + "个订单使用，不能删除！");
    // A count of zero with no row deleted means the id matched nothing, for example a row another
    // user already removed.
    if (rows.FieldByName("nDeleted").AsString() == "0")
        return ValueResult("无效的记录，可能被其他用户删除！");
    return ValueResult("1");
}

void RegisterPackageFunctions(ServerFunctionRegistry &registry)
{
    registry.RegisterCall(kName, &DelPackageList);
}

} // namespace orva::host
