/*
 * Builds and runs the filter group box both wave editors share, along with free helpers for its
 * multi-check boxes. The constructor lays out labelled rows and wires two cascades: changing shop
 * types refills the shop box, and changing warehouses refills the aisle, shelf and area boxes.
 * LoadChoices has to fill the boxes before Show checks stored keys against their items. Show and
 * Collect then move a WaveFilter into and out of the widgets. The goods an order must or must not
 * contain are held in two member lists, edited through a selection dialog and mirrored into
 * read-only edits.
 */
#include "wave/wavefilterpanel.h"

#include "controls/qmadvanceddbcombobox.h"
#include "data/dataroutines.h"
#include "data/localstore.h"
#include "wave/form_wavepaytime.h"
#include "wave/wavechoices.h"
#include "wave/wavegoodsselection.h"
#include "ui/interaction.h"

#include "orva/dataset.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include <exception>

namespace orva {

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// The object name set here is the name a save-time problem uses to point at the control to focus.
template <typename Widget> Widget *Named(Widget *widget, const char *name)
{
    widget->setObjectName(name);
    return widget;
}

std::vector<std::string> CheckedKeys(const TQmAdvancedDBComboBox &combo)
{
    std::vector<std::string> keys;
    // Each key is passed through UnSpecialChar, the counterpart of the SpecialChar call Show makes
    // when it checks shop types by key.
    for (const int index : combo.CheckedList())
        keys.push_back(combo.UnSpecialChar(combo.Items().At(index).Key));
    return keys;
}

} // namespace

TQmAdvancedDBComboBox *WaveChoiceBox(QWidget *parent, const char *name, const char *keyField, const char *descField,
                                     int maxChecks)
{
    auto *combo = Named(new TQmAdvancedDBComboBox(parent), name);
    combo->KeyFieldName = keyField;
    combo->DescFieldName = descField;
    combo->SetMultiCheck(true);
    combo->SetAllowClear(true);
    // A maxChecks of 0 or less sets no limit, leaving the box at its own default.
    if (maxChecks > 0)
        combo->SetMaxAllowCheck(maxChecks);
    return combo;
}

void FillWaveChoices(TQmAdvancedDBComboBox &combo, const std::string &sql)
{
    // The checked keys are read before the reload and requested again on the new items afterwards.
    // When nothing was checked, the box is left as loaded.
    const std::string kept = combo.KeyValue();
    QueryGuard query = OpenSQL(sql);
    combo.LoadFromDataSet(query.dataset());
    if (!kept.empty())
        combo.SetKeyValue(kept);
}

WaveChoice CheckedChoice(const TQmAdvancedDBComboBox &combo)
{
    return WaveChoice{combo.DelimitedKey(), combo.DelimitedText()};
}

std::vector<WaveArea> CheckedAreas(const TQmAdvancedDBComboBox &combo)
{
    std::vector<WaveArea> areas;
    for (const int index : combo.CheckedList()) {
        const std::string key = combo.UnSpecialChar(combo.Items().At(index).Key);
        try {
            // std::stoll reads a leading number, so the key "12" becomes id 12. A key with no
            // leading digits, or one too large for long long, throws, and that item is skipped.
            areas.push_back({std::stoll(key), combo.Items().DisplayText(index)});
        } catch (const std::exception &) {
            // an area key is always a number; anything else is not an area
        }
    }
    return areas;
}

void CheckAreas(TQmAdvancedDBComboBox &combo, const std::vector<WaveArea> &areas)
{
    std::string keys;
    // Ids are joined with commas, so areas 3 and 7 become the key string "3,7". An empty list
    // passes an empty key string.
    for (const WaveArea &area : areas)
        keys += (keys.empty() ? "" : ",") + std::to_string(area.id);
    combo.SetKeyValue(keys);
}

