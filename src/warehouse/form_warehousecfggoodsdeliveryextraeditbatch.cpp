/*
 * Collects a set of destinations once and writes them to every row in gdids in one SQL batch.
 * btnAddressClick fills m_addresses from a check-tree dialog and shows them in the read-only edit.
 * btnSaveClick then turns m_addresses into the AddrDesc text, the replacement address rows and a
 * log entry. The caller sets templateId, warehouseId, gdids and goodsText before the dialog is
 * shown.
 */
#include "warehouse/form_warehousecfggoodsdeliveryextraeditbatch.h"

#include "core/functext.h"
#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "ui/interaction.h"
#include "warehouse/form_warehousecheckselect.h"
#include "warehouse/formhelpers.h"
#include "warehouse/warehouseconditioneditor.h"
#include "warehouse/warehouserulestore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace orva {

TForm_WarehouseCfgGoodsDeliveryExtraEditBatch::TForm_WarehouseCfgGoodsDeliveryExtraEditBatch(QWidget *owner) : QDialog(owner)
{
    setObjectName("TForm_WarehouseCfgGoodsDeliveryExtraEditBatch");
    setWindowTitle(QString::fromUtf8("批量修改配送地址"));
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QString::fromUtf8("配送地址"), this));
    edtAddrDesc = new QLineEdit(this);
    edtAddrDesc->setObjectName("edtAddrDesc");
    edtAddrDesc->setReadOnly(true);
    row->addWidget(edtAddrDesc);
    auto *btnAddress = new QToolButton(this);
    btnAddress->setObjectName("btnAddress");
    btnAddress->setText(QString::fromUtf8("…"));
    row->addWidget(btnAddress);
    const EditorButtons buttons = MakeEditorButtons(this, "保存[&S]", "btnSave");
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons.row);
    connect(btnAddress, &QToolButton::clicked, this, &TForm_WarehouseCfgGoodsDeliveryExtraEditBatch::btnAddressClick);
    connect(buttons.confirm, &QPushButton::clicked, this, &TForm_WarehouseCfgGoodsDeliveryExtraEditBatch::btnSaveClick);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// A cancelled pick leaves the earlier selection in m_addresses and in the edit untouched.
void TForm_WarehouseCfgGoodsDeliveryExtraEditBatch::btnAddressClick()
{
    try {
        TForm_WarehouseCheckSelect dialog(this, QString::fromUtf8("配送地址"), CountryNodes(), AddressLoader(3));
        if (ActiveInteraction().RunModal(dialog) != QDialog::Accepted)
            return;
        // The old list is dropped only after the dialog is accepted, so the result is exactly the
        // checked paths.
        m_addresses.clear();
        for (const auto &path : dialog.CheckedPaths()) {
            GoodsDeliveryAddress address;
            // path[0] is the country node: its key goes into country and its text into
            // countryName.
            address.country = path[0].key;
            address.countryName = path[0].text;
            std::string *parts[] = {&address.province, &address.city, &address.area};
            // Levels 1 to 3 fill province, city and area by text; deeper levels are ignored. A
            // shorter path leaves the rest empty: a two-node path sets only province.
            for (std::size_t i = 1; i < path.size() && i <= 3; ++i)
                *parts[i - 1] = path[i].text;
            m_addresses.push_back(address);
        }
        edtAddrDesc->setText(QString::fromStdString(TForm_WarehouseCfgGoodsDeliveryExtraEdit::AddressText(m_addresses)));
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TForm_WarehouseCfgGoodsDeliveryExtraEditBatch::btnSaveClick()
{
    const std::string addrDesc = TForm_WarehouseCfgGoodsDeliveryExtraEdit::AddressText(m_addresses);
    // Rejects the text when cutting it to 200 characters would shorten it.
    if (CutToChars(addrDesc, 200).size() < addrDesc.size()) {
        ShowMessage("配送地址长度不能超过200，请重新输入！", "提示", MessageIcon::Information, this);
        return;
    }
    // With no rows there is nothing to update, so the dialog stays open and writes nothing.
    if (gdids.empty())
        return;
    std::string ids;
    for (long long id : gdids)
        ids += (ids.empty() ? "" : ",") + std::to_string(id);
    // All statements run in one ExecSQL call. The old address rows of each GDID are deleted before
    // the new ones are inserted, so saving replaces the addresses and never appends to them.
    std::string sql = "update G_Cfg_WarehouseGoodsDeliveryExtra set AddrDesc=" + QuotedStr(addrDesc) + " where WareRuleTmpID=" +
                      std::to_string(templateId) + " and WarehouseID=" + std::to_string(warehouseId) + " and GDID in (" + ids +
                      ");delete from G_Cfg_WarehouseGoodsDeliveryAddrExtra where GDID in (" + ids + ");";
    if (!m_addresses.empty()) {
        std::string rows;
        // Every GDID gets every address: 2 GDIDs with 3 addresses give 6 value tuples.
        for (long long id : gdids) {
            for (const GoodsDeliveryAddress &address : m_addresses)
                rows += std::string(rows.empty() ? "" : ",") + "(" + std::to_string(id) + "," + QuotedStr(address.country) + "," +
                        QuotedStr(address.province) + "," + QuotedStr(address.city) + "," + QuotedStr(address.area) + ")";
        }
        // With no addresses the insert is skipped, so the rows are left with no address rows and
        // with the AddrDesc of an empty list.
        sql += "insert into G_Cfg_WarehouseGoodsDeliveryAddrExtra(GDID,Country,Province,City,Area) values " + rows + ";";
    }
    sql += WarehouseRuleLogSql(warehouseId, templateId, "批量修改货品例外配送：" + goodsText + "的配送地址为：" + addrDesc) + ";";
    try {
        ExecSQL(sql);
        // The dialog closes only after the SQL succeeds; on an error it shows the message and
        // stays open.
        accept();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

} // namespace orva
