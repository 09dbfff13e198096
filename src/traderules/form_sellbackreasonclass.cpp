/*
 * A tree of return reason classes, used either as a maintenance menu form or, in picker mode, as a
 * modal chooser closed by a double-click. The tree fills lazily: LoadTop reads the top classes,
 * and each branch reads its children from SellBackReasonStore the first time it is expanded. A
 * flag in kLoadedRole records that. Reveal walks the dotted prefixes of a class id to expand and
 * find its item, which search and ReloadKeeping use to show a class after the tree is rebuilt.
 * New, edit and delete check a right first, go through the store or the edit dialog, then rebuild
 * the tree with a relevant class selected.
 */
#include "traderules/form_sellbackreasonclass.h"

#include "session/formregistry.h"
#include "session/rights.h"
#include "traderules/form_editsellbackreasonclass.h"
#include "traderules/sellbackreasonstore.h"
#include "orva/error.h"
#include "ui/interaction.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace orva {

namespace {

// Item data roles: the class id, and whether the item's children have already been read.
constexpr int kIdRole = Qt::UserRole;
constexpr int kLoadedRole = Qt::UserRole + 1;

QPushButton *Button(QWidget *owner, const char *caption, const char *name)
{
    auto *button = new QPushButton(QString::fromUtf8(caption), owner);
    button->setObjectName(name);
    return button;
}

// A null item gives "", which callers treat as nothing selected.
std::string IdOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, kIdRole).toString().toStdString() : std::string();
}

} // namespace

TForm_SellBackReasonClass::TForm_SellBackReasonClass(QWidget *owner, bool picker) : QDialog(owner), m_picker(picker)
{
    setObjectName("TForm_SellBackReasonClass");
    setWindowTitle(QStringLiteral("退换原因分类"));
    resize(420, 520);

    m_search = new QLineEdit(this);
    m_search->setObjectName("edtSearch");
    QPushButton *search = Button(this, "搜索", "btnSearch");
    QPushButton *add = Button(this, "新建", "btnNew");
    QPushButton *addChild = Button(this, "新建子类", "btnNewChild");
    QPushButton *edit = Button(this, "修改", "btnEdit");
    QPushButton *remove = Button(this, "删除", "btnDelete");
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName("tvReasonClass");
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_status = new QLabel(this);
    m_status->setObjectName("lblStatus");

    auto *tools = new QHBoxLayout;
    for (QPushButton *button : {add, addChild, edit, remove})
        tools->addWidget(button);
    tools->addStretch(1);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(search);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(searchRow);
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_status);

    connect(search, &QPushButton::clicked, this, &TForm_SellBackReasonClass::btnSearchClick);
    connect(m_search, &QLineEdit::returnPressed, this, &TForm_SellBackReasonClass::btnSearchClick);
    connect(add, &QPushButton::clicked, this, [this] { btnNewClick(false); });
    connect(addChild, &QPushButton::clicked, this, [this] { btnNewClick(true); });
    connect(edit, &QPushButton::clicked, this, &TForm_SellBackReasonClass::btnEditClick);
    connect(remove, &QPushButton::clicked, this, &TForm_SellBackReasonClass::btnDeleteClick);
    // Expanding a branch reads its children once. Read errors become a message.
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        Guarded([&] { LoadChildren(item); });
    });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item, int) { tvDoubleClicked(item); });
}

