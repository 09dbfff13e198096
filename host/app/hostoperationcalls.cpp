/*
 * Builds the table of window-opening module operations that the shell calls by slot. Each entry
 * has its argument prompts and a lambda that parses the typed texts, calls one BasicCfgModule
 * method and formats the result as status text. The table is built once, on first use, and is
 * searched linearly by slot. Missing arguments read as empty. A malformed flag, a bad 32-bit
 * number or an unreadable time raises OrvaError before the module is called.
 */
#include "host/app/hostoperationcalls.h"

#include "orva/basiccfgmodule.h"
#include "orva/datetime.h"
#include "orva/error.h"

#include <string>

namespace orva::host {

namespace {

// An index past the end yields an empty string, so a short argument list never throws here.
std::string Text(const QStringList &args, int index)
{
    return index < args.size() ? args.at(index).toStdString() : std::string();
}

// The text is trimmed and lower-cased first, so "TRUE" and " 1 " both count as true. Empty, "0",
// "false" and "否" give false, and any other text, such as "yes", raises.
bool Flag(const QStringList &args, int index)
{
    const QString value = index < args.size() ? args.at(index).trimmed().toLower() : QString();
    if (value == QLatin1String("1") || value == QLatin1String("true") || value == QStringLiteral("是"))
        return true;
    if (value.isEmpty() || value == QLatin1String("0") || value == QLatin1String("false") || value == QStringLiteral("否"))
        return false;
    throw orva::OrvaError("请输入 1 或 0：" + value.toStdString());
}

// toInt reports failure on empty text and on values outside the int range. For example, " 42 "
// gives 42, while "3000000000" raises with the untrimmed text.
std::int32_t Int32(const QStringList &args, int index)
{
    bool ok = false;
    const int value = (index < args.size() ? args.at(index).trimmed() : QString()).toInt(&ok);
    if (!ok)
        throw orva::OrvaError("请输入32位整数：" + Text(args, index));
    return value;
}

// Strings are shown as they are; the bool overload below shows 是 or 否.
QString Returned(const std::string &text) { return QStringLiteral("返回：%1").arg(QString::fromStdString(text)); }
QString Returned(bool value) { return QStringLiteral("返回：%1").arg(value ? QStringLiteral("是") : QStringLiteral("否")); }
QString Done() { return QStringLiteral("已完成"); }

using Args = const QStringList &;
using Module = orva::BasicCfgModule &;
using App = orva::Application *;

// The initial text defaults to empty, so the prompt starts blank.
HostCallArgument Arg(const char *label, const char *initial = "")
{
    return {QString::fromUtf8(label), QString::fromUtf8(initial)};
}

std::vector<HostOperationCall> BuildCalls()
{
    std::vector<HostOperationCall> calls;
    // Entries are appended in the order of the add calls, which is the order the table and its
    // lookups see.
    const auto add = [&calls](int slot, const char *caption, std::vector<HostCallArgument> arguments,
                              std::function<QString(Module, App, Args)> call) {
        calls.push_back({slot, QString::fromUtf8(caption), std::move(arguments), std::move(call)});
    };
    // Shared by slots 15 and 44; passing true routes the same three texts to
    // SelectExpressTemplate2 instead of SelectExpressTemplate.
    const auto templatePicker = [](bool second) {
        return [second](Module m, App app, Args a) {
            return Returned(second ? m.SelectExpressTemplate2(app, Text(a, 0), Text(a, 1), Text(a, 2))
                                   : m.SelectExpressTemplate(app, Text(a, 0), Text(a, 1), Text(a, 2)));
        };
    };
    // add takes its argument list by value, so both template entries receive their own copy of
    // this list.
    const std::vector<HostCallArgument> templateArgs = {Arg("模板类型"), Arg("物流公司"), Arg("当前模板")};

    add(1, "货位目录", {}, [](Module m, App app, Args) { m.ShowStockList(app); return Done(); });
    add(14, "选择仓库", {Arg("模式（32位整数）", "0"), Arg("多选（1/0）", "0")},
        [](Module m, App app, Args a) { return Returned(m.SelectWareHouse(app, Int32(a, 0), Flag(a, 1))); });
    add(15, "选择模板", templateArgs, templatePicker(false));
    add(16, "列配置", {Arg("列表类型"), Arg("表名")},
        [](Module m, App app, Args a) { return Returned(m.DesignGrid(app, Text(a, 0), Text(a, 1))); });
    add(18, "选择员工", {Arg("勾选框（1/0）", "0")},
        [](Module m, App app, Args a) { return Returned(m.SelectStaff(app, Flag(a, 0))); });
    add(19, "编辑员工信息", {}, [](Module m, App app, Args) { m.EditStaff(app); return Done(); });
    add(21, "自定义统计", {Arg("统计项目名称")},
        [](Module m, App app, Args a) { m.ShowMyStaModal(app, Text(a, 0)); return Done(); });
    add(22, "系统提醒", {Arg("提醒内容")},
        [](Module m, App app, Args a) { m.ShowLoginMsg(app, Text(a, 0)); return Done(); });
    add(28, "选择其它单位", {}, [](Module m, App app, Args) { return Returned(m.SelectBTypeList(app)); });
    add(29, "筛选条件配置", {Arg("筛选名称")},
        [](Module m, App app, Args a) { return Returned(m.DesignFilterFields(app, Text(a, 0))); });
    // SelectBomDetail fills the four strings through its reference parameters, and the status text
    // shows the returned count followed by them.
    add(30, "选择BOM", {}, [](Module m, App app, Args) {
        std::string bomNo, goodsName, goodsSpec, unit;
        const std::int32_t count = m.SelectBomDetail(app, bomNo, goodsName, goodsSpec, unit);
        return QStringLiteral("返回：%1 条；%2，%3，%4，%5")
            .arg(count)
            .arg(QString::fromStdString(bomNo), QString::fromStdString(goodsName), QString::fromStdString(goodsSpec),
                 QString::fromStdString(unit));
    });
    add(31, "列配置", {Arg("列表类型"), Arg("表名")},
        [](Module m, App app, Args a) { return Returned(m.DesignStringGrid(app, Text(a, 0), Text(a, 1))); });
    add(32, "物流匹配", {}, [](Module m, App app, Args) { m.ShowSndMap(app); return Done(); });
    add(33, "仓库匹配", {}, [](Module m, App app, Args) { m.ShowWareHouseCfg(app); return Done(); });
    // The list text is split on commas keeping empty parts: "a,,b" gives three values, and an
    // empty text gives one empty value. The values go by reference, so the text shown afterwards
    // is whatever the module left in them.
    add(34, "BOM_材料", {Arg("值（以逗号分隔）"), Arg("只读（1/0）", "0")}, [](Module m, App app, Args a) {
        const bool readOnly = Flag(a, 1);
        std::vector<std::string> values;
        for (const QString &value : (a.isEmpty() ? QString() : a.at(0)).split(QLatin1Char(',')))
            values.push_back(value.toStdString());
        const bool changed = m.EditBomMaterial(app, values, readOnly);
        QStringList shown;
        for (const std::string &value : values)
            shown << QString::fromStdString(value);
        return Returned(changed) + QStringLiteral("；") + shown.join(QLatin1Char(','));
    });
    // Only spaces count as blank here; a blank entry keeps a default-constructed DateTime.
    // Non-blank text that DateTime::Parse rejects raises before the module is called. The value
    // shown afterwards is the one SelectDateTime leaves in it.
    add(35, "选择时间", {Arg("时间（yyyy-mm-dd hh:nn:ss，空为今天）")}, [](Module m, App app, Args a) {
        orva::DateTime value;
        if (const std::string typed = Text(a, 0); typed.find_first_not_of(' ') != std::string::npos) {
            const std::optional<orva::DateTime> parsed = orva::DateTime::Parse(typed);
            if (!parsed)
                throw orva::OrvaError("时间格式不正确：" + typed);
            value = *parsed;
        }
        const bool picked = m.SelectDateTime(app, value);
        return Returned(picked) + QStringLiteral("；") + QString::fromStdString(value.ToString());
    });
    add(36, "选择图片", {}, [](Module m, App app, Args) { return Returned(m.SelectPicture(app)); });
    add(38, "右键菜单配置", {Arg("窗体名称", "员工目录"), Arg("弹出菜单名称", "pmListView")},
        [](Module m, App app, Args a) { m.DesignRightMenu(app, Text(a, 0), Text(a, 1)); return Done(); });
    add(40, "库区选择", {}, [](Module m, App app, Args) { return Returned(m.SelectWareHouseArea(app)); });
    add(41, "订单合并策略", {}, [](Module m, App app, Args) { m.EditTradeMerge(app); return Done(); });
    add(42, "选择打印机", {}, [](Module m, App app, Args) { return Returned(m.SelectPrinter(app)); });
    add(43, "退换原因分类", {}, [](Module m, App app, Args) { m.ShowSellBackReasonClass(app); return Done(); });
    add(44, "选择模板", templateArgs, templatePicker(true));
    add(48, "推荐快递匹配物流策略", {}, [](Module m, App app, Args) { m.ShowLogisticAdviseRule(app); return Done(); });
    add(49, "物流服务/物流服务项目标签匹配物流策略", {},
        [](Module m, App app, Args) { m.ShowLogisticServicesRule(app); return Done(); });
    add(50, "物流接口设置", {}, [](Module m, App app, Args) { m.ShowLogisticIntMapper(app); return Done(); });
    return calls;
}

} // namespace

// As a function-local static, the table is built once, by the first caller, and the returned
// reference stays valid for the rest of the program.
const std::vector<HostOperationCall> &HostOperationCalls()
{
    static const std::vector<HostOperationCall> calls = BuildCalls();
    return calls;
}

// Returns the first entry whose slot matches; the shown table uses each slot only once.
const HostOperationCall *FindHostOperationCall(int slot)
{
    for (const HostOperationCall &call : HostOperationCalls()) {
        if (call.slot == slot)
            return &call;
    }
    return nullptr;
}

} // namespace orva::host
