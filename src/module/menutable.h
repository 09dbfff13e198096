#pragma once

#include <string>
#include <vector>

namespace orva {

// How a menu entry is guarded before its form is created.
enum class MenuPreCheck {
    None,
    SoftRight,         // GetRight(id) must be "1", else a message box and no form
    RaisingRight,      // CheckRight(id, raise) raises the refusal message
    LogisticIntMapper, // rule "bLogisticIntMapper" must be "1" or "-1", else menu 2012's form
    AreaData,          // fill the province table from the local reference data when empty
};

// Workbook picker shown before an import form is created.
enum class MenuImport {
    None,
    SelExcel,    // TForm_SelExcel with the row's import kind
    SelExcelBom, // TSelExcelBomForm
};

// One row of the module's menu vocabulary.
struct MenuEntry
{
    int menuId = 0;
    const char *formClass = "";
    const char *caption = "";
    bool mdiChild = false;
    MenuPreCheck preCheck = MenuPreCheck::None;
    int rightId = 0;
    MenuImport import = MenuImport::None;
    int importKind = 0;  // TForm_SelExcel kind, or the BOM update mode preset (-1: none, always -1)
};

const std::vector<MenuEntry> &MenuEntries();
const MenuEntry *FindMenuEntry(int menuId);

} // namespace orva
