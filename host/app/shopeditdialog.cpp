/*
 * Edits or adds one G_Cfg_ShopList shop on top of MasterDataEditDialog. The constructor lays out
 * the fields and, for a positive shopId, fills them from LoadShop. Record gathers the fields into
 * a ShopRecord that both CheckShop and SaveShop take, so checking and saving see the same values.
 */
#include "host/app/shopeditdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

namespace orva::host {

ShopEditDialog::ShopEditDialog(DataService &service, QWidget *owner, long long shopId)
    : MasterDataEditDialog(service, owner, "Form_HostShopEdit", shopId > 0 ? QStringLiteral("修改店铺") : QStringLiteral("新增店铺")),
      m_shopId(shopId)
{
    edtShopName = new QLineEdit(this);
    edtShopName->setObjectName("edtShopName");
    edtShopName->setMaxLength(100);
    cbbShopType = new QComboBox(this);
    cbbShopType->setObjectName("cbbShopType");
    // The box is editable, so a platform not in the list can be typed.
    cbbShopType->setEditable(true);
    cbbShopType->addItems({"淘宝", "天猫", "京东", "拼多多", "抖音", "快手", "唯品会", "其它"});
    // No platform is preselected, so a new shop starts with an empty platform text.
    cbbShopType->setCurrentIndex(-1);
    spnOrderPos = new QSpinBox(this);
    spnOrderPos->setObjectName("spnOrderPos");
    spnOrderPos->setRange(0, 999999);
    edtRemark = new QLineEdit(this);
    edtRemark->setObjectName("edtRemark");
    edtRemark->setMaxLength(500);
    chkBlockUp = new QCheckBox(QStringLiteral("停用"), this);
    chkBlockUp->setObjectName("chkBlockUp");
    fields()->addRow(QStringLiteral("店铺名称："), edtShopName);
    fields()->addRow(QStringLiteral("平台："), cbbShopType);
    fields()->addRow(QStringLiteral("排序："), spnOrderPos);
    fields()->addRow(QStringLiteral("备注："), edtRemark);
    fields()->addRow(QString(), chkBlockUp);

    if (shopId > 0) {
        const ShopRecord shop = LoadShop(service, shopId);
        edtShopName->setText(QString::fromStdString(shop.name));
        // On an editable box, setCurrentText also shows a stored platform that is not one of the
        // listed items.
        cbbShopType->setCurrentText(QString::fromStdString(shop.type));
        spnOrderPos->setValue(shop.orderPos);
        edtRemark->setText(QString::fromStdString(shop.remark));
        chkBlockUp->setChecked(shop.blockUp);
    }
}

ShopRecord ShopEditDialog::Record() const
{
    return {m_shopId,
            edtShopName->text().toStdString(),
            cbbShopType->currentText().toStdString(),
            edtRemark->text().toStdString(),
            spnOrderPos->value(),
            chkBlockUp->isChecked()};
}

std::string ShopEditDialog::CheckInput(QWidget *&focus)
{
    const std::string problem = CheckShop(service(), Record());
    // Only the platform message moves focus to the platform box; any other problem, or none,
    // leaves focus on the name.
    focus = problem == "请选择平台！" ? static_cast<QWidget *>(cbbShopType) : edtShopName;
    return problem;
}

long long ShopEditDialog::SaveRecord()
{
    // The returned ID is kept in m_shopId, so any later Record call carries it.
    m_shopId = SaveShop(service(), Record());
    return m_shopId;
}

} // namespace orva::host
