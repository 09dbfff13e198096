#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace orva {

// "仓库匹配": templates with their warehouses, the match rules of a template and warehouse, its
// warehouse-level exceptions, goods exception deliveries and the change log.
class TForm_WareHouseCfg final : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_WareHouseCfg(QWidget *owner);
    ~TForm_WareHouseCfg() override;

    void FormShow();

    // Template tree
    void LoadTemplates();
    void tvTemplateChange();
    void btnTemplateNewClick();
    void btnTemplateEditClick();
    void btnTemplateDeleteClick();
    void btnTemplateLogClick();
    // Rules
    void LoadRules();
    void btnSearchClick();
    void btnRefreshClick();
    void btnSelectAllClick();
    void btnInvertClick();
    void btnExportClick();
    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void actBlockUpClick();
    void actEnableClick();
    void chkHideBlockUpClick();
    // Opens "匹配预览": which warehouse the stored rules pick for an order, and why.
    void btnMatchPreviewClick();
    // Warehouse-level exceptions
    void LoadExtras();
    void btnExtraNewClick();
    void btnExtraEditClick();
    void btnExtraDeleteClick();
    // Goods exception deliveries
    void LoadGoodsDelivery();
    void GoodsDeliveryEdit(bool modify);
    void btnGoodsDeliveryDeleteClick();
    void btnGoodsDeliveryImportClick();
    void btnGoodsDeliveryExportClick();
    // Log
    void LoadLog();
    void btnLogSearchClick();

    // The selected template / warehouse (0 when none).
    long long TemplateID() const;
    long long WarehouseID() const;
    int TemplateType() const;
    std::string TemplateName() const;

private:
    std::vector<std::pair<long long, std::string>> CheckedRules() const;
    void SetBlockUp(bool blockUp);
    void LoadLowerPage();
    std::string SearchClause(const std::string &keyword) const;
    void SaveSettings();
    QTreeWidgetItem *TemplateItem() const;

    std::string m_ruleSearch; // the clause of the last search
    std::string m_logSearch = "1 = 1";

    QTreeWidget *tvTemplate = nullptr;
    QTreeWidget *lvRule = nullptr;
    QComboBox *cbbSearchKind = nullptr;
    QLineEdit *edtKeyword = nullptr;
    QCheckBox *chkHideBlockUp = nullptr;
    QLabel *lblStatus = nullptr;
    QTabWidget *pcBottom = nullptr;
    QTreeWidget *lvExtra = nullptr;
    QTreeWidget *lvGoodsDelivery = nullptr;
    QTreeWidget *lvLog = nullptr;
    QComboBox *cbbLogKind = nullptr;
    QLineEdit *edtLogKeyword = nullptr;
};

// Module operation 33: the form shown modally and destroyed before returning.
void ShowWareHouseCfgModal(QWidget *owner);

} // namespace orva
