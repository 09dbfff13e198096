/*
 * Edits a list of exception remarks through a modal dialog and shows a count plus the joined text
 * beside a button. The remarks are held as a vector, loaded by splitting on ";" and written back
 * joined by ";". For the StopAutoByRemarkList key, Load and Save bypass the base class. They keep
 * the last loaded value and match type, so Save writes only when either one has changed.
 */
#include "rules/exceptionremarkrule.h"

#include "data/cfgsys.h"
#include "ui/interaction.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orva {

TMultiExceptionRemarkRule::TMultiExceptionRemarkRule(const TRuleDictRow &row, QWidget *parent)
    : TRuleItemBase(row, parent)
{
    m_button = new QPushButton(QStringLiteral("点击添加/查看例外备注"), Widget());
    m_button->setObjectName(QString::fromStdString(Name("btn")));
    AddEditor(m_button);
    m_summary = new QLabel(Widget());
    m_summary->setObjectName(QString::fromStdString(Name("lblSummary")));
    AddEditor(m_summary, 1);
    QObject::connect(m_button, &QPushButton::clicked, this, &TMultiExceptionRemarkRule::btnRemarksClick);
}

void TMultiExceptionRemarkRule::LoadValue(const std::string &value)
{
    // Replaces the whole list and refreshes the summary, so the label always matches m_remarks.
    m_remarks = SplitText(NormaliseSeparators(value, false), ';');
    ShowSummary();
}

std::string TMultiExceptionRemarkRule::Value() const
{
    std::string value;
    for (const std::string &remark : m_remarks)
        value += (value.empty() ? "" : ";") + remark;
    return value;
}

void TMultiExceptionRemarkRule::Load()
{
    // Keys other than StopAutoByRemarkList use the base class's generic load.
    if (!IsStopAutoList()) {
        TRuleItemBase::Load();
        return;
    }
    // The loaded value and type are kept as a baseline, which Save compares against.
    m_loaded = ReadStopAutoByRemarkList();
    // Only the stored text "1" counts as exact matching; any other value reads as false.
    m_loadedType = ReadCfgSys("bStopAutoByRemarkListType") == "1";
    m_listType = m_loadedType;
    LoadValue(m_loaded);
}

void TMultiExceptionRemarkRule::Save(int kind)
{
    if (!IsStopAutoList()) {
        TRuleItemBase::Save(kind);
        return;
    }
    const std::string value = Value();
    // The write is skipped only when both the remarks and the match type equal the baseline. A
    // change to either one alone is enough to write.
    if (value == m_loaded && m_listType == m_loadedType)
        return;
    SaveStopAutoByRemarkList(value, m_listType);
    // Moving the baseline to the saved state makes a second Save with no edits do nothing.
    m_loaded = value;
    m_loadedType = m_listType;
}

void TMultiExceptionRemarkRule::ShowSummary()
{
    // For example, remarks "a" and "b" show as "共2条：a;b", and an empty list clears the label.
    m_summary->setText(m_remarks.empty() ? QString()
                                         : QStringLiteral("共%1条：").arg(m_remarks.size()) + QString::fromStdString(Value()));
}

void TMultiExceptionRemarkRule::btnRemarksClick()
{
    QDialog dialog(Widget());
    dialog.setObjectName("TFrmExceptionRemark");
    dialog.setWindowTitle(QString::fromStdString(Row().caption));
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("每行一条例外备注："), &dialog));
    auto *memo = new QPlainTextEdit(&dialog);
    memo->setObjectName("memRemarks");
    std::string lines;
    for (const std::string &remark : m_remarks)
        lines += (lines.empty() ? "" : "\n") + remark;
    memo->setPlainText(QString::fromStdString(lines));
    layout->addWidget(memo);
    QCheckBox *type = nullptr;
    // The match-type check box exists only for StopAutoByRemarkList. For other keys, type stays
    // null and m_listType is left unchanged.
    if (IsStopAutoList()) {
        type = new QCheckBox(QStringLiteral("完全匹配"), &dialog);
        type->setObjectName("chkListType");
        type->setChecked(m_listType);
        layout->addWidget(type);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(QStringLiteral("确定"), &dialog);
    ok->setObjectName("btnOK");
    auto *cancel = new QPushButton(QStringLiteral("取消"), &dialog);
    cancel->setObjectName("btnCancel");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);

    // Cancel keeps the previous remarks and type.
    if (ActiveInteraction().RunModal(dialog) != QDialog::Accepted)
        return;
    std::vector<std::string> remarks;
    // Each line is split again on ";", so a line "a;b" becomes two remarks.
    for (const QString &line : memo->toPlainText().split('\n'))
        for (const std::string &remark : SplitText(NormaliseSeparators(line.toStdString(), false), ';'))
            remarks.push_back(remark);
    m_remarks = std::move(remarks);
    if (type)
        m_listType = type->isChecked();
    ShowSummary();
}

} // namespace orva
