/*
 * Builds, fills and saves the editor of a general wave scheme. It has build rules, order
 * exclusions, excluded areas and a shared filter panel. FormShow shows a flag hint from the system
 * config and fills the flag and area choices, then loads the stored scheme for a positive id. Show
 * and Collect map each WaveSchema field to a control and back. Collect puts "0" in several empty
 * counts and rebuilds extendedSwitch from the value last shown. Save checks the collected scheme
 * and then either focuses the named control or stores it and closes.
 */
#include "wave/form_waveschemaedit.h"

#include "controls/qmadvanceddbcombobox.h"
#include "data/cfgsys.h"
#include "wave/wavecheck.h"
#include "wave/wavechoices.h"
#include "wave/wavefilterpanel.h"
#include "wave/wavegoodsselection.h"
#include "wave/waveschemastore.h"
#include "ui/interaction.h"

#include "orva/error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>

namespace orva {

namespace {

// The captions are UTF-8 literals, and QString::fromUtf8 keeps their Chinese characters.
QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// This is the UTF-8 conversion used for stored scheme text and for control names from a check.
QString Q(const std::string &text)
{
    return QString::fromStdString(text);
}

// FocusControl finds controls by these object names, so the names given to the checks must match
// them.
template <typename Widget> Widget *Named(Widget *widget, const char *name)
{
    widget->setObjectName(name);
    return widget;
}

// The goods properties an order may be excluded by (stored as the text).
constexpr const char *kGoodsProperties[] = {"赠品", "预售品", "代销品", "包装材料", "序列号管理",
                                            "大件", "允许负库存出库", "不能走航空", "按单生产", "带电"};

} // namespace

// A waveSchemaId of 0 or below opens an empty form for a new scheme.
TForm_WaveSchemaEdit::TForm_WaveSchemaEdit(QWidget *owner, long long waveSchemaId) : QDialog(owner), m_id(waveSchemaId)
{
    setObjectName("TForm_WaveSchemaEdit");
    setWindowTitle(U("波次策略编辑"));
    resize(900, 720);

    auto *basic = new QGroupBox(U(" 基本信息 "), this);
    auto *basicLayout = new QGridLayout(basic);
    edtWaveSchemaName = Named(new QLineEdit(basic), "edtWaveSchemaName");
    edtWaveSchemaName->setMaxLength(100);
    basicLayout->addWidget(new QLabel(U("策略名称："), basic), 0, 0);
    basicLayout->addWidget(edtWaveSchemaName, 0, 1);
    // CountEdit limits input to digits, which stops negatives, signs and decimals at typing time.
    edtPRI = CountEdit("edtPRI", "0");
    basicLayout->addWidget(new QLabel(U("优先级："), basic), 0, 2);
    basicLayout->addWidget(edtPRI, 0, 3);
    basicLayout->addWidget(new QLabel(U("*值越大优先级越高"), basic), 0, 4);

    auto *build = new QGroupBox(U(" 生成规则 "), this);
    auto *buildLayout = new QGridLayout(build);
    const auto box = [&](const char *name, const char *caption, int row, int column) {
        auto *check = Named(new QCheckBox(U(caption), build), name);
        buildLayout->addWidget(check, row, column);
        return check;
    };
    chkSameWareHouse = box("chkSameWareHouse", "相同仓库", 0, 0);
    chkSameWareHouse->setChecked(true);
    chkSameWareHouse->setEnabled(false); // a wave is always picked in one warehouse
    chkSameShop = box("chkSameShop", "相同店铺", 0, 1);
    chkSamelogistic = box("chkSamelogistic", "相同物流", 0, 2);
    chkSamelogistic->setChecked(true);
    chkRouteWayNo = box("chkRouteWayNo", "相同过道", 0, 3);
    chkSameTradeFlag = box("chkSameTradeFlag", "相同标记", 1, 0);
    // The hint stays hidden until FormShow reads bRuleAppendTradeFlag.
    lblSameTradeFlagHint = Named(new QLabel(U("（订单允许多个标记时，同波次订单的标记须完全相同）"), build),
                                 "lblSameTradeFlagHint");
    lblSameTradeFlagHint->setVisible(false);
    buildLayout->addWidget(lblSameTradeFlagHint, 1, 1, 1, 3);
    chkBICTrade = box("chkBICTrade", "仅抖店BIC订单", 2, 0);
    chkSepSkusNum = box("chkSepSkusNum", "区分一单一品/一单多品", 3, 0);
    edtSingleSkuTotal = CountEdit("edtSingleSkuTotal", "0");
    edtMultiSkusTotal = CountEdit("edtMultiSkusTotal", "0");
    buildLayout->addWidget(new QLabel(U("一单一品订单数"), build), 3, 1);
    buildLayout->addWidget(edtSingleSkuTotal, 3, 2);
    buildLayout->addWidget(new QLabel(U("一单多品订单数"), build), 4, 1);
    buildLayout->addWidget(edtMultiSkusTotal, 4, 2);
    chkRestGenerate = box("chkRestGenerate", "余单生成波次", 5, 0);
    chkSingleTradeSameRecNO = box("chkSingleTradeSameRecNO", "同种单同筐", 5, 1);
    chkDisMultiSpec = box("chkDisMultiSpec", "货品种类区分多规格", 5, 2);
    chkDisMultiSpec->setChecked(true);
    chkSameGoodsSameCount = box("chkSameGoodsSameCount", "仅相同货品相同数量", 5, 3);
    chkSameGoodsSameCount->setToolTip(U("建议与“区分一单一品/一单多品”一起使用"));

    auto *exclude = new QGroupBox(U(" 排除订单 "), this);
    auto *excludeLayout = new QGridLayout(exclude);
    // Each label-and-field pair fills two columns, and row++ on the right-hand pair moves the next
    // pair down one row.
    int row = 0;
    edtExSkusKindGT = CountEdit("edtExSkusKindGT", "0");
    excludeLayout->addWidget(new QLabel(U("货品种类超过"), exclude), row, 0);
    excludeLayout->addWidget(edtExSkusKindGT, row, 1);
    edtExSkusTotalGT = CountEdit("edtExSkusTotalGT", "0");
    excludeLayout->addWidget(new QLabel(U("货品总数超过"), exclude), row, 2);
    excludeLayout->addWidget(edtExSkusTotalGT, row++, 3);
    cbbExGoodsProperty = Named(new QComboBox(exclude), "cbbExGoodsProperty");
    // The empty first item is index 0, so a new scheme excludes by no goods property.
    cbbExGoodsProperty->addItem(QString());
    for (const char *property : kGoodsProperties)
        cbbExGoodsProperty->addItem(U(property));
    excludeLayout->addWidget(new QLabel(U("货品包含属性"), exclude), row, 0);
    excludeLayout->addWidget(cbbExGoodsProperty, row, 1);
    cbbSameTradeGoodsSymbol = Named(new QComboBox(exclude), "cbbSameTradeGoodsSymbol");
    // Only these two symbols exist, and index 0 (">=") is the default.
    cbbSameTradeGoodsSymbol->addItems({QStringLiteral(">="), QStringLiteral("<=")});
    edtSameTradeGoodsMin = CountEdit("edtSameTradeGoodsMin", "0");
    auto *same = new QHBoxLayout;
    same->addWidget(cbbSameTradeGoodsSymbol);
    same->addWidget(edtSameTradeGoodsMin);
    excludeLayout->addWidget(new QLabel(U("相同货品的订单数"), exclude), row, 2);
    excludeLayout->addLayout(same, row++, 3);
    cbbPrepackage = Named(new QComboBox(exclude), "cbbPrepackage");
    // The stored prepackage value is the index here, from 0 to 2, which Show clamps.
    cbbPrepackage->addItems({U("不限制"), U("非预包装订单"), U("预包装订单")});
    excludeLayout->addWidget(new QLabel(U("预包装类型"), exclude), row, 0);
    excludeLayout->addWidget(cbbPrepackage, row, 1);
    cbbIncludeTradeFlag = WaveChoiceBox(exclude, "cbbIncludeTradeFlag", "FlagID", "FlagName");
    excludeLayout->addWidget(new QLabel(U("订单标记"), exclude), row, 2);
    excludeLayout->addWidget(cbbIncludeTradeFlag, row++, 3);
    const auto excludeBox = [&](const char *name, const char *caption, int column) {
        auto *check = Named(new QCheckBox(U(caption), exclude), name);
        excludeLayout->addWidget(check, row, column);
        return check;
    };
    chkNoPostID = excludeBox("chkNoPostID", "无物流单号", 0);
    chkNoPositionGoods = excludeBox("chkNoPositionGoods", "包含无货位货品", 1);
    chkHaveFitGoods = excludeBox("chkHaveFitGoods", "包含组合装货品", 2);
    ++row;
    chkIncludeRemark = excludeBox("chkIncludeRemark", "包含客服备注", 0);
    chkIncludeCustomerRemark = excludeBox("chkIncludeCustomerRemark", "包含客户备注", 1);
    ++row;
    cbbExcludeArea = WaveChoiceBox(exclude, "cbbExcludeArea", "WAreaID", "WAreaName");
    excludeLayout->addWidget(new QLabel(U("库区："), exclude), row, 0);
    excludeLayout->addWidget(cbbExcludeArea, row, 1, 1, 3);

    // The general editor passes true here, while the hot-seller editor passes false.
    m_filter = new TWaveFilterPanel(this, true, kWaveGoodsCaller, kWaveNotContainGoodsCaller);

    auto *content = new QWidget;
    auto *contentLayout = new QVBoxLayout(content);
    // The static_casts give the initializer list one element type, since the group boxes and the
    // panel differ in type.
    for (QWidget *group : {static_cast<QWidget *>(basic), static_cast<QWidget *>(build), static_cast<QWidget *>(exclude),
                           static_cast<QWidget *>(m_filter)})
        contentLayout->addWidget(group);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);

