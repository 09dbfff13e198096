/*
 * Adds or edits one area node's name, alias and remark. The constructor lays out the three fields
 * and, only for an edit, fills them from the store; for an add they start empty. btnOKClick checks
 * the trimmed name and asks the store whether a sibling already uses it. It then adds or edits
 * under the session's operator name and records the resulting id before accepting. Any OrvaError
 * raised on the way is shown and leaves the dialog open with its input intact.
 */
#include "sndmap/form_sndmapedit.h"

#include "sndmap/sndmapareastore.h"
#include "session/hostrecord.h"
#include "ui/interaction.h"
#include "orva/error.h"
#include "orva/session.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orva {

namespace {

// Drops leading and trailing whitespace, so "  abc " saves as "abc" and a field holding only
// spaces counts as empty.
std::string Trim(const QString &text)
{
    return text.trimmed().toStdString();
}

} // namespace

TForm_SndMapEdit::TForm_SndMapEdit(QWidget *owner, const SndMapNode &node, bool adding)
    : QDialog(owner), m_node(node), m_adding(adding)
{
    setObjectName(QStringLiteral("TForm_SndMapEdit"));
    setWindowTitle(QStringLiteral("省市区县镇配置"));
    auto *form = new QFormLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("edtName"));
    m_alias = new QLineEdit(this);
    m_alias->setObjectName(QStringLiteral("edtAlias"));
    m_remark = new QLineEdit(this);
    m_remark->setObjectName(QStringLiteral("edtRemark"));
    form->addRow(QStringLiteral("地域名称："), m_name);
    form->addRow(QStringLiteral("地域别名："), m_alias);
    form->addRow(QStringLiteral("备注："), m_remark);
    auto *ok = new QPushButton(QStringLiteral("确定[&O]"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    auto *cancel = new QPushButton(QStringLiteral("取消[&C]"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TForm_SndMapEdit::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Only an edit loads stored values; when Read returns false the fields stay blank and the user
    // can still save.
    if (!m_adding) {
        std::string name, alias, remark;
        if (SndMapAreaStore::Read(m_node, name, alias, remark)) {
            m_name->setText(QString::fromStdString(name));
            m_alias->setText(QString::fromStdString(alias));
            m_remark->setText(QString::fromStdString(remark));
        }
    }
}

void TForm_SndMapEdit::btnOKClick()
{
    // Trimmed first, so the emptiness test, the duplicate check and the save all see the same
    // string.
    const std::string name = Trim(m_name->text());
    if (name.empty()) {
        ShowMessage("请输入名称！", "提示", MessageIcon::Information, this);
        m_name->setFocus();
        return;
    }
    try {
        SndMapNode probe = m_node;
        // For an add the passed node's id is not the new node's own, so the probe's id is cleared
        // before the check while its other fields are kept.
        if (m_adding)
            probe.id = 0;
        if (SndMapAreaStore::NameTaken(probe, name)) {
            ShowMessage("同一级地域下存在相同名称地域！", "提示", MessageIcon::Information, this);
            m_name->setFocus();
            return;
        }
        const std::string &op = HostSession().operatorName;
        if (m_adding) {
            // Add returns the new node's id and an edit keeps the existing one; either way
            // m_savedId is set only when the write did not throw.
            m_savedId = SndMapAreaStore::Add(m_node, name, Trim(m_alias->text()), Trim(m_remark->text()), op);
        } else {
            SndMapAreaStore::Edit(m_node, name, Trim(m_alias->text()), Trim(m_remark->text()), op);
            m_savedId = m_node.id;
        }
    } catch (const OrvaError &error) {
        ShowMessage(error.what(), "错误", MessageIcon::Error, this);
        return;
    }
    // Reached only after a successful write; every failing path returns earlier with the dialog
    // still open.
    accept();
}

} // namespace orva
