/*
 * Edits which entries one form's popup menu shows, and in what order. m_offered holds every entry
 * offered and m_active the chosen ones in order. Each button edits m_active, then ShowLists
 * rebuilds both trees from the two vectors. Each tree item stores in Qt::UserRole an index: into
 * m_active for the right list, or into m_alternate for the left list, which maps its rows to
 * m_offered. Nothing is stored until OK writes m_active through SaveEntries and emits Saved.
 */
#include "listview/form_rightmenudesign.h"

#include "listview/rightmenusignals.h"
#include "listview/rightmenustore.h"
#include "ui/interaction.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

namespace orva {

namespace {

constexpr const char *kNeededMessage = "该菜单为必选菜单，不能移除！";

// One column and single selection, so SelectedIndex refers to one item.
QTreeWidget *MenuList(QWidget *parent, const char *name)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setColumnCount(1);
    list->setHeaderLabels({QStringLiteral("菜单")});
    list->setRootIsDecorated(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

QPushButton *Button(QWidget *parent, QVBoxLayout *layout, const char *name, const char *caption)
{
    auto *button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    layout->addWidget(button);
    return button;
}

// Sub-items get their parent's index, so selecting a child and pressing a button acts on the whole
// top-level entry.
void AddItem(QTreeWidget *list, const TRightMenuEntry &entry, int index)
{
    auto *item = new QTreeWidgetItem(list, {QString::fromStdString(entry.DisplayText())});
    item->setData(0, Qt::UserRole, index);
    for (const TRightMenuEntry &child : entry.children) {
        auto *sub = new QTreeWidgetItem(item, {QString::fromStdString(child.DisplayText())});
        sub->setData(0, Qt::UserRole, index);
    }
    item->setExpanded(true);
}

TRightMenuEntry SeparatorEntry()
{
    TRightMenuEntry separator;
    separator.menuName = "-";
    return separator;
}

} // namespace

TForm_RightMenuDesign::TForm_RightMenuDesign(QWidget *owner, const std::string &formName, const std::string &popupMenu)
    : QDialog(owner), m_formName(formName), m_popupMenu(popupMenu)
{
    setObjectName("TForm_RightMenuDesign");
    setWindowTitle(QStringLiteral("右键菜单配置"));
    resize(520, 420);
    auto *layout = new QHBoxLayout(this);
    auto *alternate = new QGroupBox(QStringLiteral(" 备用菜单 "), this);
    alternate->setObjectName("gbAlternateMenu");
    auto *alternateLayout = new QVBoxLayout(alternate);
    lvAlternateMenu = MenuList(alternate, "lvAlternateMenu");
    alternateLayout->addWidget(lvAlternateMenu);
    layout->addWidget(alternate, 1);

    auto *buttons = new QVBoxLayout;
    QPushButton *add = Button(this, buttons, "btnAdd", "添加->");
    QPushButton *remove = Button(this, buttons, "btnRemove", "<-移除");
    QPushButton *up = Button(this, buttons, "btnUp", "上移");
    QPushButton *down = Button(this, buttons, "btnDown", "下移");
    QPushButton *defaults = Button(this, buttons, "btnDefault", "恢复默认配置");
    buttons->addStretch();
    QPushButton *ok = Button(this, buttons, "btnOK", "确定[&O]");
    QPushButton *cancel = Button(this, buttons, "btnCancel", "取消[&C]");
    layout->addLayout(buttons);

    auto *active = new QGroupBox(QStringLiteral(" 常用菜单 "), this);
    active->setObjectName("gbActiveMenu");
    auto *activeLayout = new QVBoxLayout(active);
    lvActiveMenu = MenuList(active, "lvActiveMenu");
    activeLayout->addWidget(lvActiveMenu);
    layout->addWidget(active, 1);

    connect(add, &QPushButton::clicked, this, &TForm_RightMenuDesign::btnAddClick);
    connect(remove, &QPushButton::clicked, this, &TForm_RightMenuDesign::btnRemoveClick);
    connect(up, &QPushButton::clicked, this, &TForm_RightMenuDesign::btnUpClick);
    connect(down, &QPushButton::clicked, this, &TForm_RightMenuDesign::btnDownClick);
    connect(defaults, &QPushButton::clicked, this, &TForm_RightMenuDesign::btnDefaultClick);
    connect(ok, &QPushButton::clicked, this, &TForm_RightMenuDesign::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Double-clicking runs the same slots as the buttons, on the list's current item.
    connect(lvAlternateMenu, &QTreeWidget::itemDoubleClicked, this, &TForm_RightMenuDesign::btnAddClick);
    connect(lvActiveMenu, &QTreeWidget::itemDoubleClicked, this, &TForm_RightMenuDesign::btnRemoveClick);

    m_offered = rightmenu::AvailableEntries(formName, popupMenu);
    // If no offered entry is a separator, one is put first so that a separator can always be
    // chosen.
    const bool hasSeparator =
        std::any_of(m_offered.begin(), m_offered.end(), [](const TRightMenuEntry &entry) { return entry.IsSeparator(); });
    if (!hasSeparator)
        m_offered.insert(m_offered.begin(), SeparatorEntry());
    m_active = rightmenu::ChosenEntries(formName, popupMenu);
    ShowLists();
}

bool TForm_RightMenuDesign::IsChosen(const TRightMenuEntry &entry) const
{
    return std::any_of(m_active.begin(), m_active.end(),
                       [&](const TRightMenuEntry &chosen) { return chosen.menuName == entry.menuName; });
}

// Separators are never hidden from the left list, so several can be chosen; every other chosen
// entry is hidden by name. With offered [-, A, B, C] and chosen [B], the left list shows -, A, C
// and m_alternate becomes [0, 1, 3].
void TForm_RightMenuDesign::ShowLists()
{
    lvAlternateMenu->clear();
    lvActiveMenu->clear();
    m_alternate.clear();
    for (std::size_t i = 0; i < m_offered.size(); ++i) {
        if (!m_offered[i].IsSeparator() && IsChosen(m_offered[i]))
            continue;
        AddItem(lvAlternateMenu, m_offered[i], static_cast<int>(m_alternate.size()));
        m_alternate.push_back(static_cast<int>(i));
    }
    for (std::size_t i = 0; i < m_active.size(); ++i)
        AddItem(lvActiveMenu, m_active[i], static_cast<int>(i));
}

// Returns -1 when the list has no current item; every button then does nothing.
int TForm_RightMenuDesign::SelectedIndex(QTreeWidget *list) const
{
    QTreeWidgetItem *item = list->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

// An out-of-range index, such as -1 after the only entry is removed, leaves the rebuilt list
// without a current item.
void TForm_RightMenuDesign::SelectActive(int index)
{
    if (index >= 0 && index < lvActiveMenu->topLevelItemCount())
        lvActiveMenu->setCurrentItem(lvActiveMenu->topLevelItem(index));
}

void TForm_RightMenuDesign::btnAddClick()
{
    const int index = SelectedIndex(lvAlternateMenu);
    if (index < 0 || index >= static_cast<int>(m_alternate.size()))
        return;
    // The offered entry is copied with its children, so later edits of m_active leave m_offered
    // unchanged.
    m_active.push_back(m_offered[static_cast<std::size_t>(m_alternate[static_cast<std::size_t>(index)])]);
    ShowLists();
    SelectActive(static_cast<int>(m_active.size()) - 1);
}

void TForm_RightMenuDesign::btnRemoveClick()
{
    const int index = SelectedIndex(lvActiveMenu);
    if (index < 0 || index >= static_cast<int>(m_active.size()))
        return;
    if (m_active[static_cast<std::size_t>(index)].needMenu) {
        ShowMessage(kNeededMessage, "提示", MessageIcon::Information, this);
        return;
    }
    m_active.erase(m_active.begin() + index);
    ShowLists();
    // The selection stays at the same position, or moves to the new last entry: removing index 4
    // of 5 selects index 3.
    SelectActive(std::min(index, static_cast<int>(m_active.size()) - 1));
}

void TForm_RightMenuDesign::btnUpClick()
{
    const int index = SelectedIndex(lvActiveMenu);
    // The first entry, or no selection, cannot move up.
    if (index <= 0 || index >= static_cast<int>(m_active.size()))
        return;
    std::swap(m_active[static_cast<std::size_t>(index)], m_active[static_cast<std::size_t>(index - 1)]);
    ShowLists();
    SelectActive(index - 1);
}

void TForm_RightMenuDesign::btnDownClick()
{
    const int index = SelectedIndex(lvActiveMenu);
    // The last entry, or no selection, cannot move down.
    if (index < 0 || index + 1 >= static_cast<int>(m_active.size()))
        return;
    std::swap(m_active[static_cast<std::size_t>(index)], m_active[static_cast<std::size_t>(index + 1)]);
    ShowLists();
    SelectActive(index + 1);
}

void TForm_RightMenuDesign::btnDefaultClick()
{
    try {
        // On failure m_active stays as it was. On success the chosen list is replaced but not
        // saved until OK.
        m_active = rightmenu::DefaultEntries(m_formName, m_popupMenu);
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
        return;
    }
    ShowLists();
}

void TForm_RightMenuDesign::btnOKClick()
{
    try {
        // If saving throws, the dialog stays open with its edits, so the user can retry or cancel.
        rightmenu::SaveEntries(m_formName, m_popupMenu, m_active);
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
        return;
    }
    accept();
    // Sent only after a successful save, carrying the form and popup menu names.
    emit TRightMenuSignals::Instance().Saved(QString::fromStdString(m_formName), QString::fromStdString(m_popupMenu));
}

bool ShowRightMenuDesign(QWidget *owner, const std::string &formName, const std::string &popupMenu)
{
    TForm_RightMenuDesign form(owner, formName, popupMenu);
    // True only for OK after a successful save; Cancel or closing the dialog gives false.
    return ActiveInteraction().RunModal(form) == QDialog::Accepted;
}

} // namespace orva
