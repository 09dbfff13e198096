/*
 * Answers right checks for a session. It looks up a right's value in the session's list, names a
 * right's group, and builds the refusal message that points to where the right is configured.
 * RightRefusal ties these together: it returns an empty string when the action is allowed and the
 * message otherwise. A session whose rightsLimited is 0 bypasses both lists.
 */
#include "core/sessionrights.h"

#include "orva/session.h"

#include <algorithm>

namespace orva {

std::string SessionRightValue(const Session &session, std::int32_t rightId)
{
    // With limits off, every right reads as "1".
    if (session.rightsLimited == 0)
        return "1";
    // The first entry with a matching id wins; a right absent from the list reads "0".
    const auto found = std::find_if(session.rights.begin(), session.rights.end(),
                                    [rightId](const auto &entry) { return entry.first == rightId; });
    return found == session.rights.end() ? "0" : std::to_string(found->second);
}

// Group numbers not listed, such as 15 to 19, give an empty name, which RightRefusalMessage treats
// as no group.
std::string RightGroupName(std::int32_t group)
{
    switch (group) {
    case 1: return "设置";
    case 2: return "货品";
    case 3: return "采购";
    case 4: return "销售";
    case 5: return "库存";
    case 6: return "CRM";
    case 7: return "账款财务";
    case 8: return "售后";
    case 9: return "办公";
    case 10: return "统计";
    case 11: return "其它";
    case 12: return "生产";
    case 13: return "消息";
    case 14: return "门店";
    case 20: return "API";
    case 21: return "分销";
    default: return {};
    }
}

std::string RightRefusalMessage(const Session &session, std::int32_t rightId, bool isRestriction)
{
    const auto &catalogue = session.rightCatalogue;
    const auto found = std::find_if(catalogue.begin(), catalogue.end(),
                                    [rightId](const RightDescription &d) { return d.rightId == rightId; });
    std::string name;
    std::string path;
    if (found != catalogue.end()) {
        name = found->name;
        path = RightGroupName(found->group);
        // The group name and catalogue path are joined as "group-path"; when only one of them is
        // present, it is used alone.
        if (!found->path.empty())
            path = path.empty() ? found->path : path + "-" + found->path;
    }
    // A right the catalogue does not describe is still refused with a usable message: it is named
    // by its number and placed under the "other" group, where the rights editor lists stray ones.
    if (name.empty())
        name = "权限" + std::to_string(rightId);
    if (path.empty())
        path = RightGroupName(11);

    // Both messages embed the right's name and the path built above, and keep their trailing
    // blanks.
    if (isRestriction)
        return "您被限制【" + name + "】的操作权限，可向管理员申请到“维护-权限配置-" + path + "”中去除该限制。    ";
    return "您无【" + name + "】的操作权限，可向管理员申请到“维护-权限配置-" + path + "”中开通此权限。    ";
}

std::string RightRefusal(const Session &session, std::int32_t rightId, bool isRestriction)
{
    // This early return is needed for restrictions too: otherwise the "1" that SessionRightValue
    // gives an unlimited session would refuse every restricted action.
    if (session.rightsLimited == 0)
        return {};
    const std::string value = SessionRightValue(session, rightId);
    // For a restriction, "1" means blocked. For an ordinary right, any value other than "1", such
    // as "0" or "2", refuses.
    const bool refused = isRestriction ? value == "1" : value != "1";
    return refused ? RightRefusalMessage(session, rightId, isRestriction) : std::string();
}

} // namespace orva
