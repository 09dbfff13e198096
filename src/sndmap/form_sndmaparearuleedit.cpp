/*
 * Edits one exception rule: a type combo selects one of twenty stacked pages, each holding the
 * condition fields of that type. Below the pages sit the company, delivery area, priority, remark
 * and group flag that every type shares. Build creates the pages and registers each named widget
 * in m_fields. Input reads the selected type's fields into a SndMapAreaRuleInput and Show writes
 * one back, both using the same widget names and type numbers. Saving calls
 * SndMapAreaRuleStore::Update for a stored record or Create for the given nodes, and a returned
 * problem text keeps the dialog open.
 */
#include "sndmap/form_sndmaparearuleedit.h"

#include "data/dataroutines.h"
#include "session/hostrecord.h"
#include "ui/interaction.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orva {

namespace {

// Short conversions between std::string and QString, used throughout this file.
QString Q(const std::string &text)
{
    return QString::fromStdString(text);
}

std::string S(const QString &text)
{
    return text.toStdString();
}

// Joins the texts of the ticked items with commas, in list order. With "A" and "C" ticked the
// result is "A,C", and with nothing ticked it is "".
std::string TickedTexts(const QListWidget *list)
{
    std::string text;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            text += (text.empty() ? "" : ",") + S(list->item(i)->text());
    return text;
}

// The reverse of TickedTexts: "A,C" ticks exactly the items whose whole text is A or C and unticks
// every other item. Names with no matching item have no effect.
void Tick(QListWidget *list, const std::string &names)
{
    const QStringList wanted = Q(names).split(QLatin1Char(','));
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(wanted.contains(list->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
}

} // namespace

// Used for a new rule on the given nodes. Only the other constructor sets m_recId, and
// btnSaveClick tests m_recId to choose between Update and Create.
TForm_SndMapAreaRuleEdit::TForm_SndMapAreaRuleEdit(QWidget *owner, std::vector<SndMapNode> nodes)
    : QDialog(owner), m_nodes(std::move(nodes))
{
    Build();
}

// Show must come after Build, because it looks widgets up in m_fields and relies on the type
// combo's signal, connected at the end of Build, to bring the matching page forward. A failing
// Read raises out of the constructor.
TForm_SndMapAreaRuleEdit::TForm_SndMapAreaRuleEdit(QWidget *owner, long long recId) : QDialog(owner), m_recId(recId)
{
    Build();
    Show(SndMapAreaRuleStore::Read(recId));
}

// Registers the widget under its name. Input and Show look it up with the same literal, so a
// renamed widget must be renamed at all three places.
QLineEdit *TForm_SndMapAreaRuleEdit::Edit(QWidget *page, const char *name)
{
    auto *edit = new QLineEdit(page);
    edit->setObjectName(QString::fromLatin1(name));
    m_fields[name] = edit;
    return edit;
}

// An empty sql means the caller adds the items itself. A failing query raises out of Build. Index
// -1 leaves nothing preselected, so an untouched box reads as "" in Input.
QComboBox *TForm_SndMapAreaRuleEdit::Combo(QWidget *page, const char *name, const std::string &sql, bool editable)
{
    auto *combo = new QComboBox(page);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(editable);
    if (!sql.empty()) {
        QueryGuard query = OpenSQL(sql);
        for (Dataset &ds = query.dataset(); !ds.Eof(); ds.Next())
            combo->addItem(Q(ds.FieldAt(0).AsString()));
    }
    combo->setCurrentIndex(-1);
    m_fields[name] = combo;
    return combo;
}

// Each row of the query becomes a checkable item that starts unticked. Input reads the ticked
// names through TickedTexts, and Show restores them through Tick.
QListWidget *TForm_SndMapAreaRuleEdit::Checks(QWidget *page, const char *name, const std::string &sql)
{
    auto *list = new QListWidget(page);
    list->setObjectName(QString::fromLatin1(name));
    QueryGuard query = OpenSQL(sql);
    for (Dataset &ds = query.dataset(); !ds.Eof(); ds.Next()) {
        auto *item = new QListWidgetItem(Q(ds.FieldAt(0).AsString()), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    m_fields[name] = list;
    return list;
}

void TForm_SndMapAreaRuleEdit::Build()
{
    setObjectName(QStringLiteral("TForm_SndMapAreaRuleEdit"));
    setWindowTitle(QStringLiteral("例外处理规则"));
    // This combo's index is the rule type number: Input stores it as ruleType and Show sets it
    // back. Starting at -1 means no type is chosen yet.
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("cbRuleType"));
    for (const std::string &name : AreaRuleTypeNames())
        m_type->addItem(Q(name));
    m_type->setCurrentIndex(-1);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pcRuleType"));
    const QStringList signs = {QStringLiteral(">"), QStringLiteral("="), QStringLiteral("<")};
    // Each call appends one page, so the pages get indexes 0, 1, 2 and so on in call order. That
    // order must match the case numbers in Input and Show. For example, the third call (weight
    // over grams) is page 2 and case 2.
    auto page = [this](auto fill) {
        auto *w = new QWidget(m_pages);
        auto *form = new QFormLayout(w);
        fill(w, form);
        m_pages->addWidget(w);
    };
    page([this](QWidget *w, QFormLayout *f) { f->addRow(QStringLiteral("地址包含："), Edit(w, "edtAdr")); });
    page([this](QWidget *w, QFormLayout *f) {
        f->addRow(QStringLiteral("开始日期："), Edit(w, "edtDateStart"));
        f->addRow(QStringLiteral("结束日期："), Edit(w, "edtDateEnd"));
    });
    page([this](QWidget *w, QFormLayout *f) { f->addRow(QStringLiteral("货重超过(克)："), Edit(w, "edtWeight")); });
    page([this](QWidget *w, QFormLayout *f) {
        // Goods attributes are stored by index, not text (case 3 in Input and Show), so the order
        // of AreaRuleGoodsAttributes fixes the stored values.
        QComboBox *c = Combo(w, "cbGoodsType", std::string(), false);
        for (const std::string &name : AreaRuleGoodsAttributes())
            c->addItem(Q(name));
        c->setCurrentIndex(-1);
        f->addRow(QStringLiteral("货品属性："), c);
    });
    page([this](QWidget *w, QFormLayout *f) {
        f->addRow(QStringLiteral("所在店铺："),
                  Combo(w, "cbShop", "select ShopName from G_Cfg_ShopList where bBlockUp = 0 order by OrderPos,ShopID", true));
    });
    page([this](QWidget *w, QFormLayout *f) {
        f->addRow(QStringLiteral("所在仓库："), Combo(w, "cbWarehouse",
                                                     "select WareHouseName from G_Cfg_WareHouseList where bBlockUp = 0 "
                                                     "order by OrderPos,WareHouseID",
                                                     true));
    });
    page([this](QWidget *w, QFormLayout *f) {
        f->addRow(QStringLiteral("货品标记："),
                  Combo(w, "cbGoodsFlag", "select FlagName from G_Cfg_RecordFlag where bBlockUp = 0 order by OrderPos,FlagID",
                        true));
    });
    // Pages 7 and 18 offer the same three signs, but each page needs its own combo under its own
    // name, cbSign7 or cbSign18, for Input and Show to find it.
    page([this, signs](QWidget *w, QFormLayout *f) {
        QComboBox *sign = Combo(w, "cbSign7", std::string(), false);
        sign->addItems(signs);
        sign->setCurrentIndex(-1);
        f->addRow(QStringLiteral("比较："), sign);
        f->addRow(QStringLiteral("交易金额："), Edit(w, "edtAmount"));
        f->addRow(new QLabel(QStringLiteral("*金额只保留4位小数"), w));
    });
    page([this](QWidget *w, QFormLayout *f) {
        f->addRow(QStringLiteral("起始货重："), Edit(w, "edtWeightFrom"));
        f->addRow(QStringLiteral("截止货重："), Edit(w, "edtWeightTo"));
    });
    page([this](QWidget *w, QFormLayout *f) {
        f->addRow(QStringLiteral("规格标记："),
                  Checks(w, "lbSpecFlags", "select FlagName from G_Cfg_RecordFlag where bBlockUp = 0 order by OrderPos,FlagID"));
    });
    page([this](QWidget *w, QFormLayout *f) {
        f->addRow(QStringLiteral("开始时间："), Edit(w, "edtTimeStart"));
        f->addRow(QStringLiteral("结束时间："), Edit(w, "edtTimeEnd"));
    });
    page([this](QWidget *w, QFormLayout *f) {
        f->addRow(QStringLiteral("会员等级："),
                  Combo(w, "cbGrade", "select GradeName from G_Cfg_MemberGrade where bBlockUp = 0 order by OrderPos,GradeID",
                        true));
    });
    page([this](QWidget *w, QFormLayout *f) {
        f->addRow(QStringLiteral("体积下限："), Edit(w, "edtVolFrom"));
        f->addRow(QStringLiteral("体积上限："), Edit(w, "edtVolTo"));
    });
    page([this](QWidget *w, QFormLayout *f) {
        f->addRow(QStringLiteral("店铺类别："), Combo(w, "cbShopType",
                                                     "select DictKey from g_cfg_dict where DictType = 'SndMapShopType' "
                                                     "order by OrderPos,RecID",
                                                     true));
    });
    page([this](QWidget *w, QFormLayout *f) { f->addRow(QStringLiteral("三边之和超过(厘米)："), Edit(w, "edtParam1")); });
    page([this](QWidget *w, QFormLayout *f) {
        f->addRow(QStringLiteral("所属渠道："), Combo(w, "cbChannel",
                                                     "select DictKey from g_cfg_dict where DictType = 'SndMapPlatBusType' "
                                                     "order by OrderPos,RecID",
                                                     false));
    });
    page([this](QWidget *w, QFormLayout *f) {
        f->addRow(QStringLiteral("货品分类："),
                  Checks(w, "lbGoodsClass", "select ClassName from g_goods_goodsclass order by classLevel,orderPos,ClassID"));
    });
    page([this](QWidget *w, QFormLayout *f) {
        f->addRow(QStringLiteral("货品品牌："),
                  Combo(w, "cbBrand", "select ListValue from G_Cfg_OtherList where ListType=3 order by OrderPos", true));
    });
    page([this, signs](QWidget *w, QFormLayout *f) {
        QComboBox *sign = Combo(w, "cbSign18", std::string(), false);
        sign->addItems(signs);
        sign->setCurrentIndex(-1);
        f->addRow(QStringLiteral("比较："), sign);
        f->addRow(QStringLiteral("货品总数："), Edit(w, "edtGoodsCount"));
    });
    page([this](QWidget *w, QFormLayout *f) {
        f->addRow(QStringLiteral("平台商品ID："), Edit(w, "edtGoodsIds"));
        f->addRow(QStringLiteral("平台规格ID："), Edit(w, "edtSkuIds"));
        f->addRow(new QLabel(QStringLiteral("多个ID以;分隔"), w));
    });

    // The shared fields are also registered in m_fields through Edit and Combo, although Input and
    // Show reach them through the members.
    m_company = Combo(this, "cbLogistic", "select Name from G_Cfg_LogisticList where bBlockUp = 0 order by OrderPos,LogisticID",
                      true);
    m_area = Edit(this, "edtLogisticArea");
    m_pri = Edit(this, "edtPri");
    m_remark = Edit(this, "edtRemark");
    // Only stored as bGroup. The label below says that, once this is enabled, every condition with
    // the same priority must be met.
    m_group = new QCheckBox(QStringLiteral("启用组合条件"), this);
    m_group->setObjectName(QStringLiteral("chkGroup"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("例外类型："), m_type);
    form->addRow(m_pages);
    form->addRow(QStringLiteral("改用物流："), m_company);
    form->addRow(QStringLiteral("投递区域："), m_area);
    form->addRow(QStringLiteral("优先级："), m_pri);
    form->addRow(new QLabel(QStringLiteral("*优先级数值越大越优先"), this));
    form->addRow(QStringLiteral("备注："), m_remark);
    form->addRow(m_group);
    form->addRow(new QLabel(QStringLiteral("*启用组合条件后需满足所有相同优先级的条件"), this));
    auto *save = new QPushButton(QStringLiteral("保存[&S]"), this);
    save->setObjectName(QStringLiteral("btnSave"));
    auto *cancel = new QPushButton(QStringLiteral("取消[&C]"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // Index -1 leaves the visible page as it is. Any other index shows the page with the same
    // number, which holds only while pages and type names are in the same order.
    connect(m_type, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_pages->setCurrentIndex(index);
    });
    connect(save, &QPushButton::clicked, this, &TForm_SndMapAreaRuleEdit::btnSaveClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

SndMapAreaRuleInput TForm_SndMapAreaRuleEdit::Input() const
{
    // Reads any registered widget as text by trying each widget kind in turn. A check list gives
    // its comma-joined ticked names, and any other kind gives "".
    auto text = [this](const char *name) -> std::string {
        QWidget *w = m_fields.at(name);
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            return S(edit->text());
        if (auto *combo = qobject_cast<QComboBox *>(w))
            return S(combo->currentText());
        if (auto *list = qobject_cast<QListWidget *>(w))
            return TickedTexts(list);
        return std::string();
    };
    SndMapAreaRuleInput in;
    // Stays -1 when no type is chosen. The default case then fills no condition field, and only
    // the shared fields are set.
    in.ruleType = m_type->currentIndex();
    // Several types share one input field: dateStart/dateEnd serve both dates (1) and times (10),
    // weight serves 2 and the lower bound of 8, flags serves 6 and 9, and sign serves 7 and 18.
    // That is why only the chosen type's widgets are read.
    switch (in.ruleType) {
    case 0: in.adr = text("edtAdr"); break;
    case 1: in.dateStart = text("edtDateStart"); in.dateEnd = text("edtDateEnd"); break;
    case 2: in.weight = text("edtWeight"); break;
    case 3: in.goodsType = qobject_cast<QComboBox *>(m_fields.at("cbGoodsType"))->currentIndex(); break;
    case 4: in.shop = text("cbShop"); break;
    case 5: in.warehouse = text("cbWarehouse"); break;
    case 6: in.flags = text("cbGoodsFlag"); break;
    case 7: in.sign = text("cbSign7"); in.amount = text("edtAmount"); break;
    case 8: in.weight = text("edtWeightFrom"); in.weight2 = text("edtWeightTo"); break;
    case 9: in.flags = text("lbSpecFlags"); break;
    case 10: in.dateStart = text("edtTimeStart"); in.dateEnd = text("edtTimeEnd"); break;
    case 11: in.grade = text("cbGrade"); break;
    case 12: in.vol = text("edtVolFrom"); in.vol2 = text("edtVolTo"); break;
    case 13: in.shopType = text("cbShopType"); break;
    case 14: in.param1 = text("edtParam1"); break;
    case 15: in.channel = text("cbChannel"); break;
    case 16: in.classes = text("lbGoodsClass"); break;
    case 17: in.brand = text("cbBrand"); break;
    case 18: in.sign = text("cbSign18"); in.goodsCount = text("edtGoodsCount"); break;
    case 19: in.goodsIds = text("edtGoodsIds"); in.skuIds = text("edtSkuIds"); break;
    default: break;
    }
    in.company = S(m_company->currentText());
    in.logisticArea = S(m_area->text());
    in.priority = S(m_pri->text());
    in.remark = S(m_remark->text());
    in.bGroup = m_group->isChecked();
    return in;
}

void TForm_SndMapAreaRuleEdit::Show(const SndMapAreaRuleInput &in)
{
    // Setting the type first lets the connected signal bring its page forward before the page's
    // fields are filled.
    m_type->setCurrentIndex(in.ruleType);
    // Mirrors the reader in Input. For a combo, setCurrentText selects the entry with that text.
    // An editable combo otherwise shows the text as typed, and a non-editable one keeps its
    // selection.
    auto set = [this](const char *name, const std::string &value) {
        QWidget *w = m_fields.at(name);
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            edit->setText(Q(value));
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            combo->setCurrentText(Q(value));
        else if (auto *list = qobject_cast<QListWidget *>(w))
            Tick(list, value);
    };
    switch (in.ruleType) {
    case 0: set("edtAdr", in.adr); break;
    case 1: set("edtDateStart", in.dateStart); set("edtDateEnd", in.dateEnd); break;
    case 2: set("edtWeight", in.weight); break;
    // The index is restored directly, matching how Input stores the goods attribute.
    case 3: qobject_cast<QComboBox *>(m_fields.at("cbGoodsType"))->setCurrentIndex(in.goodsType); break;
    case 4: set("cbShop", in.shop); break;
    case 5: set("cbWarehouse", in.warehouse); break;
    case 6: set("cbGoodsFlag", in.flags); break;
    case 7: set("cbSign7", in.sign); set("edtAmount", in.amount); break;
    case 8: set("edtWeightFrom", in.weight); set("edtWeightTo", in.weight2); break;
    case 9: set("lbSpecFlags", in.flags); break;
    case 10: set("edtTimeStart", in.dateStart); set("edtTimeEnd", in.dateEnd); break;
    case 11: set("cbGrade", in.grade); break;
    case 12: set("edtVolFrom", in.vol); set("edtVolTo", in.vol2); break;
    case 13: set("cbShopType", in.shopType); break;
    case 14: set("edtParam1", in.param1); break;
    case 15: set("cbChannel", in.channel); break;
    case 16: set("lbGoodsClass", in.classes); break;
    case 17: set("cbBrand", in.brand); break;
    case 18: set("cbSign18", in.sign); set("edtGoodsCount", in.goodsCount); break;
    case 19: set("edtGoodsIds", in.goodsIds); set("edtSkuIds", in.skuIds); break;
    default: break;
    }
    m_company->setCurrentText(Q(in.company));
    m_area->setText(Q(in.logisticArea));
    m_pri->setText(Q(in.priority));
    m_remark->setText(Q(in.remark));
    m_group->setChecked(in.bGroup);
}

void TForm_SndMapAreaRuleEdit::btnSaveClick()
{
    try {
        const SndMapAreaRuleInput in = Input();
        const std::string &op = HostSession().operatorName;
        // A positive m_recId updates that stored rule, otherwise Create adds the rule for the
        // nodes from the first constructor. Invalid input comes back as a problem text rather than
        // an exception.
        const std::string problem =
            m_recId > 0 ? SndMapAreaRuleStore::Update(m_recId, in, op) : SndMapAreaRuleStore::Create(m_nodes, in, op);
        if (!problem.empty()) {
            ShowMessage(problem, "提示", MessageIcon::Information, this);
            return;
        }
    } catch (const OrvaError &error) {
        // A data failure keeps the dialog open with the entered values.
        ShowMessage(error.what(), "错误", MessageIcon::Error, this);
        return;
    }
    accept();
}

} // namespace orva
