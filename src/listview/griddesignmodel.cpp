/*
 * Holds the state behind the column designers and does their database work. Load reads the table's
 * field catalogue, then the chosen layout from where the designer kind keeps it; frame lists and
 * string grids fall back to the local default grid. It then rebuilds the available list as the
 * catalogue minus the chosen fields, compared without case. Add, Remove, MoveUp, MoveDown and
 * SetVisible edit m_chosen in memory; Add and Remove also rebuild the available list. Save writes
 * m_chosen with one statement batch per target, and each column's OrderPos is its index in the
 * vector. The free functions build SQL text and read datasets without needing a model.
 */
#include "listview/griddesignmodel.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "data/localstore.h"
#include "session/hostrecord.h"
#include "orva/dataset.h"
#include "orva/session.h"
#include "orva/tablecache.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <utility>

namespace orva {

namespace {

// Missing columns read as empty. This lets one reader serve both catalogue queries: the
// string-grid query has no GridType or NeedField, so those fields count as every list and not
// mandatory.
std::string TextOf(Dataset &rows, const char *field)
{
    return rows.HasField(field) ? rows.FieldByName(field).AsString() : std::string();
}

// Compared through QString without case, so "sn" and "SN" name the same field.
bool SameName(const std::string &a, const std::string &b)
{
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

std::string TrueFalse(bool on) { return on ? "TRUE" : "FALSE"; }

// The values shared by the server layout tables, in the order
// OrderPos,FieldName,nWidth,FieldCaption,NeedCacheTrans,CacheTableName,CacheKeyFieldName,
// CacheDescFieldName,CNDate,FieldSource.
std::string CommonValues(const TGridLayoutColumn &column, std::size_t orderPos)
{
    // Values follow the order of kCommonColumns. Strings go through QuotedStr, and the field name
    // goes through LayoutFieldNameToStore, the counterpart of the FromStore mapping the catalogue
    // reader applies.
    return std::to_string(orderPos) + "," + QuotedStr(LayoutFieldNameToStore(column.fieldName)) + "," +
           std::to_string(column.width) + "," + QuotedStr(column.fieldCaption) + "," +
           TrueFalse(column.needCacheTrans) + "," + QuotedStr(column.cacheTableName) + "," +
           QuotedStr(column.cacheKeyFieldName) + "," + QuotedStr(column.cacheDescFieldName) + "," +
           TrueFalse(column.cnDate) + "," + QuotedStr(column.fieldSource);
}

constexpr const char *kCommonColumns = "OrderPos,FieldName,nWidth,FieldCaption,NeedCacheTrans,CacheTableName,"
                                       "CacheKeyFieldName,CacheDescFieldName,CNDate,FieldSource";

// The delete statement followed by one multi-row insert (no insert for an empty layout).
std::string DeleteAndInsert(const std::string &deleteSql, const std::string &table, const std::string &fields,
                            const std::vector<std::string> &rows)
{
    // With no rows only the delete runs, so saving an empty layout clears the stored one.
    if (rows.empty())
        return deleteSql;
    // Joined with ";\n" into one batch, so the delete and the insert are sent together.
    return deleteSql + ";\n" + BuildBatchInsert(table, fields, rows);
}

std::vector<TGridLayoutColumn> ReadServer(const std::string &sql)
{
    // The guard keeps the query open only while the rows are copied out.
    QueryGuard guard = OpenSQL(sql);
    return ReadGridLayoutRows(guard.dataset());
}

std::vector<TGridLayoutColumn> ReadLocal(const std::string &sql)
{
    LocalQueryGuard guard = OpenLocal(sql);
    return ReadGridLayoutRows(guard.dataset());
}

// Lists whose string grids name their custom columns after the shop's own fields.
constexpr std::array<const char *, 9> kDefineFieldGrids = {
    "退换登记退回货品", "退换登记换出货品", "采购开单", "标签打印", "新建订单",
    "修改订单", "到库验货", "其它入库", "新快速退货"};

// Custom column captions and the G_Cfg_DefineField row naming them: the four custom fields are
// rows 20-23 (the rows the list filters use for them too), the three custom prices rows 24-26.
struct DefineFieldCaption
{
    const char *caption;
    int fieldId;
};
// Both spellings of a custom field map to the same id: "自定义2" and "自定义字段2" both give 21.
constexpr std::array<DefineFieldCaption, 11> kDefineFieldCaptions = {{
    {"自定义1", 20}, {"自定义2", 21}, {"自定义3", 22}, {"自定义4", 23},
    {"自定义字段1", 20}, {"自定义字段2", 21}, {"自定义字段3", 22}, {"自定义字段4", 23},
    {"自定价1", 24}, {"自定价2", 25}, {"自定价3", 26},
}};

} // namespace

TGridDesignContext CurrentGridDesignContext()
{
    const Session &session = HostSession();
    const auto it = session.switches.find(kSwitchSerialNumber);
    // Serial numbers count as managed only when the switch exists and is exactly "1".
    return {session.operatorName, CurrentGridLayoutSwitches(), it != session.switches.end() && it->second == "1"};
}

std::string GridDesignCatalogueSql(TGridDesignKind kind, const std::string &tableName)
{
    // The string-grid query selects only name and caption.
    const std::string fields = kind == TGridDesignKind::StringGrid ? "select FieldName,FieldCaption"
                                                                   : "select FieldName,FieldCaption,GridType,NeedField";
    return fields + " from g_TableFieldIndex where TableName=" + QuotedStr(tableName) + " ORDER BY recid ASC";
}

bool IsSerialNumberField(const std::string &fieldName, const std::string &fieldCaption)
{
    // Matches an exact caption, or the field name SN in any case.
    return fieldCaption == "序列号" || SameName(fieldName, "SN");
}

bool CatalogueOffersField(const std::string &gridTypes, const std::string &gridType)
{
    // An empty or blank list means every list. Otherwise one comma-separated entry must match
    // exactly after trimming: "A, B" offers the field to "B" but not to "b" or "A,B".
    const QString list = QString::fromStdString(gridTypes).trimmed();
    if (list.isEmpty())
        return true;
    const QString wanted = QString::fromStdString(gridType);
    for (const QString &entry : list.split(QChar(',')))
        if (entry.trimmed() == wanted)
            return true;
    return false;
}

std::vector<TGridDesignField> ReadGridDesignCatalogue(Dataset &rows, const std::string &gridType, bool serialNumbers)
{
    std::vector<TGridDesignField> fields;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        TGridDesignField field;
        field.fieldName = LayoutFieldNameFromStore(TextOf(rows, "FieldName"));
        field.fieldCaption = TextOf(rows, "FieldCaption");
        field.gridTypes = TextOf(rows, "GridType");
        const std::string need = TextOf(rows, "NeedField");
        // Any non-empty NeedField other than "0" makes the field mandatory, e.g. "1" or "True".
        field.needField = !need.empty() && need != "0";
        // Rows without a field name are skipped, as are rows whose GridType excludes this list.
        if (field.fieldName.empty() || !CatalogueOffersField(field.gridTypes, gridType))
            continue;
        if (!serialNumbers && IsSerialNumberField(field.fieldName, field.fieldCaption))
            continue;
        fields.push_back(std::move(field));
    }
    return fields;
}

std::optional<TGridLayoutColumn> LoadCatalogueColumn(const std::string &tableName, const std::string &fieldName)
{
    // Reading with select * through ReadGridLayoutRows turns the catalogue row into a full layout
    // column.
    std::vector<TGridLayoutColumn> rows = ReadServer("select * from g_TableFieldIndex where TableName=" +
                                                     QuotedStr(tableName) + " and FieldName=" + QuotedStr(fieldName));
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

std::optional<int> DefineFieldIdFor(const std::string &gridType, const std::string &caption)
{
    // Lists not named in kDefineFieldGrids never rename custom columns, whatever the caption.
    if (std::find(kDefineFieldGrids.begin(), kDefineFieldGrids.end(), gridType) == kDefineFieldGrids.end())
        return std::nullopt;
    for (const DefineFieldCaption &entry : kDefineFieldCaptions)
        if (caption == entry.caption)
            return entry.fieldId;
    return std::nullopt;
}

std::string LoadDefineFieldCaption(int fieldId)
{
    QueryGuard guard = OpenSQL("select FieldCaption from G_Cfg_DefineField where FieldID = " + std::to_string(fieldId));
    Dataset &rows = guard.dataset();
    rows.First();
    // Returns empty when no row exists; DisplayCaption then keeps the original caption.
    return rows.Eof() ? std::string() : rows.FieldByName("FieldCaption").AsString();
}

bool IsStringGridMarkerCaption(const std::string &caption) { return caption == "[sort]" || caption == "[序号]"; }

std::optional<TGridDesignFieldHelp> LoadFieldHelp(const std::string &fieldName)
{
    QueryGuard guard = OpenSQL("select DictValue,Reserved1 from g_cfg_dict where DictType = 'GridDesign_FieldDescURL'  "
                               "       and DictKey = " + QuotedStr(fieldName));
    Dataset &rows = guard.dataset();
    rows.First();
    if (rows.Eof())
        return std::nullopt;
    // DictValue becomes the link text and Reserved1 the address. A row without an address counts
    // as no help, and missing text falls back to the address.
    TGridDesignFieldHelp help{rows.FieldByName("DictValue").AsString(), rows.FieldByName("Reserved1").AsString()};
    if (help.address.empty())
        return std::nullopt;
    if (help.text.empty())
        help.text = help.address;
    return help;
}

std::string GridDesignServerSaveSql(const std::string &gridType, const std::string &operatorName,
                                    const std::vector<TGridLayoutColumn> &columns)
{
    // An empty operatorName deletes the shared rows, stored with Operator = ''; otherwise only
    // that operator's rows are deleted.
    const std::string deleteSql =
        "delete from G_Cfg_DBGrid where GridType=" + QuotedStr(gridType) +
        (operatorName.empty() ? std::string(" and Operator = ''") : " and Operator =" + QuotedStr(operatorName));
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < columns.size(); ++i)
        rows.push_back("(" + QuotedStr(gridType) + "," + CommonValues(columns[i], i) + "," + QuotedStr(operatorName) + ")");
    return DeleteAndInsert(deleteSql, "G_Cfg_DBGrid", std::string("GridType,") + kCommonColumns + ",Operator", rows);
}

std::string StringGridDesignSaveSql(const std::string &gridType, const std::string &operatorName,
                                    const std::vector<TGridLayoutColumn> &columns)
{
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < columns.size(); ++i)
        rows.push_back("(" + QuotedStr(operatorName) + "," + QuotedStr(gridType) + "," + CommonValues(columns[i], i) +
                       "," + TrueFalse(columns[i].needField) + "," + QuotedStr(columns[i].dataField) + ")");
    return DeleteAndInsert("delete from G_Cfg_DBStringGrid where GridType=" + QuotedStr(gridType) +
                               " and Loguser=" + QuotedStr(operatorName),
                           "G_Cfg_DBStringGrid", std::string("LogUser,GridType,") + kCommonColumns + ",NeedField,DataField",
                           rows);
}

