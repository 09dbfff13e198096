/*
 * Builds an import spec that updates a host list by name. The headings are the name column, marked
 * with "*", followed by the given columns. check refuses lines that lack the name or lack every
 * column. write packs the accepted lines into one JSON array for send and turns the reply's row
 * and msg objects into failures. The lambdas capture copies of the arguments because the returned
 * spec outlives this call.
 */
#include "import/batchimportupdate.h"

#include "orva/error.h"

namespace orva {

TImportSpec BatchImportUpdateSpec(const char *nameHeading, const char *nameField, std::vector<TBatchImportColumn> columns,
                                  std::function<BusinessReply(Json::Value rows)> send)
{
    TImportSpec spec;
    spec.headings.push_back(std::string(nameHeading) + "*");
    for (const TBatchImportColumn &column : columns)
        spec.headings.push_back(column.heading);
    const std::string nameText = nameHeading;
    spec.check = [nameText, columns](const TImportLine &line) {
        if (!line.Has(nameText))
            return TImportVerdict::Refused(nameText + "不能为空！");
        for (const TBatchImportColumn &column : columns)
            if (line.Has(column.heading))
                return TImportVerdict::Accepted();
        return TImportVerdict::Refused("没有需要更新的内容！");
    };
    const std::string nameKey = nameField;
    spec.write = [nameText, nameKey, columns, send](const std::vector<TImportPreviewLine> &accepted) {
        Json::Value rows(Json::arrayValue);
        for (const TImportPreviewLine &line : accepted) {
            Json::Value row(Json::objectValue);
            row["row"] = line.excelRow;
            // The cells follow the import's headings: the name first, then the columns.
            row[nameKey] = line.cells.at(0);
            // Cell i+1 belongs to column i, because cell 0 is the name.
            for (std::size_t i = 0; i < columns.size(); ++i)
                if (!line.cells.at(i + 1).empty())
                    row[columns[i].field] = line.cells[i + 1];
            rows.append(row);
        }
        const BusinessReply reply = send(rows);
        std::vector<TImportFailure> failures;
        // Reply entries that are not objects are ignored. A missing row becomes 0, and a missing
        // msg becomes empty.
        for (const Json::Value &failure : reply.data)
            if (failure.isObject())
                failures.push_back({failure.get("row", 0).asInt(), failure.get("msg", "").asString()});
        return failures;
    };
    return spec;
}

} // namespace orva
