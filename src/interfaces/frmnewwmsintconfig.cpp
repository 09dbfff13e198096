/*
 * The warehouse interface settings window. The tree holds enabled libraries other than
 * consignment, and a library with children gets its connections as child nodes below it. Reload
 * rebuilds the whole tree after every add or delete. A child node resolves to its parent's
 * InterfaceLibrary through LibraryOf, which supplies the child's settings form and its removal.
 * Every command runs inside Guarded, so a std::exception becomes a warning message and does not
 * leave a slot. The left pane's width is saved to local settings whenever the splitter moves, and
 * restored in FormShow.
 */
#include "interfaces/frmnewwmsintconfig.h"

#include "interfaces/frm_selectwmsint.h"
#include "interfaces/frm_supplierpost.h"
#include "interfaces/frm_wmsintshoptype.h"
#include "interfaces/frm_wmsstoragelog.h"
#include "interfaces/interfacewindowregistrar.h"
#include "interfaces/wmsintstore.h"
#include "session/localcfg.h"
#include "ui/interaction.h"
#include "orva/dataset.h"
#include "orva/interfaceplugin.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>

#include <exception>

namespace orva {

namespace {

const char *const kSplitterSetting = "NewWmsIntConfig_InterfaceList_Left";
const char *const kNothingAdded = "请先在左侧“接口列表”下方点击添加，选择需要对接的仓储接口后开始设置！";
const char *const kChooseConnection = "请在左侧“接口列表”中选中具体仓储接口后查看或修改设置内容！";
const char *const kChooseInterface = "请先选择仓储接口！";
const char *const kChooseChild = "请先选择仓储接口子节点！";
const char *const kNotSupported = "当前仓储不支持该操作！";

// Creates a named button on the owner and appends it to the given row.
QPushButton *Button(QWidget *owner, QHBoxLayout *row, const char *name, const char *caption)
{
    auto *button = new QPushButton(QString::fromUtf8(caption), owner);
    button->setObjectName(name);
    row->addWidget(button);
    return button;
}

} // namespace

TfrmNewWmsIntConfig::TfrmNewWmsIntConfig(QWidget *owner)
    : TInterfaceSettingsWindow(owner, InterfaceKind::Wms, "TfrmNewWmsIntConfig", "仓储接口设置")
{
    // The tree's commands sit below it; the library's own ones beside its settings.
    auto *left = new QWidget(m_splitter);
    left->setObjectName("pnlLeft");
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    // Adding the tree to this layout moves it from its earlier parent into the left panel, which
    // is then placed first in the splitter.
    leftLayout->addWidget(tvInterface, 1);
    auto *treeButtons = new QHBoxLayout;
    QPushButton *add = Button(left, treeButtons, "btnAdd", "添加");
    QPushButton *remove = Button(left, treeButtons, "btnDelete", "删除");
    QPushButton *modify = Button(left, treeButtons, "btnModify", "修改");
    leftLayout->addLayout(treeButtons);
    QPushButton *shopType = Button(left, treeButtons, "btnShopType", "关联店铺类别");
    m_splitter->insertWidget(0, left);

    QPushButton *openLog = Button(this, m_tools, "btnOpenLog", "打开日志文件");
    QPushButton *log = Button(this, m_tools, "btnLog", "操作日志");
    m_tools->addStretch(1);

    m_menu = new QMenu(tvInterface);
    m_menu->setObjectName("pmInterface");
    const auto item = [this](const char *name, const char *caption, void (TfrmNewWmsIntConfig::*handler)()) {
        auto *action = m_menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, handler);
    };
    item("mniAdd", "添加", &TfrmNewWmsIntConfig::btnAddClick);
    item("mniDelete", "删除", &TfrmNewWmsIntConfig::btnDeleteClick);
    item("mniModify", "修改", &TfrmNewWmsIntConfig::btnModifyClick);
    item("mniShopType", "关联店铺类别", &TfrmNewWmsIntConfig::btnShopTypeClick);
    tvInterface->setContextMenuPolicy(Qt::CustomContextMenu);
    // The request position is relative to the tree's viewport, so it is mapped to global
    // coordinates for the popup.
    connect(tvInterface, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_menu->popup(tvInterface->viewport()->mapToGlobal(pos)); });

    connect(add, &QPushButton::clicked, this, &TfrmNewWmsIntConfig::btnAddClick);
    connect(remove, &QPushButton::clicked, this, &TfrmNewWmsIntConfig::btnDeleteClick);
    connect(modify, &QPushButton::clicked, this, &TfrmNewWmsIntConfig::btnModifyClick);
    connect(shopType, &QPushButton::clicked, this, &TfrmNewWmsIntConfig::btnShopTypeClick);
    connect(openLog, &QPushButton::clicked, this, &TfrmNewWmsIntConfig::btnOpenLogClick);
    connect(log, &QPushButton::clicked, this, &TfrmNewWmsIntConfig::btnLogClick);
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] {
        // The left pane's width is written each time the splitter moves. A failed write shows a
        // message instead of escaping the Qt slot.
        Guarded([this] { SetLocalCfg(kSplitterSetting, std::to_string(m_splitter->sizes().value(0))); });
    });
}

