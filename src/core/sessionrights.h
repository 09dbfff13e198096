#pragma once

// Rights of a session record, as plain functions over the record: the module reads its host's
// session through them, and command-line tools that run on the operator's behalf read the session
// they built. The messages are the ones the screens show.

#include <cstdint>
#include <string>

namespace orva {

struct Session;

// The operator's value of a right as text: "1" for an unrestricted operator, otherwise the value
// of the first matching entry of the session's rights list, "0" when there is none.
std::string SessionRightValue(const Session &session, std::int32_t rightId);

// The name of a right group as the rights configuration shows it ("设置", "货品", …); empty for an
// unknown group number.
std::string RightGroupName(std::int32_t group);

// The refusal message for a right, worded from the session's right catalogue.
std::string RightRefusalMessage(const Session &session, std::int32_t rightId, bool isRestriction);

// "" when the session may use the right; otherwise its refusal message. For a restriction right
// the operator is refused when the value is "1"; for an ordinary right unless it is "1".
std::string RightRefusal(const Session &session, std::int32_t rightId, bool isRestriction = false);

} // namespace orva
