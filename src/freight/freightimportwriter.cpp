/*
 * Builds the SQL text that writes a checked import plan and runs it through the given FreightSql.
 * Write first gives the new areas ids from one block and sets aside the rows whose area got none.
 * It then tries SetBatch as a single exec. If that throws, it clears the connection's working
 * list, inserts each new area, runs FeeStatements or ExtraStatements row by row, and ends with
 * LogStatements, which logs from the working list and then clears it. Fee and extra statements
 * look up plan.areas by their area index, so area ids must be assigned before any statement is
 * built.
 */
#include "freight/freightimportwriter.h"

#include "core/sqlquote.h"
#include "freight/freightimportsql.h"
#include "freight/freightimportvalues.h"
#include "orva/error.h"

namespace orva {

namespace {

// Every price and weight goes into SQL through FreightImportValues::Sql, so the batch and the
// row-by-row statements write numbers in one form.
std::string Num(double value)
{
    return FreightImportValues::Sql(value);
}

// Without a period, both begin and end become SQL NULL. Otherwise, begin selects which end is
// quoted.
std::string PeriodEnd(const OptionalFeePeriod &period, bool begin)
{
    if (!period)
        return "NULL";
    return QuotedStr(begin ? period->begin : period->end);
}

// One working-list row per rule written, keyed by the connection. Param1 is the area id as quoted
// text. Param2 is the rule number, either a literal id or the unquoted LAST_INSERT_ID() expression
// that the server evaluates. Param3 is the kind: '1' updated, '0' new fee, '2' new supplementary
// rule. LogStatements reads these back.
std::string Record(long long areaId, const std::string &recId, const char *kind)
{
    return "insert into client_globalbillidlist(ClientID,Param1,Param2,Param3) values(CONNECTION_ID()," +
           QuotedStr(std::to_string(areaId)) + "," + recId + "," + QuotedStr(kind) + ");";
}

} // namespace

// Deletes only this connection's rows of the shared list, so clients importing at the same time
// keep their lists apart.
const char *FreightImportWriter::ClearWorkingList()
{
    return "delete from client_globalbillidlist where clientID = CONNECTION_ID();";
}

// An area with a country is written as a foreign area with Country only; any other as a domestic
// one with Province and byName. areaId must already be set by Write.
std::string FreightImportWriter::AreaInsert(long long templateId, const PlannedArea &area)
{
    const std::string id = std::to_string(area.areaId);
    if (!area.country.empty())
        return "insert into G_Cfg_LogisticFeeArea( AreaID,Country,LogFTmplID) values(" + id + "," +
               QuotedStr(area.country) + "," + std::to_string(templateId) + ");";
    return "insert into G_Cfg_LogisticFeeArea( AreaID,Province,byName,LogFTmplID) values(" + id + "," +
           QuotedStr(area.province) + "," + QuotedStr(area.byName) + "," + std::to_string(templateId) + ");";
}

// fee.area is an index into plan.areas, not an id. An update changes only the prices and weights
// of the stored rule; its company, weight range and period stay as stored.
std::string FreightImportWriter::FeeStatements(const FreightImportPlan &plan, const PlannedFee &fee)
{
    const long long areaId = plan.areas[static_cast<std::size_t>(fee.area)].areaId;
    // updateRecId 0 marks a new rule. A new rule's insert and its Record share one text, so
    // LAST_INSERT_ID() is read on the same connection right after that insert.
    if (fee.updateRecId != 0) {
        const std::string recId = std::to_string(fee.updateRecId);
        return "update G_Cfg_LogisticFee set Fee=" + Num(fee.fee) + ",Fee2=" + Num(fee.fee2) + ",Weight1=" +
               Num(fee.weight1) + ",Weight2=" + Num(fee.weight2) + " where RecID=" + recId + ";" +
               Record(areaId, recId, "1");
    }
    return "insert into G_Cfg_LogisticFee(AreaID,Fee,Fee2,Weight1,Weight2,LogisticID,BeginWeight,EndWeight,begintime,"
           "endtime) values(" +
           std::to_string(areaId) + "," + Num(fee.fee) + "," + Num(fee.fee2) + "," + Num(fee.weight1) + "," +
           Num(fee.weight2) + "," + std::to_string(fee.logisticId) + "," + std::to_string(fee.beginWeight) + "," +
           std::to_string(fee.endWeight) + "," + PeriodEnd(fee.period, true) + "," + PeriodEnd(fee.period, false) +
           ");" + Record(areaId, "LAST_INSERT_ID()", "0");
}

// Supplementary rules are only ever inserted, and are recorded as kind '2'.
std::string FreightImportWriter::ExtraStatements(const FreightImportPlan &plan, const PlannedExtra &extra)
{
    const long long areaId = plan.areas[static_cast<std::size_t>(extra.area)].areaId;
    return "insert into G_Cfg_LogisticFeeExtra(AreaID,Fee,Weight1,Weight2,LogisticID,begintime,endtime) values(" +
           std::to_string(areaId) + "," + Num(extra.fee) + "," + Num(extra.weight1) + "," + Num(extra.weight2) + "," +
           std::to_string(extra.logisticId) + "," + PeriodEnd(extra.period, true) + "," +
           PeriodEnd(extra.period, false) + ");" + Record(areaId, "LAST_INSERT_ID()", "2");
}

namespace {

// The session-temporary staging table for updated fee rules. It is dropped before creation and
// again at the end, so a leftover from an earlier failed batch on the same connection does not
// block the next one.
const char kUpdateStage[] = "tmp_freightimport_update";

// The log text of a rule from its kind ('1' updated fee rule, '0' new fee rule, '2' new
// supplementary rule) and number.
std::string LogDetailSql(const FreightImportLogTexts &texts, const std::string &kind, const std::string &recId)
{
    // kind is spliced in as SQL: a quoted literal or a column such as Param3, so the CASE is
    // chosen per row. Kind '0' falls to both ELSEs. Example: kind '1' with RecID 42 gives
    // feeUpdated, 42, feeUpdatedEnd.
    return "CONCAT(CASE " + kind + " WHEN '1' THEN " + QuotedStr(texts.feeUpdated) + " WHEN '2' THEN " +
           QuotedStr(texts.extraInserted) + " ELSE " + QuotedStr(texts.feeInserted) + " END," + recId + ",CASE " + kind +
           " WHEN '1' THEN " + QuotedStr(texts.feeUpdatedEnd) + " ELSE " + QuotedStr(texts.insertedEnd) + " END)";
}

} // namespace

// Parts are added only when they have rows, so an empty plan yields just the locking reads and the
// creation and drop of the staging table.
std::string FreightImportWriter::SetBatch(long long templateId, const FreightImportPlan &plan,
                                          const std::vector<const PlannedArea *> &areas,
                                          const std::vector<const PlannedFee *> &fees,
                                          const std::vector<const PlannedExtra *> &extras,
                                          const std::string &operatorName, const FreightImportLogTexts &texts)
{
    // The rules written are told apart by their numbers: the locking reads of the last numbers
    // keep other writers out of the tables' ends until the batch commits, so every number after
    // them is one of this batch's new rules.
    std::string batch = "SELECT IFNULL(MAX(RecID),0) INTO @freight_import_fee_before FROM G_Cfg_LogisticFee FOR UPDATE;"
                        "SELECT IFNULL(MAX(RecID),0) INTO @freight_import_extra_before FROM G_Cfg_LogisticFeeExtra "
                        "FOR UPDATE;";
    // The staged columns hold four decimals, as many as Num can write.
    batch += std::string("DROP TEMPORARY TABLE IF EXISTS ") + kUpdateStage + ";CREATE TEMPORARY TABLE " + kUpdateStage +
             " (RecID INT NOT NULL, AreaID INT NOT NULL, Weight1 DECIMAL(18,4) NOT NULL, Fee DECIMAL(18,4) NOT NULL,"
             " Weight2 DECIMAL(18,4) NOT NULL, Fee2 DECIMAL(18,4) NOT NULL, PRIMARY KEY (RecID));";
    if (!areas.empty()) {
        // All new areas go in one multi-row insert that lists Province, byName and Country
        // together, so the unused fields are written as quoted empty text; AreaInsert leaves them
        // out instead.
        batch += "insert into G_Cfg_LogisticFeeArea( AreaID,Province,byName,Country,LogFTmplID) values";
        for (std::size_t i = 0; i < areas.size(); ++i)
            batch += std::string(i ? "," : "") + "(" + std::to_string(areas[i]->areaId) + "," +
                     QuotedStr(areas[i]->province) + "," + QuotedStr(areas[i]->byName) + "," +
                     QuotedStr(areas[i]->country) + "," + std::to_string(templateId) + ")";
        batch += ";";
    }
    std::string updates, inserts;
    for (const PlannedFee *fee : fees) {
        // Each planned fee lands in exactly one list: updates, keyed by the stored RecID, or
        // inserts. The comma is added only before the second entry onward.
        const std::string areaId = std::to_string(plan.areas[static_cast<std::size_t>(fee->area)].areaId);
        if (fee->updateRecId) {
            updates += std::string(updates.empty() ? "" : ",") + "(" + std::to_string(fee->updateRecId) + "," + areaId +
                       "," + Num(fee->weight1) + "," + Num(fee->fee) + "," + Num(fee->weight2) + "," + Num(fee->fee2) + ")";
        } else {
            inserts += std::string(inserts.empty() ? "" : ",") + "(" + areaId + "," + Num(fee->fee) + "," +
                       Num(fee->fee2) + "," + Num(fee->weight1) + "," + Num(fee->weight2) + "," +
                       std::to_string(fee->logisticId) + "," + std::to_string(fee->beginWeight) + "," +
                       std::to_string(fee->endWeight) + "," + PeriodEnd(fee->period, true) + "," +
                       PeriodEnd(fee->period, false) + ")";
        }
    }
    if (!updates.empty()) {
        // Stored rules found by their key take the new prices, by their number only.
        batch += std::string("INSERT INTO ") + kUpdateStage + "(RecID,AreaID,Weight1,Fee,Weight2,Fee2) VALUES " + updates +
                 ";UPDATE " + kUpdateStage +
                 " t STRAIGHT_JOIN G_Cfg_LogisticFee f ON f.RecID = t.RecID SET f.Fee=t.Fee,f.Fee2=t.Fee2,"
                 "f.Weight1=t.Weight1,f.Weight2=t.Weight2;";
    }
    // The new fee rules get numbers above @freight_import_fee_before, which the new-rule log below
    // selects by.
    if (!inserts.empty())
        batch += "insert into G_Cfg_LogisticFee(AreaID,Fee,Fee2,Weight1,Weight2,LogisticID,BeginWeight,EndWeight,begintime,"
                 "endtime) values" + inserts + ";";
    if (!extras.empty()) {
        batch += "insert into G_Cfg_LogisticFeeExtra(AreaID,Fee,Weight1,Weight2,LogisticID,begintime,endtime) values";
        for (std::size_t i = 0; i < extras.size(); ++i) {
            const PlannedExtra &extra = *extras[i];
            batch += std::string(i ? "," : "") + "(" +
                     std::to_string(plan.areas[static_cast<std::size_t>(extra.area)].areaId) + "," + Num(extra.fee) + "," +
                     Num(extra.weight1) + "," + Num(extra.weight2) + "," + std::to_string(extra.logisticId) + "," +
                     PeriodEnd(extra.period, true) + "," + PeriodEnd(extra.period, false) + ")";
        }
        batch += ";";
    }
    // One log row per rule written: the updated ones, then the new fee and supplementary rules,
    // each in the order of their numbers.
    const std::string log = "insert into g_cfg_logisticfee_log(ID,LogType,Operator,LogDetail,LogTime) select AreaID,1," +
                            QuotedStr(operatorName) + ",";
    // Updated rules are logged from the staging table, so exactly the staged RecIDs are logged, in
    // order.
    if (!updates.empty())
        batch += log + LogDetailSql(texts, "'1'", "RecID") + ",now() from " + kUpdateStage + " order by RecID;";
    // This relies on the locking read at the start: every RecID above the saved maximum is one of
    // this batch's inserts.
    if (!inserts.empty())
        batch += log + LogDetailSql(texts, "'0'", "RecID") +
                 ",now() from G_Cfg_LogisticFee where RecID > @freight_import_fee_before order by RecID;";
    if (!extras.empty())
        batch += log + LogDetailSql(texts, "'2'", "RecID") +
                 ",now() from G_Cfg_LogisticFeeExtra where RecID > @freight_import_extra_before order by RecID;";
    // Drops the staging table here so the connection does not keep it after a successful batch.
    batch += std::string("DROP TEMPORARY TABLE IF EXISTS ") + kUpdateStage + ";";
    return batch;
}

std::string FreightImportWriter::LogStatements(const std::string &operatorName, const FreightImportLogTexts &texts)
{
    return "insert into g_cfg_logisticfee_log(ID,LogType,Operator,LogDetail,LogTime) select Param1,1," +
           QuotedStr(operatorName) + "," + LogDetailSql(texts, "Param3", "Param2") +
           ",now() from client_globalbillidlist where ClientID = CONNECTION_ID() order by Param1+0,Param2+0;" +
           ClearWorkingList();
}

// plan is non-const because the new area ids are stored into it. A repeated Write on the same plan
// therefore reuses them.
FreightImportWriteResult FreightImportWriter::Write(const FreightSql &sql, long long templateId, FreightImportPlan &plan,
                                                    const std::string &operatorName, const FreightImportLogTexts &texts)
{
    FreightImportWriteResult result;
    // Every area starts ready; only fresh areas whose block of ids could not be had are marked
    // unready.
    std::vector<bool> areaReady(plan.areas.size(), true);
    std::vector<std::size_t> fresh;
    // Only new areas still without an id get one.
    for (std::size_t i = 0; i < plan.areas.size(); ++i)
        if (plan.areas[i].isNew && plan.areas[i].areaId == 0)
            fresh.push_back(i);
    if (!fresh.empty()) {
        // One block of keys for every new area.
        try {
            // newIds answers the first id of the block, and the ids are handed out consecutively
            // in the order of fresh. Example: three fresh areas and a first id of 500 give 500,
            // 501 and 502.
            long long id = sql.newIds("G_Cfg_LogisticFeeArea", "AreaID", static_cast<int>(fresh.size()));
            for (std::size_t index : fresh)
                plan.areas[index].areaId = id++;
        } catch (const std::exception &) {
            for (std::size_t index : fresh)
                areaReady[index] = false;
        }
    }
    const auto ready = [&](int area) { return areaReady[static_cast<std::size_t>(area)]; };
    for (const PlannedFee &fee : plan.fees)
        if (!ready(fee.area))
            result.areaIdFailedRows.push_back(fee.row);
    for (const PlannedExtra &extra : plan.extras)
        if (!ready(extra.area))
            result.areaIdFailedRows.push_back(extra.row);

    // One batch for everything: the rows staged in temporary tables by one statement each, then
    // written, numbered, recorded in the working list and logged by a few set statements.
    std::vector<const PlannedFee *> fees;
    std::vector<const PlannedExtra *> extras;
    for (const PlannedFee &fee : plan.fees)
        if (ready(fee.area))
            fees.push_back(&fee);
    for (const PlannedExtra &extra : plan.extras)
        if (ready(extra.area))
            extras.push_back(&extra);
    // Only new, ready areas are inserted; existing areas are referred to by their id alone.
    std::vector<const PlannedArea *> areas;
    for (std::size_t i = 0; i < plan.areas.size(); ++i)
        if (plan.areas[i].isNew && areaReady[i])
            areas.push_back(&plan.areas[i]);
    try {
        sql.exec(SetBatch(templateId, plan, areas, fees, extras, operatorName, texts));
        // The counts are set only when the batch exec returns, and then equal the rows passed in.
        result.fees = static_cast<int>(fees.size());
        result.extras = static_cast<int>(extras.size());
        return result;
    } catch (const std::exception &) {
        // Row by row below, so that the failing rows are named and the rest written.
    }

    // The fallback starts from an empty working list, so LogStatements logs only the rows written
    // here. Unlike the per-row statements, an exception from this exec or from LogStatements is
    // not caught and leaves Write.
    sql.exec(ClearWorkingList());
    // The copy keeps unready areas false; areas whose insert fails are added below.
    std::vector<bool> areaWritten = areaReady;
    for (std::size_t i = 0; i < plan.areas.size(); ++i) {
        if (!plan.areas[i].isNew || !areaReady[i])
            continue;
        try {
            sql.exec(AreaInsert(templateId, plan.areas[i]));
        } catch (const std::exception &) {
            areaWritten[i] = false;
        }
    }
    // Rows of an unready area are skipped, because they are already in areaIdFailedRows. Rows of
    // an area whose insert failed count as failed without running, so no row is reported twice.
    const auto writeRow = [&](int area, int row, const std::string &statements, int &count, std::vector<int> &failed) {
        if (!ready(area))
            return; // reported with the rows whose new area got no id
        try {
            if (!areaWritten[static_cast<std::size_t>(area)])
                throw OrvaError("area not written");
            sql.exec(statements);
            ++count;
        } catch (const std::exception &) {
            failed.push_back(row);
        }
    };
    // result.fees and result.extras are still 0 here, because the batch path did not set them, so
    // they count only the rows written by this fallback.
    for (const PlannedFee &fee : plan.fees)
        writeRow(fee.area, fee.row, FeeStatements(plan, fee), result.fees, result.failedFeeRows);
    for (const PlannedExtra &extra : plan.extras)
        writeRow(extra.area, extra.row, ExtraStatements(plan, extra), result.extras, result.failedExtraRows);
    // Logs every recorded rule by area and then by number, and clears the working list in the same
    // text.
    sql.exec(LogStatements(operatorName, texts));
    return result;
}

} // namespace orva
