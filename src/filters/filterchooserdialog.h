#pragma once

#include "filters/filtercatalogue.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace orva {

// The two-list chooser of filter items both designers share: " 备选条件 " (double-click adds) and
// " 已选条件 " (double-click removes), "添加->", "<-移除", "上移", "下移", "确定[&O]", "取消[&C]".
// An item whose settings say "needfilter" = "1" cannot be removed.
class TFilterChooserDialog : public QDialog
{
    Q_OBJECT
public:
    // The cells of a row for the given columns.
    using RowCells = std::function<QStringList(const TFilterCatalogueItem &, const QString &shownName)>;

    TFilterChooserDialog(QWidget *owner, const QStringList &columns, RowCells cells);

    // Fills both lists; available items already chosen (by name) are left out of " 备选条件 ".
    void SetItems(const std::vector<TFilterCatalogueItem> &available, const std::vector<TFilterCatalogueItem> &chosen);
    // The chosen items, top to bottom.
    std::vector<TFilterCatalogueItem> ChosenItems() const;

    void btnAddClick();
    void btnRemoveClick();
    void btnUpClick();
    void btnDownClick();
    virtual void btnOKClick();

protected:
    // The name shown for an item (a caption found for it, else its name).
    virtual std::string ShownName(const TFilterCatalogueItem &item) const { return item.filterName; }

private:
    QTreeWidgetItem *NewRow(QTreeWidget *list, const TFilterCatalogueItem &item);
    void Move(int step);

    QStringList m_columns;
    RowCells m_cells;
    std::vector<TFilterCatalogueItem> m_items; // every row's item, by the index kept in the row
    QTreeWidget *lvAlternate = nullptr;
    QTreeWidget *lvActive = nullptr;
};

} // namespace orva
