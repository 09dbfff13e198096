/*
 * Shows the operation log of one template in a SndMapLogPanel filtered by that template's id, and
 * exports the panel's rows to a workbook. The panel is reloaded once at construction. Export
 * copies whatever rows the list holds at the moment it is pressed.
 */
#include "sndmap/frm_sndmaplog.h"

#include "sndmap/sndmaplogpanel.h"
#include "sndmap/sndmapworkbookwriter.h"

#include "ui/interaction.h"
#include "orva/error.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orva {

Tfrm_SndMapLog::Tfrm_SndMapLog(QWidget *owner, long long templateId) : QDialog(owner)
{
    setObjectName(QStringLiteral("Tfrm_SndMapLog"));
    setWindowTitle(QStringLiteral("物流匹配-模板操作日志"));
    resize(760, 480);
    // The filter text goes to the panel together with the two local-setting keys it uses for
    // search mode and page size.
    m_panel = new SndMapLogPanel(this, "Templateid = " + std::to_string(templateId), "SndMapLog_SelIndex",
                                 "SndMapLog_RowCount");
    auto *exportButton = new QPushButton(QStringLiteral("导出"), this);
    exportButton->setObjectName(QStringLiteral("btnExport"));
    exportButton->setToolTip(QStringLiteral("导出到Excel格式"));
    auto *close = new QPushButton(QStringLiteral("关闭[&C]"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exportButton);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_panel, 1);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Export errors are caught in this slot, so a failed write ends in a message box.
    connect(exportButton, &QPushButton::clicked, this, [this] {
        try {
            btnExportClick();
        } catch (const OrvaError &error) {
            ShowMessage(error.what(), "错误", MessageIcon::Error, this);
        }
    });
    m_panel->Reload();
}

void Tfrm_SndMapLog::btnExportClick()
{
    const std::string path = ActiveInteraction().SaveFileName(this, "导出", "模板操作日志.xlsx", "Excel 文件 (*.xlsx)");
    // An empty path means the save dialog was cancelled, and nothing is written.
    if (path.empty())
        return;
    SndMapSheet sheet{"模板操作日志", {"时间", "操作员", "事件"}, {}};
    QTreeWidget *list = m_panel->List();
    // Copies the three shown columns of each top-level row, in display order.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        sheet.rows.push_back({list->topLevelItem(i)->text(0).toStdString(), list->topLevelItem(i)->text(1).toStdString(),
                              list->topLevelItem(i)->text(2).toStdString()});
    WriteSndMapWorkbook(path, {sheet});
}

} // namespace orva
