/*
 * A dialog that lists offered warehouse-system libraries under two group items. A double click on
 * a library adds it through wmsint::AddLibrary and accepts the dialog, and the caller reads
 * AddedName afterwards.
 */
#include "interfaces/frm_selectwmsint.h"

#include "interfaces/wmsintstore.h"
#include "ui/interaction.h"

#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

namespace orva {

TFrm_SelectWmsInt::TFrm_SelectWmsInt(QWidget *owner, const std::vector<std::string> &shownNames)
    : QDialog(owner), m_shown(shownNames)
{
    setObjectName("TFrm_SelectWmsInt");
    setWindowTitle(QString::fromUtf8("选择仓储接口"));
    resize(420, 480);
    lvInt = new QTreeWidget(this);
    lvInt->setObjectName("lvInt");
    lvInt->setHeaderLabels({QString::fromUtf8("仓储接口")});
    auto *hint = new QLabel(QString::fromUtf8("*双击添加接口"), this);
    hint->setObjectName("lblHint");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lvInt, 1);
    layout->addWidget(hint);
    connect(lvInt, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { lvIntDblClick(item); });
}

void TFrm_SelectWmsInt::LoadLibraries()
{
    lvInt->clear();
    auto *ordinary = new QTreeWidgetItem(lvInt, {QString::fromUtf8("普通仓储")});
    auto *bonded = new QTreeWidgetItem(lvInt, {QString::fromUtf8("保税仓")});
    // The names already shown in the settings tree are passed along with the request for offered
    // libraries.
    for (const wmsint::OfferedLibrary &library : wmsint::Offered(m_shown)) {
        // Consignment posting (3) is never offered by the query; it would count as ordinary.
        auto *item = new QTreeWidgetItem(library.intType == 2 ? bonded : ordinary,
                                         {QString::fromStdString(library.dllDesc)});
        // The item shows the description, so the library name used for adding is kept in its data.
        item->setData(0, Qt::UserRole, QString::fromStdString(library.dllName));
    }
    lvInt->expandAll();
}

void TFrm_SelectWmsInt::lvIntDblClick(QTreeWidgetItem *item)
{
    // The group items have no parent and are not libraries, so double-clicking one does nothing.
    if (!item || !item->parent())
        return;
    try {
        const std::string name = item->data(0, Qt::UserRole).toString().toStdString();
        wmsint::AddLibrary(name, item->text(0).toStdString());
        // The name is set, and the dialog accepted, only after AddLibrary succeeds. On failure the
        // dialog stays open and shows the error.
        m_added = name;
        accept();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

} // namespace orva
