#pragma once

#include "core/sessionrights.h"

#include <cstdint>
#include <string>

namespace orva {

// The operator's value of a right as text: "1" for an unrestricted operator, otherwise the value
// of the first matching entry of the session's rights list, "0" when there is none.
std::string GetRight(std::int32_t rightId);

// Checks a right. For an ordinary right the operator is refused unless the value is "1"; for a
// restriction right (isRestriction) the operator is refused when the value is "1". When
// raiseWhenRefused is set or messageOut is given, the refusal message is built (empty when not
// refused) and stored in messageOut; with raiseWhenRefused a refusal raises OrvaError carrying it.
// The result is whether the value is "1" (always true for an unrestricted operator).
bool CheckRight(std::int32_t rightId, bool raiseWhenRefused, bool isRestriction = false,
                std::string *messageOut = nullptr);

// The refusal message for a right, worded from the host session's right catalogue.
std::string RightRefusalMessage(std::int32_t rightId, bool isRestriction);

} // namespace orva
