/*
 * Edits one formula in a dialog. The checker is built from the mode's formula kind and the item's
 * numeric parameters, the shared editor panel supplies the text box and OK button, and OK
 * validates the trimmed text before anything else happens. In price mode the formula is written to
 * the item at once; in quantity mode nothing is written and the caller reads Formula() once the
 * dialog is accepted.
 */
#include "goods/bomformulaform.h"

#include "goods/bomeditstore.h"
#include "goods/formulaeditorpanel.h"
#include "ui/interaction.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include <exception>

namespace orva {

TForm_BomFormulaEdit::TForm_BomFormulaEdit(QWidget *owner, Mode mode, long long bomId, const std::string &formula)
    : QDialog(owner), m_mode(mode), m_bomId(bomId),
      m_check(mode == Mode::Price ? TFormulaCheck::Kind::Price : TFormulaCheck::Kind::Quantity,
              bom::NumericParameters(bomId))
{
    setObjectName("TForm_BomFormulaEdit");
    setWindowTitle(mode == Mode::Price ? QStringLiteral("编辑报价公式") : QStringLiteral("编辑动态数量值公式"));
    resize(520, 320);
    const FormulaEditorPanel panel = BuildFormulaEditorPanel(*this, m_check.Fields(), formula, QStringLiteral("公式："));
    m_formula = panel.formula;
    connect(panel.ok, &QPushButton::clicked, this, &TForm_BomFormulaEdit::btnOKClick);
}

std::string TForm_BomFormulaEdit::Formula() const
{
    return m_formula->toPlainText().trimmed().toStdString();
}

void TForm_BomFormulaEdit::btnOKClick()
{
    try {
        // A non-empty message means the checker refused the formula, and the dialog stays open on
        // the text box.
        const std::string problem = m_check.Check(Formula());
        if (!problem.empty()) {
            ShowMessage(problem, "提示", MessageIcon::Information, this);
            m_formula->setFocus();
            return;
        }
        // A quantity formula is only handed back; the material form stores it later with its line.
        if (m_mode == Mode::Price)
            bom::SavePriceFormula(m_bomId, Formula());
        accept();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

} // namespace orva
