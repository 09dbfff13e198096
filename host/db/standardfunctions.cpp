/*
 * Implements two server functions that write to the shop database and registers them together with
 * the handlers of the other function groups. Each handler checks the number and form of its
 * arguments and throws OrvaError with a message for the user before any SQL runs. It then builds
 * its statement with quoted values or checked identifiers and returns the answer in texts[1]
 * through ValueResult.
 */
#include "standardfunctions.h"

#include "buyerdataservice.h"

#include "queryutil.h"
#include "platformgateway.h"
#include "businessservicehost.h"
#include "warehouseruleservice.h"
#include "functions_paging.h"
#include "functions_grid.h"
#include "functions_sndmap.h"
#include "functions_masterdata.h"
#include "functions_package.h"

#include "core/functext.h"
#include "core/sqlquote.h"
#include "orva/error.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace orva::host {

namespace {

FunctionResult ValueResult(std::string value)
{
    // A successful answer carries its single value in texts[1] with code 0.
    FunctionResult result;
    result.code = 0;
    result.texts[1] = std::move(value);
    return result;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Trimmed(const std::string &text)
{
    // Only space, tab, CR and LF are stripped; a text made only of them becomes empty, which the
    // callers treat as blank.
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::string();
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

bool IsNumericColumnType(const std::string &dataType)
{
    // Only integer types and decimal pass, compared exactly against the lowered name; float,
    // double and bit are refused. DATA_TYPE holds the bare type name, so "int" matches an int
    // unsigned column.
    static const char *const types[] = {"tinyint", "smallint", "mediumint", "int", "bigint", "decimal"};
    const std::string type = Lower(dataType);
    return std::any_of(std::begin(types), std::end(types), [&](const char *t) { return type == t; });
}

} // namespace

FunctionResult SaveCfgSys(DataService &service, const ServerFunctionRegistry::Arguments &arguments)
{
    // Two or three arguments; e.g. ("mysta.maxresultrows", "500000") stores kind 0.
    if (arguments.size() < 2 || arguments.size() > 3)
        throw OrvaError("SaveCfgSys 需要参数：规则键,规则值,类型（收到 " + std::to_string(arguments.size()) + " 个参数）");
    const std::string &key = arguments[0];
    if (Trimmed(key).empty())
        throw OrvaError("SaveCfgSys：规则键不能为空");
    // The widths of the table; callers cut before sending, longer texts are refused here
    // rather than silently shortened.
    if (CutToChars(key, 50).size() != key.size())
        throw OrvaError("SaveCfgSys：规则键超过50个字符：" + key);
    // The cut text differs in size from the original only when something was cut, so a value
    // longer than 2000 characters is refused instead of being stored shortened.
    if (CutToChars(arguments[1], 2000).size() != arguments[1].size())
        throw OrvaError("SaveCfgSys：规则值超过2000个字符（" + key + "）");
    long long kind = 0;
    // A missing or blank kind stays 0; a non-blank one must parse as a whole integer, so "3x" or
    // "1.5" is refused.
    if (arguments.size() == 3 && !Trimmed(arguments[2]).empty()) {
        const std::string text = Trimmed(arguments[2]);
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), kind);
        if (ec != std::errc() || end != text.data() + text.size())
            throw OrvaError("SaveCfgSys：类型不是整数：" + arguments[2]);
    }
    // ON DUPLICATE KEY makes this an upsert, so saving a rule that already exists overwrites its
    // value and kind and refreshes ModifyTime.
    service.ExecSQL("INSERT INTO G_Cfg_Sys(CfgKey,CfgValue,CfgType,ModifyTime) VALUES(" + QuotedStr(key) + "," +
                        QuotedStr(arguments[1]) + "," + std::to_string(kind) +
                        ",NOW()) ON DUPLICATE KEY UPDATE CfgValue=VALUES(CfgValue),CfgType=VALUES(CfgType),ModifyTime=NOW()",
                    0, 0);
    return ValueResult("1");
}

