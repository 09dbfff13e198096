/*
 * Gives one item view a right-click menu with a copy action and a save-layout action, and restores
 * and stores that view's column widths. The constructor builds the menu, routes the view's
 * context-menu request to ShowMenu, then runs LoadWidths. The cell ShowMenu remembers is the one
 * CopyCurrentClick copies. LoadWidths and SaveWidths ask WidthsKeptLocally on every call, so a
 * change of that setting takes effect without rebuilding the menu.
 */
#include "listview/commonlistviewpopupmenu.h"

#include "core/functext.h"
#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "data/localstore.h"
#include "session/localcfg.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "ui/interaction.h"

#include <QAbstractItemView>
#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QTreeView>

#include <charconv>
#include <map>

namespace orva {

namespace {

constexpr const char *kLocalSaveKey = "DBGridCfgLocalSave";

// A stored column index or width; stored texts that are not whole numbers are skipped.
bool ParseWhole(const std::string &text, int &out)
{
    // from_chars takes a leading "-" but no spaces or "+". So "-5" parses here and is dropped by
    // ReadWidths, "12px" fails the end check, and a value too big for int fails ec.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// A row whose index or width is not a whole number, or is negative, is skipped. The map is keyed
// by index, so a later row for the same index wins: rows (2,80) then (2,120) leave {2:120}.
std::map<int, int> ReadWidths(Dataset &rows, const char *indexField)
{
    std::map<int, int> widths;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        int index = 0;
        int width = 0;
        if (ParseWhole(rows.FieldByName(indexField).AsString(), index) &&
            ParseWhole(rows.FieldByName("nWidth").AsString(), width) && index >= 0 && width >= 0)
            widths[index] = width;
    }
    return widths;
}

} // namespace

TCommonListViewPopupMenu::TCommonListViewPopupMenu(QAbstractItemView *view, const std::string &gridType)
    : QObject(view), m_view(view), m_gridType(gridType)
{
    if (!view)
        throw OrvaError("内部错误,ListView未定位");
    setObjectName("CommonListViewPopupMenu");
    m_menu = new QMenu(view);
    m_menu->setObjectName("pmCommonListView");
    m_copyAction = m_menu->addAction(QString::fromUtf8("复制当前内容"));
    m_copyAction->setObjectName("actCopyCurrent");
    m_saveAction = m_menu->addAction(QString::fromUtf8("保存表格布局"));
    m_saveAction->setObjectName("actSaveLayout");
    connect(m_copyAction, &QAction::triggered, this, &TCommonListViewPopupMenu::CopyCurrentClick);
    connect(m_saveAction, &QAction::triggered, this, &TCommonListViewPopupMenu::SaveLayoutClick);

    // With a custom policy the view emits customContextMenuRequested instead of showing a default
    // menu. For a scroll-area view the position comes in viewport coordinates, which ShowMenu
    // relies on for indexAt and mapToGlobal.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, &TCommonListViewPopupMenu::ShowMenu);
    LoadWidths();
}

bool TCommonListViewPopupMenu::WidthsKeptLocally() { return GetLocalCfg(kLocalSaveKey) == "1"; }

QHeaderView *TCommonListViewPopupMenu::ColumnHeader(QAbstractItemView *view)
{
    if (auto *tree = qobject_cast<QTreeView *>(view))
        return tree->header();
    if (auto *table = qobject_cast<QTableView *>(view))
        return table->horizontalHeader();
    return nullptr;
}

void TCommonListViewPopupMenu::LoadWidths()
{
    QHeaderView *header = ColumnHeader(m_view);
    if (!header)
        return;
    std::map<int, int> widths;
    if (WidthsKeptLocally()) {
        // The local table keeps the column index as text in FieldName, hence the different field
        // name handed to ReadWidths than on the server.
        LocalQueryGuard guard = OpenLocal("select FieldName,nWidth from DBGrid where GridType = " + LocalQuotedStr(m_gridType));
        widths = ReadWidths(guard.dataset(), "FieldName");
    } else {
        QueryGuard guard = OpenSQL("select nField,nWidth from G_Cfg_Grid where GridType=" + QuotedStr(m_gridType));
        widths = ReadWidths(guard.dataset(), "nField");
    }
    for (const auto &[index, width] : widths) {
        // Stored indices past the view's current column count are ignored. Widths saved for 8
        // columns and applied to a 6-column view set sections 0 to 5 only.
        if (index < header->count())
            header->resizeSection(index, width);
    }
}

void TCommonListViewPopupMenu::SaveWidths()
{
    QHeaderView *header = ColumnHeader(m_view);
    if (!header)
        return;
    if (WidthsKeptLocally()) {
        std::vector<std::string> statements;
        for (int i = 0; i < header->count(); ++i) {
            const std::string index = std::to_string(i);
            // Each column is written as a delete followed by an insert. So 5 columns send 10
            // statements in one batch and leave one row per list and index.
            statements.push_back("delete from DBGrid where GridType=" + LocalQuotedStr(m_gridType) +
                                 " and FieldName =" + LocalQuotedStr(index));
            statements.push_back("insert into DBGrid ( GridType, FieldName, nWidth)values (" +
                                 LocalQuotedStr(m_gridType) + "," + LocalQuotedStr(index) + "," +
                                 std::to_string(header->sectionSize(i)) + ")");
        }
        RunLocalBatch(statements);
    } else {
        // The list name is free text: escaped so that a comma or bracket in it stays one argument.
        for (int i = 0; i < header->count(); ++i)
            CallServerFunction("Fun(PostGridColSize," + EscapeFuncArg(m_gridType) + "," + std::to_string(i) + "," +
                               std::to_string(header->sectionSize(i)) + ")");
    }
    ShowMessage("表格布局已保存！", "提示", MessageIcon::Information, m_view);
}

void TCommonListViewPopupMenu::ShowMenu(const QPoint &position)
{
    m_clicked = m_view->indexAt(position);
    m_menu->popup(m_view->viewport()->mapToGlobal(position));
}

void TCommonListViewPopupMenu::CopyCurrentClick()
{
    // The click is kept as a persistent index, so it follows its cell if rows move while the menu
    // is open. If the click was on empty space or its row has gone, the view's current cell is
    // used; with neither, nothing is copied.
    QModelIndex index = m_clicked.isValid() ? QModelIndex(m_clicked) : m_view->currentIndex();
    if (!index.isValid())
        return;
    ActiveInteraction().SetClipboardText(index.data(Qt::DisplayRole).toString().toStdString());
}

void TCommonListViewPopupMenu::SaveLayoutClick()
{
    try {
        SaveWidths();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, m_view);
    }
}

} // namespace orva
