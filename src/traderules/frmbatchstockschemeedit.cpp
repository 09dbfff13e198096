/*
 * Builds and runs the dialog that edits one batch stock scheme. The constructor lays out the
 * controls and fills the condition boxes from the configuration tables. For an existing strategy,
 * it then loads the strategy through BatchStockSchemeStore and shows it. Scheme() reads every
 * control back into a BatchStockScheme, and the copy taken right after loading becomes m_before,
 * the snapshot handed to the store on save. Condition keys pass through SpecialChar when shown and
 * UnSpecialChar when read back, so box keys and stored values line up. Goods live apart in m_goods
 * and change only through SetGoods.
 */
#include "traderules/frmbatchstockschemeedit.h"

#include "controls/qmadvanceddbcombobox.h"
#include "controls/qmtypes.h"
#include "data/dataroutines.h"
#include "ui/interaction.h"
#include "warehouse/warehousegoodsselection.h"
#include "orva/dataset.h"
#include "orva/error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace orva {

namespace {

QString U(const std::string &text)
{
    return QString::fromStdString(text);
}

QLabel *Label(QWidget *owner, const char *text)
{
    return new QLabel(QString::fromUtf8(text), owner);
}

// Display form of one chosen goods item: the goods number with the spec name in brackets, or with
// "不限规格" when specId is -1, the value ShowScheme uses for a goods condition stored without a spec;
// goodsNo "A01" with specId -1 gives "A01(不限规格)".
std::string GoodsText(const WarehouseGoods &goods)
{
    return goods.goodsNo + "(" + (goods.specId == -1 ? std::string("不限规格") : goods.specName) + ")";
}

// Adds one multi-check choice per result row as "key=name", from the first and second columns.
// Both parts go through SpecialChar, the same escaping ShowScheme applies to stored keys, so those
// keys select these entries.
void Fill(TQmAdvancedDBComboBox *box, const std::string &sql)
{
    QueryGuard query = OpenSQL(sql);
    Dataset &ds = query.dataset();
    for (ds.First(); !ds.Eof(); ds.Next())
        box->Add(SpecialChar(ds.FieldAt(0).AsString()) + "=" + SpecialChar(ds.FieldAt(1).AsString()));
}

} // namespace

// Order matters here. The controls must exist before LoadChoices fills them, and the choices must
// be loaded before ShowScheme selects keys in them. A strategy that cannot be loaded throws out of
// the constructor, so the caller must catch the OrvaError instead of showing the dialog.
TfrmBatchStockSchemeEdit::TfrmBatchStockSchemeEdit(QWidget *owner, long long itemId) : QDialog(owner), m_itemId(itemId)
{
    BuildControls();
    LoadChoices();
    // itemId 0 means a new strategy: m_before stays empty, so Save later receives nullptr.
    if (itemId == 0) {
        edtPRI->setText(U(std::to_string(BatchStockSchemeStore::ProposedPri())));
    } else {
        BatchStockScheme scheme;
        if (!BatchStockSchemeStore::Load(itemId, scheme))
            throw OrvaError("无效的记录，可能被其他用户删除！");
        ShowScheme(scheme);
        // What the operator saw, with the names the boxes show, is the "before" of the log.
        m_before = Scheme();
        m_before->itemId = itemId;
    }
    // Called directly because the toggled connection fires only on a change. A new strategy, or
    // one loaded with the stop-out box unchecked, would otherwise leave the day field enabled.
    UpdateControls();
}

TfrmBatchStockSchemeEdit::~TfrmBatchStockSchemeEdit() = default;

