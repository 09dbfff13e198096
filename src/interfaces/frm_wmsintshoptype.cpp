/*
 * A dialog that binds shop types to one warehouse-system library. The constructor fills a
 * multi-check combo with every shop-type choice and checks the ones already bound to the library.
 * btnOkClick saves the checked set and accepts the dialog. Keys are SpecialChar-encoded going into
 * the combo and decoded coming out, so both sides must use the same pair of functions.
 */
#include "interfaces/frm_wmsintshoptype.h"

#include "controls/qmadvanceddbcombobox.h"
#include "controls/qmtypes.h"
#include "interfaces/wmsintstore.h"
#include "ui/interaction.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace orva {

Tfrm_WmsIntShopType::Tfrm_WmsIntShopType(QWidget *owner, const std::string &dllName, const std::string &dllDesc)
    : QDialog(owner), m_dllName(dllName), m_dllDesc(dllDesc)
{
    setObjectName("Tfrm_WmsIntShopType");
    setWindowTitle(QString::fromUtf8("关联店铺类别"));
    cbbShopType = new TQmAdvancedDBComboBox(this);
    cbbShopType->setObjectName("cbbShopType");
    cbbShopType->SetMultiCheck(true);
    std::vector<std::string> bound;
    for (const std::string &type : wmsint::ShopTypeChoices())
        cbbShopType->Add(SpecialChar(type) + "=" + SpecialChar(type));
    for (const std::string &type : wmsint::BoundShopTypes(dllName))
        bound.push_back(SpecialChar(type));
    cbbShopType->SetKeyValue(JoinDelimited(bound));

    auto *form = new QFormLayout;
    form->addRow(new QLabel(QString::fromUtf8("仓储接口："), this), new QLabel(QString::fromStdString(dllDesc), this));
    form->addRow(QString::fromUtf8("店铺类别："), cbbShopType);
    auto *hint = new QLabel(QString::fromUtf8("若需一个仓库关联多个仓储接口，\r\n必须优先设置关联店铺类别"), this);
    hint->setObjectName("lblHint");
    auto *ok = new QPushButton(QString::fromUtf8("确认"), this);
    ok->setObjectName("btnOk");
    auto *cancel = new QPushButton(QString::fromUtf8("取消"), this);
    cancel->setObjectName("btnCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &Tfrm_WmsIntShopType::btnOkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfrm_WmsIntShopType::btnOkClick()
{
    try {
        std::vector<std::string> types;
        // The checked keys come back as one delimited string, and each is decoded back to the
        // stored type before saving.
        for (const std::string &key : SplitDelimited(cbbShopType->DelimitedKey()))
            types.push_back(UnSpecialChar(key));
        wmsint::SaveShopTypes(m_dllName, m_dllDesc, types);
        // The dialog closes only after the save succeeds. A failure shows a message and leaves it
        // open.
        accept();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

} // namespace orva
