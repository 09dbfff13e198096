/*
 * Lists the self-send address templates in a common list view and handles the toolbar actions.
 * FormShow restores the search mode from a local setting, loads the column layout and fills the
 * rows. Searching, refreshing and a saved edit all reload through LoadTemplates, which keeps the
 * wanted row selected or falls back to the first row. Every action that can throw runs inside
 * Guarded, so a std::exception becomes a warning box and the handler returns normally. The menu
 * registrar builds the form to delete itself on close and calls FormShow before it hands the form
 * to the host.
 */
#include "logistics/form_selfsndaddresstemplate.h"

#include "data/dataroutines.h"
#include "listview/commonlistview.h"
#include "listview/layoutcolumn.h"
#include "logistics/form_selfsndaddresstemplateedit.h"
#include "logistics/logisticrulestore.h"
#include "logistics/selfsndaddresstemplatestore.h"
#include "orva/dataset.h"
#include "session/formregistry.h"
#include "session/localcfg.h"
#include "ui/interaction.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <exception>

namespace orva {

namespace {

// Local setting key that holds the search combo's index as text; "0" means search by transfer
// company.
constexpr const char *kSearchSetting = "SelfSndAddressTempLate_SelIndex";

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

QPushButton *Button(QWidget *owner, QHBoxLayout *row, const char *name, const char *caption)
{
    auto *button = new QPushButton(U(caption), owner);
    button->setObjectName(name);
    row->addWidget(button);
    return button;
}

// FormShow can throw. If it does, the unique_ptr deletes the half-built form, so only a loaded
// form is released to the host.
const MenuFormRegistrar kRegistrar("TfrmSelfSndAddressTemplate", [](const MenuFormRequest &request) -> QWidget * {
    auto form = std::make_unique<TfrmSelfSndAddressTemplate>(request.owner);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->FormShow();
    return form.release();
});

} // namespace

TfrmSelfSndAddressTemplate::TfrmSelfSndAddressTemplate(QWidget *owner) : QWidget(owner)
{
    setObjectName("TfrmSelfSndAddressTemplate");
    setWindowTitle(U("自寄地址模板"));
    resize(900, 560);

    auto *tools = new QHBoxLayout;
    m_searchType = new QComboBox(this);
    m_searchType->setObjectName("cbbSearchType");
    m_searchType->addItems({U("按中转物流查询"), U("显示全部")});
    tools->addWidget(m_searchType);
    m_search = new QLineEdit(this);
    m_search->setObjectName("edtSearch");
    tools->addWidget(m_search, 1);
    QPushButton *search = Button(this, tools, "btnSearch", "查询");
    QPushButton *refresh = Button(this, tools, "btnRefresh", "刷新");
    QPushButton *add = Button(this, tools, "btnNew", "新建");
    QPushButton *edit = Button(this, tools, "btnEdit", "修改");
    QPushButton *remove = Button(this, tools, "btnDelete", "删除");
    QPushButton *exportButton = Button(this, tools, "btnExport", "导出");
    exportButton->setToolTip(U("导出到Excel格式"));

    m_view = new QTreeView(this);
    m_view->setObjectName("lvTemplates");
    m_view->setRootIsDecorated(false);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_view, 1);

    // The mark column supplies the ticks that delete reads through CheckedKeys, and billID is the
    // key that CurrentID and FindRow use.
    m_list = std::make_unique<TCommonListView>(m_view, "自寄地址模板");
    m_list->SetColumns({LayoutColumn(kMarkField, "选择", 40), LayoutColumn("name", "中转物流", 140),
                        LayoutColumn("AdrText", "中转仓地址", 560)});
    m_list->SetKeyField("billID");
    m_list->ExportInfo().exportName = "自寄地址模板";
    // The address column is built from the row's fields by the store instead of being read from
    // one field. Every other cell shows its raw text.
    m_list->OnCellText = [](const std::string &field, const std::string &text, Dataset &row) -> std::string {
        return field == "AdrText" ? SelfSndAddressTemplateStore::AddressText(row) : text;
    };

    connect(search, &QPushButton::clicked, this, &TfrmSelfSndAddressTemplate::btnSearchClick);
    // Refresh runs the same search as "查询" and keeps the current template selected.
    connect(refresh, &QPushButton::clicked, this, &TfrmSelfSndAddressTemplate::btnSearchClick);
    connect(m_search, &QLineEdit::returnPressed, this, &TfrmSelfSndAddressTemplate::btnSearchClick);
    // Only the mode is stored here. The list is not reloaded until the next search.
    connect(m_searchType, &QComboBox::currentIndexChanged, this, [this](int index) {
        Guarded([index] { SetLocalCfg(kSearchSetting, std::to_string(index)); });
    });
    connect(add, &QPushButton::clicked, this, &TfrmSelfSndAddressTemplate::btnNewClick);
    connect(edit, &QPushButton::clicked, this, &TfrmSelfSndAddressTemplate::btnEditClick);
    connect(remove, &QPushButton::clicked, this, &TfrmSelfSndAddressTemplate::btnDeleteClick);
    connect(exportButton, &QPushButton::clicked, this, &TfrmSelfSndAddressTemplate::btnExportClick);
    // Edits only for a real data row; an index past the loaded rows is ignored.
    connect(m_view, &QTreeView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid() && index.row() < m_list->RowCount())
            btnEditClick();
    });
}

