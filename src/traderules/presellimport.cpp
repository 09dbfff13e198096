/*
 * Imports pre-sale split rules from a spreadsheet in two passes and writes the accepted ones.
 * Check first maps headings to column indexes. It then loads the shops, goods, combinations and
 * specifications the sheet needs in a few set-based queries (Lookups) and checks each line on its
 * own with CheckLine. Next it loads only the stored rules that could overlap the lines that
 * passed, rejects overlapping lines, and treats each accepted line as stored for the lines after
 * it. Run writes the accepted rules with WriteSql; multi-row inserts with computed ids are used
 * only when the server's auto-increment lock mode gives consecutive ids.
 */
#include "traderules/presellimport.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "orva/dataset.h"
#include "orva/datetime.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace orva {

namespace {

// Holds the found id and whether its bBlockUp is 1; CheckLine rejects blocked rows.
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

// Strips spaces, tabs, CR and LF at both ends. For example, "  A1 \r" gives "A1", and an all-blank
// text gives "".
std::string Trimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A negative column means the heading is absent, which reads as an empty cell.
std::string Cell(const Dataset &sheet, int column)
{
    return column < 0 ? std::string() : Trimmed(sheet.FieldAt(column).AsString());
}

// Shop names separated by ";" or the full-width "；".
std::vector<std::string> ShopNames(const std::string &cell)
{
    // Full-width separators become ';' first. The search resumes at the replaced position, which
    // now holds the one-byte ';', so it cannot match again.
    std::string text = cell;
    for (std::size_t at = text.find("；"); at != std::string::npos; at = text.find("；", at))
        text.replace(at, std::string("；").size(), ";");
    std::vector<std::string> names;
    std::size_t start = 0;
    // Empty pieces are dropped, so "A; ;B;" gives {A, B}. The loop condition still reads the piece
    // after the last ';'.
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

// Quotes each value with QuotedStr to build an SQL in-list. The set removes duplicates.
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

    // Shops are always loaded. Goods, combinations and specifications are loaded only when the
    // sheet names goods numbers. A number may match both a goods item and a combination; CheckLine
    // tries the goods item first. Specifications are read only for plain goods, keyed by goods id
    // and spec name.
    void Load(const std::set<std::string> &numbers)
    {
        {
            // Only active shops are loaded, so a blocked shop's name fails as invalid in
            // CheckLine. When two shops share a name, emplace keeps the first row.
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
                // If a goods number appears more than once, emplace keeps the first row.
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
    }

    // The stored rules that may overlap one of the candidate lines: same goods, specification and
    // kind, period overlapping (ends included), read with their shops. The candidates go to the
    // server in a temporary table so that only those rules come back, not every rule of the goods.
    void LoadRules(const std::vector<PreSellRule> &candidates)
    {
        if (candidates.empty())
            return;
        // Builds one tuple per candidate in RuleKey form, with spec 0 for combinations. For
        // example, goods 5 with spec 9 and no fit gives (5,9,0,start,end).
        std::string values;
        for (const PreSellRule &rule : candidates)
            values += std::string(values.empty() ? "(" : ",(") + std::to_string(rule.goodsId) + ","
                      + std::to_string(rule.fit ? 0 : rule.specId) + "," + (rule.fit ? "1" : "0") + ","
                      + QuotedStr(rule.dateStart) + "," + QuotedStr(rule.dateEnd) + ")";
        std::map<long long, PreSellRule> byId;
        // One batch drops any leftover temporary table, fills it, and selects every row of each
        // stored bill that has any row overlapping a candidate. Those rows are left-joined with
        // the bill's shop ids (UseType 0), and the table is dropped again. Combinations match on
        // goods and kind only.
        QueryGuard query = OpenSQL(
            "drop temporary table if exists tmp_presell_lines;"
            "create temporary table tmp_presell_lines (GoodsID INT NOT NULL, SpecID INT NOT NULL, bFit TINYINT NOT NULL, "
            "DateStart DATETIME NOT NULL, DateEnd DATETIME NOT NULL, KEY (GoodsID, bFit, SpecID));"
            "insert into tmp_presell_lines(GoodsID,SpecID,bFit,DateStart,DateEnd) values " + values + ";"
            "select r.BillID,r.GoodsID,r.SpecID,r.bFit,r.DateStart,r.DateEnd,b.ID from g_cfg_SplitPresellRule r "
            "join (select distinct r2.BillID from g_cfg_SplitPresellRule r2 join tmp_presell_lines t on t.GoodsID = r2.GoodsID "
            "and t.bFit = r2.bFit and (t.bFit = 1 or t.SpecID = r2.SpecID) and r2.DateStart <= t.DateEnd and "
            "t.DateStart <= r2.DateEnd) c on c.BillID = r.BillID left join g_cfg_businessidinfo b on b.MainID = r.BillID "
            "and b.UseType = 0;"
            "drop temporary table if exists tmp_presell_lines");
        Dataset &ds = query.dataset();
        // Field indexes are resolved once rather than by name on every row.
        const int billField = ds.FieldIndex("BillID"), goodsField = ds.FieldIndex("GoodsID"),
                  specField = ds.FieldIndex("SpecID"), fitField = ds.FieldIndex("bFit"),
                  startField = ds.FieldIndex("DateStart"), endField = ds.FieldIndex("DateEnd"), shopField = ds.FieldIndex("ID");
        for (ds.First(); !ds.Eof(); ds.Next()) {
            // A bill's rows repeat once per shop. The first row seen fixes the bill's goods, spec,
            // fit and dates; later rows only add shops.
            const long long billId = ds.FieldAt(billField).AsInteger();
            auto found = byId.find(billId);
            if (found == byId.end()) {
                PreSellRule rule;
                rule.billId = billId;
                rule.goodsId = ds.FieldAt(goodsField).AsInteger();
                rule.specId = ds.FieldAt(specField).AsInteger();
                rule.fit = ds.FieldAt(fitField).AsInteger() == 1;
                // Dates are kept to their first 19 characters.
                rule.dateStart = ds.FieldAt(startField).AsString().substr(0, 19);
                rule.dateEnd = ds.FieldAt(endField).AsString().substr(0, 19);
                found = byId.emplace(billId, std::move(rule)).first;
            }
            // A bill without a shop gives an empty ID and adds nothing. Otherwise stoll parses the
            // ID and throws on text that is not a number.
            if (const std::string shop = ds.FieldAt(shopField).AsString(); !shop.empty())
                found->second.shops.push_back(std::stoll(shop));
        }
        // Filed under the same key form that Overlaps looks up.
        for (auto &[id, rule] : byId)
            rules[RuleKey{rule.goodsId, rule.fit ? 0 : rule.specId, rule.fit}].push_back(std::move(rule));
    }

    // Compares only with rules of the same goods, spec (0 for combinations) and kind.
    // PreSellStore::Overlap decides each pair, and the first overlap found returns true.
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
    // A missing heading reads as an empty cell, so that field's check reports it as empty.
    auto cell = [&](const char *heading) {
        const auto found = columns.find(heading);
        return Cell(sheet, found == columns.end() ? -1 : found->second);
    };
    const std::string startText = cell("有效开始日期");
    if (startText.empty())
        return "有效开始日期为空！";
    const auto start = DateTime::Parse(startText);
    // Compared as ToString text against now, so now must use the same format. A start earlier than
    // now fails the line.
    if (!start || start->ToString() < now)
        return "有效开始日期无效或小于当前时间！";
    const std::string endText = cell("有效结束日期");
    if (endText.empty())
        return "有效结束日期为空！";
    const auto end = DateTime::Parse(endText);
    if (!end || end->ToString() < now)
        return "有效结束日期无效或小于当前时间！";
    // Compared as DateTime values, so an end equal to the start passes.
    if (*end < *start)
        return "有效结束时间小于有效开始时间！";
    const std::string preText = cell("激活日期");
    if (preText.empty())
        return "激活日期为空！";
    const auto pre = DateTime::Parse(preText);
    // Only the first ten characters are compared, so an activation on the start day passes
    // whatever its time. Only those ten characters are stored in preDate.
    if (!pre || pre->ToString().substr(0, 10) < start->ToString().substr(0, 10))
        return "激活日期无效或小于有效开始日期！";
    rule.dateStart = start->ToString();
    rule.dateEnd = end->ToString();
    rule.preDate = pre->ToString().substr(0, 10);

    // An empty shop cell gives no names and leaves the rule without shops. Any name that is not an
    // active shop rejects the line.
    for (const std::string &name : ShopNames(cell("店铺"))) {
        const auto shop = lookups.shops.find(name);
        if (shop == lookups.shops.end())
            return "存在无效的店铺！";
        rule.shops.push_back(shop->second);
    }

    const std::string goodsNo = cell("货品编号");
    const std::string specName = cell("规格");
    rule.goodsNo = goodsNo;
    // A spec name is optional for goods items: an empty name leaves specId at its default. A name
    // not found for this goods item is reported as missing goods.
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

    // Empty means the line passed. The rule now holds its dates, shops, goods number and id, and
    // its spec or fit flag.
    return {};
}

} // namespace

// Starts with the imported count, then adds each error on its own line. For example, 3 imported
// and one error give two lines.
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
    // Headings are trimmed before mapping. If two columns share a heading, emplace keeps the
    // first.
    for (int column = 0; column < sheet.FieldCount(); ++column)
        columns.emplace(Trimmed(sheet.ColumnAt(column).name), column);
    Dataset lines(sheet);
    // Goods numbers are collected first so that Load can fetch all related rows at once.
    std::set<std::string> numbers;
    const auto goodsColumn = columns.find("货品编号");
    if (goodsColumn != columns.end())
        for (lines.First(); !lines.Eof(); lines.Next())
            if (const std::string number = Cell(lines, goodsColumn->second); !number.empty())
                numbers.insert(number);
    Lookups lookups;
    lookups.Load(numbers);

