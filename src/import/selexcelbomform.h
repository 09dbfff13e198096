#pragma once

#include <QDialog>

#include <array>
#include <memory>
#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace orva {

namespace workbook {
class Workbook;
}

// "Excel文档导入": the workbook step of the bill-of-materials import. The user picks a file and
// four of its sheets (BOM items, output products, input materials, custom parameters) and, when
// the caller preset UpdateMode to 0 or more, how existing bills are treated.
class TSelExcelBomForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSelExcelBomForm(QWidget *owner = nullptr);
    ~TSelExcelBomForm() override;

    // -1: the import has no update choice; otherwise the chosen mode (0 new bills only, 1 update
    // existing bills too), preset by the caller and read back after OK.
    int UpdateMode = -1;
    // Set on OK only.
    std::string FileName;
    std::array<std::string, 4> Sheets; // BOM items, output products, input materials, parameters

    static const char *const kSheetCaptions[4];
    // The sample workbook "推荐模板" opens (written by TBomImport::WriteSample).
    static constexpr const char *kSampleFile = "sample_BomImport.xlsx";

public slots:
    void btnBrowseClick();
    void btnOKClick();
    void btnCancelClick();
    void btnTemplateClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *m_edtFile = nullptr;
    std::array<QComboBox *, 4> m_sheets{};
    QComboBox *m_cbbUpdateMode = nullptr;
    std::unique_ptr<workbook::Workbook> m_workbook;
};

} // namespace orva
