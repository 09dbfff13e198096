#pragma once

#include <QDialog>

#include <string>

namespace orva::OperateBlocker {

// "正在进行“<name>”，请稍候！"
std::string OperateBlockedText(const std::string &operationName);

// The 400 × 300 message that names the operation still running.
class TOperateBlockedMessage final : public QDialog
{
    Q_OBJECT

public:
    explicit TOperateBlockedMessage(const std::string &operationName, QWidget *parent = nullptr);
};

// Shows the message through the interaction seam. Called from another thread, the message is
// handed to the main thread and the caller does not wait for it.
void ShowOperateBlocked(const std::string &operationName);

} // namespace orva::OperateBlocker
