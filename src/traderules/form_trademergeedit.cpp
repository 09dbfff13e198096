/*
 * A dialog of merge switches: one check box per entry of TradeMergeStore::Switches(), with a count
 * cap, a weight cap and a multi-check shop list placed beside their own boxes. FormShow fills the
 * shop list first and then shows the stored settings. Every toggle rebuilds a TradeMergeSettings
 * from the controls through Settings() and rewrites the summary label. Saving runs
 * TradeMergeStore::Check, focuses the control the problem names, and otherwise stores everything
 * through TradeMergeStore::Save. The form can run modally, centred on its owner, or be opened from
 * the menu registry under its class name.
 */
#include "traderules/form_trademergeedit.h"

#include "controls/qmadvanceddbcombobox.h"
#include "controls/qmtypes.h"
#include "data/dataroutines.h"
#include "session/formregistry.h"
#include "ui/interaction.h"
#include "orva/dataset.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace orva {

namespace {

// fromStdString reads the bytes as UTF-8, so the Chinese literals passed here must be UTF-8
// encoded.
QString U(const std::string &text)
{
    return QString::fromStdString(text);
}

// What each box means for the host's merging, shown as the box's hint.
const std::map<std::string, const char *> &Hints()
{
    // Built once on first call. BuildControls looks up each switch key with at(), so every key
    // from Switches() needs an entry here or building the dialog throws std::out_of_range.
    static const std::map<std::string, const char *> hints = {
        {"MergeTrade", "勾选后，不同店铺的订单不合并"},
        {"bWarnSameNickName", "勾选后，网名相同即提示合并；不勾选时网名和收件人都相同才提示合并"},
        {"bAutoMergeTel", "勾选后，同名订单电话不同时不合并（京东加密订单比较平台收件人标识）"},
        {"bWarnSameSndto", "勾选后，收件人、电话、地址都相同的订单才允许合并"},
        {"MergeForInvoiceTitle", "勾选后，发票抬头不同不影响合并"},
        {"bMergeTradeNotLarge", "勾选后，含大件属性货品的订单不合并"},
        {"bNoSplitMerge", "勾选后，只合并从未拆分过的订单"},
        {"bMaxTradeMergeNumber", "合并后的订单货品数量超过上限时，分成多个合并订单"},
        {"bMaxTradeMergeWeight", "合并后的订单货品重量（克）超过上限时，分成多个合并订单"},
        {"bMergeTradeExcludeShop", "勾选后，所选店铺的订单不合并"},
        {"bMergeSameChargeType", "勾选后，手动合并要求结算方式相同（自动合并始终要求相同）"},
        {"bMergeSameWarehouse", "勾选后，手动合并要求仓库相同"},
        {"bMergeStockNoEnough", "勾选后，审核时自动合并跳过含库存不足货品的订单（组合装任一子货品不足即算不足）"},
    };
    return hints;
}

// Turns the combo box's delimited key into shop IDs. Only pieces made of digits and minus signs,
// shorter than 19 characters, are passed to stoll. For example, the pieces "12", "7a" and "" give
// {12}.
std::vector<long long> ShopIds(const std::string &delimited)
{
    std::vector<long long> ids;
    for (const std::string &key : SplitDelimited(delimited))
        if (!key.empty() && key.find_first_not_of("0123456789-") == std::string::npos && key.size() < 19)
            ids.push_back(std::stoll(key));
    return ids;
}

} // namespace

TForm_TradeMergeEdit::TForm_TradeMergeEdit(QWidget *owner) : QDialog(owner)
{
    BuildControls();
}

