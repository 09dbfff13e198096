/*
 * Keeps two process-wide registries, one keyed by form class and one by import kind, filled by the
 * Register calls and read by the Find calls. Function-local statics create each map on first use,
 * so registrars running during static initialisation of other translation units find the maps
 * ready.
 */
#include "session/formregistry.h"

#include <map>

namespace orva {

namespace {

std::map<std::string, MenuFormCreator> &Creators()
{
    static std::map<std::string, MenuFormCreator> creators;
    return creators;
}

std::map<MenuImport, WorkbookPicker> &Pickers()
{
    static std::map<MenuImport, WorkbookPicker> pickers;
    return pickers;
}

template <typename Map, typename Key, typename Value>
Value Replace(Map &map, const Key &key, Value value)
{
    // When nothing was registered for the key, the default-constructed, empty function is
    // returned.
    Value previous;
    if (auto found = map.find(key); found != map.end()) {
        previous = std::move(found->second);
        map.erase(found);
    }
    // An empty function only removes the entry, so Find never hands out an empty creator or
    // picker.
    if (value)
        map.emplace(key, std::move(value));
    return previous;
}

} // namespace

MenuFormCreator RegisterMenuForm(const std::string &formClass, MenuFormCreator creator)
{
    return Replace(Creators(), formClass, std::move(creator));
}

const MenuFormCreator *FindMenuFormCreator(const std::string &formClass)
{
    const auto found = Creators().find(formClass);
    // The pointer refers into the map and remains valid until that key is replaced or removed,
    // since Replace erases the old node.
    return found == Creators().end() ? nullptr : &found->second;
}

WorkbookPicker RegisterWorkbookPicker(MenuImport kind, WorkbookPicker picker)
{
    return Replace(Pickers(), kind, std::move(picker));
}

const WorkbookPicker *FindWorkbookPicker(MenuImport kind)
{
    const auto found = Pickers().find(kind);
    return found == Pickers().end() ? nullptr : &found->second;
}

} // namespace orva
