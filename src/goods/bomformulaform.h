#pragma once

#include "goods/formulacheck.h"

#include <QDialog>

#include <string>

class QPlainTextEdit;

namespace orva {

// "编辑报价公式" (the price formula of a custom item, stored on "确定[&O]") and "编辑动态数量值公式"
// (a material's quantity formula, handed back to the material form). The fields the formula may
// name are listed; a double click puts "{<field>}" at the cursor.
class TForm_BomFormulaEdit final : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Price, Quantity };

    TForm_BomFormulaEdit(QWidget *owner, Mode mode, long long bomId, const std::string &formula);

    std::string Formula() const;

private:
    void btnOKClick();

    Mode m_mode;
    long long m_bomId;
    TFormulaCheck m_check;
    QPlainTextEdit *m_formula = nullptr;
};

} // namespace orva
