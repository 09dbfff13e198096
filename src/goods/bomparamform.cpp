/*
 * Runs the dialog for one custom parameter of an item: the constructor fills the type and format
 * combos from the store's name lists and, for an existing parameter, loads its values. Save
 * gathers the fields into a Parameter, with the combo positions as the stored type and format, and
 * SaveParameter checks and writes it. A problem focuses the control it names by object name;
 * success keeps the returned id in SavedID and accepts.
 */
#include "goods/bomparamform.h"

#include "orva/error.h"
#include "ui/interaction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace orva {

TForm_BOMParamEdit::TForm_BOMParamEdit(QWidget *owner, long long bomId, long long fieldId)
    : QDialog(owner), m_bomId(bomId), m_fieldId(fieldId)
{
    setObjectName("TForm_BOMParamEdit");
    setWindowTitle(QStringLiteral("设置定制参数"));
    auto *form = new QFormLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName("edtFieldName");
    form->addRow(QStringLiteral("字段名："), m_name);
    m_type = new QComboBox(this);
    m_type->setObjectName("cbbFieldType");
    // The combo position is what gets saved and loaded, so the order of FieldTypeNames must match
    // the stored fieldType values.
    for (const std::string &name : bom::FieldTypeNames())
        m_type->addItem(QString::fromStdString(name));
    form->addRow(QStringLiteral("输入类型："), m_type);
    m_format = new QComboBox(this);
    m_format->setObjectName("cbbFieldFormat");
    for (const std::string &name : bom::FieldFormatNames())
        m_format->addItem(QString::fromStdString(name));
    form->addRow(QStringLiteral("输入格式："), m_format);
    m_required = new QCheckBox(QStringLiteral("是否必填"), this);
    m_required->setObjectName("chkRequired");
    form->addRow(QString(), m_required);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName("memMemoList");
    form->addRow(QStringLiteral("备选项（每行一个）："), m_memo);

    auto *save = new QPushButton(QStringLiteral("保存[&S]"), this);
    save->setObjectName("btnSave");
    auto *cancel = new QPushButton(QStringLiteral("取消[&C]"), this);
    cancel->setObjectName("btnCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // The choices box is editable only for type index 1; for other types it stays disabled, but
    // its text is still saved.
    connect(m_type, &QComboBox::currentIndexChanged, this, [this](int index) { m_memo->setEnabled(index == 1); });
    connect(save, &QPushButton::clicked, this, &TForm_BOMParamEdit::btnSaveClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Disabled first, with the signal already connected, so loading a parameter of type 1 enables
    // it through setCurrentIndex, while type 0, which emits no change, leaves it off.
    m_memo->setEnabled(false);
    // A vanished parameter throws out of the constructor before the dialog can show.
    if (fieldId > 0) {
        const auto p = bom::LoadParameter(fieldId);
        if (!p)
            throw OrvaError(bom::kRowGone);
        m_name->setText(QString::fromStdString(p->name));
        m_type->setCurrentIndex(p->fieldType);
        m_format->setCurrentIndex(p->fieldFormat);
        m_required->setChecked(p->required);
        m_memo->setPlainText(QString::fromStdString(p->memoList));
    }
}

void TForm_BOMParamEdit::btnSaveClick()
{
    try {
        bom::Parameter p;
        p.fieldId = m_fieldId;
        p.bomId = m_bomId;
        p.name = m_name->text().toStdString();
        p.fieldType = m_type->currentIndex();
        p.fieldFormat = m_format->currentIndex();
        p.required = m_required->isChecked();
        p.memoList = m_memo->toPlainText().toStdString();
        std::optional<bom::Problem> problem;
        // fieldId 0 asks for a new parameter; SavedID then holds the id the store returns.
        m_savedId = bom::SaveParameter(p, problem);
        if (problem) {
            ShowMessage(problem->message, "提示", MessageIcon::Information, this);
            if (auto *control = findChild<QWidget *>(QString::fromStdString(problem->control)))
                control->setFocus();
            return;
        }
        accept();
    } catch (const std::exception &error) {
        // Errors are shown as a warning and the dialog stays open.
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

} // namespace orva
