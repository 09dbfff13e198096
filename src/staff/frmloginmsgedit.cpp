/*
 * Builds the reminder editor and moves one LoginMsg between its widgets and LoginMsgStore. ForNew
 * and ForEdit are the only ways to create it. Each one builds the dialog, sets the fields
 * (defaults or the stored record), then calls FillReceivers to load the department and staff lists
 * with the record's receivers ticked. btnOKClick reads the widgets back into a LoginMsg and asks
 * LoginMsgStore::Check for the first problem, then calls Save. It keeps the returned id in
 * m_msgId, so after accept the caller reads it through SavedId.
 */
#include "staff/frmloginmsgedit.h"

#include "data/dataroutines.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "ui/interaction.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <memory>

namespace orva {

namespace {

// Used for display, for parsing in ForEdit and for formatting in btnOKClick, so the time strings
// the store checks and saves match what the editors show.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Adds one checkable row per result row: column 0 is the id, kept under Qt::UserRole, and column 1
// is the caption. A row starts ticked when its id is found in ticked, checked by a linear search
// for each row.
void FillChecked(QListWidget *list, const std::string &sql, const std::vector<long long> &ticked)
{
    QueryGuard query = OpenSQL(sql);
    Dataset &ds = query.dataset();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const long long id = ds.FieldAt(0).AsInteger();
        auto *item = new QListWidgetItem(QString::fromStdString(ds.FieldAt(1).AsString()), list);
        item->setData(Qt::UserRole, id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(std::find(ticked.begin(), ticked.end(), id) != ticked.end() ? Qt::Checked : Qt::Unchecked);
    }
}

// Returns the UserRole ids of the checked rows in list order; the result is empty when nothing is
// ticked.
std::vector<long long> Ticked(const QListWidget *list)
{
    std::vector<long long> ids;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            ids.push_back(list->item(i)->data(Qt::UserRole).toLongLong());
    return ids;
}

} // namespace

TFrmLoginMsgEdit::TFrmLoginMsgEdit(QWidget *owner) : QDialog(owner)
{
    setObjectName("TFrmLoginMsgEdit");
    setWindowTitle(QStringLiteral("登录提醒"));
    m_title = new QLineEdit(this);
    m_title->setObjectName("edtTitle");
    m_title->setMaxLength(100);
    m_content = new QPlainTextEdit(this);
    m_content->setObjectName("memContent");
    m_begin = new QDateTimeEdit(this);
    m_begin->setObjectName("dtBegin");
    m_begin->setDisplayFormat(kTimeFormat);
    m_end = new QDateTimeEdit(this);
    m_end->setObjectName("dtEnd");
    m_end->setDisplayFormat(kTimeFormat);
    m_all = new QRadioButton(QStringLiteral("全部员工"), this);
    m_all->setObjectName("rbAllStaff");
    m_chosen = new QRadioButton(QStringLiteral("指定部门和员工"), this);
    m_chosen->setObjectName("rbChosen");
    m_depts = new QListWidget(this);
    m_depts->setObjectName("lstDept");
    m_staff = new QListWidget(this);
    m_staff->setObjectName("lstStaff");
    m_frequency = new QComboBox(this);
    m_frequency->setObjectName("cbFrequency");
    // Index 0 means once and index 1 means every login; ForEdit and btnOKClick both rely on this
    // order.
    m_frequency->addItems({QStringLiteral("仅提醒一次"), QStringLiteral("每次登录都提醒")});
    auto *ok = new QPushButton(QStringLiteral("保存"), this);
    ok->setObjectName("btnOK");
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName("btnCancel");

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("标题："), m_title);
    form->addRow(QStringLiteral("内容："), m_content);
    form->addRow(QStringLiteral("开始时间："), m_begin);
    form->addRow(QStringLiteral("结束时间："), m_end);
    form->addRow(QStringLiteral("频率："), m_frequency);
    auto *who = new QHBoxLayout;
    who->addWidget(m_all);
    who->addWidget(m_chosen);
    form->addRow(QStringLiteral("提醒对象："), who);
    auto *lists = new QHBoxLayout;
    lists->addWidget(m_depts);
    lists->addWidget(m_staff);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    // Checking m_all disables both lists and unchecking it enables them again; the setChecked
    // calls in FillReceivers also trigger this when they change the state.
    connect(m_all, &QRadioButton::toggled, this, [this](bool all) {
        m_depts->setEnabled(!all);
        m_staff->setEnabled(!all);
    });
    connect(ok, &QPushButton::clicked, this, &TFrmLoginMsgEdit::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmLoginMsgEdit::FillReceivers(const LoginMsg &msg)
{
    // Only staff rows with bStore = 0 and bBlockUp = 0 are offered.
    FillChecked(m_depts, "select DeptID,DeptName from G_Cfg_Dept order by OrderPos,DeptID", msg.deptIds);
    FillChecked(m_staff, "select StaffID,Name from G_Cfg_StaffList where bStore = 0 and bBlockUp = 0 order by OrderPos,StaffID",
                msg.staffIds);
    m_all->setChecked(msg.allStaff);
    m_chosen->setChecked(!msg.allStaff);
}

// A new record keeps m_msgId at 0, so Save inserts it. The period runs from today 00:00:00 to
// 23:59:59 seven days later, for example day D to the end of day D+7. The unique_ptr frees the
// dialog if anything throws before release; after that the caller owns it.
TFrmLoginMsgEdit *TFrmLoginMsgEdit::ForNew(QWidget *owner)
{
    std::unique_ptr<TFrmLoginMsgEdit> form(new TFrmLoginMsgEdit(owner));
    const QDateTime now = QDateTime::currentDateTime();
    const QDate today = now.date();
    form->m_begin->setDateTime(QDateTime(today, QTime(0, 0)));
    form->m_end->setDateTime(QDateTime(today.addDays(7), QTime(23, 59, 59)));
    form->FillReceivers(LoginMsg{});
    return form.release();
}

TFrmLoginMsgEdit *TFrmLoginMsgEdit::ForEdit(QWidget *owner, long long msgId)
{
    // A missing record throws OrvaError before any dialog is built.
    const std::optional<LoginMsg> msg = LoginMsgStore::Find(msgId);
    if (!msg)
        throw OrvaError("记录可能被删除，定位失败！");
    std::unique_ptr<TFrmLoginMsgEdit> form(new TFrmLoginMsgEdit(owner));
    // A non-zero id makes SaveSql update this record instead of inserting a new one.
    form->m_msgId = msgId;
    form->m_title->setText(QString::fromStdString(msg->title));
    form->m_content->setPlainText(QString::fromStdString(msg->content));
    form->m_begin->setDateTime(QDateTime::fromString(QString::fromStdString(msg->beginTime), kTimeFormat));
    form->m_end->setDateTime(QDateTime::fromString(QString::fromStdString(msg->endTime), kTimeFormat));
    form->m_frequency->setCurrentIndex(msg->once ? 0 : 1);
    form->FillReceivers(*msg);
    return form.release();
}

void TFrmLoginMsgEdit::btnOKClick()
{
    LoginMsg msg;
    msg.msgId = m_msgId;
    // Title and content are trimmed, so whitespace-only text is refused by Check as empty.
    msg.title = m_title->text().trimmed().toStdString();
    msg.content = m_content->toPlainText().trimmed().toStdString();
    msg.beginTime = m_begin->dateTime().toString(kTimeFormat).toStdString();
    msg.endTime = m_end->dateTime().toString(kTimeFormat).toStdString();
    msg.allStaff = m_all->isChecked();
    msg.once = m_frequency->currentIndex() == 0;
    // Receiver ids are gathered only in the chosen mode; with everyone selected they stay empty
    // and no receiver rows are written.
    if (!msg.allStaff) {
        msg.deptIds = Ticked(m_depts);
        msg.staffIds = Ticked(m_staff);
    }
    // Checked here so the problem shows as information and the dialog stays open; Save runs Check
    // again and would throw the same text.
    const std::string problem = LoginMsgStore::Check(msg);
    if (!problem.empty()) {
        ShowMessage(problem, "提示", MessageIcon::Information, this);
        return;
    }
    try {
        // On success m_msgId takes the stored id, which is how a new record's id reaches SavedId.
        // On an exception the warning is shown and the dialog stays open.
        m_msgId = LoginMsgStore::Save(msg);
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
        return;
    }
    accept();
}

} // namespace orva
