/*
 * Lists split rules and runs their search, create, edit and delete. A TCommonListView keyed on
 * RecID fills the tree view from SQL built by SplitRuleStore. The search-kind index is written to
 * the local configuration on each change and restored by FormShow, which has to run once before
 * use. New and edit open TFrm_SplitRuleSet modally and search again only when it reports a saved
 * id; edit and delete act on ChosenRules.
 */
#include "traderules/frm_splitrule.h"

#include "listview/commonlistview.h"
#include "listview/layoutcolumn.h"
#include "session/formregistry.h"
#include "session/localcfg.h"
#include "traderules/frm_splitruleset.h"
#include "traderules/splitrulestore.h"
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

// Decodes a UTF-8 literal for captions and messages.
QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// Makes a named button and appends it to the toolbar row.
QPushButton *Button(QWidget *owner, QHBoxLayout *row, const char *name, const char *caption)
{
    auto *button = new QPushButton(U(caption), owner);
    button->setObjectName(name);
    row->addWidget(button);
    return button;
}

} // namespace

TFrm_SplitRule::TFrm_SplitRule(QWidget *owner) : QWidget(owner)
{
    setObjectName("TFrm_SplitRule");
    setWindowTitle(U("拆单策略"));
    resize(860, 520);

    auto *tools = new QHBoxLayout;
    QPushButton *create = Button(this, tools, "btnNew", "新建");
    QPushButton *edit = Button(this, tools, "btnEdit", "修改");
    QPushButton *remove = Button(this, tools, "btnDelete", "删除");
    QPushButton *exportList = Button(this, tools, "btnExport", "导出");
    QPushButton *checkAll = Button(this, tools, "btnCheckAll", "全部选中");
    QPushButton *invert = Button(this, tools, "btnInvert", "反选");
    tools->addSpacing(16);
    cbbSearchKind = new QComboBox(this);
    cbbSearchKind->setObjectName("cbbSearchKind");
    // The item order has to match SplitRuleSearch, since Search casts the index straight to it;
    // "显示全部" is index 3.
    for (const char *kind : {"按策略名称查询", "按拆分方案查询", "按条件查询", "显示全部"})
        cbbSearchKind->addItem(U(kind));
    tools->addWidget(cbbSearchKind);
    edtKeyword = new QLineEdit(this);
    edtKeyword->setObjectName("edtKeyword");
    tools->addWidget(edtKeyword, 1);
    QPushButton *search = Button(this, tools, "btnSearch", "查询");
    QPushButton *refresh = Button(this, tools, "btnRefresh", "刷新");

    lvSplitRule = new QTreeView(this);
    lvSplitRule->setObjectName("lvSplitRule");
    m_list = std::make_unique<TCommonListView>(lvSplitRule, "拆单策略");
    m_list->SetKeyField("RecID");
    m_list->SetColumns({LayoutColumn("RuleName", "策略名称", 200), LayoutColumn("PlanName", "拆分方案", 160),
                        LayoutColumn("RuleRemark", "条件", 420)});
    m_list->ExportInfo().exportName = "拆单策略";

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(lvSplitRule, 1);

    connect(create, &QPushButton::clicked, this, &TFrm_SplitRule::btnNewClick);
    connect(edit, &QPushButton::clicked, this, &TFrm_SplitRule::btnEditClick);
    connect(remove, &QPushButton::clicked, this, &TFrm_SplitRule::btnDeleteClick);
    connect(exportList, &QPushButton::clicked, this, [this] { Guarded([this] { m_list->Export(false); }); });
    connect(checkAll, &QPushButton::clicked, this, [this] { m_list->CheckAll(true); });
    // Flips each row's check mark one by one: checked rows become unchecked and the rest become
    // checked.
    connect(invert, &QPushButton::clicked, this, [this] {
        for (int row = 0; row < m_list->RowCount(); ++row)
            m_list->SetChecked(row, !m_list->IsChecked(row));
    });
    connect(search, &QPushButton::clicked, this, &TFrm_SplitRule::btnSearchClick);
    connect(edtKeyword, &QLineEdit::returnPressed, this, &TFrm_SplitRule::btnSearchClick);
    connect(refresh, &QPushButton::clicked, this, [this] { Guarded([this] { Search(); }); });
    // Each change of kind is saved at once; a failure to write shows a warning, and the new kind
    // stays selected.
    connect(cbbSearchKind, &QComboBox::currentIndexChanged, this,
            [this](int index) { Guarded([&] { SetLocalCfg(kSelIndexSetting, std::to_string(index)); }); });
    // A double click edits through the same path as the button, so checked rows still take
    // precedence over the clicked one.
    connect(lvSplitRule, &QTreeView::doubleClicked, this, &TFrm_SplitRule::btnEditClick);
}

