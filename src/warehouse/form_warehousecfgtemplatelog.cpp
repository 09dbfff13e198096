/*
 * Shows the log entries of one template in a three-column list. The constructor only builds the
 * window and its close button, so the list stays empty until LoadLog runs. LoadLog queries the log
 * table for the stored template id, and each call rebuilds the list, so calling it again refreshes
 * it.
 */
#include "warehouse/form_warehousecfgtemplatelog.h"

#include "data/dataroutines.h"
#include "orva/dataset.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orva {

TForm_WareHouseCfgTemplateLog::TForm_WareHouseCfgTemplateLog(QWidget *owner, long long templateId, const std::string &templateName)
    : QDialog(owner), m_templateId(templateId)
{
    setObjectName("TForm_WareHouseCfgTemplateLog");
    setWindowTitle(QString::fromUtf8("模板日志：") + QString::fromStdString(templateName));
    resize(640, 400);
    lvLog = new QTreeWidget(this);
    lvLog->setObjectName("lvTemplateLog");
    lvLog->setRootIsDecorated(false);
    lvLog->setHeaderLabels({QString::fromUtf8("时间"), QString::fromUtf8("操作员"), QString::fromUtf8("事件")});
    auto *btnClose = new QPushButton(QString::fromUtf8("关闭[&C]"), this);
    btnClose->setObjectName("btnClose");
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lvLog);
    layout->addLayout(buttons);
}

void TForm_WareHouseCfgTemplateLog::LoadLog()
{
    // Clearing first keeps a repeated call from adding the same rows a second time.
    lvLog->clear();
    QueryGuard query = OpenSQL("SELECT logdetail,operator,logtime FROM g_cfg_warehouserule_log where btype = 0 and templateid = " +
                               std::to_string(m_templateId) + " order by recid DESC");
    Dataset &data = query.dataset();
    // Rows arrive newest first (recid descending). The columns are filled as time, operator,
    // event, which is not the order the SELECT names the fields.
    for (data.First(); !data.Eof(); data.Next()) {
        auto *item = new QTreeWidgetItem(lvLog);
        item->setText(0, QString::fromStdString(data.FieldByName("logtime").AsString()));
        item->setText(1, QString::fromStdString(data.FieldByName("operator").AsString()));
        item->setText(2, QString::fromStdString(data.FieldByName("logdetail").AsString()));
    }
}

} // namespace orva
