#pragma once

#include "warehouse/warehousematchconditionmanager.h"

#include <QDialog>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QVBoxLayout;

namespace orva {

class TWarehouseMatchConditionEditor;

// The match rule form ("匹配规则"): the rule's name, all/any switch, condition rows, priority and
// disabled switch; for a stored rule also its rule-level exceptions ("例外处理1").
class TForm_WareHouseCfgNewEdit final : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_WareHouseCfgNewEdit(QWidget *owner);
    ~TForm_WareHouseCfgNewEdit() override;

    // Inputs set before FormShow.
    long long templateId = 0;
    long long warehouseId = 0;
    int templateType = 0;
    long long billId = 0;
    bool edit = false;

    // Reads the kinds and, for a modification, the stored rule; builds the rows.
    void FormShow();
    // The BillID of the stored rule after a successful save.
    long long SavedBillID() const { return m_savedBillId; }

    TWarehouseMatchConditionManager &Manager() { return *m_manager; }

    void btnSaveClick();
    void btnCancelClick();
    void btnExtraNewClick();
    void btnExtraEditClick();
    void btnExtraDeleteClick();
    void btnExtraSelectAllClick();
    void btnExtraInvertClick();

private:
    void StoreEditors();
    void RebuildRows();
    void RowAddClick(std::size_t row);
    void RowDeleteClick(std::size_t row);
    void RowKindChange(std::size_t row, int index);
    void LoadExtras();
    void Focus(const QString &control);

    std::unique_ptr<TWarehouseMatchConditionManager> m_manager;
    std::vector<TWarehouseMatchConditionEditor *> m_editors;
    long long m_savedBillId = 0;

    QTabWidget *m_tabs = nullptr;
    QLineEdit *edtRuleName = nullptr;
    QRadioButton *rbAll = nullptr;
    QRadioButton *rbAny = nullptr;
    QWidget *pnlConditions = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QLineEdit *edtPRI = nullptr;
    QCheckBox *chkBlockUp = nullptr;
    QLabel *lblShopHint = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;
    QTreeWidget *lvExtra = nullptr;
};

} // namespace orva
