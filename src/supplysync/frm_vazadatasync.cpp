/*
 * A dialog with a shop picker over one tab per sync kind, built in SyncTab order from kTabs and
 * each tab's SyncColumns. Refreshing the active tab builds a query from that tab's controls. It
 * reads the rows through supplysync and keeps them in the page's rows, while the list shows their
 * display form. Each list row's RowNo key is an index into those rows, which the sync button uses
 * to queue a push and reload. Shop changes, tab switches, Enter in a search box and refresh clicks
 * all reload only the active tab, and Guarded shows any std::exception as a warning.
 */
#include "supplysync/frm_vazadatasync.h"

#include "controls/qmadvanceddbcomboboxex.h"
#include "listview/commonlistview.h"
#include "listview/layoutcolumn.h"
#include "session/formregistry.h"
#include "supplysync/supplysyncstore.h"
#include "ui/interaction.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include <exception>

namespace orva {

using supplysync::SyncTab;

namespace {

const char *const kHelpAddress = "https://help.orva.example/supply-chain/data-sync";

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// Indexed by SyncTab value, so the order of kTabs must follow the enum.
struct TabText
{
    const char *caption;
    const char *suffix; // of the tab's object names
    const char *syncButton;
    // A null first entry means the tab gets no search, status or limit controls.
    std::array<const char *, 3> searchKinds; // empty on tabs without a search
    bool mappedWording;                      // "未映射"/"已映射" in place of the sync wording
};

const std::array<TabText, supplysync::kSyncTabCount> kTabs{{
    {"仓库同步", "Warehouse", "仓库同步", {nullptr, nullptr, nullptr}, false},
    {"物流同步", "Logistic", "物流同步", {nullptr, nullptr, nullptr}, false},
    {"货品同步", "Goods", "货品同步", {"按货品编号查询", "按货品名称查询", "按条码查询"}, false},
    {"组合货品同步", "FitGoods", "组合货品同步", {"按货品编号查询", "按系统编码查询", "按组合装名称查询"}, false},
    {"货品关联", "GoodsMatch", "货品关联", {"按货品编号查询", "按货品名称查询", "按平台商品ID查询"}, false},
    {"组合货品关联", "FitMatch", "组合货品关联", {"按平台商品ID查询", "按组合货品编号查询", "按组合货品名称查询"}, true},
}};

// Builds widget object names, e.g. "btnRefresh" with "Goods" gives "btnRefreshGoods".
std::string Name(const char *prefix, const TabText &text)
{
    return std::string(prefix) + text.suffix;
}

QComboBox *Choice(QWidget *owner, const std::string &name, std::initializer_list<const char *> items)
{
    auto *box = new QComboBox(owner);
    box->setObjectName(QString::fromStdString(name));
    for (const char *item : items)
        box->addItem(U(item));
    return box;
}

} // namespace

Tfrm_VAZADataSync::Tfrm_VAZADataSync(QWidget *owner) : QDialog(owner)
{
    setObjectName("Tfrm_VAZADataSync");
    setWindowTitle(U("供应链数据同步"));
    resize(980, 620);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(U("店铺："), this));
    cbbShop = new TQmAdvancedDBComboBoxEx(this);
    cbbShop->setObjectName("cbbShop");
    cbbShop->KeyFieldName = "ShopID";
    cbbShop->DescFieldName = "ShopName";
    cbbShop->setMinimumWidth(220);
    top->addWidget(cbbShop);
    top->addStretch(1);
    auto *help = new QLabel(this);
    help->setObjectName("lblHelp");
    help->setText("<a href=\"help\">" + U("帮助") + "</a>");
    top->addWidget(help);

    pcSync = new QTabWidget(this);
    pcSync->setObjectName("pcSync");
    // Tabs are added in enum order, so a tab's index in pcSync equals its SyncTab value, and
    // RefreshActiveTab casts the index back on that basis.
    for (int number = 0; number < supplysync::kSyncTabCount; ++number)
        BuildTab(static_cast<SyncTab>(number));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pcSync, 1);

    cbbShop->OnChange = [this] { Guarded([this] { RefreshActiveTab(); }); };
    connect(pcSync, &QTabWidget::currentChanged, this, [this] { Guarded([this] { RefreshActiveTab(); }); });
    connect(help, &QLabel::linkActivated, this, [] { ActiveInteraction().ShellOpen(kHelpAddress); });
}

