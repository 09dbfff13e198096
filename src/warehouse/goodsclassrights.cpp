/*
 * Works out which goods classes or combination classes a rights-limited operator may see and pick.
 * Load reads the whole class tree and the operator's grants, then walks each class upwards: a
 * class is allowed when it or an ancestor is granted, and each allowed class marks itself and its
 * ancestors visible. An unrestricted operator gets an empty result without any query.
 */
#include "warehouse/goodsclassrights.h"

#include "data/dataroutines.h"
#include "session/hostrecord.h"
#include "orva/dataset.h"
#include "orva/session.h"

#include <map>
#include <vector>

namespace orva {

bool GoodsRightsRestricted()
{
    const Session &session = HostSession();
    // An operator who is not rights-limited is never restricted, so the switch is only looked up
    // otherwise, and it must read exactly "1".
    if (session.rightsLimited == 0)
        return false;
    const auto found = session.switches.find(kGoodsRightSwitch);
    return found != session.switches.end() && found->second == "1";
}

GoodsClassRights GoodsClassRights::Load(bool combination)
{
    GoodsClassRights rights;
    rights.m_restricted = GoodsRightsRestricted();
    if (!rights.m_restricted)
        return rights;

    struct ClassRow
    {
        std::string father;
        std::string newClassId;
    };
    // Class trees are small (hundreds of rows): read the tree once and walk it here.
    std::map<std::string, ClassRow> classes;
    {
        // Combination classes have no NewClassID column, so an empty one is selected and only
        // ClassID grants can apply to them.
        QueryGuard query = OpenSQL(combination ? "SELECT ClassID,FatherID,'' AS NewClassID FROM G_GoodsFit_Class"
                                               : "SELECT ClassID,FatherID,NewClassID FROM g_goods_goodsclass");
        Dataset &data = query.dataset();
        for (data.First(); !data.Eof(); data.Next())
            classes[data.FieldByName("ClassID").AsString()] = {data.FieldByName("FatherID").AsString(),
                                                               data.FieldByName("NewClassID").AsString()};
    }
    std::set<std::string> grantedIds;
    std::vector<std::string> grantedPrefixes;
    {
        QueryGuard query = OpenSQL("SELECT ClassID,NewClassID FROM g_sys_rightGoods WHERE OperatorID = " +
                                   std::to_string(HostSession().operatorId) + " AND RightType = " +
                                   (combination ? "3" : "2"));
        Dataset &data = query.dataset();
        for (data.First(); !data.Eof(); data.Next()) {
            // A grant carrying a NewClassID acts as a prefix over class codes; without one, its
            // ClassID counts only when positive.
            const std::string prefix = combination ? std::string() : data.FieldByName("NewClassID").AsString();
            if (!prefix.empty())
                grantedPrefixes.push_back(prefix);
            else if (data.FieldByName("ClassID").AsInteger() > 0)
                grantedIds.insert(data.FieldByName("ClassID").AsString());
        }
    }
    auto granted = [&](const std::string &id, const ClassRow &row) {
        if (grantedIds.count(id))
            return true;
        for (const std::string &prefix : grantedPrefixes) {
            if (row.newClassId.compare(0, prefix.size(), prefix) == 0)
                return true;
        }
        return false;
    };
    for (const auto &[id, row] : classes) {
        // The class itself or any class above it granted; the walk stops at the root or on a loop.
        bool allowed = false;
        std::string at = id;
        // The bound of size+1 steps ends the walk even if FatherID links form a cycle, and a
        // father missing from the table ends it as the root. Example: A above B above C with B
        // granted: C fails, B matches, so C is allowed.
        for (std::size_t depth = 0; depth <= classes.size(); ++depth) {
            const auto found = classes.find(at);
            if (found == classes.end())
                break;
            if (granted(at, found->second)) {
                allowed = true;
                break;
            }
            at = found->second.father;
        }
        if (!allowed)
            continue;
        rights.m_allowed.insert(id);
        at = id;
        for (std::size_t depth = 0; depth <= classes.size(); ++depth) {
            const auto found = classes.find(at);
            // Stopping at an ancestor already visible avoids rewalking a path another class has
            // marked.
            if (found == classes.end() || !rights.m_visible.insert(at).second)
                break;
            at = found->second.father;
        }
    }
    return rights;
}

} // namespace orva
