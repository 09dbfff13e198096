#include "traderules/presellimport.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "orva/dataset.h"
#include "orva/datetime.h"

#include <map>
#include <set>
#include <tuple>

namespace orva {

namespace {

struct GoodsRow
{
    long long goodsId = 0;
    bool blockUp = false;
};

struct SpecRow
{
    long long specId = 0;
    bool blockUp = false;
};

using RuleKey = std::tuple<long long, long long, bool>; // goods, spec (0 for combinations), bFit

std::string Trimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string Cell(const Dataset &sheet, int column)
{
    return column < 0 ? std::string() : Trimmed(sheet.FieldAt(column).AsString());
}

// Shop names separated by ";" or the full-width "；".
std::vector<std::string> ShopNames(const std::string &cell)
{
    std::string text = cell;
    for (std::size_t at = text.find("；"); at != std::string::npos; at = text.find("；", at))
        text.replace(at, std::string("；").size(), ";");
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find(';', start);
        const std::string name = Trimmed(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (!name.empty())
            names.push_back(name);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return names;
}

std::string QuotedList(const std::set<std::string> &values)
{
    std::string list;
    for (const std::string &value : values)
        list += (list.empty() ? "" : ",") + QuotedStr(value);
    return list;
}

std::string NumberList(const std::set<long long> &values)
{
    std::string list;
    for (long long value : values)
        list += (list.empty() ? "" : ",") + std::to_string(value);
    return list;
}

// Everything the checks read, loaded once for the sheet.
struct Lookups
{
    std::map<std::string, long long> shops;                 // active shops by name
    std::map<std::string, GoodsRow> goods;                  // goods items by number
    std::map<std::string, GoodsRow> fits;                   // combinations by number
    std::map<std::pair<long long, std::string>, SpecRow> specs; // (goods, spec name)
    std::map<RuleKey, std::vector<PreSellRule>> rules;      // stored and accepted rules

    void Load(const std::set<std::string> &numbers)
    {
        {
            QueryGuard query = OpenSQL("select ShopID,ShopName from G_Cfg_ShopList where bBlockUp = 0");
            Dataset &ds = query.dataset();
            for (ds.First(); !ds.Eof(); ds.Next())
                shops.emplace(ds.FieldByName("ShopName").AsString(), ds.FieldByName("ShopID").AsInteger());
        }
        if (numbers.empty())
            return;
        const std::string in = QuotedList(numbers);
        std::set<long long> goodsIds, fitIds;
        {
            QueryGuard query = OpenSQL("select GoodsID,GoodsNO,bBlockUp from G_Goods_GoodsList where GoodsNO in (" + in + ")");
            Dataset &ds = query.dataset();
            for (ds.First(); !ds.Eof(); ds.Next()) {
                const long long id = ds.FieldByName("GoodsID").AsInteger();
                goods.emplace(ds.FieldByName("GoodsNO").AsString(), GoodsRow{id, ds.FieldByName("bBlockUp").AsInteger() == 1});
                goodsIds.insert(id);
            }
        }
        {
            QueryGuard query = OpenSQL("select GoodsID,GoodsNO,bBlockUp from G_Goods_GoodsListFit where GoodsNO in (" + in + ")");
            Dataset &ds = query.dataset();
            for (ds.First(); !ds.Eof(); ds.Next()) {
                const long long id = ds.FieldByName("GoodsID").AsInteger();
                fits.emplace(ds.FieldByName("GoodsNO").AsString(), GoodsRow{id, ds.FieldByName("bBlockUp").AsInteger() == 1});
                fitIds.insert(id);
            }
        }
        if (!goodsIds.empty()) {
            QueryGuard query = OpenSQL("select SpecID,GoodsID,SpecName,bBlockUp from G_Goods_GoodsSpec where GoodsID in ("
                                       + NumberList(goodsIds) + ")");
            Dataset &ds = query.dataset();
            for (ds.First(); !ds.Eof(); ds.Next())
                specs.emplace(std::make_pair(ds.FieldByName("GoodsID").AsInteger(), ds.FieldByName("SpecName").AsString()),
                              SpecRow{ds.FieldByName("SpecID").AsInteger(), ds.FieldByName("bBlockUp").AsInteger() == 1});
        }
        std::string where;
        if (!goodsIds.empty())
            where = "(bFit = 0 and GoodsID in (" + NumberList(goodsIds) + "))";
        if (!fitIds.empty())
            where += (where.empty() ? "" : " or ") + std::string("(bFit = 1 and GoodsID in (") + NumberList(fitIds) + "))";
        if (where.empty())
            return;
        std::map<long long, PreSellRule> byId;
        {
            QueryGuard query = OpenSQL("select BillID,GoodsID,SpecID,bFit,DateStart,DateEnd from g_cfg_SplitPresellRule where "
                                       + where);
            Dataset &ds = query.dataset();
            for (ds.First(); !ds.Eof(); ds.Next()) {
                PreSellRule rule;
                rule.billId = ds.FieldByName("BillID").AsInteger();
                rule.goodsId = ds.FieldByName("GoodsID").AsInteger();
                rule.specId = ds.FieldByName("SpecID").AsInteger();
                rule.fit = ds.FieldByName("bFit").AsInteger() == 1;
                rule.dateStart = ds.FieldByName("DateStart").AsString().substr(0, 19);
                rule.dateEnd = ds.FieldByName("DateEnd").AsString().substr(0, 19);
                byId.emplace(rule.billId, std::move(rule));
            }
        }
        {
            QueryGuard query = OpenSQL("select b.MainID,b.ID from g_cfg_businessidinfo b join g_cfg_SplitPresellRule r on "
                                       "r.BillID = b.MainID where b.UseType = 0 and (" + where + ")");
            Dataset &ds = query.dataset();
            for (ds.First(); !ds.Eof(); ds.Next()) {
                const auto found = byId.find(ds.FieldByName("MainID").AsInteger());
                if (found != byId.end())
                    found->second.shops.push_back(ds.FieldByName("ID").AsInteger());
            }
        }
        for (auto &[id, rule] : byId)
            rules[RuleKey{rule.goodsId, rule.fit ? 0 : rule.specId, rule.fit}].push_back(std::move(rule));
    }

    bool Overlaps(const PreSellRule &rule) const
    {
        const auto found = rules.find(RuleKey{rule.goodsId, rule.fit ? 0 : rule.specId, rule.fit});
        if (found == rules.end())
            return false;
        for (const PreSellRule &other : found->second)
            if (PreSellStore::Overlap(rule, other))
                return true;
        return false;
    }
};

// The first problem of one line; "" when the line is good (and `rule` filled).
std::string CheckLine(const Dataset &sheet, const std::map<std::string, int> &columns, const Lookups &lookups,
                      const std::string &now, PreSellRule &rule)
{
    auto cell = [&](const char *heading) {
        const auto found = columns.find(heading);
        return Cell(sheet, found == columns.end() ? -1 : found->second);
    };
    const std::string startText = cell("有效开始日期");
    if (startText.empty())
        return "有效开始日期为空！";
    const auto start = DateTime::Parse(startText);
    if (!start || start->ToString() < now)
        return "有效开始日期无效或小于当前时间！";
    const std::string endText = cell("有效结束日期");
    if (endText.empty())
        return "有效结束日期为空！";
    const auto end = DateTime::Parse(endText);
    if (!end || end->ToString() < now)
        return "有效结束日期无效或小于当前时间！";
    if (*end < *start)
        return "有效结束时间小于有效开始时间！";
    const std::string preText = cell("激活日期");
    if (preText.empty())
        return "激活日期为空！";
    const auto pre = DateTime::Parse(preText);
    if (!pre || pre->ToString().substr(0, 10) < start->ToString().substr(0, 10))
        return "激活日期无效或小于有效开始日期！";
    rule.dateStart = start->ToString();
    rule.dateEnd = end->ToString();
    rule.preDate = pre->ToString().substr(0, 10);

    for (const std::string &name : ShopNames(cell("店铺"))) {
        const auto shop = lookups.shops.find(name);
        if (shop == lookups.shops.end())
            return "存在无效的店铺！";
        rule.shops.push_back(shop->second);
    }

    const std::string goodsNo = cell("货品编号");
    const std::string specName = cell("规格");
    rule.goodsNo = goodsNo;
    if (const auto item = lookups.goods.find(goodsNo); item != lookups.goods.end()) {
        if (item->second.blockUp)
            return "货品已停用！";
        rule.goodsId = item->second.goodsId;
        if (!specName.empty()) {
            const auto spec = lookups.specs.find({rule.goodsId, specName});
            if (spec == lookups.specs.end())
                return "货品不存在！";
            if (spec->second.blockUp)
                return "货品规格已停用！";
            rule.specId = spec->second.specId;
        }
    } else if (const auto fit = lookups.fits.find(goodsNo); fit != lookups.fits.end()) {
        if (fit->second.blockUp)
            return "货品已停用！";
        rule.goodsId = fit->second.goodsId;
        rule.fit = true;
    } else {
        return "货品不存在！";
    }

    if (lookups.Overlaps(rule))
        return "存在相同规格货品/组合装有效期时间或店铺重叠！";
    return {};
}

} // namespace

std::string PreSellImportResult::Summary() const
{
    std::string text = "导入成功" + std::to_string(imported) + "条。";
    for (const std::string &error : errors)
        text += "\n" + error;
    return text;
}

PreSellImportResult PreSellImport::Check(const Dataset &sheet, const std::string &now, std::vector<PreSellRule> &rules)
{
    std::map<std::string, int> columns;
    for (int column = 0; column < sheet.FieldCount(); ++column)
        columns.emplace(Trimmed(sheet.ColumnAt(column).name), column);
    Dataset lines(sheet);
    std::set<std::string> numbers;
    const auto goodsColumn = columns.find("货品编号");
    if (goodsColumn != columns.end())
        for (lines.First(); !lines.Eof(); lines.Next())
            if (const std::string number = Cell(lines, goodsColumn->second); !number.empty())
                numbers.insert(number);
    Lookups lookups;
    lookups.Load(numbers);

    PreSellImportResult result;
    int line = 1;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        ++line;
        PreSellRule rule;
        const std::string problem = CheckLine(lines, columns, lookups, now, rule);
        if (!problem.empty()) {
            result.errors.push_back("Excel第" + std::to_string(line) + "行：" + problem);
            continue;
        }
        // Later lines are checked against this one as if it were stored.
        lookups.rules[RuleKey{rule.goodsId, rule.fit ? 0 : rule.specId, rule.fit}].push_back(rule);
        rules.push_back(std::move(rule));
    }
    result.imported = static_cast<int>(rules.size());
    return result;
}

std::string PreSellImport::WriteSql(const std::vector<PreSellRule> &rules)
{
    std::string sql;
    for (const PreSellRule &rule : rules) {
        std::string insert = PreSellStore::InsertSql(rule);
        insert.resize(insert.rfind("select @NewID"));
        sql += insert;
    }
    if (!sql.empty() && sql.back() == ';')
        sql.pop_back();
    return sql;
}

PreSellImportResult PreSellImport::Run(const Dataset &sheet, const std::string &now)
{
    std::vector<PreSellRule> rules;
    PreSellImportResult result = Check(sheet, now, rules);
    if (!rules.empty())
        ExecSQL(WriteSql(rules));
    return result;
}

} // namespace orva
