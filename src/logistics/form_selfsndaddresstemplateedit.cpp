/*
 * Edits one self-send address template: the transfer company plus a warehouse address whose
 * province, city, district and street combos cascade over local address tables. The constructor
 * first reads an existing template and throws if it is gone. It then loads the companies and
 * provinces, and Fill selects the stored values. Each selection change refills the levels below it
 * through LoadLevel. Collect reads the widgets back into a SelfSndAddressTemplate. btnSaveClick
 * has the store check it: on a problem it focuses the named control, otherwise it saves and closes
 * with the new id in SavedID.
 */
#include "logistics/form_selfsndaddresstemplateedit.h"

#include "controls/qmadvanceddbcomboboxex.h"
#include "data/dataroutines.h"
#include "data/localstore.h"
#include "logistics/selfsndaddresstemplatestore.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "ui/interaction.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace orva {

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

QLineEdit *Edit(QWidget *owner, const char *name, int maxLength)
{
    auto *edit = new QLineEdit(owner);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

QComboBox *Level(QWidget *owner, const char *name)
{
    auto *combo = new QComboBox(owner);
    combo->setObjectName(name);
    return combo;
}

// Selects text in the combo. A non-empty name that is not in the list is appended with no id, so
// it still shows and is collected unchanged. An empty name leaves the combo on its current entry.
void Choose(QComboBox *combo, const std::string &text)
{
    const int index = combo->findText(QString::fromStdString(text));
    if (index >= 0) {
        combo->setCurrentIndex(index);
    } else if (!text.empty()) {
        // A name no longer in the address list is kept as stored.
        combo->addItem(QString::fromStdString(text), QVariant());
        combo->setCurrentIndex(combo->count() - 1);
    }
}

} // namespace

