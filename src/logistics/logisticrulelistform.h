#pragma once

#include "logistics/logisticrule.h"

#include <QDialog>

#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace orva {

class TCommonListView;
class TLogisticRuleEditForm;

// The list both company-matching rule kinds share: search modes (kept in a local setting),
// "新建", "修改" (also double-click), "删除" of the ticked rules (else the current one), "导出",
// "匹配逻辑说明>>" and the log of the current rule below the list.
class TLogisticRuleListForm : public QDialog
{
    Q_OBJECT
public:
    TLogisticRuleListForm(QWidget *owner, const LogisticRuleKind &kind);
    ~TLogisticRuleListForm() override;

    // Restores the search mode and loads the rules (raises when the data service fails).
    void FormShow();
    TCommonListView &List() const { return *m_list; }
    TCommonListView &LogList() const { return *m_log; }

protected:
    // The kind's editor for a rule (0 = new).
    virtual std::unique_ptr<TLogisticRuleEditForm> CreateEditor(long long id) = 0;

private:
    void LoadRules(long long keepId = 0);
    void LoadLog();
    long long CurrentID() const;
    std::vector<long long> SelectedIDs() const;
    void btnSearchClick();
    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnExportClick();
    void btnLogicClick();
    void RunEditor(long long id);
    template <typename Action> void Guarded(Action action);

    const LogisticRuleKind &m_kind;
    QComboBox *m_searchType = nullptr;
    QLineEdit *m_search = nullptr;
    QPushButton *m_logic = nullptr;
    QLabel *m_logicText = nullptr;
    QTreeView *m_view = nullptr;
    QTreeView *m_logView = nullptr;
    std::unique_ptr<TCommonListView> m_list;
    std::unique_ptr<TCommonListView> m_log;
};

} // namespace orva
