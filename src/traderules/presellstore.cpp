/*
 * Reads and writes presell rules and their shop rows as SQL text run through OpenSQL and ExecSQL.
 * ReadRules loads the rules matching a condition and then attaches their shops from
 * g_cfg_businessidinfo by BillID; Load, RulesOfGoods and OverlapsStored build on it. Check and
 * Overlap work only on the rule values, comparing times as text, so every time must keep the fixed
 * "yyyy-mm-dd hh:nn:ss" form that TimeText and Now produce. Save sends the InsertSql batch, which
 * hands back the new BillID through @NewID, or confirms the row still exists and runs UpdateSql,
 * which deletes and re-inserts the rule's shop rows.
 */
#include "traderules/presellstore.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "orva/dataset.h"
#include "orva/error.h"

#include <algorithm>
#include <map>

namespace orva {

namespace {

std::string Num(long long value)
{
    return std::to_string(value);
}

// Builds the VALUES list of shop rows with UseType 0; mainId is a number or the "@NewID" variable,
// so for shops {3,7} and mainId "12" it gives "(12,3,0),(12,7,0)". No shops gives "", which
// callers check before adding an insert.
std::string ShopRows(const std::string &mainId, const std::vector<long long> &shops)
{
    std::string rows;
    for (long long shop : shops)
        rows += (rows.empty() ? "(" : ",(") + mainId + "," + Num(shop) + ",0)";
    return rows;
}

// Keeps the first ten characters, the "yyyy-mm-dd" of a full time; shorter text comes back whole.
std::string DatePart(const std::string &dateTime)
{
    return dateTime.substr(0, 10);
}

// Cuts anything past the seconds, such as a fraction, so stored times compare as text with Now()
// and with typed times of the same length.
std::string TimeText(const Field &field)
{
    std::string text = field.AsString();
    if (text.size() > 19)
        text.resize(19);
    return text;
}

// The same condition feeds both queries; byId maps each BillID to its index in `rules` so shop
// rows can be attached in any order.
std::vector<PreSellRule> ReadRules(const std::string &where)
{
    std::vector<PreSellRule> rules;
    std::map<long long, std::size_t> byId;
    {
        QueryGuard query = OpenSQL("select BillID,GoodsID,SpecID,bFit,DateStart,DateEnd,PreDate,bBlockUp,TradeName,"
                                   "TradeSpec from g_cfg_SplitPresellRule where " + where + " order by BillID");
        Dataset &ds = query.dataset();
        for (ds.First(); !ds.Eof(); ds.Next()) {
            PreSellRule rule;
            rule.billId = ds.FieldByName("BillID").AsInteger();
            rule.goodsId = ds.FieldByName("GoodsID").AsInteger();
            rule.specId = ds.FieldByName("SpecID").AsInteger();
            rule.fit = ds.FieldByName("bFit").AsInteger() == 1;
            rule.dateStart = TimeText(ds.FieldByName("DateStart"));
            rule.dateEnd = TimeText(ds.FieldByName("DateEnd"));
            rule.preDate = DatePart(ds.FieldByName("PreDate").AsString());
            rule.blockUp = ds.FieldByName("bBlockUp").AsInteger() == 1;
            rule.tradeName = ds.FieldByName("TradeName").AsString();
            rule.tradeSpec = ds.FieldByName("TradeSpec").AsString();
            byId[rule.billId] = rules.size();
            rules.push_back(std::move(rule));
        }
    }
    // With no rules the shop query is skipped.
    if (rules.empty())
        return rules;
    // Shops come back ordered by RecID, so each rule keeps its shops in the order they were
    // written; a row whose MainID is not among the loaded rules is passed over by the find below.
    QueryGuard shops = OpenSQL("select MainID,ID from g_cfg_businessidinfo where UseType = 0 and MainID in (select BillID "
                               "from g_cfg_SplitPresellRule where " + where + ") order by RecID");
    Dataset &ds = shops.dataset();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const auto found = byId.find(ds.FieldByName("MainID").AsInteger());
        if (found != byId.end())
            rules[found->second].shops.push_back(ds.FieldByName("ID").AsInteger());
    }
    return rules;
}

} // namespace