TWaveFilterPanel::TWaveFilterPanel(QWidget *parent, bool withGoodsClass, std::string containCaller,
                                   std::string notContainCaller)
    : QGroupBox(U(" 过滤条件 "), parent), m_withGoodsClass(withGoodsClass), m_containCaller(std::move(containCaller)),
      m_notContainCaller(std::move(notContainCaller))
{
    setObjectName("grpFilter");
    auto *grid = new QGridLayout(this);
    // row counts grid rows. Each helper puts its caption in column 0 and its content in column 1,
    // then moves to the next row, so rows appear in the order of the calls below.
    int row = 0;
    const auto addRow = [&](const char *caption, QWidget *widget) {
        grid->addWidget(new QLabel(U(caption), this), row, 0);
        grid->addWidget(widget, row++, 1);
    };
    const auto addLayout = [&](const char *caption, QLayout *layout) {
        grid->addWidget(new QLabel(U(caption), this), row, 0);
        grid->addLayout(layout, row++, 1);
    };
    const auto range = [&](QLineEdit *min, QLineEdit *max, const char *unit) {
        auto *line = new QHBoxLayout;
        line->addWidget(min);
        line->addWidget(new QLabel(U("-"), this));
        line->addWidget(max);
        // Only the weight ranges pass a unit label; the other ranges pass "" and get none.
        if (unit[0] != '\0')
            line->addWidget(new QLabel(U(unit), this));
        return line;
    };

    // Only the shop-type and shop boxes get a limit here. The goods-class limit is set in
    // LoadChoices from a setting.
    cbbWarehouse = WaveChoiceBox(this, "cbbWarehouse", "WareHouseID", "WareHouseName");
    addRow("仓库：", cbbWarehouse);
    cbbShopType = WaveChoiceBox(this, "cbbShopType", "ShopType", "ShopType", wavechoices::kMaxShopTypes);
    addRow("店铺类型：", cbbShopType);
    cbbShop = WaveChoiceBox(this, "cbbShop", "ShopID", "ShopName", wavechoices::kMaxShops);
    addRow("店铺：", cbbShop);
    cbbLogistic = WaveChoiceBox(this, "cbbLogistic", "LogisticID", "Name");
    addRow("物流：", cbbLogistic);
    cbbTradeFlag = WaveChoiceBox(this, "cbbTradeFlag", "FlagID", "FlagName");
    addRow("标记：", cbbTradeFlag);
    cbbProvince = WaveChoiceBox(this, "cbbProvince", "province", "province");
    addRow("地址省份：", cbbProvince);

    edtGoodsKindsMin = NumberEdit("edtGoodsKindsMin", false);
    edtGoodsKindsMax = NumberEdit("edtGoodsKindsMax", false);
    addLayout("货品种类：", range(edtGoodsKindsMin, edtGoodsKindsMax, ""));
    edtGoodsTotalMin = NumberEdit("edtGoodsTotalMin", false);
    edtGoodsTotalMax = NumberEdit("edtGoodsTotalMax", false);
    addLayout("货品总数：", range(edtGoodsTotalMin, edtGoodsTotalMax, ""));
    edtGoodsWeightMin = NumberEdit("edtGoodsWeightMin", true);
    edtGoodsWeightMax = NumberEdit("edtGoodsWeightMax", true);
    addLayout("货品重量：", range(edtGoodsWeightMin, edtGoodsWeightMax, "克"));
    edtEstimateWeightMin = NumberEdit("edtEstimateWeightMin", true);
    edtEstimateWeightMax = NumberEdit("edtEstimateWeightMax", true);
    addLayout("预估重量：", range(edtEstimateWeightMin, edtEstimateWeightMax, "克"));
    edtGoodsVolumeMin = NumberEdit("edtGoodsVolumeMin", true);
    edtGoodsVolumeMax = NumberEdit("edtGoodsVolumeMax", true);
    addLayout("货品体积：", range(edtGoodsVolumeMin, edtGoodsVolumeMax, ""));

    // Builds one goods line, writing the created edit, radio buttons and check box into the member
    // pointers passed by reference. contain decides which member list the select and clear buttons
    // act on.
    const auto goodsLine = [&](QLineEdit *&edit, const char *editName, QRadioButton *&orButton, const char *orName,
                               QRadioButton *&andButton, const char *andName, QCheckBox *&only, const char *onlyName,
                               const char *selectName, const char *clearName, bool contain) {
        edit = Named(new QLineEdit(this), editName);
        edit->setReadOnly(true);
        auto *select = Named(new QPushButton(U("选择"), this), selectName);
        auto *clear = Named(new QPushButton(U("清除"), this), clearName);
        auto *relation = new QWidget(this);
        auto *relationLayout = new QHBoxLayout(relation);
        relationLayout->setContentsMargins(0, 0, 0, 0);
        orButton = Named(new QRadioButton(U("或"), relation), orName);
        andButton = Named(new QRadioButton(U("且"), relation), andName);
        // Or is the default relation, and Collect stores "and" only when the and button is
        // checked.
        orButton->setChecked(true);
        relationLayout->addWidget(orButton);
        relationLayout->addWidget(andButton);
        only = Named(new QCheckBox(U("仅包含所选货品"), this), onlyName);
        auto *line = new QHBoxLayout;
        line->addWidget(edit, 1);
        line->addWidget(select);
        line->addWidget(clear);
        line->addWidget(relation);
        line->addWidget(only);
        connect(select, &QPushButton::clicked, this, [this, contain] { SelectGoods(contain); });
        // Clearing empties only the chosen list, then rebuilds both display texts.
        connect(clear, &QPushButton::clicked, this, [this, contain] {
            (contain ? m_contain : m_notContain).clear();
            ShowGoods();
        });
        return line;
    };
    addLayout("包含货品：", goodsLine(edtFilterGoods, "edtFilterGoods", rbGoodsOr, "rbGoodsOr", rbGoodsAnd, "rbGoodsAnd",
                                    chkGoodsOnlyAbout, "chkGoodsOnlyAbout", "btnFilterGoods", "btnClearFilterGoods", true));
    addLayout("不包含货品：",
              goodsLine(edtNotContainGoods, "edtNotContainGoods", rbNotContainOr, "rbNotContainOr", rbNotContainAnd,
                        "rbNotContainAnd", chkNotContainOnlyAbout, "chkNotContainOnlyAbout", "btnNotContainGoods",
                        "btnClearNotContainGoods", false));

    cbbGoodsFlag = WaveChoiceBox(this, "cbbGoodsFlag", "FlagID", "FlagName");
    addRow("货品标记：", cbbGoodsFlag);
    // Without goods classes, cbbGoodsClass stays nullptr, and LoadChoices, Show and Collect each
    // test for that before using it.
    if (m_withGoodsClass) {
        cbbGoodsClass = WaveChoiceBox(this, "cbbGoodsClass", "NewClassID", "ClassName");
        addRow("货品分类：", cbbGoodsClass);
    }
    cbbGoodsBrand = WaveChoiceBox(this, "cbbGoodsBrand", "ListValue", "ListValue");
    addRow("货品品牌：", cbbGoodsBrand);

    edtTradeTimeStart = Named(new QLineEdit(this), "edtTradeTimeStart");
    edtTradeTimeEnd = Named(new QLineEdit(this), "edtTradeTimeEnd");
    btnTradeTime = Named(new QPushButton(U("选择时间"), this), "btnTradeTime");
    auto *times = new QHBoxLayout;
    times->addWidget(edtTradeTimeStart);
    times->addWidget(new QLabel(U("到"), this));
    times->addWidget(edtTradeTimeEnd);
    times->addWidget(btnTradeTime);
    addLayout("付款时间：", times);

    cbbRouteWayNo = WaveChoiceBox(this, "cbbRouteWayNo", "RouteWayNoID", "RouteWayNo");
    addRow("过道：", cbbRouteWayNo);
    cbbShelf = WaveChoiceBox(this, "cbbShelf", "ShelfID", "ShelfName");
    addRow("货架：", cbbShelf);
    cbbArea = WaveChoiceBox(this, "cbbArea", "WAreaID", "WAreaName");
    addRow("库区：", cbbArea);
    chkExPrinted = Named(new QCheckBox(U("排除已打印发货单和已打印货运单的订单"), this), "chkExPrinted");
    // The printed-orders box sits in column 1 with no caption.
    grid->addWidget(chkExPrinted, row++, 1);

    // Changing shop types refills the shop list; changing warehouses refills aisles, shelves and
    // areas.
    cbbShopType->OnChange = [this] { ReloadShops(); };
    cbbWarehouse->OnChange = [this] { ReloadByWarehouse(); };
    connect(btnTradeTime, &QPushButton::clicked, this, &TWaveFilterPanel::btnTradeTimeClick);
    // Both time edits refresh the picker caption on every text change, including text set by Show
    // or by the picker dialog.
    connect(edtTradeTimeStart, &QLineEdit::textChanged, this, &TWaveFilterPanel::UpdateTradeTimeMark);
    connect(edtTradeTimeEnd, &QLineEdit::textChanged, this, &TWaveFilterPanel::UpdateTradeTimeMark);
}