TGridDesignModel::TGridDesignModel(TGridDesignKind kind, std::string gridType, std::string tableName)
    : m_kind(kind), m_gridType(std::move(gridType)), m_tableName(std::move(tableName))
{
}

void TGridDesignModel::Load() { Load(CurrentGridDesignContext()); }

void TGridDesignModel::Load(const TGridDesignContext &context)
{
    // Kept for Save, which needs the same operator and switches that chose the source.
    m_context = context;
    {
        // Scoped so the catalogue query is closed before the layout queries run.
        QueryGuard guard = OpenSQL(GridDesignCatalogueSql(m_kind, m_tableName));
        m_catalogue = ReadGridDesignCatalogue(guard.dataset(), m_gridType, context.serialNumbers);
    }

    m_chosen.clear();
    // Each kind sets m_source to where its columns came from.
    m_source = GridLayoutSource::None;
    const std::string localGrid = LocalQuotedStr(m_gridType);
    switch (m_kind) {
    case TGridDesignKind::CommonList: {
        GridLayout layout = LoadGridLayout(m_gridType, context.operatorName, context.switches);
        m_source = layout.source;
        m_chosen = std::move(layout.columns);
        break;
    }
    case TGridDesignKind::FrameList:
        m_chosen = LoadFrameGridLayout(m_gridType, context.switches);
        // Frame layouts are recorded as local or shared according to the keptLocally switch.
        m_source = context.switches.keptLocally ? GridLayoutSource::LocalDBGrid : GridLayoutSource::SharedServer;
        if (m_chosen.empty()) {
            m_chosen = ReadLocal("select * from defaultGrid where GridType=" + localGrid + " order by OrderPos");
            m_source = GridLayoutSource::LocalDefault;
        }
        break;
    case TGridDesignKind::StringGrid:
        m_chosen = ReadServer("select * from G_Cfg_DBStringGrid  where GridType=" + QuotedStr(m_gridType) +
                              " and Loguser=" + QuotedStr(context.operatorName) + " order by OrderPos");
        m_source = GridLayoutSource::OperatorServer;
        if (m_chosen.empty()) {
            m_chosen = ReadLocal("select * from defaultGrid where GridType=" + localGrid + " order by OrderPos");
            m_source = GridLayoutSource::LocalDefault;
        }
        break;
    }
    // Only an empty result everywhere, the local default included, means no layout yet.
    if (m_chosen.empty())
        m_source = GridLayoutSource::None;

    // The shop's names of the custom columns, read once per custom field shown.
    m_defineCaptions.clear();
    // Captions from both lists are checked, but each id is queried once: "自定义1" and "自定义字段1" both
    // give 20 and cause a single LoadDefineFieldCaption(20).
    if (m_kind == TGridDesignKind::StringGrid) {
        std::vector<std::string> captions;
        for (const TGridLayoutColumn &column : m_chosen)
            captions.push_back(column.fieldCaption);
        for (const TGridDesignField &field : m_catalogue)
            captions.push_back(field.fieldCaption);
        for (const std::string &caption : captions) {
            const std::optional<int> id = DefineFieldIdFor(m_gridType, caption);
            if (!id || std::any_of(m_defineCaptions.begin(), m_defineCaptions.end(),
                                   [&](const auto &entry) { return entry.first == *id; }))
                continue;
            m_defineCaptions.emplace_back(*id, LoadDefineFieldCaption(*id));
        }
    }
    RebuildAvailable();
}

