/*
 * Lists every row of g_cfg_rightlist, ordered by right class and then position, and closes
 * accepted when a row is double-clicked. FormShow fills the list. The double click stores the
 * row's numeric id and its name, which the caller reads through SelectedRightId and
 * SelectedRightName once the dialog returns. Cancel rejects and leaves both as they were: 0 and
 * empty on a fresh dialog.
 */
#include "staff/form_mystacfg_selright.h"

#include "data/dataroutines.h"
#include "orva/dataset.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orva {

TForm_MyStaCfg_selRight::TForm_MyStaCfg_selRight(QWidget *owner) : QDialog(owner)
{
    setObjectName("TForm_MyStaCfg_selRight");
    setWindowTitle(QStringLiteral("选择权限"));
    resize(520, 420);
    auto *layout = new QVBoxLayout(this);
    lvRight = new QTreeWidget(this);
    lvRight->setObjectName("lvRight");
    lvRight->setRootIsDecorated(false);
    lvRight->setHeaderLabels({QStringLiteral("权限编号"), QStringLiteral("权限名称"), QStringLiteral("说明")});
    lvRight->header()->setDefaultAlignment(Qt::AlignCenter);
    layout->addWidget(lvRight);
    auto *btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName("btnCancel");
    layout->addWidget(btnCancel, 0, Qt::AlignRight);
    connect(lvRight, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item, int) { lvRightDblClick(item); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_MyStaCfg_selRight::FormShow()
{
    // Clearing first lets FormShow be called again without duplicating the rows.
    lvRight->clear();
    QueryGuard query = OpenSQL("select RightID,RightName,Summary from g_cfg_rightlist order by RightClass,OrderPos");
    Dataset &data = query.dataset();
    for (data.First(); !data.Eof(); data.Next()) {
        auto *item = new QTreeWidgetItem(lvRight);
        item->setText(0, QString::fromStdString(data.FieldByName("RightID").AsString()));
        item->setText(1, QString::fromStdString(data.FieldByName("RightName").AsString()));
        item->setText(2, QString::fromStdString(data.FieldByName("Summary").AsString()));
        // The id is kept as a number in the first column's user data, so a pick never has to parse
        // the displayed text.
        item->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(data.FieldByName("RightID").AsInteger()));
    }
}

void TForm_MyStaCfg_selRight::lvRightDblClick(QTreeWidgetItem *item)
{
    // A null item is ignored and the dialog stays open.
    if (!item)
        return;
    m_rightId = item->data(0, Qt::UserRole).toLongLong();
    m_rightName = item->text(1).toStdString();
    accept();
}

} // namespace orva
