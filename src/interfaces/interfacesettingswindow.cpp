/*
 * Builds the dialog shared by every interface kind: a tree of nodes on the left and, on the right,
 * a tool row, a hint, a panel for the chosen node's settings form and a version and help row.
 * ReloadNodes fills the tree from the subclass's NodeQuery through ReadNode and AddNode. Each tree
 * item stores the index of its node in m_nodes, and NodeOf maps that index back with a bounds
 * check. A selection change calls NodeLeaving and then NodeEntered; the default ShowNode hides
 * every form, creates the node's form on its first visit through CreateNodeForm and shows its
 * library's version.
 */
#include "interfaces/interfacesettingswindow.h"

#include "data/dataroutines.h"
#include "ui/interaction.h"
#include "orva/dataset.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

namespace orva {

namespace {

QString U(const std::string &text)
{
    return QString::fromStdString(text);
}

std::string Text(const Dataset &rows, const char *field)
{
    const int index = rows.FieldIndex(field);
    return index < 0 ? std::string() : rows.FieldAt(index).AsString();
}

// The item data role under which each tree item keeps its index into m_nodes.
constexpr int kNodeRole = Qt::UserRole + 1;

} // namespace

TInterfaceSettingsWindow::TInterfaceSettingsWindow(QWidget *owner, InterfaceKind kind, const char *objectName,
                                                   const char *caption)
    : QDialog(owner), m_registry(kind)
{
    setObjectName(objectName);
    setWindowTitle(QString::fromUtf8(caption));
    resize(960, 620);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName("splMain");
    tvInterface = new QTreeWidget(m_splitter);
    tvInterface->setObjectName("tvInterface");
    tvInterface->setHeaderLabels({QString::fromUtf8("接口列表")});
    tvInterface->setMinimumWidth(180);
    // The chosen library stands out in light blue.
    tvInterface->setStyleSheet("QTreeWidget::item:selected { background-color: rgb(166, 202, 240); color: black; }");

    auto *right = new QWidget(m_splitter);
    right->setObjectName("pnlRight");
    m_tools = new QHBoxLayout;
    lblHint = new QLabel(right);
    lblHint->setObjectName("lblHint");
    lblHint->setWordWrap(true);
    lblHint->hide();
    pnlClient = new QWidget(right);
    pnlClient->setObjectName("pnlClient");
    auto *clientLayout = new QVBoxLayout(pnlClient);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    pnlHelp = new QWidget(right);
    pnlHelp->setObjectName("pnlHelp");
    auto *helpLayout = new QHBoxLayout(pnlHelp);
    lblVersion = new QLabel(pnlHelp);
    lblVersion->setObjectName("lblVersion");
    lblHelp = new QLabel(pnlHelp);
    lblHelp->setObjectName("lblHelp");
    helpLayout->addWidget(lblVersion);
    helpLayout->addStretch(1);
    helpLayout->addWidget(lblHelp);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->addLayout(m_tools);
    rightLayout->addWidget(lblHint);
    rightLayout->addWidget(pnlClient, 1);
    rightLayout->addWidget(pnlHelp);
    m_splitter->setStretchFactor(1, 1);

    auto *close = new QPushButton(QString::fromUtf8("关闭"), this);
    close->setObjectName("btnClose");
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_splitter, 1);
    layout->addLayout(bottom);

    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // The previous node is left before the new one is entered, so its form is hidden first; an
    // exception from either hook is shown as a warning instead of propagating out of the signal.
    connect(tvInterface, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current, QTreeWidgetItem *previous) {
                try {
                    NodeLeaving(NodeOf(previous));
                    NodeEntered(NodeOf(current));
                } catch (const std::exception &error) {
                    ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
                }
            });
    connect(lblHelp, &QLabel::linkActivated, this, [this] { helpClick(); });
}

TInterfaceSettingsWindow::~TInterfaceSettingsWindow()
{
    // The nodes' forms go with the window; their libraries make new ones when asked again.
    ClearNodes();
}

void TInterfaceSettingsWindow::ClearNodes()
{
    // Deleting the forms here means a reload leaves no forms of dropped nodes in the panel;
    // QPointer makes a form that is already destroyed read as null, so delete then receives
    // nullptr.
    for (auto &node : m_nodes)
        delete node->settingsForm.data();
    // Signals are blocked so that clearing the tree does not fire currentItemChanged while items
    // still hold indices into m_nodes, which is cleared right after.
    tvInterface->blockSignals(true);
    tvInterface->clear();
    tvInterface->blockSignals(false);
    m_nodes.clear();
}

void TInterfaceSettingsWindow::FormShow()
{
    ReloadNodes();
}