    auto *btnSave = Named(new QPushButton(U("保存[&S]"), this), "btnSave");
    auto *btnCancel = Named(new QPushButton(U("取消[&C]"), this), "btnCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addLayout(buttons);

    connect(btnSave, &QPushButton::clicked, this, &TForm_WaveSchemaEdit::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Unticking and re-ticking the box re-runs the enable rule; Show also calls it directly.
    connect(chkSameGoodsSameCount, &QCheckBox::toggled, this, &TForm_WaveSchemaEdit::chkSameGoodsSameCountClick);
}

// \d{0,9} accepts the empty string and up to 9 digits, so the largest value is 999999999, which
// still fits a 32-bit int. The empty case is why Collect substitutes "0" for several fields.
QLineEdit *TForm_WaveSchemaEdit::CountEdit(const char *name, const char *text)
{
    auto *edit = Named(new QLineEdit(U(text), this), name);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), edit));
    return edit;
}

// Area choices are filled before Show calls CheckAreas, so the stored areas have entries to tick.
// A missing scheme raises OrvaError for the caller to handle.
void TForm_WaveSchemaEdit::FormShow()
{
    lblSameTradeFlagHint->setVisible(ReadCfgSys("bRuleAppendTradeFlag") == "1");
    m_filter->LoadChoices();
    m_filter->FillOrderFlags(*cbbIncludeTradeFlag);
    FillWaveChoices(*cbbExcludeArea, wavechoices::Areas(std::string()));
    if (m_id <= 0)
        return;
    const std::optional<WaveSchema> schema = WaveSchemaStore::Load(m_id);
    if (!schema)
        throw OrvaError("策略不存在，可能已被删除！");
    Show(*schema);
}

