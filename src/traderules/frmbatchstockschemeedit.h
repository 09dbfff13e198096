#pragma once

#include "traderules/batchstockschemestore.h"

#include <QDialog>

#include <map>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace orva {

class TQmAdvancedDBComboBox;
struct WarehouseGoods;

// "策略编辑": one batch stock scheme — its name, priority, remark and switch, the matching
// conditions (outbound types, warehouses, shops, goods classes, brands, goods flags as multi-check
// boxes; goods through the goods selection; platform ids typed) and the allocation settings.
// "保存[&S]" checks in order and writes the strategy, its conditions and its log in one batch.
class TfrmBatchStockSchemeEdit final : public QDialog
{
    Q_OBJECT
public:
    // itemId 0: a new strategy, its priority proposed from the highest in use.
    TfrmBatchStockSchemeEdit(QWidget *owner, long long itemId);
    ~TfrmBatchStockSchemeEdit() override;

    BatchStockScheme Scheme() const;
    long long SavedID() const { return m_savedId; }
    // Replaces the chosen goods (as the goods selection hands them over).
    void SetGoods(const std::vector<WarehouseGoods> &goods);

    void btnSaveClick();
    void btnGoodsClick();

private:
    void BuildControls();
    void LoadChoices();
    void ShowScheme(const BatchStockScheme &scheme);
    void UpdateControls();

    long long m_itemId;
    long long m_savedId = 0;
    std::optional<BatchStockScheme> m_before;
    std::vector<WarehouseGoods> m_goods;
    QLineEdit *edtItemName = nullptr;
    QLineEdit *edtPRI = nullptr;
    QLineEdit *edtRemark = nullptr;
    QCheckBox *chkBlockUp = nullptr;
    std::map<BatchCondition, TQmAdvancedDBComboBox *> m_boxes;
    QLineEdit *edtGoods = nullptr;
    QLineEdit *edtPlatGoodsID = nullptr;
    QLineEdit *edtPlatSkuID = nullptr;
    QComboBox *cbbBatchType = nullptr;
    QComboBox *cbbBatchOrder = nullptr;
    QCheckBox *chkStopOut = nullptr;
    QLineEdit *edtStopOutDay = nullptr;
};

} // namespace orva
