// The workbook steps of the import menu rows: TForm_SelExcel for the single-sheet imports and
// TSelExcelBomForm for the bill-of-materials import. Each dialog lives only for the step.
#include "import/form_selexcel.h"
#include "import/selexcelbomform.h"
#include "session/formregistry.h"
#include "orva/application.h"
#include "ui/interaction.h"

namespace orva {

namespace {

QWidget *OwnerOf(Application *application)
{
    return application ? application->OwnerWidget() : nullptr;
}

std::optional<WorkbookChoice> PickWorkbook(const MenuEntry &entry, Application *application)
{
    TForm_SelExcel dialog(OwnerOf(application));
    dialog.ImportKind = entry.importKind;
    // The modal result is not consulted (menu 2057 never did): the chosen file decides. The file
    // name is only filled by OK, so closing the dialog any other way cancels the import.
    ActiveInteraction().RunModal(dialog);
    if (dialog.FileName.empty())
        return std::nullopt;
    WorkbookChoice choice;
    choice.fileName = dialog.FileName;
    choice.sheetName = dialog.SheetName;
    return choice;
}

std::optional<WorkbookChoice> PickBomWorkbook(const MenuEntry &entry, Application *application)
{
    TSelExcelBomForm dialog(OwnerOf(application));
    // Menu 2064 presets the mode (0) and takes the user's choice; menu 2063 always hands -1.
    dialog.UpdateMode = entry.importKind;
    if (ActiveInteraction().RunModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    WorkbookChoice choice;
    choice.fileName = dialog.FileName;
    choice.bomSheets = dialog.Sheets;
    choice.updateMode = entry.importKind < 0 ? -1 : dialog.UpdateMode;
    return choice;
}

const WorkbookPickerRegistrar selExcel(MenuImport::SelExcel, PickWorkbook);
const WorkbookPickerRegistrar selExcelBom(MenuImport::SelExcelBom, PickBomWorkbook);

} // namespace

} // namespace orva
