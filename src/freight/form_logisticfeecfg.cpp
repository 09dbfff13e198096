/*
 * Builds and drives the freight fee window: a template tree, the domestic and foreign area lists
 * of the current template, and the fee, supplementary-rule and log lists of the current area.
 * Selection flows down the chain: picking a template runs LoadAreas, which requeries both area
 * lists and then LoadRules, which requeries the three rule lists for the current area of the shown
 * area tab. Every editor is a modal dialog run through ActiveInteraction, and an accepted dialog
 * reloads only the level it changed (templates, areas or rules). Handlers are wrapped in Guarded
 * so an error raised while loading or saving is shown instead of escaping the slot.
 */
#include "freight/form_logisticfeecfg.h"

#include "data/dataroutines.h"
#include "freight/feeareastore.h"
#include "freight/feeexport.h"
#include "freight/feelogquery.h"
#include "freight/feetemplatestore.h"
#include "freight/form_logisticfeecfgareabatchadd.h"
#include "freight/form_logisticfeecfgareaedit.h"
#include "freight/form_logisticfeecfgedit.h"
#include "freight/form_logisticfeelog.h"
#include "freight/form_logisticfeetimeedit.h"
#include "freight/form_logisticfeewarehouseedit.h"
#include "freight/freightformkit.h"
#include "freight/freightuploadimporttools.h"
#include "listview/framelistview.h"
#include "listview/layoutcolumn.h"
#include "orva/dataset.h"
#include "session/formregistry.h"
#include "ui/interaction.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace orva {

using namespace freightkit;

namespace {

// The form is held in a unique_ptr until FormShow returns, so if loading the templates raises, the
// half-built form is deleted; after release, ownership passes to Qt and WA_DeleteOnClose frees it
// when the window closes.
const MenuFormRegistrar kRegistrar("TForm_LogisticFeeCfg", [](const MenuFormRequest &request) -> QWidget * {
    auto form = std::make_unique<TForm_LogisticFeeCfg>(request.owner);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->FormShow();
    return form.release();
});

// Converts list keys to ids, skipping empty keys; std::stoll throws on text that is not a number,
// so keys are expected to be numeric ids.
std::vector<long long> Keys(const std::vector<std::string> &texts)
{
    std::vector<long long> ids;
    for (const auto &text : texts)
        if (!text.empty())
            ids.push_back(std::stoll(text));
    return ids;
}

// Builds a display column such as "<begin>< 重量 <=<end>", each bound formatted by FeeNumberSql,
// matching the left-open, right-closed weight ranges the editors use.
std::string RangeSql(const char *begin, const char *end)
{
    return "CONCAT(" + FeeNumberSql(begin) + ",'< 重量 <='," + FeeNumberSql(end) + ") AS WeightRange";
}

// Rules without a begin time are shown as "长期有效"; otherwise the column reads "<begin> 至 <end>".
constexpr const char *kPeriodSql = "IF(begintime IS NULL,'长期有效',CONCAT(begintime,' 至 ',endtime)) AS TimeRange";

} // namespace

