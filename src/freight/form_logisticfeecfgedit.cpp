/*
 * One dialog serves four modes. New and Edit build the fields of a single fee rule (weight range,
 * first and continued weight with their postage, period) or of a supplementary rule (weight range,
 * postage, period). The batch modes build a selector of company, weight range and period, and
 * BatchModify adds the values to change. Each input is a QLineEdit made by AddEdit and found again
 * by object name through Field, so the names used in the Build functions, LoadStoredRule and the
 * Save functions must match. btnSaveClick hands off to SaveRule or SaveBatch and keeps the dialog
 * open while a problem is returned.
 */
#include "freight/form_logisticfeecfgedit.h"

#include "freight/feeruleinput.h"
#include "freight/feeruleoverlap.h"
#include "freight/freightformkit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orva {

using namespace freightkit;

namespace {

// New and Edit both fall through to the default title "物流资费".
const char *Caption(FeeEditMode mode, FeeRuleKind kind)
{
    const bool fee = kind == FeeRuleKind::Fee;
    switch (mode) {
    case FeeEditMode::BatchModify:
        return fee ? "修改物流资费" : "修改补充策略";
    case FeeEditMode::BatchDelete:
        return fee ? "删除物流资费" : "删除补充策略";
    default:
        return "物流资费";
    }
}

// A null edit reads as empty text, so a field the mode did not build counts as blank.
std::string PeriodInput(const QLineEdit *edit)
{
    return edit ? S(edit->text()) : std::string();
}

} // namespace

TForm_LogisticFeeCfgEdit::TForm_LogisticFeeCfgEdit(QWidget *owner, FeeEditMode mode, FeeRuleKind kind,
                                                   std::vector<long long> areaIds, long long recId)
    : QDialog(owner), m_mode(mode), m_kind(kind), m_areaIds(std::move(areaIds)), m_recId(recId)
{
    setObjectName("TForm_LogisticFeeCfgEdit");
    setWindowTitle(U(Caption(mode, kind)));
    auto *form = new QFormLayout;
    m_logistic = new QComboBox(this);
    m_logistic->setObjectName("cbbLogistic");
    FillCompanies(m_logistic);
    form->addRow(U("货运方式："), m_logistic);
    // The fields are built before the buttons. The stored rule is loaded last because it needs
    // both the company list and the named fields to exist.
    if (mode == FeeEditMode::New || mode == FeeEditMode::Edit)
        BuildRuleFields(form);
    else
        BuildChoiceFields(form);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *save = AddButton(this, "btnSave", "保存");
    QPushButton *cancel = AddButton(this, "btnCancel", "取消");
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &TForm_LogisticFeeCfgEdit::btnSaveClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Only Edit loads a stored rule; New starts with blank fields.
    if (mode == FeeEditMode::Edit)
        LoadStoredRule();
}

// Returns null when no child line edit has that name. SaveRule's text lambda and SaveBatch's read
// lambda use the result without checking, so they may only ask for names the current mode built.
QLineEdit *TForm_LogisticFeeCfgEdit::Field(const char *name) const
{
    return findChild<QLineEdit *>(name);
}

void TForm_LogisticFeeCfgEdit::BuildRuleFields(QFormLayout *form)
{
    if (m_kind == FeeRuleKind::Fee) {
        AddEdit(this, form, "edtBeginWeight", "起始重量(克)：");
        AddEdit(this, form, "edtEndWeight", "结束重量(克)：");
        AddEdit(this, form, "edtWeight1", "首重(克)：");
        AddEdit(this, form, "edtFee", "首重邮资：");
        AddEdit(this, form, "edtWeight2", "续重(克)：");
        AddEdit(this, form, "edtFee2", "续重邮资：");
        AddEdit(this, form, "edtBeginTime", "生效起始时间：");
        AddEdit(this, form, "edtEndTime", "生效结束时间：");
    } else {
        AddEdit(this, form, "edtExtraBeginWeight", "起始重量(克)：");
        AddEdit(this, form, "edtExtraEndWeight", "结束重量(克)：");
        AddEdit(this, form, "edtExtraFee", "邮资：");
        AddEdit(this, form, "edtExtraBeginTime", "生效起始时间：");
        AddEdit(this, form, "edtExtraEndTime", "生效结束时间：");
    }
    form->addRow(QString(), new QLabel(U("重量区间为左开右闭"), this));
}