// The database server's clock, not the local one, so every client checks against the same time.
std::string PreSellStore::Now()
{
    QueryGuard query = OpenSQL("select now() dNow");
    return TimeText(query.dataset().FieldByName("dNow"));
}

// Returns the first failing check with the control to focus; an empty message means all passed. A
// start equal to `now` passes, and the activation date is set against the start's date only, so
// activating on the start day passes.
PreSellProblem PreSellStore::Check(const PreSellRule &rule, const std::string &now)
{
    if (rule.goodsNo.empty())
        return {"编号不能为空！", "edtGoodsNo"};
    if (rule.goodsName.empty())
        return {"名称不能为空！", "edtGoodsName"};
    if (rule.dateStart.empty())
        return {"有效开始日期不能为空！", "dtpDateStart"};
    if (rule.dateStart < now)
        return {"有效开始日期小于当前时间！", "dtpDateStart"};
    if (rule.dateEnd.empty())
        return {"有效结束日期不能为空！", "dtpDateEnd"};
    if (rule.dateEnd < rule.dateStart)
        return {"有效结束时间小于有效开始时间！", "dtpDateEnd"};
    if (rule.dateEnd < now)
        return {"有效结束日期小于当前时间！", "dtpDateEnd"};
    if (rule.preDate.empty())
        return {"激活日期不能为空！", "dtpPreDate"};
    if (rule.preDate < DatePart(rule.dateStart))
        return {"激活日期小于有效开始日期！", "dtpPreDate"};
    // The goods id is tested last, so an empty number or name is reported before a missing lookup.
    if (rule.goodsId <= 0)
        return {"货品内部编码为空！", "edtGoodsNo"};
    return {};
}

// Equal nonzero BillIDs mean a rule and its own stored copy; a new rule (BillID 0) is never
// skipped this way. Combinations ignore SpecID. Periods ending and starting at the same second
// share that second, so neither test below rules them out. With shops {1,2} against {2} the common
// shop 2 gives true.
bool PreSellStore::Overlap(const PreSellRule &a, const PreSellRule &b)
{
    if (a.billId != 0 && a.billId == b.billId)
        return false;
    if (a.goodsId != b.goodsId || a.fit != b.fit || (!a.fit && a.specId != b.specId))
        return false;
    if (a.dateStart > b.dateEnd || b.dateStart > a.dateEnd)
        return false;
    if (a.shops.empty() || b.shops.empty())
        return true;
    for (long long shop : a.shops)
        if (std::find(b.shops.begin(), b.shops.end(), shop) != b.shops.end())
            return true;
    return false;
}

// Reads every specification of the goods item; Overlap then sorts out the specification.
std::vector<PreSellRule> PreSellStore::RulesOfGoods(long long goodsId, bool fit)
{
    return ReadRules("GoodsID = " + Num(goodsId) + " and bFit = " + (fit ? "1" : "0"));
}

// Reads the stored rules anew on each call.
bool PreSellStore::OverlapsStored(const PreSellRule &rule)
{
    for (const PreSellRule &stored : RulesOfGoods(rule.goodsId, rule.fit))
        if (Overlap(rule, stored))
            return true;
    return false;
}