std::string TGridDesignModel::DisplayCaption(const std::string &caption) const
{
    // The original caption is kept when the id has no loaded name or the shop left it empty.
    if (const std::optional<int> id = DefineFieldIdFor(m_gridType, caption))
        for (const auto &[fieldId, name] : m_defineCaptions)
            if (fieldId == *id && !name.empty())
                return name;
    return caption;
}

void TGridDesignModel::RebuildAvailable()
{
    m_available.clear();
    for (const TGridDesignField &field : m_catalogue) {
        // Chosen and catalogue names are compared without case, so a layout's "sn" hides the
        // catalogue's "SN".
        const bool chosen = std::any_of(m_chosen.begin(), m_chosen.end(), [&](const TGridLayoutColumn &column) {
            return SameName(column.fieldName, field.fieldName);
        });
        if (!chosen)
            m_available.push_back(field);
    }
}

std::optional<std::size_t> TGridDesignModel::Add(std::size_t availableIndex)
{
    if (availableIndex >= m_available.size())
        return std::nullopt;
    // Re-reads the full catalogue row from the server; when the field is no longer there, nothing
    // changes.
    std::optional<TGridLayoutColumn> column = LoadCatalogueColumn(m_tableName, m_available[availableIndex].fieldName);
    if (!column)
        return std::nullopt;
    m_chosen.push_back(std::move(*column));
    RebuildAvailable();
    // Appended, so the new column's index is always the last one.
    return m_chosen.size() - 1;
}

