#pragma once

#include "listview/listviewexport.h"

#include <string>
#include <vector>

class QWidget;

namespace orva {

// The four exports of the freight screen.
enum class FeeExportKind { Fees, FeesWithExtra, ExtraCurrentArea, ExtraAllAreas };

struct FeeExportPlan {
    std::string name;    // the default file name
    std::string sql;     // the rows
    std::vector<ExportColumn> columns;
    std::string logText; // the template log line written after a successful export
};

// The rows and columns of an export of a template's domestic or foreign areas (areaId for the
// current-area export).
FeeExportPlan FeeExportPlanFor(FeeExportKind kind, long long templateId, bool foreign, long long areaId);

// A weight or fee column as plain text ("1000", "0.5").
std::string FeeNumberSql(const std::string &column);

// Runs the export through the common export and writes its log line; the rows written, or -1.
long long RunFeeExport(QWidget *owner, const FeeExportPlan &plan);

} // namespace orva
