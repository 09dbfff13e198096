/*
 * Builds the shared formula editor into a given dialog: a field list on the left, the formula text
 * on the right and OK/Cancel below. It returns pointers to the controls the caller still needs,
 * and every widget is parented to the dialog, which owns it.
 */
#include "goods/formulaeditorpanel.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orva {

FormulaEditorPanel BuildFormulaEditorPanel(QDialog &dialog, const std::vector<std::string> &fields,
                                           const std::string &formula, const QString &formulaCaption)
{
    FormulaEditorPanel panel;
    auto *fieldList = new QListWidget(&dialog);
    fieldList->setObjectName("lbFields");
    for (const std::string &field : fields)
        fieldList->addItem(QString::fromStdString(field));
    panel.formula = new QPlainTextEdit(&dialog);
    panel.formula->setObjectName("memFormula");
    panel.formula->setPlainText(QString::fromStdString(formula));
    panel.ok = new QPushButton(QStringLiteral("确定[&O]"), &dialog);
    panel.ok->setObjectName("btnOK");
    panel.cancel = new QPushButton(QStringLiteral("取消[&C]"), &dialog);
    panel.cancel->setObjectName("btnCancel");

    auto *body = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("可用字段（双击插入）："), &dialog));
    left->addWidget(fieldList, 1);
    body->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(formulaCaption, &dialog));
    right->addWidget(panel.formula, 1);
    body->addLayout(right, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(panel.ok);
    buttons->addWidget(panel.cancel);
    // Installs the main layout on the dialog, so the dialog must not have a layout already.
    auto *layout = new QVBoxLayout(&dialog);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    QPlainTextEdit *edit = panel.formula;
    // A double click inserts the field in braces at the cursor, the exact form that TFormulaCheck
    // substitutes.
    QObject::connect(fieldList, &QListWidget::itemDoubleClicked, edit, [edit](QListWidgetItem *item) {
        edit->insertPlainText(QStringLiteral("{") + item->text() + QStringLiteral("}"));
    });
    // Only Cancel is wired here; the caller must connect panel.ok to its own check, or OK does
    // nothing.
    QObject::connect(panel.cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    return panel;
}

} // namespace orva