// Fields are copied one to one; the combo and area values need the lookups below.
void TForm_WaveSchemaEdit::Show(const WaveSchema &s)
{
    edtWaveSchemaName->setText(Q(s.name));
    edtPRI->setText(Q(s.pri));
    chkSameShop->setChecked(s.sameShop);
    chkSamelogistic->setChecked(s.sameLogistic);
    chkSepSkusNum->setChecked(s.sepSkusNum);
    chkSameTradeFlag->setChecked(s.sameTradeFlag);
    chkRouteWayNo->setChecked(s.routeWayNo);
    chkBICTrade->setChecked(s.bicTrade);
    edtSingleSkuTotal->setText(Q(s.singleSkuTotal));
    edtMultiSkusTotal->setText(Q(s.multiSkusTotal));
    chkRestGenerate->setChecked(s.restGenerate);
    chkSingleTradeSameRecNO->setChecked(s.singleTradeSameRecNO);
    chkDisMultiSpec->setChecked(s.disMultiSpec);
    // Keeping the raw value lets Collect hand it back to WithSameGoodsSameCount with only the
    // checkbox state changed.
    m_extendedSwitch = s.extendedSwitch;
    chkSameGoodsSameCount->setChecked(SameGoodsSameCount(s.extendedSwitch));
    // setChecked emits toggled only when the state changes, so this call also sets the enabled
    // state when the box was already in that state.
    chkSameGoodsSameCountClick();
    edtExSkusKindGT->setText(Q(s.exSkusKindGT));
    edtExSkusTotalGT->setText(Q(s.exSkusTotalGT));
    // A stored property that is not in the list is appended and selected, so Collect saves it back
    // unchanged.
    int property = cbbExGoodsProperty->findText(Q(s.exGoodsProperty));
    if (property < 0) {
        cbbExGoodsProperty->addItem(Q(s.exGoodsProperty));
        property = cbbExGoodsProperty->count() - 1;
    }
    cbbExGoodsProperty->setCurrentIndex(property);
    // The combo is not editable, so an unknown symbol leaves the current selection unchanged,
    // which is ">=" on a new form.
    cbbSameTradeGoodsSymbol->setCurrentText(Q(s.sameTradeGoodsSymbol));
    edtSameTradeGoodsMin->setText(Q(s.sameTradeGoodsMin));
    // Out-of-range stored values show as index 0.
    cbbPrepackage->setCurrentIndex(s.prepackage >= 0 && s.prepackage <= 2 ? s.prepackage : 0);
    cbbIncludeTradeFlag->SetKeyValue(s.includeTradeFlag.keys);
    chkNoPostID->setChecked(s.noPostID);
    chkNoPositionGoods->setChecked(s.noPositionGoods);
    chkHaveFitGoods->setChecked(s.haveFitGoods);
    chkIncludeRemark->setChecked(s.includeRemark);
    chkIncludeCustomerRemark->setChecked(s.includeCustomerRemark);
    CheckAreas(*cbbExcludeArea, s.excludeAreas);
    m_filter->Show(s.filter);
}