// Releases the list wrapper in the body, before QWidget's destructor deletes m_view. The
// destructor is defined here, where TCommonListView is a complete type, as unique_ptr requires.
TfrmSelfSndAddressTemplate::~TfrmSelfSndAddressTemplate()
{
    m_list.reset();
}

// Exceptions that are not std::exception still propagate out of the action.
template <typename Action> void TfrmSelfSndAddressTemplate::Guarded(Action action)
{
    try {
        action();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

// Any stored value other than "0" selects "显示全部", including an empty value on first use. The
// blocker keeps this restore from writing the setting straight back through the change handler.
void TfrmSelfSndAddressTemplate::FormShow()
{
    const std::string stored = GetLocalCfg(kSearchSetting);
    const QSignalBlocker blocker(m_searchType);
    m_searchType->setCurrentIndex(stored == "0" ? 0 : 1);
    m_list->LoadLayout();
    LoadTemplates();
}

// keepId is the template to reselect after the reload. For example, keepId 12 found at row 3
// selects row 3. A keepId of 0 or an id that is no longer listed falls back to row 0, and an empty
// result selects nothing.
void TfrmSelfSndAddressTemplate::LoadTemplates(long long keepId)
{
    QueryGuard query = OpenSQL(SelfSndAddressTemplateStore::ListQuery(m_searchType->currentIndex() == 0,
                                                                      m_search->text().toStdString()));
    m_list->Clear();
    m_list->LoadRows(query.dataset());
    int row = keepId > 0 ? m_list->FindRow(std::to_string(keepId)) : -1;
    if (row < 0 && m_list->RowCount() > 0)
        row = 0;
    if (row >= 0)
        m_view->setCurrentIndex(m_view->model()->index(row, 0));
}

// Reads the selected row's billID key. A result of 0 means nothing is selected.
long long TfrmSelfSndAddressTemplate::CurrentID() const
{
    const int row = m_list->SelectedRow();
    return row < 0 ? 0 : std::stoll(m_list->KeyOf(row));
}

void TfrmSelfSndAddressTemplate::btnSearchClick()
{
    Guarded([this] { LoadTemplates(CurrentID()); });
}

// New (billId 0) and edit share this path. The editor's constructor throws for a template that no
// longer exists, and Guarded reports that. On accept, the list reloads with the saved id selected.
void TfrmSelfSndAddressTemplate::RunEditor(long long billId)
{
    Guarded([this, billId] {
        TfrmSelfSndAddressTemplateEdit editor(this, billId);
        if (ActiveInteraction().RunModal(editor) == QDialog::Accepted)
            LoadTemplates(editor.SavedID());
    });
}

void TfrmSelfSndAddressTemplate::btnNewClick()
{
    RunEditor(0);
}

void TfrmSelfSndAddressTemplate::btnEditClick()
{
    const long long id = CurrentID();
    // Checked here so an empty selection gets a prompt instead of opening a new-template editor.
    if (id <= 0) {
        ShowMessage("请选择要修改的自寄地址模板！", "提示", MessageIcon::Information, this);
        return;
    }
    RunEditor(id);
}

void TfrmSelfSndAddressTemplate::btnDeleteClick()
{
    Guarded([this] {
        // Ticked rows take priority. The current row becomes the single target only when nothing
        // is ticked: ticks on two rows delete those two even if a third row is current.
        std::vector<long long> ids = LogisticRuleStore::ParseIds(m_list->CheckedKeys());
        if (ids.empty() && CurrentID() > 0)
            ids.push_back(CurrentID());
        if (ids.empty()) {
            ShowMessage("请选择要删除的自寄地址模板！", "提示", MessageIcon::Information, this);
            return;
        }
        if (!AskQuestion("确定要删除选中的自寄地址模板吗？", "请确认", this))
            return;
        SelfSndAddressTemplateStore::Delete(ids);
        // Reloaded without keepId, so the selection falls to the first remaining row.
        LoadTemplates();
    });
}

void TfrmSelfSndAddressTemplate::btnExportClick()
{
    // Exports through the list view, under the export name set in the constructor.
    Guarded([this] { m_list->Export(false); });
}

} // namespace orva
