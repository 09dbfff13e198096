#pragma once

#include "freight/freightcombinedimport.h"

#include <QDialog>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace orva {

namespace workbook {
class Workbook;
}

// "物流资费导入" of one workbook's three sheets linked by the area code: a sheet selector each
// ("区域：", "资费：", "补充策略：", the last one optional), the column of every field (preset to
// the column of the same heading), a preview of the chosen sheet, the sample workbook link and
// "导入". The result or the refusals are shown in the notice window; an import that wrote
// closes the dialog as accepted.
class TLogistiscFreeImpForm : public QDialog
{
    Q_OBJECT
public:
    TLogistiscFreeImpForm(QWidget *owner, long long templateId);
    ~TLogistiscFreeImpForm() override;

    // Opens the workbook as "选择Excel" does (also for tests); false with a message when it cannot.
    bool OpenWorkbook(const std::string &path);
    const std::string &LastReport() const { return m_report; }

public slots:
    void btnBrowseClick();
    void btnImportClick();
    void lblTemplateClick();

private:
    struct SheetPanel
    {
        QComboBox *sheet = nullptr;
        std::vector<std::pair<std::string, QComboBox *>> fields;
    };
    void BuildPanel(SheetPanel &panel, const char *name, const char *caption, const std::vector<std::string> &fields,
                    QGridLayout *grid, int column);
    void SheetChanged(SheetPanel &panel);
    const Dataset *SheetData(const std::string &table);
    FreightSheetMapping Mapping(const SheetPanel &panel) const;
    void ShowPreview(const Dataset *sheet);

    long long m_templateId;
    QLineEdit *m_edtFile = nullptr;
    SheetPanel m_areas, m_fees, m_extras;
    QTableWidget *m_preview = nullptr;
    std::unique_ptr<workbook::Workbook> m_workbook;
    std::map<std::string, Dataset> m_sheets;
    std::string m_report;
};

} // namespace orva
