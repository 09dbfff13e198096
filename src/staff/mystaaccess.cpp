#include "staff/mystaaccess.h"

#include "core/sessionrights.h"
#include "orva/session.h"

#include <cstdint>

namespace orva::mysta {

// Returns the disabled message first, then RightRefusal for a positive rightId; zero or negative
// needs no right.
std::string ItemRunRefusal(const Session &session, bool blockUp, long long rightId)
{
    if (blockUp)
        return kItemBlockedMessage;
    if (rightId > 0)
        return RightRefusal(session, static_cast<std::int32_t>(rightId));
    return {};
}

} // namespace orva::mysta