TFrm_SplitRule::~TFrm_SplitRule()
{
    // The list helper is destroyed first, while the tree view it was built on still exists.
    m_list.reset();
}

// Shows any std::exception from the action as a warning; other exception types pass through.
template <typename Action> void TFrm_SplitRule::Guarded(Action action)
{
    try {
        action();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TFrm_SplitRule::FormShow()
{
    const std::string stored = GetLocalCfg(kSelIndexSetting);
    // Only a single digit from 0 to 3 is accepted as a stored index: "2" gives 2, while "" or "12"
    // fall back to SplitRuleSearch::All.
    const int index = stored.size() == 1 && stored[0] >= '0' && stored[0] <= '3' ? stored[0] - '0'
                                                                                 : static_cast<int>(SplitRuleSearch::All);
    // Signals are blocked so that restoring the index does not write it back to the configuration.
    cbbSearchKind->blockSignals(true);
    cbbSearchKind->setCurrentIndex(index);
    cbbSearchKind->blockSignals(false);
    // The column layout is loaded before the first rows.
    m_list->LoadLayout();
    // The list opens whole; the stored kind applies to the next search.
    m_list->LoadRows(SplitRuleStore::ListSql(SplitRuleSearch::All, std::string()));
}

void TFrm_SplitRule::Search()
{
    const auto kind = static_cast<SplitRuleSearch>(cbbSearchKind->currentIndex());
    // The keyword is trimmed; an empty one is passed on as it is.
    m_list->LoadRows(SplitRuleStore::ListSql(kind, edtKeyword->text().trimmed().toStdString()));
}

void TFrm_SplitRule::btnSearchClick()
{
    try {
        Search();
    } catch (const std::exception &error) {
        // A search failure is shown as information and focus returns to the keyword, unlike the
        // warning from Guarded.
        ShowMessage(error.what(), "提示", MessageIcon::Information, this);
        edtKeyword->setFocus();
    }
}

std::vector<long long> TFrm_SplitRule::ChosenRules() const
{
    std::vector<long long> ids;
    // Checked rows win; the selected row is used only when none is checked. std::stoll throws on a
    // key that is not a number, and Guarded reports that.
    for (int row = 0; row < m_list->RowCount(); ++row)
        if (m_list->IsChecked(row))
            ids.push_back(std::stoll(m_list->KeyOf(row)));
    if (ids.empty() && m_list->SelectedRow() >= 0)
        ids.push_back(std::stoll(m_list->KeyOf(m_list->SelectedRow())));
    return ids;
}

void TFrm_SplitRule::btnNewClick()
{
    Guarded([this] {
        TFrm_SplitRuleSet editor(this, 0);
        ActiveInteraction().RunModal(editor);
        // SavedID stays 0 when the editor is cancelled, so the list is searched again only after a
        // save.
        if (editor.SavedID() != 0)
            Search();
    });
}

void TFrm_SplitRule::btnEditClick()
{
    Guarded([this] {
        const std::vector<long long> ids = ChosenRules();
        if (ids.empty()) {
            ShowMessage("请选中要修改的拆分策略再进行操作！", "提示", MessageIcon::Information, this);
            return;
        }
        // Exactly one rule can be edited at a time.
        if (ids.size() > 1) {
            ShowMessage("暂不支持批量修改！", "提示", MessageIcon::Information, this);
            return;
        }
        TFrm_SplitRuleSet editor(this, ids.front());
        ActiveInteraction().RunModal(editor);
        if (editor.SavedID() != 0)
            Search();
    });
}

void TFrm_SplitRule::btnDeleteClick()
{
    Guarded([this] {
        const std::vector<long long> ids = ChosenRules();
        // With nothing chosen it returns silently, without a message.
        if (ids.empty())
            return;
        // The question lists the rules' names, fetched from the store for the chosen ids.
        if (!AskQuestion("确定要删除拆分策略：【" + SplitRuleStore::Names(ids) + "】？", "请确认", this))
            return;
        SplitRuleStore::Delete(ids);
        Search();
    });
}

namespace {

// Registers the form under its class name; each request builds a new window that frees itself when
// closed.
const MenuFormRegistrar kRegistrar("TFrm_SplitRule", [](const MenuFormRequest &request) -> QWidget * {
    auto *form = new TFrm_SplitRule(request.owner);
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