TForm_LogisticFeeCfg::TForm_LogisticFeeCfg(QWidget *owner) : QWidget(owner)
{
    setObjectName("TForm_LogisticFeeCfg");
    setWindowTitle(U("物流资费"));
    resize(1200, 700);

    // Tool buttons over the rule tabs.
    auto *tools = new QHBoxLayout;
    QPushButton *btnNew = AddButton(this, "btnNew", "新建");
    QPushButton *btnEdit = AddButton(this, "btnEdit", "修改");
    QPushButton *btnDelete = AddButton(this, "btnDelete", "删除");
    QPushButton *btnBatch = AddButton(this, "btnBatch", "批量");
    QPushButton *btnExport = AddButton(this, "btnExport", "导出");
    for (QPushButton *button : {btnNew, btnEdit, btnDelete, btnBatch, btnExport})
        tools->addWidget(button);
    // The import tools get three callbacks: the current template id and foreign flag are read at
    // import time, not now, and the area lists are reloaded after an import.
    AddFreightUploadImportTools(this, tools, {[this] { return CurrentTemplateID(); }, [this] { return ForeignTab(); },
                                              [this] { LoadAreas(); }});
    tools->addStretch();
    connect(btnNew, &QPushButton::clicked, this, &TForm_LogisticFeeCfg::btnNewClick);
    connect(btnEdit, &QPushButton::clicked, this, &TForm_LogisticFeeCfg::btnEditClick);
    connect(btnDelete, &QPushButton::clicked, this, &TForm_LogisticFeeCfg::btnDeleteClick);

    // The batch menu is split by a separator into fee actions and supplementary-rule actions; each
    // action is bound to its slot through AddAction.
    auto *batch = new QMenu(btnBatch);
    batch->setObjectName("pmBatch");
    AddAction(batch, "actBatchNewFee", "新建物流资费", &TForm_LogisticFeeCfg::actBatchNewFeeClick);
    AddAction(batch, "actBatchModifyFee", "修改物流资费", &TForm_LogisticFeeCfg::actBatchModifyFeeClick);
    AddAction(batch, "actBatchFeeTime", "修改物流资费生效时间", &TForm_LogisticFeeCfg::actBatchFeeTimeClick);
    AddAction(batch, "actBatchDeleteFee", "删除物流资费", &TForm_LogisticFeeCfg::actBatchDeleteFeeClick);
    batch->addSeparator();
    AddAction(batch, "actBatchNewExtra", "新建补充策略", &TForm_LogisticFeeCfg::actBatchNewExtraClick);
    AddAction(batch, "actBatchModifyExtra", "修改补充策略", &TForm_LogisticFeeCfg::actBatchModifyExtraClick);
    AddAction(batch, "actBatchExtraTime", "修改补充策略生效时间", &TForm_LogisticFeeCfg::actBatchExtraTimeClick);
    AddAction(batch, "actBatchDeleteExtra", "删除补充策略", &TForm_LogisticFeeCfg::actBatchDeleteExtraClick);
    btnBatch->setMenu(batch);

    auto *exports = new QMenu(btnExport);
    exports->setObjectName("pmExport");
    const std::pair<const char *, const char *> exportEntries[] = {{"actExport", "导出"},
                                                                   {"actExportWithExtra", "导出包含补充策略"},
                                                                   {"actExportExtraArea", "导出（当前区域）"},
                                                                   {"actExportExtraAll", "导出（所有区域）"}};
    const FeeExportKind exportKinds[] = {FeeExportKind::Fees, FeeExportKind::FeesWithExtra,
                                         FeeExportKind::ExtraCurrentArea, FeeExportKind::ExtraAllAreas};
    // The loop pairs exportEntries[i] with exportKinds[i], so both arrays must keep the same order
    // and four entries each.
    for (int i = 0; i < 4; ++i) {
        QAction *action = exports->addAction(U(exportEntries[i].second));
        action->setObjectName(exportEntries[i].first);
        const FeeExportKind kind = exportKinds[i];
        connect(action, &QAction::triggered, this, [this, kind] { Export(kind); });
    }
    btnExport->setMenu(exports);

    // Left: templates over their areas.
    m_templates = new QTreeWidget(this);
    m_templates->setObjectName("tvTemplate");
    m_templates->setHeaderLabels({U("模板")});
    m_templates->setRootIsDecorated(false);
    m_templates->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *templateMenu = new QMenu(m_templates);
    AddAction(templateMenu, "actNewTemplate", "新建模板", &TForm_LogisticFeeCfg::actNewTemplateClick);
    AddAction(templateMenu, "actEditTemplate", "修改模板", &TForm_LogisticFeeCfg::actEditTemplateClick);
    AddAction(templateMenu, "actDeleteTemplate", "删除模板", &TForm_LogisticFeeCfg::actDeleteTemplateClick);
    AddAction(templateMenu, "actTemplateLog", "操作日志", &TForm_LogisticFeeCfg::actTemplateLogClick);
    m_templates->addActions(templateMenu->actions());
    // Changing template reloads its areas; a double click opens the template editor for the
    // current item.
    connect(m_templates, &QTreeWidget::currentItemChanged, this, [this] { Guarded(this, [this] { LoadAreas(); }); });
    connect(m_templates, &QTreeWidget::itemDoubleClicked, this, [this] { actEditTemplateClick(); });

    m_areaTabs = new QTabWidget(this);
    m_areaTabs->setObjectName("pcArea");
    m_domestic = MakeList("fraDomestic", true);
    m_domestic->SetColumns({LayoutColumn("Province", "州省", 90), LayoutColumn("byName", "市县", 160)});
    m_foreign = MakeList("fraForeign", true);
    m_foreign->SetColumns({LayoutColumn("Country", "国家", 200)});
    m_areaTabs->addTab(m_domestic, U("国内"));
    m_areaTabs->addTab(m_foreign, U("国外"));
    // Each area list gets its own action names (suffix Domestic or Foreign) but the same slots,
    // which act on whichever tab is shown through AreaList().
    for (TFrameListView *areas : {m_domestic, m_foreign}) {
        QMenu *menu = areas->PopupMenu();
        menu->addSeparator();
        const std::string prefix = areas == m_domestic ? "Domestic" : "Foreign";
        AddAction(menu, ("actNewArea" + prefix).c_str(), "新建区域", &TForm_LogisticFeeCfg::actNewAreaClick);
        AddAction(menu, ("actEditArea" + prefix).c_str(), "修改区域", &TForm_LogisticFeeCfg::actEditAreaClick);
        AddAction(menu, ("actDeleteArea" + prefix).c_str(), "删除区域", &TForm_LogisticFeeCfg::actDeleteAreaClick);
        AddAction(menu, ("actAreaLog" + prefix).c_str(), "操作日志", &TForm_LogisticFeeCfg::actAreaLogClick);
        connect(areas->DataListView()->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this] { Guarded(this, [this] { LoadRules(); }); });
    }
    // Switching between domestic and foreign changes which list CurrentAreaID reads, so the rules
    // are reloaded.
    connect(m_areaTabs, &QTabWidget::currentChanged, this, [this] { Guarded(this, [this] { LoadRules(); }); });

    // Right: the rules of the current area.
    m_ruleTabs = new QTabWidget(this);
    m_ruleTabs->setObjectName("pcRule");
    m_fees = MakeList("fraFee", true);
    m_fees->SetColumns({LayoutColumn("RecID", "策略编号", 70), LayoutColumn("LogisticName", "物流公司", 110),
                        LayoutColumn("WeightRange", "重量区间", 150), LayoutColumn("Weight1", "首重", 60),
                        LayoutColumn("Fee", "首重资费", 70), LayoutColumn("Weight2", "续重", 60),
                        LayoutColumn("Fee2", "续重邮资", 70), LayoutColumn("TimeRange", "生效时间", 260)});
    m_extras = MakeList("fraExtra", true);
    m_extras->SetColumns({LayoutColumn("RecID", "策略编号", 70), LayoutColumn("LogisticName", "物流公司", 110),
                          LayoutColumn("WeightRange", "重量区间", 150), LayoutColumn("Fee", "邮资", 70),
                          LayoutColumn("TimeRange", "生效时间", 260)});
    m_log = MakeList("fraAreaLog", false);
    m_log->SetColumns({LayoutColumn("LogTime", "时间", 150), LayoutColumn("Operator", "操作员", 90),
                       LayoutColumn("LogDetail", "事件", 520)});
    m_ruleTabs->addTab(m_fees, U("资费"));
    m_ruleTabs->addTab(m_extras, U("补充策略"));
    m_ruleTabs->addTab(m_log, U("日志"));

    auto *left = new QSplitter(Qt::Vertical, this);
    left->addWidget(m_templates);
    left->addWidget(m_areaTabs);
    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addLayout(tools);
    rightLayout->addWidget(m_ruleTabs, 1);
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName("splMain");
    split->addWidget(left);
    split->addWidget(right);
    // The right pane takes the larger share of extra width as the window grows.
    split->setStretchFactor(1, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(split);
}

