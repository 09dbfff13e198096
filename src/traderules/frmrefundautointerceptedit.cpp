/*
 * Builds and runs the editor for one refund auto-intercept strategy. The constructor only lays out
 * the four groups of controls and connects the checkboxes and the range radio to UpdateEnabled.
 * FormShow then fills every choice box from the data service; for a stored strategy it loads the
 * strategy and puts its values into the controls through Show. btnSaveClick turns the controls
 * back into a RefundInterceptRule with Collect, validates it, saves it and accepts the dialog. The
 * anonymous helpers convert between a box's checked items and the comma-joined key strings or id
 * vectors that the rule carries. EditRefundAutoIntercept runs this sequence as a modal dialog and
 * returns the saved id.
 */
#include "traderules/frmrefundautointerceptedit.h"

#include "controls/qmadvanceddbcombobox.h"
#include "data/cfgsys.h"
#include "data/dataroutines.h"
#include "traderules/refundautointerceptstore.h"
#include "ui/interaction.h"

#include "orva/dataset.h"
#include "orva/error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>

namespace orva {

namespace {

// Every caption and every stored value moved into a control passes through these two helpers to
// become a QString.
QString U(const char *text) { return QString::fromUtf8(text); }
QString Q(const std::string &text) { return QString::fromStdString(text); }

// FocusControl later finds a control by this object name with findChild, so a validation problem
// can name the control to focus. The widget is returned so the call can be chained.
template <typename Widget> Widget *Named(Widget *widget, const char *name)
{
    widget->setObjectName(name);
    return widget;
}

// Items are keyed by keyField and shown by descField. All choice boxes are multi-check except the
// flag box. Clearing is allowed so a condition can be left empty.
TQmAdvancedDBComboBox *Choices(QWidget *parent, const char *name, const char *keyField, const char *descField, bool multi)
{
    auto *combo = Named(new TQmAdvancedDBComboBox(parent), name);
    combo->KeyFieldName = keyField;
    combo->DescFieldName = descField;
    combo->SetMultiCheck(multi);
    combo->SetAllowClear(true);
    return combo;
}

// The QueryGuard holds the query open while the box loads its items from the result.
void Fill(TQmAdvancedDBComboBox &combo, const std::string &sql)
{
    QueryGuard query = OpenSQL(sql);
    combo.LoadFromDataSet(query.dataset());
}

// The first entry is blank, with empty text and data, and means nothing is chosen. keyAsData
// decides what Collect later reads as currentData. For the intercept type that is DictKey; for the
// intercept reason it is the shown DictValue itself.
void FillDict(QComboBox &combo, const std::string &dictType, bool keyAsData)
{
    combo.clear();
    combo.addItem(QString(), QString());
    QueryGuard query = OpenSQL(RefundAutoInterceptStore::DictChoicesSql(dictType));
    Dataset &data = query.dataset();
    for (data.First(); !data.Eof(); data.Next()) {
        const QString value = Q(data.FieldByName("DictValue").AsString());
        combo.addItem(value, keyAsData ? Q(data.FieldByName("DictKey").AsString()) : value);
    }
}

// Chooses the entry carrying the value; a value no longer offered is added so that it still shows.
void ChooseData(QComboBox &combo, const std::string &value, const std::string &shownWhenMissing)
{
    // The match is on item data, not on text. An empty stored value matches FillDict's blank entry
    // at index 0. Both callers pass the stored value as the shown text too, so a key no longer in
    // the dictionary appears as its raw key.
    int index = combo.findData(Q(value));
    if (index < 0) {
        combo.addItem(Q(shownWhenMissing), Q(value));
        index = combo.count() - 1;
    }
    combo.setCurrentIndex(index);
}

// Joins the ids in input order for SetKeyValue. For example, {3, 17} gives "3,17" and an empty
// vector gives "".
std::string Keys(const std::vector<long long> &ids)
{
    std::string text;
    for (const long long id : ids)
        text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
}

// Each key goes through SpecialChar before it is joined. Checked applies UnSpecialChar when it
// reads keys back from a box.
std::string Keys(const std::vector<std::string> &keys)
{
    std::string text;
    for (const std::string &key : keys)
        text += (text.empty() ? "" : ",") + SpecialChar(key);
    return text;
}

// The checked items' keys and shown names, in the list's order.
void Checked(const TQmAdvancedDBComboBox &combo, std::vector<std::string> &keys, std::vector<std::string> &names)
{
    // Appends rather than clears, so callers pass empty vectors. Keys and names stay
    // index-aligned, one pair per checked item.
    for (const int index : combo.CheckedList()) {
        keys.push_back(UnSpecialChar(combo.Items().At(index).Key));
        names.push_back(combo.Items().DisplayText(index));
    }
}

// Every key must be a whole decimal integer, because from_chars has to consume all of it. "12"
// passes, while "12a", "" or an out-of-range value raises OrvaError, which btnSaveClick shows as a
// warning.
void CheckedIds(const TQmAdvancedDBComboBox &combo, std::vector<long long> &ids, std::vector<std::string> &names)
{
    std::vector<std::string> keys;
    Checked(combo, keys, names);
    for (const std::string &key : keys) {
        long long id = 0;
        const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), id);
        if (ec != std::errc() || end != key.data() + key.size())
            throw OrvaError("内部错误,无效的编号：" + key);
        ids.push_back(id);
    }
}

