/*
 * Implements the staff editor dialog. ForNew and ForEdit build and prefill it; the constructor is
 * private, so only they create it. Saving runs CheckInput, then StaffListStore::Save, and accepts
 * the dialog only when both succeed. m_staffId holds the edited member's id (0 for a new one) and
 * after a save the id Save returned, which callers read through SavedStaffId; EditNewStaffModal
 * drives the whole new-member flow.
 */
#include "staff/form_stafflistedit.h"

#include "data/pinyininitials.h"
#include "session/hostrecord.h"
#include "orva/error.h"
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

QLineEdit *Edit(QWidget *owner, const char *name, int maxLength)
{
    auto *edit = new QLineEdit(owner);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

// Every field is read trimmed, so input made only of spaces counts as empty.
std::string Text(const QLineEdit *edit)
{
    return edit->text().trimmed().toStdString();
}

} // namespace

TForm_StaffListEdit::TForm_StaffListEdit(QWidget *owner) : QDialog(owner)
{
    setObjectName("TForm_StaffListEdit");
    setWindowTitle(QStringLiteral("编辑员工信息"));
    m_name = Edit(this, "edtName", 50);
    m_pyCode = Edit(this, "edtPyCode", 50);
    m_jobNo = Edit(this, "edtJobNO", 50);
    m_idCardNo = Edit(this, "edtIDCardNO", 50);
    m_tel = Edit(this, "edtTel", 100);
    m_adr = Edit(this, "edtAdr", 200);
    m_remark = Edit(this, "edtRemark", 200);
    m_orderPos = Edit(this, "edtOrderPos", 10);
    m_dept = new QComboBox(this);
    m_dept->setObjectName("cbDept");
    m_blockUp = new QCheckBox(QStringLiteral("离职"), this);
    m_blockUp->setObjectName("chkBlockUp");
    auto *save = new QPushButton(QStringLiteral("保存[&S]"), this);
    save->setObjectName("btnSave");
    // As the default button, Enter in any field saves.
    save->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName("btnCancel");

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("姓名："), m_name);
    form->addRow(QStringLiteral("助记码："), m_pyCode);
    form->addRow(QStringLiteral("工号："), m_jobNo);
    form->addRow(QStringLiteral("部门："), m_dept);
    form->addRow(QStringLiteral("身份证号："), m_idCardNo);
    form->addRow(QStringLiteral("电话："), m_tel);
    form->addRow(QStringLiteral("地址："), m_adr);
    form->addRow(QStringLiteral("备注："), m_remark);
    form->addRow(QStringLiteral("排序："), m_orderPos);
    form->addRow(QString(), m_blockUp);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &TForm_StaffListEdit::btnSaveClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The cached departments come first, then "（无）" with data "0" is put at the top. The member's
// department is selected, or "（无）" when its id is not listed, such as 0 or a department since
// deleted.
void TForm_StaffListEdit::FillDepts(long long deptId)
{
    HostCache().FillCombo(m_dept, "G_Cfg_Dept", std::string());
    m_dept->insertItem(0, QStringLiteral("（无）"), QStringLiteral("0"));
    const int index = m_dept->findData(QString::number(deptId));
    m_dept->setCurrentIndex(index < 0 ? 0 : index);
}

// The unique_ptr frees the dialog if FillDepts or NextOrderPos throws; on success ownership passes
// to the caller. m_staffId stays 0.
TForm_StaffListEdit *TForm_StaffListEdit::ForNew(QWidget *owner, long long deptId)
{
    std::unique_ptr<TForm_StaffListEdit> form(new TForm_StaffListEdit(owner));
    form->FillDepts(deptId);
    form->m_orderPos->setText(QString::number(StaffListStore::NextOrderPos()));
    return form.release();
}

TForm_StaffListEdit *TForm_StaffListEdit::ForEdit(QWidget *owner, long long staffId)
{
    const std::optional<StaffRecord> record = StaffListStore::Find(staffId);
    // Fails before any widget is built, so nothing needs freeing.
    if (!record)
        throw OrvaError("记录可能被删除，定位失败！");
    std::unique_ptr<TForm_StaffListEdit> form(new TForm_StaffListEdit(owner));
    form->m_staffId = staffId;
    form->FillDepts(record->deptId);
    form->m_name->setText(QString::fromStdString(record->name));
    form->m_pyCode->setText(QString::fromStdString(record->pyCode));
    form->m_jobNo->setText(QString::fromStdString(record->jobNo));
    form->m_idCardNo->setText(QString::fromStdString(record->idCardNo));
    form->m_tel->setText(QString::fromStdString(record->tel));
    form->m_adr->setText(QString::fromStdString(record->adr));
    form->m_remark->setText(QString::fromStdString(record->remark));
    form->m_orderPos->setText(QString::number(record->orderPos));
    form->m_blockUp->setChecked(record->blockUp);
    return form.release();
}

// Fills record field by field and returns at the first problem, so on failure the later fields are
// left unset.
std::string TForm_StaffListEdit::CheckInput(StaffRecord &record, QWidget **focus) const
{
    record.staffId = m_staffId;
    record.name = Text(m_name);
    if (record.name.empty()) {
        *focus = m_name;
        return "姓名不能为空！";
    }
    std::string order = Text(m_orderPos);
    // An empty order means 0.
    if (order.empty())
        order = "0";
    const auto [end, error] = std::from_chars(order.data(), order.data() + order.size(), record.orderPos);
    // Accepts whole numbers from -2147483647 to 2147483647, so "12a", a value out of that range
    // and -2147483648 all fail.
    if (error != std::errc() || end != order.data() + order.size() || record.orderPos < -2147483647
        || record.orderPos > 2147483647) {
        *focus = m_orderPos;
        return "排序必须为数字！";
    }
    // The member's own id is passed, so keeping one's own name does not count as a duplicate.
    if (StaffListStore::NameTaken(record.name, m_staffId)) {
        *focus = m_name;
        return "姓名不能重复！";
    }
    record.pyCode = Text(m_pyCode);
    if (record.pyCode.empty())
        record.pyCode = PinyinInitials(record.name);
    record.jobNo = Text(m_jobNo);
    record.idCardNo = Text(m_idCardNo);
    record.tel = Text(m_tel);
    record.adr = Text(m_adr);
    record.remark = Text(m_remark);
    // "（无）" carries data "0", so no department saves as 0.
    record.deptId = m_dept->currentData().toLongLong();
    record.blockUp = m_blockUp->isChecked();
    return {};
}

void TForm_StaffListEdit::btnSaveClick()
{
    // Errors from CheckInput or Save keep the dialog open with a warning; accept runs only after
    // Save returns.
    try {
        StaffRecord record;
        QWidget *focus = nullptr;
        const std::string problem = CheckInput(record, &focus);
        if (!problem.empty()) {
            ShowMessage(problem, "提示", MessageIcon::Information, this);
            if (focus)
                focus->setFocus();
            return;
        }
        // Save's id replaces m_staffId, so a new member's id is known to SavedStaffId afterwards.
        m_staffId = StaffListStore::Save(record);
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
        return;
    }
    accept();
}

// Starts with no department; cancelling returns 0, and the caches are refreshed only after a save.
long long EditNewStaffModal(QWidget *owner)
{
    std::unique_ptr<TForm_StaffListEdit> editor(TForm_StaffListEdit::ForNew(owner, 0));
    if (ActiveInteraction().RunModal(*editor) != QDialog::Accepted)
        return 0;
    StaffListStore::RefreshCaches();
    return editor->SavedStaffId();
}

} // namespace orva
