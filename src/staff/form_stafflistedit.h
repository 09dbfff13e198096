#pragma once

#include "staff/staffliststore.h"

#include <QDialog>

#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace orva {

// "编辑员工信息": every column of a staff member. Saving checks in order "姓名不能为空！",
// "排序必须为数字！" and "姓名不能重复！" (focusing the field), fills an empty mnemonic code
// from the name's pinyin initials and writes the member with a log line per change.
class TForm_StaffListEdit final : public QDialog
{
    Q_OBJECT
public:
    static TForm_StaffListEdit *ForNew(QWidget *owner, long long deptId);
    static TForm_StaffListEdit *ForEdit(QWidget *owner, long long staffId); // raises when it is gone

    long long SavedStaffId() const { return m_staffId; }
    // The first problem of the input, "" when it may be saved; focus names the field.
    std::string CheckInput(StaffRecord &record, QWidget **focus) const;

private:
    explicit TForm_StaffListEdit(QWidget *owner);
    void FillDepts(long long deptId);
    void btnSaveClick();

    long long m_staffId = 0;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_pyCode = nullptr;
    QLineEdit *m_jobNo = nullptr;
    QLineEdit *m_idCardNo = nullptr;
    QLineEdit *m_tel = nullptr;
    QLineEdit *m_adr = nullptr;
    QLineEdit *m_remark = nullptr;
    QLineEdit *m_orderPos = nullptr;
    QComboBox *m_dept = nullptr;
    QCheckBox *m_blockUp = nullptr;
};

// Operation 19: a new staff member in the editor, modally; the id saved, 0 when cancelled.
long long EditNewStaffModal(QWidget *owner);

} // namespace orva
