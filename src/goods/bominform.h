#pragma once

#include "goods/bomeditstore.h"

#include <QDialog>

class QLineEdit;
class QRadioButton;

namespace orva {

class TBomGoodsInput;

// "BOM_材料": one input material of an item: goods (number, specification, unit), the quantity
// fixed ("固定设置为") or dynamic ("动态数量值", a formula edited in the quantity mode of the formula
// form, "…"), and a remark. "保存[&S]" checks in order and, when the form writes, stores the line
// with its log row; otherwise (batch changes, the host's material editor) it hands the values back.
class TForm_BOMINEdit final : public QDialog
{
    Q_OBJECT
public:
    // Save writes; Collect checks and hands the values back; PickGoods checks the goods only (the
    // line to remove from many items).
    enum class Purpose { Save, Collect, PickGoods };

    // recId 0: a new material of the item. Raises kRowGone when the material no longer exists.
    TForm_BOMINEdit(QWidget *owner, long long bomId, long long recId, Purpose purpose = Purpose::Save);

    void SetLine(const bom::Line &line);
    bom::Line Collect() const;
    // The goods inputs locked (the host's editor shows a material whose goods are fixed).
    void SetGoodsReadOnly(bool readOnly);
    long long SavedID() const { return m_savedId; }

private:
    void btnEditExprClick();
    void btnSaveClick();
    void ShowMode();

    long long m_bomId;
    long long m_recId;
    Purpose m_purpose;
    long long m_savedId = 0;
    TBomGoodsInput *m_goods = nullptr;
    QRadioButton *m_fixed = nullptr;
    QRadioButton *m_dynamic = nullptr;
    QLineEdit *m_count = nullptr;
    QLineEdit *m_countExpr = nullptr;
    QLineEdit *m_remark = nullptr;
};

} // namespace orva
