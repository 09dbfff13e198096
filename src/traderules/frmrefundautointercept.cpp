/*
 * Shows the refund automatic logistics interception strategies in a checkable list, with a log tab
 * for the current row. The form is registered as a menu form that is deleted when closed. Searches
 * take their query from RefundAutoInterceptStore. New, edit, delete and enable/disable go through
 * EditRefundAutoIntercept or the store, then call Search with the id to keep current, so the list
 * and its log refresh together. Handlers run inside Guarded, which turns a std::exception into a
 * warning box. Strategies are identified by the RecID key, parsed by IdOf.
 */
#include "traderules/frmrefundautointercept.h"

#include "data/cfgsys.h"
#include "listview/framelistview.h"
#include "listview/framelistviewlog.h"
#include "listview/layoutcolumn.h"
#include "session/formregistry.h"
#include "session/localcfg.h"
#include "traderules/frmrefundautointerceptedit.h"
#include "traderules/refundautointerceptstore.h"
#include "ui/interaction.h"

#include "orva/error.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include <charconv>
#include <exception>

namespace orva {

namespace {

constexpr const char *kSearchSetting = "RefundAutoIntercept_Search";

QString U(const char *text) { return QString::fromUtf8(text); }

QPushButton *Button(QWidget *owner, QHBoxLayout *row, const char *caption, const char *name)
{
    auto *button = new QPushButton(U(caption), owner);
    button->setObjectName(name);
    row->addWidget(button);
    return button;
}

// Accepts only a complete number: "12" gives 12, while "", "12a" or " 12" throw an OrvaError
// naming the key. CheckedIds and CurrentId rely on this, so one bad key stops the whole action
// instead of acting on a wrong id.
long long IdOf(const std::string &key)
{
    long long id = 0;
    const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), id);
    if (key.empty() || ec != std::errc() || end != key.data() + key.size())
        throw OrvaError("内部错误,无效的策略编号：" + key);
    return id;
}

// The href "#" is never followed; the linkActivated handlers open the configured page instead.
QLabel *Link(QWidget *owner, const char *name, const char *caption)
{
    auto *label = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(U(caption)), owner);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    return label;
}

} // namespace

