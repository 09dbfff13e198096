/*
 * A dialog for creating or editing one company-matching rule, shaped by a LogisticRuleKind: the
 * service kind shows two service combos, the other kind a text field for recommended couriers. The
 * constructor builds the widgets and reads the stored rule when the id is positive. It then loads
 * the combo choices, fills the controls and takes the shown names back into the stored copy for
 * the change log. Saving runs Collect, then LogisticRuleStore::Check, then Save, and accepts with
 * the new key in m_savedId. The control names Check reports must match the object names set here
 * for the focus to land.
 */
#include "logistics/logisticruleeditform.h"

#include "controls/qmadvanceddbcomboboxex.h"
#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "logistics/logisticrulestore.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "ui/interaction.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <exception>

namespace orva {

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

std::string S(const QString &text)
{
    return text.toStdString();
}

// The key and description names are columns of the query later given to Load, so each select must
// return those columns.
TQmAdvancedDBComboBoxEx *Combo(QWidget *owner, const char *name, const char *key, const char *desc, bool multi)
{
    auto *combo = new TQmAdvancedDBComboBoxEx(owner);
    combo->setObjectName(name);
    combo->KeyFieldName = key;
    combo->DescFieldName = desc;
    combo->SetMultiCheck(multi);
    combo->SetAllowClear(true);
    return combo;
}

void Load(TQmAdvancedDBComboBoxEx *combo, const std::string &sql)
{
    QueryGuard query = OpenSQL(sql);
    combo->LoadFromDataSet(query.dataset());
}

} // namespace

TLogisticRuleEditForm::TLogisticRuleEditForm(QWidget *owner, const LogisticRuleKind &kind, long long id)
    : QDialog(owner), m_kind(kind)
{
    // A non-empty editCaption overrides the title; the service kind has "" and therefore shows 新建
    // or 修改 depending on the id.
    setWindowTitle(U(*kind.editCaption ? kind.editCaption : (id > 0 ? "修改" : "新建")));
    resize(460, 380);

    auto *form = new QFormLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName("edtRuleName");
    m_name->setMaxLength(100);
    form->addRow(U("策略名称："), m_name);
    if (kind.services) {
        m_service = Combo(this, "cbbLogisticService", "ListValue", "ListValue", true);
        m_serviceItems = Combo(this, "cbbLogisticServiceItems", "ListValue", "ListValue", true);
        form->addRow(U("物流服务："), m_service);
        form->addRow(U("物流服务项目："), m_serviceItems);
    } else {
        m_keyWords = new QLineEdit(this);
        m_keyWords->setObjectName("edtKeyWords");
        m_keyWords->setMaxLength(500);
        form->addRow(U("推荐快递："), m_keyWords);
    }
    m_shops = Combo(this, "cbbShop", "ShopID", "ShopName", true);
    m_warehouses = Combo(this, "cbbWarehouse", "WareHouseID", "WareHouseName", true);
    m_logistic = Combo(this, "cbbLogistic", "LogisticID", "Name", false);
    form->addRow(U("店铺："), m_shops);
    form->addRow(U("仓库："), m_warehouses);
    form->addRow(U("改用物流："), m_logistic);
    m_pri = new QLineEdit(this);
    m_pri->setObjectName("edtPri");
    // At most nine digits, so toLongLong in Collect cannot overflow; an empty field is allowed and
    // collected as 0.
    m_pri->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,9}"), m_pri));
    form->addRow(U("优先级："), m_pri);
    form->addRow(QString(), new QLabel(U("*优先级数值越大越优先"), this));
    m_remark = new QLineEdit(this);
    m_remark->setObjectName("edtRemark");
    m_remark->setMaxLength(500);
    form->addRow(U("备注："), m_remark);
    m_blockUp = new QCheckBox(U("停用"), this);
    m_blockUp->setObjectName("chkBlockUp");
    form->addRow(QString(), m_blockUp);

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
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &TLogisticRuleEditForm::btnSaveClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The rule is read before LoadChoices because the company query includes m_before's company; a
    // missing rule throws out of the constructor, so no dialog is shown.
    if (id > 0) {
        m_before = LogisticRuleStore::Read(kind, id);
        if (!m_before)
            throw OrvaError("策略不存在或已被删除！");
    }
    LoadChoices();
    if (m_before) {
        Fill(*m_before);
        // The names as the combos show them, so that the log compares like with like.
        m_before->shopNames = Collect().shopNames;
        m_before->warehouseNames = Collect().warehouseNames;
    }
}

