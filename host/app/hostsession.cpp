/*
 * Parses rights-list text, holds the host's right catalogue and turns session options into an
 * orva::Session. ParseRightsList walks comma-separated id=value items with a strict integer parser
 * and raises OrvaError on the first malformed item. BuildSession attaches the catalogue to every
 * session it builds.
 */
#include "host/app/hostsession.h"

#include "orva/error.h"

#include <charconv>
#include <string_view>

namespace orva::host {

namespace {

// Only spaces and tabs are stripped; other whitespace stays.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The whole trimmed text must be consumed. "5183" and "-1" are accepted; "51x", "+5" (from_chars
// takes no plus sign) and out-of-range values all return false.
bool ParseInt(std::string_view text, std::int32_t &value)
{
    text = Trim(text);
    if (text.empty())
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

RightsList ParseRightsList(const std::string &text)
{
    RightsList rights;
    std::string_view rest(text);
    // The loop ends once the rest is blank. Empty items from ",," or a trailing comma are skipped,
    // so "5183=1, ,2507=0," yields two pairs.
    while (!Trim(rest).empty()) {
        const size_t comma = rest.find(',');
        const std::string_view item = Trim(rest.substr(0, comma));
        // Without a further comma the rest becomes empty, which ends the loop after this item.
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (item.empty())
            continue;
        // An item with no '=' or a bad side, such as "5183=", raises with the whole item. Repeated
        // ids are kept as separate pairs, in order.
        const size_t equals = item.find('=');
        std::int32_t id = 0;
        std::int32_t value = 0;
        if (equals == std::string_view::npos || !ParseInt(item.substr(0, equals), id)
            || !ParseInt(item.substr(equals + 1), value))
            throw orva::OrvaError("权限列表格式错误：“" + std::string(item) + "”（应为 权限号=值，如 5183=1）");
        rights.emplace_back(id, value);
    }
    return rights;
}

// The group numbers follow the rights tree: 1 设置, 3 采购, 4 销售, 20 API, …
const std::vector<RightDescription> &HostRightCatalogue()
{
    static const std::vector<RightDescription> catalogue = {
        {103, "仓库资料", 1, "基础资料"},
        {111, "店铺资料", 1, "基础资料"},
        {154, "包装材料-新建", 1, "基础资料"},
        {155, "包装材料-修改", 1, "基础资料"},
        {156, "包装材料-删除", 1, "基础资料"},
        {189, "自定义统计设置", 10, "自定义统计"},
        // Staff directory and other business units.
        {125, "部门-新建", 1, "员工目录"},
        {126, "部门-修改", 1, "员工目录"},
        {127, "部门-删除", 1, "员工目录"},
        {129, "员工-新建", 1, "员工目录"},
        {130, "员工-修改", 1, "员工目录"},
        {131, "员工-删除", 1, "员工目录"},
        {145, "往来单位分类-新建", 1, "其它往来单位"},
        {146, "往来单位分类-修改", 1, "其它往来单位"},
        {147, "往来单位分类-删除", 1, "其它往来单位"},
        {149, "其它往来单位-新建", 1, "其它往来单位"},
        {150, "其它往来单位-修改", 1, "其它往来单位"},
        {151, "其它往来单位-删除", 1, "其它往来单位"},
        {152, "其它往来单位-导出", 1, "其它往来单位"},
        {2464, "列配置", 1, "界面设置"},
        {2481, "查看成本", 1, "列表字段"},
        {2482, "查看利润", 1, "列表字段"},
        {2483, "查看供应商", 1, "列表字段"},
        {2484, "查看寄件人地址", 1, "列表字段"},
        {2485, "查看身份证号", 1, "列表字段"},
        {2486, "查看金额", 1, "列表字段"},
        {2487, "查看收付款", 1, "列表字段"},
        {2488, "查看邮费", 1, "列表字段"},
        {2505, "预售策略", 4, "订单策略"},
        {2506, "订单合并策略", 4, "订单策略"},
        {2507, "海关支付报关接口设置", 20, "接口设置"},
        {2508, "硬件接口设置", 1, "接口设置"},
        {2509, "供应商接口设置", 3, "接口设置"},
        {2516, "退换原因分类-新建", 4, "订单策略"},
        {2517, "退换原因分类-修改", 4, "订单策略"},
        {2518, "退换原因分类-删除", 4, "订单策略"},
        {5183, "店铺授权管理", 1, "系统设置"},
    };
    return catalogue;
}

orva::Session BuildSession(const SessionOptions &options)
{
    orva::Session session;
    session.installDir = options.installDir;
    session.operatorName = options.operatorName;
    session.operatorId = options.operatorId;
    // The session stores the flag as the integer 1 or 0.
    session.rightsLimited = options.rightsLimited ? 1 : 0;
    session.rights = options.rights;
    session.switches = options.switches;
    session.rightCatalogue = HostRightCatalogue();
    return session;
}

} // namespace orva::host
