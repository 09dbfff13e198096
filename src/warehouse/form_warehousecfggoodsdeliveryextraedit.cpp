/*
 * Edits one goods exception delivery, which ties a goods item (ordinary or combination) to the
 * destinations a warehouse of a template serves for it. FormShow fills the fields and m_addresses
 * from the database when gdid is nonzero. btnAddressClick replaces m_addresses through a check
 * tree. btnSaveClick validates the input, resolves the goods and spec ids, checks for duplicates
 * and writes the row, its destination rows and a log line. gdid, templateId and warehouseId must
 * hold their values before FormShow and btnSaveClick run, and m_saved receives the stored id just
 * before the dialog is accepted.
 */
#include "warehouse/form_warehousecfggoodsdeliveryextraedit.h"

#include "core/functext.h"
#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "session/hostrecord.h"
#include "orva/dataservice.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "ui/interaction.h"
#include "warehouse/form_warehousecheckselect.h"
#include "warehouse/formhelpers.h"
#include "warehouse/warehouseconditioneditor.h"
#include "warehouse/warehouserulestore.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace orva {

namespace {

// Lets the Chinese UTF-8 literals used as labels and titles display correctly as QString.
QString U(const char *text)
{
    return QString::fromUtf8(text);
}

std::string Trimmed(const QLineEdit *edit)
{
    return edit->text().trimmed().toStdString();
}

} // namespace

// Each address becomes its country name, or the country code when the name is empty, followed by
// each non-empty province, city and area joined with "-". For example {code "CN", name "中国",
// province "浙江", city "", area "西湖"} gives "中国-浙江-西湖", and two addresses give "A,B". An empty list
// gives "", which is also what gets stored as AddrDesc.
std::string TForm_WarehouseCfgGoodsDeliveryExtraEdit::AddressText(const std::vector<GoodsDeliveryAddress> &addresses)
{
    std::string text;
    for (const GoodsDeliveryAddress &address : addresses) {
        std::string one = address.countryName.empty() ? address.country : address.countryName;
        for (const std::string *part : {&address.province, &address.city, &address.area}) {
            if (!part->empty())
                one += "-" + *part;
        }
        text += (text.empty() ? "" : ",") + one;
    }
    return text;
}

TForm_WarehouseCfgGoodsDeliveryExtraEdit::TForm_WarehouseCfgGoodsDeliveryExtraEdit(QWidget *owner) : QDialog(owner)
{
    setObjectName("TForm_WarehouseCfgGoodsDeliveryExtraEdit");
    setWindowTitle(U("货品例外配送"));
    auto *form = new QFormLayout;
    edtGoodsNo = new QLineEdit(this);
    edtGoodsNo->setObjectName("edtGoodsNo");
    form->addRow(U("编号"), edtGoodsNo);
    edtGoodsName = new QLineEdit(this);
    edtGoodsName->setObjectName("edtGoodsName");
    form->addRow(U("名称"), edtGoodsName);
    edtSpecName = new QLineEdit(this);
    edtSpecName->setObjectName("edtSpecName");
    form->addRow(U("规格"), edtSpecName);
    auto *address = new QHBoxLayout;
    edtAddrDesc = new QLineEdit(this);
    edtAddrDesc->setObjectName("edtAddrDesc");
    // Read-only, so the address list can change only through btnAddress and the picker, keeping
    // the text in step with m_addresses.
    edtAddrDesc->setReadOnly(true);
    auto *btnAddress = new QToolButton(this);
    btnAddress->setObjectName("btnAddress");
    btnAddress->setText(U("…"));
    address->addWidget(edtAddrDesc);
    address->addWidget(btnAddress);
    form->addRow(U("配送地址"), address);
    const EditorButtons buttons = MakeEditorButtons(this, "保存[&S]", "btnSave");
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons.row);
    connect(buttons.confirm, &QPushButton::clicked, this, &TForm_WarehouseCfgGoodsDeliveryExtraEdit::btnSaveClick);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAddress, &QToolButton::clicked, this, &TForm_WarehouseCfgGoodsDeliveryExtraEdit::btnAddressClick);
}

void TForm_WarehouseCfgGoodsDeliveryExtraEdit::ShowAddresses()
{
    edtAddrDesc->setText(QString::fromStdString(AddressText(m_addresses)));
}

