/*
 * A paged list window for packaging materials. Each LoadPage builds one condition from the last
 * accepted search and the show-disabled box, counts the matching rows, clamps the page number to
 * the resulting page count and loads that page into a TCommonListView over the tree view. The
 * search box takes effect only through btnSearchClick, which stores the mode and keyword; paging,
 * refresh, the disabled box and the rows-per-page spin all reload through LoadPage. New, edit and
 * delete check a right, go through the editor dialog or the store, refresh the store's cache and
 * reload, and each button handler runs inside Guarded so an exception ends in a warning box.
 */
#include "goods/form_packagelist.h"

#include "goods/form_packagelistedit.h"
#include "goods/packageliststore.h"
#include "listview/commonlistview.h"
#include "listview/layoutcolumn.h"
#include "session/formregistry.h"
#include "session/localcfg.h"
#include "session/rights.h"
#include "ui/interaction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace orva {

namespace {

// Keys in local settings for the search mode index, the rows per page and the show-disabled box;
// FormShow reads all three back.
constexpr const char *kSearchSetting = "PackageList_SelIndex";
constexpr const char *kRowCountSetting = "RowCount_PackageList";
constexpr const char *kShowBlockUpSetting = "PackageList_ShowBlockupPackage";
constexpr int kDefaultRowCount = 100;
// Right numbers passed to CheckRight before new, edit and delete.
constexpr std::int32_t kAddRight = 154;
constexpr std::int32_t kEditRight = 155;
constexpr std::int32_t kDeleteRight = 156;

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

// Registers the form under its class name. The factory runs FormShow while a unique_ptr still owns
// the form, so if loading throws the form is deleted; after release, WA_DeleteOnClose frees it
// when the window closes.
const MenuFormRegistrar kRegistrar("TForm_PackageList", [](const MenuFormRequest &request) -> QWidget * {
    auto form = std::make_unique<TForm_PackageList>(request.owner);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->FormShow();
    return form.release();
});

} // namespace

TForm_PackageList::TForm_PackageList(QWidget *owner) : QWidget(owner)
{
    setObjectName("TForm_PackageList");
    setWindowTitle(U("包装材料"));
    resize(960, 580);

    auto *tools = new QHBoxLayout;
    m_searchType = new QComboBox(this);
    m_searchType->setObjectName("cbbSearchType");
    m_searchType->addItems({U("按名称查询"), U("按关联货品查询"), U("模糊查询"), U("显示全部")});
    tools->addWidget(m_searchType);
    m_search = new QLineEdit(this);
    m_search->setObjectName("edtSearch");
    tools->addWidget(m_search, 1);
    QPushButton *search = Button(this, tools, "btnSearch", "查询");
    m_showBlockUp = new QCheckBox(U("显示停用"), this);
    m_showBlockUp->setObjectName("chkShowBlockUp");
    tools->addWidget(m_showBlockUp);
    QPushButton *add = Button(this, tools, "btnNew", "新建");
    QPushButton *edit = Button(this, tools, "btnEdit", "修改");
    QPushButton *remove = Button(this, tools, "btnDelete", "删除");
    QPushButton *refresh = Button(this, tools, "btnRefresh", "刷新");
    QPushButton *exportButton = Button(this, tools, "btnExport", "导出");

    m_view = new QTreeView(this);
    m_view->setObjectName("lvPackage");
    m_view->setRootIsDecorated(false);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto *pager = new QHBoxLayout;
    m_recordCount = new QLabel(this);
    m_recordCount->setObjectName("lblRecordCount");
    pager->addWidget(m_recordCount);
    m_pageInfo = new QLabel(this);
    m_pageInfo->setObjectName("lblPageInfo");
    pager->addWidget(m_pageInfo);
    pager->addStretch(1);
    QPushButton *first = Button(this, pager, "btnFirstPage", "首页");
    QPushButton *prior = Button(this, pager, "btnPriorPage", "上一页");
    QPushButton *next = Button(this, pager, "btnNextPage", "下一页");
    QPushButton *last = Button(this, pager, "btnLastPage", "末页");
    pager->addWidget(new QLabel(U("每页行数："), this));
    m_rowCount = new QSpinBox(this);
    m_rowCount->setObjectName("spnRowCount");
    // Even with this lower bound of 1, PageCount applies its own max(1, ...) before dividing.
    m_rowCount->setRange(1, 100000);
    pager->addWidget(m_rowCount);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_view, 1);
    layout->addLayout(pager);

    // PackageID is the row key that FindRow, RefreshRow and KeyOf work with.
    m_list = std::make_unique<TCommonListView>(m_view, packagelist::kListName);
    m_list->SetColumns({LayoutColumn("PackageName", "名称", 140), LayoutColumn("GoodsName", "关联货品", 160),
                        LayoutColumn("SpecName", "规格", 100), LayoutColumn("PackageWeight", "重量", 80),
                        LayoutColumn("PackageCost", "成本", 80), LayoutColumn("nLen", "长", 60),
                        LayoutColumn("nWidth", "宽", 60),
                        LayoutColumn("nHeight", "高", 60), LayoutColumn("bFit", "组合装", 60),
                        LayoutColumn("bBlockUp", "停用", 50)});
    m_list->SetKeyField("PackageID");
    m_list->ExportInfo().exportName = "包装材料";
    // Flag columns show a check mark only for "1"; "0", empty or any other text shows blank.
    m_list->OnCellText = [](const std::string &field, const std::string &text, Dataset &) -> std::string {
        if (field == "bBlockUp" || field == "bFit")
            return text == "1" ? "√" : "";
        return text;
    };

    connect(search, &QPushButton::clicked, this, &TForm_PackageList::btnSearchClick);
    connect(m_search, &QLineEdit::returnPressed, this, &TForm_PackageList::btnSearchClick);
    connect(refresh, &QPushButton::clicked, this, [this] {
        // Refresh reloads the same page and tries to keep the selected material current by its
        // key; with no selection it falls back to the first row.
        Guarded([this] { LoadPage(m_pageNo, CurrentID() > 0 ? std::to_string(CurrentID()) : std::string()); });
    });
    connect(m_showBlockUp, &QCheckBox::toggled, this, [this](bool on) {
        Guarded([this, on] {
            SetLocalCfg(kShowBlockUpSetting, on ? "1" : "0");
            LoadPage(1);
        });
    });
    // The new page size is saved and applied only when editing finishes, not on every step, and
    // the list restarts at page 1 because old page numbers no longer line up.
    connect(m_rowCount, &QSpinBox::editingFinished, this, [this] {
        Guarded([this] {
            SetLocalCfg(kRowCountSetting, std::to_string(m_rowCount->value()));
            LoadPage(1);
        });
    });
    connect(first, &QPushButton::clicked, this, [this] { Guarded([this] { LoadPage(1); }); });
    // Prior and next clamp to 1 and PageCount() here, and LoadPage clamps again against the
    // freshly counted total.
    connect(prior, &QPushButton::clicked, this, [this] { Guarded([this] { LoadPage(std::max(1, m_pageNo - 1)); }); });
    connect(next, &QPushButton::clicked, this, [this] {
        Guarded([this] { LoadPage(std::min(PageCount(), m_pageNo + 1)); });
    });
    connect(last, &QPushButton::clicked, this, [this] { Guarded([this] { LoadPage(PageCount()); }); });
    connect(add, &QPushButton::clicked, this, &TForm_PackageList::btnNewClick);
    connect(edit, &QPushButton::clicked, this, &TForm_PackageList::btnEditClick);
    connect(remove, &QPushButton::clicked, this, &TForm_PackageList::btnDeleteClick);
    connect(exportButton, &QPushButton::clicked, this, [this] { Guarded([this] { m_list->Export(false); }); });
    // The row check ignores double clicks on indexes past the loaded rows.
    connect(m_view, &QTreeView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid() && index.row() < m_list->RowCount())
            btnEditClick();
    });
}

