/*
 * A commission-formula dialog that offers the commission fields in the shared editor panel and
 * accepts only when TFormulaCheck finds no problem.
 */
#include "goods/formulaeditform.h"

#include "goods/formulaeditorpanel.h"
#include "ui/interaction.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace orva {

TForm_FormulaEdit::TForm_FormulaEdit(QWidget *owner, const std::string &formula)
    : QDialog(owner), m_check(TFormulaCheck::Kind::Commission, {})
{
    setObjectName("TForm_FormulaEdit");
    setWindowTitle(QStringLiteral("编辑提成公式"));
    resize(520, 320);
    const FormulaEditorPanel panel = BuildFormulaEditorPanel(*this, m_check.Fields(), formula, QStringLiteral("提成公式："));
    m_formula = panel.formula;
    connect(panel.ok, &QPushButton::clicked, this, &TForm_FormulaEdit::btnOKClick);
}

std::string TForm_FormulaEdit::Formula() const
{
    return m_formula->toPlainText().trimmed().toStdString();
}

void TForm_FormulaEdit::btnOKClick()
{
    // On a refusal the dialog stays open with focus in the formula box.
    const std::string problem = m_check.Check(Formula());
    if (!problem.empty()) {
        ShowMessage(problem, "提示", MessageIcon::Information, this);
        m_formula->setFocus();
        return;
    }
    accept();
}

} // namespace orva
