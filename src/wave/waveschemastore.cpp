/*
 * Stores WaveSchema records in G_Cfg_WaveSchema, together with their goods rows and Schematype 0
 * ext rows. Columns is the one list of column and value pairs. SaveSql turns it into an insert or
 * update, followed by deleting and re-inserting the child rows, all in one batch that ends by
 * selecting the schema id for Save to read. Load reverses this: the main row, then the goods, then
 * ext rows sorted by valuetype into shop types, filter areas and excluded areas. DeleteSql removes
 * the child rows before the schema rows.
 */
#include "wave/waveschemastore.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "wave/wavedesc.h"
#include "wave/wavefiltersql.h"

#include "orva/dataset.h"
#include "orva/error.h"

namespace orva {

namespace {

// A session variable holding the schema id, so the later statements in the same batch can refer to
// a freshly inserted id.
constexpr const char *kIdVariable = "@orva_waveschema";

std::vector<WaveColumn> Columns(const WaveSchema &s)
{
    // A number of orders of the same goods above 0 only works with the remainder built too.
    const bool restGenerate = s.restGenerate || WaveInt(s.sameTradeGoodsMin, false) != "0";
    // WaveInt and WaveDecimal raise OrvaError on non-numeric text, so building the columns also
    // validates the input. bSameWareHouse is always 1, bPrepackage outside 0..2 is stored as 0,
    // and any symbol other than "<=" is stored as ">=".
    std::vector<WaveColumn> columns = {
        {"WaveSchemaName", WaveText(s.name)},
        {"bSameWareHouse", "1"},
        {"bSameShop", WaveFlag(s.sameShop)},
        {"bBICTrade", WaveFlag(s.bicTrade)},
        {"bSamelogistic", WaveFlag(s.sameLogistic)},
        {"bSepSkusNum", WaveFlag(s.sepSkusNum)},
        {"SingleSkuTotal", WaveInt(s.singleSkuTotal, false)},
        {"MultiSkusTotal", WaveInt(s.multiSkusTotal, false)},
        {"bRestGenerate", WaveFlag(restGenerate)},
        {"ExSkusKindGT", WaveInt(s.exSkusKindGT, false)},
        {"ExSkusTotalGT", WaveInt(s.exSkusTotalGT, false)},
        {"ExGoodsProperty", WaveText(s.exGoodsProperty)},
        {"bSameTradeFlag", WaveFlag(s.sameTradeFlag)},
        {"bPrepackage", std::to_string(s.prepackage >= 0 && s.prepackage <= 2 ? s.prepackage : 0)},
        {"SameTradeGoodsSymbol", WaveText(s.sameTradeGoodsSymbol == "<=" ? "<=" : ">=")},
        {"bSameTradeGoodsMin", WaveInt(s.sameTradeGoodsMin, false)},
        {"bNoPostID", WaveFlag(s.noPostID)},
        {"bNoPositionGoods", WaveFlag(s.noPositionGoods)},
        {"bDisMultiSpec", WaveFlag(s.disMultiSpec)},
        {"PRI", WaveInt(s.pri, false)},
        {"bRouteWayNo", WaveFlag(s.routeWayNo)},
    };
    // The shared filter columns sit between the schema's own columns and the rest. Insert and
    // update both follow this order.
    for (WaveColumn &column : WaveFilterColumns(s.filter))
        columns.push_back(std::move(column));
    const std::vector<WaveColumn> rest = {
        {"FilterDesc", WaveText(s.filterDesc)},
        {"FilterProvince", WaveText(s.filter.province.keys)},
        {"FilterGoodsFlag", WaveText(s.filter.goodsFlag.keys)},
        {"bSingleTradeSameRecNO", WaveFlag(s.singleTradeSameRecNO)},
        {"bHaveFitGoods", WaveFlag(s.haveFitGoods)},
        {"FilterEstimateWeightMin", WaveDecimal(s.filter.estimateWeightMin)},
        {"FilterEstimateWeightMax", WaveDecimal(s.filter.estimateWeightMax)},
        {"bIncludeRemark", WaveFlag(s.includeRemark)},
        {"bIncludeCustomerRemark", WaveFlag(s.includeCustomerRemark)},
        {"IncludeTradeFlag", WaveText(s.includeTradeFlag.keys)},
        {"ExtendedSwitch", WaveText(s.extendedSwitch)},
        {"ExSkusDesc", WaveText(s.exSkusDesc)},
        {"FilterGoodsClass", WaveText(s.filter.goodsClass.keys)},
        {"FilterGoodsBrand", WaveText(s.filter.goodsBrand.keys)},
    };
    columns.insert(columns.end(), rest.begin(), rest.end());
    return columns;
}

} // namespace

std::vector<std::string> WaveSchemaStore::ColumnNames()
{
    std::vector<std::string> names;
    // A default schema is built only for its names, so the list matches Columns in content and
    // order.
    for (const WaveColumn &column : Columns(WaveSchema{}))
        names.push_back(column.first);
    return names;
}

std::string WaveSchemaStore::ListSql(const std::string &keyword)
{
    std::string sql = "select WaveSchemaId,WaveSchemaName,PRI,bSameShop,bSamelogistic,bSepSkusNum,SingleSkuTotal,"
                      "MultiSkusTotal,bRestGenerate,ExSkusDesc,FilterDesc,CreateTime from G_Cfg_WaveSchema";
    // An empty keyword lists every scheme. The newest come first, and the id breaks ties on equal
    // CreateTime.
    if (!keyword.empty())
        sql += " where WaveSchemaName like " + QuotedLikeContaining(keyword);
    return sql + " order by CreateTime desc,WaveSchemaId desc";
}

std::optional<WaveSchema> WaveSchemaStore::Load(long long id)
{
    WaveSchema s;
    {
        // The inner block ends this query before the goods and ext queries run.
        QueryGuard query = OpenSQL("select * from G_Cfg_WaveSchema where WaveSchemaId=" + std::to_string(id));
        Dataset &row = query.dataset();
        if (row.IsEmpty())
            return std::nullopt;
        const auto text = [&](const char *field) { return row.FieldByName(field).AsString(); };
        const auto flag = [&](const char *field) { return row.FieldByName(field).AsBoolean(); };
        s.id = id;
        s.name = text("WaveSchemaName");
        s.pri = text("PRI");
        // Forced to true to match the constant 1 that Columns writes.
        s.sameWareHouse = true;
        s.sameShop = flag("bSameShop");
        s.sameLogistic = flag("bSamelogistic");
        s.sepSkusNum = flag("bSepSkusNum");
        s.sameTradeFlag = flag("bSameTradeFlag");
        s.routeWayNo = flag("bRouteWayNo");
        s.bicTrade = flag("bBICTrade");
        s.singleSkuTotal = text("SingleSkuTotal");
        s.multiSkusTotal = text("MultiSkusTotal");
        s.restGenerate = flag("bRestGenerate");
        s.exSkusKindGT = text("ExSkusKindGT");
        s.exSkusTotalGT = text("ExSkusTotalGT");
        s.exGoodsProperty = text("ExGoodsProperty");
        s.sameTradeGoodsMin = text("bSameTradeGoodsMin");
        s.sameTradeGoodsSymbol = text("SameTradeGoodsSymbol") == "<=" ? "<=" : ">=";
        s.prepackage = static_cast<int>(row.FieldByName("bPrepackage").AsInteger());
        s.includeTradeFlag.keys = text("IncludeTradeFlag");
        s.noPostID = flag("bNoPostID");
        s.noPositionGoods = flag("bNoPositionGoods");
        s.haveFitGoods = flag("bHaveFitGoods");
        s.includeRemark = flag("bIncludeRemark");
        s.includeCustomerRemark = flag("bIncludeCustomerRemark");
        s.singleTradeSameRecNO = flag("bSingleTradeSameRecNO");
        s.disMultiSpec = flag("bDisMultiSpec");
        s.extendedSwitch = text("ExtendedSwitch");
        // An empty stored switch falls back to the default, so SameGoodsSameCount and
        // WithSameGoodsSameCount have characters to read.
        if (s.extendedSwitch.empty())
            s.extendedSwitch = kDefaultExtendedSwitch;
        s.exSkusDesc = text("ExSkusDesc");
        s.filterDesc = text("FilterDesc");
        ReadWaveFilter(row, s.filter);
    }
    ReadWaveGoods("G_Cfg_WaveSchema_FilterGoods", id, s.filter);
    // Only Schematype 0 rows belong to this table. RecID order keeps areas and shop types in their
    // saved order.
    QueryGuard ext = OpenSQL("select valuetype,Schemavalue,Remark from g_cfg_waveschema_ext where Schematype = 0 AND  "
                             "WaveSchemaId=" + std::to_string(id) + " order by RecID");
    Dataset &rows = ext.dataset();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const long long type = rows.FieldByName("valuetype").AsInteger();
        const std::string value = rows.FieldByName("Schemavalue").AsString();
        if (type == kShopTypeValue) {
            s.filter.shopTypes.push_back(value);
            continue;
        }
        // WaveIds raises OrvaError on a non-numeric value, so Load can throw here. Rows holding
        // zero ids or several ids are skipped.
        const std::vector<long long> area = WaveIds(value);
        if (area.size() != 1)
            continue;
        WaveArea entry{area.front(), rows.FieldByName("Remark").AsString()};
        // A valuetype matching neither area kind is dropped.
        if (type == kFilterAreaValue)
            s.filter.areas.push_back(entry);
        else if (type == kExcludeAreaValue)
            s.excludeAreas.push_back(entry);
    }
    return s;
}

