#pragma once

#include "staff/loginmsgstore.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;

namespace orva {

// The reminder editor: title, text, valid from/to, everyone or the ticked departments and staff,
// once or at every login. Saving refuses (in this order) "提醒标题不能为空！", "提醒内容不能为空！",
// "结束时间不能早于开始时间！" and "请选择提醒的部门或员工！".
class TFrmLoginMsgEdit final : public QDialog
{
    Q_OBJECT
public:
    static TFrmLoginMsgEdit *ForNew(QWidget *owner);
    static TFrmLoginMsgEdit *ForEdit(QWidget *owner, long long msgId); // raises when it is gone

    long long SavedId() const { return m_msgId; }

private:
    explicit TFrmLoginMsgEdit(QWidget *owner);
    void FillReceivers(const LoginMsg &msg);
    void btnOKClick();

    long long m_msgId = 0;
    QLineEdit *m_title = nullptr;
    QPlainTextEdit *m_content = nullptr;
    QDateTimeEdit *m_begin = nullptr;
    QDateTimeEdit *m_end = nullptr;
    QRadioButton *m_all = nullptr;
    QRadioButton *m_chosen = nullptr;
    QListWidget *m_depts = nullptr;
    QListWidget *m_staff = nullptr;
    QComboBox *m_frequency = nullptr;
};

} // namespace orva