QLineEdit *TWaveFilterPanel::NumberEdit(const char *name, bool decimals)
{
    auto *edit = Named(new QLineEdit(this), name);
    // Integer inputs accept up to nine digits. Decimal inputs accept up to twelve digits before
    // the point and four after it, so "12.5" and "12." pass while "1.23456" is refused. An empty
    // text also passes, which leaves the value unset.
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(decimals ? QStringLiteral("\\d{0,12}(\\.\\d{0,4})?") : QStringLiteral("\\d{0,9}")), edit));
    return edit;
}

void TWaveFilterPanel::FillOrderFlags(TQmAdvancedDBComboBox &combo) const
{
    // Item colours are read from the FontColor and BGColor columns of the cached flag rows.
    combo.ItemStyle.ColorEffect = true;
    combo.ItemStyle.ForegroundFieldName = "FontColor";
    combo.ItemStyle.BackgroundFieldName = "BGColor";
    combo.LoadFromCache(wavechoices::kFlagTable, wavechoices::kOrderFlagFilter);
    // The no-flag entry is inserted at index 0 after loading, so it always comes first. It uses
    // the same key=text form as the no-class entry.
    combo.Insert(0, wavechoices::kNoFlagItem);
}

void TWaveFilterPanel::LoadChoices()
{
    FillWaveChoices(*cbbWarehouse, wavechoices::Warehouses());
    FillWaveChoices(*cbbShopType, wavechoices::ShopTypes());
    FillWaveChoices(*cbbShop, wavechoices::Shops({}));
    FillWaveChoices(*cbbLogistic, wavechoices::Logistics());
    FillOrderFlags(*cbbTradeFlag);
    {
        // Provinces come from the local store. The braces end the guard before the remaining loads
        // run.
        LocalQueryGuard query = OpenLocal(wavechoices::Provinces());
        cbbProvince->LoadFromDataSet(query.dataset());
    }
    cbbGoodsFlag->LoadFromCache(wavechoices::kFlagTable, wavechoices::kGoodsFlagFilter);
    if (cbbGoodsClass) {
        // The limit is set before filling. The no-class entry is inserted at index 0 afterwards,
        // so it stays at the top.
        cbbGoodsClass->SetMaxAllowCheck(wavechoices::MaxGoodsClasses());
        FillWaveChoices(*cbbGoodsClass, wavechoices::GoodsClasses());
        cbbGoodsClass->Insert(0, std::string(wavechoices::kNoClassKey) + "=" + wavechoices::kNoClassText);
    }
    FillWaveChoices(*cbbGoodsBrand, wavechoices::Brands());
    // Runs last so aisles, shelves and areas match the current warehouse checks; with no warehouse
    // checked, all of them are offered. Failures here propagate to the caller.
    ReloadByWarehouse();
}

