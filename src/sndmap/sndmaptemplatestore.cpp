/*
 * Reads, checks, saves and deletes the shipping map's matching templates. List and Find share one
 * query, which shows "全部" for a "-1" warehouse or shop list and otherwise joins the linked names
 * in id order. Check runs its tests in a fixed order and returns only the first problem. Save
 * sends the text SaveCall builds to the server function and expects a bare number back. Delete
 * refuses the default template and then runs the DeleteSql batch; in Check and SaveCall a shop
 * list that is blank after trimming stands for "-1".
 */
#include "sndmap/sndmaptemplatestore.h"

#include "core/functext.h"
#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "data/logroutines.h"
#include "orva/dataset.h"
#include "orva/error.h"

#include <charconv>
#include <set>
#include <string>
#include <vector>

namespace orva {

namespace {

std::string Num(long long value)
{
    return std::to_string(value);
}

// Strips only spaces, tabs, CR and LF from both ends; an all-blank string gives an empty one.
std::string Trim(const std::string &text)
{
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::string();
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// Splits on commas, trims each item and keeps it only when the whole item parses as a base-10
// integer, so blank or partly numeric items are dropped silently and duplicates collapse. Example:
// " 3, 1,,x,3" gives {1,3}. The "<=" bound lets the loop visit an empty item after a trailing
// comma; the break ends it once no comma is left. "-1" parses and is kept as -1.
std::set<long long> IdSet(const std::string &list)
{
    std::set<long long> ids;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t comma = list.find(',', start);
        const std::string item = Trim(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        long long id = 0;
        const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), id);
        if (!item.empty() && ec == std::errc() && end == item.data() + item.size())
            ids.insert(id);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return ids;
}

// Ids come out ascending because the set is ordered, e.g. {5,3} gives "3,5".
std::string JoinIds(const std::set<long long> &ids)
{
    std::string text;
    for (long long id : ids)
        text += (text.empty() ? "" : ",") + Num(id);
    return text;
}

// The where text goes into the SQL as it stands, so a caller passes either nothing or a whole
// clause. Rows come sorted by OrderPos and then id, and warehouse id 0 is named "空仓库".
std::vector<SndMapTemplate> Read(const std::string &where)
{
    const std::string sql =
        "select a.LogisticRuleTmpID,a.TemplateName,a.WareHouseIDs,a.ShopIDs,a.Remark,a.OrderPos,"
        "IF(a.WareHouseIDs = '-1','全部',(select group_concat(IF(w.WarehouseID = 0,'空仓库',h.WareHouseName) "
        "order by w.WarehouseID separator ',') from g_cfg_logisticruletemplateWareHouseIDs w left join "
        "G_Cfg_WareHouseList h on h.WareHouseID = w.WarehouseID where w.LogisticRuleTmpID = a.LogisticRuleTmpID)) "
        "WareHouseNames,"
        "IF(a.ShopIDs = '-1','全部',(select group_concat(s.ShopName order by t.ShopID separator ',') from "
        "g_cfg_logisticruletemplateShopIDs t left join G_Cfg_ShopList s on s.ShopID = t.ShopID where "
        "t.LogisticRuleTmpID = a.LogisticRuleTmpID)) ShopNames "
        "from g_cfg_logisticruletemplate a " + where + " order by a.OrderPos,a.LogisticRuleTmpID";
    std::vector<SndMapTemplate> list;
    QueryGuard query = OpenSQL(sql);
    Dataset &ds = query.dataset();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        SndMapTemplate t;
        t.id = ds.FieldByName("LogisticRuleTmpID").AsInteger();
        t.name = ds.FieldByName("TemplateName").AsString();
        t.warehouseIds = ds.FieldByName("WareHouseIDs").AsString();
        t.shopIds = ds.FieldByName("ShopIDs").AsString();
        t.remark = ds.FieldByName("Remark").AsString();
        t.orderPos = ds.FieldByName("OrderPos").AsInteger();
        t.warehouseNames = ds.FieldByName("WareHouseNames").AsString();
        t.shopNames = ds.FieldByName("ShopNames").AsString();
        list.push_back(t);
    }
    return list;
}

// True when cutting to maxChars leaves the text unchanged, that is, when it has no more characters
// than CutToChars allows.
bool Fits(const std::string &text, std::size_t maxChars)
{
    return CutToChars(text, maxChars).size() == text.size();
}

} // namespace

