#pragma once

#include "import/workbookimport.h"

#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace orva {

// The screen of a workbook import: the lines of the chosen sheet with their verdicts, and
// "导入" writing the accepted ones in one go and showing the report. A form that picks its own
// workbook offers "选择Excel" (the workbook dialog with its import kind); the others are given
// the workbook chosen before they opened.
class TWorkbookImportForm : public QWidget
{
    Q_OBJECT
public:
    // pickKind < 0: no "选择Excel" (the workbook comes from the menu's dialog).
    TWorkbookImportForm(QWidget *owner, const char *objectName, const char *caption, int pickKind);

    // Reads and checks the sheet; raises OrvaError for an unreadable workbook or a missing column.
    void LoadWorkbook(const std::string &fileName, const std::string &sheetName);
    const std::vector<TImportPreviewLine> &Lines() const { return m_lines; }
    // The report of the last import ("" before one).
    const std::string &LastReport() const { return m_report; }

protected:
    // The import's columns and checks, made fresh for every read (checks may remember lines).
    virtual TImportSpec MakeSpec() = 0;
    // The cached tables the import changes, refreshed after writing.
    virtual std::vector<std::string> CachedTables() const { return {}; }

private:
    void ShowLines();
    void btnSelectExcelClick();
    void btnImportClick();

    int m_pickKind;
    TImportSpec m_spec;
    std::vector<TImportPreviewLine> m_lines;
    std::string m_report;
    QTreeWidget *m_preview = nullptr;
    QLabel *m_summary = nullptr;
    QPushButton *m_import = nullptr;
};

// The usual creator of an import screen for the menu: given the workbook, it loads it.
template <typename Form> QWidget *CreateImportForm(QWidget *owner, const std::string &fileName, const std::string &sheetName)
{
    auto *form = new Form(owner);
    form->setAttribute(Qt::WA_DeleteOnClose);
    try {
        if (!fileName.empty())
            form->LoadWorkbook(fileName, sheetName);
    } catch (...) {
        delete form;
        throw;
    }
    return form;
}

} // namespace orva