QAction *TForm_LogisticFeeCfg::AddAction(QMenu *menu, const char *name, const char *caption,
                                         void (TForm_LogisticFeeCfg::*slot)())
{
    QAction *action = menu->addAction(U(caption));
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

// The two area lists are keyed by AreaID, every other list by RecID, so SelectedKey and
// CheckedKeys return area ids or rule ids accordingly.
TFrameListView *TForm_LogisticFeeCfg::MakeList(const char *name, bool checkBoxes)
{
    auto *list = new TFrameListView(this);
    list->setObjectName(name);
    list->SetKeyField(name == std::string("fraDomestic") || name == std::string("fraForeign") ? "AreaID" : "RecID");
    list->SetCheckBoxes(checkBoxes);
    list->SetColumnSort(false);
    list->SetPageSize(1000);
    return list;
}

void TForm_LogisticFeeCfg::FormShow()
{
    LoadTemplates();
}

void TForm_LogisticFeeCfg::LoadTemplates(long long keepId)
{
    // Signals are blocked while the tree is refilled so each inserted or selected item does not
    // trigger LoadAreas; the single LoadAreas call at the end does that once.
    const QSignalBlocker blocker(m_templates);
    m_templates->clear();
    QueryGuard query = OpenSQL("select LogFTmplID,TemplateName from g_cfg_logisticfeeTemplate order by orderpos,LogFTmplID");
    Dataset &data = query.dataset();
    QTreeWidgetItem *current = nullptr;
    for (data.First(); !data.Eof(); data.Next()) {
        auto *item = new QTreeWidgetItem(m_templates, {U(data.FieldByName("TemplateName").AsString())});
        const long long id = data.FieldByName("LogFTmplID").AsInteger();
        item->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(id));
        // The first row is selected unless a row with keepId appears later; with the default
        // keepId of 0 the first template stays current. With no rows, current stays null and the
        // template id reads as 0.
        if (!current || id == keepId)
            current = item;
    }
    m_templates->setCurrentItem(current);
    LoadAreas();
}

