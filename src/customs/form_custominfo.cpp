/*
 * Edits the company-wide customs settings: one labelled line edit per key from
 * customs::CustomsKeys(), filled from customs::ReadSettings() and written back with
 * customs::SaveSettings(). The registrar builds the dialog for the menu entry "TForm_CustomInfo"
 * and fills it before returning it. Edits and stored values are matched purely by position, so the
 * key list, the settings read and the settings written must share one order.
 */
#include "customs/form_custominfo.h"

#include "customs/customsstore.h"
#include "session/formregistry.h"
#include "ui/interaction.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace orva {

namespace {

// If FormShow throws, the unique_ptr still owns the form and deletes it; release() hands it over
// only once it is filled.
const MenuFormRegistrar kRegistrar("TForm_CustomInfo", [](const MenuFormRequest &request) -> QWidget * {
    auto form = std::make_unique<TForm_CustomInfo>(request.owner);
    // Closing the window frees the form, since the registry caller gets a raw pointer.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->FormShow();
    return form.release();
});

} // namespace

TForm_CustomInfo::TForm_CustomInfo(QWidget *owner) : QDialog(owner)
{
    setObjectName("TForm_CustomInfo");
    setWindowTitle(QString::fromUtf8("海关信息配置"));
    auto *form = new QFormLayout;
    for (const customs::CustomsKey &key : customs::CustomsKeys()) {
        auto *edit = new QLineEdit(this);
        // Each edit is named "edt" plus its key, so it can be found by object name.
        edit->setObjectName(QString::fromUtf8("edt") + QString::fromUtf8(key.key));
        form->addRow(QString::fromUtf8(key.label), edit);
        m_edits.push_back(edit);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *save = new QPushButton(QString::fromUtf8("保存"), this);
    save->setObjectName("btnSave");
    auto *cancel = new QPushButton(QString::fromUtf8("取消"), this);
    cancel->setObjectName("btnCancel");
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &TForm_CustomInfo::btnSaveClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_CustomInfo::FormShow()
{
    const std::vector<std::string> values = customs::ReadSettings();
    // Fills by index up to the shorter of the two lists; edits without a stored value keep their
    // empty text.
    for (std::size_t i = 0; i < m_edits.size() && i < values.size(); ++i)
        m_edits[i]->setText(QString::fromStdString(values[i]));
}

void TForm_CustomInfo::btnSaveClick()
{
    try {
        std::vector<std::string> values;
        for (QLineEdit *edit : m_edits)
            values.push_back(edit->text().toStdString());
        customs::SaveSettings(values);
    } catch (const std::exception &error) {
        // The dialog stays open with the typed values so the user can retry.
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
        return;
    }
    accept();
    // Shown over the parent, because the dialog has already closed at this point.
    ShowMessage("保存成功!", "提示", MessageIcon::Information, parentWidget());
}

} // namespace orva