std::vector<SndMapTemplate> SndMapTemplateStore::List()
{
    return Read(std::string());
}

std::optional<SndMapTemplate> SndMapTemplateStore::Find(long long id)
{
    // Reuses Read with an id filter and takes the first row, or nullopt when there is none.
    std::vector<SndMapTemplate> list = Read("where a.LogisticRuleTmpID = " + Num(id));
    if (list.empty())
        return std::nullopt;
    return list.front();
}

long long SndMapTemplateStore::NextOrderPos()
{
    QueryGuard query = OpenSQL("select MAX(OrderPos) MaxOrderPos FROM g_cfg_logisticruletemplate");
    // One more than the largest OrderPos, so a new template sorts after the others in List's
    // order.
    return query.dataset().FieldByName("MaxOrderPos").AsInteger() + 1;
}

std::optional<SndMapTemplateProblem> SndMapTemplateStore::Check(const SndMapTemplate &t)
{
    const std::string name = Trim(t.name);
    if (name.empty())
        return SndMapTemplateProblem{"请输入模板名称！", SndMapTemplateField::Name};
    if (!Fits(name, kNameChars))
        return SndMapTemplateProblem{"模板名称不能超过50个字符！", SndMapTemplateField::Name};
    if (!Fits(t.remark, kRemarkChars))
        return SndMapTemplateProblem{"说明不能超过200个字符！", SndMapTemplateField::Remark};
    {
        // The template's own id is excluded, so saving it again under its unchanged name passes.
        QueryGuard query = OpenSQL("select LogisticRuleTmpID,TemplateName,WareHouseIDs from g_cfg_logisticruletemplate "
                                   "where TemplateName = " + QuotedStr(name) + " and LogisticRuleTmpID <> " + Num(t.id));
        if (!query.dataset().IsEmpty())
            return SndMapTemplateProblem{"输入的模板名称已经存在！", SndMapTemplateField::Name};
    }
    const std::string warehouses = Trim(t.warehouseIds);
    if (warehouses.empty())
        return SndMapTemplateProblem{"请选择仓库！", SndMapTemplateField::Warehouses};
    // A cut list would lose an id in the middle of its digits: refuse instead.
    if (!Fits(warehouses, kIdListChars))
        return SndMapTemplateProblem{"所选仓库过多（编号超过5000个字符），请减少仓库！", SndMapTemplateField::Warehouses};
    // A blank shop list becomes "-1" before the length and overlap tests, the same value SaveCall
    // sends.
    const std::string shops = Trim(t.shopIds).empty() ? std::string("-1") : Trim(t.shopIds);
    if (!Fits(shops, kIdListChars))
        return SndMapTemplateProblem{"所选店铺过多（编号超过5000个字符），请减少店铺！", SndMapTemplateField::Shops};

    // A concrete warehouse list is normalised through IdSet and JoinIds, so "5, 3,5" becomes "3,5"
    // before FIND_IN_SET. With "-1", every other template with any warehouse row is compared.
    const std::string ids = warehouses == "-1" ? std::string() : JoinIds(IdSet(warehouses));
    const std::string others =
        warehouses == "-1"
            ? "select distinct LogisticRuleTmpID from g_cfg_logisticruletemplateWareHouseIDs where LogisticRuleTmpID != " +
                  Num(t.id)
            : "select LogisticRuleTmpID from g_cfg_logisticruletemplateWareHouseIDs where FIND_IN_SET(warehouseID," +
                  QuotedStr(ids) + ") > 0 and LogisticRuleTmpID != " + Num(t.id);
    QueryGuard query = OpenSQL("select a.ShopIDs from g_cfg_logisticruletemplate a where a.LogisticRuleTmpID in (" +
                               others + ")");
    Dataset &ds = query.dataset();
    const std::set<long long> mine = IdSet(shops);
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const std::string theirs = Trim(ds.FieldByName("ShopIDs").AsString());
        // Two templates that share a warehouse clash when either covers all shops, when the
        // other's list is blank, or when they share a shop id. Example: mine "2,4" and theirs
        // "4,9" clash on 4.
        bool overlap = shops == "-1" || theirs == "-1" || theirs.empty();
        for (long long id : IdSet(theirs))
            overlap = overlap || mine.count(id) > 0;
        if (overlap)
            return SndMapTemplateProblem{"店铺存在重复，请重新选择！(店铺为空时,默认选择所有店铺)", SndMapTemplateField::Shops};
    }
    return std::nullopt;
}

