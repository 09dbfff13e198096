/*
 * Asks for an item name in a small dialog with OK and Cancel. InputItemName runs the dialog
 * through the active interaction. It turns a cancel or a blank entry into nullopt and otherwise
 * returns the trimmed text.
 */
#include "staff/form_mystanameinput.h"

#include "ui/interaction.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orva {

TForm_MyStaNameInput::TForm_MyStaNameInput(QWidget *owner, const std::string &initial) : QDialog(owner)
{
    setObjectName("TForm_MyStaNameInput");
    setWindowTitle(QStringLiteral("请输入项目名称"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("项目名称："), this);
    label->setObjectName("lblName");
    edtName = new QLineEdit(this);
    edtName->setObjectName("edtName");
    // Caps input at 255 characters of the line edit.
    edtName->setMaxLength(255);
    edtName->setText(QString::fromStdString(initial));
    label->setBuddy(edtName);
    layout->addWidget(label);
    layout->addWidget(edtName);
    auto *buttons = new QHBoxLayout;
    auto *btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName("btnOK");
    // As the default button, OK also accepts on Enter.
    btnOK->setDefault(true);
    auto *btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName("btnCancel");
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

std::string TForm_MyStaNameInput::Name() const
{
    return edtName->text().trimmed().toStdString();
}

std::optional<std::string> InputItemName(QWidget *owner, const std::string &initial)
{
    TForm_MyStaNameInput dialog(owner, initial);
    // Any result other than Accepted counts as a cancel.
    if (ActiveInteraction().RunModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    std::string name = dialog.Name();
    // A name of only blanks trims to empty and is treated like a cancel.
    if (name.empty())
        return std::nullopt;
    return name;
}

} // namespace orva