long long TForm_LogisticFeeCfg::CurrentTemplateID() const
{
    const QTreeWidgetItem *item = m_templates->currentItem();
    return item ? item->data(0, Qt::UserRole).toLongLong() : 0;
}

bool TForm_LogisticFeeCfg::ForeignTab() const
{
    // Index 1 is the "国外" tab; any other index counts as domestic.
    return m_areaTabs->currentIndex() == 1;
}

TFrameListView &TForm_LogisticFeeCfg::AreaList() const
{
    return ForeignTab() ? *m_foreign : *m_domestic;
}

long long TForm_LogisticFeeCfg::CurrentAreaID() const
{
    // Returns 0 when no row of the shown area list is selected, which the handlers treat as "no
    // area".
    const std::string key = AreaList().SelectedKey();
    return key.empty() ? 0 : std::stoll(key);
}

std::vector<long long> TForm_LogisticFeeCfg::SelectedAreaIDs() const
{
    // Checked rows take priority; only when none are checked does the selected row count, giving
    // at most one id in that case and none when nothing is selected.
    std::vector<long long> ids = Keys(AreaList().CheckedKeys());
    if (ids.empty() && CurrentAreaID() > 0)
        ids.push_back(CurrentAreaID());
    return ids;
}

void TForm_LogisticFeeCfg::LoadAreas()
{
    // With no current template the id is 0 and both lists are filled from that id. Domestic and
    // foreign areas are told apart only by whether Country is empty.
    const std::string t = std::to_string(CurrentTemplateID());
    m_domestic->SetBaseSql("select AreaID,Province,byName from G_Cfg_LogisticFeeArea where LogFTmplID = " + t +
                           " and Country = '' order by Province,AreaID");
    m_foreign->SetBaseSql("select AreaID,Country from G_Cfg_LogisticFeeArea where LogFTmplID = " + t +
                          " and Country <> '' order by Country,AreaID");
    m_domestic->Query();
    m_foreign->Query();
    // Selecting the first row of each list may already trigger LoadRules through currentChanged;
    // the explicit call below still covers empty lists and a current index that did not change.
    for (TFrameListView *areas : {m_domestic, m_foreign})
        if (areas->RowCount() > 0)
            areas->DataListView()->setCurrentIndex(areas->Model()->index(0, 0));
    LoadRules();
}