void TInterfaceSettingsWindow::ReadNode(const Dataset &row, InterfaceNode &node) const
{
    node.dllName = Text(row, "DLLName");
    node.dllDesc = Text(row, "DLLDesc");
    node.helpLink = Text(row, "HelpLink");
    node.logName = Text(row, "LogName");
    node.enabled = Text(row, "bEnable") == "1";
    node.hasChildren = Text(row, "bHasChildren") == "1";
    node.bonded = Text(row, "IntType") == "2";
}

void TInterfaceSettingsWindow::ReloadNodes()
{
    ClearNodes();
    {
        QueryGuard guard = OpenSQL(NodeQuery());
        Dataset &rows = guard.dataset();
        for (rows.First(); !rows.Eof(); rows.Next()) {
            auto node = std::make_unique<InterfaceNode>();
            ReadNode(rows, *node);
            AddNode(std::move(node));
        }
    }
    // Selecting the first item fires currentItemChanged, which shows that node; an empty list
    // calls NodeEntered directly, so subclasses still see the empty selection.
    if (tvInterface->topLevelItemCount() > 0)
        tvInterface->setCurrentItem(tvInterface->topLevelItem(0));
    else
        NodeEntered(nullptr);
}

InterfaceNode &TInterfaceSettingsWindow::AddNode(std::unique_ptr<InterfaceNode> node, QTreeWidgetItem *parent)
{
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvInterface);
    item->setText(0, U(node->caption.empty() ? node->dllDesc : node->caption));
    // The index is the node's position once it is appended, taken before push_back; nodes are only
    // appended until ClearNodes, so stored indices stay valid.
    item->setData(0, kNodeRole, static_cast<qulonglong>(m_nodes.size()));
    m_nodes.push_back(std::move(node));
    return *m_nodes.back();
}

InterfaceNode *TInterfaceSettingsWindow::NodeOf(QTreeWidgetItem *item) const
{
    if (!item)
        return nullptr;
    const auto index = item->data(0, kNodeRole).toULongLong();
    // An index outside m_nodes gives null instead of reading past the vector.
    return index < m_nodes.size() ? m_nodes[index].get() : nullptr;
}

InterfaceNode *TInterfaceSettingsWindow::CurrentNode() const
{
    return NodeOf(tvInterface->currentItem());
}

QWidget *TInterfaceSettingsWindow::CreateNodeForm(InterfaceNode &node)
{
    InterfaceLibrary *library = m_registry.Find(node.dllName);
    return library ? library->SettingsForm() : nullptr;
}

void TInterfaceSettingsWindow::NodeLeaving(InterfaceNode *node)
{
    if (node && node->settingsForm)
        node->settingsForm->hide();
}

void TInterfaceSettingsWindow::NodeEntered(InterfaceNode *node)
{
    ShowNode(node);
}

void TInterfaceSettingsWindow::HideForms()
{
    for (auto &node : m_nodes)
        if (node->settingsForm)
            node->settingsForm->hide();
}

void TInterfaceSettingsWindow::SetHint(const std::string &text)
{
    lblHint->setText(U(text));
    lblHint->setVisible(!text.empty());
}

void TInterfaceSettingsWindow::ShowNode(InterfaceNode *node)
{
    HideForms();
    if (!node)
        return;
    // The version text starts as the file-error message and is replaced only when a form exists,
    // so a node whose library gave no form keeps that message.
    lblVersion->setText(QString::fromUtf8("接口版本号：接口文件异常"));
    m_helpAddress = node->helpLink;
    const std::string caption =
        node->helpLink.empty() ? std::string("查看在线帮助文档") : "查看“" + node->dllDesc + "”在线帮助文档";
    lblHelp->setText("<a href=\"help\">" + U(caption) + "</a>");
    // A null result leaves the pointer empty, so the form is requested again on the node's next
    // visit.
    if (!node->settingsForm) {
        if (QWidget *form = CreateNodeForm(*node)) {
            node->settingsForm = form;
            // Reparenting into pnlClient ties the form's lifetime to the window as well as to
            // ClearNodes.
            form->setParent(pnlClient);
            pnlClient->layout()->addWidget(form);
        }
    }
    if (node->settingsForm) {
        node->settingsForm->show();
        node->settingsForm->raise();
        InterfaceLibrary *library =
            m_registry.Find(node->parentDll.empty() ? node->dllName : node->parentDll);
        lblVersion->setText(U("接口版本号：" + (library ? library->Version() : std::string())));
    }
}

void TInterfaceSettingsWindow::helpClick()
{
    // The stored link goes through HelpAddress, which falls back to the subclass's default page
    // unless the link is an http or https address with a host.
    ActiveInteraction().ShellOpen(HelpAddress(m_helpAddress, DefaultHelpAddress()));
}

} // namespace orva
