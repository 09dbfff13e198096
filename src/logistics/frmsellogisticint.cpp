/*
 * Builds the interface-selection dialog and fills its tree. Three fixed group nodes come first,
 * then one leaf per catalogue row, placed under the group whose IntType equals the group text
 * exactly. Every item keeps its catalogue RecID in Qt::UserRole, with 0 on the groups. A
 * double-click on a leaf stores that id in SelectedIntID and accepts the dialog.
 */
#include "logistics/frmsellogisticint.h"

#include "data/dataroutines.h"
#include "logistics/logisticintmapperstore.h"
#include "orva/dataset.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orva {

TfrmSelLogisticInt::TfrmSelLogisticInt(QWidget *owner, std::vector<long long> assignedIds)
    : QDialog(owner), m_assignedIds(std::move(assignedIds))
{
    setObjectName("TfrmSelLogisticInt");
    setWindowTitle(QStringLiteral("选择物流接口"));
    resize(360, 460);
    m_body = new QVBoxLayout(this);
    tvLogisticInt = new QTreeWidget(this);
    tvLogisticInt->setObjectName("tvLogisticInt");
    tvLogisticInt->header()->hide();
    auto *lblFootnote = new QLabel(QStringLiteral("*双击添加接口"), this);
    lblFootnote->setObjectName("lblFootnote");
    m_body->addWidget(tvLogisticInt, 1);
    m_body->addWidget(lblFootnote);
    connect(tvLogisticInt, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item, int) { tvLogisticIntDblClick(item); });
}

void TfrmSelLogisticInt::LoadTree()
{
    tvLogisticInt->clear();
    // The groups are created before the query, so they show even when no row matches. A row whose
    // IntType is none of the three names gets no leaf.
    QTreeWidgetItem *groups[3] = {};
    const char *const names[3] = {"国内", "进口", "出口"};
    for (int i = 0; i < 3; ++i) {
        groups[i] = new QTreeWidgetItem(tvLogisticInt, {QString::fromUtf8(names[i])});
        groups[i]->setData(0, Qt::UserRole, 0);
    }
    // The condition is built from the assigned ids and SearchText. SearchText is empty in this
    // class, but a subclass can override it.
    QueryGuard query = OpenSQL("select * from G_Cfg_LogisticInt where " + SelLogisticIntCondition(m_assignedIds, SearchText()));
    Dataset &rows = query.dataset();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const std::string type = rows.FieldByName("IntType").AsString();
        for (int i = 0; i < 3; ++i) {
            if (type == names[i]) {
                auto *leaf = new QTreeWidgetItem(groups[i], {QString::fromStdString(rows.FieldByName("DLLDesc").AsString())});
                leaf->setData(0, Qt::UserRole, rows.FieldByName("RecID").AsInteger());
                break;
            }
        }
    }
    tvLogisticInt->expandAll();
}

void TfrmSelLogisticInt::tvLogisticIntDblClick(QTreeWidgetItem *item)
{
    if (!item || !item->parent())
        return; // a group
    // Leaves carry the RecID that LoadTree stored, so SelectedIntID is a catalogue id and never
    // the 0 of a group.
    SelectedIntID = item->data(0, Qt::UserRole).toLongLong();
    accept();
}

} // namespace orva