template <typename Action> void TfrmNewWmsIntConfig::Guarded(Action action)
{
    // Only std::exception is caught. Anything else passes through to the caller.
    try {
        action();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

std::string TfrmNewWmsIntConfig::NodeQuery() const
{
    // bEnable = 1 limits the list to enabled libraries. Consignment, IntType 3, has its own
    // window. In SQL a null IntType fails <> 3 as well, so such rows are left out.
    return "select DLLName,DLLDesc,inttype,HelpLink,bEnable,LogName,bHasChildren from G_Cfg_WmsInt where bVisible = 1 "
           "and bEnable = 1 and IntType <> 3";
}

std::string TfrmNewWmsIntConfig::DefaultHelpAddress() const
{
    return "https://help.orva.example/interfaces/wms";
}

void TfrmNewWmsIntConfig::ReadNode(const Dataset &row, InterfaceNode &node) const
{
    TInterfaceSettingsWindow::ReadNode(row, node);
    // Bonded libraries get a suffix so they can be told apart from ordinary ones in the tree.
    if (node.bonded)
        node.caption = node.dllDesc + "（保税仓）";
}

void TfrmNewWmsIntConfig::FormShow()
{
    const int left = GetPositiveLocalCfg(kSplitterSetting, 0);
    // A stored width is used only when positive, and the right pane gets at least 200. For
    // example, a width of 900 with 300 stored gives {300, 600}, and a width of 400 gives {300,
    // 200}.
    if (left > 0)
        m_splitter->setSizes({left, std::max(200, width() - left)});
    Reload();
}

void TfrmNewWmsIntConfig::Reload()
{
    ReloadNodes();
    // ReloadNodes rebuilds the top level first. Child connections are then added below each
    // library that reports children.
    for (int index = 0; index < tvInterface->topLevelItemCount(); ++index) {
        QTreeWidgetItem *item = tvInterface->topLevelItem(index);
        InterfaceNode *library = NodeOf(item);
        if (!library || !library->hasChildren)
            continue;
        const std::string parentName = library->dllName;
        const std::string parentLog = library->logName;
        const std::string parentHelp = library->helpLink;
        for (const wmsint::ChildConnection &child : wmsint::Children(parentName)) {
            auto node = std::make_unique<InterfaceNode>();
            node->dllName = child.dllName;
            node->dllDesc = child.customName;
            node->parentDll = parentName;
            // A child has no registry row of its own, so it uses its library's log folder and help
            // link and is always shown as enabled.
            node->logName = parentLog;
            node->helpLink = parentHelp;
            node->enabled = true;
            AddNode(std::move(node), item);
        }
    }
    tvInterface->expandAll();
}

// Only top-level names are collected, since children are connections and not libraries that can be
// offered for adding.
std::vector<std::string> TfrmNewWmsIntConfig::ShownNames() const
{
    std::vector<std::string> names;
    for (int index = 0; index < tvInterface->topLevelItemCount(); ++index)
        if (const InterfaceNode *node = NodeOf(tvInterface->topLevelItem(index)))
            names.push_back(node->dllName);
    return names;
}

InterfaceLibrary *TfrmNewWmsIntConfig::LibraryOf(const InterfaceNode &node)
{
    // A child resolves to its parent's library. The result is loaded before use and is null when
    // the registry does not know the name.
    InterfaceLibrary *library = Registry().Find(node.parentDll.empty() ? node.dllName : node.parentDll);
    if (library)
        library->Load();
    return library;
}

QWidget *TfrmNewWmsIntConfig::CreateNodeForm(InterfaceNode &node)
{
    if (node.parentDll.empty())
        return TInterfaceSettingsWindow::CreateNodeForm(node);
    InterfaceLibrary *library = LibraryOf(node);
    if (!library)
        return nullptr;
    // A child's form is its connection's form, looked up by the child's name. A library without
    // connections falls back to its general settings form.
    if (WmsConnections *connections = library->Connections())
        return connections->ConnectionForm(node.dllName.c_str());
    return library->SettingsForm();
}

void TfrmNewWmsIntConfig::NodeEntered(InterfaceNode *node)
{
    // A library that has children only groups its connections, so it shows no settings.
    if (!node || (node->hasChildren && node->parentDll.empty())) {
        HideForms();
        // An empty tree gets the hint to add a library first. A group node gets the hint to choose
        // a connection. No selection in a non-empty tree gets no hint.
        SetHint(tvInterface->topLevelItemCount() == 0 ? kNothingAdded : (node ? kChooseConnection : ""));
        lblVersion->setText(QString::fromUtf8("接口版本号：请先选择具体接口"));
        lblHelp->clear();
        return;
    }
    SetHint(std::string());
    TInterfaceSettingsWindow::NodeEntered(node);
}

void TfrmNewWmsIntConfig::btnAddClick()
{
    Guarded([this] {
        TFrm_SelectWmsInt dialog(this, ShownNames());
        dialog.LoadLibraries();
        // The tree is rebuilt only when the dialog was accepted, which happens only after a
        // library was added.
        if (ActiveInteraction().RunModal(dialog) == QDialog::Accepted)
            Reload();
    });
}

void TfrmNewWmsIntConfig::btnDeleteClick()
{
    Guarded([this] {
        InterfaceNode *node = CurrentNode();
        if (!node) {
            ShowMessage(kChooseInterface, "提示", MessageIcon::Information, this);
            return;
        }
        // The checks run in order. There must be a node, a group library cannot be deleted, and a
        // child needs a library with connections. Only then is the user asked to confirm.
        if (node->hasChildren && node->parentDll.empty()) {
            ShowMessage(kChooseChild, "提示", MessageIcon::Information, this);
            return;
        }
        WmsConnections *connections = nullptr;
        if (!node->parentDll.empty()) {
            InterfaceLibrary *library = LibraryOf(*node);
            connections = library ? library->Connections() : nullptr;
            if (!connections) {
                ShowMessage(kNotSupported, "提示", MessageIcon::Information, this);
                return;
            }
        }
        if (!AskQuestion("确定要删除仓储接口【" + node->dllDesc + "】吗？", "提示", this))
            return;
        if (connections) {
            // A child is removed through its library first, and logged only when that library
            // reports success.
            if (!connections->RemoveConnection(node->dllName.c_str())) {
                ShowMessage(kNotSupported, "提示", MessageIcon::Information, this);
                return;
            }
            wmsint::LogChildRemoved(node->dllName, node->dllDesc);
        } else {
            // A top-level library is removed through the store, by name and description.
            wmsint::RemoveLibrary(node->dllName, node->dllDesc);
        }
        Reload();
    });
}

void TfrmNewWmsIntConfig::btnModifyClick()
{
    Guarded([this] {
        InterfaceNode *node = CurrentNode();
        // Only child connections can be modified, and only when their library has connections.
        if (!node || node->parentDll.empty()) {
            ShowMessage(kChooseChild, "提示", MessageIcon::Information, this);
            return;
        }
        InterfaceLibrary *library = LibraryOf(*node);
        if (!library || !library->Connections()) {
            ShowMessage(kNotSupported, "提示", MessageIcon::Information, this);
            return;
        }
        // The connection's own settings form is where it is changed.
        ShowNode(node);
        if (node->settingsForm)
            node->settingsForm->setFocus();
    });
}

void TfrmNewWmsIntConfig::btnShopTypeClick()
{
    Guarded([this] {
        InterfaceNode *node = CurrentNode();
        if (!node) {
            ShowMessage(kChooseInterface, "提示", MessageIcon::Information, this);
            return;
        }
        // A child connection is served under its library's name.
        std::string name = node->dllName;
        std::string desc = node->dllDesc;
        if (!node->parentDll.empty()) {
            // The child's library name is used, and the description comes from the parent item in
            // the tree.
            name = node->parentDll;
            if (InterfaceNode *parent = NodeOf(tvInterface->currentItem()->parent()))
                desc = parent->dllDesc;
        }
        Tfrm_WmsIntShopType dialog(this, name, desc);
        ActiveInteraction().RunModal(dialog);
    });
}

void TfrmNewWmsIntConfig::btnOpenLogClick()
{
    Guarded([this] {
        // A child node carries its library's log name, so it opens the same folder.
        if (InterfaceNode *node = CurrentNode())
            OpenWmsLogFolder(node->logName, this);
        else
            ShowMessage(kChooseInterface, "提示", MessageIcon::Information, this);
    });
}

void TfrmNewWmsIntConfig::btnLogClick()
{
    Guarded([this] {
        TFrm_WmsStorageLog log(this);
        // The query runs before the dialog opens, so the list is already filled when it appears.
        log.btnQueryClick();
        ActiveInteraction().RunModal(log);
    });
}

namespace {
// A static object built when the program starts, pairing this window's name with its creator.
const MenuFormRegistrar kRegistrar("TfrmNewWmsIntConfig", InterfaceWindowCreator<TfrmNewWmsIntConfig>());
} // namespace

} // namespace orva
