/*
 * A modal printer picker. The names and the default name are turned into PrinterChoice entries
 * once, in the member initializer, and each entry becomes one list row in the same order, so a row
 * number indexes m_choices directly. lvPrinterSelectionChange keeps OK enabled only while a row is
 * both current and selected. btnOKClick copies that entry's name into m_picked before accepting.
 */
#include "pickers/form_selprinter.h"

#include "ui/interaction.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace orva {

TForm_SelPrinter::TForm_SelPrinter(QWidget *owner, const std::vector<std::string> &names, const std::string &defaultName)
    : QDialog(owner), m_choices(PrinterChoices(names, defaultName))
{
    setObjectName("TForm_SelPrinter");
    setWindowTitle(QStringLiteral("选择打印机"));
    resize(360, 300);

    lvPrinter = new QListWidget(this);
    lvPrinter->setObjectName("lvPrinter");
    for (const PrinterChoice &choice : m_choices)
        lvPrinter->addItem(QString::fromStdString(PrinterChoiceText(choice)));
    lblHint = new QLabel(QStringLiteral("未找到打印机"), this);
    lblHint->setObjectName("lblHint");
    lblHint->setVisible(m_choices.empty());

    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName("btnCancel");
    connect(btnOK, &QPushButton::clicked, this, &TForm_SelPrinter::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lvPrinter, &QListWidget::itemSelectionChanged, this, &TForm_SelPrinter::lvPrinterSelectionChange);
    // The double-clicked item is not passed on; the current row decides what is picked.
    connect(lvPrinter, &QListWidget::itemDoubleClicked, this, &TForm_SelPrinter::btnOKClick);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lblHint);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lvPrinter);
    layout->addLayout(buttons);

    if (!m_choices.empty())
        lvPrinter->setCurrentRow(0);
    // This is called directly because with no choices no selection signal fires, and OK must still
    // start disabled.
    lvPrinterSelectionChange();
}

void TForm_SelPrinter::lvPrinterSelectionChange()
{
    btnOK->setEnabled(lvPrinter->currentRow() >= 0 && !lvPrinter->selectedItems().isEmpty());
}

void TForm_SelPrinter::btnOKClick()
{
    const int row = lvPrinter->currentRow();
    // A double click or an OK with no valid row does nothing and leaves the dialog open.
    if (row < 0 || row >= static_cast<int>(m_choices.size()))
        return;
    m_picked = m_choices[static_cast<std::size_t>(row)].name;
    accept();
}

std::string SelectPrinter(QWidget *owner)
{
    TForm_SelPrinter dialog(owner, SystemPrinterNames(), SystemDefaultPrinterName());
    if (ActiveInteraction().RunModal(dialog) != QDialog::Accepted)
        return {};
    return dialog.PrinterName();
}

} // namespace orva
