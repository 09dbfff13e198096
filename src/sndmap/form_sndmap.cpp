/*
 * Builds and runs the logistics-matching dialog. It holds a template selector, a tree of
 * provinces, cities and areas loaded lazily from SndMapAreaStore, a panel for the node's default
 * carrier and remark, that node's exception rules, two send-rule tabs and the template's log.
 * FormShow must run before the dialog is shown: it initialises or completes the default area tree,
 * fills the carrier list and loads the templates, which in turn loads the tree and the log. Every
 * slot runs through Guarded, so an OrvaError becomes an error message. Changes go through the
 * store classes or SQL, and the affected views are then reread.
 */
#include "sndmap/form_sndmap.h"

#include "sndmap/form_sndmaparearuleedit.h"
#include "sndmap/form_sndmapedit.h"
#include "sndmap/sndmaparearulestore.h"
#include "sndmap/form_sndmaptemplateedit.h"
#include "sndmap/frm_sndmaplog.h"
#include "sndmap/frm_sndmapsndrule.h"
#include "sndmap/frmsndmapmyposition.h"
#include "sndmap/sndmaparearule.h"
#include "sndmap/sndmapareastore.h"
#include "sndmap/sndmaptemplatestore.h"
#include "sndmap/sndmaptreetransfer.h"
#include "sndmap/sndmapruleimport.h"
#include "import/form_selexcel.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "import/workbook.h"
#include "session/formregistry.h"
#include "session/hostrecord.h"
#include "ui/interaction.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/session.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace orva {

