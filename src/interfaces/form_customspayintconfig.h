#pragma once

#include "interfaces/interfacesettingswindow.h"

class QCheckBox;

namespace orva {

// "海关支付报关接口设置": the customs payment libraries, each switched on or off here. Switches are
// kept per library while the user moves between them and written together by "保存".
class TForm_CustomsPayIntConfig : public TInterfaceSettingsWindow
{
    Q_OBJECT
public:
    explicit TForm_CustomsPayIntConfig(QWidget *owner);

    void btnSaveClick();
    void reject() override;

protected:
    std::string NodeQuery() const override;
    std::string DefaultHelpAddress() const override;
    void NodeLeaving(InterfaceNode *node) override;
    void NodeEntered(InterfaceNode *node) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Keeps the check box in the node being left; true when anything is unsaved afterwards.
    void StoreCurrent(InterfaceNode *node);
    bool AnyDirty() const;
    bool MayClose();

    QCheckBox *chkEnable = nullptr;
    bool m_modified = false;
    bool m_closing = false;
};

} // namespace orva