void TForm_TradeMergeEdit::BuildControls()
{
    setObjectName("TForm_TradeMergeEdit");
    setWindowTitle(U("订单合并策略"));
    resize(520, 560);

    auto *grid = new QGridLayout;
    int row = 0;
    // One grid row per switch, in the store's order. Only the two cap keys and the shop-exclusion
    // key get a second column.
    for (const TradeMergeSwitch &item : TradeMergeStore::Switches()) {
        auto *box = new QCheckBox(U(item.caption), this);
        box->setObjectName(item.control);
        box->setToolTip(U(Hints().at(item.key)));
        m_boxes[item.key] = box;
        grid->addWidget(box, row, 0);
        // Toggling any box re-runs UpdateControls. It reads the edits, the shop box and
        // lblSummary, so it must not run before they exist; setChecked is never called inside this
        // loop, so it doesn't.
        connect(box, &QCheckBox::toggled, this, &TForm_TradeMergeEdit::UpdateControls);
        const std::string key = item.key;
        if (key == "bMaxTradeMergeNumber" || key == "bMaxTradeMergeWeight") {
            auto *edit = new QLineEdit(this);
            auto *unit = new QLabel(U(key == "bMaxTradeMergeNumber" ? "个" : "克"), this);
            if (key == "bMaxTradeMergeNumber") {
                edtMaxTradeMergeNumber = edit;
                edit->setObjectName("edtMaxTradeMergeNumber");
            } else {
                edtMaxTradeMergeWeight = edit;
                edit->setObjectName("edtMaxTradeMergeWeight");
            }
            auto *line = new QHBoxLayout;
            line->addWidget(edit);
            line->addWidget(unit);
            grid->addLayout(line, row, 1);
        } else if (key == "bMergeTradeExcludeShop") {
            cbbExcludeShop = new TQmAdvancedDBComboBox(this);
            cbbExcludeShop->setObjectName("cbbExcludeShop");
            cbbExcludeShop->SetMultiCheck(true);
            grid->addWidget(cbbExcludeShop, row, 1);
        }
        ++row;
    }

    lblSummary = new QLabel(this);
    lblSummary->setObjectName("lblSummary");
    lblSummary->setWordWrap(true);

    auto *save = new QPushButton(U("保存[&S]"), this);
    save->setObjectName("btnSave");
    auto *close = new QPushButton(U("关闭[&C]"), this);
    close->setObjectName("btnClose");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(lblSummary);
    layout->addLayout(buttons);

    connect(save, &QPushButton::clicked, this, &TForm_TradeMergeEdit::btnSaveClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Runs once all controls exist, so the caps and the shop list start disabled or enabled to
    // match their unchecked boxes.
    UpdateControls();
}

void TForm_TradeMergeEdit::FormShow()
{
    LoadShops();
    ShowSettings(TradeMergeStore::Load());
}

// Only shops with bBlockUp = 0 are listed, as "ShopID=name" entries. The IDs are the keys that
// SetKeyValue and DelimitedKey exchange with the settings.
void TForm_TradeMergeEdit::LoadShops()
{
    QueryGuard query = OpenSQL("select ShopID,ShopName from G_Cfg_ShopList where bBlockUp = 0 order by OrderPos,ShopID");
    Dataset &ds = query.dataset();
    cbbExcludeShop->Clear();
    for (ds.First(); !ds.Eof(); ds.Next())
        cbbExcludeShop->Add(ds.FieldByName("ShopID").AsString() + "=" + SpecialChar(ds.FieldByName("ShopName").AsString()));
}

// Each setChecked can fire toggled, and so UpdateControls, while the caps still hold old text. The
// final UpdateControls call reconciles the label and the enabled states with the fully loaded
// settings.
void TForm_TradeMergeEdit::ShowSettings(const TradeMergeSettings &settings)
{
    for (const auto &[key, box] : m_boxes)
        box->setChecked(settings.On(key));
    edtMaxTradeMergeNumber->setText(U(settings.maxNumber));
    edtMaxTradeMergeWeight->setText(U(settings.maxWeight));
    std::vector<std::string> keys;
    for (long long shop : settings.excludedShops)
        keys.push_back(std::to_string(shop));
    cbbExcludeShop->SetKeyValue(JoinDelimited(keys));
    UpdateControls();
}

TradeMergeSettings TForm_TradeMergeEdit::Settings() const
{
    TradeMergeSettings settings;
    for (const auto &[key, box] : m_boxes)
        settings.switches[key] = box->isChecked();
    settings.maxNumber = edtMaxTradeMergeNumber->text().toStdString();
    settings.maxWeight = edtMaxTradeMergeWeight->text().toStdString();
    // Only shops still offered (active) are kept.
    settings.excludedShops = ShopIds(cbbExcludeShop->DelimitedKey());
    return settings;
}

// The summary reflects the unsaved state of the controls, not what is stored.
void TForm_TradeMergeEdit::UpdateControls()
{
    edtMaxTradeMergeNumber->setEnabled(m_boxes.at("bMaxTradeMergeNumber")->isChecked());
    edtMaxTradeMergeWeight->setEnabled(m_boxes.at("bMaxTradeMergeWeight")->isChecked());
    cbbExcludeShop->setEnabled(m_boxes.at("bMergeTradeExcludeShop")->isChecked());
    lblSummary->setText(U(TradeMergeStore::Summary(Settings())));
}

// Check reports a problem as a message plus the object name of the control to blame, such as
// "edtMaxTradeMergeNumber". findChild uses that name, so a problem naming no existing control only
// shows the message.
void TForm_TradeMergeEdit::btnSaveClick()
{
    try {
        const TradeMergeSettings settings = Settings();
        const TradeMergeProblem problem = TradeMergeStore::Check(settings);
        if (!problem.message.empty()) {
            ShowMessage(problem.message, "提示", MessageIcon::Information, this);
            if (auto *control = findChild<QWidget *>(U(problem.control)))
                control->setFocus();
            return;
        }
        TradeMergeStore::Save(settings);
        ShowMessage("设置保存成功！", "提示", MessageIcon::Information, this);
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

// FormShow runs before the modal loop, and its exceptions reach the caller uncaught.
void ShowTradeMergeEditModal(QWidget *owner)
{
    TForm_TradeMergeEdit form(owner);
    form.FormShow();
    if (owner) {
        const QRect area = owner->frameGeometry();
        // Shifts the form so its centre lands on the centre of the owner's frame.
        form.move(area.center() - form.rect().center());
    }
    ActiveInteraction().RunModal(form);
}

namespace {

const MenuFormRegistrar kRegistrar("TForm_TradeMergeEdit", [](const MenuFormRequest &request) -> QWidget * {
    auto *form = new TForm_TradeMergeEdit(request.owner);
    form->setAttribute(Qt::WA_DeleteOnClose);
    // If loading fails, the form is deleted and the error is rethrown, so the registry never
    // receives a half-loaded window.
    try {
        form->FormShow();
    } catch (...) {
        delete form;
        throw;
    }
    return form;
});

} // namespace

} // namespace orva
