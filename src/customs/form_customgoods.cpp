/*
 * Shows the goods class tree beside a list of customs goods, and opens the customs goods editor
 * for a new row or the selected row. The tree fills lazily: FormShow adds the root classes, and
 * the first click on a class adds its direct children, marked through kLoadedRole so that later
 * clicks do not add them again. Every click lists that class's goods through GoodsListSql and
 * stores the class code, which RunEditor uses to reload the list after a save.
 */
#include "customs/form_customgoods.h"

#include "customs/customsstore.h"
#include "customs/form_customgoodsedit.h"
#include "listview/commonlistview.h"
#include "listview/layoutcolumn.h"
#include "orva/dataset.h"
#include "orva/tablecache.h"
#include "session/formregistry.h"
#include "session/hostrecord.h"
#include "ui/interaction.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

namespace orva {

namespace {

// Item data roles: kCodeRole holds the class's NewClassID, and kLoadedRole records whether its
// children were added.
constexpr int kCodeRole = Qt::UserRole;
constexpr int kLoadedRole = Qt::UserRole + 1;

// The unique_ptr deletes the form if FormShow throws; otherwise ownership passes to the caller,
// and WA_DeleteOnClose frees the form when it closes.
const MenuFormRegistrar kRegistrar("TForm_CustomGoods", [](const MenuFormRequest &request) -> QWidget * {
    auto form = std::make_unique<TForm_CustomGoods>(request.owner);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->FormShow();
    return form.release();
});

} // namespace

TForm_CustomGoods::TForm_CustomGoods(QWidget *owner) : QDialog(owner)
{
    setObjectName("TForm_CustomGoods");
    setWindowTitle(QString::fromUtf8("海关商品列表"));
    resize(1000, 600);

    auto *tools = new QHBoxLayout;
    auto *add = new QPushButton(QString::fromUtf8("新建"), this);
    add->setObjectName("btnNew");
    auto *edit = new QPushButton(QString::fromUtf8("修改"), this);
    edit->setObjectName("btnEdit");
    auto *cancel = new QPushButton(QString::fromUtf8("取消"), this);
    cancel->setObjectName("btnCancel");
    tools->addWidget(add);
    tools->addWidget(edit);
    tools->addStretch(1);
    tools->addWidget(cancel);

    auto *splitter = new QSplitter(this);
    m_classes = new QTreeWidget(splitter);
    m_classes->setObjectName("tvClass");
    m_classes->setHeaderHidden(true);
    m_view = new QTreeView(splitter);
    m_view->setObjectName("lvGoods");
    m_view->setRootIsDecorated(false);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    splitter->setStretchFactor(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(splitter, 1);

    m_list = std::make_unique<TCommonListView>(m_view, "海关商品列表");
    std::vector<TGridLayoutColumn> columns = {LayoutColumn("GoodsNo", "商品编号", 110),
                                              LayoutColumn("GoodsName", "商品名称", 160),
                                              LayoutColumn("GoodsSpec", "商品规格", 90), LayoutColumn("Unit", "单位", 50),
                                              LayoutColumn("SpecName", "规格名称", 90)};
    for (const customs::ExtField &field : customs::ExtFields()) {
        QString caption = QString::fromUtf8(field.label);
        // The caption is the edit label without its last character, the trailing colon: "H2010项号："
        // becomes "H2010项号".
        caption.chop(1);
        const std::string text = caption.toStdString();
        TGridLayoutColumn column;
        column.fieldName = field.field;
        column.fieldCaption = text;
        column.width = 110;
        columns.push_back(column);
    }
    columns.push_back(LayoutColumn("GoodsID", "货品ID", 60));
    columns.push_back(LayoutColumn("SpecID", "规格ID", 60));
    m_list->SetColumns(columns);
    m_list->ExportInfo().exportName = "海关商品列表";

    connect(m_classes, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { ClassClicked(item); });
    connect(add, &QPushButton::clicked, this, &TForm_CustomGoods::btnNewClick);
    connect(edit, &QPushButton::clicked, this, &TForm_CustomGoods::btnEditClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_view, &QTreeView::doubleClicked, this, [this](const QModelIndex &index) {
        // Double-click edits only on a data row; an index at or past RowCount is ignored.
        if (index.isValid() && index.row() < m_list->RowCount())
            btnEditClick();
    });
}

TForm_CustomGoods::~TForm_CustomGoods()
{
    // Drops the list view while m_view, the widget it was given and a child of the dialog, still
    // exists; QDialog's destructor deletes the children later.
    m_list.reset();
}

// The classes come from the host's cached class table: the first level by ClassLevel 0, the
// children of a class by their newFatherID, the parent's class code.
void TForm_CustomGoods::AddChildren(QTreeWidgetItem *parent, const std::string &newClassId)
{
    // Scans a clone of the cached class table, one full pass per call, and adds a single level of
    // the tree.
    Dataset rows = HostCache().GetTable("G_Goods_GoodsClass")->Clone();
    rows.SetFiltered(false);
    for (rows.First(); !rows.Eof(); rows.Next()) {
        // Example: root items are the classes with ClassLevel 0; under class code 01 come the
        // classes whose newFatherID is 01.
        const bool match = parent ? rows.FieldByName("newFatherID").AsString() == newClassId
                                  : rows.FieldByName("ClassLevel").AsInteger() == 0;
        if (!match)
            continue;
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_classes);
        item->setText(0, QString::fromStdString(rows.FieldByName("ClassName").AsString()));
        item->setData(0, kCodeRole, QString::fromStdString(rows.FieldByName("NewClassID").AsString()));
    }
}

void TForm_CustomGoods::FormShow()
{
    m_classes->clear();
    m_list->LoadLayout();
    AddChildren(nullptr, std::string());
}

void TForm_CustomGoods::LoadGoods(const std::string &newClassId)
{
    m_classId = newClassId;
    m_list->Clear();
    m_list->LoadRows(customs::GoodsListSql(newClassId));
}

void TForm_CustomGoods::ClassClicked(QTreeWidgetItem *item)
{
    if (!item)
        return;
    try {
        const std::string code = item->data(0, kCodeRole).toString().toStdString();
        // The flag is set once, so only the first click adds children and expands the item, while
        // every click reloads the goods.
        if (!item->data(0, kLoadedRole).toBool()) {
            item->setData(0, kLoadedRole, true);
            AddChildren(item, code);
            item->setExpanded(true);
        }
        LoadGoods(code);
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TForm_CustomGoods::RunEditor(long long goodsId, long long specId)
{
    try {
        TForm_CustomGoodsEdit editor(this, goodsId, specId);
        // The editor is modal and lives on the stack; after a save the list reloads only when a
        // class is listed, so nothing refreshes before the first class click.
        if (ActiveInteraction().RunModal(editor) == QDialog::Accepted && !m_classId.empty())
            LoadGoods(m_classId);
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TForm_CustomGoods::btnNewClick()
{
    // Zero ids open an empty editor, because the editor loads stored data only for a positive
    // goods id.
    RunEditor(0, 0);
}

void TForm_CustomGoods::btnEditClick()
{
    const int row = m_list->SelectedRow();
    if (row < 0) {
        ShowMessage("请选择记录!", "提示", MessageIcon::Information, this);
        return;
    }
    // Prefixing "0" makes an empty cell parse as 0 instead of throwing: "" becomes "0" and 0, "12"
    // becomes "012" and 12.
    RunEditor(std::stoll("0" + m_list->CellText(row, "GoodsID")), std::stoll("0" + m_list->CellText(row, "SpecID")));
}

} // namespace orva
