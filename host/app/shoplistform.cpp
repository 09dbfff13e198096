/*
 * Shows every row of G_Cfg_ShopList in a read-only table whose columns follow whatever the query
 * returns, with a status line and refresh and close buttons. The constructor builds the window and
 * loads once. Each refresh clears and refills the table, and a query failure leaves it empty with
 * the error text in the status line.
 */
#include "host/app/shoplistform.h"

#include "host/db/queryutil.h"
#include "orva/error.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orva::host {

ShopListForm::ShopListForm(orva::DataService &dataService, QWidget *owner)
    : QWidget(owner, Qt::Window), m_dataService(dataService)
{
    setObjectName("Form_HostShopList");
    setWindowTitle(QStringLiteral("店铺授权管理"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(720, 420);

    m_table = new QTableWidget(this);
    m_table->setObjectName("tvShopList");
    // No edit triggers and whole-row selection keep the table a viewer.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->horizontalHeader()->setStretchLastSection(true);

    m_status = new QLabel(this);
    m_status->setObjectName("lblStatus");

    auto *refresh = new QPushButton(QStringLiteral("刷新"), this);
    refresh->setObjectName("btnRefresh");
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName("btnClose");
    connect(refresh, &QPushButton::clicked, this, &ShopListForm::btnRefreshClick);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_status, 1);
    buttons->addWidget(refresh);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);

    btnRefreshClick();
}

void ShopListForm::btnRefreshClick()
{
    // clear drops the items and headers but keeps the table's size, so the row count is reset as
    // well before the query can fail.
    m_table->clear();
    m_table->setRowCount(0);
    try {
        orva::Dataset shops = QueryRows(m_dataService, "select * from G_Cfg_ShopList order by ShopID");
        // Columns come from the result set, so the table shows whatever columns the query returns.
        m_table->setColumnCount(shops.FieldCount());
        QStringList headers;
        for (int c = 0; c < shops.FieldCount(); ++c)
            headers << QString::fromStdString(shops.ColumnAt(c).name);
        m_table->setHorizontalHeaderLabels(headers);
        m_table->setRowCount(shops.RecordCount());
        int row = 0;
        // row advances together with the cursor, and the row count set from RecordCount beforehand
        // keeps every setItem inside the table.
        for (shops.First(); !shops.Eof(); shops.Next(), ++row) {
            for (int c = 0; c < shops.FieldCount(); ++c)
                m_table->setItem(row, c, new QTableWidgetItem(QString::fromStdString(shops.FieldAt(c).AsString())));
        }
        m_status->setText(QStringLiteral("共 %1 个店铺").arg(shops.RecordCount()));
    } catch (const orva::OrvaError &error) {
        // Only OrvaError is caught here.
        m_status->setText(QString::fromStdString(error.what()));
    }
}

} // namespace orva::host