namespace {

// Resets `goods`, then looks in the goods list and, when nothing is found there and a combination
// condition is given, in the combination list. When several rows match, the lowest GoodsID is
// taken.
bool ReadGoods(const std::string &goodsWhere, const std::string &fitWhere, PreSellGoods &goods)
{
    goods = PreSellGoods();
    {
        QueryGuard query = OpenSQL("select GoodsID,GoodsNO,GoodsName,bBlockUp from G_Goods_GoodsList where " + goodsWhere
                                   + " order by GoodsID limit 1");
        Dataset &ds = query.dataset();
        if (!ds.Eof()) {
            goods.goodsId = ds.FieldByName("GoodsID").AsInteger();
            goods.goodsNo = ds.FieldByName("GoodsNO").AsString();
            goods.goodsName = ds.FieldByName("GoodsName").AsString();
            goods.blockUp = ds.FieldByName("bBlockUp").AsInteger() == 1;
        }
    }
    // A combination is returned without specifications.
    if (goods.goodsId == 0 && !fitWhere.empty()) {
        QueryGuard query = OpenSQL("select GoodsID,GoodsNO,GoodsName,bBlockUp from G_Goods_GoodsListFit where " + fitWhere
                                   + " order by GoodsID limit 1");
        Dataset &ds = query.dataset();
        if (ds.Eof())
            return false;
        goods.goodsId = ds.FieldByName("GoodsID").AsInteger();
        goods.goodsNo = ds.FieldByName("GoodsNO").AsString();
        goods.goodsName = ds.FieldByName("GoodsName").AsString();
        goods.blockUp = ds.FieldByName("bBlockUp").AsInteger() == 1;
        goods.fit = true;
        return true;
    }
    if (goods.goodsId == 0)
        return false;
    // Only active specifications, in their display order.
    QueryGuard query = OpenSQL("select SpecID,SpecName from G_Goods_GoodsSpec where GoodsID = " + Num(goods.goodsId)
                               + " and bBlockUp = 0 order by OrderPos,SpecID");
    Dataset &ds = query.dataset();
    for (ds.First(); !ds.Eof(); ds.Next())
        goods.specs.emplace_back(ds.FieldByName("SpecID").AsInteger(), ds.FieldByName("SpecName").AsString());
    return true;
}

} // namespace

// The quoted number serves as the condition for both lists, so a goods item wins over a
// combination with the same number.
bool PreSellStore::FindGoods(const std::string &goodsNo, PreSellGoods &goods)
{
    const std::string where = "GoodsNO = " + QuotedStr(goodsNo);
    return ReadGoods(where, where, goods);
}

// "1=0" matches no goods row, which sends a combination straight to the combination list; an empty
// combination condition keeps a goods item from ever being looked up there.
bool PreSellStore::FindGoodsById(long long goodsId, bool fit, PreSellGoods &goods)
{
    const std::string where = "GoodsID = " + Num(goodsId);
    return fit ? ReadGoods("1=0", where, goods) : ReadGoods(where, std::string(), goods);
}

// The number and name come from the view; when the view has no row they stay empty and the rule is
// still returned.
bool PreSellStore::Load(long long billId, PreSellRule &rule)
{
    std::vector<PreSellRule> rules = ReadRules("BillID = " + Num(billId));
    if (rules.empty())
        return false;
    rule = std::move(rules.front());
    QueryGuard query = OpenSQL("select GoodsNO,GoodsName from V_SplitPresellRule where BillID = " + Num(billId));
    Dataset &ds = query.dataset();
    if (!ds.Eof()) {
        rule.goodsNo = ds.FieldByName("GoodsNO").AsString();
        rule.goodsName = ds.FieldByName("GoodsName").AsString();
    }
    return true;
}

// A combination is stored with SpecID 0. LAST_INSERT_ID() goes into @NewID straight after the rule
// insert, before the shop insert runs, and the closing select hands that id back to Save.
std::string PreSellStore::InsertSql(const PreSellRule &rule)
{
    std::string sql = "insert into g_cfg_SplitPresellRule(GoodsID,SpecID,bFit,DateStart,DateEnd,PreDate,bBlockUp,"
                      "TradeName,TradeSpec) values(" + Num(rule.goodsId) + "," + Num(rule.fit ? 0 : rule.specId) + ","
                      + (rule.fit ? "1" : "0") + "," + QuotedStr(rule.dateStart) + "," + QuotedStr(rule.dateEnd) + ","
                      + QuotedStr(rule.preDate) + "," + (rule.blockUp ? "1" : "0") + "," + QuotedStr(rule.tradeName)
                      + "," + QuotedStr(rule.tradeSpec) + ");set @NewID = LAST_INSERT_ID();";
    if (!rule.shops.empty())
        sql += "insert into g_cfg_businessidinfo(MainID,ID,UseTYpe) values " + ShopRows("@NewID", rule.shops) + ";";
    return sql + "select @NewID as NewID";
}