void TForm_LogisticFeeCfg::LoadRules()
{
    // With no area selected the id is 0, and the three lists are queried with that id.
    const std::string area = std::to_string(CurrentAreaID());
    m_fees->SetBaseSql("select RecID,LogisticName," + RangeSql("BeginWeight", "EndWeight") + "," +
                       FeeNumberSql("Weight1") + " AS Weight1," + FeeNumberSql("Fee") + " AS Fee," +
                       FeeNumberSql("Weight2") + " AS Weight2," + FeeNumberSql("Fee2") + " AS Fee2," + kPeriodSql +
                       " from V_LogisticFeeCfg where AreaID = " + area + " order by LogisticID,BeginWeight,RecID");
    // Supplementary rules use Weight1 and Weight2 as their weight range, whereas fee rules use
    // BeginWeight and EndWeight.
    m_extras->SetBaseSql("select RecID,LogisticName," + RangeSql("Weight1", "Weight2") + "," + FeeNumberSql("Fee") +
                         " AS Fee," + kPeriodSql + " from v_logisticfeeextracfg where AreaID = " + area +
                         " order by LogisticID,Weight1,RecID");
    m_log->SetBaseSql(FeeAreaLogSql(CurrentAreaID()));
    m_fees->Query();
    m_extras->Query();
    m_log->Query();
}

FeeRuleKind TForm_LogisticFeeCfg::CurrentKind() const
{
    // Only the second rule tab means supplementary rules; the log tab counts as fees, so New, Edit
    // and Delete there work on fee rules.
    return m_ruleTabs->currentIndex() == 1 ? FeeRuleKind::Extra : FeeRuleKind::Fee;
}

bool TForm_LogisticFeeCfg::RunDialog(QDialog &dialog)
{
    return ActiveInteraction().RunModal(dialog) == QDialog::Accepted;
}

// ---- templates ----

void TForm_LogisticFeeCfg::actNewTemplateClick()
{
    Guarded(this, [this] {
        // An id of 0 opens the editor for a new template; after saving, the tree is reloaded with
        // the saved template made current.
        TForm_LogisticFeeWareHouseEdit editor(this, 0);
        if (RunDialog(editor))
            LoadTemplates(editor.SavedID());
    });
}

void TForm_LogisticFeeCfg::actEditTemplateClick()
{
    Guarded(this, [this] {
        if (CurrentTemplateID() <= 0)
            return;
        TForm_LogisticFeeWareHouseEdit editor(this, CurrentTemplateID());
        if (RunDialog(editor))
            LoadTemplates(editor.SavedID());
    });
}

