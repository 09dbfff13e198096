/*
 * Builds and runs the SQL for single-item hot-seller schemes in g_cfg_waveschema_popular. Columns
 * maps a scheme to (column, SQL literal) pairs and is shared by SaveSql and ColumnNames, so both
 * list the same columns in the same order. Load reads the main row, then the goods rows and the
 * Schematype 1 extension rows. SaveSql builds one batch: it writes the main row, keeps its id in a
 * session variable, replaces the child rows under that id and selects the id back for Save to
 * read. DeleteSql removes the child rows before the scheme rows.
 */
#include "wave/popularwaveschemastore.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "wave/wavedesc.h"
#include "wave/wavefiltersql.h"

#include "orva/dataset.h"
#include "orva/error.h"

namespace orva {

namespace {

// A session variable that carries the scheme id through the rest of the save batch, since a new
// scheme's id is known only after its insert.
constexpr const char *kIdVariable = "@orva_popularwave";
constexpr const char *kGoodsTable = "g_cfg_waveschema_popular_FilterGoods";

// This order is the order of the insert's column and value lists; the shared filter columns from
// WaveFilterColumns sit between the fixed head and the remaining columns.
std::vector<WaveColumn> Columns(const PopularWaveSchema &s)
{
    std::vector<WaveColumn> columns = {
        {"WaveSchemaName", WaveText(s.name)},
        {"MinHotCake", WaveInt(s.minHotCake, false)},
        {"MaxGoodsKind", WaveInt(s.maxGoodsKind, false)},
        {"PRI", WaveInt(s.pri, false)},
    };
    for (WaveColumn &column : WaveFilterColumns(s.filter))
        columns.push_back(std::move(column));
    const std::vector<WaveColumn> rest = {
        {"FilterProvince", WaveText(s.filter.province.keys)},
        {"FilterGoodsFlag", WaveText(s.filter.goodsFlag.keys)},
        {"FilterEstimateWeightMin", WaveDecimal(s.filter.estimateWeightMin)},
        {"FilterEstimateWeightMax", WaveDecimal(s.filter.estimateWeightMax)},
        {"bNoPostID", WaveFlag(s.noPostID)},
        {"bIncludeRemark", WaveFlag(s.includeRemark)},
        {"bIncludeCustomerRemark", WaveFlag(s.includeCustomerRemark)},
        {"IncludeTradeFlag", WaveText(s.includeTradeFlag.keys)},
        {"FilterDesc", WaveText(s.filterDesc)},
        {"bOnlyDistSingleGoodsKinds", WaveFlag(s.onlyDistSingleGoodsKinds)},
        {"FilterGoodsBrand", WaveText(s.filter.goodsBrand.keys)},
    };
    columns.insert(columns.end(), rest.begin(), rest.end());
    return columns;
}

} // namespace

// Builds the names from a default scheme, so only the column names and their order matter, not the
// values.
std::vector<std::string> PopularWaveSchemaStore::ColumnNames()
{
    std::vector<std::string> names;
    for (const WaveColumn &column : Columns(PopularWaveSchema{}))
        names.push_back(column.first);
    return names;
}

// A non-empty keyword keeps names containing it, through QuotedLikeContaining. Rows come newest
// first, and WaveSchemaId breaks ties between equal creation times.
std::string PopularWaveSchemaStore::ListSql(const std::string &keyword)
{
    std::string sql = "select WaveSchemaId,WaveSchemaName,PRI,MinHotCake,MaxGoodsKind,bOnlyDistSingleGoodsKinds,FilterDesc,"
                      "CreateTime from g_cfg_waveschema_popular";
    if (!keyword.empty())
        sql += " where WaveSchemaName like " + QuotedLikeContaining(keyword);
    return sql + " order by CreateTime desc,WaveSchemaId desc";
}

// Returns nullopt when no row has the id. The main query is released when the inner block ends,
// before the goods and extension queries open. Numeric fields are read as text, as the scheme
// holds them. A kShopTypeValue row adds a shop type. A kAreaValue row adds an area, paired with
// its Remark, only when Schemavalue parses to exactly one id. Rows of other types are skipped.
std::optional<PopularWaveSchema> PopularWaveSchemaStore::Load(long long id)
{
    PopularWaveSchema s;
    {
        QueryGuard query = OpenSQL("select * from g_cfg_waveschema_popular where WaveSchemaId=" + std::to_string(id));
        Dataset &row = query.dataset();
        if (row.IsEmpty())
            return std::nullopt;
        const auto text = [&](const char *field) { return row.FieldByName(field).AsString(); };
        s.id = id;
        s.name = text("WaveSchemaName");
        s.minHotCake = text("MinHotCake");
        s.maxGoodsKind = text("MaxGoodsKind");
        s.pri = text("PRI");
        s.noPostID = row.FieldByName("bNoPostID").AsBoolean();
        s.includeRemark = row.FieldByName("bIncludeRemark").AsBoolean();
        s.includeCustomerRemark = row.FieldByName("bIncludeCustomerRemark").AsBoolean();
        s.includeTradeFlag.keys = text("IncludeTradeFlag");
        s.onlyDistSingleGoodsKinds = row.FieldByName("bOnlyDistSingleGoodsKinds").AsBoolean();
        s.filterDesc = text("FilterDesc");
        ReadWaveFilter(row, s.filter);
    }
    ReadWaveGoods(kGoodsTable, id, s.filter);
    QueryGuard ext = OpenSQL("select valuetype,Schemavalue,Remark from g_cfg_waveschema_ext where Schematype = 1 AND  "
                             "WaveSchemaId=" + std::to_string(id) + " order by RecID");
    Dataset &rows = ext.dataset();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const long long type = rows.FieldByName("valuetype").AsInteger();
        const std::string value = rows.FieldByName("Schemavalue").AsString();
        if (type == kShopTypeValue) {
            s.filter.shopTypes.push_back(value);
        } else if (type == kAreaValue) {
            const std::vector<long long> area = WaveIds(value);
            if (area.size() == 1)
                s.filter.areas.push_back({area.front(), rows.FieldByName("Remark").AsString()});
        }
    }
    return s;
}