void TForm_LogisticFeeCfgEdit::BuildChoiceFields(QFormLayout *form)
{
    m_range = new QComboBox(this);
    m_range->setObjectName("cbbRange");
    form->addRow(U("重量区间："), m_range);
    m_anyPeriod = new QCheckBox(U("不限生效时间"), this);
    m_anyPeriod->setObjectName("chkAnyPeriod");
    // Ticked by default, so the period fields are ignored unless the user unticks it.
    m_anyPeriod->setChecked(true);
    form->addRow(QString(), m_anyPeriod);
    AddEdit(this, form, "edtBeginTime", "生效起始时间：");
    AddEdit(this, form, "edtEndTime", "生效结束时间：");
    const bool fee = m_kind == FeeRuleKind::Fee;
    if (m_mode == FeeEditMode::BatchModify) {
        if (fee) {
            AddEdit(this, form, "edtWeight1", "首重(克)：");
            AddEdit(this, form, "edtFee", "首重邮资：");
            AddEdit(this, form, "edtWeight2", "续重(克)：");
            AddEdit(this, form, "edtFee2", "续重邮资：");
        } else {
            AddEdit(this, form, "edtExtraFee", "邮资：");
        }
        form->addRow(QString(), new QLabel(U("*留空则不修改对应项目"), this));
    } else {
        form->addRow(QString(), new QLabel(U(fee ? "*删除满足上述条件的资费规则" : "*删除满足上述条件的补充策略"), this));
    }
    // Only the batch modes refill the weight ranges, from FeeRuleStore::Ranges for the chosen
    // companies and m_areaIds. The company list was filled before this connect, so that first fill
    // does not trigger a refill.
    connect(m_logistic, &QComboBox::currentIndexChanged, this, &TForm_LogisticFeeCfgEdit::cbbLogisticChange);
}

void TForm_LogisticFeeCfgEdit::cbbLogisticChange()
{
    Guarded(this, [this] { FillRanges(m_range, FeeRuleStore::Ranges(m_kind, ChosenCompanies(m_logistic), m_areaIds)); });
}

void TForm_LogisticFeeCfgEdit::LoadStoredRule()
{
    const auto stored = FeeRuleStore::Read(m_kind, m_recId);
    if (!stored)
        return;
    // findData returns -1 when the stored company is not in the list. std::max turns that into 0,
    // which selects the first entry.
    m_logistic->setCurrentIndex(std::max(0, m_logistic->findData(QVariant::fromValue<qlonglong>(stored->logisticId))));
    // The helper skips names the mode did not build.
    const auto set = [this](const char *name, const std::string &text) {
        if (QLineEdit *edit = Field(name))
            edit->setText(U(text));
    };
    const auto &v = stored->values;
    const auto n = [](double value) { return FeeRuleOverlap::SqlNumber(value); };
    const bool fee = m_kind == FeeRuleKind::Fee;
    set(fee ? "edtBeginWeight" : "edtExtraBeginWeight", n(v.beginWeight));
    set(fee ? "edtEndWeight" : "edtExtraEndWeight", n(v.endWeight));
    set(fee ? "edtFee" : "edtExtraFee", n(v.fee));
    // Only fee rules have first and continued weights and a second postage. A supplementary rule's
    // single postage goes to edtExtraFee from v.fee.
    if (fee) {
        set("edtWeight1", n(v.weight1));
        set("edtWeight2", n(v.weight2));
        set("edtFee2", n(v.fee2));
    }
    set(fee ? "edtBeginTime" : "edtExtraBeginTime", v.period ? v.period->begin : std::string());
    set(fee ? "edtEndTime" : "edtExtraEndTime", v.period ? v.period->end : std::string());
}

std::optional<FreightProblem> TForm_LogisticFeeCfgEdit::SaveRule()
{
    const auto text = [this](const char *name) { return S(Field(name)->text()); };
    if (m_kind == FeeRuleKind::Fee) {
        // Every value goes to the store as typed text, and the store call returns the problem, if
        // any.
        FeeRuleText rule{ChosenCompanies(m_logistic), text("edtBeginWeight"), text("edtEndWeight"), text("edtWeight1"),
                         text("edtFee"), text("edtWeight2"), text("edtFee2"), text("edtBeginTime"), text("edtEndTime")};
        // Edit rewrites the record m_recId, while New adds the rule for m_areaIds.
        return m_mode == FeeEditMode::Edit ? FeeRuleStore::ModifyFee(m_recId, rule) : FeeRuleStore::AddFee(m_areaIds, rule);
    }
    FeeExtraText rule{ChosenCompanies(m_logistic), text("edtExtraBeginWeight"), text("edtExtraEndWeight"),
                      text("edtExtraFee"), text("edtExtraBeginTime"), text("edtExtraEndTime")};
    return m_mode == FeeEditMode::Edit ? FeeRuleStore::ModifyExtra(m_recId, rule) : FeeRuleStore::AddExtra(m_areaIds, rule);
}