void TForm_LogisticFeeCfg::actDeleteTemplateClick()
{
    Guarded(this, [this] {
        const long long id = CurrentTemplateID();
        if (id <= 0)
            return;
        // The default template is recognised by its stored name, and its deletion is refused
        // before the user is asked.
        const auto stored = FeeTemplateStore::Read(id);
        if (stored && stored->name == kDefaultFeeTemplateName)
            return ShowProblem(this, {"所选模板为默认模板，不能删除！", "tvTemplate"});
        if (!AskQuestion("确定要删除所选模板及其全部区域和资费吗？", "请确认", this))
            return;
        if (auto problem = FeeTemplateStore::Delete(id))
            return ShowProblem(this, *problem);
        // No keepId is passed, so the first remaining template becomes current.
        LoadTemplates();
    });
}

void TForm_LogisticFeeCfg::actTemplateLogClick()
{
    Guarded(this, [this] {
        TForm_LogisticFeeLog log(this);
        RunDialog(log);
    });
}

// ---- areas ----

void TForm_LogisticFeeCfg::actNewAreaClick()
{
    Guarded(this, [this] {
        if (CurrentTemplateID() <= 0)
            return;
        TForm_LogisticFeeCfgAreaEdit editor(this, CurrentTemplateID(), 0, ForeignTab());
        if (RunDialog(editor))
            LoadAreas();
    });
}

void TForm_LogisticFeeCfg::actEditAreaClick()
{
    Guarded(this, [this] {
        if (CurrentAreaID() <= 0)
            return ShowProblem(this, {"请选择区域!", ""});
        TForm_LogisticFeeCfgAreaEdit editor(this, CurrentTemplateID(), CurrentAreaID(), ForeignTab());
        if (RunDialog(editor))
            LoadAreas();
    });
}

void TForm_LogisticFeeCfg::actDeleteAreaClick()
{
    Guarded(this, [this] {
        if (CurrentAreaID() <= 0)
            return ShowProblem(this, {"请选择区域!", ""});
        if (!AskQuestion("确定要删除所选区域及其资费和补充策略吗？", "请确认", this))
            return;
        // The stored area is deleted and the areas are requeried; the user was warned that its
        // fees and supplementary rules go with it.
        FeeAreaStore::Delete(CurrentAreaID());
        LoadAreas();
    });
}

void TForm_LogisticFeeCfg::actAreaLogClick()
{
    // Only switches to the log tab, which LoadRules already filled for the current area.
    m_ruleTabs->setCurrentWidget(m_log);
}

// ---- rules ----

void TForm_LogisticFeeCfg::btnNewClick()
{
    // On the supplementary tab New behaves like the batch "新建补充策略" action; on the fee and log tabs
    // it opens the fee editor for the checked areas, or the current one.
    if (CurrentKind() == FeeRuleKind::Extra)
        actBatchNewExtraClick();
    else
        Guarded(this, [this] {
            if (SelectedAreaIDs().empty())
                return ShowProblem(this, {"请选择区域!", ""});
            TForm_LogisticFeeCfgEdit editor(this, FeeEditMode::New, FeeRuleKind::Fee, SelectedAreaIDs());
            if (RunDialog(editor))
                LoadRules();
        });
}

void TForm_LogisticFeeCfg::btnEditClick()
{
    Guarded(this, [this] {
        const FeeRuleKind kind = CurrentKind();
        TFrameListView &list = kind == FeeRuleKind::Fee ? *m_fees : *m_extras;
        // Edit works on the row under the cursor, not on checked rows, and passes only the current
        // area.
        const std::string key = list.SelectedKey();
        if (key.empty())
            return ShowProblem(this, {"请选择要修改的条目！", ""});
        TForm_LogisticFeeCfgEdit editor(this, FeeEditMode::Edit, kind, {CurrentAreaID()}, std::stoll(key));
        if (RunDialog(editor))
            LoadRules();
    });
}

