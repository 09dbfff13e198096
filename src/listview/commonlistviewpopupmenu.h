#pragma once

#include <QObject>
#include <QPersistentModelIndex>

#include <string>

class QAbstractItemView;
class QAction;
class QHeaderView;
class QMenu;
class QPoint;

namespace orva {

// The right-click menu of one plain list view ("复制当前内容", "保存表格布局") and its persisted
// column widths. The widths of a list are kept by column index: on this workstation in DBGrid
// (FieldName holds the index) when the local setting "DBGridCfgLocalSave" is "1", else on the
// server in G_Cfg_Grid through the server function PostGridColSize. The widths are read and applied
// when the menu is attached. The view is not owned; the menu is a child of the view.
class TCommonListViewPopupMenu final : public QObject
{
    Q_OBJECT

public:
    TCommonListViewPopupMenu(QAbstractItemView *view, const std::string &gridType);

    const std::string &GridType() const { return m_gridType; }
    QAbstractItemView *ListView() const { return m_view; }
    QMenu *Menu() const { return m_menu; }

    // Reads the stored widths of the list and applies them by column index.
    void LoadWidths();
    // Writes the current width of every column, then tells the user "表格布局已保存！".
    void SaveWidths();

    // The local setting that keeps the widths on this workstation ("1") instead of on the server.
    static bool WidthsKeptLocally();
    // The header that carries the columns of a tree, tree-widget or table view; null for others.
    static QHeaderView *ColumnHeader(QAbstractItemView *view);

public slots:
    void CopyCurrentClick();
    void SaveLayoutClick();

private:
    void ShowMenu(const QPoint &position);

    QAbstractItemView *m_view;
    std::string m_gridType;
    QMenu *m_menu = nullptr;
    QAction *m_copyAction = nullptr;
    QAction *m_saveAction = nullptr;
    QPersistentModelIndex m_clicked; // the cell under the mouse when the menu opened
};

} // namespace orva