// A gdid of 0 means a new entry, so the fields stay blank. Otherwise number and name come from the
// combination table when bFit is 1 and from the goods list when it is 0, spec only for ordinary
// goods, and ifnull turns a vanished goods row into empty text.
void TForm_WarehouseCfgGoodsDeliveryExtraEdit::FormShow()
{
    if (gdid == 0)
        return;
    QueryGuard query = OpenSQL(
        "select e.GoodsID,e.SpecID,e.bFit,e.AddrDesc,ifnull(if(e.bFit = 1,f.GoodsNO,g.GoodsNO),'') as GoodsNO,"
        "ifnull(if(e.bFit = 1,f.GoodsName,g.GoodsName),'') as GoodsName,ifnull(s.SpecName,'') as SpecName from "
        "G_Cfg_WarehouseGoodsDeliveryExtra e left join G_Goods_GoodsList g on e.bFit = 0 and g.GoodsID = e.GoodsID left join "
        "G_Goods_GoodsListFit f on e.bFit = 1 and f.GoodsID = e.GoodsID left join G_Goods_GoodsSpec s on e.bFit = 0 and "
        "s.GoodsID = e.GoodsID and s.SpecID = e.SpecID where e.GDID = " + std::to_string(gdid));
    Dataset &data = query.dataset();
    // The throw leaves it to the caller to report the error and not open the dialog.
    if (data.IsEmpty())
        throw OrvaError("货品例外配送不存在或已被删除！");
    edtGoodsNo->setText(QString::fromStdString(data.FieldByName("GoodsNO").AsString()));
    edtGoodsName->setText(QString::fromStdString(data.FieldByName("GoodsName").AsString()));
    edtSpecName->setText(QString::fromStdString(data.FieldByName("SpecName").AsString()));
    // Kept so the modify log can show the goods before the change, e.g. "A001（红色）", or "A001" when
    // there is no spec.
    m_oldGoodsText = data.FieldByName("GoodsNO").AsString() +
                     (data.FieldByName("SpecName").AsString().empty() ? "" : "（" + data.FieldByName("SpecName").AsString() + "）");
    // Ordering by RecID keeps the stored destination order. CountryName falls back to the code
    // when the country is not in the list.
    QueryGuard rows = OpenSQL("select a.Country,ifnull(c.ShowName,a.Country) as CountryName,a.Province,a.City,a.Area from "
                              "G_Cfg_WarehouseGoodsDeliveryAddrExtra a left join g_cfg_countrylist c on c.Code1 = a.Country "
                              "where a.GDID = " + std::to_string(gdid) + " order by a.RecID");
    Dataset &addresses = rows.dataset();
    // Appends without clearing, so FormShow is expected to run once per dialog.
    for (addresses.First(); !addresses.Eof(); addresses.Next())
        m_addresses.push_back({addresses.FieldByName("Country").AsString(), addresses.FieldByName("CountryName").AsString(),
                               addresses.FieldByName("Province").AsString(), addresses.FieldByName("City").AsString(),
                               addresses.FieldByName("Area").AsString()});
    ShowAddresses();
}