namespace {

// These data roles sit on column 0 of each area-tree item: the node's level, its id, its parent
// id, and whether its children have been read. NodeOf rebuilds an SndMapNode from the first three.
constexpr int kLevelRole = Qt::UserRole;
constexpr int kIdRole = Qt::UserRole + 1;
constexpr int kParentRole = Qt::UserRole + 2;
constexpr int kLoadedRole = Qt::UserRole + 3;

// Gives each button an object name, as the dialog does for all its named widgets. The parent takes
// ownership.
QPushButton *Button(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// The host session's operator name, passed to every store call and log statement that changes
// data.
const std::string &Operator()
{
    return HostSession().operatorName;
}

// Visits the item before its children, depth first. It walks only items already added, so children
// that LoadChildren has not read yet are never visited.
void ForEachItem(QTreeWidgetItem *item, const std::function<void(QTreeWidgetItem *)> &visit)
{
    visit(item);
    for (int i = 0; i < item->childCount(); ++i)
        ForEachItem(item->child(i), visit);
}

} // namespace

// Builds every widget and connection but reads no data; FormShow does the loading.
TForm_SndMap::TForm_SndMap(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TForm_SndMap"));
    setWindowTitle(QStringLiteral("物流匹配"));
    resize(1000, 680);

    // Template bar
    m_template = new QComboBox(this);
    m_template->setObjectName(QStringLiteral("cbTemplate"));
    m_template->setMinimumWidth(220);
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("匹配模板："), this));
    bar->addWidget(m_template);
    QPushButton *templateNew = Button(this, "btnTemplateNew", QStringLiteral("新建"));
    QPushButton *templateEdit = Button(this, "btnTemplateEdit", QStringLiteral("修改"));
    QPushButton *templateDelete = Button(this, "btnTemplateDelete", QStringLiteral("删除"));
    QPushButton *templateLog = Button(this, "btnTemplateLog", QStringLiteral("日志"));
    for (QPushButton *b : {templateNew, templateEdit, templateDelete, templateLog})
        bar->addWidget(b);
    bar->addStretch();

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pcMain"));

    // Tab "地域设置": tree on the left, node panel and exceptions on the right.
    auto *areaTab = new QWidget(m_tabs);
    areaTab->setObjectName(QStringLiteral("tsArea"));
    auto *splitter = new QSplitter(Qt::Horizontal, areaTab);
    auto *left = new QWidget(splitter);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    m_tree = new QTreeWidget(left);
    m_tree->setObjectName(QStringLiteral("tvArea"));
    m_tree->setHeaderHidden(true);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    leftLayout->addWidget(m_tree);
    leftLayout->addWidget(new QLabel(QStringLiteral("1.可勾选多个区域，批量设置默认物流和新建例外处理；"), left));

    m_treeMenu = new QMenu(this);
    m_treeMenu->setObjectName(QStringLiteral("pmArea"));
    // Each menu action runs its handler through Guarded. The callers below discard the returned
    // QAction.
    auto addAction = [this](const char *name, const QString &caption, auto slot) {
        QAction *action = m_treeMenu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [this, slot] { Guarded(slot); });
        return action;
    };
    addAction("actAdd", QStringLiteral("新增"), [this] { actAddClick(false); });
    addAction("actAddChild", QStringLiteral("新增子类"), [this] { actAddClick(true); });
    addAction("actEdit", QStringLiteral("修改"), [this] { actEditClick(); });
    addAction("actDelete", QStringLiteral("删除"), [this] { actDeleteClick(); });
    addAction("actClearBelow", QStringLiteral("清空下级设置"), [this] { actClearBelowClick(); });
    m_treeMenu->addSeparator();
    addAction("actImport", QStringLiteral("导入"), [this] { actImportClick(); });
    addAction("actExport", QStringLiteral("导出"), [this] { actExportClick(); });
    addAction("actExportNodeRules", QStringLiteral("导出当前地域例外处理"), [this] { actExportRulesClick(false); });
    addAction("actImportNodeRules", QStringLiteral("导入当前地域例外处理"), [this] { actImportRulesClick(); });
    addAction("actImportTemplateRules", QStringLiteral("导入当前模板所有例外处理"), [this] { actImportRulesClick(); });
    addAction("actExportTemplateRules", QStringLiteral("导出当前模板所有例外处理"), [this] { actExportRulesClick(true); });
    m_treeMenu->addSeparator();
    addAction("actInitialise", QStringLiteral("初始化地区资料"), [this] { actInitialiseClick(); });
    addAction("actMyPosition", QStringLiteral("配置我的位置"), [this] { actMyPositionClick(); });

    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    // The panel edits the current node. Save also applies the carrier and delivery area to every
    // ticked node, and ShowNode shows the area field only for area-level nodes.
    auto *panel = new QGroupBox(QStringLiteral(" 默认物流 "), right);
    panel->setObjectName(QStringLiteral("gbDefault"));
    auto *panelForm = new QFormLayout(panel);
    m_nodeCaption = new QLabel(panel);
    m_nodeCaption->setObjectName(QStringLiteral("lblNode"));
    m_company = new QComboBox(panel);
    m_company->setObjectName(QStringLiteral("cbLogistic"));
    m_company->setEditable(true);
    m_logisticArea = new QLineEdit(panel);
    m_logisticArea->setObjectName(QStringLiteral("edtLogisticArea"));
    m_remark = new QLineEdit(panel);
    m_remark->setObjectName(QStringLiteral("edtRemark"));
    m_areaLabel = new QLabel(QStringLiteral("投递区域："), panel);
    panelForm->addRow(m_nodeCaption);
    panelForm->addRow(QStringLiteral("货运公司："), m_company);
    panelForm->addRow(m_areaLabel, m_logisticArea);
    panelForm->addRow(QStringLiteral("备注："), m_remark);
    QPushButton *saveNode = Button(panel, "btnSaveNode", QStringLiteral("保存修改"));
    panelForm->addRow(saveNode);

    auto *rulesBox = new QGroupBox(QStringLiteral(" 例外处理 "), right);
    rulesBox->setObjectName(QStringLiteral("gbRules"));
    auto *rulesLayout = new QVBoxLayout(rulesBox);
    m_rules = new QTreeWidget(rulesBox);
    m_rules->setObjectName(QStringLiteral("lvRules"));
    // Column 0 holds the rule's RecID in Qt::UserRole and a tick used by the delete and batch
    // actions. Column 5's check box is what lvRulesChanged writes back.
    m_rules->setRootIsDecorated(false);
    m_rules->setHeaderLabels({QStringLiteral("编号"), QStringLiteral("条件"), QStringLiteral("处理"),
                              QStringLiteral("优先级"), QStringLiteral("备注"), QStringLiteral("组合条件")});
    rulesLayout->addWidget(m_rules);
    auto *ruleButtons = new QHBoxLayout;
    QPushButton *ruleNew = Button(rulesBox, "btnRuleNew", QStringLiteral("新建"));
    QPushButton *ruleEdit = Button(rulesBox, "btnRuleEdit", QStringLiteral("修改"));
    QPushButton *ruleDelete = Button(rulesBox, "btnRuleDelete", QStringLiteral("删除"));
    QPushButton *ruleBatch = Button(rulesBox, "btnRuleBatch", QStringLiteral("批量修改"));
    ruleButtons->addStretch();
    for (QPushButton *b : {ruleNew, ruleEdit, ruleDelete, ruleBatch})
        ruleButtons->addWidget(b);
    rulesLayout->addLayout(ruleButtons);
    rightLayout->addWidget(panel);
    rightLayout->addWidget(rulesBox, 1);
    // Index 1 is the right-hand widget, so extra width goes to the node panel and the rules.
    splitter->setStretchFactor(1, 1);
    auto *areaLayout = new QVBoxLayout(areaTab);
    areaLayout->addWidget(splitter);
    m_tabs->addTab(areaTab, QStringLiteral("地域设置"));

    // Tabs "补充策略" and "国际补充策略": the send rules of every area.
    m_sndRules = new Tfrm_SndMapSndRule(m_tabs, false);
    m_tabs->addTab(m_sndRules, QStringLiteral("补充策略"));
    m_overSeaRules = new Tfrm_SndMapSndRule(m_tabs, true);
    m_tabs->addTab(m_overSeaRules, QStringLiteral("国际补充策略"));

    // Tab "日志": the template's log.
    auto *logTab = new QWidget(m_tabs);
    logTab->setObjectName(QStringLiteral("tsLog"));
    m_log = new QTreeWidget(logTab);
    m_log->setObjectName(QStringLiteral("lvLog"));
    m_log->setRootIsDecorated(false);
    m_log->setHeaderLabels({QStringLiteral("时间"), QStringLiteral("操作员"), QStringLiteral("事件")});
    auto *logLayout = new QVBoxLayout(logTab);
    logLayout->addWidget(m_log);
    m_tabs->addTab(logTab, QStringLiteral("日志"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_tabs, 1);

    // A user's change of template reloads the tree and the log. LoadTemplates blocks this signal
    // while it refills the combo, then calls cbTemplateChange itself once.
    connect(m_template, &QComboBox::currentIndexChanged, this, [this] { Guarded([this] { cbTemplateChange(); }); });
    connect(templateNew, &QPushButton::clicked, this, [this] { Guarded([this] { btnTemplateNewClick(); }); });
    connect(templateEdit, &QPushButton::clicked, this, [this] { Guarded([this] { btnTemplateEditClick(); }); });
    connect(templateDelete, &QPushButton::clicked, this, [this] { Guarded([this] { btnTemplateDeleteClick(); }); });
    connect(templateLog, &QPushButton::clicked, this, [this] { Guarded([this] { btnTemplateLogClick(); }); });
    connect(saveNode, &QPushButton::clicked, this, [this] { Guarded([this] { btnSaveNodeClick(); }); });
    connect(ruleDelete, &QPushButton::clicked, this, [this] { Guarded([this] { btnRuleDeleteClick(); }); });
    connect(ruleNew, &QPushButton::clicked, this, [this] { Guarded([this] { btnRuleNewClick(); }); });
    connect(ruleEdit, &QPushButton::clicked, this, [this] { Guarded([this] { btnRuleEditClick(); }); });
    connect(ruleBatch, &QPushButton::clicked, this, [this] { Guarded([this] { btnRuleBatchClick(); }); });
    connect(m_rules, &QTreeWidget::itemDoubleClicked, this, [this] { Guarded([this] { btnRuleEditClick(); }); });
    // itemChanged also fires for the setText and setCheckState calls LoadRules makes while filling
    // the list. lvRulesChanged filters these out through m_loadingRules and the column number.
    connect(m_rules, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        Guarded([this, item, column] { lvRulesChanged(item, column); });
    });
    // Children are read on the first expansion only; kLoadedRole stops them being read again.
    connect(m_tree, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem *item) { Guarded([this, item] { LoadChildren(item); }); });
    // Any change of the current item refreshes the node panel and its rules.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { Guarded([this] { ShowNode(); }); });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { Guarded([this] { actEditClick(); }); });
    connect(m_tree, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_treeMenu->popup(m_tree->viewport()->mapToGlobal(pos)); });
}

