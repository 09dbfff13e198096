#pragma once

#include "goods/formulacheck.h"

#include <QDialog>

#include <string>

class QPlainTextEdit;

namespace orva {

// "编辑提成公式": a commission formula over the order's amounts and the role fields ("{业务员}" is 1
// when the commission's person is the order's salesperson, else 0). "确定[&O]" checks it and hands
// it back; the caller stores it.
class TForm_FormulaEdit final : public QDialog
{
    Q_OBJECT
public:
    TForm_FormulaEdit(QWidget *owner, const std::string &formula);

    std::string Formula() const;

private:
    void btnOKClick();

    TFormulaCheck m_check;
    QPlainTextEdit *m_formula = nullptr;
};

} // namespace orva
