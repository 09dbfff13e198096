/*
 * Attaches a TCommonListViewPopupMenu to each added view and names each one from the shared list
 * name and its order of attachment. The menus are held through QPointer, so the destructor and
 * MenuOf cope with menus already destroyed together with their views.
 */
#include "listview/commonlistviewpopupmenucollect.h"

#include "orva/error.h"

#include <QAbstractItemView>

namespace orva {

TCommonListViewPopupMenuCollect::TCommonListViewPopupMenuCollect(std::string gridType) : m_gridType(std::move(gridType))
{
}

TCommonListViewPopupMenuCollect::~TCommonListViewPopupMenuCollect()
{
    // A menu destroyed with its view leaves a null QPointer, and deleting null does nothing.
    for (const QPointer<TCommonListViewPopupMenu> &item : m_items)
        delete item.data();
}

void TCommonListViewPopupMenuCollect::AddListViews(QAbstractItemView *view1, QAbstractItemView *view2,
                                                   QAbstractItemView *view3, QAbstractItemView *view4,
                                                   QAbstractItemView *view5, QAbstractItemView *view6,
                                                   QAbstractItemView *view7, QAbstractItemView *view8)
{
    std::vector<QAbstractItemView *> views;
    for (QAbstractItemView *view : {view1, view2, view3, view4, view5, view6, view7, view8}) {
        if (view)
            views.push_back(view);
    }
    // Checked before any view is attached, so a call that would pass eight attaches none of its
    // views. With 6 already added, a call with three views throws.
    if (m_added + static_cast<int>(views.size()) > kMaxListViews)
        throw OrvaError("表格右键菜单最多用于8个列表（" + m_gridType + "）");
    for (QAbstractItemView *view : views) {
        const int position = m_added + 1;
        const std::string name = position == 1 ? m_gridType : m_gridType + "_" + std::to_string(position);
        m_items.emplace_back(new TCommonListViewPopupMenu(view, name));
        m_added = position;
    }
}

TCommonListViewPopupMenu *TCommonListViewPopupMenuCollect::Item(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return m_items[static_cast<std::size_t>(index)].data();
}

TCommonListViewPopupMenu *TCommonListViewPopupMenuCollect::MenuOf(const QAbstractItemView *view) const
{
    for (const QPointer<TCommonListViewPopupMenu> &item : m_items) {
        if (item && item->ListView() == view)
            return item.data();
    }
    return nullptr;
}

} // namespace orva
