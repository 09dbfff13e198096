/*
 * Builds and runs the freight-fee exports. FeeExportPlanFor puts together, for one export kind and
 * one side of a template (foreign areas or domestic ones), the list of columns (field name plus
 * caption) and one SQL statement whose aliases match those field names. RunFeeExport opens that
 * statement and feeds its rows to ExportListView through a cell callback. That callback finds each
 * cell by the column's field name, so the columns and the SQL aliases must be kept in step. When
 * the export reports rows written, a log line is added.
 */
#include "freight/feeexport.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "freight/feetemplatestore.h"
#include "orva/dataset.h"

namespace orva {

// The database strips trailing zeros and then a trailing dot. For example, "1000.0000" becomes
// "1000." and then "1000", and "0.5000" becomes "0.5". The zero trim stops at the dot, so the
// zeros of the integer part are kept. The column text is spliced into the SQL as given.
std::string FeeNumberSql(const std::string &column)
{
    return "TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM " + column + "))";
}

namespace {

// Foreign areas are identified by Country, domestic ones by Province and byName. Head, the select
// lists and the ORDER BY in FeeExportPlanFor all use this same split.
std::string Place(bool foreign)
{
    return foreign ? "Country" : "Province,byName";
}

// These leading columns must line up with the first columns of FeeRowsSql and ExtraRowsSql,
// because cells are read by these field names.
std::vector<ExportColumn> Head(bool foreign)
{
    std::vector<ExportColumn> columns = {{"RecID", "策略编号"}, {"LogisticName", "物流公司"}};
    if (foreign)
        columns.push_back({"Country", "国家"});
    else
        columns.insert(columns.end(), {{"Province", "州省"}, {"byName", "市县"}});
    return columns;
}

// The side of a row is decided by Country: foreign rows have a non-empty Country, domestic rows
// have an empty one. The template id is spliced as a plain number.
std::string Where(long long templateId, bool foreign)
{
    return " where LogFTmplID = " + std::to_string(templateId) + (foreign ? " and Country <> ''" : " and Country = ''");
}

// withExtraColumn adds an empty ExtraFee column. This gives the fee rows the same column count and
// order as ExtraRowsSql(…, true), so the two can be joined with UNION ALL.
std::string FeeRowsSql(long long templateId, bool foreign, bool withExtraColumn)
{
    return "select RecID,LogisticName," + Place(foreign) + "," + FeeNumberSql("BeginWeight") + " AS BeginWeight," +
           FeeNumberSql("EndWeight") + " AS EndWeight," + FeeNumberSql("Weight1") + " AS Weight1," + FeeNumberSql("Fee") +
           " AS Fee," + FeeNumberSql("Weight2") + " AS Weight2," + FeeNumberSql("Fee2") + " AS Fee2," +
           (withExtraColumn ? "'' AS ExtraFee," : "") + "CONCAT(begintime,'~',endtime) AS TimeRange from V_LogisticFeeCfg" +
           Where(templateId, foreign);
}

// Supplementary rules keep their weight range in Weight1/Weight2, which are aliased here as
// BeginWeight/EndWeight. With asFeeRows, the fee columns are padded with '' and the fee goes under
// ExtraFee. The result is RecID, LogisticName, place, BeginWeight, EndWeight, Weight1, Fee,
// Weight2, Fee2, ExtraFee, TimeRange, the same order as FeeRowsSql(…, true). Without asFeeRows,
// the fee is returned as Fee alone.
std::string ExtraRowsSql(const std::string &where, bool foreign, bool asFeeRows)
{
    const std::string head = "select RecID,LogisticName," + Place(foreign) + "," + FeeNumberSql("Weight1") +
                             " AS BeginWeight," + FeeNumberSql("Weight2") + " AS EndWeight,";
    const std::string fee = FeeNumberSql("Fee");
    return head + (asFeeRows ? "'' AS Weight1,'' AS Fee,'' AS Weight2,'' AS Fee2," + fee + " AS ExtraFee,"
                             : fee + " AS Fee,") +
           "CONCAT(begintime,'~',endtime) AS TimeRange from v_logisticfeeextracfg" + where;
}

} // namespace

FeeExportPlan FeeExportPlanFor(FeeExportKind kind, long long templateId, bool foreign, long long areaId)
{
    FeeExportPlan plan;
    plan.columns = Head(foreign);
    // The weight range columns come right after the place columns in every kind, matching the
    // select lists.
    const std::vector<ExportColumn> range = {{"BeginWeight", "起始重量"}, {"EndWeight", "结束重量"}};
    plan.columns.insert(plan.columns.end(), range.begin(), range.end());
    switch (kind) {
    case FeeExportKind::Fees:
    case FeeExportKind::FeesWithExtra: {
        const bool extra = kind == FeeExportKind::FeesWithExtra;
        plan.columns.insert(plan.columns.end(),
                            {{"Weight1", "首重"}, {"Fee", "首重邮资"}, {"Weight2", "续重"}, {"Fee2", "续重邮资"}});
        if (extra)
            plan.columns.push_back({"ExtraFee", "邮资"});
        plan.columns.push_back({"TimeRange", "生效时间段"});
        plan.sql = FeeRowsSql(templateId, foreign, extra);
        // The supplementary rows of the same template and side are appended with UNION ALL. The
        // where text is shared with the fee rows, so both halves cover the same areas.
        if (extra)
            plan.sql += " union all " + ExtraRowsSql(Where(templateId, foreign), foreign, true);
        // The union is wrapped in a derived table so that one ORDER BY sorts the whole result.
        // Rows of one area then stay together, ordered by RecID.
        plan.sql = "select * from (" + plan.sql + ") r order by " + (foreign ? "Country" : "Province,byName") + ",RecID";
        plan.name = extra ? "物流资费（包含补充策略）" : "物流资费";
        plan.logText = extra ? "导出资费策略-包含补充策略" : "导出资费策略";
        break;
    }
    case FeeExportKind::ExtraCurrentArea:
    case FeeExportKind::ExtraAllAreas: {
        const bool current = kind == FeeExportKind::ExtraCurrentArea;
        plan.columns.insert(plan.columns.end(), {{"Fee", "邮资"}, {"TimeRange", "生效时间段"}});
        // The current-area export filters only on AreaID. templateId and foreign then affect only
        // the place columns and the sort.
        const std::string where = current ? " where AreaID = " + std::to_string(areaId) : Where(templateId, foreign);
        plan.sql = ExtraRowsSql(where, foreign, false) + " order by " + (foreign ? "Country" : "Province,byName") + ",RecID";
        plan.name = "补充策略";
        plan.logText = current ? "导出补充策略（当前区域）" : "导出补充策略（所有区域）";
        break;
    }
    }
    return plan;
}

long long RunFeeExport(QWidget *owner, const FeeExportPlan &plan)
{
    // The QueryGuard keeps the dataset open until this function returns. The cell callback relies
    // on that, because it holds rows and plan by reference.
    QueryGuard query = OpenSQL(plan.sql);
    Dataset &rows = query.dataset();
    ExportRequest request;
    request.owner = owner;
    request.info.exportName = plan.name;
    request.columns = plan.columns;
    request.shownRowCount = rows.RecordCount();
    request.allRowsShown = true;
    // For each cell, the callback moves the cursor to the row and then reads the field named by
    // plan.columns[column]. The column index passed in must therefore index plan.columns.
    request.shownCell = [&rows, &plan](int row, int column) {
        rows.MoveTo(row);
        return rows.FieldByName(plan.columns[static_cast<std::size_t>(column)].fieldName).AsString();
    };
    const long long written = ExportListView(request);
    // A negative result means nothing was written, so no log line is added.
    if (written >= 0)
        ExecSQL(FeeLogSql(0, 0, QuotedStr(plan.logText)));
    return written;
}

} // namespace orva
