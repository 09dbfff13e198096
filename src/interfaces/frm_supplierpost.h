#pragma once

#include "interfaces/interfacesettingswindow.h"

namespace orva {

// "代销接口设置": the consignment posting libraries (warehouse-system registry, IntType 3), with
// their log folders.
class Tfrm_SupplierPost : public TInterfaceSettingsWindow
{
    Q_OBJECT
public:
    explicit Tfrm_SupplierPost(QWidget *owner);

    void btnOpenLogClick();

protected:
    std::string NodeQuery() const override;
    std::string DefaultHelpAddress() const override;
};

// Creates (when missing) and opens the log folder <installDir>/WmsLog/<logName>; refuses a name
// with a folder part. Shared by the warehouse interface windows.
void OpenWmsLogFolder(const std::string &logName, QWidget *owner);

} // namespace orva
