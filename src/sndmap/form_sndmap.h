#pragma once

#include "sndmap/sndmapnode.h"

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace orva {

class Tfrm_SndMapSndRule;

// "物流匹配": per matching template the area tree (provinces, cities, districts, read a level
// at a time as branches open, several nodes can be ticked), the selected node's default company,
// remark and delivery area, its exception rules, and the template's log. On first use (or when
// the default template holds provinces only) the area tree is built from the national address
// list after telling the user.
class TForm_SndMap final : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_SndMap(QWidget *owner);

    // The first-use check, the templates and the tree (raises when the data service fails).
    void FormShow();

    long long CurrentTemplateID() const;
    // The nodes ticked in the tree (only branches that were opened can hold ticks).
    std::vector<SndMapNode> TickedNodes() const;

private:
    void LoadTemplates(long long selectId);
    void LoadTree();
    QTreeWidgetItem *AddNode(QTreeWidgetItem *parent, const SndMapNode &node);
    void LoadChildren(QTreeWidgetItem *item);
    SndMapNode NodeOf(const QTreeWidgetItem *item) const;
    QTreeWidgetItem *CurrentItem() const;
    void ShowNode();
    void LoadRules(const SndMapNode &node);
    void LoadLog();
    void FillCompanies();

    void cbTemplateChange();
    void btnTemplateNewClick();
    void btnTemplateEditClick();
    void btnTemplateDeleteClick();
    void btnTemplateLogClick();
    void btnSaveNodeClick();
    void btnRuleDeleteClick();
    void btnRuleNewClick();
    void btnRuleEditClick();
    void btnRuleBatchClick();
    void lvRulesChanged(QTreeWidgetItem *item, int column);
    void ShowGroupConflicts(const std::vector<long long> &ids);
    std::vector<long long> TickedRules() const;
    void actAddClick(bool child);
    void actEditClick();
    void actDeleteClick();
    void actClearBelowClick();
    void actInitialiseClick();
    void actMyPositionClick();
    void actExportClick();
    void actImportClick();
    void actExportRulesClick(bool wholeTemplate);
    void actImportRulesClick();
    template <typename Action> void Guarded(Action action);

    QComboBox *m_template = nullptr;
    QTabWidget *m_tabs = nullptr;
    QTreeWidget *m_tree = nullptr;
    QMenu *m_treeMenu = nullptr;
    QLabel *m_nodeCaption = nullptr;
    QComboBox *m_company = nullptr;
    QLabel *m_areaLabel = nullptr;
    QLineEdit *m_logisticArea = nullptr;
    QLineEdit *m_remark = nullptr;
    QTreeWidget *m_rules = nullptr;
    bool m_loadingRules = false;
    QTreeWidget *m_log = nullptr;
    Tfrm_SndMapSndRule *m_sndRules = nullptr;
    Tfrm_SndMapSndRule *m_overSeaRules = nullptr;
};

// Operation 32: the form, modally.
void ShowSndMapModal(QWidget *owner);

} // namespace orva
