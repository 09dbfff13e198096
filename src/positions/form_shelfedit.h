#pragma once

#include <QDialog>

#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace orva {

// "货架编辑": a shelf of an area. A new shelf saved with "确定[&O]" leaves the dialog open for the
// next one: the name is cleared, the button reads "新建[&N]" and saves the next shelf. The area
// of a stored shelf can be changed only while "ShelfCanReSetAreaID" is "1".
class TForm_ShelfEdit final : public QDialog
{
    Q_OBJECT
public:
    TForm_ShelfEdit(QWidget *owner, long long warehouseId, long long areaId, long long shelfId);

    const std::vector<long long> &SavedIDs() const { return m_saved; }

public slots:
    void btnOKClick();

protected:
    // Closing after a saved shelf counts as accepted, so that the list shows it.
    void reject() override;

private:
    long long m_shelfId = 0;
    std::vector<long long> m_saved;
    QComboBox *cbbArea = nullptr;
    QLineEdit *edtShelfName = nullptr;
    QLineEdit *edtX = nullptr;
    QLineEdit *edtY = nullptr;
    QLineEdit *edtZ = nullptr;
    QLineEdit *edtRouteWayNo = nullptr;
    QLineEdit *edtOrderPos = nullptr;
    QPushButton *btnOK = nullptr;
};

} // namespace orva
