/*
 * Builds and drives the scheme list window. Two paged list views, one per scheme kind, sit in a
 * tab widget under a shared button bar, and every action finds its target through CurrentList, so
 * it acts on whichever tab is shown. Query picks the kind's ListSql, passes it the remembered
 * keyword m_keyword and reruns the list. Edits open a modal editor of the shown kind and refresh
 * only after an accepted save with a positive id. Most handlers run inside Guarded, so a
 * std::exception from the stores or lists becomes a warning box. The registrar at the end creates
 * the form on a menu request and runs FormShow before handing the form over.
 */
#include "wave/form_waveschemalist.h"

#include "listview/framelistview.h"
#include "session/formregistry.h"
#include "session/localcfg.h"
#include "wave/form_popularwaveschemaedit.h"
#include "wave/form_waveschemaedit.h"
#include "wave/popularwaveschemastore.h"
#include "wave/wavefiltersql.h"
#include "wave/waveschemastore.h"
#include "ui/interaction.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>
#include <tuple>

namespace orva {

namespace {

// Captions are written as UTF-8 literals and decoded explicitly here.
QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// Creates a captioned button owned by owner and gives it an object name so it can be found by
// name. Buttons are appended to the bar in call order, which fixes their left-to-right order.
QPushButton *Button(QWidget *owner, QHBoxLayout *bar, const char *caption, const char *name)
{
    auto *button = new QPushButton(U(caption), owner);
    button->setObjectName(name);
    bar->addWidget(button);
    return button;
}

using ColumnSpec = std::tuple<const char *, const char *, int>;

// Configures one list view over a scheme table. Rows are keyed by WaveSchemaId, the key that
// CheckedKeys, SelectedKey and RefreshRow work with. Rows have check boxes for batch actions and
// pages hold 100 rows. Columns come from specs as (field, caption, width) triples, in the given
// order.
TFrameListView *SchemeList(QWidget *owner, const char *name, const char *gridType, const char *table,
                           const std::vector<ColumnSpec> &specs)
{
    auto *list = new TFrameListView(owner);
    list->setObjectName(name);
    list->SetGridType(gridType);
    list->SetTableName(table);
    list->SetKeyField("WaveSchemaId");
    list->SetCheckBoxes(true);
    list->SetShowRowNo(true);
    list->SetColumnSort(false); // the query orders by CreateTime itself
    list->SetSaveLayoutEnabled(true);
    std::vector<TGridLayoutColumn> columns;
    for (const auto &[field, caption, width] : specs) {
        TGridLayoutColumn column;
        column.fieldName = field;
        column.fieldCaption = caption;
        column.width = width;
        columns.push_back(column);
    }
    list->SetColumns(columns);
    list->SetPageSize(100);
    TExportItemInfo info = list->ExportInfo();
    // gridType is compared by content with WaveSchemaStore::kListName, not by pointer; any other
    // grid type gets the hot-seller export name.
    info.exportName = gridType == std::string(WaveSchemaStore::kListName) ? "波次策略" : "单品爆款波次策略";
    list->SetExportInfo(info);
    return list;
}

} // namespace

// Builds the toolbar, the two tabs and the signal wiring only; no data is loaded until FormShow.
TForm_WaveSchemaList::TForm_WaveSchemaList(QWidget *owner) : QWidget(owner)
{
    setObjectName("TForm_WaveSchemaList");
    setWindowTitle(U("波次策略"));
    resize(1000, 600);

    auto *bar = new QHBoxLayout;
    auto *create = Button(this, bar, "新建", "btnNew");
    auto *edit = Button(this, bar, "修改", "btnEdit");
    auto *remove = Button(this, bar, "删除", "btnDelete");
    auto *exportButton = Button(this, bar, "导出", "btnExport");
    auto *checkAll = Button(this, bar, "全部选中", "btnCheckAll");
    auto *invert = Button(this, bar, "反选", "btnInvert");
    bar->addSpacing(16);
    // The combo index is what gets stored in the setting: 0 searches by name and 1 shows all.
    // FormShow and btnSearchClick rely on this order.
    cbbSearchKind = new QComboBox(this);
    cbbSearchKind->setObjectName("cbbSearchKind");
    cbbSearchKind->addItems({U("按策略名称查询"), U("显示全部")});
    bar->addWidget(cbbSearchKind);
    edtKeyword = new QLineEdit(this);
    edtKeyword->setObjectName("edtKeyword");
    bar->addWidget(edtKeyword, 1);
    auto *search = Button(this, bar, "查询", "btnSearch");
    auto *refresh = Button(this, bar, "刷新", "btnRefresh");

    pcMain = new QTabWidget(this);
    pcMain->setObjectName("pcMain");
    lvWaveSchema = SchemeList(this, "lvWaveSchema", WaveSchemaStore::kListName, "G_Cfg_WaveSchema",
                              {{"WaveSchemaName", "策略名称", 160},
                               {"PRI", "优先级", 60},
                               {"SingleSkuTotal", "一单一品订单数", 100},
                               {"MultiSkusTotal", "一单多品订单数", 100},
                               {"ExSkusDesc", "排除订单", 220},
                               {"FilterDesc", "过滤条件", 260},
                               {"CreateTime", "创建时间", 140}});
    lvPopularWaveSchema = SchemeList(this, "lvPopularWaveSchema", PopularWaveSchemaStore::kListName,
                                     "g_cfg_waveschema_popular",
                                     {{"WaveSchemaName", "策略名称", 160},
                                      {"PRI", "优先级", 60},
                                      {"MinHotCake", "爆款数量下限", 100},
                                      {"MaxGoodsKind", "波次包含货品样数上限", 140},
                                      {"FilterDesc", "过滤条件", 300},
                                      {"CreateTime", "创建时间", 140}});
    pcMain->addTab(lvWaveSchema, U("波次策略"));
    pcMain->addTab(lvPopularWaveSchema, U("单品爆款波次策略"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(pcMain, 1);

    connect(search, &QPushButton::clicked, this, &TForm_WaveSchemaList::btnSearchClick);
    connect(edtKeyword, &QLineEdit::returnPressed, this, &TForm_WaveSchemaList::btnSearchClick);
    connect(refresh, &QPushButton::clicked, this, &TForm_WaveSchemaList::btnRefreshClick);
    connect(create, &QPushButton::clicked, this, &TForm_WaveSchemaList::btnNewClick);
    connect(edit, &QPushButton::clicked, this, &TForm_WaveSchemaList::btnEditClick);
    connect(remove, &QPushButton::clicked, this, &TForm_WaveSchemaList::btnDeleteClick);
    // Only export is wrapped in Guarded; check-all and invert act on the shown list without a
    // catch.
    connect(exportButton, &QPushButton::clicked, this, [this] { Guarded([this] { CurrentList()->ExportShownRows(); }); });
    connect(checkAll, &QPushButton::clicked, this, [this] { CurrentList()->CheckAll(); });
    connect(invert, &QPushButton::clicked, this, [this] { CurrentList()->InvertCheck(); });
    // A double-click on either list takes the same path as the edit button: checked rows first,
    // then the current row.
    for (TFrameListView *list : {lvWaveSchema, lvPopularWaveSchema})
        connect(list->DataListView(), &QTreeView::doubleClicked, this, &TForm_WaveSchemaList::btnEditClick);
}

// Runs action and turns any std::exception into a warning box owned by this form; exceptions of
// other types pass on to the caller.
template <typename Action> void TForm_WaveSchemaList::Guarded(Action action)
{
    try {
        action();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

// Any shown widget other than the hot-seller list counts as the ordinary list.
bool TForm_WaveSchemaList::PopularShown() const
{
    return pcMain->currentWidget() == lvPopularWaveSchema;
}

TFrameListView *TForm_WaveSchemaList::CurrentList() const
{
    return PopularShown() ? lvPopularWaveSchema : lvWaveSchema;
}

// Restores the search kind from the workstation setting. A missing, non-numeric or out-of-range
// value, such as "5" with two items, falls back to index 1 (show all). The keyword is cleared, so
// both lists first load every scheme whatever kind is restored.
void TForm_WaveSchemaList::FormShow()
{
    bool ok = false;
    const int kind = QString::fromStdString(GetLocalCfg(kSearchKindSetting)).toInt(&ok);
    cbbSearchKind->setCurrentIndex(ok && kind >= 0 && kind < cbbSearchKind->count() ? kind : 1);
    m_keyword.clear();
    Query(*lvWaveSchema);
    Query(*lvPopularWaveSchema);
}

// The base SQL is rebuilt from m_keyword on every query, so a search made on one tab also applies
// to the other tab's next refresh.
void TForm_WaveSchemaList::Query(TFrameListView &list)
{
    list.SetBaseSql(&list == lvPopularWaveSchema ? PopularWaveSchemaStore::ListSql(m_keyword)
                                                 : WaveSchemaStore::ListSql(m_keyword));
    list.Query();
}

// A name search with a blank keyword is refused before the setting is saved. For example, kind 0
// with "  " trims to empty, shows a prompt and focuses the edit. With kind 1 the keyword is
// dropped, so the shown list requeries with every scheme.
void TForm_WaveSchemaList::btnSearchClick()
{
    Guarded([this] {
        const bool byName = cbbSearchKind->currentIndex() == 0;
        const std::string keyword = edtKeyword->text().trimmed().toStdString();
        if (byName && keyword.empty()) {
            ShowMessage("请输入有效的关键词！", "提示", MessageIcon::Information, this);
            edtKeyword->setFocus();
            return;
        }
        SetLocalCfg(kSearchKindSetting, std::to_string(cbbSearchKind->currentIndex()));
        m_keyword = byName ? keyword : std::string();
        Query(*CurrentList());
    });
}

void TForm_WaveSchemaList::btnRefreshClick()
{
    Guarded([this] { Query(*CurrentList()); });
}

// Takes the checked row keys. Only when none are checked and checkedOnly is false does it fall
// back to the selected row, if there is one (SelectedRow() >= 0). The keys are joined with commas
// and parsed back by WaveIds; for example, keys "7" and "12" become "7,12" and then ids 7 and 12.
std::vector<long long> TForm_WaveSchemaList::ChosenIds(const TFrameListView &list, bool checkedOnly) const
{
    std::vector<std::string> keys = list.CheckedKeys();
    if (keys.empty() && !checkedOnly && list.SelectedRow() >= 0)
        keys.push_back(list.SelectedKey());
    std::string joined;
    for (const std::string &key : keys)
        joined += (joined.empty() ? "" : ",") + key;
    return WaveIds(joined);
}

// Opens the editor for the shown tab on the stack and runs it modally. The result is true only
// when the dialog is accepted and the editor reports a saved id above zero. FormShow runs before
// the modal loop, so if it throws, the dialog never opens and the caller's Guarded shows the
// error.
bool TForm_WaveSchemaList::RunEditor(long long id)
{
    if (PopularShown()) {
        TForm_PopularWaveSchemaEdit editor(this, id);
        editor.FormShow();
        return ActiveInteraction().RunModal(editor) == QDialog::Accepted && editor.SavedID() > 0;
    }
    TForm_WaveSchemaEdit editor(this, id);
    editor.FormShow();
    return ActiveInteraction().RunModal(editor) == QDialog::Accepted && editor.SavedID() > 0;
}

// Id 0 opens the editor on a new scheme. After a save the whole list is requeried, because the new
// row's place depends on the list's ordering.
void TForm_WaveSchemaList::btnNewClick()
{
    Guarded([this] {
        if (RunEditor(0))
            Query(*CurrentList());
    });
}

// Editing needs exactly one scheme: none gives a prompt, and more than one checked gives a
// refusal. After a save only that row is refreshed, looked up by its key.
void TForm_WaveSchemaList::btnEditClick()
{
    Guarded([this] {
        const std::vector<long long> ids = ChosenIds(*CurrentList(), false);
        if (ids.empty()) {
            ShowMessage(PopularShown() ? "请先选择单品爆款波次策略再进行操作！" : "请先选择波次策略再进行操作！", "提示",
                        MessageIcon::Information, this);
            return;
        }
        if (ids.size() > 1) {
            ShowMessage("暂不支持批量修改！", "提示", MessageIcon::Information, this);
            return;
        }
        if (RunEditor(ids.front()))
            CurrentList()->RefreshRow(std::to_string(ids.front()));
    });
}

// Deleting uses checked rows only, never the merely selected row. For example, three checked rows
// ask to confirm deleting 3 schemes; the kind's store then deletes them in one call and the shown
// list is requeried.
void TForm_WaveSchemaList::btnDeleteClick()
{
    Guarded([this] {
        const bool popular = PopularShown();
        const std::vector<long long> ids = ChosenIds(*CurrentList(), true);
        if (ids.empty()) {
            ShowMessage(popular ? "请先选择单品爆款波次策略再进行操作！" : "请先选择波次策略再进行操作！", "提示",
                        MessageIcon::Information, this);
            return;
        }
        if (!AskQuestion("确定要删除勾选的" + std::to_string(ids.size()) + "条策略吗？", "请确认", this))
            return;
        if (popular)
            PopularWaveSchemaStore::Delete(ids);
        else
            WaveSchemaStore::Delete(ids);
        Query(*CurrentList());
    });
}

namespace {

// Registers the form under its class name for menu requests. The form deletes itself on close. If
// FormShow throws, the form is deleted here and the exception is rethrown, so the caller never
// gets a half-loaded window.
const MenuFormRegistrar kRegistrar("TForm_WaveSchemaList", [](const MenuFormRequest &request) -> QWidget * {
    auto *form = new TForm_WaveSchemaList(request.owner);
    form->setAttribute(Qt::WA_DeleteOnClose);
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
