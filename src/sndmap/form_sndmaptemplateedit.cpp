/*
 * Edits a matching template's name, remark, order and the warehouses and shops it serves, then
 * saves it through SndMapTemplateStore. The stored id lists are comma-separated strings. Items
 * splits them into a set, the Fill methods tick the entries whose id appears in that set, and
 * Ticked joins the ticked entries back into a string. Each list entry shows "id=name" and carries
 * its numeric id as item data, which is what Ticked reads. On save the store's check runs first
 * and the field it reports gets the focus; otherwise Save's returned id replaces the template's
 * id.
 */
#include "sndmap/form_sndmaptemplateedit.h"

#include "data/dataroutines.h"
#include "session/hostrecord.h"
#include "ui/interaction.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/session.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <set>

namespace orva {

namespace {

// Splits on every comma and keeps empty pieces: "3,5" gives {"3","5"}, "3,,5" also adds "", and an
// empty list gives {""}. Because the loop runs while start <= size, a trailing comma yields ""
// too. Duplicates collapse in the set.
std::set<std::string> Items(const std::string &list)
{
    std::set<std::string> items;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t comma = list.find(',', start);
        items.insert(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return items;
}

void AddChoice(QListWidget *list, long long id, const std::string &name, bool ticked)
{
    // The visible text is "id=name"; the id also goes into UserRole so Ticked never has to parse
    // the text.
    auto *item = new QListWidgetItem(QString::fromStdString(std::to_string(id) + "=" + name), list);
    item->setData(Qt::UserRole, QVariant::fromValue(id));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

} // namespace

TForm_SndMapTemplateEdit::TForm_SndMapTemplateEdit(QWidget *owner, const SndMapTemplate &t)
    : QDialog(owner), m_template(t)
{
    setObjectName(QStringLiteral("TForm_SndMapTemplateEdit"));
    setWindowTitle(QStringLiteral("物流匹配-模板编辑"));
    m_name = new QLineEdit(QString::fromStdString(t.name), this);
    m_name->setObjectName(QStringLiteral("edtName"));
    m_remark = new QLineEdit(QString::fromStdString(t.remark), this);
    m_remark->setObjectName(QStringLiteral("edtRemark"));
    m_orderPos = new QLineEdit(QString::number(t.orderPos), this);
    m_orderPos->setObjectName(QStringLiteral("edtOrderPos"));
    // At most nine digits, so toLongLong in the save cannot overflow; an empty field converts to
    // 0.
    m_orderPos->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), m_orderPos));
    m_warehouses = new QListWidget(this);
    m_warehouses->setObjectName(QStringLiteral("lbWarehouses"));
    m_shops = new QListWidget(this);
    m_shops->setObjectName(QStringLiteral("lbShops"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("模板名称："), m_name);
    form->addRow(QStringLiteral("说明："), m_remark);
    form->addRow(QStringLiteral("排序："), m_orderPos);
    form->addRow(QStringLiteral("仓库："), m_warehouses);
    form->addRow(QStringLiteral("店铺："), m_shops);
    auto *save = new QPushButton(QStringLiteral("保存[&S]"), this);
    save->setObjectName(QStringLiteral("btnSave"));
    // The default template gets a "关闭" caption instead of "取消"; both buttons only reject.
    m_cancel = new QPushButton(t.id == SndMapTemplateStore::kDefaultTemplate ? QStringLiteral("关闭[&C]")
                                                                             : QStringLiteral("取消[&C]"),
                               this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &TForm_SndMapTemplateEdit::btnSaveClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    FillWarehouses();
    FillShops();
}

void TForm_SndMapTemplateEdit::FillWarehouses()
{
    const std::set<std::string> held = Items(m_template.warehouseIds);
    // Only the exact string "-1" adds the ticked "全部" entry with id -1. In that case held holds
    // just "-1", so no real warehouse below is ticked as the template's own.
    if (m_template.warehouseIds == "-1")
        AddChoice(m_warehouses, -1, "全部", true);
    // A warehouse another template serves for every shop is taken.
    const std::string taken = "select w.WarehouseID from g_cfg_logisticruletemplateWareHouseIDs w join "
                              "g_cfg_logisticruletemplate t on t.LogisticRuleTmpID = w.LogisticRuleTmpID "
                              "where t.ShopIDs = '-1' and w.LogisticRuleTmpID <> " + std::to_string(m_template.id);
    // The synthetic id-0 row is given OrderPos -1 so the ordering by OrderPos, then id, places it
    // ahead of warehouses with non-negative positions.
    QueryGuard query = OpenSQL("select 0 WareHouseID,'空仓库' WareHouseName,-1 OrderPos union all "
                               "select WareHouseID,WareHouseName,OrderPos from G_Cfg_WareHouseList where bBlockUp = 0 "
                               "order by OrderPos,WareHouseID");
    QueryGuard takenQuery = OpenSQL(taken);
    std::set<long long> takenIds;
    for (Dataset &t = takenQuery.dataset(); !t.Eof(); t.Next())
        takenIds.insert(t.FieldAt(0).AsInteger());
    for (Dataset &ds = query.dataset(); !ds.Eof(); ds.Next()) {
        const long long id = ds.FieldAt(0).AsInteger();
        // Matching is by text, so ids in the stored list must be plain decimal as std::to_string
        // writes them; "05" would not match 5.
        const bool mine = held.count(std::to_string(id)) > 0;
        // A warehouse another template serves for every shop is hidden, unless this template
        // already holds it, so existing ticks stay visible.
        if (!mine && takenIds.count(id))
            continue;
        AddChoice(m_warehouses, id, ds.FieldAt(1).AsString(), mine);
    }
}

void TForm_SndMapTemplateEdit::FillShops()
{
    const std::set<std::string> held = Items(m_template.shopIds);
    QueryGuard query = OpenSQL("select ShopID,ShopName from G_Cfg_ShopList where bblockup = 0 order by OrderPos,ShopID");
    for (Dataset &ds = query.dataset(); !ds.Eof(); ds.Next()) {
        const long long id = ds.FieldAt(0).AsInteger();
        AddChoice(m_shops, id, ds.FieldAt(1).AsString(), held.count(std::to_string(id)) > 0);
    }
}

std::string TForm_SndMapTemplateEdit::Ticked(QListWidget *list) const
{
    std::string ids;
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem *item = list->item(row);
        // Entries are read in list order: ticks on ids 0, 3 and 7 give "0,3,7", and no ticks give
        // "".
        if (item->checkState() != Qt::Checked)
            continue;
        const long long id = item->data(Qt::UserRole).toLongLong();
        // A ticked "全部" entry overrides every other tick and returns "-1" at once.
        if (id == -1)
            return "-1";
        ids += (ids.empty() ? "" : ",") + std::to_string(id);
    }
    return ids;
}

void TForm_SndMapTemplateEdit::btnSaveClick()
{
    SndMapTemplate t = m_template;
    t.name = m_name->text().trimmed().toStdString();
    // Unlike the name, the remark is saved untrimmed.
    t.remark = m_remark->text().toStdString();
    t.orderPos = m_orderPos->text().toLongLong();
    t.warehouseIds = Ticked(m_warehouses);
    t.shopIds = Ticked(m_shops);
    try {
        // Check runs inside the try, so an OrvaError from it is shown the same way as one from
        // Save.
        if (const auto problem = SndMapTemplateStore::Check(t)) {
            ShowMessage(problem->message, "提示", MessageIcon::Information, this);
            switch (problem->field) {
            case SndMapTemplateField::Name:
                m_name->setFocus();
                break;
            case SndMapTemplateField::Remark:
                m_remark->setFocus();
                break;
            case SndMapTemplateField::Warehouses:
                m_warehouses->setFocus();
                break;
            case SndMapTemplateField::Shops:
                m_shops->setFocus();
                break;
            }
            return;
        }
        // Save's id replaces the template's id, so SavedID reports the new id after an add.
        m_template.id = SndMapTemplateStore::Save(t, HostSession().operatorName);
    } catch (const OrvaError &error) {
        ShowMessage(error.what(), "错误", MessageIcon::Error, this);
        return;
    }
    accept();
}

} // namespace orva
