/*
 * Edits one exception of warehouse matching, either at warehouse level or at match rule level. The
 * level changes only the tables written and whether a BillID is stored. The type combo's index is
 * the stored ExtraType and picks a page of the stacked widget. FormShow fills the choice lists
 * and, for an existing recId, loads the row and its goods. btnOKClick validates through Check,
 * builds the hint text, and writes the exception, its goods list and a log line, keeping the saved
 * id for the caller.
 */
#include "warehouse/form_warehouserulenewedit.h"

#include "core/functext.h"
#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "ui/interaction.h"
#include "core/conditionsql.h"
#include "warehouse/formhelpers.h"
#include "warehouse/warehouserulestore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdlib>

namespace orva {

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}
QString Q(const std::string &text)
{
    return QString::fromStdString(text);
}

// Adds each row's text with its key as string data, then leaves nothing selected. Check can then
// spot a missing choice by index -1, and FormShow finds a stored key with findData.
void Fill(QComboBox *box, const std::string &sql, const char *keyField, const char *textField)
{
    QueryGuard query = OpenSQL(sql);
    Dataset &data = query.dataset();
    for (data.First(); !data.Eof(); data.Next())
        box->addItem(Q(data.FieldByName(textField).AsString()), Q(data.FieldByName(keyField).AsString()));
    box->setCurrentIndex(-1);
}

std::string Trimmed(const QString &text)
{
    return text.trimmed().toStdString();
}

// Accepts an unsigned decimal up to 99999999.9999; a leading sign is refused even if
// IsDecimalNumber allows it. Callers reject empty text first, since text[0] is read.
bool ValidWeight(const std::string &text)
{
    if (!IsDecimalNumber(text) || text[0] == '-' || text[0] == '+')
        return false;
    return std::strtod(text.c_str(), nullptr) <= 99999999.9999;
}

// Indexed by exception type: entry 0 is for type 0 (可订购量不足) and entry 1 for type 1 (可发货量不足).
// btnTipClick shows only these two.
const char *kTips[] = {"当可订购量不足时改用为B，若此时仓库B可订购量也不足时，默认不进行匹配，勾选开关后仍匹配到仓库B",
                       "当可发货量不足时改用为B，若此时仓库B可发货量也不足时，默认不进行匹配，勾选开关后仍匹配到仓库B"};

} // namespace

// A name's position is both the combo index and the stored ExtraType: 0 and 1 are the shortage
// types, 2 weight, 3 goods, 4 class, 5 brand, 6 flag.
const std::vector<std::string> &TForm_WarehouseRuleNewEdit::ExtraTypeNames()
{
    static const std::vector<std::string> names = {"可订购量不足", "可发货量不足", "货重区间", "包含货品",
                                                   "货品类别",     "货品品牌",     "货品标记"};
    return names;
}