    // The lines' own checks first; the overlap needs the stored rules near the candidates.
    struct Line
    {
        int number = 0;
        std::string problem;
        PreSellRule rule;
    };
    std::vector<Line> checked;
    std::vector<PreSellRule> candidates;
    // Pre-incremented from 1, so the first data line reports as Excel row 2, the row just below
    // the headings.
    int number = 1;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        Line item;
        item.number = ++number;
        item.problem = CheckLine(lines, columns, lookups, now, item.rule);
        if (item.problem.empty())
            candidates.push_back(item.rule);
        checked.push_back(std::move(item));
    }
    // Stored rules are loaded after all lines are checked, and only for the lines that passed.
    lookups.LoadRules(candidates);

    PreSellImportResult result;
    for (Line &item : checked) {
        // Overlap is checked only for lines that passed their own checks. The comparison covers
        // stored rules and the lines accepted earlier.
        if (item.problem.empty() && lookups.Overlaps(item.rule))
            item.problem = "存在相同规格货品/组合装有效期时间或店铺重叠！";
        if (!item.problem.empty()) {
            result.errors.push_back("Excel第" + std::to_string(item.number) + "行：" + item.problem);
            continue;
        }
        // Later lines are checked against this one as if it were stored.
        lookups.rules[RuleKey{item.rule.goodsId, item.rule.fit ? 0 : item.rule.specId, item.rule.fit}].push_back(item.rule);
        rules.push_back(std::move(item.rule));
    }
    // imported is the size of rules after appending. It equals this call's count only when rules
    // came in empty.
    result.imported = static_cast<int>(rules.size());
    return result;
}

