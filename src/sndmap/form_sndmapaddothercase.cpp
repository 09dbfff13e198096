/*
 * Edits one send rule in a modal dialog, and lets an international rule take its country code from
 * a chooser list. The constructor fills the fields from the given rule and from the enabled
 * company list. btnSaveClick copies the rule and overwrites it with the field texts. It then asks
 * SndRuleStore::Check for a problem text, and only on an empty answer saves through
 * SndRuleStore::Save, keeping the returned id for SavedID. SelectCountry is a separate modal list
 * that btnCountryClick uses to fill the address field.
 */
#include "sndmap/form_sndmapaddothercase.h"

#include "data/dataroutines.h"
#include "session/hostrecord.h"
#include "ui/interaction.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/session.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orva {

// The chooser dialog lives on the stack, so the list and button go away on return. A failing query
// raises out of here before anything is shown, and btnCountryClick catches that.
std::string SelectCountry(QWidget *owner)
{
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("TForm_SndMapCountry"));
    dialog.setWindowTitle(QStringLiteral("国家/地区"));
    auto *list = new QTreeWidget(&dialog);
    list->setObjectName(QStringLiteral("lvCountry"));
    list->setRootIsDecorated(false);
    list->setHeaderLabels({QStringLiteral("中文名"), QStringLiteral("英文名"), QStringLiteral("2位代码"),
                           QStringLiteral("3位代码"), QStringLiteral("数字码")});
    const int widths[] = {100, 140, 55, 55, 50};
    for (int c = 0; c < 5; ++c)
        list->setColumnWidth(c, widths[c]);
    // Rows with an empty Code1 are left out, so every listed row has a code to return. Fields are
    // read by position, so column c shows the c-th selected field.
    QueryGuard query = OpenSQL("select Name,EngName,Code1,Code2,DigitCode from g_cfg_countrylist where Code1 <> '' "
                               "order by OrderPos,Code1");
    for (Dataset &ds = query.dataset(); !ds.Eof(); ds.Next()) {
        auto *item = new QTreeWidgetItem(list);
        for (int c = 0; c < 5; ++c)
            item->setText(c, QString::fromStdString(ds.FieldAt(c).AsString()));
    }
    auto *ok = new QPushButton(QStringLiteral("确定[&O]"), &dialog);
    ok->setObjectName(QStringLiteral("btnOK"));
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(ok);
    // OK does nothing while no row is current, so accepting through the button always leaves a row
    // to read.
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&] {
        if (list->currentItem())
            dialog.accept();
    });
    QObject::connect(list, &QTreeWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    // A double-click accepts directly, so the current item is checked again before it is read. A
    // cancel or an empty choice yields "".
    if (ActiveInteraction().RunModal(dialog) != QDialog::Accepted || !list->currentItem())
        return std::string();
    // Column 2 holds Code1, shown under "2位代码".
    return list->currentItem()->text(2).toStdString();
}

