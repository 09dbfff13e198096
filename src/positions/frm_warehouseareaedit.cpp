/*
 * Edits one area of a warehouse. The constructor shows the warehouse name read-only and, for a
 * stored area, fills the fields from LoadArea. OK packs the fields into a WarehouseArea. SaveArea
 * either returns the id or fills an EditProblem that names a control by object name. After a
 * successful save, RefreshAreaCache runs before the dialog is accepted.
 */
#include "positions/frm_warehouseareaedit.h"

#include "positions/positionsdb.h"
#include "positions/warehouseareastore.h"
#include "ui/interaction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <exception>

namespace orva {

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// Sets the object name and hands the widget back, so a control can be created, named and stored in
// one expression. These names are what EditProblem::control refers to.
template <typename Widget> Widget *Named(Widget *widget, const char *name)
{
    widget->setObjectName(name);
    return widget;
}

} // namespace

TFrm_WarehouseAreaEdit::TFrm_WarehouseAreaEdit(QWidget *owner, long long warehouseId, long long areaId)
    : QDialog(owner), m_warehouseId(warehouseId), m_areaId(areaId)
{
    setObjectName("TFrm_WarehouseAreaEdit");
    setWindowTitle(U("编辑库区"));
    edtWareHouse = Named(new QLineEdit(this), "edtWareHouse");
    edtWareHouse->setReadOnly(true);
    edtWAreaNO = Named(new QLineEdit(this), "edtWAreaNO");
    edtWAreaName = Named(new QLineEdit(this), "edtWAreaName");
    cbbWAreaType = Named(new QComboBox(this), "cbbWAreaType");
    // The area type is stored as an index into AreaTypeNames. The order of these items is
    // therefore what maps the stored number to a name and back.
    for (const std::string &name : positions::AreaTypeNames())
        cbbWAreaType->addItem(QString::fromStdString(name));
    spnOrderPos = Named(new QSpinBox(this), "spnOrderPos");
    // Caps the order position at 999999; a stored value is cast to int when loaded.
    spnOrderPos->setRange(0, 999999);
    edtRemark = Named(new QLineEdit(this), "edtRemark");
    chkBlockup = Named(new QCheckBox(U("停用"), this), "chkBlockup");

    auto *form = new QFormLayout;
    form->addRow(U("仓库名称："), edtWareHouse);
    form->addRow(U("库区编号："), edtWAreaNO);
    form->addRow(U("库区名称："), edtWAreaName);
    form->addRow(U("库区类型："), cbbWAreaType);
    form->addRow(U("排序："), spnOrderPos);
    form->addRow(U("备注："), edtRemark);
    form->addRow(QString(), chkBlockup);
    auto *ok = Named(new QPushButton(U("确定[&O]"), this), "btnOK");
    auto *cancel = Named(new QPushButton(U("取消[&C]"), this), "btnCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TFrm_WarehouseAreaEdit::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Scalar gives "" when no warehouse has this id, which leaves the field blank.
    edtWareHouse->setText(QString::fromStdString(positions::Scalar(
        "select WareHouseName from G_Cfg_WareHouseList where WareHouseID = " + std::to_string(warehouseId))));
    if (areaId > 0) {
        // If the area cannot be loaded, the fields stay at their defaults while m_areaId keeps the
        // passed id for the save.
        if (const auto area = positions::LoadArea(areaId)) {
            edtWAreaNO->setText(QString::fromStdString(area->no));
            edtWAreaName->setText(QString::fromStdString(area->name));
            cbbWAreaType->setCurrentIndex(area->type);
            spnOrderPos->setValue(static_cast<int>(area->orderPos));
            edtRemark->setText(QString::fromStdString(area->remark));
            chkBlockup->setChecked(area->blockUp);
        }
    }
}

void TFrm_WarehouseAreaEdit::btnOKClick()
{
    positions::WarehouseArea area;
    area.id = m_areaId;
    area.warehouseId = m_warehouseId;
    area.no = edtWAreaNO->text().trimmed().toStdString();
    area.name = edtWAreaName->text().trimmed().toStdString();
    // The combo's index is saved as the type, mirroring the setCurrentIndex used when loading.
    area.type = cbbWAreaType->currentIndex();
    area.remark = edtRemark->text().trimmed().toStdString();
    area.orderPos = spnOrderPos->value();
    area.blockUp = chkBlockup->isChecked();
    try {
        std::optional<positions::EditProblem> problem;
        const long long id = positions::SaveArea(area, problem);
        if (problem) {
            ShowMessage(problem->message, "提示", MessageIcon::Information, this);
            if (auto *control = findChild<QWidget *>(QString::fromStdString(problem->control)))
                control->setFocus();
            return;
        }
        m_savedId = id;
        // Reached only after a successful save. A failed refresh therefore warns but still
        // accepts, with m_savedId set.
        if (!positions::RefreshAreaCache())
            ShowMessage("缓存异常！", "提示", MessageIcon::Warning, this);
        accept();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

} // namespace orva