// Shows any std::exception as a warning parented to this dialog; other exception types pass
// through. Nesting does no harm: EditRule guards itself even when btnEditClick's guard already
// wraps it.
template <typename Action> void TfrmRefundAutoIntercept::Guarded(Action action)
{
    try {
        action();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

TfrmRefundAutoIntercept::TfrmRefundAutoIntercept(QWidget *owner) : QDialog(owner)
{
    setObjectName("TfrmRefundAutoIntercept");
    setWindowTitle(U("退款自动物流拦截策略"));
    resize(900, 600);

    auto *hint = new QHBoxLayout;
    hint->addWidget(new QLabel(U("若要支持退款自动物流拦截策略，请先进行拦截授权设置："), this));
    QLabel *authLink = Link(this, "lblAuthLink", "点击这里 ");
    hint->addWidget(authLink);
    hint->addStretch(1);
    QLabel *helpLink = Link(this, "lblHelpLink", "策略生效情况说明");
    hint->addWidget(helpLink);

    auto *tools = new QHBoxLayout;
    QPushButton *btnNew = Button(this, tools, "新建", "btnNew");
    QPushButton *btnEdit = Button(this, tools, "修改", "btnEdit");
    QPushButton *btnDelete = Button(this, tools, "删除", "btnDelete");
    QPushButton *btnExport = Button(this, tools, "导出", "btnExport");
    QPushButton *btnRefresh = Button(this, tools, "刷新", "btnRefresh");
    QPushButton *btnSelectAll = Button(this, tools, "全部选中", "btnSelectAll");
    QPushButton *btnInvert = Button(this, tools, "反选", "btnInvert");
    tools->addStretch(1);
    cbbSearchKind = new QComboBox(this);
    cbbSearchKind->setObjectName("cbbSearchKind");
    cbbSearchKind->addItems({U("按策略名称查询"), U("显示全部")});
    tools->addWidget(cbbSearchKind);
    edtSearch = new QLineEdit(this);
    edtSearch->setObjectName("edtSearch");
    edtSearch->setMaxLength(50);
    tools->addWidget(edtSearch);
    QPushButton *btnSearch = Button(this, tools, "查询", "btnSearch");

    lvRule = new TFrameListView(this);
    lvRule->setObjectName("lvRule");
    // RecID is the key that CheckedKeys, SelectedKey and KeyOf return, which IdOf turns into
    // strategy ids.
    lvRule->SetKeyField("RecID");
    lvRule->SetColumns({LayoutColumn("RuleName", "策略名称", 160), LayoutColumn("bBlockUp", "停用", 50),
                        LayoutColumn("Interception", "拦截处理", 180), LayoutColumn("ConditionsList", "匹配条件", 260),
                        LayoutColumn("Pri", "优先级", 60), LayoutColumn("Remark", "备注", 200)});
    lvRule->SetCheckBoxes(true);
    // The list keeps its own order (newest first), which a column click must not follow with a second one.
    lvRule->SetColumnSort(false);
    lvRule->SetPageSize(1000);
    TExportItemInfo exportInfo;
    exportInfo.exportName = "退款自动物流拦截策略";
    lvRule->SetExportInfo(exportInfo);
    QMenu *menu = lvRule->PopupMenu();
    menu->addSeparator();
    const auto addAction = [menu](const char *caption, const char *name) {
        QAction *action = menu->addAction(U(caption));
        action->setObjectName(name);
        return action;
    };
    QAction *actRefresh = addAction("刷新", "actRefresh");
    QAction *actEnable = addAction("启用", "actEnable");
    QAction *actDisable = addAction("停用", "actDisable");

    pcBottom = new QTabWidget(this);
    pcBottom->setObjectName("pcBottom");
    lvLog = new TFrameListViewLog(pcBottom);
    lvLog->setObjectName("lvLog");
    pcBottom->addTab(lvLog, U("日志"));

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(lvRule);
    splitter->addWidget(pcBottom);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);

    lblTotal = new QLabel(this);
    lblTotal->setObjectName("lblTotal");

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(hint);
    layout->addLayout(tools);
    layout->addWidget(splitter, 1);
    layout->addWidget(lblTotal);

    connect(btnNew, &QPushButton::clicked, this, &TfrmRefundAutoIntercept::btnNewClick);
    connect(btnEdit, &QPushButton::clicked, this, &TfrmRefundAutoIntercept::btnEditClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmRefundAutoIntercept::btnDeleteClick);
    connect(btnExport, &QPushButton::clicked, lvRule, &TFrameListView::ExportClick);
    connect(btnRefresh, &QPushButton::clicked, this, [this] { Guarded([this] { Search(CurrentId()); }); });
    connect(actRefresh, &QAction::triggered, this, [this] { Guarded([this] { Search(CurrentId()); }); });
    connect(btnSelectAll, &QPushButton::clicked, lvRule, &TFrameListView::CheckAllClick);
    connect(btnInvert, &QPushButton::clicked, lvRule, &TFrameListView::InvertCheckClick);
    connect(btnSearch, &QPushButton::clicked, this, [this] { Guarded([this] { Search(); }); });
    connect(edtSearch, &QLineEdit::returnPressed, this, [this] { Guarded([this] { Search(); }); });
    connect(actEnable, &QAction::triggered, this, [this] { SetBlockUpClick(false); });
    connect(actDisable, &QAction::triggered, this, [this] { SetBlockUpClick(true); });
    // Each change of the search kind is saved to the local settings at once; FormShow reads it
    // back.
    connect(cbbSearchKind, &QComboBox::currentIndexChanged, this,
            [](int index) { SetLocalCfg(kSearchSetting, std::to_string(index)); });
    connect(lvRule->DataListView()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { Guarded([this] { ShowRuleLog(); }); });
    connect(lvRule->DataListView(), &QTreeView::doubleClicked, this, [this] { EditRule(CurrentId()); });
    connect(authLink, &QLabel::linkActivated, this,
            [this] { OpenConfiguredPage(kAuthUrlRule, "拦截授权设置"); });
    connect(helpLink, &QLabel::linkActivated, this,
            [this] { OpenConfiguredPage(kHelpUrlRule, "策略生效情况说明"); });
}

// Restores the saved search kind, where "1" means show all and any other value means search by
// name. Signals are blocked so the change handler does not write the value straight back. Then the
// list is loaded.
void TfrmRefundAutoIntercept::FormShow()
{
    {
        const QSignalBlocker blocker(cbbSearchKind);
        cbbSearchKind->setCurrentIndex(GetLocalCfg(kSearchSetting) == "1" ? 1 : 0);
    }
    Search();
}

// Re-queries the list for the chosen kind and keyword, then picks the current row. That is the row
// whose key equals a positive keepRecId, else the first row, else none. With keepRecId 42 found on
// row 3, row 3 becomes current; if 42 is gone, row 0 does.
void TfrmRefundAutoIntercept::Search(long long keepRecId)
{
    lvRule->SetBaseSql(RefundAutoInterceptStore::ListSql(cbbSearchKind->currentIndex(), edtSearch->text().toStdString()));
    lvRule->Query();
    int current = lvRule->RowCount() > 0 ? 0 : -1;
    for (int row = 0; keepRecId > 0 && row < lvRule->RowCount(); ++row)
        if (lvRule->KeyOf(row) == std::to_string(keepRecId))
            current = row;
    QTreeView *view = lvRule->DataListView();
    if (current >= 0)
        view->setCurrentIndex(view->model()->index(current, 0));
    UpdateTotal();
    // Called directly because an empty list sets no current row and sends no currentChanged, yet
    // the log must still be reloaded.
    ShowRuleLog();
}

void TfrmRefundAutoIntercept::UpdateTotal()
{
    lblTotal->setText(U("当前总数量：%1条").arg(lvRule->RecordCount()));
}

std::vector<long long> TfrmRefundAutoIntercept::CheckedIds() const
{
    std::vector<long long> ids;
    for (const std::string &key : lvRule->CheckedKeys())
        ids.push_back(IdOf(key));
    return ids;
}

// Returns 0 when no row is current; EditRule and ShowRuleLog treat 0 as nothing selected.
long long TfrmRefundAutoIntercept::CurrentId() const
{
    const std::string key = lvRule->SelectedKey();
    return key.empty() ? 0 : IdOf(key);
}

void TfrmRefundAutoIntercept::ShowRuleLog()
{
    // Without a current strategy the log shows no rows.
    lvLog->SetBaseSql(RefundAutoInterceptStore::LogSql(CurrentId()));
    lvLog->Query();
}

// An empty address or "-1" in the named system rule counts as unset, and the message tells the
// user which rule to fill in. Otherwise the shell opens the address.
void TfrmRefundAutoIntercept::OpenConfiguredPage(const char *rule, const char *what)
{
    const std::string address = ReadCfgSys(rule);
    if (address.empty() || address == "-1") {
        ShowMessage(std::string("未设置“") + what + "”的地址，请在系统规则“" + rule + "”中设置！", "提示",
                    MessageIcon::Information, this);
        return;
    }
    ActiveInteraction().ShellOpen(address);
}

// Id 0 opens the editor for a new strategy; a returned saved id becomes the current row after the
// refresh.
void TfrmRefundAutoIntercept::btnNewClick()
{
    Guarded([this] {
        if (const auto saved = EditRefundAutoIntercept(this, 0))
            Search(*saved);
    });
}

// More than one checked strategy is refused. A single checked row wins over the current row, and
// with none checked the current row is edited.
void TfrmRefundAutoIntercept::btnEditClick()
{
    Guarded([this] {
        const std::vector<long long> checked = CheckedIds();
        if (checked.size() > 1) {
            ShowMessage("暂不支持批量修改！", "提示", MessageIcon::Information, this);
            return;
        }
        EditRule(checked.empty() ? CurrentId() : checked.front());
    });
}

void TfrmRefundAutoIntercept::EditRule(long long recId)
{
    Guarded([this, recId] {
        if (recId <= 0) {
            ShowMessage("请先选中批次策略再进行操作！", "提示", MessageIcon::Information, this);
            return;
        }
        if (const auto saved = EditRefundAutoIntercept(this, recId))
            Search(*saved);
    });
}

// Acts on checked rows only, after a confirmation that states their count. The refresh keeps no
// row, so the first remaining strategy becomes current.
void TfrmRefundAutoIntercept::btnDeleteClick()
{
    Guarded([this] {
        const std::vector<long long> ids = CheckedIds();
        if (ids.empty()) {
            ShowMessage("请先选择退款自动物流拦截策略再进行操作！", "提示", MessageIcon::Information, this);
            return;
        }
        if (!AskQuestion("确定要删除已勾选的" + std::to_string(ids.size()) + "条退款自动物流拦截策略吗？", "请确认", this))
            return;
        RefundAutoInterceptStore::Delete(ids);
        Search();
    });
}

// The current id is read before the change so the refreshed list returns to that row. The checked
// ids, not the current row, are what get switched.
void TfrmRefundAutoIntercept::SetBlockUpClick(bool blockUp)
{
    Guarded([this, blockUp] {
        const std::vector<long long> ids = CheckedIds();
        if (ids.empty()) {
            ShowMessage("请先选择退款自动物流拦截策略再进行操作！", "提示", MessageIcon::Information, this);
            return;
        }
        const long long current = CurrentId();
        RefundAutoInterceptStore::SetBlockUp(ids, blockUp);
        Search(current);
    });
}

namespace {

// If FormShow throws, the form is deleted here and the exception rethrown, since the host never
// gets a pointer it could close or free.
const MenuFormRegistrar kRegistrar("TfrmRefundAutoIntercept", [](const MenuFormRequest &request) -> QWidget * {
    auto *form = new TfrmRefundAutoIntercept(request.owner);
    // The host shows the menu form and forgets it: it goes when the user closes it.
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
