/*
 * Lists the supplementary matching rules, domestic or overseas by m_overSea, above a log panel
 * filtered to this variant's log type, '5' or '6'. LoadRules rebuilds the list from SndRuleStore
 * and reloads the log. New, edit, delete and import call it after a change, each running through
 * Guarded so an OrvaError becomes a message. Edit works on the current row and delete on the
 * ticked rows. Export writes the visible rows and adds its own log row.
 */
#include "sndmap/frm_sndmapsndrule.h"

#include "sndmap/form_sndmapaddothercase.h"
#include "sndmap/sndmaplogpanel.h"
#include "sndmap/sndmapworkbookwriter.h"
#include "sndmap/sndrulestore.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "import/form_selexcel.h"
#include "session/hostrecord.h"
#include "ui/interaction.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/session.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orva {

namespace {

// Passed to the Excel selection dialog as its ImportKind.
constexpr int kSendRuleImportKind = 29;

// Sorts numbers by value (编号, 优先级), texts by their characters.
class SndRuleItem final : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Columns 0 and 5 hold numbers and are compared as integers, so "9" sorts before "10"; a text
    // compare would put "10" first. Other columns use the default text comparison.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        // Falls back to column 0 when the item is not in a tree.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (column == 0 || column == 5)
            return text(column).toLongLong() < other.text(column).toLongLong();
        return QTreeWidgetItem::operator<(other);
    }
};

const std::string &Operator()
{
    return HostSession().operatorName;
}

} // namespace

Tfrm_SndMapSndRule::Tfrm_SndMapSndRule(QWidget *parent, bool overSea) : QWidget(parent), m_overSea(overSea)
{
    setObjectName(overSea ? QStringLiteral("frmSndRuleOverSea") : QStringLiteral("frmSndRule"));
    setWindowTitle(QStringLiteral("物流匹配补充策略"));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lvSndRule"));
    m_list->setRootIsDecorated(false);
    // Column 1 is captioned for the country or region overseas and for the address fragment
    // otherwise; the export repeats the same captions.
    m_list->setHeaderLabels({QStringLiteral("编号"), overSea ? QStringLiteral("国家/地区") : QStringLiteral("地址包含"),
                             QStringLiteral("改用物流"), QStringLiteral("对应投递区域"), QStringLiteral("备注"),
                             QStringLiteral("优先级")});
    m_list->setSortingEnabled(true);
    // The default order is by priority, ascending.
    m_list->sortByColumn(5, Qt::AscendingOrder);

    auto *all = new QCheckBox(QStringLiteral("全部选中"), this);
    all->setObjectName(QStringLiteral("chkAll"));
    auto *invert = new QPushButton(QStringLiteral("反选"), this);
    invert->setObjectName(QStringLiteral("btnInvert"));
    auto make = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    QPushButton *add = make("btnNew", QStringLiteral("新建"));
    QPushButton *edit = make("btnEdit", QStringLiteral("修改"));
    QPushButton *remove = make("btnDelete", QStringLiteral("删除"));
    QPushButton *exportButton = make("btnExport", QStringLiteral("导出"));
    exportButton->setToolTip(QStringLiteral("导出到Excel格式"));
    auto *more = new QToolButton(this);
    more->setObjectName(QStringLiteral("btnMore"));
    more->setText(QStringLiteral("更多"));
    more->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(more);
    QAction *import = menu->addAction(QStringLiteral("导入"));
    import->setObjectName(QStringLiteral("actSndRuleImport"));
    more->setMenu(menu);
    auto *bar = new QHBoxLayout;
    bar->addWidget(all);
    bar->addWidget(invert);
    bar->addStretch();
    for (QWidget *w : std::initializer_list<QWidget *>{add, edit, remove, exportButton, more})
        bar->addWidget(w);

    // The panel sees only log rows whose btype matches this variant, the same value the export
    // writes into its own log row.
    m_log = new SndMapLogPanel(this, std::string("btype = '") + (overSea ? "6" : "5") + "'", "SndMap_LogSearchType",
                               "SndMap_LogRowCount");
    auto *splitter = new QSplitter(Qt::Vertical, this);
    auto *top = new QWidget(splitter);
    auto *topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addLayout(bar);
    topLayout->addWidget(m_list);
    splitter->addWidget(top);
    splitter->addWidget(m_log);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter);

    // Ticks or unticks every row present now; rows added later by LoadRules start unticked.
    connect(all, &QCheckBox::toggled, this, [this](bool on) {
        for (int i = 0; i < m_list->topLevelItemCount(); ++i)
            m_list->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    });
    connect(invert, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = m_list->topLevelItem(i);
            // Flips each row; any state other than checked becomes checked.
            item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
    });
    connect(add, &QPushButton::clicked, this, [this] { Guarded([this] { btnNewClick(); }); });
    connect(edit, &QPushButton::clicked, this, [this] { Guarded([this] { btnEditClick(); }); });
    connect(remove, &QPushButton::clicked, this, [this] { Guarded([this] { btnDeleteClick(); }); });
    connect(exportButton, &QPushButton::clicked, this, [this] { Guarded([this] { btnExportClick(); }); });
    connect(import, &QAction::triggered, this, [this] { Guarded([this] { actImportClick(); }); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { Guarded([this] { btnEditClick(); }); });
}

