/*
 * Provides the modal editor for one other business unit, used both to create and to change units.
 * ForNew and ForEdit fill the class combo from the cached class table with "未分类" first. ForNew
 * then prefills a fresh sort position, while ForEdit loads the stored unit and throws when it
 * cannot be found. Saving runs ReadInput, then Update or Insert through BTypeListStore, then
 * OnSaved so the owner can refresh. An edit closes on success; a new unit stays shown read-only
 * with the save button turned into "新建", whose next click clears the form for another unit, and
 * Close accepts only if something was saved.
 */
#include "partners/form_btypelistedit.h"

#include "data/pinyininitials.h"
#include "session/hostrecord.h"
#include "orva/application.h"
#include "orva/dataservice.h"
#include "orva/error.h"
#include "orva/moduleapi.h"
#include "orva/tablecache.h"
#include "ui/interaction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <charconv>
#include <exception>
#include <memory>

namespace orva {

namespace {

// The save button switches between these two captions, and m_showingSaved records which one is
// showing.
constexpr const char *kSaveCaption = "保存[&S]";
constexpr const char *kNewCaption = "新建[&N]";

QLineEdit *Edit(QWidget *owner, const char *name)
{
    auto *edit = new QLineEdit(owner);
    edit->setObjectName(name);
    return edit;
}

std::string Text(const QLineEdit *edit)
{
    return edit->text().trimmed().toStdString();
}

// Characters, not bytes: a Chinese address of 1000 characters is within its limit.
long long Length(const QLineEdit *edit)
{
    // toUcs4 counts code points, so a character outside the basic plane counts once rather than as
    // two UTF-16 units. Surrounding spaces are trimmed first and are not counted.
    return edit->text().trimmed().toUcs4().size();
}

} // namespace

TForm_bTypeListEdit::TForm_bTypeListEdit(QWidget *owner) : QDialog(owner)
{
    setObjectName("TForm_bTypeListEdit");
    setWindowTitle(QStringLiteral("其它往来单位"));
    m_name = Edit(this, "edtName");
    m_name->setMaxLength(100);
    m_linkMan = Edit(this, "edtLinkMan");
    m_tel = Edit(this, "edtTel");
    m_qq = Edit(this, "edtQQ");
    m_qq->setMaxLength(50);
    m_im = Edit(this, "edtIM");
    m_im->setMaxLength(50);
    m_webSite = Edit(this, "edtWebSite");
    m_webSite->setMaxLength(200);
    m_fax = Edit(this, "edtFax");
    m_fax->setMaxLength(50);
    m_adr = Edit(this, "edtAdr");
    m_zip = Edit(this, "edtZip");
    m_zip->setMaxLength(20);
    m_email = Edit(this, "edtEmail");
    m_email->setMaxLength(100);
    m_pyCode = Edit(this, "edtPyCode");
    m_pyCode->setMaxLength(100);
    m_orderPos = Edit(this, "edtOrderPos");
    m_remark = Edit(this, "edtRemark");
    m_remark->setMaxLength(500);
    m_class = new QComboBox(this);
    m_class->setObjectName("cbClass");
    m_blockUp = new QCheckBox(QStringLiteral("停用"), this);
    m_blockUp->setObjectName("chkBlockUp");
    m_save = new QPushButton(QString::fromUtf8(kSaveCaption), this);
    m_save->setObjectName("btnSave");
    m_save->setDefault(true);
    auto *close = new QPushButton(QStringLiteral("关闭[&C]"), this);
    close->setObjectName("btnClose");

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("名称："), m_name);
    form->addRow(QStringLiteral("分类："), m_class);
    form->addRow(QStringLiteral("联系人："), m_linkMan);
    form->addRow(QStringLiteral("联系电话："), m_tel);
    form->addRow(QStringLiteral("QQ："), m_qq);
    form->addRow(QStringLiteral("即时通讯："), m_im);
    form->addRow(QStringLiteral("网址："), m_webSite);
    form->addRow(QStringLiteral("传真："), m_fax);
    form->addRow(QStringLiteral("通讯地址："), m_adr);
    form->addRow(QStringLiteral("邮编："), m_zip);
    form->addRow(QStringLiteral("邮箱："), m_email);
    form->addRow(QStringLiteral("助记码："), m_pyCode);
    form->addRow(QStringLiteral("排序："), m_orderPos);
    form->addRow(QStringLiteral("备注："), m_remark);
    form->addRow(QString(), m_blockUp);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(m_save, &QPushButton::clicked, this, &TForm_bTypeListEdit::btnSaveClick);
    // Close reports Accepted once any unit was saved in this dialog, even after the form was reset
    // for another new unit.
    connect(close, &QPushButton::clicked, this, [this] { m_savedId ? accept() : reject(); });
}

