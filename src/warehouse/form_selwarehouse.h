#pragma once

#include "warehouse/selwarehousequery.h"

#include <QDialog>

#include <cstdint>
#include <memory>
#include <set>
#include <string>

class QLineEdit;
class QModelIndex;
class QTreeView;

namespace orva {

class TCommonListView;

// "选择仓库": picks warehouses of G_Cfg_WareHouseList (number, name, remark, state) for the host.
//
// The host's arguments (ReadSelWareHouseMode): the boolean asks for multiple choice — the list then
// has check boxes and "全选" / "全不选"; bit 0 of the 32-bit mode (mode & 1) also offers the disabled
// warehouses, shown "停用" in the state column; otherwise only active ones are listed.
// The search box (edtSearch, "查询") lists the warehouses whose number, name or remark contains the
// text; checks made before a search are kept.
//
// Returned text: the picked WareHouseID values, comma-separated without blanks ("3", "1,4").
// Single choice: the current row. Multiple choice: every checked warehouse in ascending id order
// (also those a later search hid); with none checked, the current row. "" when the operator
// cancels or closes the window.
class TForm_selWareHouse final : public QDialog
{
    Q_OBJECT
public:
    TForm_selWareHouse(QWidget *owner, std::int32_t mode, bool multiSelect);
    ~TForm_selWareHouse() override;

    // Loads the layout and the warehouses (raises when the data service fails).
    void FormShow();

    // The pick once the dialog was accepted.
    const std::string &SelectedIDs() const { return m_selectedIDs; }
    TCommonListView &List() const { return *m_list; }

    static constexpr const char *kPickFirst = "请先选择仓库！";

private:
    void btnSearchClick();
    void btnOKClick();
    void lvWareHouseDoubleClicked(const QModelIndex &index);
    void LoadWareHouses();
    // Moves the check marks of the shown rows into m_checked.
    void KeepChecks();

    SelWareHouseMode m_mode;
    std::string m_keyword;
    std::set<long long> m_checked;
    std::string m_selectedIDs;
    QLineEdit *m_search = nullptr;
    QTreeView *m_view = nullptr;
    std::unique_ptr<TCommonListView> m_list;
};

// Runs the picker modally; the picked ids, or "" when cancelled.
std::string SelectWareHouseModal(QWidget *owner, std::int32_t mode, bool multiSelect);

} // namespace orva
