/*
 * Loads, checks, saves and deletes freight templates, with log rows written through FeeLogSql.
 * Check is meant to run before Save: it rejects an empty or duplicate name and any warehouse
 * already listed by another template, except for the default template. Warehouse lists are stored
 * as comma-joined text, so SplitIds and JoinIds convert between that text and id vectors, and
 * WarehouseNames turns ids into readable names for messages and logs. Save and Delete each send
 * their statements and the log insert as one batch.
 */
#include "freight/feetemplatestore.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "orva/dataset.h"
#include "orva/session.h"
#include "session/hostrecord.h"

#include <algorithm>
#include <charconv>

namespace orva {

namespace {

// Strips spaces, tabs and line breaks at both ends; text made only of these becomes "".
std::string Trimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

std::string FeeLogSql(int logType, long long areaId, const std::string &detailExpression)
{
    // When logType is 0 the ID column gets NULL whatever areaId is. The operator name comes from
    // the host session, and detailExpression is inserted as it stands, so the caller must pass it
    // already quoted or as a CONCAT.
    return "insert into g_cfg_logisticfee_log (ID,LogType,Operator,LogDetail,LogTime) values(" +
           (logType == 0 ? std::string("NULL") : std::to_string(areaId)) + "," + std::to_string(logType) + "," +
           QuotedStr(HostSession().operatorName) + "," + detailExpression + ",now());";
}

std::vector<long long> FeeTemplateStore::SplitIds(const std::string &text)
{
    std::vector<long long> ids;
    std::size_t start = 0;
    // Using <= lets the last part after the final comma, or the whole text when there is no comma,
    // be read. For "1," the empty part at the end is read and then skipped.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        const std::string part = Trimmed(text.substr(start, comma - start));
        long long id = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), id);
        // Only whole numbers are kept, so empty parts and parts with extra characters are dropped:
        // "11, x,12" gives {11,12}, and "" gives an empty vector.
        if (!part.empty() && error == std::errc() && end == part.data() + part.size())
            ids.push_back(id);
        start = comma + 1;
    }
    return ids;
}

std::string FeeTemplateStore::JoinIds(const std::vector<long long> &ids)
{
    std::string text;
    for (long long id : ids)
        text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
}

std::string FeeTemplateStore::WarehouseNames(const std::vector<long long> &ids)
{
    if (ids.empty())
        return {};
    // For an empty list the code returns early, because "in ()" would not be valid SQL.
    QueryGuard query = OpenSQL("select WarehouseID,WareHouseName from g_cfg_warehouselist where WarehouseID in (" +
                               JoinIds(ids) + ")");
    Dataset &data = query.dataset();
    std::string names;
    // The result is rescanned once for each id so the names follow the order of ids rather than
    // the query order. Ids with no warehouse row add nothing.
    for (long long id : ids) {
        for (data.First(); !data.Eof(); data.Next()) {
            if (data.FieldByName("WarehouseID").AsInteger() == id) {
                names += (names.empty() ? "" : ",") + data.FieldByName("WareHouseName").AsString();
                break;
            }
        }
    }
    return names;
}

long long FeeTemplateStore::NextOrderPos()
{
    QueryGuard query = OpenSQL("select MAX(OrderPos) MaxOrderPos FROM g_cfg_logisticfeeTemplate");
    // With an empty result the position is 1; otherwise it is the stored maximum plus 1.
    return query.dataset().IsEmpty() ? 1 : query.dataset().FieldByName("MaxOrderPos").AsInteger() + 1;
}

std::optional<FeeTemplate> FeeTemplateStore::Read(long long id)
{
    QueryGuard query = OpenSQL("select LogFTmplID,TemplateName,WareHouseIDs,Remark,OrderPos from g_cfg_logisticfeeTemplate "
                               "where LogFTmplID = " + std::to_string(id));
    const Dataset &data = query.dataset();
    if (data.IsEmpty())
        return std::nullopt;
    FeeTemplate stored;
    stored.id = id;
    stored.name = data.FieldByName("TemplateName").AsString();
    stored.warehouseIds = SplitIds(data.FieldByName("WareHouseIDs").AsString());
    stored.remark = data.FieldByName("Remark").AsString();
    stored.orderPos = data.FieldByName("OrderPos").AsInteger();
    return stored;
}

std::optional<FreightProblem> FeeTemplateStore::Check(const FeeTemplate &edited)
{
    const std::string name = Trimmed(edited.name);
    // The trimmed name is what gets checked and saved. Each failure names the control to focus.
    if (name.empty())
        return FreightProblem{"请输入模板名称！", "edtTemplateName"};
    {
        // The edited template's own id is excluded so that saving it under its current name is not
        // a duplicate.
        QueryGuard query = OpenSQL("select LogFTmplID from g_cfg_logisticfeeTemplate where TemplateName=" + QuotedStr(name) +
                                   " and LogFTmplID<>" + std::to_string(edited.id));
        if (!query.dataset().IsEmpty())
            return FreightProblem{"输入的模板名称已经存在！", "edtTemplateName"};
    }
    // Only a stored template (id not 0) with the default name skips the warehouse checks.
    const bool isDefault = edited.id != 0 && name == kDefaultFeeTemplateName;
    if (isDefault)
        return std::nullopt;
    if (edited.warehouseIds.empty())
        return FreightProblem{"请选择仓库！", "lstWareHouse"};

    // Membership in the other templates' lists, by number: warehouse 1 is not in "11,12".
    QueryGuard query = OpenSQL("select WareHouseIDs from g_cfg_logisticfeeTemplate where LogFTmplID<>" +
                               std::to_string(edited.id) + " and WareHouseIDs<>''");
    std::vector<long long> taken;
    Dataset &data = query.dataset();
    for (data.First(); !data.Eof(); data.Next())
        for (long long id : SplitIds(data.FieldByName("WareHouseIDs").AsString()))
            taken.push_back(id);
    std::vector<long long> clashing;
    for (long long id : edited.warehouseIds)
        if (std::find(taken.begin(), taken.end(), id) != taken.end())
            clashing.push_back(id);
    if (!clashing.empty())
        return FreightProblem{WarehouseNames(clashing) + "已设置！", "lstWareHouse"};
    return std::nullopt;
}