// Each TCommonListView is freed while its QTreeView still exists. Qt deletes the views later, as
// children of the dialog.
Tfrm_VAZADataSync::~Tfrm_VAZADataSync()
{
    // The lists go before their views.
    for (TabPage &page : m_pages)
        page.list.reset();
}

// Only std::exception is caught, and its what() text becomes the message.
template <typename Action> void Tfrm_VAZADataSync::Guarded(Action action)
{
    try {
        action();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void Tfrm_VAZADataSync::BuildTab(SyncTab tab)
{
    const TabText &text = kTabs[static_cast<std::size_t>(tab)];
    TabPage &page = m_pages[static_cast<std::size_t>(tab)];
    page.rows = std::make_unique<supplysync::SyncRows>();
    auto *widget = new QWidget;
    widget->setObjectName(QString::fromStdString(Name("ts", text)));
    auto *bar = new QHBoxLayout;
    // Only tabs with search kinds get the search bar, so searchKind stays null elsewhere, and
    // QueryOf tests that pointer.
    if (text.searchKinds[0]) {
        page.searchKind = Choice(widget, Name("cbbSearchKind", text),
                                 {text.searchKinds[0], text.searchKinds[1], text.searchKinds[2]});
        page.searchText = new QLineEdit(widget);
        page.searchText->setObjectName(QString::fromStdString(Name("edtSearch", text)));
        page.status = text.mappedWording ? Choice(widget, Name("cbbStatus", text), {"全部", "未映射", "已映射"})
                                         : Choice(widget, Name("cbbStatus", text), {"全部", "未同步成功", "同步成功"});
        page.limit = Choice(widget, Name("cbbLimit", text), {"100", "200", "300", "500", "1000", "不限"});
        // Index 3 is "500", the default row limit.
        page.limit->setCurrentIndex(3);
        bar->addWidget(page.searchKind);
        bar->addWidget(page.searchText, 1);
        bar->addWidget(new QLabel(U("状态："), widget));
        bar->addWidget(page.status);
        bar->addWidget(new QLabel(U("显示条数："), widget));
        bar->addWidget(page.limit);
        connect(page.searchText, &QLineEdit::returnPressed, this, [this] { Guarded([this] { RefreshActiveTab(); }); });
    }
    auto *refresh = new QPushButton(U("刷新数据"), widget);
    refresh->setObjectName(QString::fromStdString(Name("btnRefresh", text)));
    auto *sync = new QPushButton(U(text.syncButton), widget);
    sync->setObjectName(QString::fromStdString(Name("btnSync", text)));
    bar->addWidget(refresh);
    bar->addWidget(sync);
    if (!text.searchKinds[0])
        bar->addStretch(1);

    page.view = new QTreeView(widget);
    page.view->setObjectName(QString::fromStdString(Name("lv", text)));
    // Each tab stores its layout under its own name. Columns come from SyncColumns, not from the
    // data.
    page.list = std::make_unique<TCommonListView>(page.view, std::string("供应链数据同步_") + text.suffix,
                                                  TCommonListViewFlags{.autoColumns = false});
    // The RowNo field gives the key that btnSyncClick turns back into an index.
    page.list->SetKeyField("RowNo");
    std::vector<TGridLayoutColumn> columns;
    for (const supplysync::SyncColumn &column : supplysync::SyncColumns(tab))
        columns.push_back(LayoutColumn(column.field, column.caption, column.width));
    page.list->SetColumns(columns);
    page.list->ExportInfo().exportName = text.caption;

    auto *layout = new QVBoxLayout(widget);
    layout->addLayout(bar);
    layout->addWidget(page.view, 1);
    pcSync->addTab(widget, U(text.caption));

    connect(refresh, &QPushButton::clicked, this, [this] { Guarded([this] { RefreshActiveTab(); }); });
    connect(sync, &QPushButton::clicked, this, [this, tab] { btnSyncClick(tab); });
}

void Tfrm_VAZADataSync::FormShow()
{
    cbbShop->LoadFromCache("G_Cfg_ShopList", "bAoxiangAgent = 1 and bBlockUp = 0");
    // Layouts are loaded before the first refresh fills any list.
    for (TabPage &page : m_pages)
        page.list->LoadLayout();
    // With no eligible shop, ShopId stays 0 and the refresh only clears the list.
    if (cbbShop->Count() > 0)
        cbbShop->SetItemIndex(0);
    RefreshActiveTab();
}

long long Tfrm_VAZADataSync::ShopId() const
{
    const std::string key = cbbShop->GetCurrKeyID();
    // Accepts at most 18 digits, so stoll cannot overflow. An empty key or one with non-digits
    // gives 0, which RefreshActiveTab treats as no shop.
    if (key.empty() || key.find_first_not_of("0123456789") != std::string::npos || key.size() > 18)
        return 0;
    return std::stoll(key);
}

supplysync::SyncListQuery Tfrm_VAZADataSync::QueryOf(SyncTab tab) const
{
    const TabPage &page = m_pages[static_cast<std::size_t>(tab)];
    supplysync::SyncListQuery query;
    query.tab = tab;
    query.shopId = ShopId();
    if (page.searchKind) {
        query.searchKind = page.searchKind->currentIndex();
        query.text = page.searchText->text().trimmed().toStdString();
        query.status = page.status->currentIndex();
        // The last choice means no limit and maps to 0. Any other choice uses its text, e.g. "500"
        // gives 500.
        query.limit = page.limit->currentIndex() == page.limit->count() - 1 ? 0 : page.limit->currentText().toInt();
    }
    return query;
}

void Tfrm_VAZADataSync::RefreshActiveTab()
{
    const auto tab = static_cast<SyncTab>(pcSync->currentIndex());
    TabPage &page = m_pages[static_cast<std::size_t>(tab)];
    // Without a shop, the stored rows and the list are both emptied, so btnSyncClick finds no row
    // to act on.
    if (ShopId() <= 0) {
        *page.rows = {};
        page.list->Clear();
        return;
    }
    // The guard keeps the dataset open while ShowSyncRows reads it.
    QueryGuard read = supplysync::ReadSyncRows(QueryOf(tab));
    *page.rows = supplysync::ShowSyncRows(tab, read.dataset());
    page.list->LoadRows(page.rows->display);
}

void Tfrm_VAZADataSync::btnSyncClick(SyncTab tab)
{
    Guarded([this, tab] {
        TabPage &page = m_pages[static_cast<std::size_t>(tab)];
        const int row = page.list->SelectedRow();
        if (row < 0)
            return;
        const std::string key = page.list->KeyOf(row);
        // An empty key maps to an index past the end and is rejected below. A non-numeric key
        // makes stoul throw, and Guarded reports that.
        const std::size_t index = key.empty() ? page.rows->keys.size() : std::stoul(key);
        if (index >= page.rows->keys.size())
            return;
        if (page.rows->disabled[index]) {
            ShowMessage(supplysync::DisabledRefusal(tab), "提示", MessageIcon::Information, this);
            return;
        }
        // The tab is reloaded only when QueueSync reports success.
        if (supplysync::QueueSync(tab, ShopId(), page.rows->keys[index], false))
            RefreshActiveTab();
    });
}

namespace {

// The unique_ptr destroys the form if FormShow throws. After that, ownership passes to Qt, which
// deletes the dialog on close.
const MenuFormRegistrar kRegistrar("Tfrm_VAZADataSync", [](const MenuFormRequest &request) -> QWidget * {
    auto form = std::make_unique<Tfrm_VAZADataSync>(request.owner);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->FormShow();
    return form.release();
});

} // namespace

} // namespace orva