TfrmSelfSndAddressTemplateEdit::TfrmSelfSndAddressTemplateEdit(QWidget *owner, long long billId)
    : QDialog(owner), m_billId(billId)
{
    setObjectName("TfrmSelfSndAddressTemplateEdit");
    setWindowTitle(U(billId > 0 ? "编辑自寄地址模板" : "新建自寄地址模板"));
    resize(480, 460);

    m_logistic = new TQmAdvancedDBComboBoxEx(this);
    m_logistic->setObjectName("cbbTransferLogistic");
    // The key and text fields match the LogisticID and Name columns of the company query below.
    m_logistic->KeyFieldName = "LogisticID";
    m_logistic->DescFieldName = "Name";
    auto *top = new QFormLayout;
    auto *logisticRow = new QHBoxLayout;
    logisticRow->addWidget(m_logistic, 1);
    auto *required = new QLabel(U("*"), this);
    required->setStyleSheet("color: red");
    logisticRow->addWidget(required);
    top->addRow(U("中转物流："), logisticRow);

    auto *address = new QGroupBox(U(" 中转仓地址 "), this);
    auto *form = new QFormLayout(address);
    m_linkman = Edit(address, "edtLinkman", 50);
    m_phone = Edit(address, "edtPhone", 50);
    m_tel = Edit(address, "edtTel", 50);
    auto *country = new QLabel(U("中国"), address);
    country->setObjectName("lblCountry");
    m_province = Level(address, "cbbProvince");
    m_city = Level(address, "cbbCity");
    m_town = Level(address, "cbbTown");
    m_street = Level(address, "cbbStreet");
    m_email = Edit(address, "edtEmail", 100);
    m_zip = Edit(address, "edtZip", 20);
    m_adr = Edit(address, "edtAdr", 500);
    form->addRow(U("联系人："), m_linkman);
    form->addRow(U("固话："), m_phone);
    form->addRow(U("手机："), m_tel);
    form->addRow(U("国家："), country);
    form->addRow(U("州省："), m_province);
    form->addRow(U("区市："), m_city);
    form->addRow(U("区县："), m_town);
    form->addRow(U("街道："), m_street);
    form->addRow(U("Email："), m_email);
    form->addRow(U("邮编："), m_zip);
    form->addRow(U("地址："), m_adr);

    auto *save = new QPushButton(U("保存[&S]"), this);
    save->setObjectName("btnSave");
    save->setDefault(true);
    auto *cancel = new QPushButton(U("取消[&C]"), this);
    cancel->setObjectName("btnCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(address, 1);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &TfrmSelfSndAddressTemplateEdit::btnSaveClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_province, &QComboBox::currentIndexChanged, this, &TfrmSelfSndAddressTemplateEdit::ProvinceChanged);
    connect(m_city, &QComboBox::currentIndexChanged, this, &TfrmSelfSndAddressTemplateEdit::CityChanged);
    connect(m_town, &QComboBox::currentIndexChanged, this, &TfrmSelfSndAddressTemplateEdit::TownChanged);

    // Read before the company list is loaded, so that the stored company id can be put into that
    // query.
    std::optional<SelfSndAddressTemplate> stored;
    if (billId > 0) {
        stored = SelfSndAddressTemplateStore::Read(billId);
        if (!stored)
            throw OrvaError("自寄地址模板不存在或已被删除！");
    }
    {
        // Blocked companies are left out except the template's own, so an existing template still
        // shows its company after that company is blocked. For a new template the extra id is 0.
        QueryGuard query = OpenSQL("select LogisticID,Name from G_Cfg_LogisticList where bBlockUp = 0 or LogisticID = "
                                   + std::to_string(stored ? stored->transferLogisticId : 0)
                                   + " order by OrderPos,LogisticID");
        m_logistic->LoadFromDataSet(query.dataset());
    }
    // Only the provinces are loaded here. LoadLevel blocks signals, so the lower combos stay empty
    // until a province is chosen.
    LoadLevel(m_province, "select provinceID as ID,province as Name from Adr_povince order by provinceID");
    if (stored) {
        Fill(*stored);
        // The company of an existing template is not changed.
        m_logistic->SetReadOnly(true);
        m_logistic->setEnabled(false);
    }
}

// Signals are blocked so clearing and refilling does not start the cascade. The leading blank item
// carries no id, so choosing it gives an invalid QVariant and empty child lists.
void TfrmSelfSndAddressTemplateEdit::LoadLevel(QComboBox *combo, const std::string &sql)
{
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->addItem(QString(), QVariant());
    if (!sql.empty()) {
        LocalQueryGuard query = OpenLocal(sql);
        Dataset &ds = query.dataset();
        for (ds.First(); !ds.Eof(); ds.Next())
            combo->addItem(QString::fromStdString(ds.FieldByName("Name").AsString()),
                           QVariant::fromValue(ds.FieldByName("ID").AsInteger()));
    }
    combo->setCurrentIndex(0);
}

// Runs on a user choice or on Choose in Fill. It refills the cities for the chosen province id and
// then calls CityChanged itself, because the signal blocking in LoadLevel stops the city combo
// from emitting. As a result, a province change clears every level below it.
void TfrmSelfSndAddressTemplateEdit::ProvinceChanged()
{
    const QVariant id = m_province->currentData();
    LoadLevel(m_city, id.isValid() ? "select cityID as ID,city as Name from Adr_city where father = "
                                         + std::to_string(id.toLongLong()) + " order by cityID"
                                   : std::string());
    CityChanged();
}

// Refills the districts for the chosen city and then the streets through TownChanged. A blank or
// id-less city empties both.
void TfrmSelfSndAddressTemplateEdit::CityChanged()
{
    const QVariant id = m_city->currentData();
    LoadLevel(m_town, id.isValid() ? "select areaID as ID,area as Name from Adr_area where father = "
                                         + std::to_string(id.toLongLong()) + " order by areaID"
                                   : std::string());
    TownChanged();
}

// The last level: a blank or id-less district leaves only the blank street.
void TfrmSelfSndAddressTemplateEdit::TownChanged()
{
    const QVariant id = m_town->currentData();
    LoadLevel(m_street, id.isValid() ? "select streetID as ID,street as Name from Adr_street where father = "
                                           + std::to_string(id.toLongLong()) + " order by streetID"
                                     : std::string());
}

// The order matters: choosing the province fills the city list through ProvinceChanged before the
// city is looked up, and so on down. If the stored province is not in the list, it is appended
// without an id, its children get only the blank item, and each lower name is then appended as
// stored.
void TfrmSelfSndAddressTemplateEdit::Fill(const SelfSndAddressTemplate &item)
{
    m_logistic->SetKeyValue(std::to_string(item.transferLogisticId));
    m_linkman->setText(QString::fromStdString(item.linkman));
    m_phone->setText(QString::fromStdString(item.phone));
    m_tel->setText(QString::fromStdString(item.tel));
    Choose(m_province, item.province);
    Choose(m_city, item.city);
    Choose(m_town, item.town);
    Choose(m_street, item.street);
    m_email->setText(QString::fromStdString(item.email));
    m_zip->setText(QString::fromStdString(item.zip));
    m_adr->setText(QString::fromStdString(item.adr));
}

// The levels are collected by their displayed text, not by id, so the blank item gives an empty
// string. No company chosen gives id 0, which the store's Check then judges.
SelfSndAddressTemplate TfrmSelfSndAddressTemplateEdit::Collect() const
{
    SelfSndAddressTemplate item;
    item.billId = m_billId;
    const std::string logistic = m_logistic->GetCurrKeyID();
    item.transferLogisticId = logistic.empty() ? 0 : std::stoll(logistic);
    item.linkman = m_linkman->text().toStdString();
    item.phone = m_phone->text().toStdString();
    item.tel = m_tel->text().toStdString();
    item.province = m_province->currentText().toStdString();
    item.city = m_city->currentText().toStdString();
    item.town = m_town->currentText().toStdString();
    item.street = m_street->currentText().toStdString();
    item.adr = m_adr->text().toStdString();
    item.email = m_email->text().toStdString();
    item.zip = m_zip->text().toStdString();
    return item;
}

void TfrmSelfSndAddressTemplateEdit::btnSaveClick()
{
    try {
        const SelfSndAddressTemplate item = Collect();
        // Check returns a problem that carries the object name of a control. findChild searches
        // this dialog's descendants, and a name that is not found just skips the focus.
        if (const auto problem = SelfSndAddressTemplateStore::Check(item)) {
            ShowMessage(problem->message, "提示", MessageIcon::Information, this);
            if (auto *control = findChild<QWidget *>(QString::fromStdString(problem->control)))
                control->setFocus();
            return;
        }
        // The returned id is kept for the list to reselect. Any exception from Collect, Check or
        // Save is shown, and the dialog stays open.
        m_savedId = SelfSndAddressTemplateStore::Save(item);
        accept();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

} // namespace orva