void TForm_LogisticFeeCfg::btnDeleteClick()
{
    Guarded(this, [this] {
        const FeeRuleKind kind = CurrentKind();
        TFrameListView &list = kind == FeeRuleKind::Fee ? *m_fees : *m_extras;
        // Delete works on checked rows only, and still requires a current area before asking for
        // confirmation.
        std::vector<long long> ids = Keys(list.CheckedKeys());
        if (ids.empty())
            return ShowProblem(this, {"请选择要删除的条目！", ""});
        if (CurrentAreaID() <= 0)
            return ShowProblem(this, {kind == FeeRuleKind::Fee ? "请选择要删除资费策略所属的地域！"
                                                               : "请选择要删除补充策略所属的地域！",
                                      ""});
        if (!AskQuestion("确定要删除选中的条目吗？", "请确认", this))
            return;
        FeeRuleStore::Delete(kind, ids);
        LoadRules();
    });
}

void TForm_LogisticFeeCfg::actBatchNewFeeClick()
{
    Guarded(this, [this] {
        if (CurrentTemplateID() <= 0)
            return;
        // This editor creates new areas together with their rules, so the area lists, not just the
        // rules, are reloaded.
        TForm_LogisticFeeCfgAreaBatchAdd editor(this, CurrentTemplateID(), ForeignTab());
        if (RunDialog(editor))
            LoadAreas();
    });
}

namespace {

// RunBatch and RunTimeEdit use only public members of the form, so they call ActiveInteraction
// directly instead of the private RunDialog; both apply to the checked areas, or the current one
// when none are checked.
void RunBatch(TForm_LogisticFeeCfg &form, FeeEditMode mode, FeeRuleKind kind)
{
    Guarded(&form, [&form, mode, kind] {
        const auto areas = form.SelectedAreaIDs();
        if (areas.empty())
            return ShowProblem(&form, {"请选择区域!", ""});
        TForm_LogisticFeeCfgEdit editor(&form, mode, kind, areas);
        if (ActiveInteraction().RunModal(editor) == QDialog::Accepted)
            form.LoadRules();
    });
}

void RunTimeEdit(TForm_LogisticFeeCfg &form, FeeRuleKind kind)
{
    Guarded(&form, [&form, kind] {
        const auto areas = form.SelectedAreaIDs();
        if (areas.empty())
            return ShowProblem(&form, {"请选择区域!", ""});
        TForm_LogisticFeeTimeEdit editor(&form, kind, areas);
        if (ActiveInteraction().RunModal(editor) == QDialog::Accepted)
            form.LoadRules();
    });
}

} // namespace

void TForm_LogisticFeeCfg::actBatchModifyFeeClick() { RunBatch(*this, FeeEditMode::BatchModify, FeeRuleKind::Fee); }
void TForm_LogisticFeeCfg::actBatchFeeTimeClick() { RunTimeEdit(*this, FeeRuleKind::Fee); }
void TForm_LogisticFeeCfg::actBatchDeleteFeeClick() { RunBatch(*this, FeeEditMode::BatchDelete, FeeRuleKind::Fee); }
void TForm_LogisticFeeCfg::actBatchNewExtraClick() { RunBatch(*this, FeeEditMode::New, FeeRuleKind::Extra); }
void TForm_LogisticFeeCfg::actBatchModifyExtraClick() { RunBatch(*this, FeeEditMode::BatchModify, FeeRuleKind::Extra); }
void TForm_LogisticFeeCfg::actBatchExtraTimeClick() { RunTimeEdit(*this, FeeRuleKind::Extra); }
void TForm_LogisticFeeCfg::actBatchDeleteExtraClick() { RunBatch(*this, FeeEditMode::BatchDelete, FeeRuleKind::Extra); }

void TForm_LogisticFeeCfg::Export(FeeExportKind kind)
{
    Guarded(this, [this, kind] {
        // Only the current-area export needs an area; the other kinds still receive the current
        // area id, which may be 0.
        if (kind == FeeExportKind::ExtraCurrentArea && CurrentAreaID() <= 0)
            return ShowProblem(this, {"请选择区域!", ""});
        RunFeeExport(this, FeeExportPlanFor(kind, CurrentTemplateID(), ForeignTab(), CurrentAreaID()));
    });
}

} // namespace orva