std::string FeeTemplateStore::NewLogText(const FeeTemplate &edited, const std::string &warehouseNames)
{
    return "新建模板：" + Trimmed(edited.name) + "，说明：" + edited.remark + "，排序：" + std::to_string(edited.orderPos) +
           "，添加仓库：" + warehouseNames;
}

std::string FeeTemplateStore::ModifyLogText(const FeeTemplate &stored, const FeeTemplate &edited,
                                            const std::string &oldWarehouseNames, const std::string &newWarehouseNames)
{
    std::string changes;
    const std::string name = Trimmed(edited.name);
    // The trimmed edited name is compared with the stored name, so a change of surrounding spaces
    // alone is not logged.
    if (name != stored.name)
        changes += "，模板名称改为：" + name;
    if (edited.remark != stored.remark)
        changes += "，说明改为：" + edited.remark;
    if (edited.orderPos != stored.orderPos)
        changes += "，排序改为：" + std::to_string(edited.orderPos);
    // Warehouse changes are detected by comparing the name strings, so a change of order also
    // counts.
    if (newWarehouseNames != oldWarehouseNames)
        changes += "，仓库改为：" + newWarehouseNames;
    return changes.empty() ? std::string() : "修改模板：" + stored.name + changes;
}

long long FeeTemplateStore::Save(const FeeTemplate &edited)
{
    const std::string name = Trimmed(edited.name);
    const std::string ids = JoinIds(edited.warehouseIds);
    const std::string newNames = WarehouseNames(edited.warehouseIds);
    if (edited.id == 0) {
        // A new template and its log row are sent as one batch. The id is then looked up by name,
        // which relies on the uniqueness that Check enforces; 0 is returned when no row is found.
        ExecSQL("insert into g_cfg_logisticfeeTemplate (TemplateName,WareHouseIDs,OrderPos,remark) value(" +
                QuotedStr(name) + "," + QuotedStr(ids) + "," + std::to_string(edited.orderPos) + "," +
                QuotedStr(edited.remark) + ");" + FeeLogSql(0, 0, QuotedStr(NewLogText(edited, newNames))));
        QueryGuard query = OpenSQL("select LogFTmplID from g_cfg_logisticfeeTemplate where TemplateName=" + QuotedStr(name));
        return query.dataset().IsEmpty() ? 0 : query.dataset().FieldByName("LogFTmplID").AsInteger();
    }
    const auto stored = Read(edited.id);
    std::string sql = "update g_cfg_logisticfeeTemplate set TemplateName=" + QuotedStr(name) +
                      ",WareHouseIDs=" + QuotedStr(ids) + ",OrderPos=" + std::to_string(edited.orderPos) +
                      ",remark=" + QuotedStr(edited.remark) + " where LogFTmplID=" + std::to_string(edited.id) + ";";
    // If the stored row cannot be read, the update still runs but no log row is added. A save with
    // no changes writes no log row.
    if (stored) {
        const std::string log =
            ModifyLogText(*stored, edited, WarehouseNames(stored->warehouseIds), newNames);
        if (!log.empty())
            sql += FeeLogSql(0, 0, QuotedStr(log));
    }
    ExecSQL(sql);
    return edited.id;
}

std::optional<FreightProblem> FeeTemplateStore::Delete(long long id)
{
    const auto stored = Read(id);
    // An id with no stored template is treated as done and nothing is deleted.
    if (!stored)
        return std::nullopt;
    if (stored->name == kDefaultFeeTemplateName)
        return FreightProblem{"所选模板为默认模板，不能删除！", "tvTemplate"};
    const std::string areas = "(select AreaID from G_Cfg_LogisticFeeArea where LogFTmplID = " + std::to_string(id) + ")";
    // Rules are deleted before their areas because both rule deletes find their areas through a
    // subquery on G_Cfg_LogisticFeeArea. Deleting the areas first would leave those rules in
    // place.
    ExecSQL("delete from G_Cfg_LogisticFeeExtra where AreaID in " + areas + ";" +
            "delete from G_Cfg_LogisticFee where AreaID in " + areas + ";" +
            "delete from G_Cfg_LogisticFeeArea where LogFTmplID = " + std::to_string(id) + ";" +
            "delete from g_cfg_logisticfeeTemplate where LogFTmplID = " + std::to_string(id) + ";" +
            FeeLogSql(0, 0, QuotedStr("删除模板：" + stored->name)));
    return std::nullopt;
}

} // namespace orva
