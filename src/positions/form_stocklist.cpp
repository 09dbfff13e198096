/*
 * Directory window for warehouses, areas, shelves and positions. The left tree mirrors
 * positions::StockTree, and each item stores its node kind and id in two data roles. Changing the
 * current item rebuilds the position list query from that node and the search text. Each toolbar
 * handler runs through Guarded and finds its target in the tree or the list. It then opens an
 * editor modally and, when the editor is accepted, reloads the tree and reselects a node or
 * re-queries the list. The form registers itself for the menu and deletes itself on close.
 */
#include "positions/form_stocklist.h"

#include "data/dataroutines.h"
#include "import/form_selexcel.h"
#include "listview/framelistview.h"
#include "positions/form_positionsauto.h"
#include "positions/form_positionsedit.h"
#include "positions/form_shelfedit.h"
#include "positions/frm_warehouseareaedit.h"
#include "positions/positionsdb.h"
#include "positions/positionsimport.h"
#include "positions/positionstore.h"
#include "positions/warehouseareastore.h"
#include "session/formregistry.h"
#include "ui/interaction.h"

#include "orva/dataset.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>
#include <tuple>

namespace orva {

namespace {

using positions::StockNodeKind;

// Column 0 of each tree item stores the node kind in this role and the node id in the next one.
// Ids of different kinds can be equal, so both roles are compared.
constexpr int kKindRole = Qt::UserRole;
constexpr int kIdRole = Qt::UserRole + 1;

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// If FormShow throws, the unshown form is deleted before the exception goes on, so no half-loaded
// window is left behind. Otherwise WA_DeleteOnClose lets Qt delete the form when it is closed.
const MenuFormRegistrar kRegistrar("TForm_StockList", [](const MenuFormRequest &request) -> QWidget * {
    auto *form = new TForm_StockList(request.owner);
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

TForm_StockList::TForm_StockList(QWidget *owner) : QDialog(owner)
{
    setObjectName("TForm_StockList");
    setWindowTitle(U("货位目录"));
    resize(1100, 640);

    tvStock = new QTreeWidget(this);
    tvStock->setObjectName("tvStock");
    tvStock->setHeaderLabels({U("仓库")});

    auto *tools = new QHBoxLayout;
    auto *toolsShelf = new QHBoxLayout;
    // Each button takes an object name, a caption and a no-argument slot, and is added to the
    // given toolbar row. The first row holds the area and shelf actions, and the second the
    // position actions and search.
    const auto button = [this](QHBoxLayout *row, const char *name, const char *caption, void (TForm_StockList::*slot)()) {
        auto *push = new QPushButton(U(caption), this);
        push->setObjectName(name);
        row->addWidget(push);
        connect(push, &QPushButton::clicked, this, slot);
    };
    button(tools, "btnNewArea", "新建库区", &TForm_StockList::btnNewAreaClick);
    button(tools, "btnEditArea", "修改库区", &TForm_StockList::btnEditAreaClick);
    button(tools, "btnDeleteArea", "删除库区", &TForm_StockList::btnDeleteAreaClick);
    button(tools, "btnNewShelf", "新建货架", &TForm_StockList::btnNewShelfClick);
    button(tools, "btnEditShelf", "修改货架", &TForm_StockList::btnEditShelfClick);
    button(tools, "btnDeleteShelf", "删除货架", &TForm_StockList::btnDeleteShelfClick);
    tools->addStretch(1);
    button(toolsShelf, "btnNewPosition", "新建货位", &TForm_StockList::btnNewPositionClick);
    button(toolsShelf, "btnCopyPosition", "复制新建", &TForm_StockList::btnCopyPositionClick);
    button(toolsShelf, "btnEditPosition", "修改货位", &TForm_StockList::btnEditPositionClick);
    button(toolsShelf, "btnDeletePosition", "删除货位", &TForm_StockList::btnDeletePositionClick);
    button(toolsShelf, "btnAuto", "批量生成货位", &TForm_StockList::btnAutoClick);
    button(toolsShelf, "btnImport", "导入", &TForm_StockList::btnImportClick);
    button(toolsShelf, "btnExport", "导出", &TForm_StockList::btnExportClick);
    edtSearch = new QLineEdit(this);
    edtSearch->setObjectName("edtSearch");
    edtSearch->setPlaceholderText(U("货位"));
    toolsShelf->addStretch(1);
    toolsShelf->addWidget(edtSearch);
    button(toolsShelf, "btnSearch", "查询", &TForm_StockList::btnSearchClick);
    // Pressing Enter in the search edit runs the same query as the search button.
    connect(edtSearch, &QLineEdit::returnPressed, this, &TForm_StockList::btnSearchClick);

    lvPositions = new TFrameListView(this);
    lvPositions->setObjectName("lvPositions");
    lvPositions->SetGridType("货位目录");
    // CheckedKeys and SelectedKey return PositionsID values as strings. ChosenPositions parses
    // them with std::stoll, and RefreshRow is given the same form.
    lvPositions->SetKeyField("PositionsID");
    lvPositions->SetCheckBoxes(true);
    lvPositions->SetShowRowNo(true);
    lvPositions->SetColumnSort(false); // the query keeps the positions' order
    std::vector<TGridLayoutColumn> columns;
    // Each tuple holds a field name, a caption and a width.
    for (const auto &[field, caption, width] : std::vector<std::tuple<const char *, const char *, int>>{
             {"PositionsName", "货位", 140}, {"ShelfName", "货架", 100}, {"WAreaName", "库区", 100},
             {"OrderPos", "排序", 60}, {"SizeText", "长*宽*高(CM)", 120}, {"MultiGoodsText", "一位多货", 70},
             {"GoodsText", "货品", 240}}) {
        TGridLayoutColumn column;
        column.fieldName = field;
        column.fieldCaption = caption;
        column.width = width;
        columns.push_back(column);
    }
    lvPositions->SetColumns(columns);
    // The export info is copied, given its name and set back, so its other settings stay as the
    // list built them.
    TExportItemInfo info = lvPositions->ExportInfo();
    info.exportName = "货位目录";
    lvPositions->SetExportInfo(info);
    // A double-click runs the edit handler, which prefers checked rows. With rows checked, it
    // edits those rows instead of the one clicked.
    connect(lvPositions->DataListView(), &QTreeView::doubleClicked, this, &TForm_StockList::btnEditPositionClick);

    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addLayout(tools);
    rightLayout->addLayout(toolsShelf);
    rightLayout->addWidget(lvPositions, 1);
    auto *splitter = new QSplitter(this);
    splitter->addWidget(tvStock);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter);

    // A new current item re-queries the list through Guarded, so a failed query shows a warning
    // and does not throw into Qt's signal dispatch.
    connect(tvStock, &QTreeWidget::currentItemChanged, this, [this] { Guarded([this] { Query(); }); });
}

TForm_StockList::~TForm_StockList() = default;

// Only std::exception is caught and shown. Anything else leaves the handler.
template <typename Action> void TForm_StockList::Guarded(Action action)
{
    try {
        action();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TForm_StockList::FormShow()
{
    LoadTree();
    // Selecting the first warehouse fires currentItemChanged, which runs a guarded query of its
    // own.
    if (tvStock->topLevelItemCount() > 0)
        tvStock->setCurrentItem(tvStock->topLevelItem(0));
    // This query is not guarded, so an error here throws out of FormShow and the registrar deletes
    // the form. With no warehouses nothing is current, and Query returns at once.
    Query();
}

void TForm_StockList::LoadTree()
{
    // Blocking signals keeps the clear and rebuild from emitting currentItemChanged, so no query
    // runs until a caller selects a node.
    const QSignalBlocker blocker(tvStock);
    tvStock->clear();
    const auto add = [](QTreeWidgetItem *item, const positions::StockNode &node) {
        item->setText(0, QString::fromStdString(node.caption));
        item->setData(0, kKindRole, static_cast<int>(node.kind));
        item->setData(0, kIdRole, QVariant::fromValue(node.id));
    };
    for (const positions::StockNode &warehouse : positions::StockTree()) {
        auto *top = new QTreeWidgetItem(tvStock);
        add(top, warehouse);
        for (const positions::StockNode &area : warehouse.children) {
            auto *areaItem = new QTreeWidgetItem(top);
            add(areaItem, area);
            for (const positions::StockNode &shelf : area.children)
                add(new QTreeWidgetItem(areaItem), shelf);
        }
    }
    // Only the warehouses are expanded, which shows their areas while the shelves stay folded.
    tvStock->expandToDepth(0);
}

// Kind and id must both match. Returns false when the node is gone, leaving the current item as it
// is.
bool TForm_StockList::SelectNode(StockNodeKind kind, long long id)
{
    for (QTreeWidgetItemIterator it(tvStock); *it; ++it) {
        if ((*it)->data(0, kKindRole).toInt() == static_cast<int>(kind) && (*it)->data(0, kIdRole).toLongLong() == id) {
            tvStock->setCurrentItem(*it);
            return true;
        }
    }
    return false;
}

void TForm_StockList::Query()
{
    const QTreeWidgetItem *item = tvStock->currentItem();
    // With nothing current, the list keeps its previous query and rows.
    if (!item)
        return;
    lvPositions->SetBaseSql(positions::PositionListSql(static_cast<StockNodeKind>(item->data(0, kKindRole).toInt()),
                                                       item->data(0, kIdRole).toLongLong(),
                                                       edtSearch->text().trimmed().toStdString()));
    lvPositions->Query();
}

long long TForm_StockList::CurrentWarehouse() const
{
    const QTreeWidgetItem *item = tvStock->currentItem();
    // Top-level items are warehouses, so climbing to the root gives the warehouse of any current
    // node.
    while (item && item->parent())
        item = item->parent();
    return item ? item->data(0, kIdRole).toLongLong() : 0;
}

long long TForm_StockList::CurrentOf(StockNodeKind kind) const
{
    // Walks up from the current item. With a shelf current, CurrentOf(Area) returns its parent
    // area. With a warehouse current, CurrentOf(Shelf) returns 0.
    for (const QTreeWidgetItem *item = tvStock->currentItem(); item; item = item->parent())
        if (item->data(0, kKindRole).toInt() == static_cast<int>(kind))
            return item->data(0, kIdRole).toLongLong();
    return 0;
}

std::vector<long long> TForm_StockList::ChosenPositions() const
{
    std::vector<long long> ids;
    // Checked rows win. The selected row is used only when none are checked, and a non-numeric key
    // makes stoll throw into Guarded.
    for (const std::string &key : lvPositions->CheckedKeys())
        ids.push_back(std::stoll(key));
    if (ids.empty() && !lvPositions->SelectedKey().empty())
        ids.push_back(std::stoll(lvPositions->SelectedKey()));
    return ids;
}

void TForm_StockList::btnSearchClick()
{
    Guarded([this] { Query(); });
}

void TForm_StockList::btnNewAreaClick()
{
    Guarded([this] {
        if (CurrentWarehouse() <= 0) {
            ShowMessage("请选择仓库！", "提示", MessageIcon::Information, this);
            return;
        }
        TFrm_WarehouseAreaEdit editor(this, CurrentWarehouse(), 0);
        if (ActiveInteraction().RunModal(editor) != QDialog::Accepted)
            return;
        LoadTree();
        // Selecting the new area fires currentItemChanged, which lists its positions.
        SelectNode(StockNodeKind::Area, editor.SavedID());
    });
}

void TForm_StockList::btnEditAreaClick()
{
    Guarded([this] {
        const long long area = CurrentOf(StockNodeKind::Area);
        if (area <= 0) {
            ShowMessage("请选择库区！", "提示", MessageIcon::Information, this);
            return;
        }
        TFrm_WarehouseAreaEdit editor(this, CurrentWarehouse(), area);
        if (ActiveInteraction().RunModal(editor) != QDialog::Accepted)
            return;
        LoadTree();
        SelectNode(StockNodeKind::Area, area);
    });
}

void TForm_StockList::btnDeleteAreaClick()
{
    Guarded([this] {
        const long long area = CurrentOf(StockNodeKind::Area);
        // A current shelf is refused, because CurrentOf(Area) would return that shelf's parent
        // area and delete the whole area.
        if (area <= 0 || CurrentOf(StockNodeKind::Shelf) > 0) {
            ShowMessage("请选择库区！", "提示", MessageIcon::Information, this);
            return;
        }
        // area > 0 implies a current item, so its caption can be read here.
        if (!AskQuestion("确定删除库区：" + tvStock->currentItem()->text(0).toStdString() + "？", "请确认", this))
            return;
        // An empty string means the area was deleted. Any other text is the reason it was refused.
        const std::string refused = positions::DeleteArea(area);
        if (!refused.empty()) {
            ShowMessage(refused, "提示", MessageIcon::Information, this);
            return;
        }
        // A failed cache refresh is only reported. The tree is reloaded either way.
        if (!positions::RefreshAreaCache())
            ShowMessage("缓存异常！", "提示", MessageIcon::Warning, this);
        // The warehouse is read before LoadTree, because the rebuild drops the current item that
        // CurrentWarehouse climbs from.
        const long long warehouse = CurrentWarehouse();
        LoadTree();
        SelectNode(StockNodeKind::Warehouse, warehouse);
    });
}

void TForm_StockList::btnNewShelfClick()
{
    Guarded([this] {
        const long long area = CurrentOf(StockNodeKind::Area);
        if (area <= 0) {
            ShowMessage("请选择库区！", "提示", MessageIcon::Information, this);
            return;
        }
        TForm_ShelfEdit editor(this, CurrentWarehouse(), area, 0);
        // The shelf editor may have saved several new shelves. The last one saved is selected.
        if (ActiveInteraction().RunModal(editor) != QDialog::Accepted || editor.SavedIDs().empty())
            return;
        LoadTree();
        SelectNode(StockNodeKind::Shelf, editor.SavedIDs().back());
    });
}

void TForm_StockList::btnEditShelfClick()
{
    Guarded([this] {
        const long long shelf = CurrentOf(StockNodeKind::Shelf);
        if (shelf <= 0) {
            ShowMessage("请选择货架！", "提示", MessageIcon::Information, this);
            return;
        }
        // The current shelf's area is passed, but the editor replaces it with the stored shelf's
        // own area when it loads the shelf.
        TForm_ShelfEdit editor(this, CurrentWarehouse(), CurrentOf(StockNodeKind::Area), shelf);
        if (ActiveInteraction().RunModal(editor) != QDialog::Accepted)
            return;
        LoadTree();
        SelectNode(StockNodeKind::Shelf, shelf);
    });
}

void TForm_StockList::btnDeleteShelfClick()
{
    Guarded([this] {
        const long long shelf = CurrentOf(StockNodeKind::Shelf);
        if (shelf <= 0) {
            ShowMessage("请选择货架！", "提示", MessageIcon::Information, this);
            return;
        }
        if (!AskQuestion("确定删除货架：" + tvStock->currentItem()->text(0).toStdString() + "？", "请确认", this))
            return;
        const std::string refused = positions::DeleteShelf(shelf);
        if (!refused.empty()) {
            ShowMessage(refused, "提示", MessageIcon::Information, this);
            return;
        }
        // As with areas, the parent area is read before the rebuild clears the current item.
        const long long area = CurrentOf(StockNodeKind::Area);
        LoadTree();
        SelectNode(StockNodeKind::Area, area);
    });
}

void TForm_StockList::btnNewPositionClick()
{
    Guarded([this] {
        if (CurrentWarehouse() <= 0) {
            ShowMessage("请选择仓库！", "提示", MessageIcon::Information, this);
            return;
        }
        // The shelf is preselected from the tree, or 0 when an area or warehouse is current.
        // Accepted also covers closing after at least one save.
        TForm_PositionsEdit editor(this, CurrentWarehouse(), CurrentOf(StockNodeKind::Shelf), 0);
        if (ActiveInteraction().RunModal(editor) == QDialog::Accepted)
            Query();
    });
}

void TForm_StockList::btnCopyPositionClick()
{
    Guarded([this] {
        const std::string key = lvPositions->SelectedKey();
        if (key.empty()) {
            ShowMessage("请选择要复制的货位！", "提示", MessageIcon::Information, this);
            return;
        }
        std::optional<positions::Position> source = positions::LoadPosition(std::stoll(key));
        // A position that can no longer be loaded ends the action silently.
        if (!source)
            return;
        // The new position starts as a copy of the row: its shelf, sizes and the goods it holds.
        QueryGuard query = OpenSQL("select GoodsID,SpecID from G_Cfg_PositionGoodsList where PositionsID = " + key +
                                   " order by RecID limit 1");
        // Only the goods row with the lowest RecID is taken.
        Dataset &goods = query.dataset();
        goods.First();
        // With no goods row, the source keeps the goods ids LoadPosition gave it.
        if (!goods.Eof()) {
            source->goodsId = goods.FieldAt(0).AsInteger();
            source->specId = goods.FieldAt(1).AsInteger();
        }
        // The shelf id makes the constructor select the source's shelf, and CopyFrom selects it
        // again with the rest of the fields.
        TForm_PositionsEdit copy(this, CurrentWarehouse(), source->shelfId, 0);
        copy.CopyFrom(*source);
        if (ActiveInteraction().RunModal(copy) == QDialog::Accepted)
            Query();
    });
}

void TForm_StockList::btnEditPositionClick()
{
    Guarded([this] {
        const std::vector<long long> ids = ChosenPositions();
        if (ids.empty()) {
            ShowMessage("请选择要修改的货位！", "提示", MessageIcon::Information, this);
            return;
        }
        // Batch edits can change many rows, so the whole list is re-queried. A single edit
        // refreshes just its own row.
        if (ids.size() > 1) {
            TForm_PositionsEdit editor(this, CurrentWarehouse(), ids);
            if (ActiveInteraction().RunModal(editor) == QDialog::Accepted)
                Query();
            return;
        }
        // A shelf of 0 is passed because the editor takes the shelf from the loaded position.
        TForm_PositionsEdit editor(this, CurrentWarehouse(), 0, ids.front());
        if (ActiveInteraction().RunModal(editor) == QDialog::Accepted)
            lvPositions->RefreshRow(std::to_string(ids.front()));
    });
}

void TForm_StockList::btnDeletePositionClick()
{
    Guarded([this] {
        const std::vector<long long> ids = ChosenPositions();
        if (ids.empty()) {
            ShowMessage("请选择要删除的货位！", "提示", MessageIcon::Information, this);
            return;
        }
        if (!AskQuestion("确定删除所选的" + std::to_string(ids.size()) + "个货位？", "请确认", this))
            return;
        // result.deleted counts the positions removed, and each line in result.kept is added to
        // the message. The list is re-queried whatever the outcome.
        const positions::PositionDeletion result = positions::DeletePositions(ids);
        std::string text = "已删除" + std::to_string(result.deleted) + "个货位。";
        for (const std::string &line : result.kept)
            text += "\r\n" + line;
        ShowMessage(text, "提示", MessageIcon::Information, this);
        Query();
    });
}

void TForm_StockList::btnAutoClick()
{
    Guarded([this] {
        if (CurrentWarehouse() <= 0) {
            ShowMessage("请选择仓库！", "提示", MessageIcon::Information, this);
            return;
        }
        // The current shelf, or 0, decides whether the shelf and area inputs start filled in.
        TForm_PositionsAuto editor(this, CurrentWarehouse(), CurrentOf(StockNodeKind::Shelf));
        if (ActiveInteraction().RunModal(editor) == QDialog::Accepted)
            Query();
    });
}

void TForm_StockList::btnImportClick()
{
    Guarded([this] {
        TForm_SelExcel dialog(this);
        dialog.ImportKind = positions::kPositionsImportKind;
        // The dialog is given the positions import kind before it runs. Cancelling ends the
        // import.
        if (ActiveInteraction().RunModal(dialog) != QDialog::Accepted)
            return;
        // The whole chosen sheet is read. Its rows go through TWorkbookImport::Check with the
        // positions spec, and the resulting lines go to Write with the same spec.
        const Dataset sheet = dialog.Query("select * from [" + dialog.SheetName + "]");
        const TImportSpec spec = positions::PositionsImportSpec();
        std::vector<TImportPreviewLine> lines = TWorkbookImport::Check(sheet, spec);
        const std::string report = TWorkbookImport::Write(lines, spec);
        // Write's report is shown as it is, and the list is re-queried whatever the report holds.
        ShowMessage(report, "提示", MessageIcon::Information, this);
        Query();
    });
}

void TForm_StockList::btnExportClick()
{
    // Only the rows the list currently shows are exported, so the tree node and search text decide
    // the content.
    Guarded([this] { lvPositions->ExportShownRows(); });
}

} // namespace orva
