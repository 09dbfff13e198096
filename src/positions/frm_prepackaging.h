#pragma once

#include <QWidget>

#include <vector>

class QComboBox;
class QLineEdit;
class QTabWidget;
class QTreeWidget;

namespace orva {

class TFrameListView;

// "预包装" (an MDI child of the host): the active warehouses on the left ("仓库"), the strategies
// of the chosen one with search and the enabled/disabled filter, and below the chosen strategy's
// goods (" 货品明细 ") and its quantity log ("库存变动", rows per page in the local setting
// "RowCount2_PrepackagingStockHisLog").
class TFrm_Prepackaging final : public QWidget
{
    Q_OBJECT
public:
    explicit TFrm_Prepackaging(QWidget *owner);
    ~TFrm_Prepackaging() override;

    void FormShow();
    TFrameListView &Strategies() const { return *lvStrategy; }
    TFrameListView &Details() const { return *lvDetail; }
    TFrameListView &StockLog() const { return *lvStockLog; }

public slots:
    void btnSearchClick();
    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnEnableClick();
    void btnDisableClick();
    void btnCountClick();
    void btnAddDetailClick();
    void btnEditDetailClick();
    void btnDeleteDetailClick();

private:
    void Search();
    void ShowStrategy();
    long long CurrentWarehouse() const;
    long long CurrentStrategy() const;
    std::vector<long long> CheckedStrategies() const;
    void SetBlockUp(bool blockUp);
    template <typename Action> void Guarded(Action action);

    QTreeWidget *tvWarehouse = nullptr;
    QLineEdit *edtSearch = nullptr;
    QComboBox *cbbStatus = nullptr;
    TFrameListView *lvStrategy = nullptr;
    QTabWidget *pcDetail = nullptr;
    TFrameListView *lvDetail = nullptr;
    TFrameListView *lvStockLog = nullptr;
};

} // namespace orva
