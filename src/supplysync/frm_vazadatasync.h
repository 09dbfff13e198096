#pragma once

#include "supplysync/supplysyncqueries.h"

#include <QDialog>

#include <array>
#include <memory>

class QComboBox;
class QLineEdit;
class QTabWidget;
class QTreeView;

namespace orva {

namespace supplysync {
struct SyncRows;
}

class TCommonListView;
class TQmAdvancedDBComboBoxEx;

// "供应链数据同步": the push status of a supply-chain agent's shops, per kind of object, with a
// button per tab that queues the chosen row for another push.
class Tfrm_VAZADataSync : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_VAZADataSync(QWidget *owner);
    ~Tfrm_VAZADataSync() override;

    void FormShow();
    // Reloads the active tab for the chosen shop.
    void RefreshActiveTab();
    void btnSyncClick(supplysync::SyncTab tab);

private:
    struct TabPage
    {
        QTreeView *view = nullptr;
        std::unique_ptr<TCommonListView> list;
        QComboBox *searchKind = nullptr; // null on the warehouse and logistics tabs
        QLineEdit *searchText = nullptr;
        QComboBox *status = nullptr;
        QComboBox *limit = nullptr;
        std::unique_ptr<supplysync::SyncRows> rows; // what the list shows, by its RowNo key
    };

    void BuildTab(supplysync::SyncTab tab);
    supplysync::SyncListQuery QueryOf(supplysync::SyncTab tab) const;
    long long ShopId() const;
    template <typename Action> void Guarded(Action action);

    TQmAdvancedDBComboBoxEx *cbbShop = nullptr;
    QTabWidget *pcSync = nullptr;
    std::array<TabPage, supplysync::kSyncTabCount> m_pages;
};

} // namespace orva
