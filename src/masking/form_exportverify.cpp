/*
 * Builds the second-verification dialog of a clear export in code and talks to the host through
 * function calls: one call sends a code to the operator, another checks the typed code. Verify
 * runs the dialog modally and reports true only when the check returned "1". Host errors are shown
 * to the operator as messages instead of leaving the dialog.
 */
#include "masking/form_exportverify.h"

#include "core/functext.h"
#include "orva/dataservice.h"
#include "orva/session.h"
#include "session/hostrecord.h"
#include "ui/interaction.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orva {

namespace {

QPushButton *Button(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

TForm_ExportVerify::TForm_ExportVerify(QWidget *owner) : QDialog(owner)
{
    setObjectName("TForm_ExportVerify");
    setWindowTitle(QStringLiteral("二次验证"));
    auto *layout = new QVBoxLayout(this);
    lblHint = new QLabel(QString::fromUtf8(kPlainExportNeedsVerification) + QStringLiteral("，验证码已发送，请查看消息提醒。"), this);
    lblHint->setObjectName("lblHint");
    layout->addWidget(lblHint);
    auto *codeRow = new QHBoxLayout;
    edtVerifyCode = new QLineEdit(this);
    edtVerifyCode->setObjectName("edtVerifyCode");
    // Input is cut at six characters.
    edtVerifyCode->setMaxLength(6);
    btnSendCode = Button(this, "btnSendCode", QStringLiteral("获取验证码"));
    codeRow->addWidget(edtVerifyCode, 1);
    codeRow->addWidget(btnSendCode);
    layout->addLayout(codeRow);
    auto *buttons = new QHBoxLayout;
    btnOK = Button(this, "btnOK", QStringLiteral("确定"));
    btnCancel = Button(this, "btnCancel", QStringLiteral("取消"));
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnSendCode, &QPushButton::clicked, this, &TForm_ExportVerify::btnSendCodeClick);
    connect(btnOK, &QPushButton::clicked, this, &TForm_ExportVerify::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Sending from the constructor means a code goes out before the dialog is shown; the button
    // only sends again.
    btnSendCodeClick();
}

void TForm_ExportVerify::btnSendCodeClick()
{
    try {
        HostData().CallFunction("Func(SendVerifyCode," + EscapeFuncArg(HostSession().operatorName) + ")");
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TForm_ExportVerify::btnOKClick()
{
    // Surrounding blanks are trimmed so that they do not fail the check.
    const std::string code = edtVerifyCode->text().trimmed().toStdString();
    if (code.empty()) {
        ShowMessage("请输入验证码！", "提示", MessageIcon::Information, this);
        edtVerifyCode->setFocus();
        return;
    }
    std::string reply;
    try {
        reply = HostData()
                    .CallFunction("Func(CheckVerifyCode," + EscapeFuncArg(HostSession().operatorName) + "," +
                                  EscapeFuncArg(code) + ")")
                    .Value();
    } catch (const std::exception &error) {
        // A failed call's message takes the reply's place, so it is shown below like a refusal and
        // the dialog stays open for another try.
        reply = error.what();
    }
    // Only the exact reply "1" accepts; any other reply is shown to the operator as the reason.
    if (reply == "1") {
        accept();
        return;
    }
    ShowMessage(reply, "提示", MessageIcon::Warning, this);
    edtVerifyCode->selectAll();
    edtVerifyCode->setFocus();
}

bool TForm_ExportVerify::Verify(QWidget *owner)
{
    TForm_ExportVerify form(owner);
    // Both the modal result and the dialog's own result must be Accepted for a true.
    return ActiveInteraction().RunModal(form) == QDialog::Accepted && form.result() == QDialog::Accepted;
}

} // namespace orva
