#pragma once

#include "freight/freightsheetimport.h"

#include <QDialog>

#include <string>

class QLabel;
class QTableWidget;

namespace orva {

// The screen of a one-sheet freight import ("物流资费导入"): the sheet chosen in the workbook
// dialog, previewed, its recommended template ("推荐模板>>") and "导入". The result or the
// refusals are shown in the notice window; an import that wrote closes the dialog as accepted.
class FreightSheetImportForm : public QDialog
{
    Q_OBJECT
public:
    FreightSheetImportForm(QWidget *owner, const char *objectName, long long templateId, int kind);

    // The sheet to import (read by the workbook dialog).
    void SetSheet(const Dataset &sheet, const std::string &fileName);
    const std::string &LastReport() const { return m_report; }
    int Kind() const { return m_kind; }

public slots:
    void btnImportClick();
    void lblTemplateClick();

private:
    long long m_templateId;
    int m_kind;
    Dataset m_sheet;
    bool m_hasSheet = false;
    std::string m_report;
    QLabel *m_file = nullptr;
    QTableWidget *m_preview = nullptr;
};

// Chooses the workbook (the workbook dialog with the form's kind) and runs the form; true when
// something was imported.
bool RunFreightSheetImport(FreightSheetImportForm &form, QWidget *owner);

} // namespace orva
