#pragma once

#include <string>
#include <vector>

namespace orva {

// The column headings each import kind reads, in the order its sample template ("推荐模板>>")
// shows them. The headings are the contract between a sample and its import: an import reads its
// columns by these names, so a sample filled in as given imports as it is. A heading ending in
// "*" marks a column the import requires. Empty for kind 3 (no template) and numbers outside
// the kinds.
const std::vector<std::string> &ImportKindHeadings(int kind);

} // namespace orva
