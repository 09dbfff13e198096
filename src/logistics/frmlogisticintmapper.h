#pragma once

#include "logistics/logisticintmapperstore.h"

#include <QDialog>
#include <QPointer>

#include <map>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabBar;
class QVBoxLayout;

namespace orva {

class TLogisticIntManager;
class TQmAdvancedKeyComboBoxEx;

// "物流接口设置": which interface plug-ins each enabled partner company's waybills go through, per
// shop category. Left the companies (filtered by name as typed), right one tab per assigned
// interface with its shop categories and its own configuration form docked below, the library's
// version and help link. "保存" writes the changed companies' assignments and handle-log rows in
// one batch, has each loaded interface save its form for the company and tells the notification
// plug-in about g_cfg_sys and g_cfg_logisticintmapper.
class TfrmLogisticIntMapper final : public QDialog
{
    Q_OBJECT
public:
    // manager: the interface libraries to use (the module's own when null).
    explicit TfrmLogisticIntMapper(QWidget *owner, TLogisticIntManager *manager = nullptr);
    ~TfrmLogisticIntMapper() override;

    // Set by the opener before the form is shown: NoFocus leaves the list unselected,
    // FocusLogisticID names the company to select (0: the SF company, see LogisticIntFocusCompany).
    bool NoFocus = false;
    long long FocusLogisticID = 0;

    // The one-shot timer after showing: loads the data, then focuses a company unless told not to.
    void tmrFormShowTimer();
    // Reads the categories, the catalogue, the assignments and the companies.
    void LoadData();
    // Selects the company as a click would and then its tab "菜鸟统一模板" (any case).
    void FocusCompany(long long logisticId);

    void edtSearchChange();
    void lbxLogisticListClick();
    void pgcIntNavChange();
    void cbbShopTypeChange();
    void btnAddIntClick();
    void btnDelIntClick();
    void btnSaveClick();
    void btnOpenLogClick();
    void btnLogClick();
    void lblHelpClick();
    void lblIntDescClick();

    // The company selected in the list (null when none).
    const LogisticIntCompany *CurrentCompany() const;
    // The catalogue row of the current tab (null when none).
    const LogisticIntCatalogueItem *CurrentInterface() const;
    const std::vector<LogisticIntCompany> &Companies() const { return m_data.companies; }
    // The configuration form docked for the current tab (null when the library gave none).
    QWidget *DockedForm() const;
    bool SavingPanelVisible() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    LogisticIntCompany *MutableCurrentCompany();
    const LogisticIntCatalogueItem *CatalogueItem(long long intId) const;
    void RebuildTabs();
    void ShowInterface();
    void DockForm(const LogisticIntCatalogueItem &item);
    void Guarded(void (TfrmLogisticIntMapper::*handler)());

    TLogisticIntManager &m_manager;
    LogisticIntMapperData m_data;
    bool m_shown = false;
    bool m_filling = false;
    // Forms the libraries own, by file name; given back (unparented) when the window goes.
    std::map<std::string, QPointer<QWidget>> m_docked;

    QLineEdit *edtSearch = nullptr;
    QListWidget *lbxLogisticList = nullptr;
    QTabBar *pgcIntNav = nullptr;
    QPushButton *btnAddInt = nullptr;
    QPushButton *btnDelInt = nullptr;
    TQmAdvancedKeyComboBoxEx *cbbShopType = nullptr;
    QWidget *pnlIntConfig = nullptr;
    QVBoxLayout *m_configLayout = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblHelp = nullptr;
    QLabel *pnlSaving = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnClose = nullptr;
    QPushButton *btnOpenLog = nullptr;
    QPushButton *btnLog = nullptr;
    QLabel *lblIntDesc = nullptr;
};

// Operation 50: the form modally, destroyed before returning.
void ShowLogisticIntMapperModal(QWidget *owner);

} // namespace orva