void TWaveFilterPanel::ReloadShops()
{
    try {
        FillWaveChoices(*cbbShop, wavechoices::Shops(CheckedKeys(*cbbShopType)));
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TWaveFilterPanel::ReloadByWarehouse()
{
    try {
        // The warehouse keys are passed comma-joined, as CheckedChoice returns them, and the query
        // helpers parse them into ids.
        const std::string warehouses = CheckedChoice(*cbbWarehouse).keys;
        FillWaveChoices(*cbbRouteWayNo, wavechoices::RouteWays(warehouses));
        FillWaveChoices(*cbbShelf, wavechoices::Shelves(warehouses));
        FillWaveChoices(*cbbArea, wavechoices::Areas(warehouses));
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TWaveFilterPanel::Show(const WaveFilter &f)
{
    // The order matters. Warehouses are checked and their dependent lists reloaded before aisles,
    // shelves and areas are checked, and shop types are set before shops. This way the stored keys
    // are among the offered items when they are set.
    cbbWarehouse->SetKeyValue(f.warehouse.keys);
    ReloadByWarehouse();
    std::string types;
    // Each type goes through SpecialChar before joining, the counterpart of the UnSpecialChar in
    // CheckedKeys, which Collect uses to read the types back.
    for (const std::string &type : f.shopTypes)
        types += (types.empty() ? "" : ",") + cbbShopType->SpecialChar(type);
    cbbShopType->SetKeyValue(types);
    ReloadShops();
    cbbShop->SetKeyValue(f.shop.keys);
    cbbLogistic->SetKeyValue(f.logistic.keys);
    cbbTradeFlag->SetKeyValue(f.tradeFlag.keys);
    cbbProvince->SetKeyValue(f.province.keys);
    // Pairs each edit with its stored text, the two payment times included, so a single loop fills
    // them all.
    const std::pair<QLineEdit *, const std::string *> numbers[] = {
        {edtGoodsKindsMin, &f.goodsKindsMin},         {edtGoodsKindsMax, &f.goodsKindsMax},
        {edtGoodsTotalMin, &f.goodsTotalMin},         {edtGoodsTotalMax, &f.goodsTotalMax},
        {edtGoodsWeightMin, &f.goodsWeightMin},       {edtGoodsWeightMax, &f.goodsWeightMax},
        {edtEstimateWeightMin, &f.estimateWeightMin}, {edtEstimateWeightMax, &f.estimateWeightMax},
        {edtGoodsVolumeMin, &f.goodsVolumeMin},       {edtGoodsVolumeMax, &f.goodsVolumeMax},
        {edtTradeTimeStart, &f.tradeTimeStart},       {edtTradeTimeEnd, &f.tradeTimeEnd},
    };
    for (const auto &[edit, value] : numbers)
        edit->setText(QString::fromStdString(*value));
    // The goods lists are assigned before ShowGoods runs, so the edits show the loaded goods. Any
    // relation other than "and" is shown as or.
    m_contain = f.contain.goods;
    m_notContain = f.notContain.goods;
    (f.contain.relation == "and" ? rbGoodsAnd : rbGoodsOr)->setChecked(true);
    chkGoodsOnlyAbout->setChecked(f.contain.onlyAbout);
    (f.notContain.relation == "and" ? rbNotContainAnd : rbNotContainOr)->setChecked(true);
    chkNotContainOnlyAbout->setChecked(f.notContain.onlyAbout);
    ShowGoods();
    cbbGoodsFlag->SetKeyValue(f.goodsFlag.keys);
    if (cbbGoodsClass)
        cbbGoodsClass->SetKeyValue(f.goodsClass.keys);
    cbbGoodsBrand->SetKeyValue(f.goodsBrand.keys);
    cbbRouteWayNo->SetKeyValue(f.routeWayNo.keys);
    cbbShelf->SetKeyValue(f.shelf.keys);
    // Areas are checked by id through CheckAreas, not by a stored key string.
    CheckAreas(*cbbArea, f.areas);
    chkExPrinted->setChecked(f.exPrinted);
}

WaveFilter TWaveFilterPanel::Collect() const
{
    WaveFilter f;
    f.warehouse = CheckedChoice(*cbbWarehouse);
    f.shopTypes = CheckedKeys(*cbbShopType);
    f.shop = CheckedChoice(*cbbShop);
    f.logistic = CheckedChoice(*cbbLogistic);
    f.tradeFlag = CheckedChoice(*cbbTradeFlag);
    f.province = CheckedChoice(*cbbProvince);
    // Every text input is trimmed, so an input holding only blanks is stored as "".
    const auto text = [](const QLineEdit *edit) { return edit->text().trimmed().toStdString(); };
    f.goodsKindsMin = text(edtGoodsKindsMin);
    f.goodsKindsMax = text(edtGoodsKindsMax);
    f.goodsTotalMin = text(edtGoodsTotalMin);
    f.goodsTotalMax = text(edtGoodsTotalMax);
    f.goodsWeightMin = text(edtGoodsWeightMin);
    f.goodsWeightMax = text(edtGoodsWeightMax);
    f.estimateWeightMin = text(edtEstimateWeightMin);
    f.estimateWeightMax = text(edtEstimateWeightMax);
    f.goodsVolumeMin = text(edtGoodsVolumeMin);
    f.goodsVolumeMax = text(edtGoodsVolumeMax);
    // Each goods condition stores its relation, the only-selected flag, the goods list and a text
    // built from that list, the same text ShowGoods displays.
    f.contain = {rbGoodsAnd->isChecked() ? "and" : "or", chkGoodsOnlyAbout->isChecked(), m_contain, WaveGoodsText(m_contain)};
    f.notContain = {rbNotContainAnd->isChecked() ? "and" : "or", chkNotContainOnlyAbout->isChecked(), m_notContain,
                    WaveGoodsText(m_notContain)};
    f.goodsFlag = CheckedChoice(*cbbGoodsFlag);
    // Without the goods-class box, the default WaveChoice is kept.
    if (cbbGoodsClass)
        f.goodsClass = CheckedChoice(*cbbGoodsClass);
    f.goodsBrand = CheckedChoice(*cbbGoodsBrand);
    f.tradeTimeStart = text(edtTradeTimeStart);
    f.tradeTimeEnd = text(edtTradeTimeEnd);
    f.routeWayNo = CheckedChoice(*cbbRouteWayNo);
    f.shelf = CheckedChoice(*cbbShelf);
    f.exPrinted = chkExPrinted->isChecked();
    // Areas are collected as id and name pairs. A checked item whose key is not a number is left
    // out.
    f.areas = CheckedAreas(*cbbArea);
    return f;
}

void TWaveFilterPanel::SelectGoods(bool contain)
{
    try {
        // goods refers to the chosen member list, so assigning the result replaces that list in
        // place.
        std::vector<WaveGoods> &goods = contain ? m_contain : m_notContain;
        const auto chosen = SelectWaveGoods(this, goods, contain ? m_containCaller : m_notContainCaller);
        // An empty result leaves the list and the display unchanged.
        if (!chosen)
            return;
        goods = *chosen;
        ShowGoods();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TWaveFilterPanel::ShowGoods()
{
    edtFilterGoods->setText(QString::fromStdString(WaveGoodsText(m_contain)));
    edtNotContainGoods->setText(QString::fromStdString(WaveGoodsText(m_notContain)));
}

void TWaveFilterPanel::btnTradeTimeClick()
{
    // The dialog starts from the trimmed texts of the two edits.
    TForm_WavePayTime dialog(this, edtTradeTimeStart->text().trimmed().toStdString(),
                             edtTradeTimeEnd->text().trimmed().toStdString());
    // Only an accepted dialog writes back. The new texts fire textChanged, which refreshes the
    // caption.
    if (ActiveInteraction().RunModal(dialog) != QDialog::Accepted)
        return;
    edtTradeTimeStart->setText(QString::fromStdString(dialog.Start()));
    edtTradeTimeEnd->setText(QString::fromStdString(dialog.End()));
}

void TWaveFilterPanel::UpdateTradeTimeMark()
{
    // A set side of the range is marked "(√" beside the picker.
    QString mark;
    if (!edtTradeTimeStart->text().trimmed().isEmpty())
        mark += U("(√开始)");
    if (!edtTradeTimeEnd->text().trimmed().isEmpty())
        mark += U("(√结束)");
    // With only a start set, the caption reads 选择时间 followed by "(√开始)". With both sides set, the
    // start mark comes before the end mark.
    btnTradeTime->setText(mark.isEmpty() ? U("选择时间") : U("选择时间") + mark);
}

} // namespace orva
