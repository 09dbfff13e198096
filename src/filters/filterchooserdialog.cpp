/*
 * Dialog in which an operator picks search items: lvAlternate lists the items still on offer,
 * lvActive the chosen ones in their order. Each row keeps, under kIndexRole, its index into
 * m_items, which SetItems fills; rows move between the lists and within lvActive while m_items
 * stays as built, so ChosenItems maps the rows of lvActive back to items in their shown order. An
 * item whose description has "needfilter" cannot leave lvActive. Buttons and double-clicks act on
 * the current row of a list.
 */
#include "filters/filterchooserdialog.h"

#include "filters/filterdescription.h"

#include "ui/interaction.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>
#include <set>

namespace orva {

namespace {

// The index into m_items, stored in column 0 of every row.
constexpr int kIndexRole = Qt::UserRole;

QPushButton *Button(QWidget *owner, QLayout *layout, const char *name, const char *caption)
{
    auto *button = new QPushButton(QString::fromUtf8(caption), owner);
    button->setObjectName(name);
    layout->addWidget(button);
    return button;
}

// A description that raises a std::exception while being read counts as not mandatory, so that
// item can still be removed.
bool Mandatory(const TFilterCatalogueItem &item)
{
    try {
        return TFilterDescription(item.filterDesc).IsOn("needfilter");
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace

TFilterChooserDialog::TFilterChooserDialog(QWidget *owner, const QStringList &columns, RowCells cells)
    : QDialog(owner), m_columns(columns), m_cells(std::move(cells))
{
    setWindowTitle(QStringLiteral("筛选条件配置"));
    resize(760, 460);
    // Both lists use the caller's column captions; m_cells builds each row's cell texts.
    const auto makeList = [this](const char *name, const char *hint) {
        auto *list = new QTreeWidget(this);
        list->setObjectName(name);
        list->setHeaderLabels(m_columns);
        list->setRootIsDecorated(false);
        list->setToolTip(QString::fromUtf8(hint));
        return list;
    };
    lvAlternate = makeList("lvAlternate", "双击添加已选条件");
    lvActive = makeList("lvActive", "双击移除已选条件");

    auto *alternateBox = new QGroupBox(QStringLiteral(" 备选条件 "), this);
    alternateBox->setObjectName("gbAlternate");
    (new QVBoxLayout(alternateBox))->addWidget(lvAlternate);
    auto *activeBox = new QGroupBox(QStringLiteral(" 已选条件 "), this);
    activeBox->setObjectName("gbActive");
    (new QVBoxLayout(activeBox))->addWidget(lvActive);

    auto *middle = new QVBoxLayout;
    middle->addStretch(1);
    QPushButton *add = Button(this, middle, "btnAdd", "添加->");
    QPushButton *remove = Button(this, middle, "btnRemove", "<-移除");
    QPushButton *up = Button(this, middle, "btnUp", "上移");
    QPushButton *down = Button(this, middle, "btnDown", "下移");
    middle->addStretch(1);

    auto *lists = new QHBoxLayout;
    lists->addWidget(alternateBox, 1);
    lists->addLayout(middle);
    lists->addWidget(activeBox, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    QPushButton *ok = Button(this, bottom, "btnOK", "确定[&O]");
    QPushButton *cancel = Button(this, bottom, "btnCancel", "取消[&C]");

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(bottom);

    connect(add, &QPushButton::clicked, this, &TFilterChooserDialog::btnAddClick);
    connect(remove, &QPushButton::clicked, this, &TFilterChooserDialog::btnRemoveClick);
    connect(up, &QPushButton::clicked, this, &TFilterChooserDialog::btnUpClick);
    connect(down, &QPushButton::clicked, this, &TFilterChooserDialog::btnDownClick);
    connect(ok, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Double-clicking runs the same step as the buttons, on the list's current row.
    connect(lvAlternate, &QTreeWidget::itemDoubleClicked, this, [this] { btnAddClick(); });
    connect(lvActive, &QTreeWidget::itemDoubleClicked, this, [this] { btnRemoveClick(); });
}

QTreeWidgetItem *TFilterChooserDialog::NewRow(QTreeWidget *list, const TFilterCatalogueItem &item)
{
    // The row's index is its position in m_items, e.g. the third row built gets 2; the indices
    // hold because m_items is cleared only together with both lists.
    m_items.push_back(item);
    auto *row = new QTreeWidgetItem(list, m_cells(item, QString::fromStdString(ShownName(item))));
    row->setData(0, kIndexRole, static_cast<int>(m_items.size()) - 1);
    return row;
}

void TFilterChooserDialog::SetItems(const std::vector<TFilterCatalogueItem> &available,
                                    const std::vector<TFilterCatalogueItem> &chosen)
{
    lvAlternate->clear();
    lvActive->clear();
    m_items.clear();
    // Chosen items are listed first in their given order; an available item whose filterName is
    // already chosen is not offered again.
    std::set<std::string> names;
    for (const TFilterCatalogueItem &item : chosen) {
        NewRow(lvActive, item);
        names.insert(item.filterName);
    }
    for (const TFilterCatalogueItem &item : available)
        if (!names.count(item.filterName))
            NewRow(lvAlternate, item);
}

std::vector<TFilterCatalogueItem> TFilterChooserDialog::ChosenItems() const
{
    std::vector<TFilterCatalogueItem> items;
    for (int i = 0; i < lvActive->topLevelItemCount(); ++i)
        items.push_back(m_items[static_cast<std::size_t>(lvActive->topLevelItem(i)->data(0, kIndexRole).toInt())]);
    return items;
}

void TFilterChooserDialog::btnAddClick()
{
    QTreeWidgetItem *row = lvAlternate->currentItem();
    if (!row)
        return;
    // takeTopLevelItem detaches the row without deleting it, so the same row with its index moves
    // to the end of the chosen list.
    lvActive->addTopLevelItem(lvAlternate->takeTopLevelItem(lvAlternate->indexOfTopLevelItem(row)));
    // Keeping the moved row current lets the operator move it up or down at once.
    lvActive->setCurrentItem(row);
}

void TFilterChooserDialog::btnRemoveClick()
{
    QTreeWidgetItem *row = lvActive->currentItem();
    if (!row)
        return;
    // Tested before the row moves, so a mandatory item stays where it is.
    if (Mandatory(m_items[static_cast<std::size_t>(row->data(0, kIndexRole).toInt())])) {
        ShowMessage("该筛选条件为必选条件，不能移除！", "提示", MessageIcon::Information, this);
        return;
    }
    // A removed row goes to the end of the alternate list, not back to its former place.
    lvAlternate->addTopLevelItem(lvActive->takeTopLevelItem(lvActive->indexOfTopLevelItem(row)));
}

void TFilterChooserDialog::Move(int step)
{
    QTreeWidgetItem *row = lvActive->currentItem();
    if (!row)
        return;
    const int index = lvActive->indexOfTopLevelItem(row);
    const int target = index + step;
    // A move past either end does nothing, e.g. up on the first row gives target -1.
    if (target < 0 || target >= lvActive->topLevelItemCount())
        return;
    // After taking row i, inserting at i + 1 puts it one below, since the rows after it have
    // shifted up by one.
    lvActive->insertTopLevelItem(target, lvActive->takeTopLevelItem(index));
    lvActive->setCurrentItem(row);
}

void TFilterChooserDialog::btnUpClick()
{
    Move(-1);
}

void TFilterChooserDialog::btnDownClick()
{
    Move(1);
}

void TFilterChooserDialog::btnOKClick()
{
    // Only closes the dialog as accepted; the caller reads ChosenItems afterwards.
    accept();
}

} // namespace orva
