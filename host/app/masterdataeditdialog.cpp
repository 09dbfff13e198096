/*
 * Implements the shared master-data editor frame. The constructor lays out an empty form layout, a
 * stretching body and the save and cancel buttons, which subclasses fill through fields() and
 * body(). Saving runs CheckInput and then SaveRecord, and accepts only when both succeed; a
 * problem or an exception is reported through Tell as a host notice and leaves the dialog open.
 */
#include "host/app/masterdataeditdialog.h"

#include "orva/dataservice.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace orva::host {

MasterDataEditDialog::MasterDataEditDialog(DataService &service, QWidget *owner, const QString &objectName,
                                           const QString &title)
    : QDialog(owner), m_service(service)
{
    setObjectName(objectName);
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    m_fields = new QFormLayout;
    layout->addLayout(m_fields);
    m_body = new QVBoxLayout;
    // Stretch 1 gives the body the spare height, so the fields keep their size as the dialog
    // grows.
    layout->addLayout(m_body, 1);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *save = buttons->addButton(QStringLiteral("保存[&S]"), QDialogButtonBox::AcceptRole);
    save->setObjectName("btnSave");
    QPushButton *cancel = buttons->addButton(QStringLiteral("取消[&C]"), QDialogButtonBox::RejectRole);
    cancel->setObjectName("btnCancel");
    save->setDefault(true);
    connect(save, &QPushButton::clicked, this, &MasterDataEditDialog::btnSaveClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void MasterDataEditDialog::Tell(const std::string &text)
{
    // Captioned like the module's notices: with the application's (the main window's) title.
    const QWidget *top = this;
    // Walks up to the outermost parent; with no parent the caption falls back to "Orva".
    while (top->parentWidget())
        top = top->parentWidget();
    const std::string caption = top != this ? top->windowTitle().toStdString() : std::string("Orva");
    m_service.ShowNotice(text, caption, "orva", 9, 0, 0, 400, 300, "", "");
}

void MasterDataEditDialog::btnSaveClick()
{
    try {
        QWidget *focus = nullptr;
        const std::string problem = CheckInput(focus);
        if (!problem.empty()) {
            Tell(problem);
            if (focus)
                focus->setFocus();
            return;
        }
        // m_savedId changes only after a save that did not throw.
        m_savedId = SaveRecord();
    } catch (const std::exception &error) {
        Tell(std::string("保存失败：") + error.what());
        return;
    }
    // Reached only when the check passed and the save returned, so Accepted always comes with a
    // stored record.
    accept();
}

} // namespace orva::host
