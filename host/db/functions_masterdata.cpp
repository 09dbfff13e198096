/*
 * Handlers that add or rename departments (G_Cfg_Dept) and business-unit classes
 * (G_Cfg_bTypeClass) from call arguments. Each first checks the name and the numeric id, then runs
 * SQL through QueryScalar. An id of 0 inserts a row, and any other id updates that row. Either way
 * the handler answers the row's id as text in a code-0 result. Registration binds both handlers by
 * name and also runs RegisterMasterDataImportPaths.
 */
#include "functions_masterdata.h"

#include "masterdataimportservice.h"
#include "queryutil.h"

#include "core/functext.h"
#include "core/sqlquote.h"
#include "orva/error.h"

#include <charconv>

namespace orva::host {

namespace {

// Character limits for the names, enforced by CheckedName.
constexpr std::size_t kDeptNameWidth = 50;    // G_Cfg_Dept.DeptName
constexpr std::size_t kClassNameWidth = 20;   // G_Cfg_bTypeClass.ClassName

// Trims spaces, tabs, CR and LF from both ends; an all-blank text becomes empty.
std::string Trimmed(const std::string &text)
{
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::string();
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// Accepts only 0 to 2147483647 after trimming. Signs, fractions, trailing text and out-of-range
// values all raise the same error, which carries the function name and the argument's label.
long long WholeNumber(const std::string &function, const std::string &text, const char *what)
{
    const std::string value = Trimmed(text);
    long long number = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (value.empty() || ec != std::errc() || end != value.data() + value.size() || number < 0 || number > 2147483647)
        throw OrvaError(function + "：" + what + "不是有效的数字：" + text);
    return number;
}

// Code 0 with the answer in slot 1 of texts.
FunctionResult ValueResult(std::string value)
{
    FunctionResult result;
    result.code = 0;
    result.texts[1] = std::move(value);
    return result;
}

// Returns the trimmed name, so stored names lose surrounding blanks. Emptiness and length are both
// checked after trimming.
std::string CheckedName(const std::string &function, const std::string &text, std::size_t width)
{
    const std::string name = Trimmed(text);
    if (name.empty())
        throw OrvaError(function + "：名称不能为空");
    if (CutToChars(name, width).size() != name.size())
        throw OrvaError(function + "：名称超过" + std::to_string(width) + "个字符：" + name);
    return name;
}

} // namespace

// The duplicate query skips the department's own id, so saving a department under its current name
// passes. With id 0, every existing department is compared.
FunctionResult InsertOrUpdateDept(DataService &service, const ServerFunctionRegistry::Arguments &arguments)
{
    const std::string function = "InsertOrUpdateDept";
    if (arguments.size() != 2)
        throw OrvaError(function + " 需要参数：部门名称,部门编号（收到 " + std::to_string(arguments.size()) + " 个参数）");
    const std::string name = CheckedName(function, arguments[0], kDeptNameWidth);
    const long long id = WholeNumber(function, arguments[1], "部门编号");
    // The check and the write in one batch: the unique key refuses a name taken meanwhile.
    if (!QueryScalar(service, "select DeptID from G_Cfg_Dept where DeptName = " + QuotedStr(name) + " and DeptID <> "
                                  + std::to_string(id)).empty())
        throw OrvaError("部门名称【" + name + "】已存在！");
    // A new department goes after the last one: OrderPos is MAX+1, so a highest OrderPos of 7
    // gives 8, and an empty table gives 1 through IFNULL. The trailing select yields the new id.
    if (id == 0)
        return ValueResult(QueryScalar(service, "insert into G_Cfg_Dept(DeptName,OrderPos) select " + QuotedStr(name)
                                                    + ",IFNULL(MAX(OrderPos),0)+1 from G_Cfg_Dept;"
                                                      "select LAST_INSERT_ID()"));
    // The row is read back instead of trusting the update. An update of a missing id changes
    // nothing, and reading the row tells that case apart from a rename to the same name.
    const std::string found = QueryScalar(service, "update G_Cfg_Dept set DeptName = " + QuotedStr(name)
                                                       + " where DeptID = " + std::to_string(id)
                                                       + ";select DeptID from G_Cfg_Dept where DeptID = " + std::to_string(id));
    if (found.empty())
        throw OrvaError("部门不存在，可能已被删除！");
    return ValueResult(found);
}

// Unlike departments, classes have no duplicate-name check, and the caller chooses the order
// position.
FunctionResult InsertOrUpdatebTypeClass(DataService &service, const ServerFunctionRegistry::Arguments &arguments)
{
    const std::string function = "InsertOrUpdatebTypeClass";
    if (arguments.size() != 3)
        throw OrvaError(function + " 需要参数：分类名称,分类编号,排序（收到 " + std::to_string(arguments.size()) + " 个参数）");
    const std::string name = CheckedName(function, arguments[0], kClassNameWidth);
    // The comma test runs on the trimmed name.
    if (name.find(',') != std::string::npos)
        throw OrvaError("名称不能包含逗号！");
    const long long id = WholeNumber(function, arguments[1], "分类编号");
    const long long orderPos = WholeNumber(function, arguments[2], "排序");
    // Inserts with the caller's order position and answers LAST_INSERT_ID from the same batch.
    if (id == 0)
        return ValueResult(QueryScalar(service, "insert into G_Cfg_bTypeClass(ClassName,OrderPos) values("
                                                    + QuotedStr(name) + "," + std::to_string(orderPos)
                                                    + ");select LAST_INSERT_ID()"));
    // Same update-then-read-back pattern as departments: an empty read means no class has this id.
    const std::string found = QueryScalar(service, "update G_Cfg_bTypeClass set ClassName = " + QuotedStr(name)
                                                       + ",OrderPos = " + std::to_string(orderPos) + " where ClassID = "
                                                       + std::to_string(id) + ";select ClassID from G_Cfg_bTypeClass where ClassID = "
                                                       + std::to_string(id));
    if (found.empty())
        throw OrvaError("记录可能被删除，定位失败！");
    return ValueResult(found);
}

// Every call registers both handlers and then runs RegisterMasterDataImportPaths.
void RegisterMasterDataFunctions(ServerFunctionRegistry &registry)
{
    registry.RegisterCall("InsertOrUpdateDept", &InsertOrUpdateDept);
    registry.RegisterCall("InsertOrUpdatebTypeClass", &InsertOrUpdatebTypeClass);
    RegisterMasterDataImportPaths();
}

} // namespace orva::host