// An exceptId of 0 matches every scheme with that name. A positive id leaves that scheme out, so
// keeping its own name is not a clash; for example, 5 builds "(5=0 or WaveSchemaId<>5)".
bool PopularWaveSchemaStore::NameTaken(const std::string &name, long long exceptId)
{
    const std::string id = std::to_string(exceptId);
    QueryGuard query = OpenSQL("select * from g_cfg_waveschema_popular where WaveSchemaName=" + QuotedStr(name) + " and (" +
                               id + "=0 or WaveSchemaId<>" + id + ")");
    return !query.dataset().IsEmpty();
}

// Works on a copy so that the filter description is recomputed from the filter rather than taken
// from the caller. An id of 0 or below inserts and takes LAST_INSERT_ID(). A positive id updates
// that row and sets the variable to it; for example, id 9 adds "set @orva_popularwave := 9;".
std::string PopularWaveSchemaStore::SaveSql(const PopularWaveSchema &input)
{
    PopularWaveSchema s = input;
    s.filterDesc = WaveFilterDesc(s.filter);
    const std::vector<WaveColumn> columns = Columns(s);
    std::string batch;
    if (s.id <= 0) {
        std::string names, values;
        for (const auto &[column, value] : columns) {
            names += (names.empty() ? "" : ",") + column;
            values += (values.empty() ? "" : ",") + value;
        }
        batch = "insert into g_cfg_waveschema_popular(" + names + ")values(" + values + ");set " + kIdVariable +
                " := LAST_INSERT_ID();";
    } else {
        std::string assignments;
        for (const auto &[column, value] : columns)
            assignments += (assignments.empty() ? "" : ",") + column + "=" + value;
        batch = "update g_cfg_waveschema_popular set " + assignments + " where WaveSchemaId=" + std::to_string(s.id) +
                ";set " + kIdVariable + " := " + std::to_string(s.id) + ";";
    }
    // The rows of an earlier save are replaced, not added to.
    batch += std::string("delete from ") + kGoodsTable + " where WaveSchemaId=" + kIdVariable +
             ";delete from g_cfg_waveschema_ext where Schematype = 1 and WaveSchemaId =" + kIdVariable + ";";
    // The child rows are inserted after the deletes and under the same variable, so after a save
    // the stored child rows are those of the given filter.
    batch += WaveGoodsInsertSql(kGoodsTable, kIdVariable, s.filter);
    batch += WaveShopTypeInsertSql(kIdVariable, kSchemaType, s.filter.shopTypes);
    batch += WaveAreaInsertSql(kIdVariable, kSchemaType, kAreaValue, s.filter.areas);
    // The final select is the batch's result set, and Save reads WaveSchemaId from it.
    return batch + "select " + kIdVariable + " as WaveSchemaId;";
}

// An empty result or an id that is not positive throws, so callers get either a positive id or an
// exception.
long long PopularWaveSchemaStore::Save(const PopularWaveSchema &schema)
{
    QueryGuard query = OpenSQL(SaveSql(schema));
    Dataset &data = query.dataset();
    const long long id = data.IsEmpty() ? 0 : data.FieldByName("WaveSchemaId").AsInteger();
    if (id <= 0)
        throw OrvaError("策略ID获取失败！");
    return id;
}

// Throws on an empty list instead of building IN () statements. The goods rows and Schematype 1
// rows are deleted first, then the scheme rows, all keyed by the same comma list from WaveIdList.
std::string PopularWaveSchemaStore::DeleteSql(const std::vector<long long> &ids)
{
    if (ids.empty())
        throw OrvaError("请先选择单品爆款波次策略再进行操作！");
    const std::string list = WaveIdList(ids);
    return std::string("delete from ") + kGoodsTable + " where WaveSchemaId in (" + list +
           ");delete from g_cfg_waveschema_ext where Schematype = 1 and WaveSchemaId in (" + list +
           ");delete from g_cfg_waveschema_popular where WaveSchemaId in (" + list + ");";
}

void PopularWaveSchemaStore::Delete(const std::vector<long long> &ids)
{
    ExecSQL(DeleteSql(ids));
}

} // namespace orva
