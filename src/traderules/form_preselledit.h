#pragma once

#include "traderules/presellstore.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLineEdit;

namespace orva {

class TQmAdvancedDBComboBox;

// "预售策略编辑": one presell rule. The goods number is typed (the goods item of that number, else
// the combination) or picked with "..." through the host's goods selection; "规格：" offers the
// item's active specifications. "保存[&S]" checks in order (server time for "now"), refuses a rule
// overlapping another of the same goods and writes the rule with its shops in one batch.
class TForm_PreSellEdit final : public QDialog
{
    Q_OBJECT
public:
    // A new rule, empty.
    explicit TForm_PreSellEdit(QWidget *owner);
    // A stored rule to change, or (asNew) to copy into a new one.
    TForm_PreSellEdit(QWidget *owner, const PreSellRule &rule, bool asNew);

    // The rule as the controls hold it.
    PreSellRule Rule() const;
    // The BillID written by the last successful save (0 before).
    long long SavedID() const { return m_savedId; }

    // Looks the typed goods number up and offers its specifications.
    void GoodsNoChanged();

private:
    void BuildControls();
    void LoadShops();
    void ShowGoods(const PreSellGoods &goods, long long specId);
    void ShowRule(const PreSellRule &rule);
    void btnSelectGoodsClick();
    void btnSaveClick();

    long long m_billId = 0;
    long long m_savedId = 0;
    PreSellGoods m_goods;
    QLineEdit *edtGoodsNo = nullptr;
    QLineEdit *edtGoodsName = nullptr;
    QComboBox *cbbSpec = nullptr;
    QDateTimeEdit *dtpDateStart = nullptr;
    QDateTimeEdit *dtpDateEnd = nullptr;
    QDateEdit *dtpPreDate = nullptr;
    QCheckBox *chkBlockUp = nullptr;
    QLineEdit *edtTradeName = nullptr;
    QLineEdit *edtTradeSpec = nullptr;
    TQmAdvancedDBComboBox *cbbShop = nullptr;
};

} // namespace orva