// Without consecutive ids, each rule uses PreSellStore::InsertSql, cut before its last "select
// @NewID", and all are joined into one batch. With consecutive ids, rules are written in chunks of
// 1000, one multi-row insert per chunk, and their shop rows are numbered from @FirstID.
std::string PreSellImport::WriteSql(const std::vector<PreSellRule> &rules, bool consecutiveIds)
{
    std::string sql;
    if (!consecutiveIds) {
        for (const PreSellRule &rule : rules) {
            std::string insert = PreSellStore::InsertSql(rule);
            insert.resize(insert.rfind("select @NewID"));
            sql += insert;
        }
        // The final ';' is removed. An empty rule list returns "".
        if (!sql.empty() && sql.back() == ';')
            sql.pop_back();
        return sql;
    }
    // For example, 2500 rules make chunks of 1000, 1000 and 500, each with its own insert and
    // @FirstID.
    constexpr std::size_t kChunk = 1000;
    for (std::size_t first = 0; first < rules.size(); first += kChunk) {
        const std::size_t last = std::min(rules.size(), first + kChunk);
        std::string values, shops;
        for (std::size_t i = first; i < last; ++i) {
            const PreSellRule &rule = rules[i];
            values += std::string(values.empty() ? "(" : ",(") + std::to_string(rule.goodsId) + ","
                      + std::to_string(rule.fit ? 0 : rule.specId) + "," + (rule.fit ? "1" : "0") + ","
                      + QuotedStr(rule.dateStart) + "," + QuotedStr(rule.dateEnd) + "," + QuotedStr(rule.preDate) + ","
                      + (rule.blockUp ? "1" : "0") + "," + QuotedStr(rule.tradeName) + "," + QuotedStr(rule.tradeSpec) + ")";
            for (long long shop : rule.shops)
                shops += std::string(shops.empty() ? "(" : ",(") + "@FirstID+" + std::to_string(i - first) + ","
                         + std::to_string(shop) + ",0)";
        }
        sql += std::string(sql.empty() ? "" : ";")
               + "insert into g_cfg_SplitPresellRule(GoodsID,SpecID,bFit,DateStart,DateEnd,PreDate,bBlockUp,TradeName,"
                 "TradeSpec) values" + values + ";set @FirstID = LAST_INSERT_ID()";
        // A chunk with no shops gets no shop insert.
        if (!shops.empty())
            sql += ";insert into g_cfg_businessidinfo(MainID,ID,UseTYpe) values " + shops;
    }
    return sql;
}

PreSellImportResult PreSellImport::Run(const Dataset &sheet, const std::string &now)
{
    std::vector<PreSellRule> rules;
    PreSellImportResult result = Check(sheet, now, rules);
    // Nothing is written when no line passed. The result still carries the errors of rejected
    // lines either way.
    if (rules.empty())
        return result;
    bool consecutive = false;
    {
        QueryGuard mode = OpenSQL("select @@innodb_autoinc_lock_mode as LockMode");
        // Lock modes 0 and 1 count as giving consecutive ids for a multi-row insert. Mode 2, or no
        // row returned, uses the per-rule inserts.
        const long long lockMode = mode.dataset().Eof() ? 2 : mode.dataset().FieldAt(0).AsInteger();
        consecutive = lockMode == 0 || lockMode == 1;
    }
    // All accepted rules are written in one ExecSQL call. A failure there propagates to the
    // caller, and the built result is not returned.
    ExecSQL(WriteSql(rules, consecutive));
    return result;
}

} // namespace orva
