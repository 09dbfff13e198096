/*
 * Lists the insured-value rules in a single-selection view with tickable rows, and opens the rule
 * editor for new and changed rules. The shared list view owns the columns, rows and ticks.
 * OnCellText replaces three columns with texts the rule store builds from each row, and a status
 * line counts the ticks against the selected row. Every button action runs inside Guarded, so a
 * failing query or editor shows a warning instead of escaping the slot. After an accepted edit or
 * a delete, LoadRules queries again and reselects the saved rule, else the first row.
 */
#include "logistics/form_insurevalue.h"

#include "data/dataroutines.h"
#include "listview/commonlistview.h"
#include "listview/commonlistviewmodel.h"
#include "listview/layoutcolumn.h"
#include "logistics/form_insurevalueedit.h"
#include "logistics/insurevaluestore.h"
#include "logistics/logisticrulestore.h"
#include "orva/dataset.h"
#include "session/formregistry.h"
#include "ui/interaction.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <exception>

namespace orva {

namespace {

// Literal captions are read as UTF-8.
QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// The button's parent is the form, so it is deleted with the form; its object name is set from
// name.
QPushButton *Button(QWidget *owner, QHBoxLayout *row, const char *name, const char *caption)
{
    auto *button = new QPushButton(U(caption), owner);
    button->setObjectName(name);
    row->addWidget(button);
    return button;
}

// Registered under the form name so the menu can open it. The form deletes itself when closed, and
// it loads its rows before being returned. If FormShow throws, the unique_ptr frees the form.
const MenuFormRegistrar kRegistrar("TfrmInsureValue", [](const MenuFormRequest &request) -> QWidget * {
    auto form = std::make_unique<TfrmInsureValue>(request.owner);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->FormShow();
    return form.release();
});

} // namespace

TfrmInsureValue::TfrmInsureValue(QWidget *owner) : QDialog(owner)
{
    setObjectName("TfrmInsureValue");
    setWindowTitle(U("保价策略"));
    resize(1000, 600);

    auto *tools = new QHBoxLayout;
    m_searchType = new QComboBox(this);
    m_searchType->setObjectName("cbbSearchType");
    m_searchType->addItems({U("模糊查询"), U("显示全部")});
    tools->addWidget(m_searchType);
    m_search = new QLineEdit(this);
    m_search->setObjectName("edtSearch");
    tools->addWidget(m_search, 1);
    QPushButton *search = Button(this, tools, "btnSearch", "查询");
    QPushButton *add = Button(this, tools, "btnNew", "新建");
    QPushButton *edit = Button(this, tools, "btnEdit", "修改");
    QPushButton *remove = Button(this, tools, "btnDelete", "删除");
    QPushButton *setting = Button(this, tools, "btnSetting", "设置");

    m_view = new QTreeView(this);
    m_view->setObjectName("lvRules");
    m_view->setRootIsDecorated(false);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_status = new QLabel(this);
    m_status->setObjectName("lblStatus");

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_status);

    // The list view works on m_view, so the tree view must be created first.
    m_list = std::make_unique<TCommonListView>(m_view, "保价策略");
    m_list->SetColumns({LayoutColumn(kMarkField, "选择", 40), LayoutColumn("RecID", "编号", 60),
                        LayoutColumn("RuleName", "策略名称", 140),
                        LayoutColumn("RuleCondition", "策略条件", 360), LayoutColumn("InsureText", "声明价值", 120),
                        LayoutColumn("ActiveStepText", "生效时机", 120), LayoutColumn("RuleRemark", "备注", 140),
                        LayoutColumn("BlockUp", "停用", 40), LayoutColumn("Pri", "优先级", 60)});
    // RecID is the key field, so KeyOf and CheckedKeys give rule ids as text.
    m_list->SetKeyField("RecID");
    m_list->ExportInfo().exportName = "保价策略";
    // Three columns are not shown as stored. The condition and declared-value texts are rebuilt
    // from the whole row, and the timing text from RuleActiveStep. Every other field keeps its own
    // text.
    m_list->OnCellText = [](const std::string &field, const std::string &text, Dataset &row) -> std::string {
        if (field == "RuleCondition")
            return InsureValueStore::ConditionText(InsureValueStore::FromRow(row));
        if (field == "InsureText")
            return InsureValueStore::ValueText(InsureValueStore::FromRow(row));
        if (field == "ActiveStepText")
            return InsureValueStore::StepText(static_cast<int>(row.FieldByName("RuleActiveStep").AsInteger()));
        return text;
    };
    m_list->OnSelectionChanged = [this] { UpdateStatus(); };
    // Data changes in the model, as well as selection changes, refresh the status line, so its
    // tick count stays current.
    connect(m_list->view()->model(), &QAbstractItemModel::dataChanged, this, [this] { UpdateStatus(); });

    connect(search, &QPushButton::clicked, this, &TfrmInsureValue::btnSearchClick);
    connect(m_search, &QLineEdit::returnPressed, this, &TfrmInsureValue::btnSearchClick);
    connect(add, &QPushButton::clicked, this, &TfrmInsureValue::btnNewClick);
    connect(edit, &QPushButton::clicked, this, &TfrmInsureValue::btnEditClick);
    connect(remove, &QPushButton::clicked, this, &TfrmInsureValue::btnDeleteClick);
    connect(setting, &QPushButton::clicked, this, &TfrmInsureValue::btnSettingClick);
    // Only a double-click on a listed row opens the editor, and the editor works on the current
    // rule's id.
    connect(m_view, &QTreeView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid() && index.row() < m_list->RowCount())
            RunEditor(CurrentID());
    });
}