// The caller adds the remaining widgets and hands the row to a form or box layout, which then owns
// it.
QHBoxLayout *Row(QWidget *first = nullptr)
{
    auto *row = new QHBoxLayout;
    if (first)
        row->addWidget(first);
    return row;
}

} // namespace

// Reads no data. FormShow must run before the dialog is shown, to fill the choices and, for a
// stored strategy, its values.
TfrmRefundAutoInterceptEdit::TfrmRefundAutoInterceptEdit(QWidget *owner, long long recId) : QDialog(owner), m_recId(recId)
{
    setObjectName("TfrmRefundAutoInterceptEdit");
    setWindowTitle(U("策略编辑"));

    auto *info = new QGroupBox(U(" 策略信息 "), this);
    auto *infoForm = new QFormLayout(info);
    edtRuleName = Named(new QLineEdit(info), "edtRuleName");
    edtRuleName->setMaxLength(50);
    infoForm->addRow(U("策略名称："), edtRuleName);
    // Accepts up to nine digits, so the priority is non-negative and fits an int; an empty text
    // also passes the validator. For a new strategy, FormShow replaces the 0 with a proposed
    // priority.
    edtPri = Named(new QLineEdit(U("0"), info), "edtPri");
    edtPri->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,9}"), edtPri));
    auto *priRow = Row(edtPri);
    priRow->addWidget(new QLabel(U("数字越大，优先级越高"), info));
    infoForm->addRow(U("优先级："), priRow);
    edtRemark = Named(new QLineEdit(info), "edtRemark");
    edtRemark->setMaxLength(200);
    infoForm->addRow(U("备注："), edtRemark);
    chkBlockUp = Named(new QCheckBox(U("停用"), info), "chkBlockUp");
    infoForm->addRow(QString(), chkBlockUp);

    auto *conditions = new QGroupBox(U(" 匹配条件 "), this);
    auto *conditionForm = new QFormLayout(conditions);
    cbbLogistic = Choices(conditions, "cbbLogistic", "LogisticID", "Name", true);
    conditionForm->addRow(U("物流方式："), cbbLogistic);
    cbbRefundStatus = Choices(conditions, "cbbRefundStatus", "DictKey", "DictValue", true);
    conditionForm->addRow(U("退货状态："), cbbRefundStatus);
    cbbWarehouse = Choices(conditions, "cbbWarehouse", "WareHouseID", "WareHouseName", true);
    conditionForm->addRow(U("订单仓库："), cbbWarehouse);
    cbbShop = Choices(conditions, "cbbShop", "ShopID", "ShopName", true);
    conditionForm->addRow(U("订单店铺："), cbbShop);
    chkRefundMoney = Named(new QCheckBox(U("应退金额："), conditions), "chkRefundMoney");
    auto *money = new QVBoxLayout;
    rbMoneyRange = Named(new QRadioButton(U("固定区间范围："), conditions), "rbMoneyRange");
    // Range mode is the default, so ticking the amount condition on a new strategy starts with the
    // fixed range.
    rbMoneyRange->setChecked(true);
    edtLowMoney = Named(new QLineEdit(conditions), "edtLowMoney");
    edtUpperMoney = Named(new QLineEdit(conditions), "edtUpperMoney");
    auto *range = Row(rbMoneyRange);
    range->addWidget(edtLowMoney);
    range->addWidget(new QLabel(U(" - "), conditions));
    range->addWidget(edtUpperMoney);
    money->addLayout(range);
    // Read as: the refund amount <comparison> the order's receivable total <arithmetic> the amount.
    rbMoneyFormula = Named(new QRadioButton(U("原订单应收合计"), conditions), "rbMoneyFormula");
    cbbOperateSymbol = Named(new QComboBox(conditions), "cbbOperateSymbol");
    cbbOperateSymbol->addItems({"+", "-", "*", "/"});
    // Show keeps these defaults, "*" here and ">" for the comparison, when a stored strategy has
    // no symbol.
    cbbOperateSymbol->setCurrentText("*");
    edtRuleMoney = Named(new QLineEdit(conditions), "edtRuleMoney");
    cbbRuleSymbol = Named(new QComboBox(conditions), "cbbRuleSymbol");
    cbbRuleSymbol->addItems({"<", ">", "="});
    cbbRuleSymbol->setCurrentText(">");
    cbbRuleSymbol->setToolTip(U("应退金额与计算结果的比较"));
    auto *formula = Row(rbMoneyFormula);
    formula->addWidget(cbbOperateSymbol);
    formula->addWidget(edtRuleMoney);
    formula->addWidget(new QLabel(U("，应退金额"), conditions));
    formula->addWidget(cbbRuleSymbol);
    formula->addWidget(new QLabel(U("计算结果"), conditions));
    money->addLayout(formula);
    conditionForm->addRow(chkRefundMoney, money);

    auto *handling = new QGroupBox(U(" 拦截处理 "), this);
    auto *handlingForm = new QFormLayout(handling);
    chkAutoIntercept = Named(new QCheckBox(U("自动发起物流拦截"), handling), "chkAutoIntercept");
    handlingForm->addRow(chkAutoIntercept);
    cbbInterceptType = Named(new QComboBox(handling), "cbbInterceptType");
    handlingForm->addRow(U("拦截类型："), cbbInterceptType);
    cbbInterceptReason = Named(new QComboBox(handling), "cbbInterceptReason");
    handlingForm->addRow(U("拦截原因："), cbbInterceptReason);
    chkAddFlag = Named(new QCheckBox(U("订单自动标记"), handling), "chkAddFlag");
    cbbFlag = Choices(handling, "cbbFlag", "FlagID", "FlagName", false);
    // Flags are drawn in their own colours, taken per row from the FontColor and BGColor fields of
    // FlagChoicesSql's result.
    cbbFlag->ItemStyle.ColorEffect = true;
    cbbFlag->ItemStyle.ForegroundFieldName = "FontColor";
    cbbFlag->ItemStyle.BackgroundFieldName = "BGColor";
    handlingForm->addRow(chkAddFlag, cbbFlag);

    auto *settings = new QGroupBox(U(" 拦截设置 "), this);
    auto *settingsLayout = new QVBoxLayout(settings);
    chkMergeAllRefund = Named(new QCheckBox(U("订单全部退款才发起拦截"), settings), "chkMergeAllRefund");
    settingsLayout->addWidget(chkMergeAllRefund);

    auto *buttons = Row();
    buttons->addStretch();
    auto *btnSave = Named(new QPushButton(U("保存"), this), "btnSave");
    auto *btnCancel = Named(new QPushButton(U("取消"), this), "btnCancel");
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);

    auto *layout = new QVBoxLayout(this);
    for (QGroupBox *group : {info, conditions, handling, settings})
        layout->addWidget(group);
    layout->addLayout(buttons);

    connect(btnSave, &QPushButton::clicked, this, &TfrmRefundAutoInterceptEdit::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    for (QCheckBox *box : {chkRefundMoney, chkAutoIntercept, chkAddFlag})
        connect(box, &QCheckBox::toggled, this, &TfrmRefundAutoInterceptEdit::UpdateEnabled);
    // Only the range radio is connected. Both radios have the same parent, so they are
    // auto-exclusive, and toggling the formula radio also toggles this one.
    connect(rbMoneyRange, &QRadioButton::toggled, this, &TfrmRefundAutoInterceptEdit::UpdateEnabled);
    // Runs once so that the enabled states match the unchecked boxes before any data is loaded.
    UpdateEnabled();
}