std::string SndMapTemplateStore::SaveCall(const SndMapTemplate &t, const std::string &operatorName)
{
    const std::string shops = Trim(t.shopIds).empty() ? std::string("-1") : Trim(t.shopIds);
    // The name and warehouse list are trimmed but the remark is not. The operator is cut to 20
    // characters, and every text argument passes through EscapeFuncArg.
    return "Func(UpdateSndMapRuleTemplate," + Num(t.id) + "," + EscapeFuncArg(Trim(t.name)) + "," +
           EscapeFuncArg(t.remark) + "," + Num(t.orderPos) + "," + EscapeFuncArg(Trim(t.warehouseIds)) + "," +
           EscapeFuncArg(shops) + "," + EscapeFuncArg(CutToChars(operatorName, 20)) + ")";
}

long long SndMapTemplateStore::Save(const SndMapTemplate &t, const std::string &operatorName)
{
    const std::string answer = CallServerFunction(SaveCall(t, operatorName));
    long long id = 0;
    const auto [end, ec] = std::from_chars(answer.data(), answer.data() + answer.size(), id);
    // The answer must be exactly one integer. An empty answer, or one with any other text, throws
    // with the answer appended.
    if (answer.empty() || ec != std::errc() || end != answer.data() + answer.size())
        throw OrvaError("保存模板失败：" + answer);
    return id;
}

std::string SndMapTemplateStore::DeleteSql(const SndMapTemplate &t, const std::string &operatorName)
{
    const std::string id = Num(t.id);
    const std::string event = "删除物流匹配模板:" + t.name;
    // The multi-options (usetype 1) go first because their join needs the template's rule rows to
    // still exist. Then the rules, districts, cities, provinces, the template and its shop and
    // warehouse link rows are deleted. The key log and a template log row of btype '4' follow,
    // with the template id as both id and templateid.
    return "delete m from g_cfg_scheme_multioptions m join g_cfg_sndmap_arearule r on r.RecID = m.Billid "
           "where m.usetype = 1 and r.LogisticRuleTmpID = " + id + ";"
           "delete from g_cfg_sndmap_arearule where LogisticRuleTmpID = " + id + ";"
           "delete from g_cfg_sndmap_area where LogisticRuleTmpID = " + id + ";"
           "delete from g_cfg_sndmap_city where LogisticRuleTmpID = " + id + ";"
           "delete from g_cfg_sndmap_province where LogisticRuleTmpID = " + id + ";"
           "delete from g_cfg_logisticruletemplate where LogisticRuleTmpID = " + id + ";"
           "delete from g_cfg_logisticruletemplateShopIDs where LogisticRuleTmpID = " + id + ";"
           "delete from g_cfg_logisticruletemplateWareHouseIDs where LogisticRuleTmpID = " + id + ";" +
           KeyLogSql(event) +
           "insert into g_cfg_logisticrule_log(id,btype,logdetail,Operator,templateid,logtime) values(" + id + ",'4'," +
           QuotedStr(event) + "," + QuotedStr(operatorName) + "," + id + ",Now())";
}

void SndMapTemplateStore::Delete(const SndMapTemplate &t, const std::string &operatorName)
{
    // The template with id kDefaultTemplate (1000) is refused before any SQL runs.
    if (t.id == kDefaultTemplate)
        throw OrvaError("所选模板为默认模板，不能删除！");
    ExecSQL(DeleteSql(t, operatorName));
}

} // namespace orva
