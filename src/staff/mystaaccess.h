#pragma once

// Who may run a saved statistic: the refusals the viewer and the command-line runner share, as a
// plain function over the item's state and a session record.

#include <string>

namespace orva {
struct Session;
}

namespace orva::mysta {

inline constexpr const char *kItemMissingMessage = "自定义统计项目不存在：";
inline constexpr const char *kItemBlockedMessage = "该自定义统计已禁用！";

// "" when the session's operator may run an item that is disabled (`blockUp`) or not and bound
// to `rightId` (0: no right); otherwise the refusal to show, the disabled state first.
std::string ItemRunRefusal(const Session &session, bool blockUp, long long rightId);

} // namespace orva::mysta