TForm_SndMapaddothercase::TForm_SndMapaddothercase(QWidget *owner, const SndRule &rule) : QDialog(owner), m_rule(rule)
{
    setObjectName(QStringLiteral("TForm_SndMapaddothercase"));
    setWindowTitle(rule.overSea ? QStringLiteral("物流国际补充策略") : QStringLiteral("物流补充策略"));
    m_adr = new QLineEdit(QString::fromStdString(rule.adr), this);
    m_adr->setObjectName(QStringLiteral("edtAdr"));
    m_company = new QComboBox(this);
    m_company->setObjectName(QStringLiteral("cbLogistic"));
    // The box is editable, so a company name that is not in the enabled list can still be typed
    // and saved as text.
    m_company->setEditable(true);
    {
        QueryGuard query = OpenSQL("select Name from G_Cfg_LogisticList where bBlockUp = 0 order by OrderPos,LogisticID");
        for (Dataset &ds = query.dataset(); !ds.Eof(); ds.Next())
            m_company->addItem(QString::fromStdString(ds.FieldAt(0).AsString()));
    }
    // This runs after the list is filled, so a stored name that matches an entry selects that
    // entry, and any other name stays as typed text.
    m_company->setCurrentText(QString::fromStdString(rule.company));
    m_area = new QLineEdit(QString::fromStdString(rule.logisticArea), this);
    m_area->setObjectName(QStringLiteral("edtLogisticArea"));
    m_remark = new QLineEdit(QString::fromStdString(rule.remark), this);
    m_remark->setObjectName(QStringLiteral("edtRemark"));
    m_pri = new QLineEdit(QString::fromStdString(rule.priority), this);
    m_pri->setObjectName(QStringLiteral("edtPri"));
    // Accepts at most nine digits, so the largest priority that can be typed is 999999999. An
    // empty field passes the validator and is left for Check to judge.
    m_pri->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), m_pri));
    auto *form = new QFormLayout;
    // International rules get a "…" button beside the address field to pick a country. Domestic
    // rules show the same field as plain "地址包含" text.
    if (rule.overSea) {
        auto *row = new QHBoxLayout;
        row->addWidget(m_adr, 1);
        auto *choose = new QPushButton(QStringLiteral("…"), this);
        choose->setObjectName(QStringLiteral("btnCountry"));
        row->addWidget(choose);
        connect(choose, &QPushButton::clicked, this, &TForm_SndMapaddothercase::btnCountryClick);
        form->addRow(QStringLiteral("国家/地区："), row);
    } else {
        form->addRow(QStringLiteral("地址包含："), m_adr);
    }
    form->addRow(QStringLiteral("改用物流："), m_company);
    form->addRow(QStringLiteral("投递区域："), m_area);
    form->addRow(QStringLiteral("备注："), m_remark);
    form->addRow(QStringLiteral("优先级："), m_pri);
    form->addRow(new QLabel(QStringLiteral("*优先级数值越大越优先"), this));
    auto *save = new QPushButton(QStringLiteral("保存[&S]"), this);
    save->setObjectName(QStringLiteral("btnSave"));
    auto *cancel = new QPushButton(QStringLiteral("取消[&C]"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &TForm_SndMapaddothercase::btnSaveClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_SndMapaddothercase::btnCountryClick()
{
    try {
        // An empty code means the chooser was cancelled, so the typed text is kept.
        const std::string code = SelectCountry(this);
        if (!code.empty())
            m_adr->setText(QString::fromStdString(code));
    } catch (const OrvaError &error) {
        ShowMessage(error.what(), "错误", MessageIcon::Error, this);
    }
}

void TForm_SndMapaddothercase::btnSaveClick()
{
    // Working on a copy keeps recId, overSea and the other fields the dialog does not show, while
    // m_rule stays untouched until the save succeeds.
    SndRule rule = m_rule;
    rule.adr = m_adr->text().toStdString();
    rule.company = m_company->currentText().toStdString();
    rule.logisticArea = m_area->text().toStdString();
    rule.remark = m_remark->text().toStdString();
    rule.priority = m_pri->text().toStdString();
    try {
        // A non-empty text from Check keeps the dialog open and moves focus to the field it points
        // at. The exact number message goes to priority, any text containing "物流" or "快递" goes to
        // the company box, and anything else goes to the address.
        const std::string problem = SndRuleStore::Check(rule);
        if (!problem.empty()) {
            ShowMessage(problem, "提示", MessageIcon::Information, this);
            if (problem == "请填写正确的数字！")
                m_pri->setFocus();
            else if (problem.find("物流") != std::string::npos || problem.find("快递") != std::string::npos)
                m_company->setFocus();
            else
                m_adr->setFocus();
            return;
        }
        // Only the new id is written back, and SavedID reports it after accept.
        m_rule.recId = SndRuleStore::Save(rule, HostSession().operatorName);
    } catch (const OrvaError &error) {
        // A data failure leaves the dialog open with the entered values, so the user can retry or
        // cancel.
        ShowMessage(error.what(), "错误", MessageIcon::Error, this);
        return;
    }
    accept();
}

} // namespace orva
