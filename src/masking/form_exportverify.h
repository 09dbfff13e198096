#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orva {

// The second verification of a clear export: a one-time code is sent to the operator (the host
// shows it in its notice window) when the dialog opens or on "获取验证码"; "确定" checks the typed
// code with the host, which allows a few tries and a short life. Only a checked code accepts the
// dialog; closing it in any other way refuses the export.
class TForm_ExportVerify final : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_ExportVerify(QWidget *owner);

    void btnSendCodeClick();
    void btnOKClick();

    // Runs the dialog through the interaction seam; true only for a checked code.
    static bool Verify(QWidget *owner);

private:
    QLabel *lblHint = nullptr;
    QLineEdit *edtVerifyCode = nullptr;
    QPushButton *btnSendCode = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};

inline constexpr const char *kPlainExportNeedsVerification = "明文导出需要二次验证";

} // namespace orva
