/*
 * Checks the three text arguments of the PostGridColSize call and writes one column width into
 * G_Cfg_Grid as an insert-or-update, answering "1". The helpers trim text, parse a whole number
 * within a range, and build the success result. RegisterGridFunctions binds the handler to its
 * call name, so the data service can find it and dispatch to it.
 */
#include "functions_grid.h"

#include "core/functext.h"
#include "core/sqlquote.h"
#include "orva/error.h"

#include <charconv>

namespace orva::host {

namespace {

// A name passes only if CutToChars at this character count keeps its full byte length, so
// multibyte names are measured in characters.
constexpr std::size_t kGridTypeWidth = 100; // G_Cfg_Grid.GridType
constexpr long long kMaxColumnWidth = 10000;

// Strips spaces, tabs, CR and LF from both ends. An all-blank or empty text gives an empty string,
// because find_first_not_of returns npos.
std::string Trimmed(const std::string &text)
{
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::string();
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// Trims the text, then requires from_chars to consume every remaining character. So "12" passes,
// while "12px", "+5" and "" are refused. A value beyond long long sets an error code and is
// reported as not a whole number. Both bounds are inclusive.
long long WholeNumber(const std::string &text, const char *what, long long low, long long high)
{
    const std::string value = Trimmed(text);
    long long number = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (value.empty() || ec != std::errc() || end != value.data() + value.size())
        throw OrvaError(std::string("PostGridColSize：") + what + "不是整数：" + text);
    if (number < low || number > high)
        throw OrvaError(std::string("PostGridColSize：") + what + "超出范围：" + text);
    return number;
}

// Returns code 0 and puts the answer in slot 1 of texts; the other slots keep their defaults.
FunctionResult ValueResult(std::string value)
{
    FunctionResult result;
    result.code = 0;
    result.texts[1] = std::move(value);
    return result;
}

} // namespace

// The name is checked for blanks on its trimmed form, but its length is checked and the name is
// stored exactly as given, surrounding blanks included.
FunctionResult PostGridColSize(DataService &service, const ServerFunctionRegistry::Arguments &arguments)
{
    if (arguments.size() != 3)
        throw OrvaError("PostGridColSize 需要参数：表格名称,列序号,列宽（收到 " + std::to_string(arguments.size()) +
                        " 个参数）");
    const std::string &gridType = arguments[0];
    if (Trimmed(gridType).empty())
        throw OrvaError("PostGridColSize：表格名称不能为空");
    if (CutToChars(gridType, kGridTypeWidth).size() != gridType.size())
        throw OrvaError("PostGridColSize：表格名称超过100个字符：" + gridType);
    // The column index runs from 0 to 1000000, so "-1" fails the lower bound.
    const long long field = WholeNumber(arguments[1], "列序号", 0, 1000000);
    const long long width = WholeNumber(arguments[2], "列宽", 0, kMaxColumnWidth);
    // Index and width are written from the parsed numbers, so only the name needs QuotedStr.
    service.ExecSQL("INSERT INTO G_Cfg_Grid(GridType,nField,nWidth) VALUES(" + QuotedStr(gridType) + "," +
                        std::to_string(field) + "," + std::to_string(width) +
                        ") ON DUPLICATE KEY UPDATE nWidth=VALUES(nWidth)",
                    0, 0);
    return ValueResult("1");
}

void RegisterGridFunctions(ServerFunctionRegistry &registry)
{
    // Registered as a call, which answers a FunctionResult, not as an open that answers a dataset.
    registry.RegisterCall("PostGridColSize", &PostGridColSize);
}

} // namespace orva::host
