/*
 * Edits one status-check strategy kind for one or more platform types in a dialog. BuildControls
 * makes a single checkbox for each distinct control named by any kind's non-flag settings, so
 * kinds naming the same control share one box, and every flag setting uses the one trade-flag
 * combo. KindChanged refills the platform list for the current kind and hides the boxes that kind
 * does not use. ShowValues and Values read and write only the current kind's settings, by setting
 * name. Saving checks the input, hands kind, platforms and values to TradeStatusChkStore::Save and
 * accepts the dialog.
 */
#include "traderules/form_tradestatuschkedit.h"

#include "controls/qmadvanceddbcombobox.h"
#include "controls/qmtypes.h"
#include "data/cfgsys.h"
#include "ui/interaction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace orva {

namespace {

using Role = StatusChkSetting::Role;

// Help pages on the platforms whose checks reach single goods: their addresses are system rules.
constexpr const char *kRefundHelpRule = "StatusChkRefundGoodsHelpUrl";
constexpr const char *kShippedHelpRule = "StatusChkShippedGoodsHelpUrl";

constexpr const char *kProRefundHint =
    "勾选代表订单退款已处理（即标有蓝色退字的订单），但平台有退款的订单仍提示退款；若不勾选，则退款已处理的订单不再提示退款。\r\n"
    "注意：退款已处理的订单不再提示退款会有二次退款无法检测到的风险";
constexpr const char *kIgnorePartShipHint =
    "（1）勾选该选项后会忽略部分发货/拆单发货的订单，不进行冻结订单的处理。\r\n"
    "（2）针对奥瓦订单经过拆分合并，关联原始单存在部分发货情况，也会忽略发货状态检测。\r\n"
    "（3）该功能适用于部分发货状态检测到货品的平台。";
constexpr const char *kNoNodeQuestion =
    "您未勾选检测节点，系统将不会检测退款状态，发货状态，地址变更，可能导致发错货或重复发货，是否确定保存！";

// Decodes a UTF-8 literal; all captions and messages in this file are written that way.
QString U(const char *text)
{
    return QString::fromUtf8(text);
}

QLabel *Label(QWidget *owner, const char *text, const char *name)
{
    auto *label = new QLabel(U(text), owner);
    label->setObjectName(name);
    return label;
}

// The anchor target is never read: the linkActivated handlers in BuildControls open an address
// taken from the system rules instead.
QLabel *HelpLink(QWidget *owner, const char *text, const char *name)
{
    QLabel *link = Label(owner, "", name);
    link->setText("<a href=\"help\">" + U(text) + "</a>");
    return link;
}

} // namespace

TForm_TradeStatusCHKEdit::TForm_TradeStatusCHKEdit(QWidget *owner) : QDialog(owner)
{
    BuildControls();
    setWindowTitle(U("新建状态检测"));
    // Kind items are added with their number as both index and data, so a kind's number doubles as
    // its combo index.
    cbbKind->setCurrentIndex(static_cast<int>(StatusChkKind::Refund));
    // setCurrentIndex signals only when the index actually changes, so KindChanged is called
    // directly to fill the platforms and set visibility in every case.
    KindChanged();
    // An empty stored id leaves the blank first item, meaning no flag, selected.
    LoadFlags(std::string());
}

TForm_TradeStatusCHKEdit::TForm_TradeStatusCHKEdit(QWidget *owner, StatusChkKind kind,
                                                   const std::vector<long long> &platformKeys,
                                                   const StatusChkValues &values)
    : QDialog(owner)
{
    BuildControls();
    setWindowTitle(U("修改状态检测"));
    cbbKind->setCurrentIndex(static_cast<int>(kind));
    // The settings already stored belong to this kind: another kind would leave them behind.
    cbbKind->setEnabled(false);
    // KindChanged clears and refills the platform combo, so it has to run before the preset keys
    // are applied, or they would be wiped.
    KindChanged();
    std::vector<std::string> keys;
    for (long long key : platformKeys)
        keys.push_back(std::to_string(key));
    // Keys are joined as decimal strings, the same form KindChanged uses for the item keys.
    cbbPlatform->SetKeyValue(JoinDelimited(keys));
    // ShowValues comes last because it reads Kind() and rebuilds the flag list.
    ShowValues(values);
}