void TLogisticRuleEditForm::LoadChoices()
{
    if (m_kind.services) {
        // The service values are keyed by their own text, so stored tags are matched by value.
        Load(m_service, "select ListValue from G_Cfg_OtherList where ListType = 18 order by OrderPos,RecID");
        Load(m_serviceItems, "select ListValue from G_Cfg_OtherList where ListType = 130005 order by OrderPos,RecID");
    }
    Load(m_shops, "select ShopID,ShopName from G_Cfg_ShopList where bBlockUp = 0 order by OrderPos,ShopID");
    Load(m_warehouses,
         "select WareHouseID,WareHouseName from G_Cfg_WareHouseList where bBlockUp = 0 order by OrderPos,WareHouseID");
    // A stopped company stays offered to the rule that already uses it.
    const long long current = m_before ? m_before->logisticId : 0;
    // A rule on stopped company 12 gets "or LogisticID = 12" and still finds its company; a new
    // rule appends 0.
    Load(m_logistic, "select LogisticID,Name from G_Cfg_LogisticList where bBlockUp = 0 or LogisticID = "
                         + std::to_string(current) + " order by OrderPos,LogisticID");
}

void TLogisticRuleEditForm::Fill(const LogisticRule &rule)
{
    m_name->setText(QString::fromStdString(rule.ruleName));
    if (m_kind.services) {
        m_service->SetKeyValue(rule.service);
        m_serviceItems->SetKeyValue(rule.serviceItems);
    } else {
        m_keyWords->setText(QString::fromStdString(rule.keyWords));
    }
    m_shops->SetKeyValue(rule.shopIds);
    m_warehouses->SetKeyValue(rule.warehouseIds);
    m_logistic->SetKeyValue(std::to_string(rule.logisticId));
    m_pri->setText(QString::number(rule.pri));
    m_remark->setText(QString::fromStdString(rule.remark));
    m_blockUp->setChecked(rule.blockUp);
}

LogisticRule TLogisticRuleEditForm::Collect() const
{
    LogisticRule rule;
    rule.id = m_before ? m_before->id : 0;
    rule.ruleName = S(m_name->text());
    if (m_kind.services) {
        rule.service = m_service->UnSpecialChar(m_service->DelimitedText());
        rule.serviceItems = m_serviceItems->UnSpecialChar(m_serviceItems->DelimitedText());
    } else {
        rule.keyWords = S(m_keyWords->text());
    }
    rule.shopIds = m_shops->DelimitedKey();
    rule.shopNames = m_shops->UnSpecialChar(m_shops->DelimitedText());
    rule.warehouseIds = m_warehouses->DelimitedKey();
    rule.warehouseNames = m_warehouses->UnSpecialChar(m_warehouses->DelimitedText());
    const std::string logistic = m_logistic->GetCurrKeyID();
    // An empty selection becomes 0, which Check judges; stoll throws on a non-numeric key, which
    // btnSaveClick catches.
    rule.logisticId = logistic.empty() ? 0 : std::stoll(logistic);
    rule.logisticName = m_logistic->UnSpecialChar(m_logistic->DelimitedText());
    rule.pri = m_pri->text().isEmpty() ? 0 : m_pri->text().toLongLong();
    rule.remark = S(m_remark->text());
    rule.blockUp = m_blockUp->isChecked();
    return rule;
}

void TLogisticRuleEditForm::btnSaveClick()
{
    try {
        const LogisticRule rule = Collect();
        if (const auto problem = LogisticRuleStore::Check(m_kind, rule)) {
            ShowMessage(problem->message, "提示", MessageIcon::Information, this);
            // When no child has the reported name, only the message is shown; the dialog stays
            // open in either case.
            if (auto *control = findChild<QWidget *>(QString::fromStdString(problem->control)))
                control->setFocus();
            return;
        }
        // m_before tells Save whether this is an edit; the returned key stays in m_savedId for the
        // opener after accept.
        m_savedId = LogisticRuleStore::Save(m_kind, rule, m_before);
        accept();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

} // namespace orva
