/*
 * Builds the warehouse-matching configuration window. On the left is a tree of rule templates,
 * each with warehouse or shop child nodes; on the right are the rules of the chosen node and three
 * tabs for exception rules, goods-specific deliveries and the log. The tree selection drives
 * everything: tvTemplateChange clears every list and, when a child node is current, reloads the
 * rules and the current tab, with TemplateID and WarehouseID reading the ids stored in the tree
 * items. Edits run modal editor dialogs and reload when accepted. Deletions and state changes run
 * multi-statement SQL batches that also write log rows. Search kind, tab, log kind and the
 * hide-disabled flag persist in the local config, and FormShow restores them before the first
 * load.
 */
#include "warehouse/form_warehousecfg.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "data/logroutines.h"
#include "session/hostrecord.h"
#include "session/localcfg.h"
#include "session/formregistry.h"
#include "orva/application.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/session.h"
#include "ui/interaction.h"
#include "warehouse/form_warehousecfggoodsdeliveryextraedit.h"
#include "warehouse/form_warehousecfggoodsdeliveryextraeditbatch.h"
#include "warehouse/form_warehousecfgnewedit.h"
#include "warehouse/form_warehousecfgtemplatelog.h"
#include "warehouse/form_warehousecfgtemplateedit.h"
#include "warehouse/form_warehousematchpreview.h"
#include "warehouse/formhelpers.h"
#include "warehouse/form_warehouserulenewedit.h"
#include "warehouse/goodsdeliveryexport.h"
#include "warehouse/goodsdeliveryimport.h"
#include "import/form_selexcel.h"
#include "warehouse/warehouserulesearch.h"
#include "warehouse/warehouserulestore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace orva {

namespace {

// Item data roles: IdRole holds the template id on template nodes, the warehouse or shop id on
// child nodes and the GDID on goods-delivery rows; TypeRole holds TemplateType on template nodes
// only.
constexpr int IdRole = Qt::UserRole;
constexpr int TypeRole = Qt::UserRole + 1;

// U converts UTF-8 literals and Q converts std::string, both to QString.
QString U(const char *text)
{
    return QString::fromUtf8(text);
}
QString Q(const std::string &text)
{
    return QString::fromStdString(text);
}

// SearchClause casts the combo index straight to WarehouseRuleSearchKind, so this order is the
// order the cast relies on; FormShow clamps a saved index to 0..6 for these seven entries.
const char *kSearchKinds[] = {"按国家/地区查询", "按州省查询", "按区市查询", "按区县查询", "按街道查询", "按货品编号查询", "模糊查询"};
// The workbook dialog's kind for this import: it preselects the sheet "货品例外配送$", the
// sheet name of the export.
constexpr int kGoodsDeliveryImportKind = 57;

// btnLogSearchClick casts the combo index straight to WarehouseLogSearchKind and lets index 3, the
// last entry, run without a keyword.
const char *kLogKinds[] = {"按操作员查询", "按事件查询", "模糊查询", "显示全部"};

// Creates a tool button in parent, adds it to layout and returns it so the caller can connect its
// click.
QToolButton *Button(QWidget *parent, QLayout *layout, const char *name, const char *text)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(U(text));
    layout->addWidget(button);
    return button;
}

// Flat list (no root decoration) with the given column headers.
QTreeWidget *List(QWidget *parent, const char *name, const QStringList &headers)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setHeaderLabels(headers);
    return list;
}

// Joins the ids of (id, name) pairs with commas, e.g. ids 3 and 7 give "3,7"; an empty input gives
// "".
std::string Ids(const std::vector<std::pair<long long, std::string>> &rows)
{
    std::string ids;
    for (const auto &[id, name] : rows)
        ids += (ids.empty() ? "" : ",") + std::to_string(id);
    return ids;
}

// Factory the host menu uses to open this window by its name: the form is built, loaded and handed
// back.
const MenuFormRegistrar kRegistrar("TForm_WareHouseCfg", [](const MenuFormRequest &request) -> QWidget * {
    auto *form = new TForm_WareHouseCfg(request.owner);
    // The host shows the menu form and forgets it: it goes when the user closes it.
    form->setAttribute(Qt::WA_DeleteOnClose);
    // If loading fails, the half-built form is deleted and the error passes on to the host, so no
    // empty window stays open.
    try {
        form->FormShow();
    } catch (...) {
        delete form;
        throw;
    }
    return form;
});

} // namespace

