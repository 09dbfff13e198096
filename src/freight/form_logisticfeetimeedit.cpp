/*
 * Dialog that changes the effective period of the fee or supplementary rules of the given areas
 * that match a company, a weight range and, optionally, their current period. The range list is
 * refilled each time the company changes. btnSaveClick validates in this order: company, range,
 * current period (only when "不限生效时间" is unticked), then the new period. It then calls
 * FeeRuleStore::ChangePeriod, and any problem is shown with the dialog left open.
 */
#include "freight/form_logisticfeetimeedit.h"

#include "freight/feeruleinput.h"
#include "freight/freightformkit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orva {

using namespace freightkit;

TForm_LogisticFeeTimeEdit::TForm_LogisticFeeTimeEdit(QWidget *owner, FeeRuleKind kind, std::vector<long long> areaIds)
    : QDialog(owner), m_kind(kind), m_areaIds(std::move(areaIds))
{
    setObjectName("TForm_LogisticFeeTimeEdit");
    setWindowTitle(U(kind == FeeRuleKind::Fee ? "修改物流资费生效时间" : "修改补充策略生效时间"));
    auto *form = new QFormLayout;
    m_logistic = new QComboBox(this);
    m_logistic->setObjectName("cbbLogistic");
    FillCompanies(m_logistic);
    form->addRow(U("货运方式："), m_logistic);
    m_range = new QComboBox(this);
    m_range->setObjectName("cbbRange");
    form->addRow(U("重量区间："), m_range);
    m_anyPeriod = new QCheckBox(U("不限生效时间"), this);
    m_anyPeriod->setObjectName("chkAnyPeriod");
    // Ticked by default, so the original-period fields are ignored and rules of any period match.
    m_anyPeriod->setChecked(true);
    form->addRow(QString(), m_anyPeriod);
    AddEdit(this, form, "edtBeginTime", "原生效起始时间：");
    AddEdit(this, form, "edtEndTime", "原生效结束时间：");
    AddEdit(this, form, "edtNewBeginTime", "新生效起始时间：");
    AddEdit(this, form, "edtNewEndTime", "新生效结束时间：");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *save = AddButton(this, "btnSave", "保存");
    QPushButton *cancel = AddButton(this, "btnCancel", "取消");
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // The company list was filled above, before this connect, so that fill does not refill the
    // ranges.
    connect(m_logistic, &QComboBox::currentIndexChanged, this, &TForm_LogisticFeeTimeEdit::cbbLogisticChange);
    connect(save, &QPushButton::clicked, this, &TForm_LogisticFeeTimeEdit::btnSaveClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_LogisticFeeTimeEdit::cbbLogisticChange()
{
    Guarded(this, [this] { FillRanges(m_range, FeeRuleStore::Ranges(m_kind, ChosenCompanies(m_logistic), m_areaIds)); });
}

void TForm_LogisticFeeTimeEdit::btnSaveClick()
{
    Guarded(this, [this] {
        // The result of findChild is used without a check. All four period names are created in
        // the constructor.
        const auto text = [this](const char *name) { return S(findChild<QLineEdit *>(name)->text()); };
        FeeRuleChoice choice;
        choice.areaIds = m_areaIds;
        choice.logisticIds = ChosenCompanies(m_logistic);
        if (choice.logisticIds.empty())
            return ShowProblem(this, {"请选择有效的货运方式！", "cbbLogistic"});
        if (!ChosenRange(m_range, choice.beginWeight, choice.endWeight))
            return ShowProblem(this, {"请选择有效的重量区间！", "cbbRange"});
        choice.anyPeriod = m_anyPeriod->isChecked();
        if (!choice.anyPeriod) {
            auto current = ParseFeePeriod(text("edtBeginTime"), text("edtEndTime"), "edtBeginTime", "edtEndTime");
            if (auto *problem = std::get_if<FreightProblem>(&current))
                return ShowProblem(this, *problem);
            choice.period = std::get<OptionalFeePeriod>(current);
        }
        // The new period is always parsed, even when any current period is allowed. Its
        // OptionalFeePeriod result is passed to the store as it is.
        auto fresh = ParseFeePeriod(text("edtNewBeginTime"), text("edtNewEndTime"), "edtNewBeginTime", "edtNewEndTime");
        if (auto *problem = std::get_if<FreightProblem>(&fresh))
            return ShowProblem(this, *problem);
        // The store's answer is an optional problem; only its absence lets the dialog accept.
        if (auto problem = FeeRuleStore::ChangePeriod(m_kind, choice, std::get<OptionalFeePeriod>(fresh)))
            return ShowProblem(this, *problem);
        accept();
    });
}

} // namespace orva
