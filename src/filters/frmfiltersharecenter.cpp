/*
 * Share centre dialog for one form: a name search fills a checkable list of shared filters, and
 * the buttons copy the checked ones to the operator, while the context menu deletes them. Fill
 * keeps the fetched filters in m_filters in row order, so CheckedFilters maps checked rows back to
 * filters by index. Every action that reaches the store runs inside Guarded, which turns a thrown
 * std::exception into a warning box.
 */
#include "filters/frmfiltersharecenter.h"

#include "filters/filtersharestore.h"

#include "session/hostrecord.h"
#include "ui/interaction.h"
#include "orva/session.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

namespace orva {

namespace {

// Creates a named push button owned by the dialog and appends it to the given layout.
QPushButton *Button(QWidget *owner, QLayout *layout, const char *name, const char *caption)
{
    auto *button = new QPushButton(QString::fromUtf8(caption), owner);
    button->setObjectName(name);
    layout->addWidget(button);
    return button;
}

template<typename Action>
void Guarded(QWidget *owner, Action action)
{
    // Only std::exception is caught; other exceptions leave the handler.
    try {
        action();
    } catch (const std::exception &e) {
        ShowMessage(e.what(), "提示", MessageIcon::Warning, owner);
    }
}

} // namespace

TfrmFilterShareCenter::TfrmFilterShareCenter(QWidget *owner, const std::string &formName)
    : QDialog(owner), m_formName(formName)
{
    setObjectName("frmFilterShareCenter");
    setWindowTitle(QStringLiteral("自定义过滤共享中心"));
    resize(640, 420);

    auto *search = new QHBoxLayout;
    edtFilterName = new QLineEdit(this);
    edtFilterName->setObjectName("edtFilterName");
    search->addWidget(edtFilterName, 1);
    QPushButton *find = Button(this, search, "btnSearch", "搜索");
    find->setToolTip(QStringLiteral("搜索"));

    lvShare = new QTreeWidget(this);
    lvShare->setObjectName("lvShare");
    lvShare->setHeaderLabels({QStringLiteral("序号"), QStringLiteral("名称"), QStringLiteral("时间"),
                              QStringLiteral("共享账号"), QStringLiteral("操作")});
    lvShare->setRootIsDecorated(false);
    lvShare->setContextMenuPolicy(Qt::CustomContextMenu);
    m_menu = new QMenu(this);
    m_menu->setObjectName("pmShare");
    QAction *remove = m_menu->addAction(QStringLiteral("删除"));
    remove->setObjectName("mniDelete");

    auto *buttons = new QHBoxLayout;
    QPushButton *all = Button(this, buttons, "btnSelectAll", "全部选中");
    QPushButton *invert = Button(this, buttons, "btnInvert", "反选");
    buttons->addStretch(1);
    QPushButton *copy = Button(this, buttons, "btnCopy", "复制使用");
    QPushButton *close = Button(this, buttons, "btnClose", "关闭");

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(lvShare, 1);
    layout->addLayout(buttons);

    connect(find, &QPushButton::clicked, this, &TfrmFilterShareCenter::btnSearchClick);
    // Pressing Enter in the name box searches just as the button does.
    connect(edtFilterName, &QLineEdit::returnPressed, this, &TfrmFilterShareCenter::btnSearchClick);
    connect(all, &QPushButton::clicked, this, &TfrmFilterShareCenter::btnSelectAllClick);
    connect(invert, &QPushButton::clicked, this, &TfrmFilterShareCenter::btnInvertClick);
    connect(copy, &QPushButton::clicked, this, &TfrmFilterShareCenter::btnCopyClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(remove, &QAction::triggered, this, &TfrmFilterShareCenter::mniDeleteClick);
    // The click position is in viewport coordinates, so it is mapped through the viewport to place
    // the menu under the cursor.
    connect(lvShare, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_menu->popup(lvShare->viewport()->mapToGlobal(pos)); });
}

void TfrmFilterShareCenter::FormShow()
{
    // The first list is loaded with whatever the search box holds.
    btnSearchClick();
}

void TfrmFilterShareCenter::btnSearchClick()
{
    // The name part is trimmed before the query, so a box holding only blanks searches with an
    // empty name part.
    Guarded(this, [this] { Fill(ListSharedFilters(m_formName, edtFilterName->text().trimmed().toStdString())); });
}

void TfrmFilterShareCenter::Fill(const std::vector<TSavedFilter> &filters)
{
    // Rows are added in the same order as m_filters and numbered from 1, so row i stands for
    // m_filters[i].
    m_filters = filters;
    lvShare->clear();
    int number = 0;
    for (const TSavedFilter &filter : m_filters) {
        auto *row = new QTreeWidgetItem(lvShare);
        row->setText(0, QString::number(++number));
        row->setText(1, QString::fromStdString(filter.filterName));
        row->setText(2, QString::fromStdString(filter.shareTime));
        row->setText(3, QString::fromStdString(filter.loginName));
        row->setText(4, QStringLiteral("复制使用"));
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(0, Qt::Unchecked);
    }
}

std::vector<TSavedFilter> TfrmFilterShareCenter::CheckedFilters() const
{
    std::vector<TSavedFilter> checked;
    // Bounded by both counts in case the rows and the stored filters differ in number; the checked
    // filters keep their list order.
    for (int i = 0; i < lvShare->topLevelItemCount() && i < static_cast<int>(m_filters.size()); ++i)
        if (lvShare->topLevelItem(i)->checkState(0) == Qt::Checked)
            checked.push_back(m_filters[static_cast<std::size_t>(i)]);
    return checked;
}

void TfrmFilterShareCenter::btnSelectAllClick()
{
    for (int i = 0; i < lvShare->topLevelItemCount(); ++i)
        lvShare->topLevelItem(i)->setCheckState(0, Qt::Checked);
}

void TfrmFilterShareCenter::btnInvertClick()
{
    for (int i = 0; i < lvShare->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = lvShare->topLevelItem(i);
        row->setCheckState(0, row->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

void TfrmFilterShareCenter::btnCopyClick()
{
    Guarded(this, [this] {
        // Every message from the copy is shown, one box each, in the order the store returned
        // them.
        const TShareCopyResult result = CopySharedFilters(m_formName, HostSession().operatorName, CheckedFilters());
        for (const std::string &message : result.messages)
            ShowMessage(message, "提示", MessageIcon::Information, this);
    });
}

void TfrmFilterShareCenter::mniDeleteClick()
{
    Guarded(this, [this] {
        const std::vector<TSavedFilter> chosen = CheckedFilters();
        const Session &session = HostSession();
        // A rightsLimited value of zero counts as administrator; when a refusal comes back it is
        // shown, and nothing is asked or deleted.
        const std::string refusal = DeleteRefusal(session.operatorName, session.rightsLimited == 0, chosen);
        if (!refusal.empty()) {
            ShowMessage(refusal, "提示", MessageIcon::Information, this);
            return;
        }
        if (!AskQuestion("确定要删除共享自定义过滤项吗？", "请确认", this))
            return;
        DeleteSharedFilters(chosen);
        // Re-running the search refreshes the list with the current name part. The search has its
        // own guard, so a failing refresh still reports its error after the delete has gone
        // through.
        btnSearchClick();
    });
}

} // namespace orva
