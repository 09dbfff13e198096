/*
 * A modal editor for one packaging material. The constructor lays out the fields, then either
 * loads the material by id and fills them, or proposes the next order position for a new one. The
 * specification combo is rebuilt from the goods number after a load, after a goods pick, and
 * whenever the number box finishes editing. Save collects every field as text and lets
 * packagelist::Save check and write it; it then either focuses the control named by the returned
 * problem or stores the saved id and accepts.
 */
#include "goods/form_packagelistedit.h"

#include "orva/error.h"
#include "rules/goodsselection.h"
#include "ui/interaction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace orva {

namespace {

// Converts store text, taken as UTF-8, to a QString.
QString U(const std::string &text)
{
    return QString::fromStdString(text);
}

// Adds a captioned line edit as one form row; its object name matters, because btnSaveClick finds
// the control to focus by name.
QLineEdit *Edit(QWidget *owner, QFormLayout *form, const char *name, const char *caption)
{
    auto *edit = new QLineEdit(owner);
    edit->setObjectName(name);
    form->addRow(QString::fromUtf8(caption), edit);
    return edit;
}

} // namespace

TForm_PackageListEdit::TForm_PackageListEdit(QWidget *owner, long long packageId)
    : QDialog(owner), m_packageId(packageId)
{
    setObjectName("TForm_PackageListEdit");
    setWindowTitle(QString::fromUtf8(packageId > 0 ? "修改包装材料" : "新建包装材料"));

    auto *form = new QFormLayout;
    m_name = Edit(this, form, "edtPackageName", "名称：");
    auto *goodsRow = new QHBoxLayout;
    m_goodsNo = new QLineEdit(this);
    m_goodsNo->setObjectName("edtGoodsNo");
    goodsRow->addWidget(m_goodsNo, 1);
    auto *pick = new QPushButton(QString::fromUtf8("选择货品"), this);
    pick->setObjectName("btnSelectGoods");
    goodsRow->addWidget(pick);
    form->addRow(QString::fromUtf8("关联货品编号："), goodsRow);
    m_goodsName = Edit(this, form, "edtGoodsName", "货品名称：");
    // Read-only, so only btnSelectGoodsClick writes it.
    m_goodsName->setReadOnly(true);
    m_specName = new QComboBox(this);
    m_specName->setObjectName("cbbSpecName");
    // Editable, so a specification missing from the loaded list can still be typed and saved.
    m_specName->setEditable(true);
    form->addRow(QString::fromUtf8("规格："), m_specName);
    m_weight = Edit(this, form, "edtPackageWeight", "重量：");
    m_cost = Edit(this, form, "edtPackageCost", "成本：");
    m_len = Edit(this, form, "edtLen", "长：");
    m_width = Edit(this, form, "edtWidth", "宽：");
    m_height = Edit(this, form, "edtHeight", "高：");
    m_orderPos = Edit(this, form, "edtOrderPos", "排序：");
    m_blockUp = new QCheckBox(QString::fromUtf8("停用"), this);
    m_blockUp->setObjectName("chkBlockUp");
    form->addRow(QString(), m_blockUp);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *save = new QPushButton(QString::fromUtf8("保存"), this);
    save->setObjectName("btnSave");
    auto *cancel = new QPushButton(QString::fromUtf8("取消"), this);
    cancel->setObjectName("btnCancel");
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(pick, &QPushButton::clicked, this, &TForm_PackageListEdit::btnSelectGoodsClick);
    connect(save, &QPushButton::clicked, this, &TForm_PackageListEdit::btnSaveClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // When the goods number is edited by hand, the spec list is reloaded for the new number and
    // the typed specification text is kept.
    connect(m_goodsNo, &QLineEdit::editingFinished, this, [this] {
        try {
            LoadSpecNames(m_specName->currentText().toStdString());
        } catch (const std::exception &error) {
            ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
        }
    });

    // Load failures leave the constructor as exceptions, with kRowGone when the id matches no row,
    // so the caller never gets a half-filled dialog.
    if (packageId > 0) {
        const auto material = packagelist::Load(packageId);
        if (!material)
            throw OrvaError(packagelist::kRowGone);
        Fill(*material);
    } else {
        m_orderPos->setText(QString::number(packagelist::NextOrderPos()));
    }
}

void TForm_PackageListEdit::Fill(const packagelist::PackageMaterial &m)
{
    m_name->setText(U(m.name));
    m_goodsNo->setText(U(m.goodsNo));
    m_weight->setText(U(m.weight));
    m_cost->setText(U(m.cost));
    m_len->setText(U(m.len));
    m_width->setText(U(m.width));
    m_height->setText(U(m.height));
    m_orderPos->setText(U(m.orderPos));
    m_blockUp->setChecked(m.blockUp);
    // The spec list is loaded last because it is looked up from the goods number set above.
    LoadSpecNames(m.specName);
}

void TForm_PackageListEdit::LoadSpecNames(const std::string &current)
{
    // Blocks the combo's signals while it is cleared and refilled; setCurrentText then restores
    // the given text even when it is not one of the listed names.
    const QSignalBlocker blocker(m_specName);
    m_specName->clear();
    for (const std::string &name : packagelist::SpecNames(m_goodsNo->text().toStdString()))
        m_specName->addItem(U(name));
    m_specName->setCurrentText(U(current));
}

packagelist::PackageMaterial TForm_PackageListEdit::Collect() const
{
    // Numbers travel as the raw text typed; parsing and refusals are left to packagelist::Save,
    // which reports a problem.
    packagelist::PackageMaterial m;
    m.id = m_packageId;
    m.name = m_name->text().toStdString();
    m.goodsNo = m_goodsNo->text().toStdString();
    m.specName = m_specName->currentText().toStdString();
    m.weight = m_weight->text().toStdString();
    m.cost = m_cost->text().toStdString();
    m.len = m_len->text().toStdString();
    m.width = m_width->text().toStdString();
    m.height = m_height->text().toStdString();
    m.orderPos = m_orderPos->text().toStdString();
    m.blockUp = m_blockUp->isChecked();
    return m;
}

void TForm_PackageListEdit::btnSelectGoodsClick()
{
    try {
        // Only the first chosen goods is used; a cancelled or empty pick changes nothing.
        const auto chosen = SelectRuleGoods(this, {}, "TForm_PackageListEdit", false);
        if (!chosen || chosen->empty())
            return;
        const TRuleGoods &first = chosen->front();
        // bFit == 1 asks for the goods as a combination; when nothing is found, kGoodsNotFound is
        // shown and the fields stay as they were.
        const auto goods = packagelist::ReadPickedGoods(first.goodsId, first.bFit == 1);
        if (!goods) {
            ShowMessage(packagelist::kGoodsNotFound, "提示", MessageIcon::Information, this);
            return;
        }
        m_goodsNo->setText(U(goods->goodsNo));
        m_goodsName->setText(U(goods->goodsName));
        // Uses the specification chosen in the picker as the combo's text.
        LoadSpecNames(first.specName);
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TForm_PackageListEdit::btnSaveClick()
{
    try {
        packagelist::PackageMaterial material = Collect();
        // Save reports a refused check through problem instead of throwing. Its control is an
        // object name looked up with findChild, so renaming a widget's object name quietly stops
        // the focus step.
        std::optional<packagelist::PackageProblem> problem;
        const long long id = packagelist::Save(material, problem);
        if (problem) {
            ShowMessage(problem->message, "提示", MessageIcon::Information, this);
            if (auto *control = findChild<QWidget *>(U(problem->control)))
                control->setFocus();
            return;
        }
        // The id is kept only after a successful save, for SavedID to return.
        m_savedId = id;
        accept();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

} // namespace orva
