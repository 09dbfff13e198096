/*
 * Shows a given text read-only in a modal "系统提醒" dialog whose one OK button accepts it.
 */
#include "staff/frmloginmsg.h"

#include "ui/interaction.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orva {

TFrmLoginMsg::TFrmLoginMsg(QWidget *owner, const std::string &text) : QDialog(owner)
{
    setObjectName("TFrmLoginMsg");
    setWindowTitle(QStringLiteral("系统提醒"));
    resize(460, 320);
    auto *memo = new QPlainTextEdit(this);
    memo->setObjectName("memMsg");
    memo->setReadOnly(true);
    memo->setPlainText(QString::fromStdString(text));
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName("btnOK");
    ok->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(memo, 1);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// The dialog lives on the stack, runs modally through ActiveInteraction and is destroyed on
// return; its result is not used.
void ShowLoginMsgModal(QWidget *owner, const std::string &text)
{
    TFrmLoginMsg form(owner, text);
    ActiveInteraction().RunModal(form);
}

} // namespace orva