std::optional<FreightProblem> TForm_LogisticFeeCfgEdit::SaveBatch()
{
    FeeRuleChoice choice;
    choice.areaIds = m_areaIds;
    choice.logisticIds = ChosenCompanies(m_logistic);
    // The checks run in this order: company, range, then period. The first failure returns a
    // problem that names the widget it concerns.
    if (choice.logisticIds.empty())
        return FreightProblem{"请选择有效的货运方式！", "cbbLogistic"};
    if (!ChosenRange(m_range, choice.beginWeight, choice.endWeight))
        return FreightProblem{"请选择有效的重量区间！", "cbbRange"};
    choice.anyPeriod = m_anyPeriod->isChecked();
    if (!choice.anyPeriod) {
        // The period is parsed only when "不限生效时间" is unticked.
        auto period = ParseFeePeriod(PeriodInput(Field("edtBeginTime")), PeriodInput(Field("edtEndTime")), "edtBeginTime",
                                     "edtEndTime");
        if (auto *problem = std::get_if<FreightProblem>(&period))
            return *problem;
        choice.period = std::get<OptionalFeePeriod>(period);
    }
    // Delete needs only the choice, so the value fields are never read.
    if (m_mode == FeeEditMode::BatchDelete)
        return FeeRuleStore::BatchDelete(m_kind, choice);

    FeeRuleChanges changes;
    // A blank field leaves the value unset, which means no change, unless it is required.
    // Otherwise the text must parse and be at least 0. For example, "12.5" sets 12.5, "-1" gives
    // "首重必须为大于等于0的数值！", and "" leaves changes.weight1 empty.
    const auto read = [this](const char *name, const char *label, std::optional<double> &value,
                             bool required) -> std::optional<FreightProblem> {
        const std::string typed = S(Field(name)->text().trimmed());
        if (typed.empty()) {
            if (required)
                return FreightProblem{std::string(label) + "不能为空！", name};
            return std::nullopt;
        }
        const auto number = ParseFeeNumber(typed);
        if (!number)
            return FreightProblem{std::string(label) + "必须为数字！", name};
        if (*number < 0)
            return FreightProblem{std::string(label) + "必须为大于等于0的数值！", name};
        value = number;
        return std::nullopt;
    };
    if (m_kind == FeeRuleKind::Fee) {
        // For fee rules all four values are optional and are checked in this order, with the first
        // bad one reported. The supplementary postage is required, so a supplementary batch modify
        // always sets it.
        for (auto [name, label, value] : {std::tuple{"edtWeight1", "首重", &changes.weight1},
                                          std::tuple{"edtFee", "首重邮资", &changes.fee},
                                          std::tuple{"edtWeight2", "续重", &changes.weight2},
                                          std::tuple{"edtFee2", "续重邮资", &changes.fee2}})
            if (auto problem = read(name, label, *value, false))
                return problem;
    } else if (auto problem = read("edtExtraFee", "邮资", changes.extraFee, true)) {
        return problem;
    }
    return FeeRuleStore::BatchModify(m_kind, choice, changes);
}

void TForm_LogisticFeeCfgEdit::btnSaveClick()
{
    Guarded(this, [this] {
        const bool single = m_mode == FeeEditMode::New || m_mode == FeeEditMode::Edit;
        std::optional<FreightProblem> problem;
        try {
            problem = single ? SaveRule() : SaveBatch();
        } catch (const std::exception &error) {
            // The exception text is prefixed with "删除失败！" or "修改失败！" and has no widget to point
            // at. In the single-rule modes the message is replaced with the bare exception text.
            problem = FreightProblem{std::string(m_mode == FeeEditMode::BatchDelete ? "删除失败！" : "修改失败！") + "\n" +
                                         error.what(),
                                     ""};
            if (single)
                problem->message = error.what();
        }
        // Any problem, whether returned or caught, keeps the dialog open.
        if (problem) {
            ShowProblem(this, *problem);
            return;
        }
        accept();
    });
}

} // namespace orva