template <typename Action> void TForm_SellBackReasonClass::Guarded(Action action)
{
    try {
        action();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TForm_SellBackReasonClass::FormShow()
{
    LoadTop();
}

QTreeWidgetItem *TForm_SellBackReasonClass::AddItem(QTreeWidgetItem *parent, const std::string &classId,
                                                    const std::string &name)
{
    // A null parent makes a top-level item.
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    item->setText(0, QString::fromStdString(name));
    item->setData(0, kIdRole, QString::fromStdString(classId));
    item->setData(0, kLoadedRole, false);
    // Children are read when the branch is opened; until then every class may have some.
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

void TForm_SellBackReasonClass::LoadTop()
{
    // Clearing drops every item together with its loaded flag, so branches are read afresh when
    // opened again.
    m_tree->clear();
    for (const SellBackReasonClass &item : SellBackReasonStore::Children(std::string()))
        AddItem(nullptr, item.classId, item.className);
}

void TForm_SellBackReasonClass::LoadChildren(QTreeWidgetItem *item)
{
    // The flag keeps a branch from being read twice: Reveal calls this and then setExpanded, whose
    // itemExpanded signal calls it again.
    if (item->data(0, kLoadedRole).toBool())
        return;
    item->setData(0, kLoadedRole, true);
    for (const SellBackReasonClass &child : SellBackReasonStore::Children(IdOf(item)))
        AddItem(item, child.classId, child.className);
    // A class found to have no children loses its expand arrow.
    if (item->childCount() == 0)
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

QTreeWidgetItem *TForm_SellBackReasonClass::Reveal(const std::string &classId)
{
    // Every prefix of the id up to a dot is an ancestor's id.
    QTreeWidgetItem *found = nullptr;
    std::size_t end = 0;
    while (end != std::string::npos) {
        // Only the first pass searches from 0. Later passes start just after the last dot found.
        // For an id "A.B.C", the passes look for "A" among the top items, "A.B" among A's children
        // and "A.B.C" among A.B's, expanding each ancestor. When find returns npos, substr takes
        // the whole id and the loop ends after that pass.
        end = classId.find('.', end == 0 && found == nullptr ? 0 : end + 1);
        const std::string id = classId.substr(0, end);
        QTreeWidgetItem *next = nullptr;
        if (found) {
            LoadChildren(found);
            found->setExpanded(true);
            for (int i = 0; i < found->childCount() && !next; ++i)
                next = IdOf(found->child(i)) == id ? found->child(i) : nullptr;
        } else {
            for (int i = 0; i < m_tree->topLevelItemCount() && !next; ++i)
                next = IdOf(m_tree->topLevelItem(i)) == id ? m_tree->topLevelItem(i) : nullptr;
        }
        // A missing level gives nullptr, and the ancestors found so far stay expanded.
        if (!next)
            return nullptr;
        found = next;
    }
    return found;
}

std::string TForm_SellBackReasonClass::SelectedID() const
{
    return IdOf(m_tree->currentItem());
}

void TForm_SellBackReasonClass::ReloadKeeping(const std::string &classId)
{
    SellBackReasonStore::RefreshCache();
    LoadTop();
    // An empty id, as after deleting a top class, leaves nothing selected.
    if (QTreeWidgetItem *item = classId.empty() ? nullptr : Reveal(classId))
        m_tree->setCurrentItem(item);
}

void TForm_SellBackReasonClass::btnSearchClick()
{
    Guarded([this] {
        // Each search first rebuilds the tree at the top level. An empty text does only that.
        LoadTop();
        const std::string text = m_search->text().trimmed().toStdString();
        if (text.empty())
            return;
        QTreeWidgetItem *first = nullptr;
        // Every match is revealed, which expands all its ancestors, but only the first one found
        // becomes current.
        for (const SellBackReasonClass &match : SellBackReasonStore::Search(text)) {
            QTreeWidgetItem *item = Reveal(match.classId);
            if (item && !first)
                first = item;
        }
        if (first)
            m_tree->setCurrentItem(first);
    });
}

void TForm_SellBackReasonClass::btnNewClick(bool child)
{
    Guarded([&] {
        // The add right is checked before any selection is read.
        CheckRight(kRightAdd, true);
        std::string fatherId;
        if (child) {
            fatherId = SelectedID();
            // A child needs a selected class that still exists in the store.
            const std::optional<SellBackReasonClass> father =
                fatherId.empty() ? std::nullopt : SellBackReasonStore::Find(fatherId);
            if (!father) {
                ShowMessage("请选择有效的父类！", "提示", MessageIcon::Warning, this);
                return;
            }
            // A father already at kMaxClassLevel cannot take another level below it.
            if (father->classLevel >= SellBackReasonStore::kMaxClassLevel) {
                ShowMessage("退换原因分类最多允许4级分类！", "提示", MessageIcon::Warning, this);
                return;
            }
        }
        // ForNew returns a heap dialog. The unique_ptr frees it on every path, including an
        // exception from RunModal.
        std::unique_ptr<TForm_EditSellBackReasonClass> editor(TForm_EditSellBackReasonClass::ForNew(this, fatherId));
        // After the reload, the newly saved class is revealed and selected.
        if (ActiveInteraction().RunModal(*editor) == QDialog::Accepted)
            ReloadKeeping(editor->SavedClassID());
    });
}

void TForm_SellBackReasonClass::btnEditClick()
{
    Guarded([this] {
        CheckRight(kRightEdit, true);
        const std::string classId = SelectedID();
        if (classId.empty()) {
            ShowMessage("请选择要修改的类别", "提示", MessageIcon::Warning, this);
            return;
        }
        // ForEdit raises when the class has gone since the tree was read, and Guarded shows that
        // message.
        std::unique_ptr<TForm_EditSellBackReasonClass> editor(TForm_EditSellBackReasonClass::ForEdit(this, classId));
        if (ActiveInteraction().RunModal(*editor) == QDialog::Accepted)
            ReloadKeeping(classId);
    });
}

void TForm_SellBackReasonClass::btnDeleteClick()
{
    Guarded([this] {
        CheckRight(kRightDelete, true);
        const std::string classId = SelectedID();
        const std::optional<SellBackReasonClass> current =
            classId.empty() ? std::nullopt : SellBackReasonStore::Find(classId);
        if (!current) {
            ShowMessage("请选择要删除的类别！", "提示", MessageIcon::Warning, this);
            return;
        }
        // Confirmation comes before the child and bill checks, so those refusals can follow a
        // "yes".
        if (!AskQuestion("确定删除吗？", "请确认", this))
            return;
        if (SellBackReasonStore::HasChildren(classId)) {
            ShowMessage("请先删除该分类下的所有子分类！", "提示", MessageIcon::Warning, this);
            return;
        }
        if (SellBackReasonStore::HasBills(classId)) {
            ShowMessage("存在关联退换单，不允许删除！", "提示", MessageIcon::Warning, this);
            return;
        }
        SellBackReasonStore::Delete(*current);
        // The father is selected afterwards. For a top class the father id is empty, and nothing
        // is selected.
        ReloadKeeping(current->fatherId);
    });
}

void TForm_SellBackReasonClass::tvDoubleClicked(QTreeWidgetItem *item)
{
    // Outside picker mode, a double-click does nothing here.
    if (!m_picker || !item)
        return;
    QString path = item->text(0);
    // The path is built upward from the item, giving e.g. "Top>>Middle>>Leaf". It is stored as the
    // chosen name alongside the leaf's id.
    for (QTreeWidgetItem *up = item->parent(); up; up = up->parent())
        path = up->text(0) + QStringLiteral(">>") + path;
    m_status->setText(path);
    m_chosenId = IdOf(item);
    m_chosenName = path.toStdString();
    accept();
}

void ShowSellBackReasonClassModal(QWidget *owner)
{
    // This opens the form in picker mode. The chosen class is not read back here.
    TForm_SellBackReasonClass form(owner, true);
    form.FormShow();
    ActiveInteraction().RunModal(form);
}

namespace {

const MenuFormRegistrar kRegistrar("TForm_SellBackReasonClass", [](const MenuFormRequest &request) -> QWidget * {
    auto *form = new TForm_SellBackReasonClass(request.owner, false);
    // The host shows the menu form and forgets it: it goes when the user closes it.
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