// The list view is released in the body, before QDialog's destructor deletes the child widgets it
// works on.
TfrmInsureValue::~TfrmInsureValue()
{
    m_list.reset();
}

// Shows the text of any std::exception raised by the action as a warning over the form; other
// exception types pass through.
template <typename Action> void TfrmInsureValue::Guarded(Action action)
{
    try {
        action();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TfrmInsureValue::FormShow()
{
    // Index 1 is "显示全部", so the first load lists every rule. The saved layout is applied before
    // any rows arrive.
    m_searchType->setCurrentIndex(1);
    m_list->LoadLayout();
    LoadRules();
}

// keepId names the rule to reselect. When it is 0, or the id is no longer listed, the first row is
// selected instead, and an empty list selects nothing. For example, keepId 7 missing from a search
// result selects row 0.
void TfrmInsureValue::LoadRules(long long keepId)
{
    // The first argument is true only when "模糊查询" is chosen.
    QueryGuard query = OpenSQL(InsureValueStore::ListQuery(m_searchType->currentIndex() == 0,
                                                           m_search->text().toStdString()));
    m_list->Clear();
    m_list->LoadRows(query.dataset());
    int row = keepId > 0 ? m_list->FindRow(std::to_string(keepId)) : -1;
    if (row < 0 && m_list->RowCount() > 0)
        row = 0;
    if (row >= 0)
        m_view->setCurrentIndex(m_view->model()->index(row, 0));
    UpdateStatus();
}

std::string TfrmInsureValue::StatusText() const
{
    return m_status->text().toStdString();
}

void TfrmInsureValue::UpdateStatus()
{
    int checked = 0;
    for (int row = 0; row < m_list->RowCount(); ++row)
        checked += m_list->IsChecked(row) ? 1 : 0;
    // The selected row r shows as r+1, for example row 0 as 1, and the tick count covers every
    // loaded row.
    m_status->setText(QString::fromStdString("当前第：" + std::to_string(m_list->SelectedRow() + 1) + "条；已勾选："
                                             + std::to_string(checked) + "条"));
}

long long TfrmInsureValue::CurrentID() const
{
    const int row = m_list->SelectedRow();
    // No selected row gives 0, which callers read as no rule. Otherwise the row's RecID key is
    // parsed as a number.
    return row < 0 ? 0 : std::stoll(m_list->KeyOf(row));
}

std::vector<long long> TfrmInsureValue::CheckedIDs() const
{
    return LogisticRuleStore::ParseIds(m_list->CheckedKeys());
}

void TfrmInsureValue::btnSearchClick()
{
    Guarded([this] { LoadRules(); });
}

void TfrmInsureValue::RunEditor(long long id)
{
    Guarded([this, id] {
        // The editor is modal and lives on the stack. Its constructor throws for an id whose rule
        // is gone, and Guarded reports that. When the editor is accepted, the list reloads and
        // selects the saved id, so a newly created rule comes up selected.
        Tfrm_InsureValueEdit editor(this, id);
        if (ActiveInteraction().RunModal(editor) == QDialog::Accepted)
            LoadRules(editor.SavedID());
    });
}

void TfrmInsureValue::btnNewClick()
{
    RunEditor(0);
}

void TfrmInsureValue::btnEditClick()
{
    Guarded([this] {
        std::vector<long long> ids = CheckedIDs();
        // Ticks take precedence over the selection. Two or more ticked rules are refused. A single
        // ticked rule is edited even if another row is selected, and with no ticks the current row
        // is used.
        if (ids.size() > 1) {
            ShowMessage("暂不支持批量修改！", "提示", MessageIcon::Information, this);
            return;
        }
        if (ids.empty() && CurrentID() > 0)
            ids.push_back(CurrentID());
        if (ids.empty()) {
            ShowMessage("请先选择策略再进行操作！", "提示", MessageIcon::Information, this);
            return;
        }
        RunEditor(ids.front());
    });
}

void TfrmInsureValue::btnDeleteClick()
{
    Guarded([this] {
        // Deletion takes every ticked rule, or the current one when none is ticked, and asks for
        // confirmation once for the whole set.
        std::vector<long long> ids = CheckedIDs();
        if (ids.empty() && CurrentID() > 0)
            ids.push_back(CurrentID());
        if (ids.empty()) {
            ShowMessage("请先选择策略再进行操作！", "提示", MessageIcon::Information, this);
            return;
        }
        if (!AskQuestion("确定要删除选中的策略吗？", "请确认", this))
            return;
        InsureValueStore::Delete(ids);
        // Reloading without keepId selects the first remaining row.
        LoadRules();
    });
}

void TfrmInsureValue::btnSettingClick()
{
    // Only a notice is shown; no settings screen opens.
    ShowMessage(kSettingsNotProvided, "提示", MessageIcon::Information, this);
}

} // namespace orva
