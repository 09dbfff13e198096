#pragma once

#include "listview/commonlistviewpopupmenu.h"

#include <QPointer>

#include <string>
#include <vector>

class QAbstractItemView;

namespace orva {


// Gives up to eight plain list views of a form the right-click menu and persisted widths of
// TCommonListViewPopupMenu. The first list view added keeps its widths under the list name; the
// further ones under the list name + "_" + their position (2 to 8), so that the lists of one form
// never overwrite each other's widths. More than eight list views in all are refused. Destroying
// the collection destroys its menus (a menu whose view went first went with it).
class TCommonListViewPopupMenuCollect
{
public:
    explicit TCommonListViewPopupMenuCollect(std::string gridType);
    ~TCommonListViewPopupMenuCollect();
    TCommonListViewPopupMenuCollect(const TCommonListViewPopupMenuCollect &) = delete;
    TCommonListViewPopupMenuCollect &operator=(const TCommonListViewPopupMenuCollect &) = delete;

    // Attaches the given list views in one call (null entries are skipped) and reads their widths.
    void AddListViews(QAbstractItemView *view1, QAbstractItemView *view2 = nullptr, QAbstractItemView *view3 = nullptr,
                      QAbstractItemView *view4 = nullptr, QAbstractItemView *view5 = nullptr,
                      QAbstractItemView *view6 = nullptr, QAbstractItemView *view7 = nullptr,
                      QAbstractItemView *view8 = nullptr);

    const std::string &GridType() const { return m_gridType; }
    int Count() const { return static_cast<int>(m_items.size()); }
    TCommonListViewPopupMenu *Item(int index) const;
    // The menu attached to a view; null when the view is not in the collection.
    TCommonListViewPopupMenu *MenuOf(const QAbstractItemView *view) const;

private:
    static constexpr int kMaxListViews = 8;

    std::string m_gridType;
    int m_added = 0; // list views added so far (their positions name the further lists)
    std::vector<QPointer<TCommonListViewPopupMenu>> m_items;
};

} // namespace orva