// Only OrvaError is caught and shown over this dialog; any other exception propagates to the
// caller of the slot.
template <typename Action> void TForm_SndMap::Guarded(Action action)
{
    try {
        action();
    } catch (const OrvaError &error) {
        ShowMessage(error.what(), "错误", MessageIcon::Error, this);
    }
}

void TForm_SndMap::FormShow()
{
    // The check runs on every opening. The message only informs, and the user cannot decline the
    // initialisation.
    const SndMapAreaStore::TreeState state = SndMapAreaStore::DefaultTreeState();
    if (state != SndMapAreaStore::TreeState::Complete) {
        ShowMessage("首次使用[物流匹配]页面，系统即将为您初始化区域资料，点击确定后继续", "初始化提示",
                    MessageIcon::Information, this);
        // A default tree with provinces only was filled by the freight fee screen: complete it,
        // keeping what is there.
        if (state == SndMapAreaStore::TreeState::Empty)
            SndMapAreaStore::Initialise(Operator());
        else
            SndMapAreaStore::Complete(Operator());
    }
    // The carriers are filled before LoadTemplates so that the node panel, filled on the way,
    // finds the list already present.
    FillCompanies();
    // Opens on the default template. If its id is not in the list, LoadTemplates falls back to the
    // first entry.
    LoadTemplates(SndMapAreaStore::kDefaultTemplate);
    m_sndRules->LoadRules();
    m_overSeaRules->LoadRules();
}

void TForm_SndMap::FillCompanies()
{
    // Index 0 is an empty entry meaning no default carrier, and ShowNode selects it when no node
    // is current. Only carriers with bBlockUp = 0 are listed, ordered by OrderPos and then
    // LogisticID.
    m_company->clear();
    m_company->addItem(QString());
    QueryGuard query = OpenSQL("select Name from G_Cfg_LogisticList where bBlockUp = 0 order by OrderPos,LogisticID");
    for (Dataset &ds = query.dataset(); !ds.Eof(); ds.Next())
        m_company->addItem(QString::fromStdString(ds.FieldAt(0).AsString()));
}

long long TForm_SndMap::CurrentTemplateID() const
{
    // Gives 0 when the combo has no selection. Callers treat any id of 0 or below as no template.
    return m_template->currentIndex() < 0 ? 0 : m_template->currentData().toLongLong();
}

void TForm_SndMap::LoadTemplates(long long selectId)
{
    {
        // Signals stay blocked while the combo is cleared and refilled, so the index changes along
        // the way do not each reload the tree.
        const QSignalBlocker block(m_template);
        m_template->clear();
        for (const SndMapTemplate &t : SndMapTemplateStore::List())
            m_template->addItem(QString::fromStdString(t.name), QVariant::fromValue(t.id));
        int index = m_template->findData(QVariant::fromValue(selectId));
        // An id that is not found, such as a deleted template or 0, selects the first template
        // listed. With no templates the index stays -1, and CurrentTemplateID gives 0.
        m_template->setCurrentIndex(index < 0 ? 0 : index);
    }
    // Runs after the blocker's scope ends, so the tree and the log are loaded exactly once for the
    // final selection.
    cbTemplateChange();
}

void TForm_SndMap::cbTemplateChange()
{
    LoadTree();
    LoadLog();
}