// The combo's item data is the class id as text, and "未分类" sits at index 0 with data "0". An id
// not in the list, such as a deleted class, selects "未分类".
void TForm_bTypeListEdit::FillClasses(long long classId)
{
    HostCache().FillCombo(m_class, "G_Cfg_bTypeClass", std::string());
    m_class->insertItem(0, QStringLiteral("未分类"), QStringLiteral("0"));
    const int index = m_class->findData(QString::number(classId));
    m_class->setCurrentIndex(index < 0 ? 0 : index);
}

TForm_bTypeListEdit *TForm_bTypeListEdit::ForNew(QWidget *owner, long long classId)
{
    // The unique_ptr frees the dialog if filling throws. release then hands ownership to the
    // caller, who must delete it.
    std::unique_ptr<TForm_bTypeListEdit> form(new TForm_bTypeListEdit(owner));
    form->FillClasses(classId);
    form->m_orderPos->setText(QString::number(BTypeListStore::NextOrderPos()));
    return form.release();
}

TForm_bTypeListEdit *TForm_bTypeListEdit::ForEdit(QWidget *owner, long long bTypeId)
{
    // The unit is loaded before the dialog is allocated, so a missing unit throws without creating
    // anything.
    const std::optional<BTypeUnit> unit = BTypeListStore::Find(bTypeId);
    if (!unit)
        throw OrvaError("定位失败，操作被取消！");
    std::unique_ptr<TForm_bTypeListEdit> form(new TForm_bTypeListEdit(owner));
    // A nonzero m_editId makes btnSaveClick update instead of insert and close after saving.
    form->m_editId = bTypeId;
    form->FillClasses(unit->classId);
    auto set = [](QLineEdit *edit, const std::string &text) { edit->setText(QString::fromStdString(text)); };
    set(form->m_name, unit->name);
    set(form->m_linkMan, unit->linkMan);
    set(form->m_tel, unit->tel);
    set(form->m_qq, unit->qq);
    set(form->m_im, unit->im);
    set(form->m_webSite, unit->webSite);
    set(form->m_fax, unit->fax);
    set(form->m_adr, unit->adr);
    set(form->m_zip, unit->zip);
    set(form->m_email, unit->email);
    set(form->m_pyCode, unit->pyCode);
    set(form->m_remark, unit->remark);
    form->m_orderPos->setText(QString::number(unit->orderPos));
    form->m_blockUp->setChecked(unit->blockUp);
    return form.release();
}

void TForm_bTypeListEdit::Notice(const std::string &text, QWidget *focus)
{
    Application *application = CurrentApplication();
    HostData().ShowNotice(text, application ? application->Title() : std::string(), kModuleFileName, 9, 0, 0, 400, 300,
                          "", "");
    if (focus)
        focus->setFocus();
}

