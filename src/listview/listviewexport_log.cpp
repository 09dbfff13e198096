// The sensitive-export log: which record tables are searched for the exported keys and which log
// table each writes to, per kind of list.
#include "listview/listviewexport.h"

#include "core/sqlquote.h"
#include "orva/error.h"

#include <charconv>
#include <set>

namespace orva {

// Maps each kind to its key field, the record tables searched for the keys and the log table each
// of them writes to at the same index, the detail column and the two detail texts; for example
// Returns searches G_SellBack_List and G_SellBack_List_his and logs into G_SellBack_Log and
// G_SellBack_Log_his respectively.
ExportLogTarget ExportLogTargetFor(TExportLogKind kind)
{
    switch (kind) {
    case TExportLogKind::None:
        return {};
    case TExportLogKind::Orders:
        return {"TradeID",
                {"g_trade_TradeList", "g_trade_TradeList_arc", "g_trade_TradeList_his"},
                {"g_trade_log", "g_trade_log_arc", "g_trade_log_his"},
                "LogDetail", "密文：导出订单", "明文：导出订单"};
    case TExportLogKind::OriginalOrders:
        return {"BillID",
                {"g_api_TradeList", "g_api_TradeList_arc", "g_api_TradeList_his"},
                {"g_api_tradelog", "g_api_tradelog_arc", "g_api_tradelog_his"},
                "Remark", "密文：导出原始单", "明文：导出原始单"};
    case TExportLogKind::DeletedOrders:
        return {"TradeID", {"g_trade_deletetrade"}, {"g_trade_deletelog"}, "LogDetail", "密文：导出订单", "明文：导出订单"};
    case TExportLogKind::Quotations:
        return {"Billid", {"G_Trade_BargainList"}, {"g_bargain_log"}, "LogDetail", "密文：导出报价单", "明文：导出报价单"};
    case TExportLogKind::DeliveryBills:
        return {"DeliveryID", {"g_trade_deliverylist"}, {"g_trade_deliverlog"}, "LogDetail", "密文：导出送仓单",
                "明文：导出送仓单"};
    case TExportLogKind::Returns:
        return {"TradeID", {"G_SellBack_List", "G_SellBack_List_his"}, {"G_SellBack_Log", "G_SellBack_Log_his"},
                "LogDetail", "密文：导出退换单", "明文：导出退换单"};
    case TExportLogKind::Staff:
        return {"StaffID", {"g_cfg_stafflist"}, {"g_cfg_stafflist_log"}, "LogDetail", "密文：导出员工目录",
                "明文：导出员工目录"};
    }
    // Reached only for a value outside the named kinds; the empty target then makes
    // ExportLogStatements return no statements.
    return {};
}

std::vector<std::string> ExportLogStatements(TExportLogKind kind, bool plain, const std::string &operatorName,
                                             const std::vector<std::string> &keys)
{
    const ExportLogTarget target = ExportLogTargetFor(kind);
    // The None kind or an empty key list yields no statements, so nothing is written to any log.
    if (target.tables.empty() || keys.empty())
        return {};
    // The keys come from the exported rows: each is parsed as a number before it goes into SQL,
    // and a record exported on several rows is logged once.
    std::set<long long> seen;
    std::string list;
    for (const std::string &key : keys) {
        long long value = 0;
        const char *begin = key.data();
        const char *end = key.data() + key.size();
        const auto [stop, ec] = std::from_chars(begin, end, value);
        // from_chars takes an optional leading minus but no plus sign or spaces, so "+12" or " 12"
        // raise here, "12a" raises because stop stops short of end, and a value too large for long
        // long raises through ec.
        if (key.empty() || ec != std::errc() || stop != end)
            throw OrvaError("导出记录的" + target.keyField + "不是数字：" + key);
        // The list is built from the parsed value, not the key text: keys "7", "007", "7" give the
        // list "7".
        if (!seen.insert(value).second)
            continue;
        if (!list.empty())
            list += ",";
        list += std::to_string(value);
    }
    const std::string detail = QuotedStr(plain ? target.plainText : target.maskedText);
    const std::string op = QuotedStr(operatorName);
    std::vector<std::string> statements;
    // One statement per searched table, relying on logTables matching tables index for index; as
    // an insert-select it logs only the keys found in that table, so a key present in no searched
    // table leaves no log row.
    for (std::size_t i = 0; i < target.tables.size(); ++i)
        statements.push_back("insert into " + target.logTables[i] + "(" + target.keyField + ",Operator," +
                             target.detailField + ",LogTime)  select " + target.keyField + "," + op + "," + detail +
                             ",now() from " + target.tables[i] + " where " + target.keyField + " in( " + list + ")");
    return statements;
}

} // namespace orva
