#pragma once

#include <QDialog>

class QTreeWidget;

namespace orva {

// "登录提醒设置": the login reminders with their period, receivers, frequency and state; new,
// edit, disable/enable and delete, each leaving a key-log line.
class TFrmSetLoginMsg final : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmSetLoginMsg(QWidget *owner);

    void FormShow();
    // The id of the current row, 0 when none.
    long long CurrentId() const;

private:
    void LoadList(long long keepId);
    void btnNewClick();
    void btnEditClick();
    void btnBlockUpClick();
    void btnDeleteClick();
    template <typename Action> void Guarded(Action action);

    QTreeWidget *m_list = nullptr;
};

} // namespace orva
