/*
 * A window for managing custom statistic items. A flat list of items sits on the left; on the
 * right are the selected item's SQL, a result grid and an error tab. Each list node keeps its item
 * id in kItemIdRole, and CurrentItemId reads it back, giving 0 when nothing is selected. Selecting
 * an item reloads its SQL and clears the results and m_runState. Run checks the SQL with
 * CheckStatisticSql, runs it read-only and records the text in m_runState, which Save consults
 * before storing. Every handler except Run goes through Guarded, so its exceptions become warning
 * messages.
 */
#include "staff/form_mystacfg_main.h"

#include "data/queryguard.h"
#include "data/sqlcheck.h"
#include "session/hostrecord.h"
#include "session/formregistry.h"
#include "session/rights.h"
#include "orva/dataservice.h"
#include "orva/error.h"
#include "staff/form_mystacfg_selright.h"
#include "staff/form_mystanameinput.h"
#include "staff/mystaresultmodel.h"
#include "staff/mystatext.h"
#include "ui/interaction.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace orva {

namespace {

// Item ids are stored in this role of column 0.
constexpr int kItemIdRole = Qt::UserRole;
// Default width of the result columns, applied again to every column after each run.
constexpr int kColumnWidth = 80;

QPushButton *MakeButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

TForm_MyStaCfg_main::TForm_MyStaCfg_main(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setObjectName("TForm_MyStaCfg_main");
    setWindowTitle(QStringLiteral("自定义统计配置"));
    resize(1000, 640);

    auto *layout = new QVBoxLayout(this);
    auto *commands = new QHBoxLayout;
    btnNew = MakeButton(this, "btnNew", QStringLiteral("新建项目"));
    btnRename = MakeButton(this, "btnRename", QStringLiteral("修改项目"));
    btnBlockUp = MakeButton(this, "btnBlockUp", QStringLiteral("禁用|启用项目"));
    btnBindRight = MakeButton(this, "btnBindRight", QStringLiteral("关联权限"));
    btnUnbindRight = MakeButton(this, "btnUnbindRight", QStringLiteral("解除关联权限"));
    btnDelete = MakeButton(this, "btnDelete", QStringLiteral("删除项目"));
    btnSaveCol = MakeButton(this, "btnSaveCol", QStringLiteral("保存列配置"));
    for (QPushButton *button : {btnNew, btnRename, btnBlockUp, btnBindRight, btnUnbindRight, btnDelete, btnSaveCol})
        commands->addWidget(button);
    commands->addStretch();
    layout->addLayout(commands);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName("splMain");
    tvItems = new QTreeWidget(splitter);
    tvItems->setObjectName("tvItems");
    tvItems->setHeaderHidden(true);
    // Items are only ever top-level, so no expand decoration is needed, and NodeOf scans top-level
    // items only.
    tvItems->setRootIsDecorated(false);

    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto *editorButtons = new QHBoxLayout;
    btnRun = MakeButton(right, "btnRun", QStringLiteral("执行"));
    btnSave = MakeButton(right, "btnSave", QStringLiteral("保存"));
    btnLoadFile = MakeButton(right, "btnLoadFile", QStringLiteral("从文件加载"));
    editorButtons->addWidget(btnRun);
    editorButtons->addWidget(btnSave);
    editorButtons->addWidget(btnLoadFile);
    editorButtons->addStretch();
    rightLayout->addLayout(editorButtons);
    mmoSQL = new QPlainTextEdit(right);
    mmoSQL->setObjectName("mmoSQL");
    rightLayout->addWidget(mmoSQL, 1);

    pcResult = new QTabWidget(right);
    pcResult->setObjectName("pcResult");
    dbgResult = new QTableView(pcResult);
    dbgResult->setObjectName("dbgResult");
    // Parented to the grid, so it is destroyed with it.
    m_model = new TMyStaResultModel(dbgResult);
    dbgResult->setModel(m_model);
    dbgResult->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgResult->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Movable columns: btnSaveColClick saves them in the order the user sees.
    dbgResult->horizontalHeader()->setSectionsMovable(true);
    dbgResult->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    pcResult->addTab(dbgResult, QStringLiteral("统计结果"));
    mmoError = new QPlainTextEdit(pcResult);
    mmoError->setObjectName("mmoError");
    mmoError->setReadOnly(true);
    pcResult->addTab(mmoError, QStringLiteral("错误信息"));
    rightLayout->addWidget(pcResult, 2);
    splitter->setStretchFactor(1, 3);
    layout->addWidget(splitter, 1);

    sbStatus = new QStatusBar(this);
    sbStatus->setObjectName("sbStatus");
    sbStatus->setSizeGripEnabled(false);
    layout->addWidget(sbStatus);

    // The signal's item arguments are ignored; tvItemsChange reads the current item itself.
    connect(tvItems, &QTreeWidget::currentItemChanged, this, [this] { tvItemsChange(); });
    connect(btnNew, &QPushButton::clicked, this, &TForm_MyStaCfg_main::btnNewClick);
    connect(btnRename, &QPushButton::clicked, this, &TForm_MyStaCfg_main::btnRenameClick);
    connect(btnBlockUp, &QPushButton::clicked, this, &TForm_MyStaCfg_main::btnBlockUpClick);
    connect(btnBindRight, &QPushButton::clicked, this, &TForm_MyStaCfg_main::btnBindRightClick);
    connect(btnUnbindRight, &QPushButton::clicked, this, &TForm_MyStaCfg_main::btnUnbindRightClick);
    connect(btnDelete, &QPushButton::clicked, this, &TForm_MyStaCfg_main::btnDeleteClick);
    connect(btnRun, &QPushButton::clicked, this, &TForm_MyStaCfg_main::btnRunClick);
    connect(btnSave, &QPushButton::clicked, this, &TForm_MyStaCfg_main::btnSaveClick);
    connect(btnSaveCol, &QPushButton::clicked, this, &TForm_MyStaCfg_main::btnSaveColClick);
    connect(btnLoadFile, &QPushButton::clicked, this, &TForm_MyStaCfg_main::btnLoadFileClick);
}

// Runs a handler and turns any std::exception into a warning box. Whatever the handler did before
// the throw is not undone.
template<typename Handler>
void TForm_MyStaCfg_main::Guarded(Handler handler)
{
    try {
        handler();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TForm_MyStaCfg_main::FormShow()
{
    LoadTree(0);
}

// Rebuilds the list from mysta::LoadItems and selects selectItemId if it is there. m_loading is
// set during the clear and refill, so the currentItemChanged signals they fire do not reload the
// editor halfway. Afterwards, setCurrentItem triggers one reload through the signal; with no
// match, tvItemsChange is called directly so the editor follows whatever is current.
void TForm_MyStaCfg_main::LoadTree(long long selectItemId)
{
    const std::vector<mysta::MyStaItem> items = mysta::LoadItems();
    m_loading = true;
    tvItems->clear();
    QTreeWidgetItem *selected = nullptr;
    for (const mysta::MyStaItem &item : items) {
        auto *node = new QTreeWidgetItem(tvItems);
        node->setText(0, QString::fromStdString(mysta::NodeText(item)));
        node->setData(0, kItemIdRole, QVariant::fromValue<qlonglong>(item.itemId));
        if (item.itemId == selectItemId)
            selected = node;
    }
    m_loading = false;
    if (selected)
        tvItems->setCurrentItem(selected);
    else
        tvItemsChange();
}

QTreeWidgetItem *TForm_MyStaCfg_main::NodeOf(long long itemId) const
{
    for (int i = 0; i < tvItems->topLevelItemCount(); ++i) {
        QTreeWidgetItem *node = tvItems->topLevelItem(i);
        if (node->data(0, kItemIdRole).toLongLong() == itemId)
            return node;
    }
    return nullptr;
}

// Updates only the node's text. If the node is gone or the item no longer loads, the node stays as
// it was.
void TForm_MyStaCfg_main::RefreshNode(long long itemId)
{
    mysta::MyStaItem item;
    QTreeWidgetItem *node = NodeOf(itemId);
    if (node && mysta::LoadItem(itemId, item))
        node->setText(0, QString::fromStdString(mysta::NodeText(item)));
}

long long TForm_MyStaCfg_main::CurrentItemId() const
{
    const QTreeWidgetItem *node = tvItems->currentItem();
    return node ? node->data(0, kItemIdRole).toLongLong() : 0;
}

QString TForm_MyStaCfg_main::EditorText() const
{
    return mmoSQL->toPlainText();
}

void TForm_MyStaCfg_main::ClearResult()
{
    m_model->Clear();
    mmoError->clear();
}

// Returns at once while LoadTree is refilling. Clearing m_runState here means a run made for one
// item is not counted when saving another.
void TForm_MyStaCfg_main::tvItemsChange()
{
    if (m_loading)
        return;
    Guarded([this] {
        m_runState.Clear();
        ClearResult();
        mysta::MyStaItem item;
        const long long itemId = CurrentItemId();
        // An id of 0, or an item that no longer loads, leaves the editor empty.
        if (itemId > 0 && mysta::LoadItem(itemId, item))
            mmoSQL->setPlainText(QString::fromStdString(item.sql));
        else
            mmoSQL->clear();
    });
}

void TForm_MyStaCfg_main::btnNewClick()
{
    Guarded([this] {
        CheckRight(mysta::kItemRight, true);
        // nullopt means the name dialog was cancelled.
        const std::optional<std::string> name = InputItemName(this);
        if (!name)
            return;
        if (const std::string refusal = mysta::CheckItemName(*name); !refusal.empty()) {
            ShowMessage(refusal, "提示", MessageIcon::Information, this);
            return;
        }
        // CreateItem's id is passed on so that the reloaded list selects the new item.
        LoadTree(mysta::CreateItem(*name));
    });
}

void TForm_MyStaCfg_main::btnRenameClick()
{
    Guarded([this] {
        const long long itemId = CurrentItemId();
        mysta::MyStaItem item;
        if (itemId <= 0 || !mysta::LoadItem(itemId, item))
            return;
        const std::optional<std::string> name = InputItemName(this, item.itemName);
        if (!name)
            return;
        if (const std::string refusal = mysta::CheckItemName(*name, itemId); !refusal.empty()) {
            ShowMessage(refusal, "提示", MessageIcon::Information, this);
            return;
        }
        mysta::RenameItem(itemId, *name);
        RefreshNode(itemId);
    });
}

void TForm_MyStaCfg_main::btnBlockUpClick()
{
    Guarded([this] {
        CheckRight(mysta::kItemRight, true);
        const long long itemId = CurrentItemId();
        mysta::MyStaItem item;
        if (itemId <= 0 || !mysta::LoadItem(itemId, item))
            return;
        // The question follows the item's current state, and the call below sets the opposite
        // state.
        const std::string question = item.blockUp ? "是否确定取消禁用该项目？" : "是否确定禁用该项目？";
        if (!AskQuestion(question, "询问", this))
            return;
        mysta::SetBlockUp(itemId, !item.blockUp);
        RefreshNode(itemId);
    });
}

void TForm_MyStaCfg_main::btnBindRightClick()
{
    Guarded([this] {
        const long long itemId = CurrentItemId();
        if (itemId <= 0)
            return;
        TForm_MyStaCfg_selRight picker(this);
        picker.FormShow();
        // The right is bound only when the picker is accepted with a right chosen (an id above 0).
        if (ActiveInteraction().RunModal(picker) != QDialog::Accepted || picker.SelectedRightId() <= 0)
            return;
        mysta::BindRight(itemId, picker.SelectedRightId());
        RefreshNode(itemId);
    });
}

void TForm_MyStaCfg_main::btnUnbindRightClick()
{
    Guarded([this] {
        const long long itemId = CurrentItemId();
        if (itemId <= 0) {
            ShowMessage("请选择要解除关联权限的项目！", "提示", MessageIcon::Information, this);
            return;
        }
        // A right id of 0 means no right is bound.
        if (mysta::ItemRightId(itemId) == 0) {
            ShowMessage("该项目未关联权限！", "提示", MessageIcon::Information, this);
            return;
        }
        if (!AskQuestion("确定解除关联的权限吗？", "请确认", this))
            return;
        mysta::UnbindRight(itemId);
        RefreshNode(itemId);
    });
}

void TForm_MyStaCfg_main::btnDeleteClick()
{
    Guarded([this] {
        CheckRight(mysta::kItemRight, true);
        const long long itemId = CurrentItemId();
        if (itemId <= 0)
            return;
        if (!AskQuestion("是否确定删除该项目？", "询问", this))
            return;
        mysta::DeleteItem(itemId);
        // Reloading with 0 selects nothing, so the editor and results are cleared.
        LoadTree(0);
    });
}

void TForm_MyStaCfg_main::btnRunClick()
{
    // Not wrapped in Guarded: a failed query is shown in the error tab with a status message
    // rather than in a message box.
    const std::string text = EditorText().toStdString();
    if (mysta::IsBlank(text)) {
        ShowMessage(mysta::kEmptySqlMessage, "提示", MessageIcon::Information, this);
        mmoSQL->setFocus();
        return;
    }
    const std::string verdict = CheckStatisticSql(text);
    // CheckStatisticSql returns "1" when the statement may run, and otherwise the message to show.
    if (verdict != "1") {
        ShowMessage(verdict, "提示", MessageIcon::Information, this);
        return;
    }
    // Run state and results are cleared before the query, so a failed run leaves no earlier
    // success behind.
    m_runState.Clear();
    ClearResult();
    try {
        DataService &service = HostData();
        QueryGuard query(service, service.OpenReadOnlyQuery(text));
        m_model->SetRows(query.dataset());
    } catch (const std::exception &error) {
        sbStatus->showMessage(QStringLiteral("统计出错。"));
        mmoError->setPlainText(QString::fromUtf8(error.what()));
        pcResult->setCurrentWidget(mmoError);
        return;
    }
    // Every column starts again at kColumnWidth after a run, whatever widths were dragged before.
    for (int c = 0; c < m_model->columnCount(); ++c)
        dbgResult->setColumnWidth(c, kColumnWidth);
    pcResult->setCurrentWidget(dbgResult);
    sbStatus->showMessage(QStringLiteral("统计完成。"));
    // Recorded only after the query succeeded.
    m_runState.RecordSuccess(text, text);
}

void TForm_MyStaCfg_main::btnSaveClick()
{
    Guarded([this] {
        const long long itemId = CurrentItemId();
        if (itemId <= 0)
            return;
        const std::string text = EditorText().toStdString();
        // Whether the text may be saved is decided by m_runState, which btnRunClick fills and
        // which selection changes and each new run clear.
        if (const std::string refusal = m_runState.SaveRefusal(text); !refusal.empty()) {
            ShowMessage(refusal, "提示", MessageIcon::Information, this);
            return;
        }
        mysta::SaveItemSql(itemId, text);
        sbStatus->showMessage(QStringLiteral("保存成功。"));
    });
}

void TForm_MyStaCfg_main::btnSaveColClick()
{
    Guarded([this] {
        const long long itemId = CurrentItemId();
        if (itemId <= 0)
            return;
        QHeaderView *header = dbgResult->horizontalHeader();
        std::vector<mysta::ColumnLayout> columns;
        // Walks the columns in visual order and maps each to its logical index for caption and
        // width, skipping hidden ones. With columns A, B, C and C dragged first, visual 0 is
        // logical 2, so the saved order is C, A, B.
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (logical < 0 || header->isSectionHidden(logical))
                continue;
            columns.push_back({m_model->headerData(logical, Qt::Horizontal).toString().toStdString(),
                               header->sectionSize(logical)});
        }
        // With no visible column, as before any run, nothing is saved.
        if (columns.empty()) {
            ShowMessage(mysta::kNoColumnsMessage, "提示", MessageIcon::Information, this);
            return;
        }
        mysta::SaveColumnLayout(itemId, columns);
        sbStatus->showMessage(QStringLiteral("列配置已保存。"));
    });
}

void TForm_MyStaCfg_main::btnLoadFileClick()
{
    Guarded([this] {
        const std::string fileName =
            ActiveInteraction().OpenFileName(this, "打开", std::string(), mysta::kStatementFileFilter);
        // An empty name means the file dialog was cancelled. Loading replaces the editor text
        // without running or saving it.
        if (fileName.empty())
            return;
        mmoSQL->setPlainText(QString::fromStdString(mysta::ReadStatementFile(fileName)));
    });
}

namespace {

// Registers the window's factory under its class name. The unique_ptr deletes the form if FormShow
// throws; once released, WA_DeleteOnClose frees the form when it is closed.
const MenuFormRegistrar registration("TForm_MyStaCfg_main", [](const MenuFormRequest &request) -> QWidget * {
    auto form = std::make_unique<TForm_MyStaCfg_main>(request.owner);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->FormShow();
    return form.release();
});

} // namespace

} // namespace orva
