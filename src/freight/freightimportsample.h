#pragma once

#include <string>

namespace orva {

// The sample workbook of the combined freight import, "sample_logistiscfree_imp.xls": the sheets
// "区域", "资费" and "补充策略" with the headings the import reads. Written in the 2007+ format
// (the workbook reader opens a file by its content, whatever its extension). Raises OrvaError.
void WriteFreightImportSample(const std::string &path);

inline constexpr const char *kFreightImportSampleName = "sample_logistiscfree_imp.xls";

// The sample beside the program ("<install>/XMLSample/<name>"), written first when it is missing;
// answers its path.
std::string FreightImportSamplePath();

} // namespace orva