bool WaveSchemaStore::NameTaken(const std::string &name, long long exceptId)
{
    const std::string id = std::to_string(exceptId);
    // With exceptId 0, "(0=0 or ...)" is true, so every scheme counts. With 7, "(7=0 or
    // WaveSchemaId<>7)" leaves the scheme itself out.
    QueryGuard query = OpenSQL("select * from G_Cfg_WaveSchema where WaveSchemaName=" + QuotedStr(name) + " and (" + id +
                               "=0 or WaveSchemaId<>" + id + ")");
    return !query.dataset().IsEmpty();
}

std::string WaveSchemaStore::SaveSql(const WaveSchema &input)
{
    // A copy lets the descriptions be rebuilt before Columns runs, since ExSkusDesc and FilterDesc
    // are stored columns.
    WaveSchema s = input;
    s.exSkusDesc = WaveExSkusDesc(s);
    s.filterDesc = WaveFilterDesc(s.filter);
    const std::vector<WaveColumn> columns = Columns(s);
    std::string batch;
    // An id of zero or less means a new scheme, and LAST_INSERT_ID supplies the variable's value.
    if (s.id <= 0) {
        std::string names, values;
        for (const auto &[column, value] : columns) {
            names += (names.empty() ? "" : ",") + column;
            values += (values.empty() ? "" : ",") + value;
        }
        // The new id stays in a batch variable: the goods and ext rows refer to it within the same
        // transaction, with no round trip in between.
        batch = "insert into G_Cfg_WaveSchema (" + names + ")values(" + values + ");set " + kIdVariable +
                " := LAST_INSERT_ID();";
    } else {
        std::string assignments;
        for (const auto &[column, value] : columns)
            assignments += (assignments.empty() ? "" : ",") + column + "=" + value;
        batch = "update G_Cfg_WaveSchema set " + assignments + " where WaveSchemaId=" + std::to_string(s.id) + ";set " +
                kIdVariable + " := " + std::to_string(s.id) + ";";
    }
    // Child rows are replaced wholesale, deleted and then re-inserted from the current lists.
    // Empty lists add no insert.
    batch += std::string("delete from G_Cfg_WaveSchema_FilterGoods where WaveSchemaId=") + kIdVariable +
             ";delete from g_cfg_waveschema_ext where Schematype = 0 and WaveSchemaId =" + kIdVariable + ";";
    batch += WaveGoodsInsertSql("G_Cfg_WaveSchema_FilterGoods", kIdVariable, s.filter);
    batch += WaveShopTypeInsertSql(kIdVariable, kSchemaType, s.filter.shopTypes);
    batch += WaveAreaInsertSql(kIdVariable, kSchemaType, kFilterAreaValue, s.filter.areas);
    batch += WaveAreaInsertSql(kIdVariable, kSchemaType, kExcludeAreaValue, s.excludeAreas);
    return batch + "select " + kIdVariable + " as WaveSchemaId;";
}

