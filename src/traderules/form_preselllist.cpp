/*
 * A paged, checkable list of presell rules with a toolbar for search, create, edit, delete and
 * workbook import, plus a popup menu that adds copy. Search builds the list's base SQL from the
 * search kind, keyword and show-disabled box, then re-queries. Most actions finish by calling it
 * again when something was written. Actions run inside Guarded, which turns any std::exception
 * into a warning box. The rules an action works on come from ChosenRules: the checked rows first,
 * else the current row. The form is created through the menu registry, which calls FormShow to
 * restore the show-disabled setting and run the first search.
 */
#include "traderules/form_preselllist.h"

#include "import/form_selexcel.h"
#include "listview/framelistview.h"
#include "session/formregistry.h"
#include "session/localcfg.h"
#include "traderules/form_preselledit.h"
#include "traderules/presellimport.h"
#include "traderules/presellstore.h"
#include "ui/interaction.h"
#include "orva/dataset.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <exception>

namespace orva {

namespace {

// Passed to the workbook dialog as its ImportKind.
constexpr int kImportKind = 114;

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

QPushButton *Button(QWidget *owner, const char *caption, const char *name)
{
    auto *button = new QPushButton(U(caption), owner);
    button->setObjectName(name);
    return button;
}

} // namespace

TForm_PreSellList::TForm_PreSellList(QWidget *owner) : QWidget(owner)
{
    BuildControls();
    BuildPopupMenu();
}

// Only std::exception is caught. Anything else still leaves the slot.
template <typename Action> void TForm_PreSellList::Guarded(Action action)
{
    try {
        action();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TForm_PreSellList::BuildControls()
{
    setObjectName("TForm_PreSellList");
    setWindowTitle(U("预售策略"));
    resize(900, 560);

    cbbSearchKind = new QComboBox(this);
    cbbSearchKind->setObjectName("cbbSearchKind");
    // These entries follow the order of PreSellSearch, because Search and FormShow cast the combo
    // index straight to it.
    for (const char *kind : {"按货品编号查询", "按货品品名查询", "模糊查询", "显示全部"})
        cbbSearchKind->addItem(U(kind));
    edtKeyword = new QLineEdit(this);
    edtKeyword->setObjectName("edtKeyword");
    auto *search = Button(this, "查询", "btnSearch");
    chkShowBlockUp = new QCheckBox(U("显示停用预售策略"), this);
    chkShowBlockUp->setObjectName("chkShowBlockUp");
    auto *create = Button(this, "新建", "btnNew");
    auto *edit = Button(this, "修改", "btnEdit");
    auto *remove = Button(this, "删除", "btnDelete");
    auto *import = Button(this, "导入", "btnImport");

    auto *bar = new QHBoxLayout;
    bar->addWidget(create);
    bar->addWidget(edit);
    bar->addWidget(remove);
    bar->addWidget(import);
    bar->addSpacing(16);
    bar->addWidget(cbbSearchKind);
    bar->addWidget(edtKeyword, 1);
    bar->addWidget(search);
    bar->addWidget(chkShowBlockUp);

    m_list = new TFrameListView(this);
    m_list->setObjectName("lvPreSell");
    m_list->SetGridType("PreSellList");
    // With BillID as the key, CheckedKeys and SelectedKey yield rule ids as text for ChosenRules.
    m_list->SetKeyField("BillID");
    m_list->SetCheckBoxes(true);
    m_list->SetShowRowNo(true);
    m_list->SetColumnSort(false); // the query orders by BillID itself
    std::vector<TGridLayoutColumn> columns;
    for (const auto &[field, caption, width] :
         std::vector<std::tuple<const char *, const char *, int>>{{"GoodsNO", "货品编号", 110},
                                                                 {"GoodsName", "品名", 180},
                                                                 {"SpecName", "规格", 100},
                                                                 {"FitText", "组合装", 50},
                                                                 {"DateStart", "有效开始日期", 140},
                                                                 {"DateEnd", "有效结束日期", 140},
                                                                 {"PreDate", "激活日期", 90},
                                                                 {"BlockUpText", "停用", 40}}) {
        TGridLayoutColumn column;
        column.fieldName = field;
        column.fieldCaption = caption;
        column.width = width;
        columns.push_back(column);
    }
    m_list->SetColumns(columns);
    m_list->SetPageSize(100);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_list, 1);

    connect(search, &QPushButton::clicked, this, &TForm_PreSellList::btnSearchClick);
    connect(edtKeyword, &QLineEdit::returnPressed, this, &TForm_PreSellList::btnSearchClick);
    // The choice is written to the local configuration before the list is re-queried.
    connect(chkShowBlockUp, &QCheckBox::toggled, this, [this](bool on) {
        Guarded([&] {
            SetLocalCfg(kShowBlockUpSetting, on ? "1" : "0");
            Search();
        });
    });
    connect(create, &QPushButton::clicked, this, &TForm_PreSellList::btnNewClick);
    connect(edit, &QPushButton::clicked, this, &TForm_PreSellList::btnEditClick);
    connect(remove, &QPushButton::clicked, this, &TForm_PreSellList::btnDeleteClick);
    connect(import, &QPushButton::clicked, this, &TForm_PreSellList::btnImportClick);
    // A double-click takes the same path as "修改", including its one-rule check.
    connect(m_list->DataListView(), &QTreeView::doubleClicked, this, &TForm_PreSellList::btnEditClick);
}

void TForm_PreSellList::BuildPopupMenu()
{
    QMenu *menu = m_list->PopupMenu();
    // value(0) yields nullptr on an empty menu, and insertAction then appends. Either way, the new
    // entries go in front of whatever the list view already put there.
    QAction *first = menu->actions().value(0);
    auto add = [&](const char *name, const char *caption, auto slot) {
        auto *action = new QAction(U(caption), menu);
        action->setObjectName(name);
        menu->insertAction(first, action);
        connect(action, &QAction::triggered, this, slot);
    };
    // "选择" ticks or clears the current row's box.
    add("actSelect", "选择", [this] {
        const int row = m_list->SelectedRow();
        if (row < 0)
            return;
        QStandardItem *item = m_list->Model()->item(row, 0);
        // The check box on column 0 of the current row is flipped. With no current row, nothing
        // happens.
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    add("actRefresh", "刷新", [this] { Guarded([this] { Search(); }); });
    add("actCopy", "复制", [this] { btnCopyClick(); });
    add("actShowAll", "全部", [this] { Guarded([this] { m_list->ShowAll(); }); });
    // The separator goes after the four new entries and before the list's own ones.
    menu->insertSeparator(first);
}

void TForm_PreSellList::FormShow()
{
    // Signals are blocked so that restoring the box neither rewrites the setting nor runs a search
    // of its own before the one below.
    chkShowBlockUp->blockSignals(true);
    chkShowBlockUp->setChecked(GetLocalCfg(kShowBlockUpSetting) == "1");
    chkShowBlockUp->blockSignals(false);
    // The form always opens on "显示全部", whatever the keyword.
    cbbSearchKind->setCurrentIndex(static_cast<int>(PreSellSearch::All));
    Search();
}

void TForm_PreSellList::Search()
{
    const auto kind = static_cast<PreSellSearch>(cbbSearchKind->currentIndex());
    m_list->SetBaseSql(PreSellStore::ListSql(kind, edtKeyword->text().trimmed().toStdString(), chkShowBlockUp->isChecked()));
    m_list->Query();
}

void TForm_PreSellList::btnSearchClick()
{
    Guarded([this] { Search(); });
}

std::vector<long long> TForm_PreSellList::ChosenRules() const
{
    std::vector<std::string> keys = m_list->CheckedKeys();
    // With nothing ticked, the current row stands in. With no current row either, the result is
    // empty and callers show their "请选择" message.
    if (keys.empty() && m_list->SelectedRow() >= 0)
        keys.push_back(m_list->SelectedKey());
    std::vector<long long> ids;
    for (const std::string &key : keys)
        if (!key.empty() && key.size() < 19 && key.find_first_not_of("0123456789") == std::string::npos)
            ids.push_back(std::stoll(key));
    return ids;
}

void TForm_PreSellList::btnNewClick()
{
    Guarded([this] {
        TForm_PreSellEdit editor(this);
        // The list is refreshed when the editor was accepted or holds a saved id.
        if (ActiveInteraction().RunModal(editor) == QDialog::Accepted || editor.SavedID() != 0)
            Search();
    });
}

void TForm_PreSellList::EditOne(const char *action, bool asNew)
{
    Guarded([&] {
        const std::vector<long long> ids = ChosenRules();
        if (ids.empty()) {
            ShowMessage(std::string("请选择要") + action + "的条目！", "提示", MessageIcon::Information, this);
            return;
        }
        // The action needs exactly one rule. None and several each get a message naming the
        // action, e.g. "暂不支持批量复制！".
        if (ids.size() > 1) {
            ShowMessage(std::string("暂不支持批量") + action + "！", "提示", MessageIcon::Information, this);
            return;
        }
        PreSellRule rule;
        // A rule removed since the list was read is reported, and the list is re-queried so the
        // stale row goes away.
        if (!PreSellStore::Load(ids.front(), rule)) {
            ShowMessage("无效的记录，可能被其他用户删除！", "提示", MessageIcon::Information, this);
            Search();
            return;
        }
        // For a copy, asNew gives the editor BillID 0. The list refreshes only when the editor
        // saved.
        TForm_PreSellEdit editor(this, rule, asNew);
        ActiveInteraction().RunModal(editor);
        if (editor.SavedID() != 0)
            Search();
    });
}

void TForm_PreSellList::btnEditClick()
{
    EditOne("修改", false);
}

void TForm_PreSellList::btnCopyClick()
{
    EditOne("复制", true);
}

void TForm_PreSellList::btnDeleteClick()
{
    Guarded([this] {
        const std::vector<long long> ids = ChosenRules();
        if (ids.empty()) {
            ShowMessage("请选择要删除的记录！", "提示", MessageIcon::Information, this);
            return;
        }
        // All chosen ids go to the store in a single call, then the list is re-queried.
        PreSellStore::Delete(ids);
        Search();
    });
}

void TForm_PreSellList::btnImportClick()
{
    Guarded([this] {
        TForm_SelExcel dialog(this);
        dialog.ImportKind = kImportKind;
        ActiveInteraction().RunModal(dialog);
        // An empty file name means no workbook was chosen, so nothing is read.
        if (dialog.FileName.empty())
            return;
        // The whole sheet the dialog reports is read, its name bracketed in the query.
        const Dataset sheet = dialog.Query("select * from [" + dialog.SheetName + "]");
        // The import gets the store's current time. Its summary is shown even when nothing was
        // written, but the list is re-queried only when at least one rule went in.
        const PreSellImportResult result = PreSellImport::Run(sheet, PreSellStore::Now());
        ShowMessage(result.Summary(), "提示", MessageIcon::Information, this);
        if (result.imported > 0)
            Search();
    });
}

namespace {

// If the first search fails, the new form is deleted before the error goes on, so the registry
// never receives a half-shown widget.
const MenuFormRegistrar kRegistrar("TForm_PreSellList", [](const MenuFormRequest &request) -> QWidget * {
    auto *form = new TForm_PreSellList(request.owner);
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
