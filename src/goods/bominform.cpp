/*
 * Builds the material dialog and routes its save by purpose. Save writes through SaveMaterial and
 * keeps the returned RecID for SavedID. Collect runs the full material checks without writing, and
 * PickGoods runs only the goods checks. For an existing RecID the line is loaded in the
 * constructor, and a missing line raises kRowGone there. The quantity is either a fixed count or a
 * formula from the formula dialog in quantity mode; the formula box is read-only, so "…" is the
 * only way to change it.
 */
#include "goods/bominform.h"

#include "goods/bomformulaform.h"
#include "goods/bomgoodsinput.h"
#include "orva/error.h"
#include "ui/interaction.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <exception>

namespace orva {

TForm_BOMINEdit::TForm_BOMINEdit(QWidget *owner, long long bomId, long long recId, Purpose purpose)
    : QDialog(owner), m_bomId(bomId), m_recId(recId), m_purpose(purpose)
{
    setObjectName("TForm_BOMINEdit");
    setWindowTitle(QStringLiteral("BOM_材料"));
    auto *form = new QFormLayout;
    m_goods = new TBomGoodsInput(this, form);
    auto *fixedRow = new QHBoxLayout;
    m_fixed = new QRadioButton(QStringLiteral("固定设置为"), this);
    m_fixed->setObjectName("rbFixed");
    // New lines start in fixed mode.
    m_fixed->setChecked(true);
    m_count = new QLineEdit(this);
    m_count->setObjectName("edtGoodsCount");
    fixedRow->addWidget(m_fixed);
    fixedRow->addWidget(m_count, 1);
    form->addRow(QStringLiteral("数量："), fixedRow);
    auto *exprRow = new QHBoxLayout;
    m_dynamic = new QRadioButton(QStringLiteral("动态数量值"), this);
    m_dynamic->setObjectName("rbExpr");
    m_countExpr = new QLineEdit(this);
    m_countExpr->setObjectName("edtCountExpr");
    m_countExpr->setReadOnly(true);
    auto *editExpr = new QPushButton(QStringLiteral("…"), this);
    editExpr->setObjectName("btnEditExpr");
    exprRow->addWidget(m_dynamic);
    exprRow->addWidget(m_countExpr, 1);
    exprRow->addWidget(editExpr);
    form->addRow(QString(), exprRow);
    m_remark = new QLineEdit(this);
    m_remark->setObjectName("edtRemark");
    form->addRow(QStringLiteral("备注："), m_remark);

    auto *save = new QPushButton(QStringLiteral("保存[&S]"), this);
    save->setObjectName("btnSave");
    auto *cancel = new QPushButton(QStringLiteral("取消[&C]"), this);
    cancel->setObjectName("btnCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // Both radio buttons share this dialog as parent, so they are auto-exclusive. Checking either
    // one toggles m_fixed, and that one connection covers both changes.
    connect(m_fixed, &QRadioButton::toggled, this, &TForm_BOMINEdit::ShowMode);
    connect(editExpr, &QPushButton::clicked, this, &TForm_BOMINEdit::btnEditExprClick);
    connect(save, &QPushButton::clicked, this, &TForm_BOMINEdit::btnSaveClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // A recId of 0 or less opens an empty form. The goods lists then stay empty until a number is
    // entered or the host calls SetLine.
    if (recId > 0) {
        const auto line = bom::LoadMaterial(recId);
        if (!line)
            throw OrvaError(bom::kRowGone);
        SetLine(*line);
    }
    // This is needed for the new-line case, where SetLine is not called to set the count box's
    // state.
    ShowMode();
}

void TForm_BOMINEdit::SetLine(const bom::Line &line)
{
    m_goods->SetValues(line.goodsNo, line.specName, line.unit);
    m_count->setText(QString::fromStdString(line.count));
    m_countExpr->setText(QString::fromStdString(line.countExpr));
    m_remark->setText(QString::fromStdString(line.remark));
    (line.expr ? m_dynamic : m_fixed)->setChecked(true);
    ShowMode();
}

void TForm_BOMINEdit::SetGoodsReadOnly(bool readOnly)
{
    m_goods->SetReadOnly(readOnly);
}

// Only the count box's enabled state follows the mode. A disabled count keeps its text and Collect
// still reads it.
void TForm_BOMINEdit::ShowMode()
{
    m_count->setEnabled(m_fixed->isChecked());
}

// Both the count and the formula are collected whatever the mode, and expr says which one counts.
// costRate stays empty because it belongs to products.
bom::Line TForm_BOMINEdit::Collect() const
{
    bom::Line line;
    line.recId = m_recId;
    line.bomId = m_bomId;
    line.goodsNo = m_goods->GoodsNo();
    line.goodsName = m_goods->GoodsName();
    line.specName = m_goods->SpecName();
    line.unit = m_goods->Unit();
    line.count = m_count->text().trimmed().toStdString();
    line.remark = m_remark->text().toStdString();
    line.expr = m_dynamic->isChecked();
    line.countExpr = m_countExpr->text().toStdString();
    return line;
}

void TForm_BOMINEdit::btnEditExprClick()
{
    try {
        // The editor fetches the item's numeric parameters in its constructor, so a store failure
        // there is caught below.
        TForm_BomFormulaEdit editor(this, TForm_BomFormulaEdit::Mode::Quantity, m_bomId,
                                    m_countExpr->text().toStdString());
        if (ActiveInteraction().RunModal(editor) != QDialog::Accepted)
            return;
        // Accepting a formula also switches the line to dynamic mode, even if it was fixed before.
        m_countExpr->setText(QString::fromStdString(editor.Formula()));
        m_dynamic->setChecked(true);
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TForm_BOMINEdit::btnSaveClick()
{
    try {
        const bom::Line line = Collect();
        std::optional<bom::Problem> problem;
        if (m_purpose == Purpose::Save) {
            // SavedID is overwritten even when the save is refused, and then it holds 0.
            m_savedId = bom::SaveMaterial(line, problem);
        } else {
            bom::GoodsRef goods;
            // The resolved goods are discarded here; after accept the host reads the values
            // through Collect.
            problem = m_purpose == Purpose::PickGoods ? bom::CheckGoods(line, goods) : bom::CheckMaterial(line, goods);
        }
        if (problem) {
            ShowMessage(problem->message, "提示", MessageIcon::Information, this);
            // findChild searches all descendants, so controls named by the goods input can be
            // focused too.
            if (auto *control = findChild<QWidget *>(QString::fromStdString(problem->control)))
                control->setFocus();
            return;
        }
        accept();
    } catch (const std::exception &error) {
        // Exceptions such as kRowGone from SaveMaterial leave the dialog open.
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

} // namespace orva