FunctionResult CreateIDByName(DataService &service, const ServerFunctionRegistry::Arguments &arguments)
{
    if (arguments.size() != 2 && arguments.size() != 3)
        throw OrvaError("CreateIDByName 需要参数：表名,主键字段（收到 " + std::to_string(arguments.size()) + " 个参数）");
    // An optional third argument takes a block of that many consecutive keys at once (an import
    // creating hundreds of rows) and answers the first of them.
    long long count = 1;
    if (arguments.size() == 3) {
        const std::string text = Trimmed(arguments[2]);
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
        // The whole trimmed text must be an integer from 1 to 1000000; "0", "-5" or "10k" are
        // refused.
        if (ec != std::errc() || end != text.data() + text.size() || count < 1 || count > 1000000)
            throw OrvaError("CreateIDByName：个数须为 1 至 1000000 的整数：" + arguments[2]);
    }
    const std::string table = Trimmed(arguments[0]);
    const std::string field = Trimmed(arguments[1]);
    // Both names go into SQL as identifiers: plain names only, and they must exist.
    if (!IsPlainIdentifier(table))
        throw OrvaError("CreateIDByName：表名无效：" + arguments[0]);
    if (!IsPlainIdentifier(field))
        throw OrvaError("CreateIDByName：字段名无效：" + arguments[1]);
    // Both sides are lowered, so the names match in whatever case the caller wrote them; an empty
    // answer means the current database has no such column.
    const std::string dataType = QueryScalar(
        service, "SELECT DATA_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND LOWER(TABLE_NAME) = " +
                     QuotedStr(Lower(table)) + " AND LOWER(COLUMN_NAME) = " + QuotedStr(Lower(field)));
    if (dataType.empty())
        throw OrvaError("CreateIDByName：表" + table + "中没有字段" + field);
    if (!IsNumericColumnType(dataType))
        throw OrvaError("CreateIDByName：字段" + table + "." + field + "不是数字类型");

    // One text, one transaction: the counter row is locked by the upsert until the new value
    // has been read back, and never falls behind keys written without the generator.
    const std::string tableKey = QuotedStr(Lower(table));
    const std::string fieldKey = QuotedStr(Lower(field));
    const std::string step = std::to_string(count);
    // Example: counter 10, table MAX 15, step 3 gives GREATEST(13, 18) = 18, and the SELECT
    // answers 18-3+1 = 16, so the caller owns 16 to 18. With no counter row and an empty table,
    // IFNULL(NULL,0)+1 stores 1 and answers 1.
    const std::string next = QueryScalar(
        service, "INSERT INTO G_Sys_IDGenerator(TableName,KeyField,LastID) SELECT " + tableKey + "," + fieldKey +
                     ",IFNULL(MAX(" + field + "),0)+" + step + " FROM " + table +
                     " ON DUPLICATE KEY UPDATE LastID=GREATEST(G_Sys_IDGenerator.LastID+" + step + ",VALUES(LastID));"
                     "SELECT LastID-" + step + "+1 FROM G_Sys_IDGenerator WHERE TableName=" + tableKey +
                     " AND KeyField=" + fieldKey);
    if (next.empty())
        throw OrvaError("CreateIDByName：无法生成" + table + "." + field + "的新编号");
    return ValueResult(next);
}

void RegisterStandardFunctions(ServerFunctionRegistry &registry)
{
    // A later registration under the same name replaces the earlier one, so the order of these
    // calls decides which handler is kept when two groups register the same name.
    registry.RegisterCall("SaveCfgSys", &SaveCfgSys);
    registry.RegisterCall("CreateIDByName", &CreateIDByName);
    RegisterPagingFunctions(registry);
    RegisterGridFunctions(registry);
    RegisterSndMapFunctions(registry);
    RegisterPackageFunctions(registry);
    RegisterPlatformGateway(registry);
    RegisterBusinessService(registry);
    RegisterBuyerDataFunctions(registry);
    RegisterWarehouseFunctions(registry);
    RegisterMasterDataFunctions(registry);
}

} // namespace orva::host
