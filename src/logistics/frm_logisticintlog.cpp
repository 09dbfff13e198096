/*
 * Shows the operation log of one logistics interface library in a paged list frame. The
 * constructor only builds the caption, the columns and the close button. ShowLog must be called
 * afterwards: it gives the frame its base query for m_dllName and runs it.
 */
#include "logistics/frm_logisticintlog.h"

#include "listview/framelistview.h"
#include "listview/layoutcolumn.h"
#include "logistics/logisticintmapperstore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orva {

namespace {

} // namespace

// dllName selects the log rows; dllDesc appears only in the caption label.
TFrm_LogisticIntLog::TFrm_LogisticIntLog(QWidget *owner, const std::string &dllName, const std::string &dllDesc)
    : QDialog(owner), m_dllName(dllName)
{
    setObjectName("TFrm_LogisticIntLog");
    setWindowTitle(QStringLiteral("物流接口日志"));
    resize(720, 460);
    auto *lblTitle = new QLabel(QStringLiteral("物流接口：%1 操作日志").arg(QString::fromStdString(dllDesc)), this);
    lblTitle->setObjectName("lblTitle");
    m_frame = new TFrameListView(this);
    m_frame->setObjectName("fraLogList");
    m_frame->SetColumns({LayoutColumn("LogTime", "时间", 140), LayoutColumn("Operator", "操作员", 90),
                         LayoutColumn("LogDetail", "事件", 420)});
    // The log's own order (newest first) ends its query.
    m_frame->SetColumnSort(false);
    auto *btnClose = new QPushButton(QStringLiteral("关闭"), this);
    btnClose->setObjectName("btnClose");
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblTitle);
    layout->addWidget(m_frame, 1);
    layout->addLayout(buttons);
}

void TFrm_LogisticIntLog::ShowLog()
{
    // The base query must be set before Query, because the frame pages over it.
    m_frame->SetBaseSql(LogisticIntLogSql(m_dllName));
    m_frame->Query();
}

} // namespace orva