// Checks run in order and stop at the first failure, which shows a notice and focuses the field.
// The checks cover the name, the lengths of contact, phone and address, the sort position and a
// duplicate name; the other fields are checked here only through their edit boxes' maximum
// lengths.
bool TForm_bTypeListEdit::ReadInput(BTypeUnit &unit)
{
    unit.bTypeId = m_editId;
    unit.name = Text(m_name);
    if (unit.name.empty()) {
        Notice("名称不能为空！", m_name);
        return false;
    }
    if (Length(m_linkMan) > 400) {
        Notice("输入的联系人超长，请重新输入！！", m_linkMan);
        return false;
    }
    if (Length(m_tel) > 400) {
        Notice("输入的联系电话超长，请重新输入！！", m_tel);
        return false;
    }
    if (Length(m_adr) > 1000) {
        Notice("输入的通讯地址超长，请重新输入！！", m_adr);
        return false;
    }
    // A blank sort field is written back as "0", so the user sees the value that will be saved.
    if (Text(m_orderPos).empty())
        m_orderPos->setText(QStringLiteral("0"));
    const std::string order = Text(m_orderPos);
    const auto [end, error] = std::from_chars(order.data(), order.data() + order.size(), unit.orderPos);
    // The accepted range is -2147483647..2147483647. For example, "-5" passes, while "5x" fails
    // because parsing stops before the end.
    if (error != std::errc() || end != order.data() + order.size() || unit.orderPos < -2147483647
        || unit.orderPos > 2147483647) {
        Notice("排序必须为数字！", m_orderPos);
        return false;
    }
    // A blank mnemonic is filled from PinyinInitials of the name before the fields are read, so
    // the generated code is both shown and saved.
    if (Text(m_pyCode).empty())
        m_pyCode->setText(QString::fromStdString(PinyinInitials(unit.name)));
    // The store is queried for a duplicate name only after all local checks pass. m_editId is 0
    // for a new unit.
    if (BTypeListStore::NameTaken(unit.name, m_editId)) {
        Notice("名称不能重复！", m_name);
        return false;
    }
    unit.linkMan = Text(m_linkMan);
    unit.tel = Text(m_tel);
    unit.qq = Text(m_qq);
    unit.im = Text(m_im);
    unit.webSite = Text(m_webSite);
    unit.fax = Text(m_fax);
    unit.adr = Text(m_adr);
    unit.zip = Text(m_zip);
    unit.email = Text(m_email);
    unit.pyCode = Text(m_pyCode);
    unit.remark = Text(m_remark);
    // The combo data is the class id as text, so "未分类" yields 0.
    unit.classId = m_class->currentData().toLongLong();
    unit.blockUp = m_blockUp->isChecked();
    return true;
}

void TForm_bTypeListEdit::SetEditable(bool editable)
{
    for (QLineEdit *edit : {m_name, m_linkMan, m_tel, m_qq, m_im, m_webSite, m_fax, m_adr, m_zip, m_email, m_pyCode,
                            m_orderPos, m_remark})
        edit->setReadOnly(!editable);
    m_class->setEnabled(editable);
    m_blockUp->setEnabled(editable);
}

// Clears every text field except the sort position, which gets a fresh NextOrderPos. The class
// choice and m_savedId are kept, so several units can be entered into one class in a row and Close
// still accepts.
void TForm_bTypeListEdit::StartNew()
{
    for (QLineEdit *edit : {m_name, m_linkMan, m_tel, m_qq, m_im, m_webSite, m_fax, m_adr, m_zip, m_email, m_pyCode,
                            m_remark})
        edit->clear();
    m_blockUp->setChecked(false);
    m_orderPos->setText(QString::number(BTypeListStore::NextOrderPos()));
    SetEditable(true);
    m_showingSaved = false;
    m_save->setText(QString::fromUtf8(kSaveCaption));
    m_name->setFocus();
}

void TForm_bTypeListEdit::btnSaveClick()
{
    try {
        // In the saved state the button reads "新建", so a click starts a fresh unit instead of
        // saving again.
        if (m_showingSaved) {
            StartNew();
            return;
        }
        BTypeUnit unit;
        if (!ReadInput(unit))
            return;
        // An edit updates m_editId in place, while a new unit takes the id Insert returns.
        // m_editId stays 0 for new units, so saving after StartNew inserts another one.
        if (m_editId) {
            BTypeListStore::Update(unit);
            m_savedId = m_editId;
        } else {
            m_savedId = BTypeListStore::Insert(unit);
        }
        // OnSaved runs before the dialog closes or changes state, so the owner refreshes while the
        // editor is still open.
        if (OnSaved)
            OnSaved();
        if (m_editId) {
            accept();
            return;
        }
        // A saved new unit stays visible but read-only until the user starts another or closes.
        SetEditable(false);
        m_showingSaved = true;
        m_save->setText(QString::fromUtf8(kNewCaption));
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

} // namespace orva
