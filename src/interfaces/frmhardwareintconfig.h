#pragma once

#include "interfaces/interfacesettingswindow.h"

namespace orva {

// "硬件接口设置": The hardware devices' libraries (scales, printers and the like).
class TfrmHardwareIntConfig : public TInterfaceSettingsWindow
{
    Q_OBJECT
public:
    explicit TfrmHardwareIntConfig(QWidget *owner);

protected:
    std::string NodeQuery() const override;
    std::string DefaultHelpAddress() const override;
};

} // namespace orva
