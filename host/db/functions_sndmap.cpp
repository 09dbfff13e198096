/*
 * UpdateSndMapRuleTemplate checks seven arguments, then builds one SQL text run through
 * QueryScalar. For id 0 it creates a template with a generated id and a copy of template 1000's
 * province, city and area rows. Otherwise it updates an existing template. In both cases it then
 * rewrites the template's warehouse and shop rows, and a final SELECT yields the id as the answer.
 * ParseIdList, JoinIds, RowInserts and TreeCopy produce the list values and SQL pieces that the
 * handler joins into this text.
 */
#include "functions_sndmap.h"

#include "queryutil.h"

#include "core/functext.h"
#include "core/sqlquote.h"
#include "orva/error.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

namespace orva::host {

namespace {

constexpr const char *kName = "UpdateSndMapRuleTemplate";
// The template whose area tree every new template copies, and the floor for generated ids.
constexpr long long kDefaultTemplate = 1000;
constexpr std::size_t kNameChars = 50;
constexpr std::size_t kRemarkChars = 200;
constexpr std::size_t kIdListChars = 5000;
constexpr std::size_t kOperatorChars = 20;

// Prefixes the function's name and always throws.
[[noreturn]] void Refuse(const std::string &what)
{
    throw OrvaError(std::string(kName) + "：" + what);
}

// Trims spaces, tabs, CR and LF from both ends; an all-blank text becomes empty.
std::string Trimmed(const std::string &text)
{
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::string();
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// Succeeds only when the trimmed text is wholly an integer. On failure from_chars leaves number as
// it was.
bool ParseWhole(const std::string &text, long long &number)
{
    const std::string value = Trimmed(text);
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    return !value.empty() && ec == std::errc() && end == value.data() + value.size();
}

// Measures the text untrimmed, in characters, and refuses it rather than cutting it.
void CheckLength(const std::string &value, std::size_t maxChars, const char *what)
{
    if (CutToChars(value, maxChars).size() != value.size())
        Refuse(std::string(what) + "超过" + std::to_string(maxChars) + "个字符");
}

// "-1" (all) or ids separated by ","; the ids as numbers, "-1" as the single entry -1.
std::vector<long long> ParseIdList(const std::string &text, const char *what)
{
    CheckLength(text, kIdListChars, what);
    std::vector<long long> ids;
    std::size_t start = 0;
    const std::string list = Trimmed(text);
    if (list.empty())
        Refuse(std::string(what) + "不能为空");
    // The loop runs while start is at most the size, so a trailing comma yields an empty last item
    // that fails to parse: "1,2," and "1,,2" are both refused.
    while (start <= list.size()) {
        const std::size_t comma = list.find(',', start);
        const std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        long long id = 0;
        // Items are trimmed one by one, so " 3" passes. Zero is allowed, and anything below -1 is
        // refused.
        if (!ParseWhole(item, id) || id < -1)
            Refuse(std::string(what) + "含有无效的编号：" + item);
        // A repeated id names the same row once.
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
        // For example, "3, 5,3" yields {3,5}.
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // "-1,-1" collapses to the single entry -1 and passes, while "-1,5" is refused.
    if (ids.size() > 1)
        for (long long id : ids)
            if (id == -1)
                Refuse(std::string(what) + "中的-1（全部）不能与其他编号同时出现");
    return ids;
}

// Writes the list back in normal form: {3,5} becomes "3,5". This is what the template row stores.
std::string JoinIds(const std::vector<long long> &ids)
{
    std::string text;
    for (long long id : ids)
        text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
}

// Replaces the template's rows in one table: the delete clears the old ids, then a single INSERT
// adds one row per id. ParseIdList never returns an empty list, so the VALUES part is never empty.
// With idExpr 7 and ids {3,5}, the values are (7,3),(7,5).
std::string RowInserts(const char *table, const char *column, const std::string &idExpr,
                       const std::vector<long long> &ids)
{
    std::string sql = std::string("DELETE FROM ") + table + " WHERE LogisticRuleTmpID = " + idExpr + ";";
    sql += std::string("INSERT INTO ") + table + "(LogisticRuleTmpID," + column + ") VALUES ";
    for (std::size_t i = 0; i < ids.size(); ++i)
        sql += (i ? "," : "") + ("(" + idExpr + "," + std::to_string(ids[i]) + ")");
    return sql + ";";
}

// The default template's tree under the new id: names and aliases, no companies or remarks.
std::string TreeCopy(const std::string &idExpr)
{
    // The same WHERE, naming template 1000, ends each of the three copies.
    const std::string from = " WHERE LogisticRuleTmpID = " + std::to_string(kDefaultTemplate) + ";";
    // Ids, parent ids, names and aliases are copied under the new template id. Remark and
    // DefaultLogistic, and LogisticArea for areas, start as empty text.
    return "INSERT INTO G_Cfg_SndMap_Province(ProvinceID,ProvinceName,ProvinceName2,LogisticRuleTmpID,Remark,"
           "DefaultLogistic) SELECT ProvinceID,ProvinceName,ProvinceName2," + idExpr + ",'','' FROM G_Cfg_SndMap_Province" +
           from +
           "INSERT INTO G_Cfg_SndMap_City(CityID,ProvinceID,CityName,CityName2,LogisticRuleTmpID,Remark,DefaultLogistic) "
           "SELECT CityID,ProvinceID,CityName,CityName2," + idExpr + ",'','' FROM G_Cfg_SndMap_City" + from +
           "INSERT INTO G_Cfg_SndMap_Area(AreaID,CityID,AreaName,AreaName2,LogisticRuleTmpID,Remark,DefaultLogistic,"
           "LogisticArea) SELECT AreaID,CityID,AreaName,AreaName2," + idExpr + ",'','','' FROM G_Cfg_SndMap_Area" + from;
}

// Code 0 with the answer in slot 1 of texts.
FunctionResult ValueResult(std::string value)
{
    FunctionResult result;
    result.code = 0;
    result.texts[1] = std::move(value);
    return result;
}

} // namespace

FunctionResult UpdateSndMapRuleTemplate(DataService &service, const ServerFunctionRegistry::Arguments &arguments)
{
    if (arguments.size() != 7)
        Refuse("需要参数：模板编号,模板名称,说明,排序,仓库,店铺,操作员（收到 " + std::to_string(arguments.size()) + " 个参数）");
    long long id = 0;
    // Negative ids are refused, and 0 selects the create path.
    if (!ParseWhole(arguments[0], id) || id < 0)
        Refuse("模板编号无效：" + arguments[0]);
    const std::string &name = arguments[1];
    // Blankness is tested on the trimmed name, but the name is stored as given.
    if (Trimmed(name).empty())
        Refuse("模板名称不能为空");
    CheckLength(name, kNameChars, "模板名称");
    CheckLength(arguments[2], kRemarkChars, "说明");
    long long orderPos = 0;
    // A blank order position counts as 0.
    if (!Trimmed(arguments[3]).empty() && !ParseWhole(arguments[3], orderPos))
        Refuse("排序不是整数：" + arguments[3]);
    const std::vector<long long> warehouses = ParseIdList(arguments[4], "仓库");
    const std::vector<long long> shops = ParseIdList(arguments[5], "店铺");
    // The operator is only length-checked; it is not written anywhere in this batch.
    CheckLength(arguments[6], kOperatorChars, "操作员");

    // The order matches the INSERT column list: TemplateName, WareHouseIDs, ShopIDs, Remark,
    // OrderPos.
    const std::string values = QuotedStr(name) + "," + QuotedStr(JoinIds(warehouses)) + "," +
                               QuotedStr(JoinIds(shops)) + "," + QuotedStr(arguments[2]) + "," + std::to_string(orderPos);
    std::string sql;
    std::string idExpr;
    if (id == 0) {
        // The new id comes from the id generator row, locked by the upsert until the transaction
        // ends, so two saves never share an id; it never falls below the default template's.
        idExpr = "@orva_sndmap_tmp";
        // For example, if the highest template id is 1200, the first save stores
        // GREATEST(1200,1000)+1 = 1201. If the generator row already holds 1300, the next save
        // stores GREATEST(1301, the computed value). An empty template table starts at 1001.
        sql = "INSERT INTO G_Sys_IDGenerator(TableName,KeyField,LastID) SELECT 'g_cfg_logisticruletemplate',"
              "'logisticruletmpid',GREATEST(IFNULL(MAX(LogisticRuleTmpID),0)," + std::to_string(kDefaultTemplate) +
              ")+1 FROM G_Cfg_LogisticRuleTemplate ON DUPLICATE KEY UPDATE LastID=GREATEST(G_Sys_IDGenerator.LastID+1,"
              "VALUES(LastID));"
              "SELECT LastID INTO @orva_sndmap_tmp FROM G_Sys_IDGenerator WHERE TableName='g_cfg_logisticruletemplate' "
              "AND KeyField='logisticruletmpid';"
              "INSERT INTO G_Cfg_LogisticRuleTemplate(LogisticRuleTmpID,TemplateName,WareHouseIDs,ShopIDs,Remark,OrderPos) "
              "VALUES(@orva_sndmap_tmp," + values + ");" + TreeCopy(idExpr);
    } else {
        // The existence check runs before the batch is built, so an unknown id is refused without
        // writing anything.
        if (QueryScalar(service, "SELECT 1 FROM G_Cfg_LogisticRuleTemplate WHERE LogisticRuleTmpID = " +
                                     std::to_string(id)).empty())
            Refuse("模板不存在：" + std::to_string(id));
        // idExpr is either this literal or the session variable, so RowInserts and the final
        // SELECT read the same in both branches.
        idExpr = std::to_string(id);
        sql = "UPDATE G_Cfg_LogisticRuleTemplate SET TemplateName=" + QuotedStr(name) + ",WareHouseIDs=" +
              QuotedStr(JoinIds(warehouses)) + ",ShopIDs=" + QuotedStr(JoinIds(shops)) + ",Remark=" +
              QuotedStr(arguments[2]) + ",OrderPos=" + std::to_string(orderPos) + " WHERE LogisticRuleTmpID=" + idExpr + ";";
    }
    sql += RowInserts("g_cfg_logisticruletemplateWareHouseIDs", "WarehouseID", idExpr, warehouses);
    sql += RowInserts("g_cfg_logisticruletemplateShopIDs", "ShopID", idExpr, shops);
    // The final SELECT is the result QueryScalar reads, so the answer is the new or the updated
    // id.
    sql += "SELECT " + idExpr + " AS LogisticRuleTmpID";
    const std::string answer = QueryScalar(service, sql);
    // An empty answer means the final select gave nothing back.
    if (answer.empty())
        Refuse("无法保存模板");
    return ValueResult(answer);
}

void RegisterSndMapFunctions(ServerFunctionRegistry &registry)
{
    // Registered as a call answering a FunctionResult.
    registry.RegisterCall(kName, &UpdateSndMapRuleTemplate);
}

} // namespace orva::host