TForm_WarehouseRuleNewEdit::TForm_WarehouseRuleNewEdit(QWidget *owner, Level level) : QDialog(owner), m_level(level)
{
    setObjectName("TForm_WarehouseRuleNewEdit");
    setWindowTitle(level == Level::Warehouse ? U("仓库匹配例外处理") : U("匹配规则例外处理"));
    resize(560, 460);
    auto *form = new QFormLayout;

    cbbExtraType = new QComboBox(this);
    cbbExtraType->setObjectName("cbbExtraType");
    for (const std::string &name : ExtraTypeNames())
        cbbExtraType->addItem(Q(name));
    cbbExtraType->setCurrentIndex(-1);
    form->addRow(U("例外类型："), cbbExtraType);

    // One page is shared by types 0 and 1, then there is one page each for types 2 to 6. So for
    // types above 1, the page index is the type minus one.
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName("pnlExtra");
    // 0/1: still match the new warehouse when it is short too.
    auto *allowPage = new QWidget;
    auto *allowLayout = new QHBoxLayout(allowPage);
    chkAllowChange = new QCheckBox(U("仍进行匹配"), allowPage);
    chkAllowChange->setObjectName("chkAllowChange");
    btnTip = new QToolButton(allowPage);
    btnTip->setObjectName("btnTip");
    btnTip->setText("?");
    allowLayout->addWidget(chkAllowChange);
    allowLayout->addWidget(btnTip);
    allowLayout->addStretch();
    m_pages->addWidget(allowPage);
    // 2: weight range.
    auto *weightPage = new QWidget;
    auto *weightLayout = new QHBoxLayout(weightPage);
    weightLayout->addWidget(new QLabel(U("货重区间："), weightPage));
    edtWeightBegin = new QLineEdit(weightPage);
    edtWeightBegin->setObjectName("edtWeightBegin");
    edtWeightEnd = new QLineEdit(weightPage);
    edtWeightEnd->setObjectName("edtWeightEnd");
    weightLayout->addWidget(edtWeightBegin);
    weightLayout->addWidget(new QLabel(U("g 至"), weightPage));
    weightLayout->addWidget(edtWeightEnd);
    weightLayout->addWidget(new QLabel(U("g"), weightPage));
    m_pages->addWidget(weightPage);
    // 3: goods.
    auto *goodsPage = new QWidget;
    auto *goodsLayout = new QVBoxLayout(goodsPage);
    auto *goodsHead = new QHBoxLayout;
    goodsHead->addWidget(new QLabel(U("包含货品："), goodsPage));
    auto *btnGoodsSelect = new QToolButton(goodsPage);
    btnGoodsSelect->setObjectName("btnGoodsSelect");
    btnGoodsSelect->setText(U("…"));
    goodsHead->addWidget(btnGoodsSelect);
    goodsHead->addStretch();
    goodsLayout->addLayout(goodsHead);
    lvGoods = new QTreeWidget(goodsPage);
    lvGoods->setObjectName("lvGoods");
    lvGoods->setRootIsDecorated(false);
    lvGoods->setHeaderLabels({U("编号"), U("规格"), U("组合装")});
    goodsLayout->addWidget(lvGoods);
    m_pages->addWidget(goodsPage);
    // 4, 5, 6: class, brand, flag.
    const std::pair<const char *, QComboBox **> lists[] = {
        {"货品类别：", &cbbClass}, {"货品品牌：", &cbbBrand}, {"货品标记：", &cbbFlag}};
    const char *listNames[] = {"cbbClass", "cbbBrand", "cbbFlag"};
    // Builds the class, brand and flag pages in that order, so they take pages 4, 5 and 6 and
    // store their combos through the pointer table.
    for (int i = 0; i < 3; ++i) {
        auto *page = new QWidget;
        auto *layout = new QHBoxLayout(page);
        layout->addWidget(new QLabel(U(lists[i].first), page));
        *lists[i].second = new QComboBox(page);
        (*lists[i].second)->setObjectName(listNames[i]);
        layout->addWidget(*lists[i].second, 1);
        m_pages->addWidget(page);
    }
    form->addRow(m_pages);

    cbbNewWarehouse = new QComboBox(this);
    cbbNewWarehouse->setObjectName("cbbNewWarehouse");
    // Editable so a warehouse name can be typed. Check resolves the text by name, not by which
    // list item is selected.
    cbbNewWarehouse->setEditable(true);
    form->addRow(U("改用仓库："), cbbNewWarehouse);
    edtRemark = new QLineEdit(this);
    edtRemark->setObjectName("edtRemark");
    edtRemark->setMaxLength(200);
    form->addRow(U("备注："), edtRemark);
    edtPRI = new QLineEdit(U("0"), this);
    edtPRI->setObjectName("edtPRI");
    form->addRow(U("优先级："), edtPRI);
    chkGroup = new QCheckBox(U("启用组合条件"), this);
    chkGroup->setObjectName("chkGroup");
    form->addRow(chkGroup);
    auto *hint1 = new QLabel(U("*优先级数值越大越优先"), this);
    auto *hint2 = new QLabel(U("*启用组合条件后需满足所有相同优先级的条件"), this);
    hint1->setStyleSheet("color: #c00000");
    hint2->setStyleSheet("color: #c00000");
    form->addRow(hint1);
    form->addRow(hint2);

    const EditorButtons buttons = MakeEditorButtons(this, "确定[&O]", "btnOK");
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons.row);

    connect(cbbExtraType, &QComboBox::currentIndexChanged, this, &TForm_WarehouseRuleNewEdit::cbbExtraTypeChange);
    connect(buttons.confirm, &QPushButton::clicked, this, &TForm_WarehouseRuleNewEdit::btnOKClick);
    connect(buttons.cancel, &QPushButton::clicked, this, &TForm_WarehouseRuleNewEdit::btnCancelClick);
    connect(btnGoodsSelect, &QToolButton::clicked, this, &TForm_WarehouseRuleNewEdit::btnGoodsSelectClick);
    connect(btnTip, &QToolButton::clicked, this, &TForm_WarehouseRuleNewEdit::btnTipClick);
    // Hidden until a type is chosen, since the type combo starts with no selection.
    m_pages->setVisible(false);
}

