#pragma once

#include "warehouse/warehousegoodsselection.h"

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class QTreeWidget;

namespace orva {

// The exception form: redirects a matched order to another warehouse. At warehouse level
// ("仓库匹配例外处理", g_cfg_warehouseruleextra) or at rule level ("匹配规则例外处理",
// g_cfg_new_warehouserule_extra with the rule's BillID).
class TForm_WarehouseRuleNewEdit final : public QDialog
{
    Q_OBJECT
public:
    enum class Level { Warehouse, Rule };
    TForm_WarehouseRuleNewEdit(QWidget *owner, Level level);

    // Inputs set before FormShow.
    long long templateId = 0;
    long long warehouseId = 0;
    long long billId = 0; // rule level
    long long recId = 0;  // the exception being modified; 0 for a new one

    void FormShow();
    long long SavedRecID() const { return m_savedRecId; }

    void btnOKClick();
    void btnCancelClick();
    void cbbExtraTypeChange(int index);
    void btnGoodsSelectClick();
    void btnTipClick();

    static const std::vector<std::string> &ExtraTypeNames();

private:
    std::string Table() const;
    std::string GoodsTable() const;
    std::optional<std::string> Check(long long &newWarehouseId, long long &pri);
    std::string HintInfo() const;
    void ShowGoods();

    Level m_level;
    long long m_savedRecId = 0;
    std::vector<WarehouseGoods> m_goods;

    QComboBox *cbbExtraType = nullptr;
    QStackedWidget *m_pages = nullptr;
    QCheckBox *chkAllowChange = nullptr;
    QToolButton *btnTip = nullptr;
    QLineEdit *edtWeightBegin = nullptr;
    QLineEdit *edtWeightEnd = nullptr;
    QTreeWidget *lvGoods = nullptr;
    QComboBox *cbbClass = nullptr;
    QComboBox *cbbBrand = nullptr;
    QComboBox *cbbFlag = nullptr;
    QComboBox *cbbNewWarehouse = nullptr;
    QLineEdit *edtRemark = nullptr;
    QLineEdit *edtPRI = nullptr;
    QCheckBox *chkGroup = nullptr;
};

} // namespace orva
