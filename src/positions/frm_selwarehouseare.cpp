/*
 * Builds a two-level check tree of warehouses and their areas from StockTree, lets the user tick
 * areas, and returns the ticked areas as one text. Only the area items carry data and a check box,
 * so Selected() collects areas and never warehouses. OK refuses to close until at least one area
 * is ticked. SelectWareHouseAreaModal reads Selected() only after an accepted run.
 */
#include "positions/frm_selwarehouseare.h"

#include "positions/stocklistqueries.h"
#include "ui/interaction.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orva {

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

Tfrm_SelWareHouseAre::Tfrm_SelWareHouseAre(QWidget *owner) : QDialog(owner)
{
    setObjectName("Tfrm_SelWareHouseAre");
    setWindowTitle(U("库区选择"));
    resize(360, 460);
    tvArea = new QTreeWidget(this);
    tvArea->setObjectName("tvArea");
    tvArea->setHeaderLabels({U("库区")});
    for (const positions::StockNode &warehouse : positions::StockTree()) {
        auto *top = new QTreeWidgetItem(tvArea, {QString::fromStdString(warehouse.caption)});
        for (const positions::StockNode &area : warehouse.children) {
            auto *item = new QTreeWidgetItem(top, {QString::fromStdString(area.caption)});
            // Column 0 holds the id under UserRole and the stored name under UserRole + 1.
            // Selected() reads both back from there, not from the shown caption.
            item->setData(0, Qt::UserRole, QVariant::fromValue(area.id));
            item->setData(0, Qt::UserRole + 1, QString::fromStdString(area.name));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
        }
    }
    tvArea->expandAll();
    auto *ok = new QPushButton(U("确定[&O]"), this);
    ok->setObjectName("btnOK");
    auto *cancel = new QPushButton(U("取消[&C]"), this);
    cancel->setObjectName("btnCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tvArea, 1);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &Tfrm_SelWareHouseAre::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

std::string Tfrm_SelWareHouseAre::Selected() const
{
    std::string ids;
    std::string names;
    // The Checked filter walks the tree in display order and visits only ticked items, so the ids
    // and the names are appended in the same order and stay aligned.
    for (QTreeWidgetItemIterator it(tvArea, QTreeWidgetItemIterator::Checked); *it; ++it) {
        const QTreeWidgetItem *item = *it;
        ids += (ids.empty() ? "" : ",") + std::to_string(item->data(0, Qt::UserRole).toLongLong());
        names += (names.empty() ? "" : ",") + item->data(0, Qt::UserRole + 1).toString().toStdString();
    }
    return ids.empty() ? std::string() : ids + "|" + names;
}

void Tfrm_SelWareHouseAre::btnOKClick()
{
    // Builds the text only to test it: an empty result means no area is ticked, and the dialog
    // stays open.
    if (Selected().empty()) {
        ShowMessage("请选择库区！", "提示", MessageIcon::Information, this);
        return;
    }
    accept();
}

std::string SelectWareHouseAreaModal(QWidget *owner)
{
    Tfrm_SelWareHouseAre form(owner);
    // A cancelled or closed dialog yields "", the same value as no selection.
    if (ActiveInteraction().RunModal(form) != QDialog::Accepted)
        return std::string();
    return form.Selected();
}

} // namespace orva
