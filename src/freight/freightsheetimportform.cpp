/*
 * A Qt dialog for a one-sheet freight import. RunFreightSheetImport shows the workbook chooser
 * with the form's kind, loads the chosen sheet into the form through SetSheet, and then shows the
 * form modally. The preview shows at most kPreviewRows rows, while the import button runs a
 * FreightSheetImport for the kind over the whole stored sheet. The sample button writes the kind's
 * template file when it is missing and opens it.
 */
#include "freight/freightsheetimportform.h"

#include "freight/freightimportsql.h"
#include "import/form_selexcel.h"
#include "import/importkinds.h"
#include "import/sampletemplates.h"
#include "session/hostrecord.h"
#include "ui/interaction.h"
#include "orva/error.h"
#include "orva/session.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace orva {

namespace {

// Limits only the preview table; the import reads every row.
constexpr int kPreviewRows = 200;

} // namespace

FreightSheetImportForm::FreightSheetImportForm(QWidget *owner, const char *objectName, long long templateId, int kind)
    : QDialog(owner), m_templateId(templateId), m_kind(kind)
{
    // The same check as ForKind, so a bad kind fails when the form is built rather than on import.
    if (!FreightSheetImport::IsKind(kind))
        throw OrvaError("物流资费导入类型无效：" + std::to_string(kind));
    setObjectName(objectName);
    setWindowTitle("物流资费导入");
    resize(800, 500);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    m_file = new QLabel(this);
    m_file->setObjectName("lblFile");
    top->addWidget(m_file, 1);
    auto *sample = new QPushButton("推荐模板>>", this);
    sample->setObjectName("lblTemplate");
    sample->setFlat(true);
    connect(sample, &QPushButton::clicked, this, &FreightSheetImportForm::lblTemplateClick);
    top->addWidget(sample);
    layout->addLayout(top);
    m_preview = new QTableWidget(this);
    m_preview->setObjectName("tbPreview");
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_preview, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *import = new QPushButton("导入", this);
    import->setObjectName("btnImport");
    connect(import, &QPushButton::clicked, this, &FreightSheetImportForm::btnImportClick);
    buttons->addWidget(import);
    auto *close = new QPushButton("关闭", this);
    close->setObjectName("btnClose");
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);
    layout->addLayout(buttons);
}

void FreightSheetImportForm::SetSheet(const Dataset &sheet, const std::string &fileName)
{
    m_sheet = sheet;
    m_hasSheet = true;
    m_file->setText(QString::fromStdString(fileName));
    QStringList headings;
    for (int column = 0; column < sheet.FieldCount(); ++column)
        headings << QString::fromStdString(sheet.ColumnAt(column).name);
    m_preview->clear();
    m_preview->setColumnCount(sheet.FieldCount());
    m_preview->setHorizontalHeaderLabels(headings);
    // Shows physical rows; a row shorter than the field count leaves its last cells blank, and
    // null cells show as empty text.
    const int rows = std::min(sheet.PhysicalRowCount(), kPreviewRows);
    m_preview->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        const Dataset::Row &cells = sheet.PhysicalRow(row);
        for (int column = 0; column < sheet.FieldCount() && column < static_cast<int>(cells.size()); ++column)
            m_preview->setItem(row, column, new QTableWidgetItem(QString::fromStdString(cells[column].value_or(""))));
    }
}

void FreightSheetImportForm::lblTemplateClick()
{
    // The sample lives in the install folder's XMLSample directory, named by kind. It is written
    // only when missing, so an existing file is opened as it stands.
    const std::filesystem::path folder = std::filesystem::path(HostSession().installDir) / "XMLSample";
    const std::filesystem::path file = folder / ImportKindSample(m_kind);
    try {
        // Filesystem errors from exists and create_directories go to this error code. Exceptions
        // from writing or opening the file are shown in the notice.
        std::error_code error;
        if (!std::filesystem::exists(file, error)) {
            std::filesystem::create_directories(folder, error);
            WriteSampleTemplate(m_kind, file.string());
        }
        ActiveInteraction().ShellOpen(file.string());
    } catch (const std::exception &error) {
        ShowImportNotice("下载文件异常：" + std::string(error.what()));
    }
}

void FreightSheetImportForm::btnImportClick()
{
    // The import needs a sheet set by SetSheet first.
    if (!m_hasSheet) {
        ShowMessage("请选择Excel文件！", "提示", MessageIcon::Information, this);
        return;
    }
    try {
        FreightSheetImport import =
            FreightSheetImport::ForKind(ModuleFreightSql(), m_templateId, HostSession().operatorName, m_kind);
        const FreightImportOutcome outcome = import.Run(m_sheet);
        // The report is kept for LastReport and shown in either case. The dialog closes as
        // accepted only when the outcome was not refused.
        m_report = outcome.report;
        ShowImportNotice(outcome.report);
        if (!outcome.Refused())
            accept();
    } catch (const std::exception &error) {
        // An exception such as an invalid kind is shown as a warning, and the dialog stays open.
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

bool RunFreightSheetImport(FreightSheetImportForm &form, QWidget *owner)
{
    TForm_SelExcel dialog(owner);
    dialog.ImportKind = form.Kind();
    if (ActiveInteraction().RunModal(dialog) != QDialog::Accepted)
        return false;
    try {
        // Reads the whole named sheet. A read failure is shown, and the form is not opened.
        form.SetSheet(dialog.Query("select * from [" + dialog.SheetName + "]"), dialog.FileName);
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, owner);
        return false;
    }
    return ActiveInteraction().RunModal(form) == QDialog::Accepted;
}

} // namespace orva
