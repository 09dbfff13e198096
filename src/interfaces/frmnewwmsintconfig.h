#pragma once

#include "interfaces/interfacesettingswindow.h"

class QMenu;

namespace orva {

// "仓储接口设置": the warehouse-system libraries added to this installation (bonded warehouses
// marked, child connections of multi-connection libraries beneath them), adding and removing
// them, binding them to shop types, their log folders and the log of these changes.
class TfrmNewWmsIntConfig : public TInterfaceSettingsWindow
{
    Q_OBJECT
public:
    explicit TfrmNewWmsIntConfig(QWidget *owner);

    void FormShow() override;
    void Reload();
    void btnAddClick();
    void btnDeleteClick();
    void btnModifyClick();
    void btnShopTypeClick();
    void btnOpenLogClick();
    void btnLogClick();

protected:
    std::string NodeQuery() const override;
    std::string DefaultHelpAddress() const override;
    void ReadNode(const Dataset &row, InterfaceNode &node) const override;
    QWidget *CreateNodeForm(InterfaceNode &node) override;
    void NodeEntered(InterfaceNode *node) override;

private:
    std::vector<std::string> ShownNames() const;
    // The library of a node: the node's own, or its parent's for a child connection.
    InterfaceLibrary *LibraryOf(const InterfaceNode &node);
    template <typename Action> void Guarded(Action action);

    QMenu *m_menu = nullptr;
};

} // namespace orva
