#pragma once

#include <QDialog>

class QLineEdit;

namespace orva {

// The department editor: one name, saved through the server's InsertOrUpdateDept (which refuses
// a name another department bears); the host's cached G_Cfg_Dept follows each save.
class TForm_DeptEdit final : public QDialog
{
    Q_OBJECT
public:
    static TForm_DeptEdit *ForNew(QWidget *owner);
    static TForm_DeptEdit *ForEdit(QWidget *owner, long long deptId); // raises when it is gone

    long long SavedDeptId() const { return m_deptId; }

private:
    explicit TForm_DeptEdit(QWidget *owner);
    void btnOKClick();

    long long m_deptId = 0;
    QLineEdit *m_name = nullptr;
};

} // namespace orva