// Only builds widgets and connections; no data is read until FormShow.
TForm_WareHouseCfg::TForm_WareHouseCfg(QWidget *owner) : QDialog(owner)
{
    setObjectName("TForm_WareHouseCfg");
    setWindowTitle(U("仓库匹配"));
    resize(1100, 700);

    auto *splitter = new QSplitter(this);
    // Left: templates.
    auto *left = new QWidget(splitter);
    auto *leftLayout = new QVBoxLayout(left);
    auto *templateButtons = new QHBoxLayout;
    connect(Button(left, templateButtons, "btnTemplateNew", "新建"), &QToolButton::clicked, this, &TForm_WareHouseCfg::btnTemplateNewClick);
    connect(Button(left, templateButtons, "btnTemplateEdit", "修改"), &QToolButton::clicked, this, &TForm_WareHouseCfg::btnTemplateEditClick);
    connect(Button(left, templateButtons, "btnTemplateDelete", "删除"), &QToolButton::clicked, this, &TForm_WareHouseCfg::btnTemplateDeleteClick);
    connect(Button(left, templateButtons, "btnTemplateLog", "日志"), &QToolButton::clicked, this, &TForm_WareHouseCfg::btnTemplateLogClick);
    leftLayout->addLayout(templateButtons);
    tvTemplate = new QTreeWidget(left);
    tvTemplate->setObjectName("tvTemplate");
    tvTemplate->setHeaderHidden(true);
    tvTemplate->setContextMenuPolicy(Qt::CustomContextMenu);
    // Every change of the current node, template or child, reloads the right side.
    connect(tvTemplate, &QTreeWidget::currentItemChanged, this, [this] { tvTemplateChange(); });
    // The menu acts on the current item, not on the item under the cursor.
    connect(tvTemplate, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QTreeWidgetItem *item = tvTemplate->currentItem();
        if (!item || item->parent())
            return; // the template menu belongs to template nodes only
        QMenu menu(this);
        menu.addAction(U("新建"), this, &TForm_WareHouseCfg::btnTemplateNewClick);
        menu.addAction(U("修改"), this, &TForm_WareHouseCfg::btnTemplateEditClick);
        menu.addAction(U("删除"), this, &TForm_WareHouseCfg::btnTemplateDeleteClick);
        menu.addAction(U("日志"), this, &TForm_WareHouseCfg::btnTemplateLogClick);
        menu.exec(tvTemplate->viewport()->mapToGlobal(at));
    });
    leftLayout->addWidget(tvTemplate);

    // Right: rules and the lower tabs.
    auto *right = new QSplitter(Qt::Vertical, splitter);
    auto *upper = new QWidget(right);
    auto *upperLayout = new QVBoxLayout(upper);
    auto *tools = new QHBoxLayout;
    cbbSearchKind = new QComboBox(upper);
    cbbSearchKind->setObjectName("cbbSearchKind");
    for (const char *kind : kSearchKinds)
        cbbSearchKind->addItem(U(kind));
    tools->addWidget(cbbSearchKind);
    edtKeyword = new QLineEdit(upper);
    edtKeyword->setObjectName("edtKeyword");
    tools->addWidget(edtKeyword);
    connect(Button(upper, tools, "btnSearch", "查询"), &QToolButton::clicked, this, &TForm_WareHouseCfg::btnSearchClick);
    connect(Button(upper, tools, "btnRefresh", "刷新数据"), &QToolButton::clicked, this, &TForm_WareHouseCfg::btnRefreshClick);
    connect(Button(upper, tools, "btnSelectAll", "全部选中"), &QToolButton::clicked, this, &TForm_WareHouseCfg::btnSelectAllClick);
    connect(Button(upper, tools, "btnInvert", "反选"), &QToolButton::clicked, this, &TForm_WareHouseCfg::btnInvertClick);
    connect(Button(upper, tools, "btnExport", "导出"), &QToolButton::clicked, this, &TForm_WareHouseCfg::btnExportClick);
    connect(Button(upper, tools, "btnNew", "新建"), &QToolButton::clicked, this, &TForm_WareHouseCfg::btnNewClick);
    connect(Button(upper, tools, "btnEdit", "修改"), &QToolButton::clicked, this, &TForm_WareHouseCfg::btnEditClick);
    connect(Button(upper, tools, "btnDelete", "删除"), &QToolButton::clicked, this, &TForm_WareHouseCfg::btnDeleteClick);
    connect(Button(upper, tools, "btnMatchPreview", "匹配预览"), &QToolButton::clicked, this,
            &TForm_WareHouseCfg::btnMatchPreviewClick);
    chkHideBlockUp = new QCheckBox(U("隐藏停用条件"), upper);
    chkHideBlockUp->setObjectName("chkHideBlockUp");
    connect(chkHideBlockUp, &QCheckBox::clicked, this, &TForm_WareHouseCfg::chkHideBlockUpClick);
    tools->addWidget(chkHideBlockUp);
    tools->addStretch();
    upperLayout->addLayout(tools);
    lvRule = List(upper, "lvRule", {U("编号"), U("策略名称"), U("满足条件"), U("匹配条件"), U("优先级"), U("例外处理"), U("停用")});
    // The actions added to lvRule below become its context menu.
    lvRule->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(lvRule, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        // The position is shown one-based, and 0 when nothing is current.
        const int row = current ? lvRule->indexOfTopLevelItem(current) + 1 : 0;
        lblStatus->setText(U("总记录：%1条    当前第：%2条").arg(lvRule->topLevelItemCount()).arg(row));
    });
    auto *actBlockUp = new QAction(U("停用"), lvRule);
    actBlockUp->setObjectName("actBlockUp");
    auto *actEnable = new QAction(U("启用"), lvRule);
    actEnable->setObjectName("actEnable");
    connect(actBlockUp, &QAction::triggered, this, &TForm_WareHouseCfg::actBlockUpClick);
    connect(actEnable, &QAction::triggered, this, &TForm_WareHouseCfg::actEnableClick);
    lvRule->addAction(actBlockUp);
    lvRule->addAction(actEnable);
    auto *actMatchPreview = new QAction(U("匹配预览"), lvRule);
    actMatchPreview->setObjectName("actMatchPreview");
    connect(actMatchPreview, &QAction::triggered, this, &TForm_WareHouseCfg::btnMatchPreviewClick);
    lvRule->addAction(actMatchPreview);
    upperLayout->addWidget(lvRule);
    auto *hints = new QLabel(U("*存在多个仓库匹配策略规则优先级一致的情况，优先匹配编号小的策略    *值越大优先级越高"), upper);
    hints->setStyleSheet("color: #c00000");
    upperLayout->addWidget(hints);
    lblStatus = new QLabel(upper);
    lblStatus->setObjectName("lblStatus");
    upperLayout->addWidget(lblStatus);

    // Tab order matters: LoadLowerPage maps index 0 to exceptions, 1 to goods deliveries and
    // anything else to the log, and FormShow clamps a saved index to 0..2.
    pcBottom = new QTabWidget(right);
    pcBottom->setObjectName("pcBottom");
    auto *extraPage = new QWidget;
    auto *extraLayout = new QVBoxLayout(extraPage);
    auto *extraButtons = new QHBoxLayout;
    connect(Button(extraPage, extraButtons, "btnExtraNew", "新建"), &QToolButton::clicked, this, &TForm_WareHouseCfg::btnExtraNewClick);
    connect(Button(extraPage, extraButtons, "btnExtraEdit", "修改"), &QToolButton::clicked, this, &TForm_WareHouseCfg::btnExtraEditClick);
    connect(Button(extraPage, extraButtons, "btnExtraDelete", "删除"), &QToolButton::clicked, this, &TForm_WareHouseCfg::btnExtraDeleteClick);
    extraButtons->addStretch();
    extraLayout->addLayout(extraButtons);
    lvExtra = List(extraPage, "lvExtra", {U("编号"), U("例外类型"), U("改用仓库"), U("备注"), U("优先级"), U("组合条件")});
    extraLayout->addWidget(lvExtra);
    pcBottom->addTab(extraPage, U("例外处理2"));

    auto *goodsPage = new QWidget;
    auto *goodsLayout = new QVBoxLayout(goodsPage);
    auto *goodsButtons = new QHBoxLayout;
    connect(Button(goodsPage, goodsButtons, "btnGoodsDeliveryNew", "新建"), &QToolButton::clicked, this,
            [this] { GoodsDeliveryEdit(false); });
    connect(Button(goodsPage, goodsButtons, "btnGoodsDeliveryEdit", "修改"), &QToolButton::clicked, this,
            [this] { GoodsDeliveryEdit(true); });
    connect(Button(goodsPage, goodsButtons, "btnGoodsDeliveryDelete", "删除"), &QToolButton::clicked, this,
            &TForm_WareHouseCfg::btnGoodsDeliveryDeleteClick);
    connect(Button(goodsPage, goodsButtons, "btnGoodsDeliverySelectAll", "全部选中"), &QToolButton::clicked, this, [this] {
        for (int i = 0; i < lvGoodsDelivery->topLevelItemCount(); ++i)
            lvGoodsDelivery->topLevelItem(i)->setCheckState(0, Qt::Checked);
    });
    connect(Button(goodsPage, goodsButtons, "btnGoodsDeliveryInvert", "反选"), &QToolButton::clicked, this, [this] {
        for (int i = 0; i < lvGoodsDelivery->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = lvGoodsDelivery->topLevelItem(i);
            item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
    });
    connect(Button(goodsPage, goodsButtons, "btnGoodsDeliveryImport", "Excel导入>>"), &QToolButton::clicked, this,
            &TForm_WareHouseCfg::btnGoodsDeliveryImportClick);
    connect(Button(goodsPage, goodsButtons, "btnGoodsDeliveryExport", "Excel导出>>"), &QToolButton::clicked, this,
            &TForm_WareHouseCfg::btnGoodsDeliveryExportClick);
    goodsButtons->addStretch();
    goodsLayout->addLayout(goodsButtons);
    lvGoodsDelivery = List(goodsPage, "lvGoodsDelivery", {U("编号"), U("名称"), U("规格"), U("配送地址"), U("组合装")});
    goodsLayout->addWidget(lvGoodsDelivery);
    pcBottom->addTab(goodsPage, U("货品例外配送"));

    auto *logPage = new QWidget;
    auto *logLayout = new QVBoxLayout(logPage);
    auto *logTools = new QHBoxLayout;
    cbbLogKind = new QComboBox(logPage);
    cbbLogKind->setObjectName("cbbLogKind");
    for (const char *kind : kLogKinds)
        cbbLogKind->addItem(U(kind));
    logTools->addWidget(cbbLogKind);
    edtLogKeyword = new QLineEdit(logPage);
    edtLogKeyword->setObjectName("edtLogKeyword");
    edtLogKeyword->setMaxLength(50);
    logTools->addWidget(edtLogKeyword);
    connect(Button(logPage, logTools, "btnLogSearch", "查询"), &QToolButton::clicked, this, &TForm_WareHouseCfg::btnLogSearchClick);
    connect(Button(logPage, logTools, "btnLogRefresh", "刷新"), &QToolButton::clicked, this, &TForm_WareHouseCfg::LoadLog);
    logTools->addStretch();
    logLayout->addLayout(logTools);
    lvLog = List(logPage, "lvLog", {U("时间"), U("操作员"), U("事件")});
    logLayout->addWidget(lvLog);
    pcBottom->addTab(logPage, U("日志"));
    // Switching tabs saves the index and loads only the newly shown tab's data.
    connect(pcBottom, &QTabWidget::currentChanged, this, [this](int index) {
        SetLocalCfg("WareHouseCfg_BottomPageIndex", std::to_string(index));
        LoadLowerPage();
    });
    connect(cbbSearchKind, &QComboBox::currentIndexChanged, this,
            [](int index) { SetLocalCfg("WarehouseCfg_SelIndex", std::to_string(index)); });
    // The log kind is saved by its text, not its index; FormShow looks it up again with findText.
    connect(cbbLogKind, &QComboBox::currentIndexChanged, this,
            [this](int) { SetLocalCfg("WareHouseCfgLog_SearchCondition", cbbLogKind->currentText().toStdString()); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter);
}

TForm_WareHouseCfg::~TForm_WareHouseCfg() = default;

void TForm_WareHouseCfg::FormShow()
{
    // Signals stay blocked for the whole call, so restoring the saved values neither writes them
    // back to the config nor triggers LoadLowerPage before the tree exists.
    const QSignalBlocker a(cbbSearchKind), b(cbbLogKind), c(pcBottom);
    const std::string kind = GetLocalCfg("WarehouseCfg_SelIndex");
    // A saved index outside 0..6 is clamped, e.g. "9" gives 6; atoi turns non-numeric text into 0.
    cbbSearchKind->setCurrentIndex(kind.empty() ? 0 : std::max(0, std::min(6, std::atoi(kind.c_str()))));
    const std::string page = GetLocalCfg("WareHouseCfg_BottomPageIndex");
    // Same clamping for the tab index, range 0..2.
    pcBottom->setCurrentIndex(page.empty() ? 0 : std::max(0, std::min(2, std::atoi(page.c_str()))));
    // The flag is "1" only when chkHideBlockUpClick saved it checked.
    chkHideBlockUp->setChecked(GetLocalCfg("WareHousEruleBlockUP") == "1");
    const std::string logKind = GetLocalCfg("WareHouseCfgLog_SearchCondition");
    // findText returns -1 for text that is not an entry, which falls back to the first entry.
    const int logIndex = cbbLogKind->findText(Q(logKind.empty() ? std::string("按操作员查询") : logKind));
    cbbLogKind->setCurrentIndex(logIndex < 0 ? 0 : logIndex);
    LoadTemplates();
}

// Gives the template node for either kind of node, since a child's parent is its template; null
// when nothing is current.
QTreeWidgetItem *TForm_WareHouseCfg::TemplateItem() const
{
    QTreeWidgetItem *item = tvTemplate->currentItem();
    return item && item->parent() ? item->parent() : item;
}

// 0 when nothing is current.
long long TForm_WareHouseCfg::TemplateID() const
{
    QTreeWidgetItem *item = TemplateItem();
    return item ? item->data(0, IdRole).toLongLong() : 0;
}

int TForm_WareHouseCfg::TemplateType() const
{
    QTreeWidgetItem *item = TemplateItem();
    return item ? item->data(0, TypeRole).toInt() : 0;
}

std::string TForm_WareHouseCfg::TemplateName() const
{
    QTreeWidgetItem *item = TemplateItem();
    return item ? item->text(0).toStdString() : std::string();
}

// Only a child node carries a warehouse (or shop) id; on a template node or with nothing current
// this is 0, which most handlers treat as "pick a warehouse first".
long long TForm_WareHouseCfg::WarehouseID() const
{
    QTreeWidgetItem *item = tvTemplate->currentItem();
    return item && item->parent() ? item->data(0, IdRole).toLongLong() : 0;
}

// Rebuilds the whole tree and puts the previous selection back by id.
void TForm_WareHouseCfg::LoadTemplates()
{
    // The ids are read before clear, which deletes the items they come from.
    const long long keepTemplate = TemplateID();
    const long long keepWarehouse = WarehouseID();
    // With signals blocked, clearing and rebuilding do not call tvTemplateChange on every change;
    // it is called once at the end.
    const QSignalBlocker blocker(tvTemplate);
    tvTemplate->clear();
    // Warehouses are read once and reused under every template of a type other than 1: active ones
    // first, disabled ones after, each group in OrderPos, WareHouseID order.
    std::vector<std::pair<long long, std::string>> active, disabled;
    {
        QueryGuard query = OpenSQL("select WareHouseID,WareHouseName,bBlockUp from G_Cfg_WareHouseList order by OrderPos,WareHouseID");
        Dataset &data = query.dataset();
        for (data.First(); !data.Eof(); data.Next())
            (data.FieldByName("bBlockUp").AsInteger() == 1 ? disabled : active)
                .emplace_back(data.FieldByName("WareHouseID").AsInteger(), data.FieldByName("WareHouseName").AsString());
    }
    QTreeWidgetItem *select = nullptr;
    QueryGuard query = OpenSQL("select WareRuleTmpID,TemplateName,ShopIDs,Remark,OrderPos,TemplateType from "
                               "g_cfg_WarehouseRuleTemplate order by orderpos,WareRuleTmpID");
    Dataset &data = query.dataset();
    for (data.First(); !data.Eof(); data.Next()) {
        auto *node = new QTreeWidgetItem(tvTemplate, QStringList{Q(data.FieldByName("TemplateName").AsString())});
        const long long id = data.FieldByName("WareRuleTmpID").AsInteger();
        node->setData(0, IdRole, id);
        node->setData(0, TypeRole, static_cast<int>(data.FieldByName("TemplateType").AsInteger()));
        // A template node is reselected only when the template itself was current, with no child
        // chosen.
        if (id == keepTemplate && keepWarehouse == 0)
            select = node;
        auto addChild = [&](long long childId, const std::string &text) {
            auto *child = new QTreeWidgetItem(node, QStringList{Q(text)});
            child->setData(0, IdRole, childId);
            // A child is reselected only when both ids match, e.g. template 2 with warehouse 5
            // again.
            if (id == keepTemplate && childId == keepWarehouse)
                select = child;
        };
        // TemplateType 1 lists the shops with bDelivery = 2 instead of warehouses, so on those
        // nodes WarehouseID returns a ShopID; the shop query runs once per such template.
        if (data.FieldByName("TemplateType").AsInteger() == 1) {
            QueryGuard shops = OpenSQL("select a.ShopID,b.shopName,a.bBlockUp as PosBlockUp,b.bBlockUp as cfgBlockUp from "
                                       "g_pos_shopinfo a LEFT JOIN g_cfg_shoplist b on a.ShopID = b.ShopID where a.bDelivery = 2");
            Dataset &rows = shops.dataset();
            for (rows.First(); !rows.Eof(); rows.Next())
                addChild(rows.FieldByName("ShopID").AsInteger(), rows.FieldByName("shopName").AsString());
        } else {
            for (const auto &[warehouseId, name] : active)
                addChild(warehouseId, name);
            for (const auto &[warehouseId, name] : disabled)
                addChild(warehouseId, name + "(停用)");
        }
    }
    tvTemplate->expandAll();
    // When the old node is gone nothing is current, and tvTemplateChange then leaves the right
    // side empty.
    if (select)
        tvTemplate->setCurrentItem(select);
    // Called directly because the blocker suppressed currentItemChanged.
    tvTemplateChange();
}

// Clears every list and the rule search, then reloads only when a child node is current; load
// errors are shown, not thrown.
void TForm_WareHouseCfg::tvTemplateChange()
{
    lvRule->clear();
    lvExtra->clear();
    lvGoodsDelivery->clear();
    lvLog->clear();
    lblStatus->setText(U("总记录：0条    当前第：0条"));
    // Changing node drops the rule search, so the new node's rules come unfiltered.
    m_ruleSearch.clear();
    if (WarehouseID() == 0)
        return;
    try {
        LoadRules();
        LoadLowerPage();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

// Loads only the current tab; the others stay as they were until they are selected.
void TForm_WareHouseCfg::LoadLowerPage()
{
    if (WarehouseID() == 0)
        return;
    switch (pcBottom->currentIndex()) {
    case 0:
        LoadExtras();
        break;
    case 1:
        LoadGoodsDelivery();
        break;
    default:
        LoadLog();
        break;
    }
}

// Clamps the combo index to the last kind before the cast, so -1 (no entry current) becomes 0.
std::string TForm_WareHouseCfg::SearchClause(const std::string &keyword) const
{
    const int kind = std::clamp(cbbSearchKind->currentIndex(), 0, static_cast<int>(WarehouseRuleSearchKind::Any));
    return WarehouseRuleSearchClause(static_cast<WarehouseRuleSearchKind>(kind), keyword);
}

void TForm_WareHouseCfg::LoadRules()
{
    lvRule->clear();
    if (WarehouseID() == 0)
        return;
    // Rules of the current template and warehouse; bExtraFlag is 1 when the rule has at least one
    // row in g_cfg_new_warehouserule_extra.
    std::string sql = "SELECT a.BillID,a.RuleName,a.WareRuleTmpID,a.WarehouseID,a.ItemType,a.Summary,a.PRI,a.bBlockup,"
                      "IF((SELECT count(*) FROM g_cfg_new_warehouserule_extra WHERE BillID=a.BillID)=0,0,1) as bExtraFlag "
                      "FROM g_cfg_new_warehouserule a  where a.WareRuleTmpID = " + std::to_string(TemplateID()) +
                      " and a.WareHouseID = " + std::to_string(WarehouseID());
    if (chkHideBlockUp->isChecked())
        sql += " and a.bBlockUp = 0";
    // m_ruleSearch is pasted in as is, so a non-empty clause has to bring its own leading space
    // and connective; highest PRI comes first, and BillID breaks ties.
    sql += m_ruleSearch + " order by a.PRI DESC,a.BillID";
    QueryGuard query = OpenSQL(sql);
    Dataset &data = query.dataset();
    for (data.First(); !data.Eof(); data.Next()) {
        auto *item = new QTreeWidgetItem(lvRule);
        item->setText(0, Q(data.FieldByName("BillID").AsString()));
        // The check box in column 0 feeds CheckedRules, which reads the BillID back from the
        // column 0 text.
        item->setCheckState(0, Qt::Unchecked);
        item->setText(1, Q(data.FieldByName("RuleName").AsString()));
        item->setText(2, data.FieldByName("ItemType").AsInteger() == 1 ? U("满足以下任一条件") : U("满足以下所有条件"));
        item->setText(3, Q(data.FieldByName("Summary").AsString()));
        item->setText(4, Q(data.FieldByName("PRI").AsString()));
        const bool extra = data.FieldByName("bExtraFlag").AsInteger() == 1;
        item->setText(5, extra ? U("√") : QString());
        item->setText(6, data.FieldByName("bBlockup").AsInteger() == 1 ? U("√") : QString());
        // Rules with exceptions are painted red in all seven columns.
        if (extra) {
            for (int column = 0; column < 7; ++column)
                item->setForeground(column, Qt::red);
        }
    }
    // The position part is 0 because clear left nothing current.
    lblStatus->setText(U("总记录：%1条    当前第：0条").arg(lvRule->topLevelItemCount()));
}

void TForm_WareHouseCfg::btnSearchClick()
{
    const std::string keyword = edtKeyword->text().trimmed().toStdString();
    // The warehouse is checked before the keyword, so without a node the keyword is never
    // validated.
    if (WarehouseID() == 0) {
        ShowMessage("请先选择仓库，再进行查询操作！", "提示", MessageIcon::Information, this);
        return;
    }
    if (keyword.empty()) {
        ShowMessage("请输入有效的关键词！", "提示", MessageIcon::Information, this);
        edtKeyword->setFocus();
        return;
    }
    // The clause is kept, so later LoadRules calls (hide-disabled toggle, block-up changes) keep
    // the filter until a refresh or a node change clears it.
    m_ruleSearch = SearchClause(keyword);
    try {
        LoadRules();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

// Drops the search and reloads rules and the current tab for the current node.
void TForm_WareHouseCfg::btnRefreshClick()
{
    m_ruleSearch.clear();
    tvTemplateChange();
}

void TForm_WareHouseCfg::chkHideBlockUpClick()
{
    // Saved under the key FormShow reads.
    SetLocalCfg("WareHousEruleBlockUP", chkHideBlockUp->isChecked() ? "1" : "0");
    LoadRules();
}

void TForm_WareHouseCfg::btnSelectAllClick()
{
    for (int i = 0; i < lvRule->topLevelItemCount(); ++i)
        lvRule->topLevelItem(i)->setCheckState(0, Qt::Checked);
}

void TForm_WareHouseCfg::btnInvertClick()
{
    for (int i = 0; i < lvRule->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lvRule->topLevelItem(i);
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

// BillID from the column 0 text and name from column 1, in list order.
std::vector<std::pair<long long, std::string>> TForm_WareHouseCfg::CheckedRules() const
{
    std::vector<std::pair<long long, std::string>> rows;
    for (int i = 0; i < lvRule->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lvRule->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            rows.emplace_back(item->text(0).toLongLong(), item->text(1).toStdString());
    }
    return rows;
}

void TForm_WareHouseCfg::btnExportClick()
{
    if (WarehouseID() == 0) {
        ShowMessage("请先选择仓库！", "提示", MessageIcon::Information, this);
        return;
    }
    // An empty path means the operator cancelled the save dialog.
    const std::string path = ActiveInteraction().SaveFileName(this, "导出策略匹配规则", "", "Excel (*.xlsx)");
    if (path.empty())
        return;
    try {
        // Exports the list as it is shown, with its current filter and display texts, and takes
        // the headings from the list header.
        std::vector<std::string> headings;
        for (int column = 0; column < lvRule->columnCount(); ++column)
            headings.push_back(lvRule->headerItem()->text(column).toStdString());
        std::vector<std::vector<std::string>> rows;
        for (int i = 0; i < lvRule->topLevelItemCount(); ++i) {
            std::vector<std::string> row;
            for (int column = 0; column < lvRule->columnCount(); ++column)
                row.push_back(lvRule->topLevelItem(i)->text(column).toStdString());
            rows.push_back(row);
        }
        WriteWorkbook(path, "策略匹配规则", headings, rows);
        // The log row is written only after the workbook was written; a failure of either is shown
        // as a warning.
        ExecSQL(WarehouseRuleLogSql(WarehouseID(), TemplateID(), "导出策略匹配规则：模板：" + TemplateName() + "，仓库：" +
                                                                     tvTemplate->currentItem()->text(0).toStdString()));
        ShowMessage("导出成功！", "提示", MessageIcon::Information, this);
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TForm_WareHouseCfg::btnNewClick()
{
    // A JITX template without shops has no node to select: say what is missing first.
    if (TemplateItem() && TemplateType() == 1 && TemplateItem()->childCount() == 0) {
        ShowMessage("请先设置JITX寻仓模板关联的店铺！", "提示", MessageIcon::Information, this);
        return;
    }
    // Reached also for a template node of type 1 that has shops, when no shop is current.
    if (WarehouseID() == 0) {
        ShowMessage("请先选择仓库！", "提示", MessageIcon::Information, this);
        return;
    }
    TForm_WareHouseCfgNewEdit form(this);
    form.templateId = TemplateID();
    form.warehouseId = WarehouseID();
    form.templateType = TemplateType();
    // When ShowEditor reports true the whole right side is reloaded.
    if (ShowEditor(form, this))
        tvTemplateChange();
}

void TForm_WareHouseCfg::btnEditClick()
{
    QTreeWidgetItem *current = CurrentItemOrTell(lvRule, "修改", this);
    if (!current)
        return;
    TForm_WareHouseCfgNewEdit form(this);
    form.templateId = TemplateID();
    form.warehouseId = WarehouseID();
    form.templateType = TemplateType();
    // The BillID comes from the column 0 text of the current rule.
    form.billId = current->text(0).toLongLong();
    form.edit = true;
    if (ShowEditor(form, this))
        tvTemplateChange();
}

void TForm_WareHouseCfg::btnDeleteClick()
{
    const auto rows = CheckedRules();
    if (rows.empty()) {
        ShowMessage("请选择要删除的条目！", "提示", MessageIcon::Information, this);
        return;
    }
    std::string names;
    for (const auto &[id, name] : rows)
        names += (names.empty() ? "" : ",") + name;
    if (!AskQuestion("删除策略匹配规则：（" + names + "）", "请确认", this))
        return;
    const std::string tmp = std::to_string(TemplateID());
    // One rule uses "=", several use "in", e.g. ids 3 and 7 give "BillID in (3,7)".
    const std::string which = rows.size() == 1 ? "BillID = " + std::to_string(rows.front().first) : "BillID in (" + Ids(rows) + ")";
    const std::string rules = "(SELECT BillID FROM g_cfg_new_warehouserule WHERE WareRuleTmpID = " + tmp + " and " + which + ")";
    // Children go first: exception goods lists, exceptions, condition details, conditions, then
    // the rules, and the log row last; the rules subselect needs the rule rows, so the rule delete
    // has to follow the condition deletes.
    const std::string batch =
        "delete from g_cfg_new_warehouserule_extra_Goodslist where BillID in (SELECT RecID FROM g_cfg_new_warehouserule_extra "
        "WHERE WareRuleTmpID = " + tmp + " and " + which + ");"
        "delete from g_cfg_new_warehouserule_extra where WareRuleTmpID = " + tmp + " and " + which + ";"
        "delete from g_cfg_new_warehouserule_conditiondetail where BillID in " + rules + ";"
        "delete from g_cfg_new_warehouserule_condition where BillID in " + rules + ";"
        "delete from g_cfg_new_warehouserule where WareRuleTmpID = " + tmp + " and " + which + ";" +
        WarehouseRuleLogSql(WarehouseID(), TemplateID(), "删除策略匹配规则：（" + names + "）") + ";";
    try {
        ExecSQL(batch);
        tvTemplateChange();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TForm_WareHouseCfg::SetBlockUp(bool blockUp)
{
    const auto rows = CheckedRules();
    if (rows.empty()) {
        ShowMessage("请选择要修改的条目！", "提示", MessageIcon::Information, this);
        return;
    }
    const std::string word = blockUp ? "停用" : "启用";
    std::string logRows;
    // One log tuple per rule with btype 1, the warehouse id, the text and the template id; e.g.
    // two rules give two tuples joined by a comma.
    for (const auto &[id, name] : rows)
        logRows += std::string(logRows.empty() ? "" : ",") + "(" + std::to_string(WarehouseID()) + ",1," +
                   QuotedStr(word + "策略匹配规则：（" + name + "）") + "," + std::to_string(TemplateID()) + "," +
                   QuotedStr(HostSession().operatorName) + ",NOW())";
    try {
        ExecSQL("Update g_cfg_new_warehouserule set bBlockUp = " + std::string(blockUp ? "1" : "0") + " where BillID in (" +
                Ids(rows) + ");insert into g_cfg_warehouserule_log(id,btype,logdetail,templateid,operator,logtime) values " +
                logRows + ";");
        // The current tab is reloaded as well, so the log tab shows the new rows.
        LoadRules();
        LoadLowerPage();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TForm_WareHouseCfg::actBlockUpClick()
{
    SetBlockUp(true);
}

void TForm_WareHouseCfg::actEnableClick()
{
    SetBlockUp(false);
}

// Exception rules of the current template and warehouse, highest PRI first; the left join gives an
// empty warehouse name when NewWarehouseID matches no warehouse.
void TForm_WareHouseCfg::LoadExtras()
{
    lvExtra->clear();
    QueryGuard query = OpenSQL("SELECT a.Hintinfo,a.ExtraType,a.NewWarehouseID,a.Remark,a.PRI,a.RecID,a.WeightBegin,a.WeightEnd,"
                               "a.bGroup,ifnull(w.WareHouseName,'') as NewWarehouseName FROM g_cfg_warehouseruleextra a left join "
                               "G_Cfg_WareHouseList w on w.WareHouseID = a.NewWarehouseID where a.WareRuleTmpID = " +
                               std::to_string(TemplateID()) + " and a.WareHouseID = " + std::to_string(WarehouseID()) +
                               " order by a.PRI DESC");
    Dataset &data = query.dataset();
    for (data.First(); !data.Eof(); data.Next()) {
        auto *item = new QTreeWidgetItem(lvExtra);
        item->setText(0, Q(data.FieldByName("RecID").AsString()));
        item->setText(1, Q(data.FieldByName("Hintinfo").AsString()));
        item->setText(2, Q(data.FieldByName("NewWarehouseName").AsString()));
        item->setText(3, Q(data.FieldByName("Remark").AsString()));
        item->setText(4, Q(data.FieldByName("PRI").AsString()));
        item->setText(5, data.FieldByName("bGroup").AsInteger() == 1 ? U("√") : QString());
    }
}

void TForm_WareHouseCfg::btnExtraNewClick()
{
    if (WarehouseID() == 0) {
        ShowMessage("请先选择仓库！", "提示", MessageIcon::Information, this);
        return;
    }
    // The editor is opened at warehouse level for the current template and warehouse.
    TForm_WarehouseRuleNewEdit form(this, TForm_WarehouseRuleNewEdit::Level::Warehouse);
    form.templateId = TemplateID();
    form.warehouseId = WarehouseID();
    if (ShowEditor(form, this))
        LoadExtras();
}

void TForm_WareHouseCfg::btnExtraEditClick()
{
    if (WarehouseID() == 0) {
        ShowMessage("请先选择仓库！", "提示", MessageIcon::Information, this);
        return;
    }
    QTreeWidgetItem *current = CurrentItemOrTell(lvExtra, "修改", this);
    if (!current)
        return;
    TForm_WarehouseRuleNewEdit form(this, TForm_WarehouseRuleNewEdit::Level::Warehouse);
    form.templateId = TemplateID();
    form.warehouseId = WarehouseID();
    // RecID comes from the column 0 text.
    form.recId = current->text(0).toLongLong();
    if (ShowEditor(form, this))
        LoadExtras();
}

void TForm_WareHouseCfg::btnExtraDeleteClick()
{
    QTreeWidgetItem *current = CurrentItemOrTell(lvExtra, "删除", this);
    if (!current)
        return;
    // rec is the number parsed from column 0, 0 when that text is not a number.
    const std::string rec = std::to_string(current->text(0).toLongLong());
    if (!AskQuestion("删除例外处理2：（编号：" + rec + "）" + current->text(1).toStdString(), "请确认", this))
        return;
    try {
        // The exception's goods list goes before the exception itself, and the log row comes last.
        ExecSQL("delete from g_cfg_warehouseruleextra_Goodslist where BillID = " + rec +
                ";delete from g_cfg_warehouseruleextra where WareRuleTmpID = " + std::to_string(TemplateID()) +
                " and RecID = " + rec + ";" +
                WarehouseRuleLogSql(WarehouseID(), TemplateID(), "删除例外处理2（编号：" + rec + "）：" +
                                                                     current->text(1).toStdString()) + ";");
        LoadExtras();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TForm_WareHouseCfg::LoadGoodsDelivery()
{
    lvGoodsDelivery->clear();
    // bFit picks the goods table: 1 reads G_Goods_GoodsListFit, 0 G_Goods_GoodsList, and the raw
    // GoodsID is shown when no row matches. A spec name appears only for bFit 0: the spec's name
    // when SpecID > 0, the goods' own spec for goods without multiple specs, else empty.
    QueryGuard query = OpenSQL(
        "select e.GDID,e.bFit,e.AddrDesc,ifnull(if(e.bFit = 1,f.GoodsNO,g.GoodsNO),e.GoodsID) as GoodsNO,"
        "ifnull(if(e.bFit = 1,f.GoodsName,g.GoodsName),'') as GoodsName,"
        "case when e.bFit = 0 and e.SpecID > 0 then ifnull(s.SpecName,'') when e.bFit = 0 and e.SpecID < 1 and "
        "ifnull(g.bMultiSpec,0) = 0 then ifnull(g.GoodsSpec,'') else '' end as SpecName from G_Cfg_WarehouseGoodsDeliveryExtra e "
        "left join G_Goods_GoodsList g on e.bFit = 0 and g.GoodsID = e.GoodsID left join G_Goods_GoodsListFit f on "
        "e.bFit = 1 and f.GoodsID = e.GoodsID left join G_Goods_GoodsSpec s on "
        "s.GoodsID = e.GoodsID and s.SpecID = e.SpecID where e.WareRuleTmpID = " + std::to_string(TemplateID()) +
        " and e.WarehouseID = " + std::to_string(WarehouseID()) + " order by e.GDID");
    Dataset &data = query.dataset();
    for (data.First(); !data.Eof(); data.Next()) {
        auto *item = new QTreeWidgetItem(lvGoodsDelivery);
        item->setText(0, Q(data.FieldByName("GoodsNO").AsString()));
        // The GDID is kept in IdRole because column 0 shows the goods number.
        item->setData(0, IdRole, data.FieldByName("GDID").AsInteger());
        item->setCheckState(0, Qt::Unchecked);
        item->setText(1, Q(data.FieldByName("GoodsName").AsString()));
        item->setText(2, Q(data.FieldByName("SpecName").AsString()));
        item->setText(3, Q(data.FieldByName("AddrDesc").AsString()));
        item->setText(4, data.FieldByName("bFit").AsInteger() == 1 ? U("√") : QString());
    }
}

void TForm_WareHouseCfg::GoodsDeliveryEdit(bool modify)
{
    if (WarehouseID() == 0) {
        ShowMessage("请先选择仓库！", "提示", MessageIcon::Information, this);
        return;
    }
    std::vector<QTreeWidgetItem *> checked;
    for (int i = 0; i < lvGoodsDelivery->topLevelItemCount(); ++i) {
        if (lvGoodsDelivery->topLevelItem(i)->checkState(0) == Qt::Checked)
            checked.push_back(lvGoodsDelivery->topLevelItem(i));
    }
    // With two or more rows checked, Edit opens the batch editor; a single check or none goes to
    // the single editor below.
    if (modify && checked.size() > 1) {
        // Several checked rows: one set of destinations for all of them.
        TForm_WarehouseCfgGoodsDeliveryExtraEditBatch batch(this);
        batch.templateId = TemplateID();
        batch.warehouseId = WarehouseID();
        for (QTreeWidgetItem *item : checked) {
            batch.gdids.push_back(item->data(0, IdRole).toLongLong());
            // The goods text reads like "A01（spec）,B02": the number, plus the spec in brackets
            // when column 2 is not empty.
            batch.goodsText += (batch.goodsText.empty() ? "" : ",") + item->text(0).toStdString() +
                               (item->text(2).isEmpty() ? "" : "（" + item->text(2).toStdString() + "）");
        }
        if (ActiveInteraction().RunModal(batch) == QDialog::Accepted)
            LoadGoodsDelivery();
        return;
    }
    // One checked row wins over the current row; with none checked the current row is used, and it
    // only matters when modifying.
    QTreeWidgetItem *current = checked.size() == 1 ? checked.front() : lvGoodsDelivery->currentItem();
    if (modify && !current) {
        ShowMessage("请选择要修改的条目！", "提示", MessageIcon::Information, this);
        return;
    }
    TForm_WarehouseCfgGoodsDeliveryExtraEdit form(this);
    form.templateId = TemplateID();
    form.warehouseId = WarehouseID();
    // New entries pass gdid 0.
    form.gdid = modify ? current->data(0, IdRole).toLongLong() : 0;
    if (ShowEditor(form, this))
        LoadGoodsDelivery();
}

void TForm_WareHouseCfg::btnGoodsDeliveryDeleteClick()
{
    if (WarehouseID() == 0) {
        ShowMessage("请先选择仓库！", "提示", MessageIcon::Information, this);
        return;
    }
    std::string ids;
    for (int i = 0; i < lvGoodsDelivery->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lvGoodsDelivery->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            ids += (ids.empty() ? "" : ",") + std::to_string(item->data(0, IdRole).toLongLong());
    }
    if (ids.empty()) {
        ShowMessage("请选择要删除的条目！", "提示", MessageIcon::Information, this);
        return;
    }
    // Every statement is limited to the current template as well as to the checked GDIDs.
    const std::string tmp = std::to_string(TemplateID());
    // The log rows come from the rows themselves, before they go.
    const std::string batch =
        "insert into g_cfg_warehouserule_log(logtime,id,templateid,btype,logdetail,operator) select NOW(),e.WareHouseID,"
        "e.WareRuleTmpID,1,CONCAT('删除货品例外配送：', CASE WHEN e.bFit = 1 THEN IFNULL(f.GoodsNO,e.GoodsID) ELSE "
        "CONCAT(IFNULL(g.GoodsNO,e.GoodsID), IF(IFNULL(s.SpecName,'') = '', '', CONCAT('（', s.SpecName, '）'))) END),"
        + QuotedStr(HostSession().operatorName) + " from G_Cfg_WarehouseGoodsDeliveryExtra e left join G_Goods_GoodsList g on "
        "e.bFit = 0 and g.GoodsID = e.GoodsID left join G_Goods_GoodsListFit f on e.bFit = 1 and f.GoodsID = e.GoodsID "
        "left join G_Goods_GoodsSpec s on s.GoodsID = e.GoodsID and s.SpecID = e.SpecID "
        "where e.WareRuleTmpID = " + tmp + " and e.GDID in (" + ids + ");"
        "delete a from g_cfg_warehousegoodsdeliveryaddrextra a join G_Cfg_WarehouseGoodsDeliveryExtra e on e.GDID = a.GDID "
        "where e.WareRuleTmpID = " + tmp + " and e.GDID in (" + ids + ");"
        "delete from G_Cfg_WarehouseGoodsDeliveryExtra where WareRuleTmpID = " + tmp + " and GDID in (" + ids + ");";
    try {
        ExecSQL(batch);
        LoadGoodsDelivery();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

// Only the template is needed here; the warehouse is not taken from the tree.
void TForm_WareHouseCfg::btnGoodsDeliveryImportClick()
{
    if (TemplateID() == 0) {
        ShowMessage("请先选择模板！", "提示", MessageIcon::Information, this);
        return;
    }
    TForm_SelExcel dialog(this);
    dialog.ImportKind = kGoodsDeliveryImportKind;
    if (ActiveInteraction().RunModal(dialog) != QDialog::Accepted)
        return;
    try {
        const Dataset sheet = dialog.Query("select * from [" + dialog.SheetName + "]");
        // The message reports the delivery rows and destination rows counted by
        // ImportGoodsDelivery.
        const GoodsDeliveryImportResult result = ImportGoodsDelivery(TemplateID(), sheet);
        LoadGoodsDelivery();
        ShowMessage("导入成功！共导入货品例外配送" + std::to_string(result.deliveries) + "条，配送地址" +
                        std::to_string(result.destinations) + "条。",
                    "提示", MessageIcon::Information, this);
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TForm_WareHouseCfg::btnGoodsDeliveryExportClick()
{
    if (TemplateID() == 0) {
        ShowMessage("请先选中要修改的模板！", "提示", MessageIcon::Information, this);
        return;
    }
    const std::string path = ActiveInteraction().SaveFileName(this, "导出货品例外配送", "", "Excel (*.xlsx)");
    if (path.empty())
        return;
    try {
        ExportGoodsDelivery(TemplateID(), WarehouseID(), path);
        // One warehouse's export is logged with the warehouse, a whole template's with the template.
        const std::string title = WarehouseID() > 0 ? "导出模板：" + TemplateName() + "，仓库：" +
                                                          tvTemplate->currentItem()->text(0).toStdString() + "的货品例外配送"
                                                    : "导出模板：" + TemplateName() + "的货品例外配送";
        // btype is 1 for a warehouse export and 0 for a template export, which has id 0; LoadLog
        // lists only btype 1 rows of the current warehouse.
        ExecSQL("insert into g_cfg_warehouserule_log(id,btype,logdetail,templateid,operator,logtime) values (" +
                std::to_string(WarehouseID()) + "," + (WarehouseID() > 0 ? "1" : "0") + "," + QuotedStr(title) + "," +
                std::to_string(TemplateID()) + "," + QuotedStr(HostSession().operatorName) + ",NOW())");
        ShowMessage("导出成功！", "提示", MessageIcon::Information, this);
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TForm_WareHouseCfg::LoadLog()
{
    lvLog->clear();
    if (WarehouseID() == 0)
        return;
    // Log rows of the current template and warehouse, narrowed by the condition btnLogSearchClick
    // stored, newest recid first.
    QueryGuard query = OpenSQL("SELECT logdetail,operator,logtime FROM g_cfg_warehouserule_log where btype = 1 and templateid = " +
                               std::to_string(TemplateID()) + " and id = " + std::to_string(WarehouseID()) + " and " +
                               m_logSearch + " order by recid DESC");
    Dataset &data = query.dataset();
    for (data.First(); !data.Eof(); data.Next()) {
        auto *item = new QTreeWidgetItem(lvLog);
        item->setText(0, Q(data.FieldByName("logtime").AsString()));
        item->setText(1, Q(data.FieldByName("operator").AsString()));
        item->setText(2, Q(data.FieldByName("logdetail").AsString()));
    }
}

void TForm_WareHouseCfg::btnLogSearchClick()
{
    const std::string keyword = edtLogKeyword->text().trimmed().toStdString();
    const int kind = cbbLogKind->currentIndex();
    // Kind 3, the last log kind, needs no keyword; every other kind does.
    if (kind != 3 && keyword.empty()) {
        ShowMessage("请输入有效的关键词！", "提示", MessageIcon::Information, this);
        return;
    }
    // Clamped to the last kind so an index of -1 becomes 0; the condition is kept for Refresh and
    // later tab loads.
    m_logSearch = WarehouseLogSearchCondition(
        static_cast<WarehouseLogSearchKind>(std::clamp(kind, 0, static_cast<int>(WarehouseLogSearchKind::All))), keyword);
    try {
        LoadLog();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TForm_WareHouseCfg::btnTemplateNewClick()
{
    TForm_WareHouseCfgTemplateEdit form(this);
    try {
        // The editor receives the highest OrderPos of all templates; load errors stop before the
        // dialog opens.
        QueryGuard query = OpenSQL("select MAX(OrderPos) MaxOrderPos FROM g_cfg_warehouseruletemplate");
        form.maxOrderPos = query.dataset().FieldByName("MaxOrderPos").AsInteger();
        form.FormShow();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
        return;
    }
    // Reloading restores the current node by id.
    if (ActiveInteraction().RunModal(form) == QDialog::Accepted)
        LoadTemplates();
}

void TForm_WareHouseCfg::btnTemplateEditClick()
{
    if (TemplateID() == 0) {
        ShowMessage("请先选中要修改的模板！", "提示", MessageIcon::Information, this);
        return;
    }
    TForm_WareHouseCfgTemplateEdit form(this);
    form.templateId = TemplateID();
    if (ShowEditor(form, this))
        LoadTemplates();
}

void TForm_WareHouseCfg::btnTemplateDeleteClick()
{
    if (TemplateID() == 0) {
        ShowMessage("请先选中要删除的模板！", "提示", MessageIcon::Information, this);
        return;
    }
    const std::string name = TemplateName();
    // The template named "默认模板" and every template of type 1 are refused before the confirmation.
    if (name == "默认模板") {
        ShowMessage("所选模板为默认模板，不能删除！", "提示", MessageIcon::Information, this);
        return;
    }
    if (TemplateType() == 1) {
        ShowMessage("所选模板为JITX寻仓，不能删除！", "提示", MessageIcon::Information, this);
        return;
    }
    if (!AskQuestion("删除仓库匹配模板:(" + name + ")", "请确认", this))
        return;
    const std::string tmp = std::to_string(TemplateID());
    const std::string rules = "(SELECT BillID FROM g_cfg_new_warehouserule WHERE WareRuleTmpID = " + tmp + ")";
    // Deletes everything under the template (goods-delivery addresses and entries, both exception
    // tables with their goods lists, conditions and rules), then the template, and logs to
    // G_Sys_Keylog instead of the rule log.
    const std::string batch =
        "delete a from G_Cfg_WarehouseGoodsDeliveryAddrExtra a join G_Cfg_WarehouseGoodsDeliveryExtra e on e.GDID = a.GDID "
        "where e.WareRuleTmpID = " + tmp + ";"
        "delete from G_Cfg_WarehouseGoodsDeliveryExtra where WareRuleTmpID = " + tmp + ";"
        "delete from g_cfg_warehouseruleextra_Goodslist where BillID in (SELECT RecID FROM g_cfg_warehouseruleextra WHERE "
        "WareRuleTmpID = " + tmp + ");"
        "delete from g_cfg_warehouseruleextra where WareRuleTmpID = " + tmp + ";"
        "delete from g_cfg_new_warehouserule_extra_Goodslist where BillID in (SELECT RecID FROM g_cfg_new_warehouserule_extra "
        "WHERE WareRuleTmpID = " + tmp + ");"
        "delete from g_cfg_new_warehouserule_extra where WareRuleTmpID = " + tmp + ";"
        "delete from g_cfg_new_warehouserule_conditiondetail where BillID in " + rules + ";"
        "delete from g_cfg_new_warehouserule_condition where BillID in " + rules + ";"
        "delete from g_cfg_new_warehouserule where WareRuleTmpID = " + tmp + ";"
        "delete from g_cfg_WarehouseRuleTemplate where WareRuleTmpID = " + tmp + ";"
        "insert into G_Sys_Keylog(CreateTime,event,Operator) value(NOW()," + QuotedStr("删除模板（" + name + "）") + "," +
        QuotedStr(HostSession().operatorName) + ");";
    try {
        ExecSQL(batch);
        // Clearing the current item first leaves LoadTemplates no ids to restore, and its signal
        // already clears the right side.
        tvTemplate->setCurrentItem(nullptr);
        LoadTemplates();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TForm_WareHouseCfg::btnMatchPreviewClick()
{
    // The preview does not depend on the tree selection.
    TForm_WarehouseMatchPreview form(this);
    try {
        form.FormShow();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
        return;
    }
    ActiveInteraction().RunModal(form);
}

void TForm_WareHouseCfg::btnTemplateLogClick()
{
    if (TemplateID() == 0) {
        ShowMessage("请先选中模板！", "提示", MessageIcon::Information, this);
        return;
    }
    // The template log dialog gets the current template's id and name and loads before it is
    // shown.
    TForm_WareHouseCfgTemplateLog form(this, TemplateID(), TemplateName());
    try {
        form.LoadLog();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
        return;
    }
    ActiveInteraction().RunModal(form);
}

// Unlike the menu factory, the form lives on the stack for the modal run; a FormShow failure
// passes to the caller.
void ShowWareHouseCfgModal(QWidget *owner)
{
    TForm_WareHouseCfg form(owner);
    form.FormShow();
    ActiveInteraction().RunModal(form);
}

} // namespace orva
