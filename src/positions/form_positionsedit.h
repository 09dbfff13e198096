#pragma once

#include "positions/positionstore.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace orva {

// "货位编辑": one position (new or stored), or several stored ones at once. A new position saved
// with "确定[&O]" leaves the dialog ready for the next one ("新建[&N]"). Opened from a list row
// that carries goods, the position gets those goods when it holds none yet. Several positions:
// only the sizes typed and the "一位多货" box (when not left half-checked) change; positions
// holding several goods keep their switch and are listed.
class TForm_PositionsEdit final : public QDialog
{
    Q_OBJECT
public:
    TForm_PositionsEdit(QWidget *owner, long long warehouseId, long long shelfId, long long positionId);
    // Batch edit of the given positions.
    TForm_PositionsEdit(QWidget *owner, long long warehouseId, std::vector<long long> positionIds);

    // The goods of the list row the form was opened from.
    void SetRowGoods(long long goodsId, long long specId);
    // A new position starting as a copy of a stored one: its shelf, sizes, order and switch, and
    // the goods of its row; the name is left to the user.
    void CopyFrom(const positions::Position &source);
    const std::vector<long long> &SavedIDs() const { return m_saved; }

public slots:
    void btnOKClick();

protected:
    void reject() override;

private:
    void Build(long long warehouseId);
    void SaveOne();
    void SaveBatch();
    long long CurrentShelf() const;

    long long m_positionId = 0;
    std::vector<long long> m_batch;
    long long m_goodsId = 0;
    long long m_specId = 0;
    std::vector<long long> m_saved;
    QLineEdit *edtPositionsName = nullptr;
    QTreeWidget *tvShelf = nullptr;
    QLineEdit *edtLength = nullptr;
    QLineEdit *edtWidth = nullptr;
    QLineEdit *edtHeight = nullptr;
    QLineEdit *edtOrderPos = nullptr;
    QCheckBox *chkMultiGoods = nullptr;
    QPushButton *btnOK = nullptr;
};

} // namespace orva
