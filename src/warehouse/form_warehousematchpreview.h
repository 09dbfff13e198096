#pragma once

#include "warehouse/warehousematchmodel.h"

#include <QDialog>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QThread;
class QTimer;
class QTreeWidget;

namespace orva {

// "匹配预览": for one order (its order number or TradeID) or the latest 200 orders of a shop,
// which warehouse the stored match rules pick and why. One order shows its explanation tree; a
// sample shows "仓库 → 订单数", its orders, the orders no rule takes ("未匹配") and the rules no
// order reached ("未命中规则"), and any of its orders' explanation on selection. Evaluations run
// off the UI thread with a progress text and can be cancelled; nothing is written.
class TForm_WarehouseMatchPreview final : public QDialog
{
    Q_OBJECT
public:
    // The number of orders "最近订单" takes.
    static constexpr int kRecentOrders = 200;

    explicit TForm_WarehouseMatchPreview(QWidget *owner);
    ~TForm_WarehouseMatchPreview() override;

    void FormShow(); // fills the shop choice
    void btnPreviewClick();
    void btnRecentClick();
    void btnCancelClick();

    bool Busy() const { return m_job != nullptr; }
    const std::vector<warehousematch::MatchVerdict> &Verdicts() const { return m_verdicts; }

private:
    struct Job;
    void Start(std::vector<long long> trades, bool sample);
    void Finish();
    void ShowVerdict(const warehousematch::MatchVerdict &verdict);
    void ShowSample();
    void SetBusy(bool busy);

    std::shared_ptr<Job> m_job;
    QThread *m_thread = nullptr;
    QTimer *m_progressTimer = nullptr;
    std::vector<warehousematch::MatchVerdict> m_verdicts;
    std::vector<warehousematch::TemplateConfig> m_configs;

    QLineEdit *edtOrder = nullptr;
    QPushButton *btnPreview = nullptr;
    QComboBox *cbbShop = nullptr;
    QPushButton *btnRecent = nullptr;
    QPushButton *btnCancel = nullptr;
    QLabel *lblVerdict = nullptr;
    QLabel *lblProgress = nullptr;
    QTreeWidget *tvExplain = nullptr;
    QTabWidget *pcSample = nullptr;
    QTreeWidget *lvWarehouseCount = nullptr;
    QTreeWidget *lvSampleOrders = nullptr;
    QTreeWidget *lvUnmatched = nullptr;
    QTreeWidget *lvUnreached = nullptr;
};

} // namespace orva
