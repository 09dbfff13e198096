#pragma once

#include "interfaces/interfacesettingswindow.h"

namespace orva {

// "接口设置": the suppliers' systems' libraries, every registry row, without help links.
class Tfrm_ProviderInt : public TInterfaceSettingsWindow
{
    Q_OBJECT
public:
    explicit Tfrm_ProviderInt(QWidget *owner);

protected:
    std::string NodeQuery() const override;
    std::string DefaultHelpAddress() const override;
    void ReadNode(const Dataset &row, InterfaceNode &node) const override;
};

} // namespace orva