TForm_PackageList::~TForm_PackageList()
{
    // Releases the list helper in the destructor body, before the QWidget base deletes the tree
    // view and the other child widgets.
    m_list.reset();
}

// Runs action and turns any std::exception into a warning box; when calls nest, as RunEditor
// inside btnNewClick, the innermost Guarded reports the error and the outer one never sees it.
template <typename Action> void TForm_PackageList::Guarded(Action action)
{
    try {
        action();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TForm_PackageList::FormShow()
{
    // The blockers keep the toggled and editingFinished handlers from saving settings and
    // reloading while stored values are put back; the single LoadPage(1) at the end does the load.
    const QSignalBlocker typeBlocker(m_searchType);
    const QSignalBlocker showBlocker(m_showBlockUp);
    const QSignalBlocker rowBlocker(m_rowCount);
    bool ok = false;
    // Only the combo index is restored here: m_mode and m_keyword keep their all-rows defaults
    // until a search is run. An unreadable or out-of-range stored mode falls back to index 0.
    const int mode = QString::fromStdString(GetLocalCfg(kSearchSetting)).toInt(&ok);
    m_searchType->setCurrentIndex(ok && mode >= 0 && mode < m_searchType->count() ? mode : 0);
    m_showBlockUp->setChecked(GetLocalCfg(kShowBlockUpSetting) == "1");
    const int rows = QString::fromStdString(GetLocalCfg(kRowCountSetting)).toInt(&ok);
    // A missing, unreadable or non-positive stored row count falls back to 100.
    m_rowCount->setValue(ok && rows > 0 ? rows : kDefaultRowCount);
    m_list->LoadLayout();
    LoadPage(1);
}

std::int32_t TForm_PackageList::PageCount() const
{
    // Rounds up: 250 rows at 100 per page gives (250 + 99) / 100 = 3 pages, and zero rows still
    // counts as one page, so page 1 is always valid.
    const long long size = std::max(1, m_rowCount->value());
    return static_cast<std::int32_t>(std::max<long long>(1, (m_total + size - 1) / size));
}

void TForm_PackageList::LoadPage(std::int32_t pageNo, const std::string &keepKey)
{
    // The search shown is the one last run; the disabled rows follow the box as it is now.
    const std::string condition = packagelist::ListCondition(m_mode, m_keyword, m_showBlockUp->isChecked());
    // The total is recounted on every load, so the page clamp and the labels follow inserts and
    // deletions made since the last load.
    m_total = packagelist::CountRows(condition);
    // Clamping after the recount moves a page that is now past the end to the new last page; for
    // example, page 3 becomes page 2 once the total drops to 200 at 100 per page.
    m_pageNo = std::clamp(pageNo, 1, PageCount());
    m_list->Clear();
    m_list->LoadRows(packagelist::ListParams(condition, m_rowCount->value()), m_pageNo, m_rowCount->value());
    m_recordCount->setText(U("总记录：%1条").arg(m_total));
    m_pageInfo->setText(U("总%1页，当前第%2页").arg(PageCount()).arg(m_pageNo));
    // Selects the row holding keepKey when it is on this page, otherwise the first row; an empty
    // page leaves no current index.
    int row = keepKey.empty() ? -1 : m_list->FindRow(keepKey);
    if (row < 0 && m_list->RowCount() > 0)
        row = 0;
    if (row >= 0)
        m_view->setCurrentIndex(m_view->model()->index(row, 0));
}

long long TForm_PackageList::CurrentID() const
{
    const int row = m_list->SelectedRow();
    // Returns 0 when no row is selected. The key text is parsed with std::stoll, which throws on
    // non-numeric text; each caller runs inside Guarded.
    return row < 0 ? 0 : std::stoll(m_list->KeyOf(row));
}

void TForm_PackageList::btnSearchClick()
{
    Guarded([this] {
        // The cast maps the combo index straight onto SearchMode values, so the combo's item order
        // must follow the enum's.
        const auto mode = static_cast<packagelist::SearchMode>(m_searchType->currentIndex());
        const std::string keyword = m_search->text().trimmed().toStdString();
        // Every mode except All needs a keyword; a refusal changes neither the stored mode nor the
        // list.
        if (mode != packagelist::SearchMode::All && keyword.empty()) {
            ShowMessage("请输入有效的关键词！", "提示", MessageIcon::Information, this);
            m_search->setFocus();
            return;
        }
        // The mode index is saved only once a search is accepted. The search is kept in m_mode and
        // m_keyword, so later page and refresh loads reuse it rather than whatever the box holds
        // then.
        SetLocalCfg(kSearchSetting, std::to_string(m_searchType->currentIndex()));
        m_mode = mode;
        m_keyword = keyword;
        LoadPage(1);
    });
}

void TForm_PackageList::RunEditor(long long packageId)
{
    Guarded([this, packageId] {
        // The editor's constructor can throw, for example when the material no longer exists;
        // Guarded reports that and the list stays untouched.
        TForm_PackageListEdit editor(this, packageId);
        if (ActiveInteraction().RunModal(editor) != QDialog::Accepted)
            return;
        // The store cache is refreshed before any rows are read back.
        packagelist::RefreshCache();
        const std::string key = std::to_string(editor.SavedID());
        // An edited material still on this page is refreshed in place. A new material, or one no
        // longer on the page, reloads the current page and asks LoadPage to select the saved key,
        // falling back to the first row.
        if (packageId > 0 && m_list->FindRow(key) >= 0)
            m_list->RefreshRow(key);
        else
            LoadPage(m_pageNo, key);
        // Reselects the saved row after an in-place refresh; when the key is not on the page,
        // LoadPage's own selection stands.
        const int row = m_list->FindRow(key);
        if (row >= 0)
            m_view->setCurrentIndex(m_view->model()->index(row, 0));
    });
}

void TForm_PackageList::btnNewClick()
{
    Guarded([this] {
        CheckRight(kAddRight, true);
        RunEditor(0);
    });
}

void TForm_PackageList::btnEditClick()
{
    Guarded([this] {
        CheckRight(kEditRight, true);
        const long long id = CurrentID();
        if (id <= 0) {
            ShowMessage("请选择要修改的条目！", "提示", MessageIcon::Information, this);
            return;
        }
        RunEditor(id);
    });
}

void TForm_PackageList::btnDeleteClick()
{
    Guarded([this] {
        CheckRight(kDeleteRight, true);
        const long long id = CurrentID();
        if (id <= 0) {
            ShowMessage("请选择要删除的条目！", "提示", MessageIcon::Information, this);
            return;
        }
        if (!AskQuestion("确定删除吗？", "请确认", this))
            return;
        // packagelist::Delete returns "1" on success; any other text is shown as the message, and
        // the list is not reloaded.
        const std::string result = packagelist::Delete(id);
        if (result != "1") {
            ShowMessage(result, "提示", MessageIcon::Information, this);
            return;
        }
        packagelist::RefreshCache();
        // Reloading the same page number lets LoadPage clamp it when the deletion emptied the last
        // page.
        LoadPage(m_pageNo);
    });
}

} // namespace orva
