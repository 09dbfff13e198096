/*
 * Dialog that edits one shelf. It offers the area picked from the warehouse's areas, the name, row
 * and column, positions per layer, the route way and the order. On OK the fields go to
 * positions::SaveShelf. A reported problem is shown and focuses the control it names. A stored
 * shelf then closes the dialog, while a new one keeps it open for the next, and each saved id is
 * added to m_saved.
 */
#include "positions/form_shelfedit.h"

#include "data/dataroutines.h"
#include "positions/shelfstore.h"
#include "ui/interaction.h"

#include "orva/dataset.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace orva {

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// New edits default to "0", for the numeric fields. The name and route way pass "" instead.
QLineEdit *Edit(QWidget *owner, const char *name, const char *text = "0")
{
    auto *edit = new QLineEdit(U(text), owner);
    edit->setObjectName(name);
    return edit;
}

} // namespace

// A stored shelf's own area replaces the areaId passed in, once LoadShelf finds it.
TForm_ShelfEdit::TForm_ShelfEdit(QWidget *owner, long long warehouseId, long long areaId, long long shelfId)
    : QDialog(owner), m_shelfId(shelfId)
{
    setObjectName("TForm_ShelfEdit");
    setWindowTitle(U("货架编辑"));
    cbbArea = new QComboBox(this);
    cbbArea->setObjectName("cbbArea");
    edtShelfName = Edit(this, "edtShelfName", "");
    edtX = Edit(this, "edtX");
    edtY = Edit(this, "edtY");
    edtZ = Edit(this, "edtZ");
    edtRouteWayNo = Edit(this, "edtRouteWayNo", "");
    edtOrderPos = Edit(this, "edtOrderPos");

    auto *place = new QHBoxLayout;
    place->addWidget(edtX);
    place->addWidget(new QLabel(U("行"), this));
    place->addWidget(edtY);
    place->addWidget(new QLabel(U("列"), this));
    auto *form = new QFormLayout;
    form->addRow(U("库区："), cbbArea);
    form->addRow(U("货架："), edtShelfName);
    form->addRow(U("位置："), place);
    form->addRow(U("每层货位数："), edtZ);
    form->addRow(U("过道："), edtRouteWayNo);
    form->addRow(U("排序："), edtOrderPos);
    btnOK = new QPushButton(U("确定[&O]"), this);
    btnOK->setObjectName("btnOK");
    auto *cancel = new QPushButton(U("取消[&C]"), this);
    cancel->setObjectName("btnCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TForm_ShelfEdit::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &TForm_ShelfEdit::reject);

    // Areas are listed by OrderPos, then by id. Each item stores its WAreaID as data, which
    // btnOKClick reads back.
    QueryGuard query = OpenSQL("select WAreaID,WAreaName from G_Cfg_WareHouseArea where WareHouseID = " +
                               std::to_string(warehouseId) + " order by OrderPos,WAreaID");
    Dataset &areas = query.dataset();
    for (areas.First(); !areas.Eof(); areas.Next())
        cbbArea->addItem(QString::fromStdString(areas.FieldAt(1).AsString()),
                         QVariant::fromValue(areas.FieldAt(0).AsInteger()));
    if (shelfId > 0) {
        if (const auto shelf = positions::LoadShelf(shelfId)) {
            areaId = shelf->areaId;
            edtShelfName->setText(QString::fromStdString(shelf->name));
            edtX->setText(QString::fromStdString(shelf->row));
            edtY->setText(QString::fromStdString(shelf->column));
            edtZ->setText(QString::fromStdString(shelf->perLayer));
            edtRouteWayNo->setText(QString::fromStdString(shelf->routeWay));
            edtOrderPos->setText(QString::fromStdString(shelf->orderPos));
        }
        // Only stored shelves are gated by ShelfCanReSetArea. For a new shelf the area can always
        // be chosen.
        cbbArea->setEnabled(positions::ShelfCanReSetArea());
    }
    // findData returns -1 for an area not in the list, such as 0 or one from another warehouse.
    // std::max then selects the first area instead.
    cbbArea->setCurrentIndex(std::max(0, cbbArea->findData(QVariant::fromValue(areaId))));
}

void TForm_ShelfEdit::btnOKClick()
{
    positions::Shelf shelf;
    shelf.id = m_shelfId;
    // With no areas, the combo has no current item and this reads 0.
    shelf.areaId = cbbArea->currentData().toLongLong();
    shelf.name = edtShelfName->text().trimmed().toStdString();
    shelf.orderPos = edtOrderPos->text().trimmed().toStdString();
    shelf.row = edtX->text().trimmed().toStdString();
    shelf.column = edtY->text().trimmed().toStdString();
    shelf.perLayer = edtZ->text().trimmed().toStdString();
    shelf.routeWay = edtRouteWayNo->text().trimmed().toStdString();
    try {
        std::optional<positions::EditProblem> problem;
        const long long id = positions::SaveShelf(shelf, problem);
        if (problem) {
            ShowMessage(problem->message, "提示", MessageIcon::Information, this);
            if (auto *control = findChild<QWidget *>(QString::fromStdString(problem->control)))
                control->setFocus();
            return;
        }
        // The id is recorded before the dialog closes or resets, so the caller can select the last
        // shelf saved.
        m_saved.push_back(id);
        // m_shelfId stays 0 for a new shelf, so every later click creates another shelf instead of
        // updating the one just saved.
        if (m_shelfId > 0) {
            accept();
            return;
        }
        // Ready for the next shelf of the same area.
        edtShelfName->clear();
        edtShelfName->setFocus();
        btnOK->setText(U("新建[&N]"));
    } catch (const std::exception &error) {
        // An exception leaves the inputs as typed, and the dialog stays open.
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TForm_ShelfEdit::reject()
{
    if (m_saved.empty())
        QDialog::reject();
    else
        done(QDialog::Accepted);
}

} // namespace orva
