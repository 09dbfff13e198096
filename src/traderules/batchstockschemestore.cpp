/*
 * Stores batch stock allocation strategies: one header row in g_cfg_batchstockscheme, one row per
 * condition value in g_cfg_batchstockscheme_condition, and change texts in
 * g_cfg_BatchStockScheme_log. An edit goes through Load, ApplyTypedIds for the typed platform ids,
 * Check (with NameTaken supplying its flag), then Save. Save sends the one batch SaveSql builds:
 * an insert, or an update of only the changed header columns, then condition statements per kind,
 * then log rows from LogTexts, ending in a select of @ItemID. Columns gives both the insert and
 * the update diff the same column list. Delete and SetBlockUp also send the change and its log
 * rows as one batch.
 */
#include "traderules/batchstockschemestore.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "session/hostrecord.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/session.h"

#include <algorithm>
#include <set>

namespace orva {

namespace {

// Strips only spaces, tabs, CR and LF. All-blank text becomes "".
std::string Trimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Accepts an optional leading '-' followed by digits, at most 18 characters in all, so stoll
// cannot overflow. " 12 " gives 12; "-", "+5" and "1.5" fail. On failure value is left unchanged.
bool ParseWhole(const std::string &typed, long long &value)
{
    const std::string text = Trimmed(typed);
    const std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() <= digits || text.size() > 18 || text.find_first_not_of("0123456789", digits) != std::string::npos)
        return false;
    value = std::stoll(text);
    return true;
}

// Characters, not bytes: the ids may be typed with any characters.
std::size_t Characters(const std::string &text)
{
    // Counts bytes that are not UTF-8 continuation bytes (10xxxxxx). The 3-byte "，" therefore
    // counts as one character.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(),
                                                  [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string Name(const std::vector<std::string> &names, int index)
{
    // Any index out of range, including the unselected -1, gives "".
    return index >= 0 && index < static_cast<int>(names.size()) ? names[index] : std::string();
}

std::string Num(long long value)
{
    return std::to_string(value);
}

std::string IdList(const std::vector<long long> &ids)
{
    std::string list;
    for (long long id : ids)
        list += (list.empty() ? "" : ",") + Num(id);
    return list;
}

// Sorting and removing duplicates makes LogTexts' comparison and SaveSql's rows ignore order and
// repeats.
std::vector<BatchConditionValue> Sorted(std::vector<BatchConditionValue> values)
{
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

std::vector<BatchConditionValue> ValuesOf(const BatchStockScheme &scheme, BatchCondition kind)
{
    const auto found = scheme.conditions.find(kind);
    return found == scheme.conditions.end() ? std::vector<BatchConditionValue>() : Sorted(found->second);
}

std::string TextOf(const BatchStockScheme &scheme, BatchCondition kind)
{
    const auto found = scheme.texts.find(kind);
    return found == scheme.texts.end() ? std::string() : found->second;
}

long long Days(const BatchStockScheme &scheme)
{
    long long days = 0;
    // 0 when hold-back is off or the day text is not a whole number.
    return scheme.stopOut && ParseWhole(scheme.stopOutDay, days) ? days : 0;
}

// The table's columns of a strategy with their SQL values, in the order of the insert.
std::vector<std::pair<std::string, std::string>> Columns(const BatchStockScheme &scheme)
{
    // A pri that does not parse is written as 0. Check refuses that case before a save.
    long long pri = 0;
    ParseWhole(scheme.pri, pri);
    // The header stores only a 1/0 flag per condition kind. The values themselves go to the
    // condition table.
    auto used = [&](BatchCondition kind) { return std::string(ValuesOf(scheme, kind).empty() ? "0" : "1"); };
    // SaveSql's update pairs these entries by index with Columns(*before), so both lists must be
    // built by this one function in this one order.
    return {{"ItemName", QuotedStr(Trimmed(scheme.name))},
            {"ShopID", used(BatchCondition::Shop)},
            {"warehouseid", used(BatchCondition::Warehouse)},
            {"theCause", used(BatchCondition::Cause)},
            {"GoodsClass", used(BatchCondition::GoodsClass)},
            {"GoodsBrand", used(BatchCondition::Brand)},
            {"GoodsFlag", used(BatchCondition::GoodsFlag)},
            {"GoodsSpecList", used(BatchCondition::Goods)},
            {"ConditionsList", QuotedStr(BatchStockSchemeStore::ConditionsList(scheme))},
            {"bstopout", scheme.stopOut ? "1" : "0"},
            {"bstopoutday", Num(Days(scheme))},
            {"batchType", Num(std::max(scheme.batchType, 0))},
            {"batchorder", Num(std::max(scheme.batchOrder, 0))},
            {"remark", QuotedStr(scheme.remark)},
            {"bBlockUP", scheme.blockUp ? "1" : "0"},
            {"PRI", Num(pri)},
            {"PlatGoodsID", used(BatchCondition::PlatGoodsID)},
            {"PlatSkuID", used(BatchCondition::PlatSkuID)}};
}

std::string LogRow(const std::string &item, const std::string &operatorName, const std::string &text)
{
    // item is inserted unquoted, so it can be the "@ItemID" variable of the batch or a numeric id.
    return "(" + item + "," + QuotedStr(operatorName) + "," + QuotedStr(text) + ",NOW())";
}

std::string OperatorName()
{
    return HostSession().operatorName;
}

} // namespace

const std::vector<BatchCondition> &BatchStockSchemeStore::Kinds()
{
    // This order sets the order of ConditionsList and of the condition statements in SaveSql.
    static const std::vector<BatchCondition> kinds = {
        BatchCondition::Shop,  BatchCondition::Warehouse, BatchCondition::Cause,       BatchCondition::GoodsClass,
        BatchCondition::Brand, BatchCondition::GoodsFlag, BatchCondition::Goods,       BatchCondition::PlatGoodsID,
        BatchCondition::PlatSkuID};
    return kinds;
}

const char *BatchStockSchemeStore::KindName(BatchCondition kind)
{
    switch (kind) {
    case BatchCondition::Shop: return "店铺";
    case BatchCondition::Warehouse: return "仓库";
    case BatchCondition::Cause: return "出库方式";
    case BatchCondition::GoodsClass: return "货品分类";
    case BatchCondition::Brand: return "货品品牌";
    case BatchCondition::GoodsFlag: return "货品标记";
    case BatchCondition::Goods: return "包含货品";
    case BatchCondition::PlatGoodsID: return "平台商品ID";
    case BatchCondition::PlatSkuID: return "平台规格ID";
    }
    // Reached for a kind outside 1..9, for example a ConditionType read by Load that no case
    // covers.
    return "";
}

const char *BatchStockSchemeStore::ColumnName(BatchCondition kind)
{
    switch (kind) {
    case BatchCondition::Shop: return "ShopID";
    case BatchCondition::Warehouse: return "WarehouseId";
    case BatchCondition::Cause: return "TheCause";
    case BatchCondition::GoodsClass: return "GoodsClass";
    case BatchCondition::Brand: return "GoodsBrand";
    case BatchCondition::GoodsFlag: return "GoodsFlag";
    case BatchCondition::Goods: return "GoodsSpecList";
    case BatchCondition::PlatGoodsID: return "PlatGoodsID";
    case BatchCondition::PlatSkuID: return "PlatSkuID";
    }
    return "";
}

std::vector<std::string> BatchStockSchemeStore::BatchTypeNames()
{
    return {"入库时间", "生产日期", "到期日期", "可用库存"};
}

std::vector<std::string> BatchStockSchemeStore::BatchOrderNames()
{
    return {"从小到大", "从大到小"};
}

std::vector<std::string> BatchStockSchemeStore::CauseNames()
{
    return {"销售出库", "其他出库", "调拨出库", "采购退货"};
}

std::vector<std::string> BatchStockSchemeStore::SplitIds(const std::string &typed)
{
    std::string text = typed;
    // The replacement "," is one byte, so searching again from `at` resumes right after it.
    for (std::size_t at = text.find("，"); at != std::string::npos; at = text.find("，", at))
        text.replace(at, std::string("，").size(), ",");
    std::vector<std::string> ids;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(',', start);
        // Blank pieces are dropped and only the first occurrence of an id is kept: "a，b, ,a" gives
        // {"a","b"}.
        const std::string id = Trimmed(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (!id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return ids;
}

void BatchStockSchemeStore::ApplyTypedIds(BatchStockScheme &scheme)
{
    // Both kinds are overwritten in full. Emptying a field leaves no values, which drops the kind
    // from the scheme. Param2 is always "".
    for (const auto &[kind, typed] : {std::pair{BatchCondition::PlatGoodsID, scheme.platGoodsIds},
                                      std::pair{BatchCondition::PlatSkuID, scheme.platSkuIds}}) {
        std::vector<BatchConditionValue> values;
        for (const std::string &id : SplitIds(typed))
            values.emplace_back(id, "");
        scheme.conditions[kind] = values;
        scheme.texts[kind] = Trimmed(typed);
    }
}

std::string BatchStockSchemeStore::ConditionsList(const BatchStockScheme &scheme)
{
    std::string list;
    for (BatchCondition kind : Kinds())
        if (!ValuesOf(scheme, kind).empty())
            list += (list.empty() ? "" : ",") + std::string(KindName(kind));
    return list;
}

std::string BatchStockSchemeStore::AllotText(int batchType, int batchOrder, bool stopOut, const std::string &days)
{
    // An unselected type or order (-1) shows as an empty name.
    std::string text = "批次属性：" + Name(BatchTypeNames(), batchType) + "，排序方式：" + Name(BatchOrderNames(), batchOrder);
    if (stopOut)
        text += "，距离到期日不足" + days + "天不参与分配";
    return text;
}

// The checks run in this order and the first failure is returned with the control to focus. An
// empty problem means the scheme passed. A pri that is not a whole number also gets the "empty"
// message.
BatchStockProblem BatchStockSchemeStore::Check(const BatchStockScheme &scheme, bool nameTaken)
{
    long long number = 0;
    if (Trimmed(scheme.name).empty())
        return {"策略名称不能为空！", "edtItemName"};
    if (nameTaken)
        return {"策略名称已存在！", "edtItemName"};
    if (!ParseWhole(scheme.pri, number))
        return {"优先级不能为空！", "edtPRI"};
    bool any = false;
    for (BatchCondition kind : Kinds())
        any = any || !ValuesOf(scheme, kind).empty();
    if (!any)
        return {"请至少设置一个匹配条件！", "cbbCause"};
    if (scheme.batchType < 0)
        return {"批次属性不能为空！", "cbbBatchType"};
    if (scheme.batchOrder < 0)
        return {"排序方式不能为空！", "cbbBatchOrder"};
    // The day count must be a positive whole number; "0" or "abc" fail.
    if (scheme.stopOut && (!ParseWhole(scheme.stopOutDay, number) || number <= 0))
        return {"请填写到期日不足多少天！", "edtStopOutDay"};
    // Measures the raw typed text, separators and blanks included.
    if (Characters(scheme.platGoodsIds) > 1000)
        return {"平台商品ID长度不能超过1000！", "edtPlatGoodsID"};
    if (Characters(scheme.platSkuIds) > 1000)
        return {"平台规格ID长度不能超过1000！", "edtPlatSkuID"};
    return {};
}

bool BatchStockSchemeStore::NameTaken(const std::string &name, long long itemId)
{
    // A new strategy (itemId 0) is checked against every row. An existing one is checked against
    // all rows except itself, so keeping its own name is allowed.
    const std::string where = itemId == 0 ? "where ItemName = " + QuotedStr(Trimmed(name))
                                          : "where ItemID <> " + Num(itemId) + " and ItemName = " + QuotedStr(Trimmed(name));
    QueryGuard query = OpenSQL("select Count(*) as Count from g_cfg_batchstockscheme " + where);
    return query.dataset().FieldByName("Count").AsInteger() > 0;
}

long long BatchStockSchemeStore::ProposedPri()
{
    QueryGuard query = OpenSQL("select Max(PRI) as PRI from g_cfg_batchstockscheme");
    // An empty result gives 0.
    return query.dataset().Eof() ? 0 : query.dataset().FieldByName("PRI").AsInteger();
}

bool BatchStockSchemeStore::Load(long long itemId, BatchStockScheme &scheme)
{
    {
        // The enclosing block releases this query before the condition query opens.
        QueryGuard query = OpenSQL("select ItemID,ItemName,PRI,bBlockUP,Remark,BatchType,BatchOrder,bStopout,bStopoutDay "
                                   "from g_cfg_batchstockscheme where ItemID = " + Num(itemId));
        Dataset &ds = query.dataset();
        if (ds.Eof())
            return false;
        // The scheme is reset only once the row exists. On false it is left untouched.
        scheme = BatchStockScheme();
        scheme.itemId = itemId;
        scheme.name = ds.FieldByName("ItemName").AsString();
        scheme.pri = ds.FieldByName("PRI").AsString();
        scheme.blockUp = ds.FieldByName("bBlockUP").AsInteger() == 1;
        scheme.remark = ds.FieldByName("Remark").AsString();
        scheme.batchType = static_cast<int>(ds.FieldByName("BatchType").AsInteger());
        scheme.batchOrder = static_cast<int>(ds.FieldByName("BatchOrder").AsInteger());
        scheme.stopOut = ds.FieldByName("bStopout").AsInteger() == 1;
        // The stored day is kept only while hold-back is on, so an old value does not count as a
        // change.
        scheme.stopOutDay = scheme.stopOut ? ds.FieldByName("bStopoutDay").AsString() : std::string();
    }
    QueryGuard query = OpenSQL("select ConditionType,Param1,Param2 from g_cfg_batchstockscheme_condition where ItemID = "
                               + Num(itemId) + " order by ID");
    Dataset &ds = query.dataset();
    // The rows come in ID order. The platform ids are rejoined with "," in that order, matching
    // the typed form ApplyTypedIds splits.
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const auto kind = static_cast<BatchCondition>(ds.FieldByName("ConditionType").AsInteger());
        const std::string param1 = ds.FieldByName("Param1").AsString();
        scheme.conditions[kind].emplace_back(param1, ds.FieldByName("Param2").AsString());
        if (kind == BatchCondition::PlatGoodsID)
            scheme.platGoodsIds += (scheme.platGoodsIds.empty() ? "" : ",") + param1;
        if (kind == BatchCondition::PlatSkuID)
            scheme.platSkuIds += (scheme.platSkuIds.empty() ? "" : ",") + param1;
    }
    // Load sets texts only for the two platform kinds; the other kinds keep no text here.
    scheme.texts[BatchCondition::PlatGoodsID] = scheme.platGoodsIds;
    scheme.texts[BatchCondition::PlatSkuID] = scheme.platSkuIds;
    return true;
}

std::vector<std::string> BatchStockSchemeStore::LogTexts(const BatchStockScheme *before, const BatchStockScheme &after)
{
    if (!before)
        return {"新建策略"};
    std::vector<std::string> texts;
    // Adds "<prefix><old>>改为<<now>>" only when the two values differ.
    auto change = [&texts](const char *prefix, const std::string &old, const std::string &now) {
        if (old != now)
            texts.push_back(std::string(prefix) + old + ">改为<" + now + ">");
    };
    auto changeKind = [&](const char *prefix, BatchCondition kind) {
        // Values are compared sorted and without duplicates, so reordering logs nothing. The entry
        // shows the operator-facing texts, not the values.
        if (ValuesOf(*before, kind) != ValuesOf(after, kind))
            texts.push_back(std::string(prefix) + TextOf(*before, kind) + ">改为<" + TextOf(after, kind) + ">");
    };
    long long oldPri = 0, newPri = 0;
    ParseWhole(before->pri, oldPri);
    ParseWhole(after.pri, newPri);
    change("修改策略名称：<", Trimmed(before->name), Trimmed(after.name));
    // Compared as numbers, so changing "05" to "5" logs nothing.
    if (oldPri != newPri)
        change("修改优先级：<", Num(oldPri), Num(newPri));
    change("修改停用：<", before->blockUp ? "停用" : "启用", after.blockUp ? "停用" : "启用");
    changeKind("修改仓库：<", BatchCondition::Warehouse);
    changeKind("修改店铺：<", BatchCondition::Shop);
    changeKind("修改货品品牌：<", BatchCondition::Brand);
    changeKind("货品标记：<", BatchCondition::GoodsFlag);
    changeKind("出库方式：<", BatchCondition::Cause);
    changeKind("修改货品分类：<", BatchCondition::GoodsClass);
    changeKind("修改包含货品：<", BatchCondition::Goods);
    changeKind("修改平台商品ID：<", BatchCondition::PlatGoodsID);
    changeKind("修改平台规格ID：<", BatchCondition::PlatSkuID);
    change("修改批次属性：<", Name(BatchTypeNames(), before->batchType), Name(BatchTypeNames(), after.batchType));
    change("修改排序方式：<", Name(BatchOrderNames(), before->batchOrder), Name(BatchOrderNames(), after.batchOrder));
    change("修改距离到日期：<", before->stopOut ? "启用" : "停用", after.stopOut ? "启用" : "停用");
    // Days is 0 while hold-back is off, so turning it off also logs the drop from n days to 0.
    if (Days(*before) != Days(after))
        change("修改不足天数：<", Num(Days(*before)), Num(Days(after)));
    return texts;
}

std::string BatchStockSchemeStore::SaveSql(const BatchStockScheme *before, const BatchStockScheme &after,
                                           const std::string &operatorName)
{
    const auto columns = Columns(after);
    std::string sql;
    if (!before) {
        std::string names, values;
        for (const auto &[name, value] : columns) {
            names += (names.empty() ? "" : ",") + name;
            values += (values.empty() ? "" : ",") + value;
        }
        // LAST_INSERT_ID right after the insert gives the condition and log rows of this batch
        // their ItemID.
        sql = "INSERT INTO g_cfg_batchstockscheme (" + names + ") VALUES (" + values + ");SET @ItemID = LAST_INSERT_ID();";
    } else {
        const auto old = Columns(*before);
        std::string changed;
        // Only columns whose SQL value changed are updated. With none changed no Update is sent,
        // but @ItemID is still set for the statements that follow.
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i].second != old[i].second)
                changed += (changed.empty() ? "" : ",") + columns[i].first + " = " + columns[i].second;
        if (!changed.empty())
            sql = "Update g_cfg_batchstockscheme set " + changed + " where ItemID = " + Num(before->itemId) + ";";
        sql += "SET @ItemID = " + Num(before->itemId) + ";";
    }
    for (BatchCondition kind : Kinds()) {
        const std::string type = Num(static_cast<int>(kind));
        const std::vector<BatchConditionValue> values = ValuesOf(after, kind);
        // For an edit, a kind left with no values loses all its condition rows. For a new strategy
        // there is nothing to remove.
        if (values.empty()) {
            if (before)
                sql += "delete from g_cfg_batchstockscheme_condition where ItemID = @ItemID and ConditionType = " + type + ";";
            continue;
        }
        // Kept values are matched on both parameters: a goods item is kept per specification.
        std::string kept, rows;
        for (const auto &[param1, param2] : values) {
            const std::string pair = "(" + QuotedStr(param1) + "," + QuotedStr(param2) + ")";
            kept += (kept.empty() ? "" : ",") + pair;
            rows += std::string(rows.empty() ? "" : ",") + "(@ItemID," + type + "," + QuotedStr(param1) + "," + QuotedStr(param2) + ")";
        }
        if (before)
            sql += "delete from g_cfg_batchstockscheme_condition where (Param1,Param2) not in (" + kept
                   + ") and ItemID = @ItemID and ConditionType = " + type + ";";
        sql += "INSERT IGNORE INTO g_cfg_batchstockscheme_condition(ItemID,ConditionType,Param1,Param2)VALUES " + rows + ";";
    }
    std::string logs;
    for (const std::string &text : LogTexts(before, after))
        logs += (logs.empty() ? "" : ",") + LogRow("@ItemID", operatorName, text);
    if (!logs.empty())
        sql += "INSERT INTO g_cfg_BatchStockScheme_log(ItemID,Operator,LogDetail,LogTime)VALUES " + logs + ";";
    // The last result row carries the ItemID that Save reads.
    return sql + "select @ItemID as ItemID";
}

long long BatchStockSchemeStore::Save(const BatchStockScheme *before, const BatchStockScheme &after)
{
    QueryGuard query = OpenSQL(SaveSql(before, after, OperatorName()));
    return query.dataset().FieldByName("ItemID").AsInteger();
}

std::string BatchStockSchemeStore::DeleteSql(const std::vector<long long> &itemIds, const std::string &operatorName)
{
    const std::string ids = IdList(itemIds);
    std::string logs;
    for (long long id : itemIds)
        logs += (logs.empty() ? "" : ",") + LogRow(Num(id), operatorName, "删除批次策略");
    // Removes the condition rows, then the headers, then adds one "删除批次策略" log row per id. Delete
    // runs it only for a non-empty list.
    return "delete from g_cfg_batchstockscheme_condition where ItemID in (" + ids
           + ");delete from g_cfg_batchstockscheme where itemID in (" + ids
           + ");INSERT INTO g_cfg_BatchStockScheme_log(ItemID,Operator,LogDetail,LogTime)VALUES " + logs;
}

void BatchStockSchemeStore::Delete(const std::vector<long long> &itemIds)
{
    if (!itemIds.empty())
        ExecSQL(DeleteSql(itemIds, OperatorName()));
}

void BatchStockSchemeStore::SetBlockUp(const std::vector<long long> &itemIds, bool blockUp)
{
    if (itemIds.empty())
        return;
    std::string logs;
    for (long long id : itemIds)
        logs += (logs.empty() ? "" : ",") + LogRow(Num(id), OperatorName(), blockUp ? "停用" : "启用");
    // Writes the flag for all the ids and one "停用" or "启用" log row per id in a single batch.
    ExecSQL("update g_cfg_batchstockscheme set bBlockUp = " + std::string(blockUp ? "1" : "0") + " where ItemID in ("
            + IdList(itemIds) + ");INSERT INTO g_cfg_BatchStockScheme_log(ItemID,Operator,LogDetail,LogTime)VALUES " + logs);
}

std::string BatchStockSchemeStore::ListSql(bool byName, const std::string &keyword)
{
    // Without byName every strategy is listed.
    const std::string condition = byName ? "ItemName like " + QuotedLikeContaining(keyword) : std::string("1=1");
    // Rebuilds ConditionsList and AllotText in SQL. ELT(BatchType+1, …) maps the 0-based type, so
    // 2 gives "到期日期". An out-of-range value becomes '' through IFNULL, as Name does.
    return "select CONCAT_WS(',',if(ShopID=1,'店铺',NULL),if(WareHouseID=1,'仓库',NULL),if(TheCause=1,'出库方式',NULL), "
           "if(GoodsClass=1,'货品分类',NULL),if(GoodsBrand=1,'货品品牌',NULL),if(GoodsFlag=1,'货品标记',NULL), "
           "if(GoodsSpecList=1,'包含货品',NULL),if(PlatGoodsID=1,'平台商品ID',NULL),if(PlatSkuID=1,'平台规格ID',NULL)) as "
           "ConditionsList,ItemName,bBlockUP, PRI,Remark,ItemID, BatchType,BatchOrder,bStopout,BstopoutDay,"
           "if(bBlockUP=1,'√','') as BlockUpText,CONCAT('批次属性：',IFNULL(ELT(BatchType+1,'入库时间','生产日期','到期日期',"
           "'可用库存'),''),'，排序方式：',IFNULL(ELT(BatchOrder+1,'从小到大','从大到小'),''),if(bStopout=1,CONCAT('，距离到期日不足',"
           "bStopoutDay,'天不参与分配'),'')) as AllotText from g_cfg_batchstockscheme where " + condition + " order by ItemID desc";
}

std::string BatchStockSchemeStore::LogSql(long long itemId)
{
    // Newest first. RecID orders entries that share a LogTime.
    return "select LogTime,LogDetail,Operator from g_cfg_BatchStockScheme_log where ItemID = " + Num(itemId)
           + " order by LogTime desc, RecID desc";
}

} // namespace orva
