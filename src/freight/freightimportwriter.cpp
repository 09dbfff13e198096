#include "freight/freightimportwriter.h"

#include "core/sqlquote.h"
#include "freight/freightimportsql.h"
#include "freight/freightimportvalues.h"
#include "orva/error.h"

namespace orva {

namespace {

std::string Num(double value)
{
    return FreightImportValues::Sql(value);
}

std::string PeriodEnd(const OptionalFeePeriod &period, bool begin)
{
    if (!period)
        return "NULL";
    return QuotedStr(begin ? period->begin : period->end);
}

std::string Record(long long areaId, const std::string &recId, const char *kind)
{
    return "insert into client_globalbillidlist(ClientID,Param1,Param2,Param3) values(CONNECTION_ID()," +
           QuotedStr(std::to_string(areaId)) + "," + recId + "," + QuotedStr(kind) + ");";
}

} // namespace

const char *FreightImportWriter::ClearWorkingList()
{
    return "delete from client_globalbillidlist where clientID = CONNECTION_ID();";
}

std::string FreightImportWriter::AreaInsert(long long templateId, const PlannedArea &area)
{
    const std::string id = std::to_string(area.areaId);
    if (!area.country.empty())
        return "insert into G_Cfg_LogisticFeeArea( AreaID,Country,LogFTmplID) values(" + id + "," +
               QuotedStr(area.country) + "," + std::to_string(templateId) + ");";
    return "insert into G_Cfg_LogisticFeeArea( AreaID,Province,byName,LogFTmplID) values(" + id + "," +
           QuotedStr(area.province) + "," + QuotedStr(area.byName) + "," + std::to_string(templateId) + ");";
}

std::string FreightImportWriter::FeeStatements(const FreightImportPlan &plan, const PlannedFee &fee)
{
    const long long areaId = plan.areas[static_cast<std::size_t>(fee.area)].areaId;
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

std::string FreightImportWriter::ExtraStatements(const FreightImportPlan &plan, const PlannedExtra &extra)
{
    const long long areaId = plan.areas[static_cast<std::size_t>(extra.area)].areaId;
    return "insert into G_Cfg_LogisticFeeExtra(AreaID,Fee,Weight1,Weight2,LogisticID,begintime,endtime) values(" +
           std::to_string(areaId) + "," + Num(extra.fee) + "," + Num(extra.weight1) + "," + Num(extra.weight2) + "," +
           std::to_string(extra.logisticId) + "," + PeriodEnd(extra.period, true) + "," +
           PeriodEnd(extra.period, false) + ");" + Record(areaId, "LAST_INSERT_ID()", "2");
}

std::string FreightImportWriter::LogStatements(const std::string &operatorName, const FreightImportLogTexts &texts)
{
    return "insert into g_cfg_logisticfee_log(ID,LogType,Operator,LogDetail,LogTime) select Param1,1," +
           QuotedStr(operatorName) + ",CONCAT(CASE Param3 WHEN '1' THEN " + QuotedStr(texts.feeUpdated) +
           " WHEN '2' THEN " + QuotedStr(texts.extraInserted) + " ELSE " + QuotedStr(texts.feeInserted) +
           " END,Param2,CASE Param3 WHEN '1' THEN " + QuotedStr(texts.feeUpdatedEnd) + " ELSE " +
           QuotedStr(texts.insertedEnd) +
           " END),now() from client_globalbillidlist where ClientID = CONNECTION_ID() order by Param1+0,Param2+0;" +
           ClearWorkingList();
}

FreightImportWriteResult FreightImportWriter::Write(const FreightSql &sql, long long templateId, FreightImportPlan &plan,
                                                    const std::string &operatorName, const FreightImportLogTexts &texts)
{
    FreightImportWriteResult result;
    std::vector<bool> areaReady(plan.areas.size(), true);
    for (std::size_t i = 0; i < plan.areas.size(); ++i) {
        PlannedArea &area = plan.areas[i];
        if (!area.isNew || area.areaId != 0)
            continue;
        try {
            area.areaId = sql.newId("G_Cfg_LogisticFeeArea", "AreaID");
        } catch (const std::exception &) {
            areaReady[i] = false;
        }
    }
    const auto ready = [&](int area) { return areaReady[static_cast<std::size_t>(area)]; };
    for (const PlannedFee &fee : plan.fees)
        if (!ready(fee.area))
            result.areaIdFailedRows.push_back(fee.row);
    for (const PlannedExtra &extra : plan.extras)
        if (!ready(extra.area))
            result.areaIdFailedRows.push_back(extra.row);

    // One batch for everything.
    std::string batch = ClearWorkingList();
    for (std::size_t i = 0; i < plan.areas.size(); ++i)
        if (plan.areas[i].isNew && areaReady[i])
            batch += AreaInsert(templateId, plan.areas[i]);
    int fees = 0, extras = 0;
    for (const PlannedFee &fee : plan.fees)
        if (ready(fee.area)) {
            batch += FeeStatements(plan, fee);
            ++fees;
        }
    for (const PlannedExtra &extra : plan.extras)
        if (ready(extra.area)) {
            batch += ExtraStatements(plan, extra);
            ++extras;
        }
    batch += LogStatements(operatorName, texts);
    try {
        sql.exec(batch);
        result.fees = fees;
        result.extras = extras;
        return result;
    } catch (const std::exception &) {
        // Row by row below, so that the failing rows are named and the rest written.
    }

    sql.exec(ClearWorkingList());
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
    for (const PlannedFee &fee : plan.fees)
        writeRow(fee.area, fee.row, FeeStatements(plan, fee), result.fees, result.failedFeeRows);
    for (const PlannedExtra &extra : plan.extras)
        writeRow(extra.area, extra.row, ExtraStatements(plan, extra), result.extras, result.failedExtraRows);
    sql.exec(LogStatements(operatorName, texts));
    return result;
}

} // namespace orva
