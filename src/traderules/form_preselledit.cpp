/*
 * A modal editor for one presell rule: goods, specification, validity window, activation date,
 * disabled flag, and extra match conditions (trade name text, trade spec text, shops). Both
 * constructors build the same controls and shop list. The rule constructor then fills them through
 * ShowRule and keeps the stored BillID unless the rule is being copied. Goods resolve into m_goods
 * either from a typed number (GoodsNoChanged) or from the goods picker, and ShowGoods rebuilds the
 * specification list from them. Saving rebuilds a PreSellRule from the controls with Rule(), runs
 * the store's checks and then the overlap test, and only then writes and accepts.
 */
#include "traderules/form_preselledit.h"

#include "controls/qmadvanceddbcombobox.h"
#include "controls/qmtypes.h"
#include "data/dataroutines.h"
#include "rules/goodsselection.h"
#include "ui/interaction.h"
#include "orva/dataset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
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

// The pickers' lowest value stands for "not set" and shows blank.
const QDateTime kUnset(QDate(1900, 1, 1), QTime(0, 0, 0));

QLabel *Label(QWidget *owner, const char *text)
{
    return new QLabel(QString::fromUtf8(text), owner);
}

// Dates at or below kUnset read back as "", so an untouched picker stores no date rather than the
// sentinel.
std::string PickerText(const QDateTimeEdit *picker, const char *format)
{
    if (picker->dateTime() <= kUnset)
        return {};
    return picker->dateTime().toString(QString::fromUtf8(format)).toStdString();
}

// A 10-character, date-only value gets midnight appended so that every value parses with one
// format. An empty or unparsable value leaves the picker at kUnset, which shows blank.
void SetPicker(QDateTimeEdit *picker, const std::string &text)
{
    const QDateTime value = QDateTime::fromString(U(text.size() == 10 ? text + " 00:00:00" : text), "yyyy-MM-dd HH:mm:ss");
    picker->setDateTime(value.isValid() ? value : kUnset);
}

} // namespace

TForm_PreSellEdit::TForm_PreSellEdit(QWidget *owner) : QDialog(owner)
{
    BuildControls();
    LoadShops();
}

// ShowRule runs before m_billId is set. asNew gives 0, so a copy does not carry the stored rule's
// id.
TForm_PreSellEdit::TForm_PreSellEdit(QWidget *owner, const PreSellRule &rule, bool asNew) : QDialog(owner)
{
    BuildControls();
    LoadShops();
    ShowRule(rule);
    m_billId = asNew ? 0 : rule.billId;
}