// Reads RefundAutoInterceptMax with a default of 200. Zero or a negative value falls back to 200,
// so -1 gives 200. A larger value is capped at kQmMaxAllowCheckLimit; the comparison is done in
// long long before narrowing, so a huge setting cannot wrap.
int TfrmRefundAutoInterceptEdit::LogisticCheckLimit()
{
    const long long limit = ReadCfgSysInt("RefundAutoInterceptMax", 200);
    if (limit <= 0)
        return 200;
    return static_cast<int>(std::min<long long>(limit, kQmMaxAllowCheckLimit));
}

// The check limit is set before the logistic items load. All boxes are filled before Show, because
// ChooseData and SetKeyValue select among the loaded items. An id of 0 or less means a new
// strategy: only a priority is proposed, and m_before stays empty. For a stored strategy, a
// missing row raises OrvaError, and the loaded strategy is kept in m_before and passed to Save.
void TfrmRefundAutoInterceptEdit::FormShow()
{
    cbbLogistic->SetMaxAllowCheck(LogisticCheckLimit());
    Fill(*cbbLogistic, RefundAutoInterceptStore::LogisticChoicesSql());
    Fill(*cbbRefundStatus, RefundAutoInterceptStore::ReturnStatusChoicesSql());
    Fill(*cbbWarehouse, RefundAutoInterceptStore::WarehouseChoicesSql());
    Fill(*cbbShop, RefundAutoInterceptStore::ShopChoicesSql());
    Fill(*cbbFlag, RefundAutoInterceptStore::FlagChoicesSql());
    FillDict(*cbbInterceptType, RefundAutoInterceptStore::kInterceptTypeDict, true);
    FillDict(*cbbInterceptReason, RefundAutoInterceptStore::kInterceptReasonDict, false);
    if (m_recId <= 0) {
        edtPri->setText(QString::number(RefundAutoInterceptStore::ProposedPriority()));
        return;
    }
    m_before = RefundAutoInterceptStore::Load(m_recId);
    if (!m_before)
        throw OrvaError("策略不存在，可能已被删除！");
    Show(*m_before);
}