void TForm_WarehouseCfgGoodsDeliveryExtraEdit::btnAddressClick()
{
    try {
        TForm_WarehouseCheckSelect dialog(this, U("配送地址"), CountryNodes(), AddressLoader(3));
        // Each current address is pre-checked as a key path: country code, then levels up to the
        // first empty one. So {CN, 浙江, "", 西湖} checks only [CN, 浙江].
        for (const auto &address : m_addresses) {
            std::vector<std::string> keys{address.country};
            for (const std::string *part : {&address.province, &address.city, &address.area}) {
                if (part->empty())
                    break;
                keys.push_back(*part);
            }
            dialog.CheckPath(keys);
        }
        // Cancelling returns before the clear, so the previous addresses survive.
        if (ActiveInteraction().RunModal(dialog) != QDialog::Accepted)
            return;
        m_addresses.clear();
        for (const auto &path : dialog.CheckedPaths()) {
            GoodsDeliveryAddress address;
            // Level 0 stores the node key as the country code and the node text as its name.
            // Deeper levels store only their text, and levels past the third are dropped: a
            // five-node path fills province, city and area and ignores the fifth.
            address.country = path[0].key;
            address.countryName = path[0].text;
            std::string *parts[] = {&address.province, &address.city, &address.area};
            for (std::size_t i = 1; i < path.size() && i <= 3; ++i)
                *parts[i - 1] = path[i].text;
            m_addresses.push_back(address);
        }
        ShowAddresses();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

// Order matters: field checks, goods resolution, duplicate check, repeat-address warning, then a
// single write. Every early return keeps the dialog open.
void TForm_WarehouseCfgGoodsDeliveryExtraEdit::btnSaveClick()
{
    try {
        const std::string goodsNo = Trimmed(edtGoodsNo);
        const std::string specName = Trimmed(edtSpecName);
        const std::string addrDesc = AddressText(m_addresses);
        if (goodsNo.empty()) {
            ShowMessage("编号不能为空！", "提示", MessageIcon::Information, this);
            edtGoodsNo->setFocus();
            return;
        }
        if (Trimmed(edtGoodsName).empty()) {
            ShowMessage("名称不能为空！", "提示", MessageIcon::Information, this);
            edtGoodsName->setFocus();
            return;
        }
        // If cutting to 200 characters shortens the text, the description is too long. The check
        // counts characters, not bytes.
        if (CutToChars(addrDesc, 200).size() < addrDesc.size()) {
            ShowMessage("配送地址长度不能超过200，请重新输入！", "提示", MessageIcon::Information, this);
            return;
        }
        long long goodsId = 0;
        long long specId = 0;
        int fit = 0;
        bool multiSpec = false;
        {
            // The goods list is searched first. Only when the number is not there is the
            // combination table tried, which sets fit to 1.
            QueryGuard goods = OpenSQL("select GoodsID,bMultiSpec from G_Goods_GoodsList where GoodsNO = " + QuotedStr(goodsNo));
            if (!goods.dataset().IsEmpty()) {
                goodsId = goods.dataset().FieldByName("GoodsID").AsInteger();
                multiSpec = goods.dataset().FieldByName("bMultiSpec").AsInteger() == 1;
            } else {
                QueryGuard combination = OpenSQL("select GoodsID from G_Goods_GoodsListFit where GoodsNO = " + QuotedStr(goodsNo));
                if (combination.dataset().IsEmpty()) {
                    ShowMessage("货品不存在！", "提示", MessageIcon::Information, this);
                    edtGoodsNo->setFocus();
                    return;
                }
                goodsId = combination.dataset().FieldByName("GoodsID").AsInteger();
                fit = 1;
            }
        }
        // Only multi-spec ordinary goods need a spec. Single-spec and combination goods keep
        // specId 0, and the spec field is then ignored.
        if (fit == 0 && multiSpec) {
            // The spec name must match exactly and the spec must not be blocked up; a NULL
            // bBlockUp counts as active.
            QueryGuard spec = OpenSQL("select SpecID from G_Goods_GoodsSpec where GoodsID = " + std::to_string(goodsId) +
                                      " and SpecName = " + QuotedStr(specName) + " and ifnull(bBlockUp,0) = 0");
            if (spec.dataset().IsEmpty()) {
                ShowMessage("无效规格！", "提示", MessageIcon::Information, this);
                edtSpecName->setFocus();
                return;
            }
            specId = spec.dataset().FieldByName("SpecID").AsInteger();
        }
        const std::string tmp = std::to_string(templateId);
        const std::string wh = std::to_string(warehouseId);
        {
            // Same template, warehouse, goods, spec and fit means a duplicate. The GDID <>
            // condition stops an edited row from counting itself.
            QueryGuard twin = OpenSQL("select count(*) as Count from G_Cfg_WarehouseGoodsDeliveryExtra where WareRuleTmpID = " + tmp +
                                      " and WarehouseID = " + wh + " and GoodsID = " + std::to_string(goodsId) +
                                      " and SpecID = " + std::to_string(specId) + " and bFit = " + std::to_string(fit) +
                                      " and GDID <> " + std::to_string(gdid));
            if (twin.dataset().FieldByName("Count").AsInteger() > 0) {
                ShowMessage("货品已经存在！", "提示", MessageIcon::Information, this);
                return;
            }
        }
        // Destinations that other warehouses of the template already take for these goods.
        std::string repeats;
        // One server call per destination, passing country, province and city but not area. A
        // result other than "0" or empty means a clash, and its third text is gathered into the
        // list of warehouses shown in the question.
        for (const GoodsDeliveryAddress &address : m_addresses) {
            const FunctionResult result = HostData().CallFunction(
                "Func(WarehouseCfgGoodsDeliveryAddrRepeatCHK," + tmp + "," + wh + "," + std::to_string(gdid) + "," +
                std::to_string(goodsId) + "," + std::to_string(specId) + "," + std::to_string(fit) + "," +
                EscapeFuncArg(address.country) + "," + EscapeFuncArg(address.province) + "," + EscapeFuncArg(address.city) + ")");
            if (result.Value() != "0" && !result.Value().empty())
                repeats += (repeats.empty() ? "" : ",") + result.texts[2];
        }
        // A clash is only a warning; the user may still save.
        if (!repeats.empty() &&
            !AskQuestion("仓库（" + repeats + "）已设置该货品相同的例外配送地址，是否继续？", "请确认", this))
            return;

        // The spec is appended to the log text only for ordinary goods with a spec, matching the
        // format of m_oldGoodsText.
        const std::string goodsText = goodsNo + (fit == 0 && !specName.empty() ? "（" + specName + "）" : "");
        // Builds one insert per destination. The id is either a number or the SQL variable holding
        // the new parent id.
        auto addressInserts = [&](const std::string &id) {
            std::string sql;
            for (const GoodsDeliveryAddress &address : m_addresses)
                sql += "insert into G_Cfg_WarehouseGoodsDeliveryAddrExtra(GDID,Country,Province,City,Area) values(" + id + "," +
                       QuotedStr(address.country) + "," + QuotedStr(address.province) + "," + QuotedStr(address.city) + "," +
                       QuotedStr(address.area) + ");";
            return sql;
        };
        if (gdid == 0) {
            // One batch: the row, its destinations and the log line are stored together or not at all.
            long long newId = 0;
            {
                // The new id is read into @orva_gdid right after the parent insert, before the
                // destination inserts run. Each child row and the final select then use the
                // parent's id, not a later insert id.
                QueryGuard query = OpenSQL("insert into G_Cfg_WarehouseGoodsDeliveryExtra(WareRuleTmpID,WarehouseID,GoodsID,SpecID,"
                                           "bFit,AddrDesc) values(" + tmp + "," + wh + "," + std::to_string(goodsId) + "," +
                                           std::to_string(specId) + "," + std::to_string(fit) + "," + QuotedStr(addrDesc) +
                                           ");set @orva_gdid := LAST_INSERT_ID();" + addressInserts("@orva_gdid") +
                                           WarehouseRuleLogSql(warehouseId, templateId,
                                                               "新增货品例外配送：（" + goodsText + "）的配送地址为：" + addrDesc) +
                                           ";select @orva_gdid as GDID;");
                newId = query.dataset().IsEmpty() ? 0 : query.dataset().FieldByName("GDID").AsInteger();
            }
            // An empty or non-positive id is raised and caught below as a warning, so the dialog
            // stays open.
            if (newId <= 0)
                throw OrvaError("货品例外配送ID获取失败！");
            m_saved = newId;
        } else {
            const std::string id = std::to_string(gdid);
            // The update is also limited by template and warehouse. The destinations are replaced
            // wholesale, deleted and then inserted again from m_addresses, in the same batch as
            // the log line.
            ExecSQL("update G_Cfg_WarehouseGoodsDeliveryExtra set GoodsID=" + std::to_string(goodsId) + ",SpecID=" +
                    std::to_string(specId) + ",bFit=" + std::to_string(fit) + ",AddrDesc=" + QuotedStr(addrDesc) +
                    " where WareRuleTmpID=" + tmp + " and WarehouseID=" + wh + " and GDID=" + id + ";" +
                    "delete from G_Cfg_WarehouseGoodsDeliveryAddrExtra where GDID=" + id + ";" + addressInserts(id) +
                    WarehouseRuleLogSql(warehouseId, templateId, "修改货品例外配送：（" + m_oldGoodsText + "）的货品为：（" +
                                                                     goodsText + "）；配送地址为：" + addrDesc) + ";");
            // m_saved tells the caller which row was stored once the dialog is accepted.
            m_saved = gdid;
        }
        accept();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

} // namespace orva
