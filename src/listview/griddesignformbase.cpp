/*
 * Builds the column-design dialog around a TGridDesignModel, which holds the available catalogue
 * fields and the chosen columns. Each edit button calls a model method, then FillLists rebuilds
 * both tree widgets from the model and selects the rows passed to it. FormShow must run first
 * because it loads the model; RunGridDesignForm does this and reports load errors before the modal
 * run. The m_filling flag marks rebuilds, so signals raised while clearing and refilling neither
 * write back into the model nor reload help. Making a row current in either list looks up an
 * optional help link for its field, shown beside the OK button.
 */
#include "listview/griddesignformbase.h"

#include "listview/frm_griddesignsearch.h"
#include "ui/interaction.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>

namespace orva {

namespace {

// Column indices used by both lists; the field column holds the name that help lookups use.
constexpr int kCaptionColumn = 0;
constexpr int kFieldColumn = 1;
constexpr int kWidthColumn = 2;

// Both lists get the same three columns, but only chosen columns get a width, so the source list
// leaves that column empty.
QTreeWidget *NewColumnList(QWidget *parent, const char *name, const char *hint)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHeaderLabels({QStringLiteral("列名"), QStringLiteral("字段"), QStringLiteral("宽度")});
    list->setToolTip(QString::fromUtf8(hint));
    list->header()->resizeSection(kCaptionColumn, 120);
    list->header()->resizeSection(kFieldColumn, 120);
    return list;
}

QPushButton *NewButton(QWidget *parent, const char *name, const char *caption)
{
    auto *button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    return button;
}

// Returns -1 when nothing is current. Otherwise the row matches an index into the model's
// Available or Chosen vector, because FillLists adds rows in that order.
int CurrentRow(QTreeWidget *list)
{
    QTreeWidgetItem *item = list->currentItem();
    return item ? list->indexOfTopLevelItem(item) : -1;
}

// Only web addresses are opened from a help link: the dictionary text must not start programs.
bool IsWebAddress(const std::string &address)
{
    // StrictMode rejects malformed text. Any scheme other than http or https, or an empty host,
    // also yields false.
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    return url.isValid() && (url.scheme() == "http" || url.scheme() == "https") && !url.host().isEmpty();
}

} // namespace

TGridDesignFormBase::TGridDesignFormBase(QWidget *owner, TGridDesignKind kind, const std::string &gridType,
                                         const std::string &tableName, bool shared)
    : QDialog(owner), m_model(kind, gridType, tableName), m_shared(shared)
{
    setWindowTitle(QStringLiteral("列配置"));
    resize(720, 520);

    auto *note = new QLabel(QStringLiteral("列宽可以在显示表格中拉拽调整后点右键菜单“保存表格布局”中保存。"), this);
    note->setObjectName("lblNote");

    auto *sourceBox = new QGroupBox(QStringLiteral(" 备选列 "), this);
    sourceBox->setObjectName("gbSource");
    sourceBox->setToolTip(QStringLiteral("双击添加已选列"));
    m_search = new Tfrm_GridDesignSearch(sourceBox);
    m_search->setObjectName("frm_GridDesignSearch");
    m_source = NewColumnList(sourceBox, "lvSource", "双击添加已选列");
    // Only the available list can be searched.
    m_search->Attach(m_source);
    auto *sourceLayout = new QVBoxLayout(sourceBox);
    sourceLayout->addWidget(m_search);
    sourceLayout->addWidget(m_source);

    auto *destBox = new QGroupBox(QStringLiteral(" 已选列 "), this);
    destBox->setObjectName("gbDest");
    destBox->setToolTip(QStringLiteral("双击移除已选列"));
    m_dest = NewColumnList(destBox, "lvDest", "双击移除已选列");
    auto *destLayout = new QVBoxLayout(destBox);
    destLayout->addWidget(m_dest);

    auto *btnAdd = NewButton(this, "btnAdd", "添加->");
    auto *btnDel = NewButton(this, "btnDel", "<-移除");
    auto *btnUp = NewButton(this, "btnUp", "上移");
    auto *btnDown = NewButton(this, "btnDown", "下移");
    auto *moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton *button : {btnAdd, btnDel, btnUp, btnDown})
        moves->addWidget(button);
    moves->addStretch();

    auto *lists = new QHBoxLayout;
    lists->addWidget(sourceBox, 1);
    lists->addLayout(moves);
    lists->addWidget(destBox, 1);

    m_help = new QLabel(this);
    m_help->setObjectName("lblFieldHelp");
    m_help->setTextFormat(Qt::RichText);
    // The label never opens links itself; linkActivated reaches the handler below, which checks
    // the stored address first.
    m_help->setOpenExternalLinks(false);
    m_help->hide();
    auto *btnOK = NewButton(this, "btnOK", "确定[&O]");
    auto *btnCancel = NewButton(this, "btnCancel", "取消[&C]");
    // Enter in the search edit is consumed by the search bar's event filter, so it does not press
    // this default button.
    btnOK->setDefault(true);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_help);
    bottom->addStretch();
    bottom->addWidget(btnOK);
    bottom->addWidget(btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(lists, 1);
    layout->addLayout(bottom);

    connect(btnAdd, &QPushButton::clicked, this, &TGridDesignFormBase::btnAddClick);
    connect(btnDel, &QPushButton::clicked, this, &TGridDesignFormBase::btnDelClick);
    connect(btnUp, &QPushButton::clicked, this, &TGridDesignFormBase::btnUpClick);
    connect(btnDown, &QPushButton::clicked, this, &TGridDesignFormBase::btnDownClick);
    connect(btnOK, &QPushButton::clicked, this, &TGridDesignFormBase::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_source, &QTreeWidget::itemDoubleClicked, this, &TGridDesignFormBase::lvSourceDblClick);
    connect(m_dest, &QTreeWidget::itemDoubleClicked, this, &TGridDesignFormBase::lvDestDblClick);
    // itemChanged also fires for the setText and setCheckState calls in FillLists, hence the
    // m_filling guard in lvDestItemChanged.
    connect(m_dest, &QTreeWidget::itemChanged, this, &TGridDesignFormBase::lvDestItemChanged);
    for (QTreeWidget *list : {m_source, m_dest})
        connect(list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
            // A null item, as when a list is cleared, passes an empty name, which hides the help.
            ShowFieldHelp(item ? item->text(kFieldColumn).toStdString() : std::string());
        });
    connect(m_help, &QLabel::linkActivated, this, [this] {
        // Checks m_helpAddress, the raw dictionary value, rather than the HTML-escaped href the
        // signal carries.
        if (IsWebAddress(m_helpAddress))
            ActiveInteraction().ShellOpen(m_helpAddress);
    });
}

