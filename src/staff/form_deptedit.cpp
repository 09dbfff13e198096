/*
 * A modal editor for a department's name. ForNew opens it empty; ForEdit first reads the name from
 * StaffListStore and opens it filled. OK saves through StaffListStore::SaveDept. m_deptId is 0
 * until ForEdit or a save sets it, and a successful save stores the returned id before the dialog
 * is accepted, so after ForNew, SavedDeptId gives the new department's id.
 */
#include "staff/form_deptedit.h"

#include "staff/staffliststore.h"
#include "orva/error.h"
#include "ui/interaction.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace orva {

TForm_DeptEdit::TForm_DeptEdit(QWidget *owner) : QDialog(owner)
{
    setObjectName("TForm_DeptEdit");
    m_name = new QLineEdit(this);
    m_name->setObjectName("edtDeptName");
    // Names longer than 50 characters cannot be typed.
    m_name->setMaxLength(50);
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName("btnOK");
    // As the default button, OK is triggered by Enter in the name field.
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName("btnCancel");
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("部门名称："), m_name);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TForm_DeptEdit::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TForm_DeptEdit *TForm_DeptEdit::ForNew(QWidget *owner)
{
    auto *form = new TForm_DeptEdit(owner);
    form->setWindowTitle(QStringLiteral("新建部门"));
    return form;
}

TForm_DeptEdit *TForm_DeptEdit::ForEdit(QWidget *owner, long long deptId)
{
    const std::string name = StaffListStore::DeptName(deptId);
    // An empty name is taken to mean the department is gone; the error is raised before any dialog
    // is created.
    if (name.empty())
        throw OrvaError("记录可能被删除，定位失败！");
    auto *form = new TForm_DeptEdit(owner);
    form->setWindowTitle(QStringLiteral("修改部门"));
    form->m_deptId = deptId;
    form->m_name->setText(QString::fromStdString(name));
    return form;
}

void TForm_DeptEdit::btnOKClick()
{
    const std::string name = m_name->text().trimmed().toStdString();
    if (name.empty()) {
        ShowMessage("部门名称不能为空！", "提示", MessageIcon::Information, this);
        m_name->setFocus();
        return;
    }
    try {
        m_deptId = StaffListStore::SaveDept(name, m_deptId);
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
        m_name->setFocus();
        return;
    }
    accept();
}

} // namespace orva