void TForm_PreSellEdit::BuildControls()
{
    setObjectName("TForm_PreSellEdit");
    setWindowTitle(QString::fromUtf8("预售策略编辑"));
    resize(520, 380);

    edtGoodsNo = new QLineEdit(this);
    edtGoodsNo->setObjectName("edtGoodsNo");
    auto *select = new QPushButton("...", this);
    select->setObjectName("btnSelectGoods");
    select->setFixedWidth(32);
    edtGoodsName = new QLineEdit(this);
    edtGoodsName->setObjectName("edtGoodsName");
    edtGoodsName->setReadOnly(true);
    cbbSpec = new QComboBox(this);
    cbbSpec->setObjectName("cbbSpec");
    // Each picker starts at its minimum. With a one-space special value text, that minimum shows
    // as blank, matching the "not set" meaning of kUnset.
    auto picker = [this](QDateTimeEdit *edit, const char *name, const char *format) {
        edit->setObjectName(name);
        edit->setDisplayFormat(QString::fromUtf8(format));
        edit->setMinimumDateTime(kUnset);
        edit->setSpecialValueText(" ");
        edit->setCalendarPopup(true);
        edit->setDateTime(kUnset);
        return edit;
    };
    dtpDateStart = static_cast<QDateTimeEdit *>(picker(new QDateTimeEdit(this), "dtpDateStart", "yyyy-MM-dd HH:mm:ss"));
    dtpDateEnd = static_cast<QDateTimeEdit *>(picker(new QDateTimeEdit(this), "dtpDateEnd", "yyyy-MM-dd HH:mm:ss"));
    // The lambda returns the base type. The cast back to QDateEdit holds because the object was
    // created as one.
    dtpPreDate = static_cast<QDateEdit *>(picker(new QDateEdit(this), "dtpPreDate", "yyyy-MM-dd"));
    chkBlockUp = new QCheckBox(QString::fromUtf8("停用"), this);
    chkBlockUp->setObjectName("chkBlockUp");

    auto *grid = new QGridLayout;
    auto *goodsLine = new QHBoxLayout;
    goodsLine->addWidget(edtGoodsNo);
    goodsLine->addWidget(select);
    grid->addWidget(Label(this, "编号："), 0, 0);
    grid->addLayout(goodsLine, 0, 1, 1, 3);
    grid->addWidget(Label(this, "名称："), 1, 0);
    grid->addWidget(edtGoodsName, 1, 1, 1, 3);
    grid->addWidget(Label(this, "规格："), 2, 0);
    grid->addWidget(cbbSpec, 2, 1, 1, 3);
    grid->addWidget(Label(this, "有效期："), 3, 0);
    grid->addWidget(dtpDateStart, 3, 1);
    grid->addWidget(Label(this, "至"), 3, 2);
    grid->addWidget(dtpDateEnd, 3, 3);
    grid->addWidget(Label(this, "激活日期："), 4, 0);
    grid->addWidget(dtpPreDate, 4, 1);
    grid->addWidget(chkBlockUp, 4, 3);

    auto *extra = new QGroupBox(QString::fromUtf8(" 补充条件 "), this);
    extra->setObjectName("gbExtra");
    edtTradeName = new QLineEdit(extra);
    edtTradeName->setObjectName("edtTradeName");
    edtTradeSpec = new QLineEdit(extra);
    edtTradeSpec->setObjectName("edtTradeSpec");
    cbbShop = new TQmAdvancedDBComboBox(extra);
    cbbShop->setObjectName("cbbShop");
    // Multi-check lets one rule name several shops. Their keys travel as one delimited string, set
    // in ShowRule and read back in Rule().
    cbbShop->SetMultiCheck(true);
    auto *extraGrid = new QGridLayout(extra);
    extraGrid->addWidget(Label(extra, "交易名称包含字符："), 0, 0);
    extraGrid->addWidget(edtTradeName, 0, 1);
    extraGrid->addWidget(Label(extra, "交易规格包含字符："), 1, 0);
    extraGrid->addWidget(edtTradeSpec, 1, 1);
    extraGrid->addWidget(Label(extra, "店铺："), 2, 0);
    extraGrid->addWidget(cbbShop, 2, 1);

    auto *save = new QPushButton(QString::fromUtf8("保存[&S]"), this);
    save->setObjectName("btnSave");
    auto *cancel = new QPushButton(QString::fromUtf8("取消[&C]"), this);
    cancel->setObjectName("btnCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(extra);
    layout->addLayout(buttons);

    // editingFinished also fires when the field loses focus, so lookup errors are reported here
    // instead of escaping the signal.
    connect(edtGoodsNo, &QLineEdit::editingFinished, this, [this] {
        try {
            GoodsNoChanged();
        } catch (const std::exception &error) {
            ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
        }
    });
    connect(select, &QPushButton::clicked, this, &TForm_PreSellEdit::btnSelectGoodsClick);
    connect(save, &QPushButton::clicked, this, &TForm_PreSellEdit::btnSaveClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_PreSellEdit::LoadShops()
{
    // Only shops that are not blocked up are offered, in their configured order. Each entry pairs
    // the ShopID with the name passed through SpecialChar.
    QueryGuard query = OpenSQL("select ShopID,ShopName from G_Cfg_ShopList where bBlockUp = 0 order by OrderPos,ShopID");
    Dataset &ds = query.dataset();
    for (ds.First(); !ds.Eof(); ds.Next())
        cbbShop->Add(ds.FieldByName("ShopID").AsString() + "=" + SpecialChar(ds.FieldByName("ShopName").AsString()));
}

void TForm_PreSellEdit::ShowGoods(const PreSellGoods &goods, long long specId)
{
    m_goods = goods;
    edtGoodsNo->setText(U(goods.goodsNo));
    edtGoodsName->setText(U(goods.goodsName));
    cbbSpec->clear();
    for (const auto &[id, name] : goods.specs)
        cbbSpec->addItem(U(name), QVariant::fromValue<qlonglong>(id));
    // specId selects the matching entry. When none matches, the first specification is chosen, and
    // -1 (nothing) when the list is empty.
    const int index = cbbSpec->findData(QVariant::fromValue<qlonglong>(specId));
    cbbSpec->setCurrentIndex(index >= 0 ? index : (cbbSpec->count() > 0 ? 0 : -1));
}

void TForm_PreSellEdit::GoodsNoChanged()
{
    const std::string typed = edtGoodsNo->text().trimmed().toStdString();
    // The lookup is skipped when the number is unchanged and already resolved, so leaving the
    // field again does not reset the chosen specification.
    if (typed == m_goods.goodsNo && m_goods.goodsId != 0)
        return;
    PreSellGoods goods;
    if (!typed.empty() && PreSellStore::FindGoods(typed, goods)) {
        ShowGoods(goods, 0);
        return;
    }
    // An unknown number: nothing resolved, the number stays as typed.
    m_goods = PreSellGoods();
    edtGoodsName->clear();
    cbbSpec->clear();
}

void TForm_PreSellEdit::ShowRule(const PreSellRule &rule)
{
    PreSellGoods goods;
    // Goods the store no longer finds still show their stored number and name. m_goods stays
    // empty, though, and no specification is offered.
    if (PreSellStore::FindGoodsById(rule.goodsId, rule.fit, goods)) {
        ShowGoods(goods, rule.specId);
    } else {
        edtGoodsNo->setText(U(rule.goodsNo));
        edtGoodsName->setText(U(rule.goodsName));
    }
    SetPicker(dtpDateStart, rule.dateStart);
    SetPicker(dtpDateEnd, rule.dateEnd);
    SetPicker(dtpPreDate, rule.preDate);
    chkBlockUp->setChecked(rule.blockUp);
    edtTradeName->setText(U(rule.tradeName));
    edtTradeSpec->setText(U(rule.tradeSpec));
    std::vector<std::string> keys;
    for (long long shop : rule.shops)
        keys.push_back(std::to_string(shop));
    // The rule's shop ids are joined into the combo's delimited key form so they come up ticked.
    cbbShop->SetKeyValue(JoinDelimited(keys));
}

PreSellRule TForm_PreSellEdit::Rule() const
{
    PreSellRule rule;
    rule.billId = m_billId;
    rule.goodsId = m_goods.goodsId;
    rule.fit = m_goods.fit;
    // A combination has no specification, and neither does an empty list. Both store 0.
    rule.specId = rule.fit || cbbSpec->currentIndex() < 0 ? 0 : cbbSpec->currentData().toLongLong();
    rule.goodsNo = edtGoodsNo->text().trimmed().toStdString();
    rule.goodsName = edtGoodsName->text().toStdString();
    rule.dateStart = PickerText(dtpDateStart, "yyyy-MM-dd HH:mm:ss");
    rule.dateEnd = PickerText(dtpDateEnd, "yyyy-MM-dd HH:mm:ss");
    rule.preDate = PickerText(dtpPreDate, "yyyy-MM-dd");
    rule.blockUp = chkBlockUp->isChecked();
    rule.tradeName = edtTradeName->text().toStdString();
    rule.tradeSpec = edtTradeSpec->text().toStdString();
    // Only all-digit keys of at most 18 characters are kept, so stoll can neither throw on text
    // nor overflow: 18 nines is below the long long limit of about 9.2e18. Any other key is
    // dropped without notice.
    for (const std::string &key : SplitDelimited(cbbShop->DelimitedKey()))
        if (!key.empty() && key.size() < 19 && key.find_first_not_of("0123456789") == std::string::npos)
            rule.shops.push_back(std::stoll(key));
    return rule;
}

void TForm_PreSellEdit::btnSelectGoodsClick()
{
    try {
        // Only the first picked goods is used, and bFit == 1 marks a combination. If the store no
        // longer finds it, the form is left unchanged.
        const auto chosen = SelectRuleGoods(this, {}, "TForm_PreSellEdit", false);
        if (!chosen || chosen->empty())
            return;
        const TRuleGoods &first = chosen->front();
        PreSellGoods goods;
        if (PreSellStore::FindGoodsById(first.goodsId, first.bFit == 1, goods))
            ShowGoods(goods, first.specId);
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TForm_PreSellEdit::btnSaveClick()
{
    try {
        // The typed number is resolved again first, so a number not yet committed by
        // editingFinished is looked up before Rule() reads m_goods.
        GoodsNoChanged();
        const PreSellRule rule = Rule();
        PreSellProblem problem = PreSellStore::Check(rule, PreSellStore::Now());
        // The stored-overlap test runs only when the rule passes its own checks. Its message
        // points at the start picker.
        if (problem.message.empty() && PreSellStore::OverlapsStored(rule))
            problem = {"存在相同规格货品/组合装有效期时间或店铺重叠，请检查后重新填写！", "dtpDateStart"};
        if (!problem.message.empty()) {
            ShowMessage(problem.message, "提示", MessageIcon::Information, this);
            // problem.control is an object name. That control gets focus only when a child of that
            // name exists.
            if (auto *control = findChild<QWidget *>(U(problem.control)))
                control->setFocus();
            return;
        }
        // m_savedId is set before accept. An exception from Save keeps the dialog open with the id
        // unchanged.
        m_savedId = PreSellStore::Save(rule);
        accept();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

} // namespace orva