TGridDesignModel::RemoveResult TGridDesignModel::Remove(std::size_t chosenIndex)
{
    if (chosenIndex >= m_chosen.size())
        return RemoveResult::OutOfRange;
    const TGridLayoutColumn &column = m_chosen[chosenIndex];
    // A layout row may predate the catalogue's mandatory flag: the catalogue decides as well.
    const bool mandatory = column.needField ||
                           std::any_of(m_catalogue.begin(), m_catalogue.end(), [&](const TGridDesignField &field) {
                               return field.needField && SameName(field.fieldName, column.fieldName);
                           });
    if (mandatory)
        return RemoveResult::Mandatory;
    // The erase shifts later columns up by one; their saved OrderPos follows the new positions.
    m_chosen.erase(m_chosen.begin() + static_cast<std::ptrdiff_t>(chosenIndex));
    RebuildAvailable();
    return RemoveResult::Removed;
}

std::size_t TGridDesignModel::MoveUp(std::size_t chosenIndex)
{
    // Index 0 or an out-of-range index comes back unchanged, so callers can select the returned
    // index directly.
    if (chosenIndex == 0 || chosenIndex >= m_chosen.size())
        return chosenIndex;
    std::swap(m_chosen[chosenIndex], m_chosen[chosenIndex - 1]);
    return chosenIndex - 1;
}

