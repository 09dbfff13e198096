#pragma once

#include "interfaces/interfacelibraryregistry.h"
#include "interfaces/interfacenode.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QHBoxLayout;
class QLabel;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace orva {

class Dataset;

// The window every kind of interface library is set in: the listed libraries on the left, the
// chosen library's own settings form on the right with its version and an online help link. A
// library's form is created once per node, on its first selection, and destroyed with the window.
class TInterfaceSettingsWindow : public QDialog
{
    Q_OBJECT
public:
    TInterfaceSettingsWindow(QWidget *owner, InterfaceKind kind, const char *objectName, const char *caption);
    ~TInterfaceSettingsWindow() override;

    // Lists the nodes and selects the first.
    virtual void FormShow();
    InterfaceLibraryRegistry &Registry() { return m_registry; }
    InterfaceNode *CurrentNode() const;

protected:
    virtual std::string NodeQuery() const = 0;
    virtual std::string DefaultHelpAddress() const = 0;
    // Fills a node from its registry row.
    virtual void ReadNode(const Dataset &row, InterfaceNode &node) const;
    // The node's settings form, null when it has none: the library's (loading it first).
    virtual QWidget *CreateNodeForm(InterfaceNode &node);
    // The selection moves away from / to a node (either may be null).
    virtual void NodeLeaving(InterfaceNode *node);
    virtual void NodeEntered(InterfaceNode *node);

    // Rebuilds the tree from NodeQuery (the forms already made go with their nodes).
    void ReloadNodes();
    InterfaceNode &AddNode(std::unique_ptr<InterfaceNode> node, QTreeWidgetItem *parent = nullptr);
    InterfaceNode *NodeOf(QTreeWidgetItem *item) const;
    void ShowNode(InterfaceNode *node);
    void HideForms();
    void SetHint(const std::string &text);
    void helpClick();

    QTreeWidget *tvInterface = nullptr;
    QHBoxLayout *m_tools = nullptr;   // above the settings panel: the window's own controls
    QWidget *pnlClient = nullptr;     // the library's settings form goes here
    QWidget *pnlHelp = nullptr;
    QLabel *lblHint = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblHelp = nullptr;
    QSplitter *m_splitter = nullptr;

private:
    void ClearNodes();

    InterfaceLibraryRegistry m_registry;
    std::vector<std::unique_ptr<InterfaceNode>> m_nodes;
    std::string m_helpAddress;
};

} // namespace orva
