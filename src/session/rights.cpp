/*
 * Answers right questions about the host's session by passing HostSession() to the session-rights
 * routines. HostSession() raises OrvaError if InitModuleDLL has not supplied a session yet.
 */
#include "session/rights.h"

#include "session/hostrecord.h"
#include "orva/error.h"
#include "orva/session.h"

namespace orva {

std::string GetRight(std::int32_t rightId)
{
    return SessionRightValue(HostSession(), rightId);
}

std::string RightRefusalMessage(std::int32_t rightId, bool isRestriction)
{
    return RightRefusalMessage(HostSession(), rightId, isRestriction);
}

bool CheckRight(std::int32_t rightId, bool raiseWhenRefused, bool isRestriction, std::string *messageOut)
{
    // The message is cleared first, so an operator with rightsLimited 0 returns true with an empty
    // message.
    if (messageOut)
        messageOut->clear();
    const Session &session = HostSession();
    if (session.rightsLimited == 0)
        return true;

    if (raiseWhenRefused || messageOut) {
        const std::string message = RightRefusal(session, rightId, isRestriction);
        if (messageOut)
            *messageOut = message;
        if (raiseWhenRefused && !message.empty())
            throw OrvaError(message);
    }
    return SessionRightValue(session, rightId) == "1";
}

} // namespace orva