void TForm_TradeStatusCHKEdit::BuildControls()
{
    setObjectName("TForm_TradeStatusCHKEdit");
    resize(560, 520);

    cbbKind = new QComboBox(this);
    cbbKind->setObjectName("cbbKind");
    // The item index equals the kind's number, which Kind() and both constructors rely on.
    for (int number = 0; number < kStatusChkKindCount; ++number)
        cbbKind->addItem(U(TradeStatusChkStore::KindName(static_cast<StatusChkKind>(number))), number);
    cbbPlatform = new TQmAdvancedDBComboBox(this);
    cbbPlatform->setObjectName("cbbPlatform");
    cbbPlatform->SetMultiCheck(true);
    lblAddressNote = Label(this, "*检测平台与奥瓦订单地址是否一致", "lblAddressNote");

    auto *top = new QGridLayout;
    top->addWidget(Label(this, "条件：", "lblKind"), 0, 0);
    top->addWidget(cbbKind, 0, 1);
    top->addWidget(Label(this, "平台类型：", "lblPlatform"), 1, 0);
    top->addWidget(cbbPlatform, 1, 1);
    top->addWidget(lblAddressNote, 2, 1);

    // The boxes of every kind's settings: nodes and handling share their boxes between kinds.
    auto *nodes = new QGroupBox(U(" 检测节点    "), this);
    nodes->setObjectName("gbNode");
    auto *nodeLayout = new QGridLayout(nodes);
    auto *handling = new QGroupBox(U(" 处理方式 "), this);
    handling->setObjectName("gbHandling");
    auto *handlingLayout = new QVBoxLayout(handling);
    cbbTradeFlag = new QComboBox(handling);
    cbbTradeFlag->setObjectName("cbbTradeFlag");
    for (int number = 0; number < kStatusChkKindCount; ++number) {
        for (const StatusChkSetting &setting : TradeStatusChkStore::Settings(static_cast<StatusChkKind>(number))) {
            // Flag settings get no box, and a control already made for an earlier kind is reused,
            // so each control name has exactly one box.
            if (setting.role == Role::Flag || m_boxes.count(setting.control))
                continue;
            QWidget *group = setting.role == Role::Node ? static_cast<QWidget *>(nodes) : handling;
            auto *box = new QCheckBox(U(setting.input), group);
            box->setObjectName(setting.control);
            m_boxes[setting.control] = box;
            if (setting.role == Role::Node) {
                // The grid position counts every box made so far, of either group, and places two
                // per row: the fifth box made (index 4) lands at row 2, column 0.
                const int index = static_cast<int>(m_boxes.size()) - 1;
                nodeLayout->addWidget(box, index / 2, index % 2);
            } else {
                handlingLayout->addWidget(box);
            }
        }
    }
    // The note spans both columns of row 3 of the node grid.
    nodeLayout->addWidget(Label(nodes, "订单自动审核（未开启延迟审核）暂不支持检测", "lblNodeNote"), 3, 0, 1, 2);
    auto *flagRow = new QHBoxLayout;
    flagRow->addWidget(Label(handling, "订单自动标记：", "lblTradeFlag"));
    flagRow->addWidget(cbbTradeFlag, 1);
    // The flag row goes in after the first two items already in the handling box.
    handlingLayout->insertLayout(2, flagRow);
    // Relies on some kind's settings having made boxes named chkProRefundHint and
    // chkIgnorePartShip.
    m_boxes["chkProRefundHint"]->setToolTip(U(kProRefundHint));
    m_boxes["chkIgnorePartShip"]->setToolTip(U(kIgnorePartShipHint));

    lblRefundHelp = HelpLink(this, "退款检测支持到货品的平台说明>>", "lblRefundHelp");
    lblShippedHelp = HelpLink(this, "发货检测支持到货品的平台说明>>", "lblShippedHelp");
    auto *save = new QPushButton(U("保存[&S]"), this);
    save->setObjectName("btnSave");
    auto *cancel = new QPushButton(U("取消[&C]"), this);
    cancel->setObjectName("btnCancel");
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lblRefundHelp);
    bottom->addWidget(lblShippedHelp);
    bottom->addStretch(1);
    bottom->addWidget(save);
    bottom->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(nodes);
    layout->addWidget(handling);
    layout->addWidget(Label(this, "*检测节点不勾选，默认不检测，请慎重！", "lblWarning"));
    layout->addLayout(bottom);

    // A failure while switching kinds is shown as a warning instead of leaving the slot.
    connect(cbbKind, &QComboBox::currentIndexChanged, this, [this] {
        try {
            KindChanged();
        } catch (const std::exception &error) {
            ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
        }
    });
    connect(lblRefundHelp, &QLabel::linkActivated, this, [this] { OpenHelp(kRefundHelpRule); });
    connect(lblShippedHelp, &QLabel::linkActivated, this, [this] { OpenHelp(kShippedHelpRule); });
    connect(save, &QPushButton::clicked, this, &TForm_TradeStatusCHKEdit::btnSaveClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Read from the item data rather than the text, and converted by the store.
StatusChkKind TForm_TradeStatusCHKEdit::Kind() const
{
    return TradeStatusChkStore::KindFromNumber(cbbKind->currentData().toInt());
}

void TForm_TradeStatusCHKEdit::KindChanged()
{
    const StatusChkKind kind = Kind();
    // The platforms of the new kind; those checked before stay checked where still offered.
    std::vector<std::string> kept;
    // The checked keys are read before Clear empties the combo. Example: with 3 and 7 checked and
    // the new kind offering 3 and 5, only 3 stays checked.
    const std::vector<std::string> checked = SplitDelimited(cbbPlatform->DelimitedKey());
    m_offered = TradeStatusChkStore::Platforms(kind);
    cbbPlatform->Clear();
    for (const StatusChkPlatform &platform : m_offered) {
        const std::string key = std::to_string(platform.key);
        // Each item is written as "key=name", the name passed through SpecialChar.
        cbbPlatform->Add(key + "=" + SpecialChar(platform.name));
        if (std::find(checked.begin(), checked.end(), key) != checked.end())
            kept.push_back(key);
    }
    cbbPlatform->SetKeyValue(JoinDelimited(kept));

    std::vector<std::string> shown;
    for (const StatusChkSetting &setting : TradeStatusChkStore::Settings(kind))
        shown.push_back(setting.control);
    // A box shows only when the current kind lists its control; the flag combo stays visible for
    // every kind.
    for (const auto &[control, box] : m_boxes)
        box->setVisible(std::find(shown.begin(), shown.end(), control) != shown.end());
    lblAddressNote->setVisible(kind == StatusChkKind::AddressChange);
    lblRefundHelp->setVisible(kind == StatusChkKind::Refund);
    lblShippedHelp->setVisible(kind == StatusChkKind::Shipped);
}

void TForm_TradeStatusCHKEdit::LoadFlags(const std::string &storedId)
{
    // The flag list is rebuilt from the store on every call, with a blank item carrying 0 first to
    // mean no flag.
    cbbTradeFlag->clear();
    cbbTradeFlag->addItem(QString(), 0LL);
    for (const auto &[id, name] : TradeStatusChkStore::TradeFlags())
        cbbTradeFlag->addItem(QString::fromStdString(name), id);
    // QString::toLongLong yields 0 for text that is not a number, so such an id counts as no flag,
    // just like an empty one.
    const long long id = storedId.empty() ? 0 : QString::fromStdString(storedId).toLongLong();
    if (id == 0)
        return;
    // findData looks the id up among the current flags. Example: a stored "42" with no flag 42 in
    // the store appends an item carrying 42 and selects it.
    int index = cbbTradeFlag->findData(id);
    if (index < 0) {
        // The stored flag was deleted or disabled meanwhile: shown as such, refused on saving.
        cbbTradeFlag->addItem(U("无效标记"), id);
        index = cbbTradeFlag->count() - 1;
    }
    cbbTradeFlag->setCurrentIndex(index);
}

void TForm_TradeStatusCHKEdit::ShowValues(const StatusChkValues &values)
{
    std::string flag;
    for (const StatusChkSetting &setting : TradeStatusChkStore::Settings(Kind())) {
        // A setting missing from values counts as empty: its box is left unchecked, and for the
        // flag no flag is shown.
        const auto found = values.find(setting.name);
        const std::string value = found == values.end() ? std::string() : found->second;
        // Only the exact text "1" checks a box.
        if (setting.role == Role::Flag)
            flag = value;
        else
            m_boxes[setting.control]->setChecked(value == "1");
    }
    // LoadFlags runs after the loop so that the flag found, or none, is selected in a freshly
    // rebuilt list.
    LoadFlags(flag);
}

StatusChkValues TForm_TradeStatusCHKEdit::Values() const
{
    StatusChkValues values;
    // Only the current kind's settings are written, so boxes of other kinds are left out. The flag
    // is stored as its decimal id ("0" for the blank item), boxes as "1" or "0"; at() throws
    // std::out_of_range for a control that has no box.
    for (const StatusChkSetting &setting : TradeStatusChkStore::Settings(Kind())) {
        if (setting.role == Role::Flag)
            values[setting.name] = std::to_string(cbbTradeFlag->currentData().toLongLong());
        else
            values[setting.name] = m_boxes.at(setting.control)->isChecked() ? "1" : "0";
    }
    return values;
}

std::vector<StatusChkPlatform> TForm_TradeStatusCHKEdit::CheckedPlatforms() const
{
    // Items of the key list; empty ones are skipped.
    const std::vector<std::string> keys = SplitDelimited(cbbPlatform->DelimitedKey());
    // Walks m_offered, so the result follows the offered order and checked keys that are not
    // offered are dropped.
    std::vector<StatusChkPlatform> platforms;
    for (const StatusChkPlatform &platform : m_offered)
        if (std::find(keys.begin(), keys.end(), std::to_string(platform.key)) != keys.end())
            platforms.push_back(platform);
    return platforms;
}

void TForm_TradeStatusCHKEdit::OpenHelp(const char *ruleKey)
{
    const std::string address = ReadCfgSys(ruleKey);
    // The value "-1" or an empty value opens nothing.
    if (address != "-1" && !address.empty())
        ActiveInteraction().ShellOpen(address);
}

void TForm_TradeStatusCHKEdit::btnSaveClick()
{
    try {
        const std::vector<StatusChkPlatform> platforms = CheckedPlatforms();
        if (platforms.empty()) {
            ShowMessage("平台类型不能为空！", "提示", MessageIcon::Information, this);
            cbbPlatform->SetFocus();
            return;
        }
        // The flag is checked against a fresh query, so the item LoadFlags marked as invalid, or a
        // flag removed while the dialog was open, is refused here; only the blank 0 skips the
        // check.
        const long long flag = cbbTradeFlag->currentData().toLongLong();
        if (flag != 0 && TradeStatusChkStore::TradeFlags().count(flag) == 0) {
            ShowMessage("订单自动标记无效，请重新选择！", "提示", MessageIcon::Information, this);
            cbbTradeFlag->setFocus();
            return;
        }
        const StatusChkKind kind = Kind();
        const StatusChkValues values = Values();
        // With no node checked the user must confirm; answering no keeps the dialog open with
        // nothing written.
        if (!TradeStatusChkStore::HasNode(kind, values) && !AskQuestion(kNoNodeQuestion, "请确认", this))
            return;
        // accept is reached only after Save returns; an exception from Save or any earlier step
        // leaves the dialog open with the message shown.
        TradeStatusChkStore::Save(kind, platforms, values);
        accept();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

} // namespace orva
