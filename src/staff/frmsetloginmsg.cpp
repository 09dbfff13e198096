/*
 * Lists the login reminders and drives LoginMsgStore from the buttons. Each action runs inside
 * Guarded, which turns a thrown std::exception into a warning box. After each change LoadList
 * rebuilds the whole tree from LoginMsgStore::List and makes the affected id current again. The
 * dialog is registered by class name; its factory loads the list before returning the form and
 * deletes the form if that first load throws.
 */
#include "staff/frmsetloginmsg.h"

#include "session/formregistry.h"
#include "staff/frmloginmsgedit.h"
#include "staff/loginmsgstore.h"
#include "orva/error.h"
#include "ui/interaction.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace orva {

namespace {

// Creates a button owned by owner, with a UTF-8 caption and the given object name.
QPushButton *Button(QWidget *owner, const char *caption, const char *name)
{
    auto *button = new QPushButton(QString::fromUtf8(caption), owner);
    button->setObjectName(name);
    return button;
}

} // namespace

TFrmSetLoginMsg::TFrmSetLoginMsg(QWidget *owner) : QDialog(owner)
{
    setObjectName("TFrmSetLoginMsg");
    setWindowTitle(QStringLiteral("登录提醒设置"));
    resize(820, 460);
    m_list = new QTreeWidget(this);
    m_list->setObjectName("lvMsg");
    // Rows never have children, so no branch decoration is drawn.
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("标题"), QStringLiteral("开始时间"), QStringLiteral("结束时间"),
                             QStringLiteral("提醒对象"), QStringLiteral("频率"), QStringLiteral("状态"),
                             QStringLiteral("内容")});
    QPushButton *add = Button(this, "新建", "btnNew");
    QPushButton *edit = Button(this, "修改", "btnEdit");
    QPushButton *blockUp = Button(this, "停用/启用", "btnBlockUp");
    QPushButton *remove = Button(this, "删除", "btnDelete");
    QPushButton *close = Button(this, "关闭", "btnClose");
    auto *tools = new QHBoxLayout;
    for (QPushButton *button : {add, edit, blockUp, remove})
        tools->addWidget(button);
    tools->addStretch(1);
    tools->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_list, 1);
    connect(add, &QPushButton::clicked, this, &TFrmSetLoginMsg::btnNewClick);
    connect(edit, &QPushButton::clicked, this, &TFrmSetLoginMsg::btnEditClick);
    // Double-clicking a row takes the same path as the edit button, acting on the current row.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { btnEditClick(); });
    connect(blockUp, &QPushButton::clicked, this, &TFrmSetLoginMsg::btnBlockUpClick);
    connect(remove, &QPushButton::clicked, this, &TFrmSetLoginMsg::btnDeleteClick);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

// Only errors derived from std::exception are caught and shown; anything else propagates out of
// the slot.
template <typename Action> void TFrmSetLoginMsg::Guarded(Action action)
{
    try {
        action();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TFrmSetLoginMsg::FormShow()
{
    // keepId 0 is the value passed when no particular row is to be made current.
    LoadList(0);
}

long long TFrmSetLoginMsg::CurrentId() const
{
    const QTreeWidgetItem *item = m_list->currentItem();
    // Reads the id that LoadList stored under Qt::UserRole in column 0; 0 tells the handlers that
    // nothing is selected.
    return item ? item->data(0, Qt::UserRole).toLongLong() : 0;
}

void TFrmSetLoginMsg::LoadList(long long keepId)
{
    // Every row is dropped and rebuilt in the order List returns (newest id first), so the
    // selection survives only through keepId.
    m_list->clear();
    for (const LoginMsg &msg : LoginMsgStore::List()) {
        auto *item = new QTreeWidgetItem(m_list);
        item->setText(0, QString::fromStdString(msg.title));
        item->setText(1, QString::fromStdString(msg.beginTime));
        item->setText(2, QString::fromStdString(msg.endTime));
        item->setText(3, msg.allStaff ? QStringLiteral("全部员工") : QStringLiteral("指定部门和员工"));
        item->setText(4, msg.once ? QStringLiteral("仅提醒一次") : QStringLiteral("每次登录都提醒"));
        item->setText(5, msg.blockUp ? QStringLiteral("停用") : QStringLiteral("启用"));
        item->setText(6, QString::fromStdString(msg.content));
        item->setData(0, Qt::UserRole, msg.msgId);
        if (msg.msgId == keepId)
            m_list->setCurrentItem(item);
    }
}

void TFrmSetLoginMsg::btnNewClick()
{
    Guarded([this] {
        std::unique_ptr<TFrmLoginMsgEdit> editor(TFrmLoginMsgEdit::ForNew(this));
        // The list is reloaded only when the editor was accepted, and the new id from SavedId
        // becomes the current row. The unique_ptr deletes the editor when the lambda ends.
        if (ActiveInteraction().RunModal(*editor) == QDialog::Accepted)
            LoadList(editor->SavedId());
    });
}

void TFrmSetLoginMsg::btnEditClick()
{
    Guarded([this] {
        const long long id = CurrentId();
        if (!id) {
            ShowMessage("请选择要修改的条目！", "提示", MessageIcon::Information, this);
            return;
        }
        // ForEdit throws when the record has been deleted meanwhile; Guarded shows that text.
        std::unique_ptr<TFrmLoginMsgEdit> editor(TFrmLoginMsgEdit::ForEdit(this, id));
        if (ActiveInteraction().RunModal(*editor) == QDialog::Accepted)
            LoadList(id);
    });
}

void TFrmSetLoginMsg::btnBlockUpClick()
{
    Guarded([this] {
        const long long id = CurrentId();
        if (!id) {
            ShowMessage("请选择要停用或启用的条目！", "提示", MessageIcon::Information, this);
            return;
        }
        // The flag is reread from the database rather than taken from the shown row, so the toggle
        // uses the stored bBlockUp value.
        const std::optional<LoginMsg> msg = LoginMsgStore::Find(id);
        if (!msg)
            throw OrvaError("记录可能被删除，定位失败！");
        LoginMsgStore::SetBlockUp(id, !msg->blockUp);
        LoadList(id);
    });
}

void TFrmSetLoginMsg::btnDeleteClick()
{
    Guarded([this] {
        const long long id = CurrentId();
        if (!id) {
            ShowMessage("请选择要删除的条目！", "提示", MessageIcon::Information, this);
            return;
        }
        // A declined confirmation leaves the record and the list untouched.
        if (!AskQuestion("确定删除吗？", "请确认", this))
            return;
        LoginMsgStore::Delete(id);
        // The deleted row no longer exists, so no row is made current.
        LoadList(0);
    });
}

namespace {

// Factory for the menu form named TFrmSetLoginMsg. WA_DeleteOnClose makes the dialog free itself
// when it is closed. If the first load throws, the form is deleted here and the error is rethrown,
// so the caller never receives a half-loaded window.
const MenuFormRegistrar kRegistrar("TFrmSetLoginMsg", [](const MenuFormRequest &request) -> QWidget * {
    auto *form = new TFrmSetLoginMsg(request.owner);
    form->setAttribute(Qt::WA_DeleteOnClose);
    try {
        form->FormShow();
    } catch (...) {
        delete form;
        throw;
    }
    return form;
});

} // namespace

} // namespace orva
