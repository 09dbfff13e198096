#pragma once

#include "module/menutable.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace orva {

class Application;

// What a workbook pre-step chose before an import form is created.
struct WorkbookChoice
{
    std::string fileName;
    std::string sheetName;                // TForm_SelExcel: the chosen sheet
    std::array<std::string, 4> bomSheets; // TSelExcelBomForm: BOM items, output products, input materials, parameters
    int updateMode = -1;                  // TSelExcelBomForm: the update mode handed to the import form
};

// Everything a form creator gets for one menu entry.
struct MenuFormRequest
{
    const MenuEntry &entry;
    Application *application = nullptr;
    QWidget *owner = nullptr;             // the application's owner widget: parent of the form
    std::optional<WorkbookChoice> workbook; // set for import rows
};

// Creates the form of a menu row; null when it cannot. Feature folders register one per form
// class (see MenuFormRegistrar), which is how QueryMenuForm finds its screens without the plug-in
// surface knowing any feature folder.
using MenuFormCreator = std::function<QWidget *(const MenuFormRequest &)>;
// Shows a workbook picker for an import row, owned by the application; nullopt when the user
// cancelled. The picker dialog is destroyed before it returns.
using WorkbookPicker = std::function<std::optional<WorkbookChoice>(const MenuEntry &, Application *)>;

// Registers (or replaces) a creator and returns the one it replaced; an empty creator removes it.
MenuFormCreator RegisterMenuForm(const std::string &formClass, MenuFormCreator creator);
const MenuFormCreator *FindMenuFormCreator(const std::string &formClass);

WorkbookPicker RegisterWorkbookPicker(MenuImport kind, WorkbookPicker picker);
const WorkbookPicker *FindWorkbookPicker(MenuImport kind);

// Registration at library load: `static const MenuFormRegistrar reg("TForm_X", [](auto &r) {...});`
struct MenuFormRegistrar
{
    MenuFormRegistrar(const std::string &formClass, MenuFormCreator creator)
    {
        RegisterMenuForm(formClass, std::move(creator));
    }
};

struct WorkbookPickerRegistrar
{
    WorkbookPickerRegistrar(MenuImport kind, WorkbookPicker picker) { RegisterWorkbookPicker(kind, std::move(picker)); }
};

} // namespace orva
