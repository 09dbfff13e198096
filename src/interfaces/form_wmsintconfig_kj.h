#pragma once

#include "interfaces/interfacesettingswindow.h"

namespace orva {

// "服务平台接口设置": The cross-border service platforms' libraries (bonded warehouses); listed only, added and removed in the warehouse interface settings.
class TForm_WmsIntConfig_KJ : public TInterfaceSettingsWindow
{
    Q_OBJECT
public:
    explicit TForm_WmsIntConfig_KJ(QWidget *owner);

protected:
    std::string NodeQuery() const override;
    std::string DefaultHelpAddress() const override;
};

} // namespace orva