void TfrmBatchStockSchemeEdit::BuildControls()
{
    setObjectName("TfrmBatchStockSchemeEdit");
    setWindowTitle(QString::fromUtf8("策略编辑"));
    resize(620, 620);

    auto *info = new QGroupBox(QString::fromUtf8(" 策略信息 "), this);
    info->setObjectName("gbInfo");
    edtItemName = new QLineEdit(info);
    edtItemName->setObjectName("edtItemName");
    edtItemName->setMaxLength(100);
    edtPRI = new QLineEdit(info);
    edtPRI->setObjectName("edtPRI");
    edtPRI->setValidator(new QIntValidator(-999999999, 999999999, edtPRI));
    edtPRI->setToolTip(QString::fromUtf8("数字越大，优先级越高"));
    edtRemark = new QLineEdit(info);
    edtRemark->setObjectName("edtRemark");
    edtRemark->setMaxLength(500);
    chkBlockUp = new QCheckBox(QString::fromUtf8("停用"), info);
    chkBlockUp->setObjectName("chkBlockUp");
    auto *infoGrid = new QGridLayout(info);
    infoGrid->addWidget(Label(info, "策略名称："), 0, 0);
    infoGrid->addWidget(edtItemName, 0, 1);
    infoGrid->addWidget(Label(info, "优先级："), 0, 2);
    infoGrid->addWidget(edtPRI, 0, 3);
    infoGrid->addWidget(Label(info, "备注："), 1, 0);
    infoGrid->addWidget(edtRemark, 1, 1, 1, 2);
    infoGrid->addWidget(chkBlockUp, 1, 3);

    auto *match = new QGroupBox(QString::fromUtf8(" 匹配条件 "), this);
    match->setObjectName("gbMatch");
    auto *matchGrid = new QGridLayout(match);
    int row = 0;
    // Each tuple gives the condition kind, its caption and its object name. The object name
    // matters because btnSaveClick focuses the control whose name Check reports. m_boxes, keyed by
    // BatchCondition, is what LoadChoices, ShowScheme and Scheme() walk.
    const std::vector<std::tuple<BatchCondition, const char *, const char *>> boxes = {
        {BatchCondition::Cause, "出库方式：", "cbbCause"},       {BatchCondition::Warehouse, "仓库：", "cbbWarehouse"},
        {BatchCondition::Shop, "店铺：", "cbbShop"},             {BatchCondition::GoodsClass, "货品分类：", "cbbGoodsClass"},
        {BatchCondition::Brand, "货品品牌：", "cbbGoodsBrand"},  {BatchCondition::GoodsFlag, "货品标记：", "cbbGoodsFlag"}};
    for (const auto &[kind, caption, name] : boxes) {
        auto *box = new TQmAdvancedDBComboBox(match);
        box->setObjectName(name);
        box->SetMultiCheck(true);
        m_boxes[kind] = box;
        matchGrid->addWidget(Label(match, caption), row, 0);
        matchGrid->addWidget(box, row, 1, 1, 2);
        ++row;
    }
    edtGoods = new QLineEdit(match);
    edtGoods->setObjectName("edtGoods");
    // Read-only, so the goods condition changes only through the "..." button and SetGoods, which
    // keeps the text and m_goods together.
    edtGoods->setReadOnly(true);
    auto *goods = new QPushButton("...", match);
    goods->setObjectName("btnGoods");
    goods->setFixedWidth(32);
    matchGrid->addWidget(Label(match, "包含货品："), row, 0);
    matchGrid->addWidget(edtGoods, row, 1);
    matchGrid->addWidget(goods, row, 2);
    ++row;
    edtPlatGoodsID = new QLineEdit(match);
    edtPlatGoodsID->setObjectName("edtPlatGoodsID");
    edtPlatGoodsID->setPlaceholderText(QString::fromUtf8("多个用英文逗号,隔开"));
    matchGrid->addWidget(Label(match, "平台商品ID："), row, 0);
    matchGrid->addWidget(edtPlatGoodsID, row, 1, 1, 2);
    ++row;
    edtPlatSkuID = new QLineEdit(match);
    edtPlatSkuID->setObjectName("edtPlatSkuID");
    edtPlatSkuID->setPlaceholderText(QString::fromUtf8("多个用英文逗号,隔开"));
    matchGrid->addWidget(Label(match, "平台规格ID："), row, 0);
    matchGrid->addWidget(edtPlatSkuID, row, 1, 1, 2);

    auto *allot = new QGroupBox(QString::fromUtf8(" 分配设置 "), this);
    allot->setObjectName("gbAllot");
    cbbBatchType = new QComboBox(allot);
    cbbBatchType->setObjectName("cbbBatchType");
    for (const std::string &name : BatchStockSchemeStore::BatchTypeNames())
        cbbBatchType->addItem(U(name));
    // Index -1 leaves no entry selected, so a new strategy reads back batchType and batchOrder as
    // -1 until the operator picks one.
    cbbBatchType->setCurrentIndex(-1);
    cbbBatchOrder = new QComboBox(allot);
    cbbBatchOrder->setObjectName("cbbBatchOrder");
    for (const std::string &name : BatchStockSchemeStore::BatchOrderNames())
        cbbBatchOrder->addItem(U(name));
    cbbBatchOrder->setCurrentIndex(-1);
    chkStopOut = new QCheckBox(QString::fromUtf8("距离到期日不足"), allot);
    chkStopOut->setObjectName("chkStopOut");
    edtStopOutDay = new QLineEdit(allot);
    edtStopOutDay->setObjectName("edtStopOutDay");
    edtStopOutDay->setValidator(new QIntValidator(1, 99999, edtStopOutDay));
    auto *hint = Label(allot, "注意：距离到期日不足设定天数的批次不参与分配，可能导致订单审核时因批次库存不足而无法审核！");
    hint->setObjectName("lblStopOutHint");
    hint->setWordWrap(true);
    hint->setStyleSheet("color: red");
    auto *allotGrid = new QGridLayout(allot);
    allotGrid->addWidget(Label(allot, "批次属性："), 0, 0);
    allotGrid->addWidget(cbbBatchType, 0, 1);
    allotGrid->addWidget(Label(allot, "排序方式："), 0, 2);
    allotGrid->addWidget(cbbBatchOrder, 0, 3);
    auto *stopLine = new QHBoxLayout;
    stopLine->addWidget(chkStopOut);
    stopLine->addWidget(edtStopOutDay);
    stopLine->addWidget(Label(allot, "天不参与分配"));
    stopLine->addStretch(1);
    allotGrid->addLayout(stopLine, 1, 0, 1, 4);
    allotGrid->addWidget(hint, 2, 0, 1, 4);

    auto *save = new QPushButton(QString::fromUtf8("保存[&S]"), this);
    save->setObjectName("btnSave");
    auto *cancel = new QPushButton(QString::fromUtf8("取消[&C]"), this);
    cancel->setObjectName("btnCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addWidget(match);
    layout->addWidget(allot);
    layout->addLayout(buttons);

    connect(chkStopOut, &QCheckBox::toggled, this, &TfrmBatchStockSchemeEdit::UpdateControls);
    connect(goods, &QPushButton::clicked, this, &TfrmBatchStockSchemeEdit::btnGoodsClick);
    connect(save, &QPushButton::clicked, this, &TfrmBatchStockSchemeEdit::btnSaveClick);
    // Cancelling never touches m_savedId, so SavedID() stays 0 after a rejected dialog.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Outbound types come from no table: the position of each name in CauseNames becomes its key, so
// key "0" is the first name. Warehouses, shops and goods flags list only rows with bBlockUp = 0.
// Classes drop empty class ids, and brands use the list value as both key and name.
void TfrmBatchStockSchemeEdit::LoadChoices()
{
    const std::vector<std::string> causes = BatchStockSchemeStore::CauseNames();
    for (std::size_t i = 0; i < causes.size(); ++i)
        m_boxes[BatchCondition::Cause]->Add(std::to_string(i) + "=" + causes[i]);
    Fill(m_boxes[BatchCondition::Warehouse],
         "select WareHouseID,WareHouseName from G_Cfg_WareHouseList where bBlockUp = 0 order by OrderPos,WareHouseID");
    Fill(m_boxes[BatchCondition::Shop], "select ShopID,ShopName from G_Cfg_ShopList where bBlockUp = 0 order by OrderPos,ShopID");
    Fill(m_boxes[BatchCondition::GoodsClass],
         "select NewClassID,ClassName from g_goods_goodsclass where NewClassID <> '' order by NewClassID");
    Fill(m_boxes[BatchCondition::Brand], "select ListValue,ListValue from G_Cfg_OtherList where ListType=3 order by OrderPos");
    Fill(m_boxes[BatchCondition::GoodsFlag], "select FlagID,FlagName from G_Cfg_RecordFlag where FlagType = 1 And FlagName "
                                             "<> '' and bBlockUp = 0 order by OrderPos,FlagID");
}

// Each condition box gets the escaped keys stored for its kind, joined into one delimited value,
// or an empty value when the kind has none. Goods conditions carry the goods id in first and the
// spec id in second; an empty second means any spec and becomes -1. A non-numeric id makes
// std::stoll throw out of the constructor.
void TfrmBatchStockSchemeEdit::ShowScheme(const BatchStockScheme &scheme)
{
    edtItemName->setText(U(scheme.name));
    edtPRI->setText(U(scheme.pri));
    edtRemark->setText(U(scheme.remark));
    chkBlockUp->setChecked(scheme.blockUp);
    for (const auto &[kind, box] : m_boxes) {
        std::vector<std::string> keys;
        if (const auto found = scheme.conditions.find(kind); found != scheme.conditions.end())
            for (const BatchConditionValue &value : found->second)
                keys.push_back(SpecialChar(value.first));
        box->SetKeyValue(JoinDelimited(keys));
    }
    std::vector<WarehouseGoods> goods;
    if (const auto found = scheme.conditions.find(BatchCondition::Goods); found != scheme.conditions.end())
        for (const BatchConditionValue &value : found->second) {
            WarehouseGoods item;
            item.goodsId = std::stoll(value.first);
            item.specId = value.second.empty() ? -1 : std::stoll(value.second);
            goods.push_back(item);
        }
    SetGoods(goods);
    edtPlatGoodsID->setText(U(scheme.platGoodsIds));
    edtPlatSkuID->setText(U(scheme.platSkuIds));
    // The stored numbers are used directly as indexes, so they follow the order of BatchTypeNames
    // and BatchOrderNames.
    cbbBatchType->setCurrentIndex(scheme.batchType);
    cbbBatchOrder->setCurrentIndex(scheme.batchOrder);
    chkStopOut->setChecked(scheme.stopOut);
    edtStopOutDay->setText(U(scheme.stopOutDay));
}

// Works on a copy, so the caller's vector stays untouched. FillWarehouseGoodsNames runs first
// because GoodsText needs goodsNo and specName, which ShowScheme leaves empty. m_goods is rebuilt
// from scratch, so each call replaces the previous choice instead of adding to it.
void TfrmBatchStockSchemeEdit::SetGoods(const std::vector<WarehouseGoods> &chosen)
{
    std::vector<WarehouseGoods> goods = chosen;
    FillWarehouseGoodsNames(goods);
    m_goods.clear();
    std::string text;
    for (const WarehouseGoods &item : goods) {
        if (item.bFit != 0) // batches are kept for goods items, not combinations
            continue;
        m_goods.push_back(item);
        text += (text.empty() ? "" : ",") + GoodsText(item);
    }
    edtGoods->setText(U(text));
}

void TfrmBatchStockSchemeEdit::UpdateControls()
{
    edtStopOutDay->setEnabled(chkStopOut->isChecked());
}

// Reads every control into a fresh scheme without validating anything. Every box kind gets a
// conditions entry, empty when nothing is checked, with an empty second value, and texts keeps the
// names as the boxes display them. Goods store their spec id as a number string, so an
// unrestricted spec is written as "-1".
BatchStockScheme TfrmBatchStockSchemeEdit::Scheme() const
{
    BatchStockScheme scheme;
    scheme.itemId = m_itemId;
    scheme.name = edtItemName->text().toStdString();
    scheme.pri = edtPRI->text().toStdString();
    scheme.remark = edtRemark->text().toStdString();
    scheme.blockUp = chkBlockUp->isChecked();
    for (const auto &[kind, box] : m_boxes) {
        std::vector<BatchConditionValue> values;
        for (const std::string &key : SplitDelimited(box->DelimitedKey()))
            values.emplace_back(UnSpecialChar(key), "");
        scheme.conditions[kind] = values;
        scheme.texts[kind] = box->DelimitedText();
    }
    std::vector<BatchConditionValue> goods;
    for (const WarehouseGoods &item : m_goods)
        goods.emplace_back(std::to_string(item.goodsId), std::to_string(item.specId));
    scheme.conditions[BatchCondition::Goods] = goods;
    scheme.texts[BatchCondition::Goods] = edtGoods->text().toStdString();
    scheme.platGoodsIds = edtPlatGoodsID->text().toStdString();
    scheme.platSkuIds = edtPlatSkuID->text().toStdString();
    BatchStockSchemeStore::ApplyTypedIds(scheme);
    scheme.batchType = cbbBatchType->currentIndex();
    scheme.batchOrder = cbbBatchOrder->currentIndex();
    scheme.stopOut = chkStopOut->isChecked();
    scheme.stopOutDay = edtStopOutDay->text().trimmed().toStdString();
    return scheme;
}

// The selection starts from the current m_goods. When it returns no result, the chosen goods stay
// as they were. Errors appear as warnings and the dialog stays open.
void TfrmBatchStockSchemeEdit::btnGoodsClick()
{
    try {
        const auto chosen = SelectWarehouseGoods(this, m_goods, false, "or");
        if (chosen)
            SetGoods(chosen->goods);
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

// Check learns whether the name is taken; NameTaken gets the name and m_itemId, and the empty-name
// test skips that lookup for a blank name. A reported problem names a control by object name,
// which findChild uses to focus it, and the dialog stays open. On success, Save gets the loaded
// snapshot, or nullptr for a new strategy, and its returned id is what SavedID() reports after
// accept().
void TfrmBatchStockSchemeEdit::btnSaveClick()
{
    try {
        const BatchStockScheme scheme = Scheme();
        const BatchStockProblem problem =
            BatchStockSchemeStore::Check(scheme, !scheme.name.empty() && BatchStockSchemeStore::NameTaken(scheme.name, m_itemId));
        if (!problem.message.empty()) {
            ShowMessage(problem.message, "提示", MessageIcon::Information, this);
            if (auto *control = findChild<QWidget *>(U(problem.control)))
                control->setFocus();
            return;
        }
        m_savedId = BatchStockSchemeStore::Save(m_before ? &*m_before : nullptr, scheme);
        accept();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

} // namespace orva
