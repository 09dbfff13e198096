/*
 * Builds and drives a list's search panel. The constructor lays out a scroll area for item rows,
 * the saved-filter combo, the save row and the action buttons, and connects them. Build, run by
 * AttachFilterPanel straight after construction, creates the TFilterInfo, places each item's row,
 * applies the operator's presets and fills the combo. The click handlers read inputs through
 * m_info and pass conditions to the list or to the saved-filter and share stores. m_info is set
 * only in Build, so every handler needs Build to have run first.
 */
#include "filters/filterpanel.h"

#include "filters/filtercatalogue.h"
#include "filters/filtercheckerror.h"
#include "filters/filterinfo.h"
#include "filters/filteritembase.h"
#include "filters/filtersharestore.h"
#include "filters/frmfiltersharecenter.h"
#include "filters/savedfilterstore.h"

#include "data/dataroutines.h"
#include "listview/commonlistview.h"
#include "session/hostrecord.h"
#include "ui/interaction.h"
#include "orva/session.h"
#include "orva/tablecache.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>
#include <map>

namespace orva {

namespace {

// Creates a push button owned by the given widget, gives it an object name and adds it to the
// layout.
QPushButton *Button(QWidget *owner, QLayout *layout, const char *name, const char *caption)
{
    auto *button = new QPushButton(QString::fromUtf8(caption), owner);
    button->setObjectName(name);
    layout->addWidget(button);
    return button;
}

// Runs the action and turns any std::exception into a warning box, so a failing click handler
// shows a message instead of letting the exception leave the slot.
template<typename Action>
void Guarded(QWidget *owner, Action action)
{
    try {
        action();
    } catch (const std::exception &e) {
        ShowMessage(e.what(), "提示", MessageIcon::Warning, owner);
    }
}

} // namespace

TFilterPanel::TFilterPanel(const std::string &formName, TCommonListView &list, QWidget *parent)
    : QWidget(parent), m_formName(formName), m_list(list)
{
    setObjectName("pnlFilter");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName("sbFilterItems");
    scroll->setWidgetResizable(true);
    m_items = new QWidget(scroll);
    m_items->setObjectName("pnlFilterItems");
    // The empty vertical layout made here is what Build later casts m_items->layout() to when it
    // adds the item rows.
    new QVBoxLayout(m_items);
    scroll->setWidget(m_items);
    layout->addWidget(scroll, 1);

    auto *saved = new QHBoxLayout;
    saved->addWidget(new QLabel(QStringLiteral("自定义过滤："), this));
    m_saved = new QComboBox(this);
    m_saved->setObjectName("cbbSavedFilter");
    saved->addWidget(m_saved, 1);
    QPushButton *share = Button(this, saved, "btnShareFilter", "共享");
    layout->addLayout(saved);

    auto *save = new QHBoxLayout;
    m_saveName = new QLineEdit(this);
    m_saveName->setObjectName("edtSaveName");
    m_saveName->setPlaceholderText(QStringLiteral("自定义过滤名称"));
    save->addWidget(m_saveName, 1);
    QPushButton *saveButton = Button(this, save, "btnSaveFilter", "保存筛选");
    QPushButton *preset = Button(this, save, "btnSavePreset", "设为默认");
    layout->addLayout(save);

    auto *buttons = new QHBoxLayout;
    QPushButton *search = Button(this, buttons, "btnSearch", "查询");
    QPushButton *reset = Button(this, buttons, "btnReset", "重置");
    QPushButton *center = Button(this, buttons, "btnShareCenter", "共享中心>>");
    center->setToolTip(QStringLiteral("点击打开自定义过滤共享中心"));
    layout->addLayout(buttons);

    connect(search, &QPushButton::clicked, this, [this] { btnSearchClick(); });
    connect(reset, &QPushButton::clicked, this, &TFilterPanel::btnResetClick);
    connect(saveButton, &QPushButton::clicked, this, &TFilterPanel::btnSaveFilterClick);
    connect(share, &QPushButton::clicked, this, &TFilterPanel::btnShareFilterClick);
    connect(preset, &QPushButton::clicked, this, &TFilterPanel::btnSavePresetClick);
    connect(center, &QPushButton::clicked, this, &TFilterPanel::btnShareCenterClick);
    // activated fires only on a user's choice, not on setCurrentIndex. The blank first entry
    // carries id 0, so choosing it changes nothing.
    connect(m_saved, &QComboBox::activated, this, [this](int index) {
        const long long recId = m_saved->itemData(index).toLongLong();
        if (recId > 0)
            Guarded(this, [this, recId] { ApplySavedFilter(recId); });
    });
}

TFilterPanel::~TFilterPanel() = default;

void TFilterPanel::Build()
{
    const std::string operatorName = HostSession().operatorName;
    // The items are parented to m_items, so their rows become children of the scrolled widget.
    m_info = std::make_unique<TFilterInfo>(m_formName, operatorName, ClientID(), m_items);
    m_failures = m_info->Load(ReadEffectiveItems(m_formName, operatorName));
    auto *itemsLayout = static_cast<QVBoxLayout *>(m_items->layout());
    for (const auto &item : m_info->Items())
        itemsLayout->addWidget(item->Row());
    // The trailing stretch keeps the rows packed at the top of the scroll area.
    itemsLayout->addStretch(1);

    // Presets are matched by item name; a preset without a matching item is ignored. Each preset
    // is applied inside its own Guarded call, so one bad text does not stop the rest.
    for (const auto &[name, preset] : ReadFilterPresets(operatorName, m_formName))
        if (TFilterItemBase *item = m_info->Find(name))
            Guarded(this, [item, text = preset] { item->ApplyState(FilterStateFromText(text)); });
    RefreshSavedFilters();
    if (!m_failures.empty())
        ShowMessage(m_failures, "提示", MessageIcon::Warning, this);
}

bool TFilterPanel::btnSearchClick()
{
    std::string condition;
    try {
        condition = m_info->Condition();
    } catch (const std::exception &e) {
        // A refused input is shown as information and returns false before the list is touched.
        ShowMessage(e.what(), "提示", MessageIcon::Information, this);
        return false;
    }
    bool loaded = true;
    Guarded(this, [&] {
        // loaded is cleared before the call, so it stays false when SetSearchCondition throws and
        // Guarded catches the exception.
        loaded = false;
        m_list.SetSearchCondition(condition);
        loaded = true;
    });
    return loaded;
}

void TFilterPanel::btnResetClick()
{
    m_info->Reset();
}

// One detail per item in panel order; sqlValue is left for the caller to fill.
std::vector<TSavedFilterDetail> TFilterPanel::CurrentDetails() const
{
    std::vector<TSavedFilterDetail> details;
    for (const auto &item : m_info->Items()) {
        TSavedFilterDetail detail;
        detail.filterType = item->KindId();
        detail.filterName = item->FilterName();
        detail.filterSQL = item->FilterSQL();
        detail.filterDesc = item->Description().Text();
        detail.state = item->ReadState();
        details.push_back(std::move(detail));
    }
    return details;
}

void TFilterPanel::btnSaveFilterClick()
{
    const std::string name = m_saveName->text().trimmed().toStdString();
    if (name.empty()) {
        ShowMessage("请输入自定义过滤名称！", "提示", MessageIcon::Information, this);
        m_saveName->setFocus();
        return;
    }
    std::vector<TSavedFilterDetail> details = CurrentDetails();
    std::string condition;
    try {
        // details[i] and Items()[i] refer to the same item because CurrentDetails walks Items in
        // order. Any refusal aborts the save before anything is written.
        for (std::size_t i = 0; i < details.size(); ++i)
            details[i].sqlValue = m_info->Items()[i]->Condition();
        condition = m_info->Condition();
    } catch (const std::exception &e) {
        ShowMessage(e.what(), "提示", MessageIcon::Information, this);
        return;
    }
    Guarded(this, [&] {
        SaveFilter(m_formName, HostSession().operatorName, name, condition, details);
        HostCache().Refresh("G_Cfg_FilterSQL");
        RefreshSavedFilters();
        // If the name is not found, findText returns -1 and the combo shows no choice.
        m_saved->setCurrentIndex(m_saved->findText(QString::fromStdString(name)));
        ShowMessage("保存成功！", "提示", MessageIcon::Information, this);
    });
}

void TFilterPanel::btnShareFilterClick()
{
    // The blank entry, or no current choice at all, reads as 0 here.
    const long long recId = m_saved->currentData().toLongLong();
    if (recId <= 0) {
        ShowMessage("请先选择需要共享的自定义过滤项！", "提示", MessageIcon::Information, this);
        return;
    }
    Guarded(this, [&] {
        ShareFilter(recId);
        ShowMessage("共享成功！", "提示", MessageIcon::Information, this);
    });
}

void TFilterPanel::btnSavePresetClick()
{
    std::map<std::string, std::string> presets;
    for (const auto &item : m_info->Items())
        presets[item->FilterName()] = FilterDataText(item->ReadState(), true);
    Guarded(this, [&] {
        const std::string operatorName = HostSession().operatorName;
        // The presets live on the operator's own item rows: an operator still on the defaults
        // gets them as his own choice first.
        if (CountOwnItems(operatorName, m_formName) == 0) {
            // The own rows are built in panel order from the items as currently loaded, with their
            // names, templates, kinds and settings.
            std::vector<TFilterCatalogueItem> own;
            for (const auto &item : m_info->Items())
                own.push_back({item->FilterName(), item->FilterSQL(), item->KindId(), item->Description().Text()});
            ExecSQL(SaveChosenItemsSql(operatorName, m_formName, own));
        }
        SaveFilterPresets(operatorName, m_formName, presets);
        HostCache().Refresh("G_Cfg_DBFilterField");
        ShowMessage("保存成功！", "提示", MessageIcon::Information, this);
    });
}

void TFilterPanel::btnShareCenterClick()
{
    Guarded(this, [this] {
        // The dialog lives on the stack and runs modally. The combo is refilled afterwards because
        // copies made in the center are the operator's own filters.
        TfrmFilterShareCenter center(this, m_formName);
        center.FormShow();
        ActiveInteraction().RunModal(center);
        RefreshSavedFilters();
    });
}

void TFilterPanel::ApplySavedFilter(long long recId)
{
    // Items are reset first, so any item the saved filter does not mention ends up empty.
    m_info->Reset();
    for (const TSavedFilterDetail &detail : ReadFilterDetails(recId))
        if (TFilterItemBase *item = m_info->Find(detail.filterName))
            item->ApplyState(detail.state);
}

void TFilterPanel::RefreshSavedFilters()
{
    m_saved->clear();
    // The blank entry with id 0 is what the handlers treat as "no saved filter chosen".
    m_saved->addItem(QString(), 0LL);
    for (const TSavedFilter &filter : ListOwnFilters(m_formName, HostSession().operatorName))
        m_saved->addItem(QString::fromStdString(filter.filterName), filter.recId);
}

TFilterPanel *AttachFilterPanel(QWidget *parent, TCommonListView &list, const std::string &formName)
{
    // The panel stays in a unique_ptr until Build returns, so it is deleted if Build throws. After
    // that, release hands it to the caller, and its Qt parent owns it.
    auto panel = std::make_unique<TFilterPanel>(formName, list, parent);
    panel->Build();
    return panel.release();
}

} // namespace orva