// Only OrvaError is caught; other exceptions pass through.
template <typename Action> void Tfrm_SndMapSndRule::Guarded(Action action)
{
    try {
        action();
    } catch (const OrvaError &error) {
        ShowMessage(error.what(), "错误", MessageIcon::Error, this);
    }
}

void Tfrm_SndMapSndRule::LoadRules()
{
    // Sorting is off while filling so rows are not moved as each text is set; turning it back on
    // sorts once by the current column.
    m_list->setSortingEnabled(false);
    m_list->clear();
    for (const SndRuleRow &row : SndRuleStore::List(m_overSea)) {
        auto *item = new SndRuleItem(m_list);
        item->setText(0, QString::number(row.recId));
        item->setData(0, Qt::UserRole, QVariant::fromValue(row.recId));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        // An overseas row with an empty country name falls back to its address text.
        item->setText(1, QString::fromStdString(m_overSea && !row.countryName.empty() ? row.countryName : row.adr));
        item->setText(2, QString::fromStdString(row.company));
        item->setText(3, QString::fromStdString(row.logisticArea));
        item->setText(4, QString::fromStdString(row.remark));
        item->setText(5, QString::number(row.pri));
    }
    m_list->setSortingEnabled(true);
    m_log->Reload();
}

std::vector<long long> Tfrm_SndMapSndRule::TickedIDs() const
{
    std::vector<long long> ids;
    // Ids come from item data, not from the column text.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->checkState(0) == Qt::Checked)
            ids.push_back(m_list->topLevelItem(i)->data(0, Qt::UserRole).toLongLong());
    return ids;
}

void Tfrm_SndMapSndRule::EditRule(long long recId)
{
    SndRule rule;
    rule.overSea = m_overSea;
    // recId 0 means a new rule carrying only the variant flag; an id the store cannot find ends
    // quietly without opening the dialog.
    if (recId > 0) {
        const auto found = SndRuleStore::Find(recId);
        if (!found)
            return;
        rule = *found;
    }
    TForm_SndMapaddothercase form(this, rule);
    // The list is reloaded only when the dialog is accepted.
    if (ActiveInteraction().RunModal(form) == QDialog::Accepted)
        LoadRules();
}

void Tfrm_SndMapSndRule::btnNewClick()
{
    EditRule(0);
}

void Tfrm_SndMapSndRule::btnEditClick()
{
    // Edit uses the current row, not the ticks.
    QTreeWidgetItem *item = m_list->currentItem();
    if (!item) {
        ShowMessage("请选择需要修改的项目！", "提示", MessageIcon::Information, this);
        return;
    }
    EditRule(item->data(0, Qt::UserRole).toLongLong());
}

void Tfrm_SndMapSndRule::btnDeleteClick()
{
    const std::vector<long long> ids = TickedIDs();
    if (ids.empty()) {
        ShowMessage("请选择需要删除的项目！", "提示", MessageIcon::Information, this);
        return;
    }
    // The count in the question is the number of ticked rows.
    if (!AskQuestion("确定要删除选中的" + std::to_string(ids.size()) + "条策略吗？", "请确认", this))
        return;
    // Delete receives the variant and the operator name; the list and log are reloaded afterwards.
    SndRuleStore::Delete(ids, m_overSea, Operator());
    LoadRules();
}

void Tfrm_SndMapSndRule::btnExportClick()
{
    const std::string path = ActiveInteraction().SaveFileName(this, "导出", m_overSea ? "国际补充策略.xlsx" : "补充策略.xlsx",
                                                              "Excel 文件 (*.xlsx)");
    if (path.empty())
        return;
    SndMapSheet sheet{m_overSea ? "国际补充策略" : "补充策略",
                      {"编号", m_overSea ? "国家/地区" : "地址包含", "改用物流", "对应投递区域", "备注", "优先级"},
                      {}};
    // Rows are copied in their current sort order, all six columns as displayed.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        std::vector<std::string> row;
        for (int c = 0; c < 6; ++c)
            row.push_back(m_list->topLevelItem(i)->text(c).toStdString());
        sheet.rows.push_back(std::move(row));
    }
    WriteSndMapWorkbook(path, {sheet});
    // The export itself is logged under this variant's btype with template id 0 and the quoted
    // operator name, and the panel is reloaded so the new row shows.
    ExecSQL("insert into g_cfg_logisticrule_log(id,btype,logdetail,Operator,templateid,logtime) values(0,'" +
            std::string(m_overSea ? "6" : "5") + "','导出Excel'," + QuotedStr(Operator()) + ",0,Now())");
    m_log->Reload();
}

void Tfrm_SndMapSndRule::actImportClick()
{
    TForm_SelExcel dialog(this);
    dialog.ImportKind = kSendRuleImportKind;
    if (ActiveInteraction().RunModal(dialog) != QDialog::Accepted)
        return;
    std::string sheetName = dialog.SheetName;
    // The sheet is queried by the name exactly as the dialog gave it, and only then is a trailing
    // '$' removed: "Sheet1$" queries [Sheet1$] and Import receives "Sheet1".
    const Dataset sheet = dialog.Query("select * from [" + sheetName + "]");
    if (!sheetName.empty() && sheetName.back() == '$')
        sheetName.pop_back();
    const int count = SndRuleStore::Import(sheet, sheetName, m_overSea, Operator());
    LoadRules();
    // The reported count is the value Import returned.
    ShowMessage("导入成功！共导入" + std::to_string(count) + "条补充策略。", "提示", MessageIcon::Information, this);
}

} // namespace orva