void TfrmRefundAutoInterceptEdit::Show(const RefundInterceptRule &rule)
{
    edtRuleName->setText(Q(rule.ruleName));
    edtPri->setText(Q(rule.pri));
    edtRemark->setText(Q(rule.remark));
    chkBlockUp->setChecked(rule.blockUp);
    cbbLogistic->SetKeyValue(Keys(rule.logisticIds));
    cbbRefundStatus->SetKeyValue(Keys(rule.refundStatus));
    cbbWarehouse->SetKeyValue(Keys(rule.warehouseIds));
    cbbShop->SetKeyValue(Keys(rule.shopIds));
    chkRefundMoney->setChecked(rule.refundMoney);
    (rule.refundMoneyType == kRefundMoneyFormula ? rbMoneyFormula : rbMoneyRange)->setChecked(true);
    edtLowMoney->setText(Q(rule.lowMoney));
    edtUpperMoney->setText(Q(rule.upperMoney));
    if (!rule.ruleSymbol.empty())
        cbbRuleSymbol->setCurrentText(Q(rule.ruleSymbol));
    if (!rule.operateSymbol.empty())
        cbbOperateSymbol->setCurrentText(Q(rule.operateSymbol));
    edtRuleMoney->setText(Q(rule.ruleMoney));
    chkAutoIntercept->setChecked(rule.autoIntercept);
    ChooseData(*cbbInterceptType, rule.interceptType, rule.interceptType);
    ChooseData(*cbbInterceptReason, rule.interceptReason, rule.interceptReason);
    chkAddFlag->setChecked(rule.addFlag);
    // A flagId of 0 means no flag, which matches what Collect writes when nothing is checked, so
    // the box is left cleared.
    if (rule.flagId != 0)
        cbbFlag->SetKeyValue(std::to_string(rule.flagId));
    chkMergeAllRefund->setChecked(rule.mergeAllRefund);
    // Called explicitly because setChecked emits toggled only when the state actually changes.
    UpdateEnabled();
}

// The range edits are enabled only when the amount condition is ticked and range mode is chosen;
// the symbols and edtRuleMoney need formula mode instead. The two radios follow only the checkbox.
// Disabled controls keep their values.
void TfrmRefundAutoInterceptEdit::UpdateEnabled()
{
    const bool money = chkRefundMoney->isChecked();
    rbMoneyRange->setEnabled(money);
    rbMoneyFormula->setEnabled(money);
    for (QWidget *range : {static_cast<QWidget *>(edtLowMoney), static_cast<QWidget *>(edtUpperMoney)})
        range->setEnabled(money && rbMoneyRange->isChecked());
    for (QWidget *formula : {static_cast<QWidget *>(cbbRuleSymbol), static_cast<QWidget *>(cbbOperateSymbol),
                             static_cast<QWidget *>(edtRuleMoney)})
        formula->setEnabled(money && rbMoneyFormula->isChecked());
    cbbInterceptType->setEnabled(chkAutoIntercept->isChecked());
    cbbInterceptReason->setEnabled(chkAutoIntercept->isChecked());
    cbbFlag->setEnabled(chkAddFlag->isChecked());
}