// Empty priority, kind, total and same-goods counts become "0". The one-SKU and multi-SKU totals
// are kept as typed, even when empty.
WaveSchema TForm_WaveSchemaEdit::Collect() const
{
    const auto text = [](const QLineEdit *edit) { return edit->text().trimmed().toStdString(); };
    WaveSchema s;
    s.id = m_id;
    s.name = text(edtWaveSchemaName);
    s.pri = text(edtPRI).empty() ? "0" : text(edtPRI);
    s.sameShop = chkSameShop->isChecked();
    s.sameLogistic = chkSamelogistic->isChecked();
    s.sepSkusNum = chkSepSkusNum->isChecked();
    s.sameTradeFlag = chkSameTradeFlag->isChecked();
    s.routeWayNo = chkRouteWayNo->isChecked();
    s.bicTrade = chkBICTrade->isChecked();
    s.singleSkuTotal = text(edtSingleSkuTotal);
    s.multiSkusTotal = text(edtMultiSkusTotal);
    s.restGenerate = chkRestGenerate->isChecked();
    s.exSkusKindGT = text(edtExSkusKindGT).empty() ? "0" : text(edtExSkusKindGT);
    s.exSkusTotalGT = text(edtExSkusTotalGT).empty() ? "0" : text(edtExSkusTotalGT);
    s.exGoodsProperty = cbbExGoodsProperty->currentText().toStdString();
    s.sameTradeGoodsSymbol = cbbSameTradeGoodsSymbol->currentText().toStdString();
    s.sameTradeGoodsMin = text(edtSameTradeGoodsMin).empty() ? "0" : text(edtSameTradeGoodsMin);
    // currentIndex is -1 only when nothing is selected, and that is saved as 0.
    s.prepackage = cbbPrepackage->currentIndex() < 0 ? 0 : cbbPrepackage->currentIndex();
    s.includeTradeFlag = CheckedChoice(*cbbIncludeTradeFlag);
    s.noPostID = chkNoPostID->isChecked();
    s.noPositionGoods = chkNoPositionGoods->isChecked();
    s.haveFitGoods = chkHaveFitGoods->isChecked();
    s.includeRemark = chkIncludeRemark->isChecked();
    s.includeCustomerRemark = chkIncludeCustomerRemark->isChecked();
    s.excludeAreas = CheckedAreas(*cbbExcludeArea);
    s.filter = m_filter->Collect();
    s.singleTradeSameRecNO = chkSingleTradeSameRecNO->isChecked();
    s.disMultiSpec = chkDisMultiSpec->isChecked();
    // The checkbox is read even while disabled, and only its state goes into the stored
    // extendedSwitch.
    s.extendedSwitch = WithSameGoodsSameCount(m_extendedSwitch, chkSameGoodsSameCount->isChecked());
    return s;
}

// The other box is only disabled: its ticked state is kept, and Collect still saves it.
void TForm_WaveSchemaEdit::chkSameGoodsSameCountClick()
{
    // Orders of the same goods in the same quantity already share a basket.
    chkSingleTradeSameRecNO->setEnabled(!chkSameGoodsSameCount->isChecked());
}

// A name that matches no child is ignored. The custom combo gets its own SetFocus, and any other
// widget gets QWidget::setFocus.
void TForm_WaveSchemaEdit::FocusControl(const std::string &name)
{
    if (auto *control = findChild<QWidget *>(Q(name))) {
        if (auto *combo = qobject_cast<TQmAdvancedCustomComboEx *>(control))
            combo->SetFocus();
        else
            control->setFocus();
    }
}

// The defaults for empty counts are applied in Collect, so the check already sees "0" where a
// field was left blank.
void TForm_WaveSchemaEdit::btnSaveClick()
{
    try {
        const WaveSchema schema = Collect();
        const auto problem =
            CheckWaveSchema(schema, [this](const std::string &name) { return WaveSchemaStore::NameTaken(name, m_id); });
        if (problem) {
            ShowMessage(problem->message, "提示", MessageIcon::Information, this);
            FocusControl(problem->control);
            return;
        }
        // The id returned by Save is read by the caller through SavedID after accept.
        m_savedId = WaveSchemaStore::Save(schema);
        accept();
    } catch (const std::exception &error) {
        // Errors from collecting, checking or saving are shown as a warning, and the dialog stays
        // open for another try.
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

} // namespace orva
