#pragma once

#include <string>

namespace orva {

class Dataset;

// The exception sheet (the 35 columns of the exception export) into a template. Every row is
// checked first — its place against the template's tree (by province, city and district, also
// without the suffixes "省", "市", "县", "市辖区", "省直辖行政单位", "省直辖县级行政单位"), its kind
// and values as the rule editor checks them, its company, and the combined-condition test against
// the node's rules and the sheet's other rows. Any problem refuses the whole sheet: OrvaError lists
// every bad row, "excel中第[n]行" and its message, one per line. Otherwise one batch inserts every
// rule in one statement under a per-run marker, their type-19 multi-options and log rows, and
// clears the marker. Returns the number of rules.
int ImportAreaRules(long long templateId, const Dataset &sheet, const std::string &sheetName,
                    const std::string &operatorName);

} // namespace orva
