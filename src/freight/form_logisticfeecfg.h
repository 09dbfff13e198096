#pragma once

#include "freight/feeexport.h"
#include "freight/feerulestore.h"

#include <QWidget>

#include <vector>

class QAction;
class QMenu;
class QTabWidget;
class QTreeWidget;

namespace orva {

class TFrameListView;

// "物流资费" (an MDI child of the host): the template tree, per template the domestic ("国内")
// and foreign ("国外") areas, and per area the fee rules ("资费"), supplementary rules
// ("补充策略") and its log ("日志"), with the editors, batch modes and exports.
class TForm_LogisticFeeCfg final : public QWidget
{
    Q_OBJECT
public:
    explicit TForm_LogisticFeeCfg(QWidget *owner);

    // Loads the templates and shows the first one (raises when the data service fails).
    void FormShow();

    long long CurrentTemplateID() const;
    bool ForeignTab() const;
    long long CurrentAreaID() const;
    // The checked areas of the shown tab, else the current one.
    std::vector<long long> SelectedAreaIDs() const;
    TFrameListView &AreaList() const;
    TFrameListView &FeeList() const { return *m_fees; }
    TFrameListView &ExtraList() const { return *m_extras; }
    TFrameListView &LogList() const { return *m_log; }

    void LoadTemplates(long long keepId = 0);
    void LoadAreas();
    void LoadRules();

private:
    QAction *AddAction(QMenu *menu, const char *name, const char *caption, void (TForm_LogisticFeeCfg::*slot)());
    TFrameListView *MakeList(const char *name, bool checkBoxes);
    FeeRuleKind CurrentKind() const;
    bool RunDialog(class QDialog &dialog);

    void actNewTemplateClick();
    void actEditTemplateClick();
    void actDeleteTemplateClick();
    void actTemplateLogClick();
    void actNewAreaClick();
    void actEditAreaClick();
    void actDeleteAreaClick();
    void actAreaLogClick();
    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void actBatchNewFeeClick();
    void actBatchModifyFeeClick();
    void actBatchFeeTimeClick();
    void actBatchDeleteFeeClick();
    void actBatchNewExtraClick();
    void actBatchModifyExtraClick();
    void actBatchExtraTimeClick();
    void actBatchDeleteExtraClick();
    void Export(FeeExportKind kind);

    QTreeWidget *m_templates = nullptr;
    QTabWidget *m_areaTabs = nullptr;
    TFrameListView *m_domestic = nullptr;
    TFrameListView *m_foreign = nullptr;
    QTabWidget *m_ruleTabs = nullptr;
    TFrameListView *m_fees = nullptr;
    TFrameListView *m_extras = nullptr;
    TFrameListView *m_log = nullptr;
};

} // namespace orva
