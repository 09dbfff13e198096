/*
 * Edits one insured-value rule: its name, priority, remark, timing steps and stop flag; its
 * conditions (amount ranges, logistics, flags, address provinces and cities, brands); and how its
 * declared value is taken. The constructor builds the controls, reads the existing rule when an id
 * is given, then loads the choice lists and address tree before filling anything, because combos
 * and tree need their items before values can be selected. Collect turns the controls back into a
 * rule. btnSaveClick has the store check that rule: a problem focuses the control it names, else
 * the rule is saved with m_before, the rule as read.
 */
#include "logistics/form_insurevalueedit.h"

#include "controls/qmadvanceddbcomboboxex.h"
#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "data/localstore.h"
#include "logistics/insurevaluestore.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "ui/interaction.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>
#include <map>

namespace orva {

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// With a pattern, input is limited by a regular-expression validator; for example, "\\d{0,9}" lets
// at most nine digits be typed.
QLineEdit *Edit(QWidget *owner, const char *name, const char *pattern = nullptr)
{
    auto *edit = new QLineEdit(owner);
    edit->setObjectName(name);
    if (pattern)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    return edit;
}

// Amounts as typed: digits and a few decimals (the checks say what is too many).
constexpr const char *kAmountPattern = "\\d{0,13}(\\.\\d{0,4})?";

// Each combo lists rows of a key field and a description field, allows several ticked choices and
// can be cleared; Collect stores the keys and the descriptions as names.
TQmAdvancedDBComboBoxEx *Combo(QWidget *owner, const char *name, const char *key, const char *desc)
{
    auto *combo = new TQmAdvancedDBComboBoxEx(owner);
    combo->setObjectName(name);
    combo->KeyFieldName = key;
    combo->DescFieldName = desc;
    combo->SetMultiCheck(true);
    combo->SetAllowClear(true);
    return combo;
}

// The query guard holds the result only while the combo loads from it.
void Load(TQmAdvancedDBComboBoxEx *combo, const std::string &sql)
{
    QueryGuard query = OpenSQL(sql);
    combo->LoadFromDataSet(query.dataset());
}

// Lays a low and a high edit on one row with a dash between them, with no margins so the row lines
// up with the form's other fields.
QWidget *Range(QWidget *owner, QLineEdit *low, QLineEdit *high)
{
    auto *box = new QWidget(owner);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(low);
    row->addWidget(new QLabel(U(" - "), box));
    row->addWidget(high);
    return box;
}

} // namespace

