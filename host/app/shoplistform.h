#pragma once

#include <QWidget>

class QLabel;
class QTableWidget;

namespace orva {
class DataService;
}

namespace orva::host {

// The host's own form behind menu 2028: the shops of G_Cfg_ShopList with their authorisation
// state, read-only.
class ShopListForm final : public QWidget
{
    Q_OBJECT
public:
    ShopListForm(orva::DataService &dataService, QWidget *owner);

    void btnRefreshClick();

private:
    orva::DataService &m_dataService;
    QTableWidget *m_table = nullptr;
    QLabel *m_status = nullptr;
};

} // namespace orva::host
