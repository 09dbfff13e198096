/*
 * Builds the item dialog, which works in two ways. An existing id loads and saves that item and
 * closes on success. A new item, empty or copied from copyFrom, stays open after saving so several
 * items can be entered in a row. After a new save the button becomes "新建[&N]", and its next click
 * only clears the form. Each saved id is gathered: closing accepts when any were saved and rejects
 * otherwise. The price formula cannot be edited here and is carried unchanged from the loaded item
 * into the save.
 */
#include "goods/bomlisteditform.h"

#include "orva/error.h"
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

// The caption holds UTF-8 Chinese text, hence fromUtf8. Rows appear in the order of the calls.
QLineEdit *Edit(QWidget *owner, QFormLayout *form, const char *name, const char *caption)
{
    auto *edit = new QLineEdit(owner);
    edit->setObjectName(name);
    form->addRow(QString::fromUtf8(caption), edit);
    return edit;
}

} // namespace

// A copy source counts only for a new item: bomId 5 with copyFrom 7 edits item 5 and copies
// nothing.
TForm_BomListEdit::TForm_BomListEdit(QWidget *owner, long long bomId, long long copyFrom)
    : QDialog(owner), m_bomId(bomId), m_copyFrom(bomId > 0 ? 0 : copyFrom)
{
    setObjectName("TForm_BomListEdit");
    setWindowTitle(QStringLiteral("BOM编辑"));
    auto *form = new QFormLayout;
    m_name = Edit(this, form, "edtItemName", "项目名称：");
    m_summary = Edit(this, form, "edtSummary", "摘要：");
    m_otherCost = Edit(this, form, "edtOtherCost", "其它成本：");
    m_processType = new QComboBox(this);
    m_processType->setObjectName("cbbProcessType");
    // The index order matches processType values 0 and 1.
    m_processType->addItems({QStringLiteral("领料加工"), QStringLiteral("加工商包料")});
    form->addRow(QStringLiteral("加工方式："), m_processType);
    m_orderPos = Edit(this, form, "edtOrderPos", "排序：");
    m_custom = new QCheckBox(QStringLiteral("定制项目"), this);
    m_custom->setObjectName("chkCustom");
    form->addRow(QString(), m_custom);
    m_blockUp = new QCheckBox(QStringLiteral("停用"), this);
    m_blockUp->setObjectName("chkBlockUp");
    form->addRow(QString(), m_blockUp);

    m_save = new QPushButton(QStringLiteral("保存[&S]"), this);
    m_save->setObjectName("btnSave");
    auto *cancel = new QPushButton(QStringLiteral("关闭[&C]"), this);
    cancel->setObjectName("btnCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(m_save, &QPushButton::clicked, this, &TForm_BomListEdit::btnSaveClick);
    // Accepting after any save lets the host know items changed, even though "关闭" was clicked.
    connect(cancel, &QPushButton::clicked, this, [this] { m_saved.empty() ? reject() : accept(); });

    // For a copy the source item's values, including its price formula, fill the form while
    // m_bomId stays 0, so the save creates a new item.
    const long long source = bomId > 0 ? bomId : m_copyFrom;
    if (source > 0) {
        const auto item = bom::LoadItem(source);
        if (!item)
            throw OrvaError(bom::kItemGone);
        Fill(*item);
    } else {
        StartNew();
    }
}

void TForm_BomListEdit::Fill(const bom::Item &item)
{
    m_name->setText(QString::fromStdString(item.name));
    m_summary->setText(QString::fromStdString(item.summary));
    m_otherCost->setText(QString::fromStdString(item.otherCost));
    // Any processType other than 1 is shown as the first choice.
    m_processType->setCurrentIndex(item.processType == 1 ? 1 : 0);
    m_orderPos->setText(QString::fromStdString(item.orderPos));
    m_custom->setChecked(item.custom);
    m_blockUp->setChecked(item.blockUp);
    m_priceExpr = item.priceExpr;
}

void TForm_BomListEdit::StartNew()
{
    m_bomId = 0;
    // Clearing m_copyFrom makes the item entered after a copy a plain new item rather than a
    // second copy.
    m_copyFrom = 0;
    m_priceExpr.clear();
    m_name->clear();
    m_summary->clear();
    m_otherCost->setText(QStringLiteral("0"));
    m_processType->setCurrentIndex(0);
    m_orderPos->setText(QStringLiteral("1"));
    m_custom->setChecked(false);
    m_blockUp->setChecked(false);
    m_save->setText(QStringLiteral("保存[&S]"));
    m_startNext = false;
    m_name->setFocus();
}

void TForm_BomListEdit::btnSaveClick()
{
    // After a new item is saved, this click starts the next item instead of saving again.
    if (m_startNext) {
        StartNew();
        return;
    }
    try {
        bom::Item item;
        item.id = m_bomId;
        item.name = m_name->text().toStdString();
        item.summary = m_summary->text().toStdString();
        item.otherCost = m_otherCost->text().toStdString();
        item.processType = m_processType->currentIndex();
        item.orderPos = m_orderPos->text().toStdString();
        item.custom = m_custom->isChecked();
        item.blockUp = m_blockUp->isChecked();
        item.priceExpr = m_priceExpr;
        std::optional<bom::Problem> problem;
        // A refused save returns 0 with the problem set and records nothing.
        const long long id = bom::SaveItem(item, problem, m_copyFrom);
        if (problem) {
            ShowMessage(problem->message, "提示", MessageIcon::Information, this);
            if (auto *control = findChild<QWidget *>(QString::fromStdString(problem->control)))
                control->setFocus();
            return;
        }
        m_saved.push_back(id);
        // An edited item closes the dialog. A new item keeps its values on screen and arms the
        // next click to start over.
        if (m_bomId > 0) {
            accept();
            return;
        }
        m_save->setText(QStringLiteral("新建[&N]"));
        m_startNext = true;
    } catch (const std::exception &error) {
        // Failures, kItemGone among them, record nothing and leave the form as it was.
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

} // namespace orva
