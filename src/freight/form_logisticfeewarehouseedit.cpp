/*
 * Dialog that edits one fee template: its name, the ticked warehouses among those not blocked, its
 * display order and its remark. The constructor reads the stored template or, for a new one,
 * proposes FeeTemplateStore::NextOrderPos. It then lists the warehouses with the template's own
 * ones ticked. btnSaveClick gathers the widgets into a FeeTemplate, runs Check, then Save, and
 * keeps the saved id for SavedID.
 */
#include "freight/form_logisticfeewarehouseedit.h"

#include "data/dataroutines.h"
#include "freight/feetemplatestore.h"
#include "freight/freightformkit.h"
#include "orva/dataset.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace orva {

using namespace freightkit;

TForm_LogisticFeeWareHouseEdit::TForm_LogisticFeeWareHouseEdit(QWidget *owner, long long templateId)
    : QDialog(owner), m_templateId(templateId)
{
    setObjectName("TForm_LogisticFeeWareHouseEdit");
    setWindowTitle(U("物流资费-模板编辑"));
    auto *form = new QFormLayout;
    m_name = AddEdit(this, form, "edtTemplateName", "模板名称：");
    m_warehouses = new QListWidget(this);
    m_warehouses->setObjectName("lstWareHouse");
    form->addRow(U("仓库："), m_warehouses);
    m_orderPos = AddEdit(this, form, "edtOrderPos", "排序：");
    // Up to nine digits are allowed, including none. Empty text becomes 0 through toLongLong on
    // save, and nine digits always fit in a long long.
    m_orderPos->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,9}"), m_orderPos));
    m_remark = AddEdit(this, form, "edtRemark", "说明：");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *save = AddButton(this, "btnSave", "保存");
    QPushButton *cancel = AddButton(this, "btnCancel", "取消");
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &TForm_LogisticFeeWareHouseEdit::btnSaveClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    FeeTemplate stored;
    // A failed read leaves stored default-constructed.
    if (templateId > 0) {
        if (auto read = FeeTemplateStore::Read(templateId))
            stored = *read;
    } else {
        stored.orderPos = FeeTemplateStore::NextOrderPos();
    }
    m_name->setText(U(stored.name));
    m_orderPos->setText(QString::number(stored.orderPos));
    m_remark->setText(U(stored.remark));
    // The default template serves every warehouse without one: it takes none itself.
    const bool isDefault = templateId > 0 && stored.name == kDefaultFeeTemplateName;
    // The list is disabled but is still filled and ticked below.
    m_warehouses->setEnabled(!isDefault);
    // Only warehouses with bBlockUp = 0 are listed. Since save collects ids only from this list, a
    // stored blocked warehouse is not kept.
    QueryGuard query = OpenSQL("select WarehouseID,WareHouseName from g_cfg_warehouselist where bBlockUp = 0");
    Dataset &data = query.dataset();
    for (data.First(); !data.Eof(); data.Next()) {
        const long long id = data.FieldByName("WarehouseID").AsInteger();
        auto *item = new QListWidgetItem(U(data.FieldByName("WareHouseName").AsString()), m_warehouses);
        // The id is kept in UserRole so that save can read it back from the item.
        item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(id));
        const bool chosen = std::find(stored.warehouseIds.begin(), stored.warehouseIds.end(), id) != stored.warehouseIds.end();
        item->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
    }
}

void TForm_LogisticFeeWareHouseEdit::btnSaveClick()
{
    Guarded(this, [this] {
        FeeTemplate edited;
        edited.id = m_templateId;
        edited.name = S(m_name->text());
        edited.remark = S(m_remark->text());
        edited.orderPos = m_orderPos->text().toLongLong();
        // The ticked ids are collected in list order.
        for (int i = 0; i < m_warehouses->count(); ++i)
            if (m_warehouses->item(i)->checkState() == Qt::Checked)
                edited.warehouseIds.push_back(m_warehouses->item(i)->data(Qt::UserRole).toLongLong());
        // Check runs before Save. When Save throws, its message is shown after "保存模板信息不成功！" and
        // m_savedId stays unchanged.
        if (auto problem = FeeTemplateStore::Check(edited)) {
            ShowProblem(this, *problem);
            return;
        }
        try {
            m_savedId = FeeTemplateStore::Save(edited);
        } catch (const std::exception &error) {
            ShowProblem(this, {std::string("保存模板信息不成功！\n") + error.what(), ""});
            return;
        }
        accept();
    });
}

} // namespace orva
