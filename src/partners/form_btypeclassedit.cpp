/*
 * Provides a modal dialog that edits one business-unit class, which has a name and a sort
 * position. ForNew opens the dialog with sort position 0 and class id 0. ForEdit first asks
 * BTypeListStore for the stored sort position and builds the dialog only if the class still
 * exists. Pressing OK validates both fields, sends them with the current class id to
 * BTypeListStore::SaveClass, keeps the id it returns and closes with accept. Any failure leaves
 * the dialog open, and callers read SavedClassId after an accepted run.
 */
#include "partners/form_btypeclassedit.h"

#include "partners/btypeliststore.h"
#include "session/hostrecord.h"
#include "orva/application.h"
#include "orva/dataservice.h"
#include "orva/error.h"
#include "orva/moduleapi.h"
#include "ui/interaction.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <charconv>
#include <exception>

namespace orva {

// Builds only the widgets. The factory functions fill the fields, and m_classId stays 0 until
// ForEdit sets it.
TForm_bTypeClassEdit::TForm_bTypeClassEdit(QWidget *owner) : QDialog(owner)
{
    setObjectName("TForm_bTypeClassEdit");
    setWindowTitle(QStringLiteral("往来单位分类"));
    m_name = new QLineEdit(this);
    m_name->setObjectName("edtClassName");
    m_name->setMaxLength(20);
    m_orderPos = new QLineEdit(this);
    m_orderPos->setObjectName("edtOrderPos");
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName("btnOK");
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName("btnCancel");
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("分类名称："), m_name);
    form->addRow(QStringLiteral("排序："), m_orderPos);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TForm_bTypeClassEdit::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TForm_bTypeClassEdit *TForm_bTypeClassEdit::ForNew(QWidget *owner)
{
    auto *form = new TForm_bTypeClassEdit(owner);
    form->m_orderPos->setText(QStringLiteral("0"));
    return form;
}

TForm_bTypeClassEdit *TForm_bTypeClassEdit::ForEdit(QWidget *owner, long long classId, const std::string &name)
{
    // The position is looked up before the dialog is allocated, so a missing class throws before
    // any form exists.
    const std::optional<long long> orderPos = BTypeListStore::ClassOrderPos(classId);
    if (!orderPos)
        throw OrvaError("记录可能被删除，定位失败！");
    auto *form = new TForm_bTypeClassEdit(owner);
    form->m_classId = classId;
    form->m_name->setText(QString::fromStdString(name));
    form->m_orderPos->setText(QString::number(*orderPos));
    return form;
}

void TForm_bTypeClassEdit::Notice(const std::string &text, QWidget *focus)
{
    Application *application = CurrentApplication();
    // The notice is titled with the current application's title, or an empty title when none is
    // current. Focus then moves to the field that failed, so the user can correct it at once.
    HostData().ShowNotice(text, application ? application->Title() : std::string(), kModuleFileName, 9, 0, 0, 400, 300,
                          "", "");
    if (focus)
        focus->setFocus();
}

void TForm_bTypeClassEdit::btnOKClick()
{
    const std::string name = m_name->text().trimmed().toStdString();
    if (name.empty()) {
        Notice("名称不能为空！", m_name);
        return;
    }
    if (name.find(',') != std::string::npos) {
        Notice("名称不能包含逗号！", m_name);
        return;
    }
    // A blank sort field counts as "0", so saving with an empty order stores position 0.
    std::string order = m_orderPos->text().trimmed().toStdString();
    if (order.empty())
        order = "0";
    long long orderPos = 0;
    const auto [end, error] = std::from_chars(order.data(), order.data() + order.size(), orderPos);
    // from_chars must consume the whole text and the value must lie in 0..2147483647. For example,
    // "12" passes, "12a" fails on end, "-1" fails the lower bound, and "3000000000" parses into
    // long long but fails the upper bound.
    if (error != std::errc() || end != order.data() + order.size() || orderPos < 0 || orderPos > 2147483647) {
        Notice("排序必须为数字！", m_orderPos);
        return;
    }
    try {
        // SaveClass receives 0 for a new class, and its return replaces m_classId so SavedClassId
        // reports the stored id. On an exception the message is shown and the dialog stays open.
        m_classId = BTypeListStore::SaveClass(name, m_classId, orderPos);
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
        return;
    }
    accept();
}

} // namespace orva