std::string TForm_WarehouseRuleNewEdit::Table() const
{
    return m_level == Level::Warehouse ? "g_cfg_warehouseruleextra" : "g_cfg_new_warehouserule_extra";
}

std::string TForm_WarehouseRuleNewEdit::GoodsTable() const
{
    // For example, the warehouse level gives g_cfg_warehouseruleextra_Goodslist.
    return Table() + "_Goodslist";
}

void TForm_WarehouseRuleNewEdit::cbbExtraTypeChange(int index)
{
    m_pages->setVisible(index >= 0);
    if (index < 0)
        return;
    // For example, type 4 (class) shows page 3. Types 0 and 1 share page 0 and only change the
    // check box text.
    m_pages->setCurrentIndex(index <= 1 ? 0 : index - 1);
    if (index <= 1)
        chkAllowChange->setText(index == 0 ? U("当改用仓库可订购量不足时仍进行匹配") : U("当改用仓库可发货量不足时仍进行匹配"));
}

void TForm_WarehouseRuleNewEdit::btnTipClick()
{
    const int index = cbbExtraType->currentIndex();
    if (index == 0 || index == 1)
        ShowMessage(kTips[index], "提示", MessageIcon::Information, this);
}

void TForm_WarehouseRuleNewEdit::ShowGoods()
{
    lvGoods->clear();
    for (const WarehouseGoods &g : m_goods) {
        auto *item = new QTreeWidgetItem(lvGoods);
        // Falls back to the goods id when the goods number is empty.
        item->setText(0, Q(g.goodsNo.empty() ? std::to_string(g.goodsId) : g.goodsNo));
        // A combination item (bFit 1) gets a tick and no spec text; specId -1 is shown as
        // [_不限规格_].
        item->setText(1, Q(g.bFit == 0 ? (g.specId == -1 ? std::string("[_不限规格_]") : g.specName) : std::string()));
        item->setText(2, g.bFit == 1 ? U("√") : QString());
    }
}

