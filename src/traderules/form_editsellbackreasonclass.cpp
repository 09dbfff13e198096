/*
 * A modal editor for one return reason class, built by ForNew (a class under a given father, with
 * a proposed order position filled in) or by ForEdit (an existing class read from the store). Both
 * factories return a heap dialog that the caller owns and runs. On "确定", btnOKClick trims both
 * fields and lets CheckInput refuse bad input. It then updates or inserts through
 * SellBackReasonStore and records the saved id before accepting. A refusal or an exception leaves
 * the dialog open with nothing saved.
 */
#include "traderules/form_editsellbackreasonclass.h"

#include "orva/error.h"
#include "ui/interaction.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <charconv>
#include <exception>

namespace orva {

TForm_EditSellBackReasonClass::TForm_EditSellBackReasonClass(QWidget *owner) : QDialog(owner)
{
    setObjectName("TForm_EditSellBackReasonClass");
    m_name = new QLineEdit(this);
    m_name->setObjectName("edtClassName");
    m_name->setMaxLength(100);
    m_orderPos = new QLineEdit(this);
    m_orderPos->setObjectName("edtOrderPos");
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName("btnOK");
    // Making this the default button lets Enter in either field go through the save path.
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName("btnCancel");

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("分类名称："), m_name);
    form->addRow(QStringLiteral("排序："), m_orderPos);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &TForm_EditSellBackReasonClass::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TForm_EditSellBackReasonClass *TForm_EditSellBackReasonClass::ForNew(QWidget *owner, const std::string &fatherId)
{
    auto *form = new TForm_EditSellBackReasonClass(owner);
    form->m_fatherId = fatherId;
    form->setWindowTitle(fatherId.empty() ? QStringLiteral("新建退换原因分类") : QStringLiteral("新建退换原因子类"));
    // If the proposed position cannot be read, the half-built dialog is deleted before the error
    // goes on, because the caller never receives the pointer.
    try {
        form->m_orderPos->setText(QString::number(SellBackReasonStore::ProposedOrderPos(fatherId)));
    } catch (...) {
        delete form;
        throw;
    }
    return form;
}

TForm_EditSellBackReasonClass *TForm_EditSellBackReasonClass::ForEdit(QWidget *owner, const std::string &classId)
{
    // The lookup runs before the dialog exists, so a missing class raises with nothing to free.
    std::optional<SellBackReasonClass> current = SellBackReasonStore::Find(classId);
    if (!current)
        throw OrvaError("请选择要修改的类别");
    auto *form = new TForm_EditSellBackReasonClass(owner);
    form->m_current = current;
    form->m_fatherId = current->fatherId;
    form->setWindowTitle(QStringLiteral("修改退换原因分类"));
    form->m_name->setText(QString::fromStdString(current->className));
    form->m_orderPos->setText(QString::number(current->orderPos));
    return form;
}

std::string TForm_EditSellBackReasonClass::CheckInput(const std::string &name, const std::string &orderText,
                                                      long long &orderPos) const
{
    if (name.empty())
        return "退换原因不能为空！";
    const char *end = orderText.data() + orderText.size();
    // from_chars takes no leading '+' or spaces, so "+5" fails. "5x" parses, but stop lands before
    // end and it is refused. "-3" parses and is then caught by the range test. Accepted values run
    // from 0 to 2147483647.
    const auto [stop, error] = std::from_chars(orderText.data(), end, orderPos);
    if (orderText.empty() || error != std::errc() || stop != end || orderPos < 0 || orderPos > 2147483647)
        return "无效的排序，请重新输入！";
    // An edited class is excluded by its own id, so keeping its name is no clash. A new class
    // passes "", so every existing name counts.
    if (SellBackReasonStore::NameTaken(name, m_current ? m_current->classId : std::string()))
        return "分类名称【" + name + "】已存在，请修改！";
    return {};
}

void TForm_EditSellBackReasonClass::btnOKClick()
{
    try {
        const std::string name = m_name->text().trimmed().toStdString();
        long long orderPos = 0;
        const std::string refusal = CheckInput(name, m_orderPos->text().trimmed().toStdString(), orderPos);
        if (!refusal.empty()) {
            ShowMessage(refusal, "提示", MessageIcon::Warning, this);
            return;
        }
        // m_current decides between update and insert. The id kept here is what the caller reads
        // through SavedClassID after acceptance.
        if (m_current) {
            SellBackReasonStore::Update(*m_current, name, orderPos);
            m_savedId = m_current->classId;
        } else {
            m_savedId = SellBackReasonStore::Insert(m_fatherId, name, orderPos);
        }
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
        return;
    }
    // This line is reached only after a successful write, so Accepted always means something was
    // saved.
    accept();
}

} // namespace orva
