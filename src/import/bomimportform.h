#pragma once

#include "import/bomimport.h"

#include <QWidget>

#include <memory>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace orva {

struct WorkbookChoice;

// "BOM批量导入": the bills of the workbook chosen in TSelExcelBomForm, checked line by line on
// opening (the refused lines listed), and "导入" writing the accepted bills in one batch and
// showing the report.
class Tfrm_ImportBom_Excebatch final : public QWidget
{
    Q_OBJECT
public:
    Tfrm_ImportBom_Excebatch(QWidget *owner, int updateMode);

    // Reads and checks the four sheets (the parameters sheet may be unnamed); raises OrvaError.
    void LoadWorkbook(const WorkbookChoice &choice);
    const TBomImport &Import() const { return m_import; }
    const std::string &LastReport() const { return m_report; }

private:
    void btnImportClick();

    TBomImport m_import;
    std::string m_report;
    QLabel *m_summary = nullptr;
    QPlainTextEdit *m_problems = nullptr;
    QPushButton *m_btnImport = nullptr;
};

} // namespace orva
