/*
 * A dialog listing warehouse interface log rows in a TFrameListView. btnQueryClick builds the list
 * SQL from the type filter and the event text, then runs it, and the owner calls it once before
 * showing the dialog. The frame is keyed on RecID and keeps the order the query gives.
 */
#include "interfaces/frm_wmsstoragelog.h"

#include "interfaces/wmsintstore.h"
#include "listview/framelistview.h"
#include "listview/layoutcolumn.h"
#include "ui/interaction.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace orva {

TFrm_WmsStorageLog::TFrm_WmsStorageLog(QWidget *owner) : QDialog(owner)
{
    setObjectName("TFrm_WmsStorageLog");
    setWindowTitle(QString::fromUtf8("操作日志"));
    resize(780, 500);
    cbbIntType = new QComboBox(this);
    cbbIntType->setObjectName("cbbIntType");
    // The combo's index, not its text, is passed to StorageLogListSql, so this order from 0 for
    // all to 3 for consignment must match what that function expects.
    for (const char *type : {"全部", "普通仓储", "保税仓", "代销"})
        cbbIntType->addItem(QString::fromUtf8(type));
    edtEvent = new QLineEdit(this);
    edtEvent->setObjectName("edtEvent");
    auto *query = new QPushButton(QString::fromUtf8("查询"), this);
    query->setObjectName("btnQuery");
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QString::fromUtf8("仓储接口类型："), this));
    filters->addWidget(cbbIntType);
    filters->addWidget(new QLabel(QString::fromUtf8("事件："), this));
    filters->addWidget(edtEvent, 1);
    filters->addWidget(query);

    m_frame = new TFrameListView(this);
    m_frame->setObjectName("fraLogList");
    m_frame->SetKeyField("RecID");
    m_frame->SetColumns({LayoutColumn("logTime", "时间", 140), LayoutColumn("Operator", "操作员", 90),
                         LayoutColumn("logDllDesc", "仓储接口", 140), LayoutColumn("logEvent", "事件", 360)});
    // The log's own order (newest first) ends its query.
    m_frame->SetColumnSort(false);
    auto *close = new QPushButton(QString::fromUtf8("关闭"), this);
    close->setObjectName("btnClose");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_frame, 1);
    layout->addLayout(buttons);
    connect(query, &QPushButton::clicked, this, &TFrm_WmsStorageLog::btnQueryClick);
    // Enter in the event field runs the same query as the button.
    connect(edtEvent, &QLineEdit::returnPressed, this, &TFrm_WmsStorageLog::btnQueryClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrm_WmsStorageLog::btnQueryClick()
{
    try {
        // The event text is trimmed first, so spaces alone behave like an empty filter.
        m_frame->SetBaseSql(wmsint::StorageLogListSql(cbbIntType->currentIndex(), edtEvent->text().trimmed().toStdString()));
        m_frame->Query();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

} // namespace orva