void TGridDesignFormBase::FormShow()
{
    m_model.Load();
    // Selects the first row of each list, or nothing in an empty list.
    FillLists(m_model.Chosen().empty() ? -1 : 0, m_model.Available().empty() ? -1 : 0);
    // The help shown on current-item changes was suppressed while FillLists ran, so the help for
    // the source's current field is fetched here.
    if (QTreeWidgetItem *current = m_source->currentItem())
        ShowFieldHelp(current->text(kFieldColumn).toStdString());
}

void TGridDesignFormBase::FillLists(int chosenToSelect, int availableToSelect)
{
    // Only frame lists store the shown flag, so only they get check boxes.
    const bool checks = m_model.Kind() == TGridDesignKind::FrameList;
    m_filling = true;
    m_source->clear();
    for (const TGridDesignField &field : m_model.Available()) {
        auto *item = new QTreeWidgetItem(m_source);
        item->setText(kCaptionColumn, QString::fromStdString(m_model.DisplayCaption(field.fieldCaption)));
        item->setText(kFieldColumn, QString::fromStdString(field.fieldName));
    }
    m_dest->clear();
    for (const TGridLayoutColumn &column : m_model.Chosen()) {
        auto *item = new QTreeWidgetItem(m_dest);
        item->setText(kCaptionColumn, QString::fromStdString(m_model.DisplayCaption(column.fieldCaption)));
        item->setText(kFieldColumn, QString::fromStdString(column.fieldName));
        item->setText(kWidthColumn, QString::number(column.width));
        if (checks) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(kCaptionColumn, column.visible ? Qt::Checked : Qt::Unchecked);
        }
    }
    // An out-of-range chosen index leaves the chosen list with no current row.
    if (chosenToSelect >= 0 && chosenToSelect < m_dest->topLevelItemCount())
        m_dest->setCurrentItem(m_dest->topLevelItem(chosenToSelect));
    // The index is clamped to the last row. With 6 available rows, adding row 5 leaves 5 rows, so
    // row 4 is selected; in an empty list the index becomes -1 and nothing is selected.
    if (availableToSelect >= m_source->topLevelItemCount())
        availableToSelect = m_source->topLevelItemCount() - 1;
    if (availableToSelect >= 0)
        m_source->setCurrentItem(m_source->topLevelItem(availableToSelect));
    m_filling = false;
}

