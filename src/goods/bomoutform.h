#pragma once

#include "goods/bomeditstore.h"

#include <QDialog>

class QLineEdit;

namespace orva {

class TBomGoodsInput;

// "BOM_产品": one output product of an item: goods (number, specification, unit), quantity, cost
// share ("成本系数") and remark. "保存[&S]" checks in order and, when the form writes, stores the
// line with its log row; otherwise (batch changes) it hands the values back.
class TForm_BOMOutEdit final : public QDialog
{
    Q_OBJECT
public:
    // Save writes; Collect checks and hands the values back; PickGoods checks the goods only (the
    // line to remove from many items).
    enum class Purpose { Save, Collect, PickGoods };

    // recId 0: a new product of the item. Raises kRowGone when the product no longer exists.
    TForm_BOMOutEdit(QWidget *owner, long long bomId, long long recId, Purpose purpose = Purpose::Save);

    bom::Line Collect() const;
    long long SavedID() const { return m_savedId; }

private:
    void btnSaveClick();

    long long m_bomId;
    long long m_recId;
    Purpose m_purpose;
    long long m_savedId = 0;
    TBomGoodsInput *m_goods = nullptr;
    QLineEdit *m_count = nullptr;
    QLineEdit *m_costRate = nullptr;
    QLineEdit *m_remark = nullptr;
};

} // namespace orva
