/*
 * Runs the dialog for one output product of an item: the constructor builds the goods input,
 * quantity, cost share and remark fields and, for an existing row, fills them from the stored
 * line. Collect reads the fields into a line, and the save button hands it to the store according
 * to the purpose: write it, check the whole product, or check the goods only. A problem names the
 * control to focus by object name, which is why each input gets one; success closes with accept,
 * and SavedID holds the written row's id.
 */
#include "goods/bomoutform.h"

#include "goods/bomgoodsinput.h"
#include "orva/error.h"
#include "ui/interaction.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace orva {

TForm_BOMOutEdit::TForm_BOMOutEdit(QWidget *owner, long long bomId, long long recId, Purpose purpose)
    : QDialog(owner), m_bomId(bomId), m_recId(recId), m_purpose(purpose)
{
    setObjectName("TForm_BOMOutEdit");
    setWindowTitle(QStringLiteral("BOM_产品"));
    auto *form = new QFormLayout;
    m_goods = new TBomGoodsInput(this, form);
    m_count = new QLineEdit(this);
    m_count->setObjectName("edtGoodsCount");
    form->addRow(QStringLiteral("数量："), m_count);
    // The cost share starts at "1" and is replaced by the stored value when an existing row loads.
    m_costRate = new QLineEdit(QStringLiteral("1"), this);
    m_costRate->setObjectName("edtCostRate");
    form->addRow(QStringLiteral("成本系数："), m_costRate);
    form->addRow(QString(), new QLabel(QStringLiteral("*成本系数是成本分摊的权重，比如0.5则分摊一半的成本。"), this));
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

    connect(save, &QPushButton::clicked, this, &TForm_BOMOutEdit::btnSaveClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Loading comes after the layout so the fields exist to fill; a vanished row throws out of the
    // constructor, so no dialog is shown.
    if (recId > 0) {
        const auto line = bom::LoadProduct(recId);
        if (!line)
            throw OrvaError(bom::kRowGone);
        m_goods->SetValues(line->goodsNo, line->specName, line->unit);
        m_count->setText(QString::fromStdString(line->count));
        m_costRate->setText(QString::fromStdString(line->costRate));
        m_remark->setText(QString::fromStdString(line->remark));
    }
}

bom::Line TForm_BOMOutEdit::Collect() const
{
    bom::Line line;
    line.recId = m_recId;
    line.bomId = m_bomId;
    line.goodsNo = m_goods->GoodsNo();
    line.goodsName = m_goods->GoodsName();
    line.specName = m_goods->SpecName();
    line.unit = m_goods->Unit();
    // Quantity and cost share are trimmed; the remark is kept exactly as typed.
    line.count = m_count->text().trimmed().toStdString();
    line.costRate = m_costRate->text().trimmed().toStdString();
    line.remark = m_remark->text().toStdString();
    return line;
}

void TForm_BOMOutEdit::btnSaveClick()
{
    try {
        const bom::Line line = Collect();
        std::optional<bom::Problem> problem;
        if (m_purpose == Purpose::Save) {
            m_savedId = bom::SaveProduct(line, problem);
        } else {
            bom::GoodsRef goods;
            // Collect and PickGoods only check and write nothing; Collect checks the full product
            // line, PickGoods just the goods and specification.
            problem = m_purpose == Purpose::PickGoods ? bom::CheckGoods(line, goods) : bom::CheckProduct(line, goods);
        }
        if (problem) {
            ShowMessage(problem->message, "提示", MessageIcon::Information, this);
            if (auto *control = findChild<QWidget *>(QString::fromStdString(problem->control)))
                control->setFocus();
            return;
        }
        accept();
    } catch (const std::exception &error) {
        // Errors are shown as a warning and the dialog stays open for another try.
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

} // namespace orva