void TGridDesignFormBase::btnAddClick()
{
    const int row = CurrentRow(m_source);
    if (row < 0)
        return;
    try {
        // Add queries the catalogue and may throw; the error is shown and the lists stay as they
        // were. On success the new column is the last chosen row. The same available index is
        // reselected and now holds the next field.
        const std::optional<std::size_t> added = m_model.Add(static_cast<std::size_t>(row));
        if (added)
            FillLists(static_cast<int>(*added), row);
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TGridDesignFormBase::btnDelClick()
{
    const int row = CurrentRow(m_dest);
    if (row < 0)
        return;
    switch (m_model.Remove(static_cast<std::size_t>(row))) {
    case TGridDesignModel::RemoveResult::Mandatory:
        ShowMessage("该列为必选列，不能移除！", "提示", MessageIcon::Information, this);
        return;
    case TGridDesignModel::RemoveResult::Removed:
        // Keeps the same index, which now holds the following column. Removing row 2 of 3 leaves 2
        // columns, so row 1 is selected. The available list keeps its current row index even
        // though the returned field is reinserted in catalogue order.
        FillLists(row < static_cast<int>(m_model.Chosen().size()) ? row : row - 1, CurrentRow(m_source));
        return;
    case TGridDesignModel::RemoveResult::OutOfRange:
        return;
    }
}

void TGridDesignFormBase::btnUpClick()
{
    const int row = CurrentRow(m_dest);
    // MoveUp returns the column's new index, so the selection follows the moved column; at the top
    // it stays put.
    if (row >= 0)
        FillLists(static_cast<int>(m_model.MoveUp(static_cast<std::size_t>(row))), CurrentRow(m_source));
}

void TGridDesignFormBase::btnDownClick()
{
    const int row = CurrentRow(m_dest);
    if (row >= 0)
        FillLists(static_cast<int>(m_model.MoveDown(static_cast<std::size_t>(row))), CurrentRow(m_source));
}

void TGridDesignFormBase::btnOKClick()
{
    try {
        // When saving throws, the message is shown and the dialog stays open with its edits.
        m_model.Save(m_shared);
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
        return;
    }
    accept();
}

void TGridDesignFormBase::lvSourceDblClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // Making the clicked item current lets btnAddClick's CurrentRow find it.
    m_source->setCurrentItem(item);
    btnAddClick();
}

void TGridDesignFormBase::lvDestDblClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // Same as the source list: the clicked item becomes current, then the remove path with its
    // mandatory check runs.
    m_dest->setCurrentItem(item);
    btnDelClick();
}

void TGridDesignFormBase::lvDestItemChanged(QTreeWidgetItem *item, int column)
{
    // Ignores rebuilds, and changes outside the caption column where the check box lives.
    if (m_filling || !item || column != kCaptionColumn || m_model.Kind() != TGridDesignKind::FrameList)
        return;
    const int row = m_dest->indexOfTopLevelItem(item);
    if (row >= 0)
        m_model.SetVisible(static_cast<std::size_t>(row), item->checkState(kCaptionColumn) == Qt::Checked);
}

void TGridDesignFormBase::ShowFieldHelp(const std::string &fieldName)
{
    // During FillLists the help is not reloaded on each current-item change; FormShow refreshes it
    // afterwards.
    if (m_filling)
        return;
    // Cleared first, so a failed or empty lookup leaves no stale link behind.
    m_helpAddress.clear();
    m_help->hide();
    if (fieldName.empty())
        return;
    std::optional<TGridDesignFieldHelp> help;
    try {
        help = LoadFieldHelp(fieldName);
    } catch (const std::exception &) {
        return; // the help link is a convenience: a failing read just shows none
    }
    if (!help)
        return;
    m_helpAddress = help->address;
    // Both parts are escaped, so dictionary text cannot add markup to the rich-text label.
    m_help->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                        .arg(QString::fromStdString(help->address).toHtmlEscaped(),
                             QString::fromStdString(help->text).toHtmlEscaped()));
    m_help->setToolTip(QString::fromStdString(help->address));
    m_help->show();
}

bool RunGridDesignForm(TGridDesignFormBase &form, QWidget *owner)
{
    try {
        form.FormShow();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, owner);
        return false;
    }
    // The dialog is Accepted only through btnOKClick, after a successful save.
    return ActiveInteraction().RunModal(form) == QDialog::Accepted;
}

} // namespace orva