// Area is the lowest level, so area nodes are marked as read and show no expand indicator. Other
// levels show an indicator before their children are known, and LoadChildren removes it if none
// are found.
QTreeWidgetItem *TForm_SndMap::AddNode(QTreeWidgetItem *parent, const SndMapNode &node)
{
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    item->setText(0, QString::fromStdString(node.name));
    item->setData(0, kLevelRole, static_cast<int>(node.level));
    item->setData(0, kIdRole, QVariant::fromValue(node.id));
    item->setData(0, kParentRole, QVariant::fromValue(node.parentId));
    item->setData(0, kLoadedRole, node.level == SndMapLevel::Area);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    if (node.level != SndMapLevel::Area)
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

void TForm_SndMap::LoadTree()
{
    m_tree->clear();
    const long long tmp = CurrentTemplateID();
    // With no template the tree stays empty, and ShowNode then blanks the panel.
    if (tmp > 0)
        for (const SndMapNode &node : SndMapAreaStore::Provinces(tmp))
            AddNode(nullptr, node);
    ShowNode();
}

void TForm_SndMap::LoadChildren(QTreeWidgetItem *item)
{
    // An item already read returns at once, so collapsing and re-expanding it does not add its
    // children twice.
    if (!item || item->data(0, kLoadedRole).toBool())
        return;
    // The flag is set before reading. If Children raises, the item stays marked as read and is not
    // read again until the tree or its parent is reloaded.
    item->setData(0, kLoadedRole, true);
    const std::vector<SndMapNode> children = SndMapAreaStore::Children(NodeOf(item));
    for (const SndMapNode &child : children)
        AddNode(item, child);
    if (children.empty())
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

// Builds the node from the item's roles plus the current template without reading the store, so
// the name is the item's text as last shown.
SndMapNode TForm_SndMap::NodeOf(const QTreeWidgetItem *item) const
{
    SndMapNode node;
    node.level = static_cast<SndMapLevel>(item->data(0, kLevelRole).toInt());
    node.id = item->data(0, kIdRole).toLongLong();
    node.parentId = item->data(0, kParentRole).toLongLong();
    node.templateId = CurrentTemplateID();
    node.name = item->text(0).toStdString();
    return node;
}

QTreeWidgetItem *TForm_SndMap::CurrentItem() const
{
    return m_tree->currentItem();
}

// Collects checked items depth first across all provinces. Each tick counts on its own: ticking a
// province does not include its cities, and unread children are never included.
std::vector<SndMapNode> TForm_SndMap::TickedNodes() const
{
    std::vector<SndMapNode> nodes;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        ForEachItem(m_tree->topLevelItem(i), [&](QTreeWidgetItem *item) {
            if (item->checkState(0) == Qt::Checked)
                nodes.push_back(NodeOf(item));
        });
    return nodes;
}

// With no current item, the panel is blanked and the empty carrier entry is selected. Otherwise
// the node's stored settings, its path and its rules are shown.
void TForm_SndMap::ShowNode()
{
    QTreeWidgetItem *item = CurrentItem();
    m_rules->clear();
    if (!item) {
        m_nodeCaption->clear();
        m_company->setCurrentIndex(0);
        m_logisticArea->clear();
        m_remark->clear();
        return;
    }
    const SndMapNode node = NodeOf(item);
    const SndMapNodeSettings settings = SndMapAreaStore::Settings(node);
    m_nodeCaption->setText(QString::fromStdString(SndMapAreaStore::Path(node)));
    // On the editable combo, setCurrentText shows the stored name even when that carrier is no
    // longer listed.
    m_company->setCurrentText(QString::fromStdString(settings.defaultLogistic));
    m_remark->setText(QString::fromStdString(settings.remark));
    m_logisticArea->setText(QString::fromStdString(settings.logisticArea));
    // The delivery area field applies only to area-level nodes and is hidden for provinces and
    // cities.
    const bool area = node.level == SndMapLevel::Area;
    m_areaLabel->setVisible(area);
    m_logisticArea->setVisible(area);
    LoadRules(node);
}

void TForm_SndMap::LoadRules(const SndMapNode &node)
{
    // The flag is set while filling, so lvRulesChanged ignores the itemChanged signals raised by
    // the setText and setCheckState calls below.
    m_loadingRules = true;
    m_rules->clear();
    std::vector<long long> ids;
    for (const SndMapAreaRuleRow &rule : AreaRulesOfNode(node)) {
        ids.push_back(rule.recId);
        auto *item = new QTreeWidgetItem(m_rules);
        item->setText(0, QString::number(rule.recId));
        item->setData(0, Qt::UserRole, QVariant::fromValue(rule.recId));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        item->setText(1, QString::fromStdString(AreaRuleConditionText(rule)));
        item->setText(2, QString::fromStdString(AreaRuleHandlingText(rule)));
        item->setText(3, QString::number(rule.pri));
        item->setText(4, QString::fromStdString(rule.remark));
        item->setText(5, rule.bGroup ? QStringLiteral("√") : QString());
        // Column 5 carries both a √ mark and a check box; the check box is what the user toggles.
        item->setCheckState(5, rule.bGroup ? Qt::Checked : Qt::Unchecked);
    }
    m_loadingRules = false;
    // Runs after the flag is cleared. It may open a modal hint, and if the user accepts, it calls
    // LoadRules again, which checks the reloaded ids once more.
    ShowGroupConflicts(ids);
}

std::vector<long long> TForm_SndMap::TickedRules() const
{
    std::vector<long long> ids;
    for (int i = 0; i < m_rules->topLevelItemCount(); ++i)
        if (m_rules->topLevelItem(i)->checkState(0) == Qt::Checked)
            ids.push_back(m_rules->topLevelItem(i)->data(0, Qt::UserRole).toLongLong());
    return ids;
}

// GroupConflicts receives the ids of the rules just shown; an empty result shows nothing.
void TForm_SndMap::ShowGroupConflicts(const std::vector<long long> &ids)
{
    const std::vector<long long> conflicts = SndMapAreaRuleStore::GroupConflicts(ids);
    if (conflicts.empty())
        return;
    QDialog hint(this);
    hint.setObjectName(QStringLiteral("TForm_SndMapGroupHint"));
    hint.setWindowTitle(QStringLiteral("提示"));
    auto *layout = new QVBoxLayout(&hint);
    auto *text = new QLabel(QStringLiteral("启用组合条件时，相同优先级的例外处理条件改用物流方式必须一致，请重新选择改用的物流或选择“全部取消勾选启用组合条件”！"),
                            &hint);
    text->setObjectName(QStringLiteral("lblHint"));
    text->setWordWrap(true);
    layout->addWidget(text);
    auto *list = new QTreeWidget(&hint);
    list->setObjectName(QStringLiteral("lvConflicts"));
    list->setRootIsDecorated(false);
    list->setHeaderLabels({QStringLiteral("编号")});
    for (long long id : conflicts)
        (new QTreeWidgetItem(list))->setText(0, QString::number(id));
    layout->addWidget(list);
    auto *clear = Button(&hint, "btnClearGroup", QStringLiteral("全部取消勾选启用组合条件"));
    auto *close = Button(&hint, "btnClose", QStringLiteral("关闭[&C]"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(clear);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(clear, &QPushButton::clicked, &hint, &QDialog::accept);
    connect(close, &QPushButton::clicked, &hint, &QDialog::reject);
    // Only the clear button accepts. Closing the hint or pressing Close leaves the rules
    // unchanged.
    if (ActiveInteraction().RunModal(hint) != QDialog::Accepted)
        return;
    SndMapAreaRuleStore::ClearGroup(conflicts, Operator());
    if (QTreeWidgetItem *item = CurrentItem())
        LoadRules(NodeOf(item));
    LoadLog();
}

void TForm_SndMap::lvRulesChanged(QTreeWidgetItem *item, int column)
{
    // Only a user's toggle of column 5 acts: changes made while LoadRules fills the list, and
    // edits to other columns, are ignored.
    if (m_loadingRules || column != 5 || !item)
        return;
    const bool on = item->checkState(5) == Qt::Checked;
    // SetGroup returns a non-empty text when it refuses the change. The reread below is queued
    // rather than run here, because ShowNode clears m_rules and would delete the item whose
    // itemChanged signal is still being delivered.
    const std::string problem =
        SndMapAreaRuleStore::SetGroup(item->data(0, Qt::UserRole).toLongLong(), on, Operator());
    if (!problem.empty())
        ShowMessage(problem, "提示", MessageIcon::Information, this);
    // Reread: a refusal puts the tick back, a change shows its mark.
    QMetaObject::invokeMethod(this, [this] { Guarded([this] { ShowNode(); LoadLog(); }); }, Qt::QueuedConnection);
}

void TForm_SndMap::btnRuleNewClick()
{
    // Ticked nodes take precedence; the current node is used only when none is ticked.
    std::vector<SndMapNode> nodes = TickedNodes();
    if (nodes.empty() && CurrentItem())
        nodes.push_back(NodeOf(CurrentItem()));
    if (nodes.empty()) {
        ShowMessage("请先在左边选择地域！", "提示", MessageIcon::Information, this);
        return;
    }
    TForm_SndMapAreaRuleEdit form(this, nodes);
    if (ActiveInteraction().RunModal(form) == QDialog::Accepted) {
        ShowNode();
        LoadLog();
    }
}

void TForm_SndMap::btnRuleEditClick()
{
    QTreeWidgetItem *item = m_rules->currentItem();
    if (!item) {
        ShowMessage("请选择要修改的例外处理！", "提示", MessageIcon::Information, this);
        return;
    }
    // Edits one rule by its RecID from the current row; ticks are ignored.
    TForm_SndMapAreaRuleEdit form(this, item->data(0, Qt::UserRole).toLongLong());
    if (ActiveInteraction().RunModal(form) == QDialog::Accepted) {
        ShowNode();
        LoadLog();
    }
}

void TForm_SndMap::btnRuleBatchClick()
{
    const std::vector<long long> ids = TickedRules();
    if (ids.empty()) {
        ShowMessage("请选择需要修改的例外处理！", "提示", MessageIcon::Information, this);
        return;
    }
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("TForm_SndMapRuleBatch"));
    dialog.setWindowTitle(QStringLiteral("批量修改例外处理"));
    auto *pri = new QLineEdit(&dialog);
    pri->setObjectName(QStringLiteral("edtBatchPri"));
    auto *group = new QLineEdit(&dialog);
    group->setObjectName(QStringLiteral("edtBatchGroup"));
    auto *form = new QFormLayout(&dialog);
    form->addRow(QStringLiteral("优先级："), pri);
    form->addRow(QStringLiteral("启用组合条件（是/否）："), group);
    auto *ok = Button(&dialog, "btnOK", QStringLiteral("确定[&O]"));
    auto *cancel = Button(&dialog, "btnCancel", QStringLiteral("取消[&C]"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    form->addRow(buttons);
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    // The lambda captures the locals by reference; it is only called while RunModal below is
    // running.
    connect(ok, &QPushButton::clicked, &dialog, [&] {
        try {
            // BatchChange receives the raw text of both fields. A non-empty problem keeps the
            // dialog open, and so does an OrvaError, which is shown over the batch dialog instead
            // of reaching Guarded.
            const std::string problem = SndMapAreaRuleStore::BatchChange(ids, pri->text().toStdString(),
                                                                         group->text().toStdString(), Operator());
            if (!problem.empty()) {
                ShowMessage(problem, "提示", MessageIcon::Information, &dialog);
                return;
            }
            dialog.accept();
        } catch (const OrvaError &error) {
            ShowMessage(error.what(), "错误", MessageIcon::Error, &dialog);
        }
    });
    // Only an accepted dialog, which means BatchChange succeeded, leads to the reread.
    if (ActiveInteraction().RunModal(dialog) == QDialog::Accepted) {
        ShowNode();
        LoadLog();
    }
}

void TForm_SndMap::LoadLog()
{
    m_log->clear();
    // Reads at most the newest 1000 entries of the current template, with RecID breaking ties
    // within the same second. With no template the id is 0.
    QueryGuard query = OpenSQL("select operator,date_format(logtime,'%Y-%m-%d %H:%i:%s') logtime,logdetail from "
                               "g_cfg_logisticrule_log where Templateid = " + std::to_string(CurrentTemplateID()) +
                               " order by LogTime desc, RecID desc limit 1000");
    for (Dataset &ds = query.dataset(); !ds.Eof(); ds.Next()) {
        auto *item = new QTreeWidgetItem(m_log);
        item->setText(0, QString::fromStdString(ds.FieldByName("logtime").AsString()));
        item->setText(1, QString::fromStdString(ds.FieldByName("operator").AsString()));
        item->setText(2, QString::fromStdString(ds.FieldByName("logdetail").AsString()));
    }
}

void TForm_SndMap::btnTemplateNewClick()
{
    SndMapTemplate t;
    // A new template gets the next order position. The form returns the saved id, which
    // LoadTemplates then selects.
    t.orderPos = SndMapTemplateStore::NextOrderPos();
    TForm_SndMapTemplateEdit form(this, t);
    if (ActiveInteraction().RunModal(form) == QDialog::Accepted)
        LoadTemplates(form.SavedID());
}

void TForm_SndMap::btnTemplateEditClick()
{
    // Find is called only for positive ids. An unknown id gives nullopt, which is handled the same
    // as no selection.
    const auto t = CurrentTemplateID() > 0 ? SndMapTemplateStore::Find(CurrentTemplateID()) : std::nullopt;
    if (!t) {
        ShowMessage("请先选中要修改的模板！", "提示", MessageIcon::Information, this);
        return;
    }
    TForm_SndMapTemplateEdit form(this, *t);
    if (ActiveInteraction().RunModal(form) == QDialog::Accepted)
        LoadTemplates(form.SavedID());
}

void TForm_SndMap::btnTemplateDeleteClick()
{
    const auto t = CurrentTemplateID() > 0 ? SndMapTemplateStore::Find(CurrentTemplateID()) : std::nullopt;
    if (!t) {
        ShowMessage("请先选中要删除的模板！", "提示", MessageIcon::Information, this);
        return;
    }
    // The default template can be edited but not deleted.
    if (t->id == SndMapTemplateStore::kDefaultTemplate) {
        ShowMessage("所选模板为默认模板，不能删除！", "提示", MessageIcon::Information, this);
        return;
    }
    if (!AskQuestion("确定要删除物流匹配模板【" + t->name + "】及其全部地域设置和例外处理吗？", "请确认", this))
        return;
    SndMapTemplateStore::Delete(*t, Operator());
    // After a deletion, the default template is selected.
    LoadTemplates(SndMapTemplateStore::kDefaultTemplate);
}

void TForm_SndMap::btnTemplateLogClick()
{
    if (CurrentTemplateID() <= 0) {
        ShowMessage("请先选中物流匹配模板！", "提示", MessageIcon::Information, this);
        return;
    }
    Tfrm_SndMapLog form(this, CurrentTemplateID());
    ActiveInteraction().RunModal(form);
}

void TForm_SndMap::btnSaveNodeClick()
{
    QTreeWidgetItem *item = CurrentItem();
    // The carrier and delivery area go to every ticked node, or to the current node when none is
    // ticked. The remark is written only to the current node, and only when it differs from the
    // stored one.
    std::vector<SndMapNode> targets = TickedNodes();
    if (targets.empty() && item)
        targets.push_back(NodeOf(item));
    if (targets.empty()) {
        ShowMessage("请先在左边选择地域！", "提示", MessageIcon::Information, this);
        return;
    }
    // An empty carrier clears the default. A non-empty carrier must match a G_Cfg_LogisticList
    // name exactly, and this check has no bBlockUp filter.
    const std::string company = m_company->currentText().trimmed().toStdString();
    if (!company.empty()) {
        QueryGuard query = OpenSQL("select LogisticID from G_Cfg_LogisticList where Name = " + QuotedStr(company));
        if (query.dataset().IsEmpty()) {
            ShowMessage("默认物流：【" + company + "】无效，请重新输入！", "提示", MessageIcon::Information, this);
            m_company->setFocus();
            return;
        }
    }
    SndMapAreaStore::SetDefaultLogistic(targets, company, m_logisticArea->text().trimmed().toStdString(), Operator());
    if (item) {
        const SndMapNode node = NodeOf(item);
        const std::string remark = m_remark->text().toStdString();
        if (SndMapAreaStore::Settings(node).remark != remark)
            SndMapAreaStore::SetRemark(node, remark, Operator());
    }
    ShowNode();
    LoadLog();
}

void TForm_SndMap::btnRuleDeleteClick()
{
    // Ticked rules take precedence over the current row, as in the other rule actions.
    std::vector<long long> ids;
    for (int i = 0; i < m_rules->topLevelItemCount(); ++i)
        if (m_rules->topLevelItem(i)->checkState(0) == Qt::Checked)
            ids.push_back(m_rules->topLevelItem(i)->data(0, Qt::UserRole).toLongLong());
    if (ids.empty() && m_rules->currentItem())
        ids.push_back(m_rules->currentItem()->data(0, Qt::UserRole).toLongLong());
    if (ids.empty()) {
        ShowMessage("请选择要删除的例外处理！", "提示", MessageIcon::Information, this);
        return;
    }
    if (!AskQuestion("确定要删除选中的例外处理吗？", "请确认", this))
        return;
    // The ids are joined into a comma list; for example, ids 3 and 7 give "3,7".
    std::string list;
    for (long long id : ids)
        list += (list.empty() ? "" : ",") + std::to_string(id);
    // Builds one SQL batch: a delete limited to the current template, plus one log statement per
    // id, all run by a single ExecSQL.
    std::string sql = SndMapAreaStore::DeleteRulesSql("r.LogisticRuleTmpID = " + std::to_string(CurrentTemplateID()) +
                                                      " and r.RecID in (" + list + ")");
    for (long long id : ids)
        sql += SndMapAreaStore::LogSql(id, SndMapAreaStore::kLogRule, "删除例外处理(编号：" + std::to_string(id) + ")",
                                       Operator(), CurrentTemplateID());
    ExecSQL(sql);
    ShowNode();
    LoadLog();
}

// Without child, a sibling of the current node is added at the same level under the same parent.
// With no current node, the new node keeps SndMapNode's defaults and the whole tree is reloaded.
void TForm_SndMap::actAddClick(bool child)
{
    QTreeWidgetItem *item = CurrentItem();
    SndMapNode node;
    node.templateId = CurrentTemplateID();
    QTreeWidgetItem *parentItem = nullptr;
    if (child) {
        if (!item) {
            ShowMessage("请先在左边选择地域！", "提示", MessageIcon::Information, this);
            return;
        }
        const SndMapNode current = NodeOf(item);
        if (current.level == SndMapLevel::Area) {
            ShowMessage("区县下不能再新增子类！", "提示", MessageIcon::Information, this);
            return;
        }
        // A province gets a city and a city gets an area; an area was refused above.
        node.level = current.level == SndMapLevel::Province ? SndMapLevel::City : SndMapLevel::Area;
        node.parentId = current.id;
        parentItem = item;
    } else if (item) {
        const SndMapNode current = NodeOf(item);
        node.level = current.level;
        node.parentId = current.parentId;
        parentItem = item->parent();
    }
    TForm_SndMapEdit form(this, node, true);
    if (ActiveInteraction().RunModal(form) != QDialog::Accepted)
        return;
    node.id = form.SavedID();
    if (!parentItem) {
        LoadTree();
        return;
    }
    // The parent's children may have been read before: read them again so the new node shows.
    while (parentItem->childCount() > 0)
        delete parentItem->takeChild(0);
    // Clearing the flag lets LoadChildren read again; without it, the early return would leave the
    // parent empty.
    parentItem->setData(0, kLoadedRole, false);
    LoadChildren(parentItem);
    parentItem->setExpanded(true);
    LoadLog();
}

void TForm_SndMap::actEditClick()
{
    QTreeWidgetItem *item = CurrentItem();
    if (!item) {
        ShowMessage("请先在左边选择地域！", "提示", MessageIcon::Information, this);
        return;
    }
    // The form saves the change. The item's text is then refreshed from the store, because NodeOf
    // takes the name from the item text.
    TForm_SndMapEdit form(this, NodeOf(item), false);
    if (ActiveInteraction().RunModal(form) != QDialog::Accepted)
        return;
    std::string name, alias, remark;
    if (SndMapAreaStore::Read(NodeOf(item), name, alias, remark))
        item->setText(0, QString::fromStdString(name));
    ShowNode();
    LoadLog();
}

void TForm_SndMap::actDeleteClick()
{
    QTreeWidgetItem *item = CurrentItem();
    if (!item) {
        ShowMessage("请先在左边选择地域！", "提示", MessageIcon::Information, this);
        return;
    }
    const SndMapNode node = NodeOf(item);
    if (!AskQuestion("确定要删除【" + SndMapAreaStore::Path(node) + "】及其下级地域和例外处理吗？", "请确认", this))
        return;
    // The store deletes the node together with what lies below it. Deleting the item removes its
    // child items too, so the tree is not reloaded.
    SndMapAreaStore::Delete(node, Operator());
    delete item;
    ShowNode();
    LoadLog();
}

void TForm_SndMap::actClearBelowClick()
{
    QTreeWidgetItem *item = CurrentItem();
    if (!item) {
        ShowMessage("请先在左边选择地域！", "提示", MessageIcon::Information, this);
        return;
    }
    const SndMapNode node = NodeOf(item);
    // An area node has nothing below it, so the action ends without a message.
    if (node.level == SndMapLevel::Area)
        return;
    if (!AskQuestion("确定要清空【" + SndMapAreaStore::Path(node) + "】下级地域的设置和例外处理吗？", "请确认", this))
        return;
    SndMapAreaStore::ClearBelow(node, Operator());
    ShowNode();
    LoadLog();
}

void TForm_SndMap::actInitialiseClick()
{
    if (!AskQuestion("初始化地区资料将删除所有模板（默认模板除外）、地域设置和例外处理，确定继续吗？", "请确认", this))
        return;
    // After reinitialising, the default template is selected again, which also reloads the tree
    // and the log.
    SndMapAreaStore::Initialise(Operator());
    LoadTemplates(SndMapAreaStore::kDefaultTemplate);
}

void TForm_SndMap::actMyPositionClick()
{
    TFrmSndMapMyPosition form(this);
    ActiveInteraction().RunModal(form);
}

void TForm_SndMap::actExportClick()
{
    if (CurrentTemplateID() <= 0) {
        ShowMessage("请先选中物流匹配模板！", "提示", MessageIcon::Information, this);
        return;
    }
    // The file name defaults to the template's name plus ".xlsx".
    const std::string path = ActiveInteraction().SaveFileName(this, "导出", m_template->currentText().toStdString() + ".xlsx",
                                                              "Excel 文件 (*.xlsx)");
    if (path.empty())
        return;
    SndMapTreeTransfer::Export(CurrentTemplateID(), path, Operator());
    LoadLog();
    ShowMessage("导出成功！", "提示", MessageIcon::Information, this);
}

void TForm_SndMap::actImportClick()
{
    if (CurrentTemplateID() <= 0) {
        ShowMessage("请先选中物流匹配模板！", "提示", MessageIcon::Information, this);
        return;
    }
    const std::string path =
        ActiveInteraction().OpenFileName(this, "导入", std::string(), "Excel 文件 (*.xlsx *.xls)");
    if (path.empty())
        return;
    const workbook::Workbook book = workbook::Workbook::Open(path);
    SndMapTreeTransfer::Import(CurrentTemplateID(), book, Operator());
    // The whole tree is rebuilt, collapsed, because the import may have changed any level.
    LoadTree();
    LoadLog();
    ShowMessage("导入成功！", "提示", MessageIcon::Information, this);
}

void TForm_SndMap::actExportRulesClick(bool wholeTemplate)
{
    if (CurrentTemplateID() <= 0) {
        ShowMessage("请先选中物流匹配模板！", "提示", MessageIcon::Information, this);
        return;
    }
    QTreeWidgetItem *item = CurrentItem();
    if (!wholeTemplate && !item) {
        ShowMessage("请先在左边选择地域！", "提示", MessageIcon::Information, this);
        return;
    }
    const std::string path = ActiveInteraction().SaveFileName(this, wholeTemplate ? "导出当前模板所有例外处理" : "导出当前地域例外处理",
                                                              "例外处理.xlsx", "Excel 文件 (*.xlsx)");
    if (path.empty())
        return;
    // node exists in both cases, so &node stays valid for the call. A whole-template export passes
    // nullptr instead.
    const SndMapNode node = wholeTemplate ? SndMapNode() : NodeOf(item);
    SndMapTreeTransfer::ExportRules(CurrentTemplateID(), wholeTemplate ? nullptr : &node, path, Operator());
    LoadLog();
    ShowMessage("导出成功！", "提示", MessageIcon::Information, this);
}

void TForm_SndMap::actImportRulesClick()
{
    if (CurrentTemplateID() <= 0) {
        ShowMessage("请先选中物流匹配模板！", "提示", MessageIcon::Information, this);
        return;
    }
    TForm_SelExcel dialog(this);
    dialog.ImportKind = 42;
    if (ActiveInteraction().RunModal(dialog) != QDialog::Accepted)
        return;
    std::string sheetName = dialog.SheetName;
    // The sheet is queried under the name the dialog reports, trailing $ included. The $ is
    // stripped only from the name passed on, so "Sheet1$" is queried and "Sheet1" is passed to
    // ImportAreaRules.
    const Dataset sheet = dialog.Query("select * from [" + sheetName + "]");
    if (!sheetName.empty() && sheetName.back() == '$')
        sheetName.pop_back();
    // The count returned by ImportAreaRules is shown in the success message.
    const int count = ImportAreaRules(CurrentTemplateID(), sheet, sheetName, Operator());
    ShowNode();
    LoadLog();
    ShowMessage("导入成功！共导入" + std::to_string(count) + "条例外处理。", "提示", MessageIcon::Information, this);
}

// Runs the dialog modally on the stack: FormShow loads it first, and it is destroyed on return.
void ShowSndMapModal(QWidget *owner)
{
    TForm_SndMap form(owner);
    form.FormShow();
    ActiveInteraction().RunModal(form);
}

namespace {

const MenuFormRegistrar kRegistrar("TForm_SndMap", [](const MenuFormRequest &request) -> QWidget * {
    auto *form = new TForm_SndMap(request.owner);
    // The host shows the menu form and forgets it: it goes when the user closes it.
    form->setAttribute(Qt::WA_DeleteOnClose);
    // If FormShow raises, the form is deleted before the exception reaches the host, so no
    // half-loaded window stays behind.
    try {
        form->FormShow();
    } catch (...) {
        delete form;
        throw;
    }
    return form;
});

} // namespace

} // namespace orva
