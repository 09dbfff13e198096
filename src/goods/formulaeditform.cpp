#include "goods/formulaeditform.h"

#include "ui/interaction.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orva {

TForm_FormulaEdit::TForm_FormulaEdit(QWidget *owner, const std::string &formula)
    : QDialog(owner), m_check(TFormulaCheck::Kind::Commission, {})
{
    setObjectName("TForm_FormulaEdit");
    setWindowTitle(QStringLiteral("编辑提成公式"));
    resize(520, 320);
    m_fields = new QListWidget(this);
    m_fields->setObjectName("lbFields");
    for (const std::string &field : m_check.Fields())
        m_fields->addItem(QString::fromStdString(field));
    m_formula = new QPlainTextEdit(this);
    m_formula->setObjectName("memFormula");
    m_formula->setPlainText(QString::fromStdString(formula));
    auto *ok = new QPushButton(QStringLiteral("确定[&O]"), this);
    ok->setObjectName("btnOK");
    auto *cancel = new QPushButton(QStringLiteral("取消[&C]"), this);
    cancel->setObjectName("btnCancel");

    auto *body = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("可用字段（双击插入）："), this));
    left->addWidget(m_fields, 1);
    body->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("提成公式："), this));
    right->addWidget(m_formula, 1);
    body->addLayout(right, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    connect(m_fields, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        m_formula->insertPlainText(QStringLiteral("{") + item->text() + QStringLiteral("}"));
    });
    connect(ok, &QPushButton::clicked, this, &TForm_FormulaEdit::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

std::string TForm_FormulaEdit::Formula() const
{
    return m_formula->toPlainText().trimmed().toStdString();
}

void TForm_FormulaEdit::btnOKClick()
{
    const std::string problem = m_check.Check(Formula());
    if (!problem.empty()) {
        ShowMessage(problem, "提示", MessageIcon::Information, this);
        m_formula->setFocus();
        return;
    }
    accept();
}

} // namespace orva
