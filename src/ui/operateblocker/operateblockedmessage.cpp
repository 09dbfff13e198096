/*
 * Builds the fixed-size notice that names the operation still running and shows it modally through
 * the active interaction. ShowOperateBlocked runs the dialog at once on the application's thread.
 * From any other thread it queues the dialog there and returns without waiting.
 */
#include "ui/operateblocker/operateblockedmessage.h"

#include "ui/interaction.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace orva::OperateBlocker {

std::string OperateBlockedText(const std::string &operationName)
{
    return "正在进行“" + operationName + "”，请稍候！";
}

TOperateBlockedMessage::TOperateBlockedMessage(const std::string &operationName, QWidget *parent) : QDialog(parent)
{
    setObjectName("TOperateBlockedMessage");
    setWindowTitle(QStringLiteral("提示"));
    setFixedSize(400, 300);
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(QString::fromStdString(OperateBlockedText(operationName)), this);
    text->setObjectName("lblMessage");
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("btnOK");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

void ShowOperateBlocked(const std::string &operationName)
{
    // The name is captured by value because a queued call may run after the caller's string is
    // gone.
    auto show = [operationName] {
        TOperateBlockedMessage message(operationName, QApplication::activeWindow());
        ActiveInteraction().RunModal(message);
    };
    QCoreApplication *app = QCoreApplication::instance();
    // With no application object there is no thread to show the message on, so nothing is shown.
    if (!app)
        return;
    // On the application thread the dialog runs here and blocks the caller until it closes;
    // otherwise the lambda is posted to the application object's event loop.
    if (QThread::currentThread() == app->thread())
        show();
    else
        QMetaObject::invokeMethod(app, show, Qt::QueuedConnection);
}

} // namespace orva::OperateBlocker
