/*
 * Order query window: a list view of orders with a search panel beside it in a splitter and a
 * row-count spinner below it. The panel and the list share the form name, and the list's search
 * callback reloads the rows. Each load rebuilds the row query from the list's current search
 * condition and the spinner's page size, newest TradeID first.
 */
#include "filters/form_tradefilterlist.h"

#include "filters/filterpanel.h"

#include "listview/commonlistview.h"
#include "listview/layoutcolumn.h"
#include "session/formregistry.h"
#include "ui/interaction.h"
#include "orva/dataset.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

#include <exception>

namespace orva {

namespace {

constexpr int kDefaultRowCount = 200;
constexpr const char *kFields = "t.TradeID,t.TradeNO,t.TradeTime,t.ShopID,t.CustomerName,t.Province,t.City,t.Adr,"
                                "t.GoodsTotal,t.WarehouseID,t.LogisticID,t.FlagID,t.TradeStatus,t.Remark";

// Registered at static initialization under the form name. The form deletes itself on close, so
// ownership passes to Qt only after FormShow succeeds; if FormShow throws, the unique_ptr deletes
// the form.
const MenuFormRegistrar kRegistrar(TForm_TradeFilterList::kFormName, [](const MenuFormRequest &request) -> QWidget * {
    auto form = std::make_unique<TForm_TradeFilterList>(request.owner);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->FormShow();
    return form.release();
});

} // namespace

TForm_TradeFilterList::TForm_TradeFilterList(QWidget *owner) : QWidget(owner)
{
    setObjectName("Form_TradeFilterList");
    setWindowTitle(QStringLiteral("订单查询"));
    resize(1100, 640);

    m_view = new QTreeView(this);
    m_view->setObjectName("lvTrade");
    m_list = std::make_unique<TCommonListView>(m_view, kFormName);
    m_list->SetColumns({LayoutColumn("TradeID", "订单ID", 70), LayoutColumn("TradeNO", "订单编号", 120),
                        LayoutColumn("TradeTime", "下单时间", 140), LayoutColumn("ShopID", "店铺", 60),
                        LayoutColumn("CustomerName", "客户", 90), LayoutColumn("Province", "省", 70),
                        LayoutColumn("City", "市", 70), LayoutColumn("Adr", "地址", 160),
                        LayoutColumn("GoodsTotal", "货品金额", 80), LayoutColumn("WarehouseID", "仓库", 50),
                        LayoutColumn("LogisticID", "物流公司", 60), LayoutColumn("FlagID", "标记", 50),
                        LayoutColumn("TradeStatus", "发货状态", 60), LayoutColumn("Remark", "备注", 140)});
    m_list->SetKeyField("TradeID");
    m_list->ExportInfo().exportName = "订单查询";
    m_list->OnSearchCondition = [this] { LoadRows(); };

    m_rowCount = new QSpinBox(this);
    m_rowCount->setObjectName("spnRowCount");
    // The page size ranges from 1 to 100000 rows, 200 by default, and is read only when rows are
    // loaded.
    m_rowCount->setRange(1, 100000);
    m_rowCount->setValue(kDefaultRowCount);
    m_status = new QLabel(this);
    m_status->setObjectName("lblStatus");

    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(m_view, 1);
    auto *pager = new QHBoxLayout;
    pager->addWidget(m_status, 1);
    pager->addWidget(new QLabel(QStringLiteral("每页行数："), right));
    pager->addWidget(m_rowCount);
    rightLayout->addLayout(pager);

    m_panel = new TFilterPanel(kFormName, *m_list, this);
    m_panel->setMinimumWidth(380);
    auto *splitter = new QSplitter(this);
    splitter->setObjectName("splFilter");
    splitter->addWidget(m_panel);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter);
}

TForm_TradeFilterList::~TForm_TradeFilterList()
{
    // The list object goes before its view.
    m_list.reset();
}

void TForm_TradeFilterList::FormShow()
{
    // The panel is built before the first load, and the first page uses whatever search condition
    // the list holds at that point.
    m_panel->Build();
    LoadRows();
}

std::string TForm_TradeFilterList::RowQuery() const
{
    // Selects kFields from the orders table aliased t, filtered by the list's search condition,
    // ordered by TradeID descending and limited to the spinner's value.
    return BuildListRowQuery("G_Trade_TradeList t", kFields, {m_list->SearchCondition()}, std::string(),
                             "t.TradeID desc", 0, m_rowCount->value());
}

void TForm_TradeFilterList::LoadRows()
{
    const int rows = m_list->LoadRows(RowQuery());
    // The status shows the count returned by the list's load of this page.
    m_status->setText(QStringLiteral("共 %1 条").arg(rows));
}

} // namespace orva
