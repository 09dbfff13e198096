/*
 * Converts wave-filter inputs into SQL literals and statements, and reads stored scheme rows back
 * into a WaveFilter. Each value helper turns one typed input into one literal: blank numbers and
 * times become NULL, and bad numbers or times raise OrvaError. WaveFilterColumns pairs these
 * literals with the shared column names, and the insert builders write multi-row VALUES lists
 * keyed by an id expression. On the read side, ReadWaveFilter takes the current row, ReadWaveGoods
 * fills both goods lists, and WaveDecimalText trims stored decimals so they show as typed.
 */
#include "wave/wavefiltersql.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "wave/wavecheck.h"

#include "orva/dataset.h"
#include "orva/error.h"

#include <charconv>
#include <cmath>

namespace orva {

namespace {

// Strips spaces, tabs, CR and LF from both ends. An empty or all-blank string yields "", which the
// number helpers treat as "not set".
std::string Trim(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    // Length is last minus first plus one. For "  12 ", first is 2 and last is 3, giving "12".
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

std::string WaveText(const std::string &value)
{
    // Text values get no NULL case: an empty string is still passed through QuotedStr.
    return QuotedStr(value);
}

std::string WaveInt(const std::string &value, bool nullWhenEmpty)
{
    const std::string t = Trim(value);
    // nullWhenEmpty chooses between NULL for optional filter bounds and 0 for columns that need a
    // number.
    if (t.empty())
        return nullWhenEmpty ? "NULL" : "0";
    long long number = 0;
    // from_chars accepts a leading minus but no plus sign or inner spaces. Values out of range for
    // long long set ec.
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), number);
    // The end check rejects trailing text such as "12a", which from_chars would otherwise parse as
    // 12.
    if (ec != std::errc() || end != t.data() + t.size())
        throw OrvaError("无效的数字：" + value);
    // Re-printing normalises the text, so "007" is written as 7.
    return std::to_string(number);
}

std::string WaveDecimal(const std::string &value)
{
    // Unlike WaveInt, a blank decimal is always NULL.
    if (Trim(value).empty())
        return "NULL";
    double number = 0;
    if (!WaveNumber(value, number))
        throw OrvaError("无效的数字：" + value);
    char buffer[64];
    // Without a format, to_chars gives the shortest text that reads back to the same double, so
    // "12.50" becomes 12.5. 64 bytes is room for any double in that form.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
    if (ec != std::errc())
        throw OrvaError("无效的数字：" + value);
    return std::string(buffer, end);
}

std::string WaveFlag(bool on)
{
    return on ? "1" : "0";
}

std::string WaveTimeValue(const std::string &value)
{
    bool valid = true;
    // WaveTime reports validity separately from presence: invalid raises, and a valid nullopt
    // means unset, which is written as NULL.
    const std::optional<std::string> time = WaveTime(value, valid);
    if (!valid)
        throw OrvaError("付款时间无效！");
    return time ? QuotedStr(*time) : std::string("NULL");
}

std::string WaveGoodsKey(const std::vector<WaveGoods> &goods)
{
    std::string key;
    // Each entry starts with ';', so goods 5/-1/0 and 7/3/1 give ";5,-1,0;7,3,1". An empty list
    // gives "". bFit is written as stored here, while WaveGoodsInsertSql maps it to 0 or 1.
    for (const WaveGoods &g : goods)
        key += ";" + std::to_string(g.goodsId) + "," + std::to_string(g.specId) + "," + std::to_string(g.bFit);
    return key;
}

std::vector<WaveColumn> WaveFilterColumns(const WaveFilter &f)
{
    // The order matters: the store appends these after its own columns, and both its insert and
    // update use this one list. Any relation other than "and" is stored as "or".
    return {
        {"FilterWarehouse", WaveText(f.warehouse.keys)},
        {"FilterShop", WaveText(f.shop.keys)},
        {"FilterLogistic", WaveText(f.logistic.keys)},
        {"FilterTradeFlag", WaveText(f.tradeFlag.keys)},
        {"FilterGoodsKindsMin", WaveInt(f.goodsKindsMin, true)},
        {"FilterGoodsKindsMax", WaveInt(f.goodsKindsMax, true)},
        {"FilterGoodsTotalMin", WaveInt(f.goodsTotalMin, true)},
        {"FilterGoodsTotalMax", WaveInt(f.goodsTotalMax, true)},
        {"FilterGoodsWeightMin", WaveDecimal(f.goodsWeightMin)},
        {"FilterGoodsWeightMax", WaveDecimal(f.goodsWeightMax)},
        {"FilterGoodsVolumeMin", WaveDecimal(f.goodsVolumeMin)},
        {"FilterGoodsVolumeMax", WaveDecimal(f.goodsVolumeMax)},
        {"FilterGoodsRelation", WaveText(f.contain.relation == "and" ? "and" : "or")},
        {"FilterGoodsKey", WaveText(WaveGoodsKey(f.contain.goods))},
        {"FilterGoodsText", WaveText(f.contain.text)},
        {"FilterGoodsOnlyAbout", WaveFlag(f.contain.onlyAbout)},
        {"FilterNotContainGoodsRelation", WaveText(f.notContain.relation == "and" ? "and" : "or")},
        {"FilterNotContainGoodsKey", WaveText(WaveGoodsKey(f.notContain.goods))},
        {"FilterNotContainGoodsText", WaveText(f.notContain.text)},
        {"FilterNotContainGoodsOnlyAbout", WaveFlag(f.notContain.onlyAbout)},
        {"FilterTradeTimeStart", WaveTimeValue(f.tradeTimeStart)},
        {"FilterTradeTimeEnd", WaveTimeValue(f.tradeTimeEnd)},
        {"FilterRouteWayNo", WaveText(f.routeWayNo.keys)},
        {"FilterShelfID", WaveText(f.shelf.keys)},
        {"FilterbExPrinted", WaveFlag(f.exPrinted)},
    };
}

std::string WaveGoodsInsertSql(const std::string &table, const std::string &idExpr, const WaveFilter &filter)
{
    std::string sql;
    // Contained goods (bContainGoods 1) are written first, then excluded goods (0), with one
    // insert per non-empty list.
    for (const auto &[contain, goods] : {std::pair{1, &filter.contain.goods}, std::pair{0, &filter.notContain.goods}}) {
        // An empty list is skipped, so no statement with an empty VALUES list is produced.
        if (goods->empty())
            continue;
        std::string rows;
        // With idExpr "@v" and one contained good 5, spec -1, combination flag 0, this yields
        // "insert into T(...) values(@v,1,5,-1,0);".
        for (const WaveGoods &g : *goods)
            rows += std::string(rows.empty() ? "" : ",") + "(" + idExpr + "," + std::to_string(contain) + "," +
                    std::to_string(g.goodsId) + "," + std::to_string(g.specId) + "," + std::to_string(g.bFit == 1 ? 1 : 0) +
                    ")";
        sql += "insert into " + table + "(WaveSchemaId,bContainGoods,GoodsID,SpecID,bFit) values" + rows + ";";
    }
    return sql;
}

std::string WaveShopTypeInsertSql(const std::string &idExpr, int schemaType, const std::vector<std::string> &shopTypes)
{
    // Returns "" rather than a statement, so callers can append the result unconditionally.
    if (shopTypes.empty())
        return std::string();
    std::string rows;
    for (const std::string &type : shopTypes)
        rows += std::string(rows.empty() ? "" : ",") + "(" + idExpr + "," + QuotedStr(type) + ",1," +
                std::to_string(schemaType) + ",NOW())";
    return "INSERT INTO g_cfg_waveschema_ext(WaveSchemaId,Schemavalue,valuetype,Schematype,inserttime) VALUES" + rows + ";";
}

std::string WaveAreaInsertSql(const std::string &idExpr, int schemaType, int valueType, const std::vector<WaveArea> &areas)
{
    if (areas.empty())
        return std::string();
    std::string rows;
    // The area id is stored as quoted text in Schemavalue, and the name goes to Remark. Load reads
    // the id back with WaveIds and keeps a row only when it holds exactly one id.
    for (const WaveArea &area : areas)
        rows += std::string(rows.empty() ? "" : ",") + "(" + idExpr + "," + QuotedStr(std::to_string(area.id)) + "," +
                std::to_string(valueType) + "," + std::to_string(schemaType) + "," + QuotedStr(area.name) + ",NOW())";
    return "INSERT INTO g_cfg_waveschema_ext(WaveSchemaId,Schemavalue,valuetype,Schematype,Remark,inserttime) VALUES" + rows +
           ";";
}

std::string WaveDecimalText(const std::string &stored)
{
    // Only text with a dot is trimmed, so "100" keeps its zeros.
    if (stored.find('.') == std::string::npos)
        return stored;
    std::string text = stored;
    // "12.5000" loses its zeros to give "12.5". "3.000" becomes "3.", and the dot is then removed
    // below to give "3".
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

void ReadWaveFilter(Dataset &row, WaveFilter &f)
{
    // Every field read through these lambdas must exist in the row. Only FilterGoodsClass is
    // checked first.
    const auto text = [&](const char *field) { return row.FieldByName(field).AsString(); };
    const auto time = [&](const char *field) {
        const Field &value = row.FieldByName(field);
        // A NULL or empty date both read as "", which is the unset value that WaveTimeValue writes
        // back as NULL.
        if (value.IsNull())
            return std::string();
        const DateTime stored = value.AsDateTime();
        return stored.IsEmptyDate() ? std::string() : stored.ToString();
    };
    f.warehouse.keys = text("FilterWarehouse");
    f.shop.keys = text("FilterShop");
    f.logistic.keys = text("FilterLogistic");
    f.tradeFlag.keys = text("FilterTradeFlag");
    f.province.keys = text("FilterProvince");
    f.goodsKindsMin = text("FilterGoodsKindsMin");
    f.goodsKindsMax = text("FilterGoodsKindsMax");
    f.goodsTotalMin = text("FilterGoodsTotalMin");
    f.goodsTotalMax = text("FilterGoodsTotalMax");
    f.goodsWeightMin = WaveDecimalText(text("FilterGoodsWeightMin"));
    f.goodsWeightMax = WaveDecimalText(text("FilterGoodsWeightMax"));
    f.estimateWeightMin = WaveDecimalText(text("FilterEstimateWeightMin"));
    f.estimateWeightMax = WaveDecimalText(text("FilterEstimateWeightMax"));
    f.goodsVolumeMin = WaveDecimalText(text("FilterGoodsVolumeMin"));
    f.goodsVolumeMax = WaveDecimalText(text("FilterGoodsVolumeMax"));
    // Relations are normalised the same way they are written, so any stored text other than "and"
    // reads as "or".
    f.contain.relation = text("FilterGoodsRelation") == "and" ? "and" : "or";
    f.contain.text = text("FilterGoodsText");
    f.contain.onlyAbout = row.FieldByName("FilterGoodsOnlyAbout").AsBoolean();
    f.notContain.relation = text("FilterNotContainGoodsRelation") == "and" ? "and" : "or";
    f.notContain.text = text("FilterNotContainGoodsText");
    f.notContain.onlyAbout = row.FieldByName("FilterNotContainGoodsOnlyAbout").AsBoolean();
    f.goodsFlag.keys = text("FilterGoodsFlag");
    // FilterGoodsClass is read only when the dataset has it. Otherwise goodsClass keeps its
    // current keys.
    if (row.HasField("FilterGoodsClass"))
        f.goodsClass.keys = text("FilterGoodsClass");
    f.goodsBrand.keys = text("FilterGoodsBrand");
    f.tradeTimeStart = time("FilterTradeTimeStart");
    f.tradeTimeEnd = time("FilterTradeTimeEnd");
    f.routeWayNo.keys = text("FilterRouteWayNo");
    f.shelf.keys = text("FilterShelfID");
    f.exPrinted = row.FieldByName("FilterbExPrinted").AsBoolean();
}

void ReadWaveGoods(const std::string &table, long long id, WaveFilter &filter)
{
    // Both lists are cleared first, so loading into a filled WaveFilter replaces its goods instead
    // of appending to them.
    filter.contain.goods.clear();
    filter.notContain.goods.clear();
    // The joins take the goods number from the combination table when bFit is 1 and from the goods
    // list otherwise. Combinations get an empty spec name.
    QueryGuard query = OpenSQL(
        "select a.bContainGoods,a.GoodsID,a.SpecID,a.bFit,"
        "ifnull(if(a.bFit = 1,f.GoodsNO,g.GoodsNO),'') as GoodsNO,if(a.bFit = 1,'',ifnull(s.SpecName,'')) as SpecName from " +
        table +
        " a left join G_Goods_GoodsList g on a.bFit = 0 and g.GoodsID = a.GoodsID"
        " left join G_Goods_GoodsListFit f on a.bFit = 1 and f.GoodsID = a.GoodsID"
        " left join G_Goods_GoodsSpec s on a.bFit = 0 and s.GoodsID = a.GoodsID and s.SpecID = a.SpecID"
        " where a.WaveSchemaId = " + std::to_string(id) + " order by a.RecID");
    Dataset &data = query.dataset();
    for (data.First(); !data.Eof(); data.Next()) {
        WaveGoods g;
        g.goodsId = data.FieldByName("GoodsID").AsInteger();
        g.specId = data.FieldByName("SpecID").AsInteger();
        g.bFit = static_cast<int>(data.FieldByName("bFit").AsInteger());
        g.goodsNo = data.FieldByName("GoodsNO").AsString();
        // For an item with spec -1 the marker text replaces the spec name. Rows whose
        // bContainGoods is not 1 go to notContain.
        g.specName = g.specId == -1 && g.bFit == 0 ? std::string("[_不限规格_]") : data.FieldByName("SpecName").AsString();
        (data.FieldByName("bContainGoods").AsInteger() == 1 ? filter.contain.goods : filter.notContain.goods).push_back(g);
    }
}

std::vector<long long> WaveIds(const std::string &keys)
{
    std::vector<long long> ids;
    std::size_t start = 0;
    // Using <= lets a part after a final comma be examined. Empty parts are skipped, so "1,,2,"
    // gives {1,2} and "" gives {}.
    while (start <= keys.size()) {
        const std::size_t comma = keys.find(',', start);
        const std::string part = Trim(keys.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!part.empty()) {
            long long id = 0;
            const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), id);
            // The whole part must parse: "1a" or an id that overflows long long raises OrvaError.
            if (ec != std::errc() || end != part.data() + part.size())
                throw OrvaError("内部错误,无效的编号：" + part);
            ids.push_back(id);
        }
        // A missing comma marks the last part. Stopping here keeps start from passing npos.
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return ids;
}

std::string WaveIdList(const std::vector<long long> &ids)
{
    std::string text;
    // {1,2} gives "1,2" and an empty vector gives "", which is ready for an SQL IN list.
    for (const long long id : ids)
        text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
}

} // namespace orva
