#pragma once

#include "positions/stocklistqueries.h"

#include <QDialog>

#include <vector>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace orva {

class TFrameListView;

// "货位目录": the active warehouses with their areas ("(停用)" when disabled) and shelves on the
// left, the positions under the chosen node on the right ("货位目录", check boxes). Areas, shelves
// and positions are created, edited (several checked positions at once) and deleted here;
// "批量生成货位" generates positions on a shelf, "导入" reads them from a workbook (kind 1).
class TForm_StockList final : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_StockList(QWidget *owner);
    ~TForm_StockList() override;

    void FormShow();
    TFrameListView &List() const { return *lvPositions; }
    // Selects the tree node of the kind and id (false when there is none).
    bool SelectNode(positions::StockNodeKind kind, long long id);

public slots:
    void btnSearchClick();
    void btnNewAreaClick();
    void btnEditAreaClick();
    void btnDeleteAreaClick();
    void btnNewShelfClick();
    void btnEditShelfClick();
    void btnDeleteShelfClick();
    void btnNewPositionClick();
    void btnCopyPositionClick();
    void btnEditPositionClick();
    void btnDeletePositionClick();
    void btnAutoClick();
    void btnImportClick();
    void btnExportClick();

private:
    void LoadTree();
    void Query();
    long long CurrentWarehouse() const;
    long long CurrentOf(positions::StockNodeKind kind) const; // the area/shelf of the chosen node, 0 when none
    std::vector<long long> ChosenPositions() const;           // checked, else the selected row
    template <typename Action> void Guarded(Action action);

    QTreeWidget *tvStock = nullptr;
    QLineEdit *edtSearch = nullptr;
    TFrameListView *lvPositions = nullptr;
};

} // namespace orva
