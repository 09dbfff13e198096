#pragma once

#include <QDialog>

#include <string>

namespace orva {

// "系统提醒": shows the reminder text the host passes, read-only, until the user closes it.
class TFrmLoginMsg final : public QDialog
{
    Q_OBJECT
public:
    TFrmLoginMsg(QWidget *owner, const std::string &text);
};

// Operation 22: the text in the reminder window, modally.
void ShowLoginMsgModal(QWidget *owner, const std::string &text);

} // namespace orva
