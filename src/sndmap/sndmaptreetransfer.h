#pragma once

#include "sndmap/sndmapnode.h"

#include <string>

namespace orva {

namespace workbook {
class Workbook;
}

// A template's area configuration through workbooks. The export writes the sheets "省直辖市",
// "城市", "区县" and "例外处理"; the import reads the tree sheets back (the province sheet also
// under the name "省，直辖市"), so an export imports again.
class SndMapTreeTransfer
{
public:
    // Writes the template's tree and its exception rules; logs "导出模板:<name>". Returns the
    // number of exception rows.
    static int Export(long long templateId, const std::string &path, const std::string &operatorName);
    // Writes the exception rules of the node and of the nodes below it (the whole template when
    // node is null); logs "导出当前地域例外处理" or "导出当前模板所有例外处理".
    static int ExportRules(long long templateId, const SndMapNode *node, const std::string &path,
                           const std::string &operatorName);

    // Checks all three sheets (rows present, columns present, companies known, every city's
    // province and every district's province and city in the workbook), then replaces the
    // template's tree in one batch: a place imported again keeps its id and its rules, a new place
    // gets a new id taken inside the batch, a place the workbook drops goes with its rules.
    // Raises OrvaError listing every problem (one per line) before anything is written.
    static void Import(long long templateId, const workbook::Workbook &book, const std::string &operatorName);
};

} // namespace orva
