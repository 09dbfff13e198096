/*
 * Builds the display rows of the supply-sync list tabs and queues one row for another push.
 * ReadSyncRows opens the tab's select. ShowSyncRows walks the read rows and turns each into a
 * display row with status text, message and a disabled mark. For every row it also records the
 * identifiers KeyOf pulls out and the disabled flag, so keys[RowNo] and disabled[RowNo] describe
 * display row RowNo. QueueSync takes such a key and flag and runs the tab's reset statement. The
 * read column names differ by tab, and ReadFieldsOf supplies them for the shown status, message
 * and disabled columns.
 */
#include "supplysync/supplysyncstore.h"

#include "data/dataroutines.h"
#include "orva/error.h"

#include <array>

namespace orva::supplysync {

namespace {

// Display-only field names: ShowSyncRows fills these columns from the tab's read columns. The
// comparison goes through string_view, so it matches on content.
const char *const kStatus = "SyncStatus";
const char *const kMessage = "SyncMsg";

// The status, message and disabled columns of the read rows of each tab.
struct ReadFields
{
    const char *status;
    const char *message;
    const char *blockUp; // null when the tab has none
};

// The warehouse and logistics selects carry a disabled flag, the goods and combination selects
// don't, and the two map tabs use other status and message names. The throw after the switch is
// reached only for a value outside the enum.
ReadFields ReadFieldsOf(SyncTab tab)
{
    switch (tab) {
    case SyncTab::Warehouse:
    case SyncTab::Logistic: return {"sync_status", "sync_msg", "bblockup"};
    case SyncTab::Goods:
    case SyncTab::Fit: return {"sync_status", "sync_msg", nullptr};
    case SyncTab::GoodsMap:
    case SyncTab::FitMap: return {"data_sync_status", "msg", nullptr};
    }
    throw OrvaError("未知的同步类型");
}

// A field missing from the read select gives "", so a tab without a column shows a blank cell
// instead of failing.
std::string Text(const Dataset &rows, const char *field)
{
    const int index = rows.FieldIndex(field);
    return index < 0 ? std::string() : rows.FieldAt(index).AsString();
}

// A whole number of the current row; 0 for an empty or non-numeric cell (an object of a left
// join that no longer exists).
long long Number(const Dataset &rows, const char *field)
{
    const std::string text = Text(rows, field);
    // Rejects "12a" or "" with 0. Text that passes the character check can still make stoll throw:
    // "-" alone, or more digits than a long long holds. That also yields 0.
    if (text.empty() || text.find_first_not_of("-0123456789") != std::string::npos)
        return 0;
    try {
        return std::stoll(text);
    } catch (const std::exception &) {
        return 0;
    }
}

// Only the identifiers SyncRowKey documents for the tab are filled. The rest stay 0, which
// QueueSync reads as a missing identifier.
SyncRowKey KeyOf(SyncTab tab, const Dataset &rows)
{
    SyncRowKey key;
    switch (tab) {
    case SyncTab::Warehouse: key.objectId = Number(rows, "warehouseid"); break;
    case SyncTab::Logistic: key.objectId = Number(rows, "logisticid"); break;
    case SyncTab::Goods:
        key.goodsId = Number(rows, "goods_id");
        key.specId = Number(rows, "spec_id");
        break;
    case SyncTab::Fit: key.goodsId = Number(rows, "goods_id"); break;
    case SyncTab::GoodsMap:
        key.goodsId = Number(rows, "goodsid");
        key.specId = Number(rows, "specid");
        break;
    case SyncTab::FitMap: key.goodsId = Number(rows, "goodsid"); break;
    }
    return key;
}

} // namespace

const std::vector<SyncColumn> &SyncColumns(SyncTab tab)
{
    // One column list per SyncTab in enum order: Warehouse is index 0 and FitMap is index 5. The
    // cast below depends on that order.
    static const std::array<std::vector<SyncColumn>, kSyncTabCount> columns{{
        {{"warehouseid", "奥瓦仓库编码", 100}, {"warehousename", "奥瓦仓库名称", 180}, {kStatus, "同步状态", 90},
         {kMessage, "同步消息", 280}, {"BlockUp", "停用状态", 70}},
        {{"logisticid", "奥瓦物流编码", 100}, {"name", "奥瓦物流名称", 180}, {kStatus, "同步状态", 90},
         {kMessage, "同步消息", 280}, {"BlockUp", "停用状态", 70}},
        {{"GoodsNO", "货品编号", 120}, {"GoodsName", "货品名称", 180}, {"SpecName", "规格", 100},
         {"barcode", "条码", 130}, {kStatus, "同步状态", 90}, {kMessage, "同步消息", 240}},
        {{"goods_id", "系统编码", 90}, {"GoodsNO", "组合装编号", 120}, {"GoodsName", "组合装名称", 180},
         {kStatus, "同步状态", 90}, {kMessage, "同步消息", 240}},
        {{"GoodsNO", "货品编号", 120}, {"GoodsName", "货品名称", 180}, {"SpecName", "规格", 100},
         {"Numiid", "平台商品ID", 130}, {"skuid", "SkuID", 130}, {kStatus, "同步状态", 90}, {kMessage, "同步消息", 220}},
        {{"Numiid", "平台商品ID", 130}, {"GoodsNO", "组合装编号", 120}, {"GoodsName", "组合装名称", 180},
         {kStatus, "同步状态", 90}, {kMessage, "同步消息", 240}},
    }};
    return columns[static_cast<std::size_t>(tab)];
}

QueryGuard ReadSyncRows(const SyncListQuery &query)
{
    return OpenSQL(SyncListSql(query));
}

SyncRows ShowSyncRows(SyncTab tab, Dataset &read)
{
    const std::vector<SyncColumn> &columns = SyncColumns(tab);
    // RowNo comes first. Its value is the index into keys and disabled.
    std::vector<Dataset::Column> fields{{"RowNo"}};
    for (const SyncColumn &column : columns)
        fields.push_back({column.field});
    SyncRows shown{Dataset(fields), {}, {}};
    const ReadFields readFields = ReadFieldsOf(tab);
    shown.keys.reserve(static_cast<std::size_t>(read.RecordCount()));
    for (read.First(); !read.Eof(); read.Next()) {
        // An empty or non-numeric bblockup cell counts as 0, meaning enabled. Tabs without the
        // column are never disabled.
        const bool disabled = readFields.blockUp && Number(read, readFields.blockUp) != 0;
        Dataset::Row row;
        row.reserve(fields.size());
        // Numbered before the key is pushed, so the first row gets "0", the second "1", and so on.
        row.emplace_back(std::to_string(shown.keys.size()));
        for (const SyncColumn &column : columns) {
            const std::string_view field = column.field;
            if (field == kStatus) {
                const std::string code = Text(read, readFields.status);
                // An empty status cell, for example from a left-joined row that is missing, stays
                // blank instead of showing the text of code 0.
                row.emplace_back(code.empty() ? std::string() : SyncStatusText(Number(read, readFields.status)));
            } else if (field == kMessage) {
                row.emplace_back(Text(read, readFields.message));
            } else if (field == "BlockUp") {
                row.emplace_back(disabled ? "√" : "");
            } else {
                row.emplace_back(Text(read, column.field));
            }
        }
        // These three appends run together for each row, which keeps display, keys and disabled
        // the same length.
        shown.display.AppendRow(std::move(row));
        shown.keys.push_back(KeyOf(tab, read));
        shown.disabled.push_back(disabled);
    }
    return shown;
}

std::string DisabledRefusal(SyncTab tab)
{
    if (tab == SyncTab::Warehouse)
        return "当前仓库已停用，请先到仓库目录启用该仓库！";
    if (tab == SyncTab::Logistic)
        return "当前物流已停用，请先到合作物流公司启用该物流！";
    return std::string();
}

bool QueueSync(SyncTab tab, long long shopId, const SyncRowKey &key, bool disabled)
{
    // Only warehouse and logistics have a refusal text, so the disabled flag of any other tab is
    // ignored.
    if (disabled && !DisabledRefusal(tab).empty())
        throw OrvaError(DisabledRefusal(tab));
    // Warehouse and logistics need objectId > 0, the other tabs goodsId > 0. specId is not
    // checked.
    const bool hasIds = (tab == SyncTab::Warehouse || tab == SyncTab::Logistic) ? key.objectId > 0 : key.goodsId > 0;
    if (!hasIds || shopId <= 0)
        return false;
    ExecSQL(SyncResetSql(tab, shopId, key));
    return true;
}

} // namespace orva::supplysync
