#pragma once

#include <set>
#include <string>

namespace orva {

// The session switch that puts a rights-limited operator under goods rights: such an operator
// sees only the goods classes and combination classes granted in g_sys_rightGoods. An
// unrestricted operator (Session::rightsLimited = 0) sees every class whatever the switch says.
inline constexpr const char *kGoodsRightSwitch = "GoodsRightLimited";

// Whether the session's operator works under goods rights.
bool GoodsRightsRestricted();

// Which classes of one class tree the operator may see and choose. A granted class brings its
// subclasses; the classes above a granted one are shown (so that it can be reached in the tree)
// but cannot be chosen.
class GoodsClassRights
{
public:
    // Reads the grants of the session's operator for goods classes (combination = false,
    // RightType 2) or combination classes (combination = true, RightType 3).
    static GoodsClassRights Load(bool combination);

    bool Restricted() const { return m_restricted; }
    bool Visible(const std::string &classId) const { return !m_restricted || m_visible.count(classId) > 0; }
    bool Selectable(const std::string &classId) const { return !m_restricted || m_allowed.count(classId) > 0; }

private:
    bool m_restricted = false;
    std::set<std::string> m_allowed; // granted classes and their subclasses
    std::set<std::string> m_visible; // the above plus their ancestors
};

} // namespace orva