void TForm_WarehouseRuleNewEdit::btnGoodsSelectClick()
{
    try {
        // The selector starts from the current list. When it returns no choice, the list stays as
        // it was.
        if (const auto choice = SelectWarehouseGoods(this, m_goods, false, "or")) {
            m_goods = choice->goods;
            ShowGoods();
        }
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TForm_WarehouseRuleNewEdit::FormShow()
{
    // Blocked warehouses and this exception's own warehouse are left out of the target choices.
    Fill(cbbNewWarehouse, "select WareHouseID,WareHouseName from G_Cfg_WareHouseList where bBlockUp = 0 and WareHouseID <> " +
                              std::to_string(warehouseId) + " order by OrderPos,WareHouseID",
         "WareHouseID", "WareHouseName");
    cbbNewWarehouse->setEditText(QString());
    // Class keys get a prefix, 0: for goods classes and 1: for combination classes, so ids from
    // the two tables stay apart. Loading rebuilds the same key from bClassFit and GoodsClassID.
    Fill(cbbClass, "select CONCAT('0:',ClassID) as KeyID,ClassName from g_goods_goodsclass union all "
                   "select CONCAT('1:',ClassID) as KeyID,CONCAT(ClassName,'（组合装分类）') from G_GoodsFit_Class",
         "KeyID", "ClassName");
    // A brand's key is its own text, matching the brand name stored in the row.
    Fill(cbbBrand, "select ListValue from G_Cfg_OtherList where ListType=3 order by OrderPos", "ListValue", "ListValue");
    Fill(cbbFlag, "select FlagID,FlagName from G_Cfg_RecordFlag where FlagType=1", "FlagID", "FlagName");
    // A new exception (recId 0) stops here, with no type chosen and priority 0.
    if (recId == 0)
        return;
    QueryGuard query = OpenSQL("SELECT a.bAllowChange,a.bGroup,a.GoodsFlagID,a.GoodsBrand,a.GoodsClassID,a.bClassFit,a.Hintinfo,"
                               "a.ExtraType,a.WarehouseID,a.NewWarehouseID,a.Remark,a.PRI,a.WareRuleTmpID,a.WeightBegin,"
                               "a.WeightEnd,ifnull(w.WareHouseName,'') as NewWarehouseName FROM " + Table() +
                               " a left join G_Cfg_WareHouseList w on w.WareHouseID = a.NewWarehouseID where a.RecID = " +
                               std::to_string(recId));
    Dataset &data = query.dataset();
    if (data.IsEmpty())
        throw OrvaError("例外处理不存在或已被删除！");
    const int type = static_cast<int>(data.FieldByName("ExtraType").AsInteger());
    // Setting the index switches to the type's page through cbbExtraTypeChange.
    cbbExtraType->setCurrentIndex(type);
    chkAllowChange->setChecked(data.FieldByName("bAllowChange").AsInteger() == 1);
    chkGroup->setChecked(data.FieldByName("bGroup").AsInteger() == 1);
    // The target is shown by name from the join; a target missing from the warehouse list shows as
    // empty.
    cbbNewWarehouse->setEditText(Q(data.FieldByName("NewWarehouseName").AsString()));
    edtRemark->setText(Q(data.FieldByName("Remark").AsString()));
    edtPRI->setText(Q(data.FieldByName("PRI").AsString()));
    // Formats with four decimals, then strips trailing zeros and a bare point. For example,
    // 12.5000 becomes 12.5 and 300.0000 becomes 300.
    auto number = [](double value) { return QString::number(value, 'f', 4).remove(QRegularExpression("\\.?0+$")); };
    edtWeightBegin->setText(number(data.FieldByName("WeightBegin").AsFloat()));
    edtWeightEnd->setText(number(data.FieldByName("WeightEnd").AsFloat()));
    cbbClass->setCurrentIndex(cbbClass->findData(Q(data.FieldByName("bClassFit").AsString() + ":" +
                                                   data.FieldByName("GoodsClassID").AsString())));
    cbbBrand->setCurrentIndex(cbbBrand->findData(Q(data.FieldByName("GoodsBrand").AsString())));
    cbbFlag->setCurrentIndex(cbbFlag->findData(Q(data.FieldByName("GoodsFlagID").AsString())));
    QueryGuard goods = OpenSQL("select a.GoodsID,a.SpecID,a.bFit,a.RecID from " + GoodsTable() + " a where a.BillID = " +
                               std::to_string(recId) + " ORDER BY a.RecID");
    Dataset &rows = goods.dataset();
    m_goods.clear();
    // The two text fields start empty; FillWarehouseGoodsNames fills them for the whole list
    // before ShowGoods.
    for (rows.First(); !rows.Eof(); rows.Next())
        m_goods.push_back({rows.FieldByName("GoodsID").AsInteger(), rows.FieldByName("SpecID").AsInteger(),
                           static_cast<int>(rows.FieldByName("bFit").AsInteger()), "", ""});
    FillWarehouseGoodsNames(m_goods);
    ShowGoods();
}

// Returns the first problem as a message, or nothing when the input can be saved. On the way it
// sets newWarehouseId and pri for btnOKClick. Checks run in this order: type, target, priority,
// grouping, then the type's own field.
std::optional<std::string> TForm_WarehouseRuleNewEdit::Check(long long &newWarehouseId, long long &pri)
{
    const int type = cbbExtraType->currentIndex();
    if (type < 0)
        return "请选择例外类型！";
    const std::string warehouseName = Trimmed(cbbNewWarehouse->currentText());
    if (warehouseName.empty())
        return "请填写改用仓库！";
    {
        // The typed or chosen name must match a warehouse name exactly for its id to be found.
        QueryGuard query = OpenSQL("select WareHouseID from G_Cfg_WareHouseList where WareHouseName = " + QuotedStr(warehouseName));
        if (query.dataset().IsEmpty())
            return "无效的仓库！请先在设置-仓库目录中设置！";
        newWarehouseId = query.dataset().FieldByName("WareHouseID").AsInteger();
    }
    const std::string priority = Trimmed(edtPRI->text());
    // Only digits with no point, at most 9 characters, so the number fits easily in the long long
    // that stoll produces.
    if (!IsDecimalNumber(priority) || priority.find('.') != std::string::npos || priority.size() > 9)
        return "请填写正确的数字！";
    pri = std::stoll(priority);
    // With grouping on, grouped exceptions of the same template, warehouse and priority (at rule
    // level also the same rule) must share one target warehouse. The row being edited is left out
    // of the count by its RecID.
    if (chkGroup->isChecked()) {
        std::string sql = "select count(*) as Count from " + Table() + " where WareRuleTmpID = " + std::to_string(templateId) +
                          " and WarehouseID = " + std::to_string(warehouseId) + " and PRI = " + std::to_string(pri) +
                          " and bGroup = 1 and NewWarehouseID <> " + std::to_string(newWarehouseId) +
                          " and RecID <> " + std::to_string(recId);
        if (m_level == Level::Rule)
            sql += " and BillID = " + std::to_string(billId);
        QueryGuard query = OpenSQL(sql);
        if (query.dataset().FieldByName("Count").AsInteger() > 0)
            return "启用组合条件时，相同优先级的条件改用仓库必须一致！";
    }
    switch (type) {
    case 2: {
        const std::string begin = Trimmed(edtWeightBegin->text());
        const std::string end = Trimmed(edtWeightEnd->text());
        if (begin.empty())
            return "货重区间起始值不能为空，请填写！";
        if (!ValidWeight(begin))
            return "货重区间起始值必须为大于等于0小于等于99999999.9999的数字！";
        if (end.empty())
            return "货重区间终止值不能为空，请填写！";
        if (!ValidWeight(end))
            return "货重区间终止值必须为大于等于0小于等于99999999.9999的数字！";
        // The end must be strictly greater: 0 to 0 fails, while 0 to 0.5 passes.
        if (std::strtod(end.c_str(), nullptr) <= std::strtod(begin.c_str(), nullptr))
            return "货重区间终止值必须大于起始值！";
        break;
    }
    case 3:
        if (m_goods.empty())
            return "包含货品不能为空！";
        break;
    case 4:
        if (cbbClass->currentIndex() < 0)
            return "货品类别不能为空！";
        break;
    case 5:
        if (cbbBrand->currentIndex() < 0)
            return "货品品牌不能为空！";
        break;
    case 6:
        if (cbbFlag->currentIndex() < 0)
            return "货品标记不能为空！";
        break;
    default:
        break;
    }
    return std::nullopt;
}

// Builds the readable summary stored as Hintinfo and used in the log line. Types 0 and 1 give just
// their type name.
std::string TForm_WarehouseRuleNewEdit::HintInfo() const
{
    const int type = cbbExtraType->currentIndex();
    switch (type) {
    case 2:
        return "货重区间：" + Trimmed(edtWeightBegin->text()) + "克至" + Trimmed(edtWeightEnd->text()) + "克";
    case 3: {
        std::string list;
        for (const WarehouseGoods &g : m_goods)
            list += (list.empty() ? "" : ",") + WarehouseGoodsText(g);
        return "包含货品：" + list;
    }
    case 4:
        return "货品类别：" + cbbClass->currentText().toStdString();
    case 5:
        return "货品品牌：" + cbbBrand->currentText().toStdString();
    case 6:
        return "货品标记：" + cbbFlag->currentText().toStdString();
    default:
        return ExtraTypeNames().at(static_cast<std::size_t>(type));
    }
}

void TForm_WarehouseRuleNewEdit::btnOKClick()
{
    long long newWarehouseId = 0;
    long long pri = 0;
    try {
        if (const auto problem = Check(newWarehouseId, pri)) {
            ShowMessage(*problem, "提示", MessageIcon::Information, this);
            return;
        }
        const int type = cbbExtraType->currentIndex();
        // The hint is cut with CutToChars to 1000 before both the row and the log text use it.
        const std::string hint = CutToChars(HintInfo(), 1000);
        long long classId = 0;
        int classFit = 0;
        if (type == 4) {
            const std::string key = cbbClass->currentData().toString().toStdString();
            // The key's prefix gives bClassFit and the rest gives the id: "1:27" yields classFit 1
            // and classId 27.
            classFit = key.rfind("1:", 0) == 0 ? 1 : 0;
            classId = std::stoll(key.substr(2));
        }
        // Fields that belong to other types are stored as zero or an empty string, so a changed
        // type leaves no old values in the row.
        const std::string weightBegin = type == 2 ? Trimmed(edtWeightBegin->text()) : "0";
        const std::string weightEnd = type == 2 ? Trimmed(edtWeightEnd->text()) : "0";
        const bool allow = (type == 0 || type == 1) && chkAllowChange->isChecked();
        // The id is a literal RecID. For a new row it is 0, after which the batch reads
        // LAST_INSERT_ID() for the generated key.
        auto insert = [&](const std::string &id) {
            std::string sql = "insert into " + Table() + "(RecID,bGroup,GoodsFlagID,GoodsClassID,bClassFit,GoodsBrand,Hintinfo,"
                              "ExtraType,WarehouseID,NewWarehouseID,Remark,PRI,WareRuleTmpID,WeightBegin,WeightEnd,bAllowChange" +
                              std::string(m_level == Level::Rule ? ",BillID" : "") + ") values(" + id + "," +
                              (chkGroup->isChecked() ? "1" : "0") + "," +
                              (type == 6 ? std::to_string(cbbFlag->currentData().toLongLong()) : "0") + "," +
                              std::to_string(classId) + "," + std::to_string(classFit) + "," +
                              QuotedStr(type == 5 ? cbbBrand->currentText().toStdString() : "") + "," + QuotedStr(hint) + "," +
                              std::to_string(type) + "," + std::to_string(warehouseId) + "," + std::to_string(newWarehouseId) +
                              "," + QuotedStr(Trimmed(edtRemark->text())) + "," + std::to_string(pri) + "," +
                              std::to_string(templateId) + "," + weightBegin + "," + weightEnd + "," + (allow ? "1" : "0");
            if (m_level == Level::Rule)
                sql += "," + std::to_string(billId);
            return sql + ");";
        };
        // The exception's goods rows are always deleted first, so leaving type 3 drops the old
        // list. New goods rows are inserted only for type 3.
        auto goodsSql = [&](const std::string &id) {
            std::string sql = "Delete from " + GoodsTable() + " where BillID = " + id + " ;";
            if (type == 3 && !m_goods.empty()) {
                sql += "insert into " + GoodsTable() + "(BillID,GoodsID,SpecID,bFit) values ";
                for (std::size_t i = 0; i < m_goods.size(); ++i)
                    sql += std::string(i ? "," : "") + "(" + id + "," + std::to_string(m_goods[i].goodsId) + "," +
                           std::to_string(m_goods[i].specId) + "," + std::to_string(m_goods[i].bFit) + ")";
                sql += ";";
            }
            return sql;
        };
        // The level is written into the log heading: 1 for rule level, 2 for warehouse level.
        const std::string levelNo = m_level == Level::Rule ? "1" : "2";
        // The log text names the exception's key, which a new exception gets only inside the
        // batch: the text around it is quoted and the key joined in by SQL.
        auto logText = [&](const std::string &idExpression) {
            std::string rest = "）：例外类型：" + hint + "；启用组合条件：" + (chkGroup->isChecked() ? "√" : "x") +
                               "；改用仓库：" + Trimmed(cbbNewWarehouse->currentText()) + "；备注：" +
                               Trimmed(edtRemark->text()) + "；优先级：" + std::to_string(pri);
            if (type == 0)
                rest += std::string("改用仓库可订购量不足时仍匹配：") + (allow ? "√" : "x");
            else if (type == 1)
                rest += std::string("改用仓库可发货量不足时仍匹配：") + (allow ? "√" : "x");
            // For example, a new rule-level exception with key 15 logs "新增例外处理1：（编号：15）：例外类型：…".
            // An edit heading has no colon before the bracket.
            const std::string head = (recId ? "修改例外处理" + levelNo : "新增例外处理" + levelNo + "：") + "（编号：";
            return "CONCAT(" + QuotedStr(head) + "," + idExpression + "," + QuotedStr(rest) + ")";
        };
        // One batch: the exception, its goods and the log line are stored together or not at all.
        if (recId) {
            const std::string id = std::to_string(recId);
            // An edit deletes the row and inserts it again under the same RecID, rewriting every
            // field.
            ExecSQL("delete from " + Table() + " where RecID = " + id + ";" + insert(id) + goodsSql(id) +
                    WarehouseRuleLogSqlOf(warehouseId, templateId, logText(id)) + ";");
            m_savedRecId = recId;
        } else {
            long long newId = 0;
            {
                // The new key is held in a session variable so the goods rows and the log text can
                // use it in the same batch; the final select returns it.
                QueryGuard query = OpenSQL(insert("0") + "set @orva_extra := LAST_INSERT_ID();" + goodsSql("@orva_extra") +
                                           WarehouseRuleLogSqlOf(warehouseId, templateId, logText("@orva_extra")) +
                                           ";select @orva_extra as BillID;");
                newId = query.dataset().IsEmpty() ? 0 : query.dataset().FieldByName("BillID").AsInteger();
            }
            // A missing or non-positive key is raised as an error, which keeps the dialog open
            // with a warning.
            if (newId <= 0)
                throw OrvaError("例外处理ID获取失败！");
            m_savedRecId = newId;
        }
        // The dialog is accepted only after the write succeeds; any thrown error lands in the
        // catch below and the dialog stays open.
        accept();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TForm_WarehouseRuleNewEdit::btnCancelClick()
{
    reject();
}

} // namespace orva