// Shop rows are replaced outright: all UseType 0 rows of the rule are deleted and the current list
// is written again.
std::string PreSellStore::UpdateSql(const PreSellRule &rule)
{
    const std::string id = Num(rule.billId);
    std::string sql = "update g_cfg_SplitPresellRule set GoodsID = " + Num(rule.goodsId) + ", SpecID = "
                      + Num(rule.fit ? 0 : rule.specId) + ",bFit = " + (rule.fit ? "1" : "0") + ", DateStart = "
                      + QuotedStr(rule.dateStart) + ",DateEnd =" + QuotedStr(rule.dateEnd) + ", PreDate = "
                      + QuotedStr(rule.preDate) + ", TradeName= " + QuotedStr(rule.tradeName) + ", TradeSpec = "
                      + QuotedStr(rule.tradeSpec) + ", bBlockUp = " + (rule.blockUp ? "1" : "0") + " where BillID= " + id
                      + ";Delete FROM g_cfg_businessidinfo WHERE MainID = " + id + " and UseType = 0";
    // No shops means every shop: nothing to insert.
    if (!rule.shops.empty())
        sql += ";insert into g_cfg_businessidinfo(MainID,ID,UseTYpe) values " + ShopRows(id, rule.shops);
    return sql;
}

// BillID 0 means insert; any other BillID is first looked up and raises if gone, and only then is
// updated.
long long PreSellStore::Save(const PreSellRule &rule)
{
    if (rule.billId == 0) {
        QueryGuard query = OpenSQL(InsertSql(rule));
        return query.dataset().FieldByName("NewID").AsInteger();
    }
    {
        QueryGuard query = OpenSQL("select * from g_cfg_SplitPresellRule where BillID = " + Num(rule.billId));
        if (query.dataset().Eof())
            throw OrvaError("无效的记录，可能被其他用户删除！");
    }
    ExecSQL(UpdateSql(rule));
    return rule.billId;
}

// Two statements per id joined by ";"; an empty list gives "", which Delete never sends.
std::string PreSellStore::DeleteSql(const std::vector<long long> &billIds)
{
    std::string sql;
    for (long long id : billIds)
        sql += (sql.empty() ? "" : ";") + std::string("delete from g_cfg_SplitPresellRule where BillID = ") + Num(id)
               + "; delete from g_cfg_businessidinfo where MainID = " + Num(id) + " and UseType = 0";
    return sql;
}

void PreSellStore::Delete(const std::vector<long long> &billIds)
{
    if (!billIds.empty())
        ExecSQL(DeleteSql(billIds));
}

// "1=1" is a base that " and bBlockUp=0" can always be appended to; All ignores the keyword. Fuzzy
// with disabled rules hidden gives "(GoodsNO like … or GoodsName like …) and bBlockUp=0". The
// newest rules come first.
std::string PreSellStore::ListSql(PreSellSearch kind, const std::string &keyword, bool showBlockUp)
{
    std::string condition = "1=1";
    const std::string like = QuotedLikeContaining(keyword);
    switch (kind) {
    case PreSellSearch::GoodsNo: condition = "GoodsNO like " + like; break;
    case PreSellSearch::GoodsName: condition = "GoodsName like " + like; break;
    case PreSellSearch::Fuzzy: condition = "(GoodsNO like " + like + " or GoodsName like " + like + ")"; break;
    case PreSellSearch::All: break;
    }
    if (!showBlockUp)
        condition += " and bBlockUp=0";
    return "select BillID,GoodsID,SpecID,GoodsNO,GoodsName,SpecName,case when bFit=1 then '√' else '' end as FitText,"
           "DateStart,DateEnd,DATE_FORMAT(PreDate,'%Y-%m-%d') as PreDate,case when bBlockUp=1 then '√' else '' end as "
           "BlockUpText,bBlockUp,bFit from V_SplitPresellRule where " + condition + " order by BillID desc";
}

} // namespace orva