std::size_t TGridDesignModel::MoveDown(std::size_t chosenIndex)
{
    // The check covers both the last row and any index past the end.
    if (chosenIndex + 1 >= m_chosen.size())
        return chosenIndex;
    std::swap(m_chosen[chosenIndex], m_chosen[chosenIndex + 1]);
    return chosenIndex + 1;
}

void TGridDesignModel::SetVisible(std::size_t chosenIndex, bool visible)
{
    // Out-of-range indices are ignored.
    if (chosenIndex < m_chosen.size())
        m_chosen[chosenIndex].visible = visible;
}

void TGridDesignModel::Save(bool shared)
{
    switch (m_kind) {
    case TGridDesignKind::CommonList: {
        std::vector<GridLayoutTarget> targets = GridLayoutSaveTargets(m_context.switches, shared);
        // The server first: when it refuses, the workstation's copy has not been touched either.
        std::stable_partition(targets.begin(), targets.end(),
                              [](GridLayoutTarget target) { return target != GridLayoutTarget::Local; });
        for (GridLayoutTarget target : targets) {
            if (target == GridLayoutTarget::Local) {
                RunLocalBatch(LocalGridLayoutSaveStatements(m_gridType, m_chosen));
            } else {
                // The shared target writes the rows with an empty operator; other server targets
                // write the current operator's rows.
                const std::string owner = target == GridLayoutTarget::SharedServer ? std::string() : m_context.operatorName;
                ExecSQL(GridDesignServerSaveSql(m_gridType, owner, m_chosen));
                // The cache is refreshed after each server write, so lists reading G_Cfg_DBGrid
                // through it see the new layout.
                HostCache().Refresh("G_Cfg_DBGrid");
            }
        }
        return;
    }
    case TGridDesignKind::FrameList:
        // Frame layouts carry no operator; the switches decide where they go, and `shared` is not
        // used.
        SaveFrameGridLayout(m_gridType, m_chosen, m_context.switches);
        return;
    case TGridDesignKind::StringGrid:
        // String grids are always saved per operator, as one delete-and-insert batch.
        ExecSQL(StringGridDesignSaveSql(m_gridType, m_context.operatorName, m_chosen));
        return;
    }
}

} // namespace orva