Tfrm_InsureValueEdit::Tfrm_InsureValueEdit(QWidget *owner, long long id) : QDialog(owner)
{
    setObjectName("Tfrm_InsureValueEdit");
    setWindowTitle(U("策略编辑"));
    resize(560, 720);

    auto *info = new QGroupBox(U(" 策略信息 "), this);
    auto *infoForm = new QFormLayout(info);
    m_name = Edit(info, "edtRuleName");
    m_name->setMaxLength(100);
    // Priority accepts only digits, at most nine.
    m_pri = Edit(info, "edtPri", "\\d{0,9}");
    m_remark = Edit(info, "edtRemark");
    m_remark->setMaxLength(500);
    m_stepNew = new QCheckBox(U("新建订单"), info);
    m_stepNew->setObjectName("chkStepNewOrder");
    m_stepReview = new QCheckBox(U("订单审核"), info);
    m_stepReview->setObjectName("chkStepReview");
    m_blockUp = new QCheckBox(U("停用"), info);
    m_blockUp->setObjectName("chkBlockUp");
    auto *steps = new QWidget(info);
    auto *stepRow = new QHBoxLayout(steps);
    stepRow->setContentsMargins(0, 0, 0, 0);
    stepRow->addWidget(m_stepNew);
    stepRow->addWidget(m_stepReview);
    stepRow->addStretch(1);
    infoForm->addRow(U("策略名称："), m_name);
    infoForm->addRow(U("优先级："), m_pri);
    infoForm->addRow(QString(), new QLabel(U("数字越大，优先级越高"), info));
    infoForm->addRow(U("备注："), m_remark);
    infoForm->addRow(U("生效时机："), steps);
    infoForm->addRow(QString(), m_blockUp);

    auto *conditions = new QGroupBox(U(" 策略条件 "), this);
    auto *conditionForm = new QFormLayout(conditions);
    m_lowGoods = Edit(conditions, "edtLowGoodsTotal", kAmountPattern);
    m_upGoods = Edit(conditions, "edtUpGoodsTotal", kAmountPattern);
    m_lowAll = Edit(conditions, "edtLowAllTotal", kAmountPattern);
    m_upAll = Edit(conditions, "edtUpAllTotal", kAmountPattern);
    m_logistic = Combo(conditions, "cbbLogistic", "LogisticID", "Name");
    m_flags = Combo(conditions, "cbbFlag", "FlagID", "FlagName");
    m_brands = Combo(conditions, "cbbBrand", "ListValue", "ListValue");
    m_address = new QTreeWidget(conditions);
    m_address->setObjectName("tvAddress");
    m_address->setHeaderHidden(true);
    m_address->setMinimumHeight(220);
    conditionForm->addRow(U("货款合计："), Range(conditions, m_lowGoods, m_upGoods));
    conditionForm->addRow(U("合计应收："), Range(conditions, m_lowAll, m_upAll));
    conditionForm->addRow(U("物流方式："), m_logistic);
    conditionForm->addRow(U("货品标记："), m_flags);
    conditionForm->addRow(U("地址省市："), m_address);
    conditionForm->addRow(U("货品品牌："), m_brands);

    auto *value = new QGroupBox(U(" 声明价值 "), this);
    auto *valueRow = new QHBoxLayout(value);
    m_byGoods = new QRadioButton(U("货款合计"), value);
    m_byGoods->setObjectName("rbGoodsTotal");
    m_byAll = new QRadioButton(U("合计应收"), value);
    m_byAll->setObjectName("rbAllTotal");
    m_fixed = new QRadioButton(U("固定值"), value);
    m_fixed->setObjectName("rbFixed");
    // Percent of the goods total is the starting type for a new rule.
    m_byGoods->setChecked(true);
    m_value = Edit(value, "edtInsureValue", kAmountPattern);
    m_percent = new QLabel(U("%"), value);
    m_percent->setObjectName("lblPercent");
    for (QWidget *widget : {static_cast<QWidget *>(m_byGoods), static_cast<QWidget *>(m_byAll),
                            static_cast<QWidget *>(m_fixed), static_cast<QWidget *>(m_value),
                            static_cast<QWidget *>(m_percent)})
        valueRow->addWidget(widget);
    valueRow->addStretch(1);
    // A toggle of any of the three radio buttons updates whether the percent sign shows.
    for (QRadioButton *button : {m_byGoods, m_byAll, m_fixed})
        connect(button, &QRadioButton::toggled, this, &Tfrm_InsureValueEdit::TypeChanged);

    auto *save = new QPushButton(U("保存"), this);
    save->setObjectName("btnSave");
    save->setDefault(true);
    auto *cancel = new QPushButton(U("取消"), this);
    cancel->setObjectName("btnCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addWidget(conditions, 1);
    layout->addWidget(value);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &Tfrm_InsureValueEdit::btnSaveClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // An id that no longer reads as a rule throws before any control is filled, so the caller gets
    // an error instead of an empty editor.
    if (id > 0) {
        m_before = InsureValueStore::Read(id);
        if (!m_before)
            throw OrvaError("策略不存在或已被删除！");
    }
    // The choices load after m_before is read, because LoadChoices keeps listing stopped companies
    // and flags that the rule already uses.
    LoadChoices();
    LoadAddressTree();
    // Fill comes only after the lists and tree are loaded; before that its keys and addresses
    // would find no items to select.
    if (m_before) {
        Fill(*m_before);
        // The names as the combos show them, so that the log compares like with like.
        const InsureValueRule shown = Collect();
        m_before->logisticNames = shown.logisticNames;
        m_before->flagNames = shown.flagNames;
    } else {
        // A new rule starts with the store's proposed priority and the new-order step ticked.
        m_pri->setText(QString::number(InsureValueStore::ProposedPriority()));
        m_stepNew->setChecked(true);
    }
    // For a new rule no radio button is toggled after the connection was made, so the percent
    // sign's visibility is set here explicitly.
    TypeChanged();
}

void Tfrm_InsureValueEdit::LoadChoices()
{
    // Stopped companies and flags stay offered to a rule that already uses them.
    const std::string logistics = m_before ? m_before->logisticIds : std::string();
    const std::string flags = m_before ? m_before->flagIds : std::string();
    // find_in_set keeps a stopped logistics company listed when its id is in the rule's comma
    // list. For a new rule that list is empty, so only active companies appear.
    Load(m_logistic, "select LogisticID,Name from G_Cfg_LogisticList where bBlockUp = 0 or find_in_set(LogisticID,"
                         + QuotedStr(logistics) + ") order by OrderPos,LogisticID");
    // The same rule applies to flags, restricted to type-1 flags with a non-empty name.
    Load(m_flags, "select FlagID,FlagName from G_Cfg_RecordFlag where FlagType = 1 and FlagName <> '' and (bBlockUp = 0 "
                  "or find_in_set(FlagID," + QuotedStr(flags) + ")) order by OrderPos,FlagID");
    // Key and description are both ListValue, so brands are stored by their text.
    Load(m_brands, "select ListValue from G_Cfg_OtherList where ListType = 3 and ListValue <> '' order by OrderPos,RecID");
}

void Tfrm_InsureValueEdit::LoadAddressTree()
{
    m_address->clear();
    // Province ids map to their tree items so each city row can find its parent through its father
    // column.
    std::map<long long, QTreeWidgetItem *> provinces;
    {
        LocalQueryGuard query = OpenLocal("select provinceID,province from Adr_povince order by provinceID");
        Dataset &ds = query.dataset();
        for (ds.First(); !ds.Eof(); ds.Next()) {
            auto *item = new QTreeWidgetItem(m_address, {QString::fromStdString(ds.FieldByName("province").AsString())});
            // Provinces are auto-tristate: their check state follows their cities and is fully
            // checked only when every city is.
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
            item->setCheckState(0, Qt::Unchecked);
            provinces[ds.FieldByName("provinceID").AsInteger()] = item;
        }
    }
    // A city whose father matches no province is skipped.
    LocalQueryGuard query = OpenLocal("select cityID,city,father from Adr_city order by father,cityID");
    Dataset &ds = query.dataset();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const auto province = provinces.find(ds.FieldByName("father").AsInteger());
        if (province == provinces.end())
            continue;
        auto *item = new QTreeWidgetItem(province->second, {QString::fromStdString(ds.FieldByName("city").AsString())});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
}

// Marks the tree from stored addresses, where "P" means a whole province and "P/C" one city. For
// example, ["P"] ticks every city of P, and ["P/C"] ticks only C. Cities are set and their
// province follows; a province with no cities is set directly.
void Tfrm_InsureValueEdit::SetAddresses(const std::vector<std::string> &addresses)
{
    for (int p = 0; p < m_address->topLevelItemCount(); ++p) {
        QTreeWidgetItem *province = m_address->topLevelItem(p);
        const std::string provinceName = province->text(0).toStdString();
        bool whole = false;
        for (const std::string &address : addresses)
            whole = whole || address == provinceName;
        for (int c = 0; c < province->childCount(); ++c) {
            QTreeWidgetItem *city = province->child(c);
            bool ticked = whole;
            for (const std::string &address : addresses)
                ticked = ticked || address == provinceName + "/" + city->text(0).toStdString();
            city->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
        }
        if (province->childCount() == 0)
            province->setCheckState(0, whole ? Qt::Checked : Qt::Unchecked);
    }
}

void Tfrm_InsureValueEdit::Fill(const InsureValueRule &rule)
{
    m_name->setText(QString::fromStdString(rule.ruleName));
    m_pri->setText(QString::fromStdString(rule.pri));
    m_remark->setText(QString::fromStdString(rule.remark));
    // activeStep is a bit set, and each step box shows its own bit.
    m_stepNew->setChecked(rule.activeStep & InsureValueRule::kStepNewOrder);
    m_stepReview->setChecked(rule.activeStep & InsureValueRule::kStepReview);
    m_blockUp->setChecked(rule.blockUp);
    m_lowGoods->setText(QString::fromStdString(rule.lowGoodsTotal));
    m_upGoods->setText(QString::fromStdString(rule.upGoodsTotal));
    m_lowAll->setText(QString::fromStdString(rule.lowAllTotal));
    m_upAll->setText(QString::fromStdString(rule.upAllTotal));
    m_logistic->SetKeyValue(rule.logisticIds);
    m_flags->SetKeyValue(rule.flagIds);
    m_brands->SetKeyValue(rule.brands);
    SetAddresses(rule.addresses);
    m_byGoods->setChecked(rule.insureType == InsureValueRule::kPercentOfGoods);
    m_byAll->setChecked(rule.insureType == InsureValueRule::kPercentOfAll);
    m_fixed->setChecked(rule.insureType == InsureValueRule::kFixed);
    m_value->setText(QString::fromStdString(rule.insureValue));
}

InsureValueRule Tfrm_InsureValueEdit::Collect() const
{
    InsureValueRule rule;
    // A new rule keeps id 0.
    rule.id = m_before ? m_before->id : 0;
    rule.ruleName = m_name->text().toStdString();
    rule.pri = m_pri->text().toStdString();
    rule.remark = m_remark->text().toStdString();
    // The steps are ORed bits: both boxes ticked gives kStepNewOrder | kStepReview, and neither
    // gives 0.
    rule.activeStep = (m_stepNew->isChecked() ? InsureValueRule::kStepNewOrder : 0)
                      | (m_stepReview->isChecked() ? InsureValueRule::kStepReview : 0);
    rule.blockUp = m_blockUp->isChecked();
    rule.lowGoodsTotal = m_lowGoods->text().toStdString();
    rule.upGoodsTotal = m_upGoods->text().toStdString();
    rule.lowAllTotal = m_lowAll->text().toStdString();
    rule.upAllTotal = m_upAll->text().toStdString();
    rule.logisticIds = m_logistic->DelimitedKey();
    rule.logisticNames = m_logistic->UnSpecialChar(m_logistic->DelimitedText());
    rule.flagIds = m_flags->DelimitedKey();
    rule.flagNames = m_flags->UnSpecialChar(m_flags->DelimitedText());
    rule.brands = m_brands->UnSpecialChar(m_brands->DelimitedText());
    // A fully checked province is stored by its name alone, with no city entries. In a partly
    // checked province, each checked city is stored as "province/city", the form SetAddresses
    // reads back.
    for (int p = 0; p < m_address->topLevelItemCount(); ++p) {
        QTreeWidgetItem *province = m_address->topLevelItem(p);
        const std::string name = province->text(0).toStdString();
        if (province->checkState(0) == Qt::Checked) {
            rule.addresses.push_back(name);
            continue;
        }
        for (int c = 0; c < province->childCount(); ++c)
            if (province->child(c)->checkState(0) == Qt::Checked)
                rule.addresses.push_back(name + "/" + province->child(c)->text(0).toStdString());
    }
    // Fixed takes precedence, then percent of the receivable total; with neither checked the type
    // is percent of goods, which matches the default radio button.
    rule.insureType = m_fixed->isChecked() ? InsureValueRule::kFixed
                      : m_byAll->isChecked() ? InsureValueRule::kPercentOfAll
                                             : InsureValueRule::kPercentOfGoods;
    rule.insureValue = m_value->text().toStdString();
    return rule;
}

void Tfrm_InsureValueEdit::TypeChanged()
{
    // The percent sign shows for both percentage types and is hidden for a fixed value.
    m_percent->setVisible(!m_fixed->isChecked());
}

void Tfrm_InsureValueEdit::btnSaveClick()
{
    try {
        const InsureValueRule rule = Collect();
        // A problem names a control by its object name, which findChild looks up among the
        // dialog's descendants to focus. The dialog stays open.
        if (const auto problem = InsureValueStore::Check(rule)) {
            ShowMessage(problem->message, "提示", MessageIcon::Information, this);
            if (auto *control = findChild<QWidget *>(QString::fromStdString(problem->control)))
                control->setFocus();
            return;
        }
        // The saved id lets the list reselect the rule. accept closes the dialog only after the
        // save has returned; if the save throws, the error text is shown and the dialog stays
        // open.
        m_savedId = InsureValueStore::Save(rule, m_before);
        accept();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

} // namespace orva