long long WaveSchemaStore::Save(const WaveSchema &schema)
{
    QueryGuard query = OpenSQL(SaveSql(schema));
    Dataset &data = query.dataset();
    // An empty result or an id of zero or less means the batch did not yield an id, and this
    // raises OrvaError.
    const long long id = data.IsEmpty() ? 0 : data.FieldByName("WaveSchemaId").AsInteger();
    if (id <= 0)
        throw OrvaError("策略ID获取失败！");
    return id;
}

std::string WaveSchemaStore::DeleteSql(const std::vector<long long> &ids)
{
    // An empty selection raises instead of producing an "in ()" list.
    if (ids.empty())
        throw OrvaError("请先选择波次策略再进行操作！");
    const std::string list = WaveIdList(ids);
    // Goods and ext rows are deleted before the schema rows, in one batch.
    return "delete from G_Cfg_WaveSchema_FilterGoods where WaveSchemaId in (" + list +
           ");delete from g_cfg_waveschema_ext where Schematype = 0 and WaveSchemaId in (" + list +
           ");delete from G_Cfg_WaveSchema where WaveSchemaId in (" + list + ");";
}

void WaveSchemaStore::Delete(const std::vector<long long> &ids)
{
    ExecSQL(DeleteSql(ids));
}

} // namespace orva
