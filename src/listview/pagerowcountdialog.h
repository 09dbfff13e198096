#pragma once

#include <optional>

class QWidget;

namespace orva {

// "配置页行数": asks how many rows a paged list shows per page, from 1 to the session's largest page.
// Empty when the operator cancels.
std::optional<int> AskPageRowCount(QWidget *owner, int current);

} // namespace orva