// Reads every control whatever its enabled state, so disabled fields still carry their last
// values. Raises OrvaError, through CheckedIds, when a checked logistic, warehouse, shop or flag
// key is not an integer.
RefundInterceptRule TfrmRefundAutoInterceptEdit::Collect() const
{
    RefundInterceptRule rule;
    rule.recId = m_recId;
    rule.ruleName = edtRuleName->text().toStdString();
    rule.pri = edtPri->text().toStdString();
    rule.blockUp = chkBlockUp->isChecked();
    rule.remark = edtRemark->text().toStdString();
    CheckedIds(*cbbLogistic, rule.logisticIds, rule.logisticNames);
    Checked(*cbbRefundStatus, rule.refundStatus, rule.refundStatusNames);
    CheckedIds(*cbbWarehouse, rule.warehouseIds, rule.warehouseNames);
    CheckedIds(*cbbShop, rule.shopIds, rule.shopNames);
    rule.refundMoney = chkRefundMoney->isChecked();
    rule.refundMoneyType = rbMoneyFormula->isChecked() ? kRefundMoneyFormula : kRefundMoneyRange;
    rule.lowMoney = edtLowMoney->text().toStdString();
    rule.upperMoney = edtUpperMoney->text().toStdString();
    rule.ruleSymbol = cbbRuleSymbol->currentText().toStdString();
    rule.operateSymbol = cbbOperateSymbol->currentText().toStdString();
    rule.ruleMoney = edtRuleMoney->text().toStdString();
    rule.autoIntercept = chkAutoIntercept->isChecked();
    // The type stores its DictKey together with the shown name; the reason stores its shown value.
    // With the blank entry chosen, all of these are empty.
    rule.interceptType = cbbInterceptType->currentData().toString().toStdString();
    rule.interceptTypeName = cbbInterceptType->currentText().toStdString();
    rule.interceptReason = cbbInterceptReason->currentData().toString().toStdString();
    rule.addFlag = chkAddFlag->isChecked();
    std::vector<long long> flag;
    std::vector<std::string> flagName;
    // The flag box is single-check, so only its first checked item is used. Nothing checked gives
    // flagId 0 and an empty name.
    CheckedIds(*cbbFlag, flag, flagName);
    rule.flagId = flag.empty() ? 0 : flag.front();
    rule.flagName = flagName.empty() ? std::string() : flagName.front();
    rule.mergeAllRefund = chkMergeAllRefund->isChecked();
    return rule;
}

void TfrmRefundAutoInterceptEdit::FocusControl(const std::string &name)
{
    // An unknown name does nothing. A TQmAdvancedCustomComboEx takes focus through its own
    // SetFocus, and any other widget through Qt's setFocus.
    if (auto *control = findChild<QWidget *>(Q(name))) {
        if (auto *combo = qobject_cast<TQmAdvancedCustomComboEx *>(control))
            combo->SetFocus();
        else
            control->setFocus();
    }
}

// Any exception from Collect, the name check or Save is shown as a warning. The dialog then stays
// open and m_savedId is unchanged.
void TfrmRefundAutoInterceptEdit::btnSaveClick()
{
    try {
        const RefundInterceptRule rule = Collect();
        const auto problem = ValidateRefundInterceptRule(
            rule, [this](const std::string &name) { return RefundAutoInterceptStore::NameTaken(name, m_recId); });
        // A validation problem is informational. Its message is shown, the named control is
        // focused and the dialog stays open without saving.
        if (problem) {
            ShowMessage(problem->message, "提示", MessageIcon::Information, this);
            FocusControl(problem->control);
            return;
        }
        // accept is reached only after Save returns, so an accepted dialog always has m_savedId
        // set by this call.
        m_savedId = RefundAutoInterceptStore::Save(rule, m_before);
        accept();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

// FormShow runs before the modal loop, so its exceptions reach the caller and no dialog appears.
// An accepted dialog whose saved id is not positive also counts as nothing saved.
std::optional<long long> EditRefundAutoIntercept(QWidget *owner, long long recId)
{
    TfrmRefundAutoInterceptEdit form(owner, recId);
    form.FormShow();
    if (ActiveInteraction().RunModal(form) != QDialog::Accepted || form.SavedRecID() <= 0)
        return std::nullopt;
    return form.SavedRecID();
}

} // namespace orva
