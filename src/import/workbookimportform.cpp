/*
 * A base screen that loads a sheet, checks it with the spec its subclass builds and lists every
 * checked line with its verdict. The spec and lines stay as members between loading and importing,
 * so the write uses the same spec whose checks produced the lines' statements. Importing writes
 * the accepted lines, refreshes the cached tables the subclass names, empties the preview and
 * shows the report. Failures from the dialog, loading or writing are shown as a notice.
 */
#include "import/workbookimportform.h"

#include "import/form_selexcel.h"
#include "import/workbook.h"
#include "session/hostrecord.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/tablecache.h"
#include "ui/interaction.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

namespace orva {

TWorkbookImportForm::TWorkbookImportForm(QWidget *owner, const char *objectName, const char *caption, int pickKind)
    : QWidget(owner), m_pickKind(pickKind)
{
    setObjectName(objectName);
    setWindowTitle(QString::fromUtf8(caption));
    resize(900, 560);
    m_preview = new QTreeWidget(this);
    m_preview->setObjectName("lvPreview");
    m_preview->setRootIsDecorated(false);
    m_summary = new QLabel(this);
    m_summary->setObjectName("lblSummary");
    m_import = new QPushButton(QStringLiteral("导入"), this);
    m_import->setObjectName("btnImport");
    // The button stays disabled until ShowLines finds at least one accepted line.
    m_import->setEnabled(false);
    auto *tools = new QHBoxLayout;
    if (pickKind >= 0) {
        auto *pick = new QPushButton(QStringLiteral("选择Excel"), this);
        pick->setObjectName("btnSelectExcel");
        tools->addWidget(pick);
        connect(pick, &QPushButton::clicked, this, &TWorkbookImportForm::btnSelectExcelClick);
    }
    tools->addWidget(m_import);
    tools->addWidget(m_summary, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_preview, 1);
    connect(m_import, &QPushButton::clicked, this, &TWorkbookImportForm::btnImportClick);
}

void TWorkbookImportForm::LoadWorkbook(const std::string &fileName, const std::string &sheetName)
{
    // The default Limits apply. The whole sheet is read into a Dataset before the local workbook
    // is closed.
    const workbook::Workbook book = workbook::Workbook::Open(fileName);
    const Dataset sheet = book.ReadSheet(sheetName);
    // MakeSpec runs for every load, so checks that remember earlier lines start empty.
    m_spec = MakeSpec();
    m_lines = TWorkbookImport::Check(sheet, m_spec);
    m_report.clear();
    ShowLines();
}

void TWorkbookImportForm::ShowLines()
{
    m_preview->clear();
    // The columns are the row number, one per heading (shown without '*'), and the verdict. Each
    // line's cells fill them in the same order.
    QStringList headers{QStringLiteral("行号")};
    for (const std::string &heading : m_spec.headings)
        headers << QString::fromStdString(TImportSpec::HeadingName(heading));
    headers << QStringLiteral("检查结果");
    m_preview->setHeaderLabels(headers);
    int accepted = 0;
    for (const TImportPreviewLine &line : m_lines) {
        QStringList texts{QString::number(line.excelRow)};
        for (const std::string &cell : line.cells)
            texts << QString::fromStdString(cell);
        texts << (line.Accepted() ? QStringLiteral("可导入") : QString::fromStdString(line.problem));
        auto *item = new QTreeWidgetItem(m_preview, texts);
        if (!line.Accepted())
            item->setForeground(headers.size() - 1, Qt::red);
        accepted += line.Accepted() ? 1 : 0;
    }
    // With 10 lines of which 7 pass the checks, this reads "共10行，可导入7行".
    m_summary->setText(QStringLiteral("共%1行，可导入%2行").arg(m_lines.size()).arg(accepted));
    m_import->setEnabled(accepted > 0);
}

void TWorkbookImportForm::btnSelectExcelClick()
{
    try {
        TForm_SelExcel dialog(this);
        dialog.ImportKind = m_pickKind;
        ActiveInteraction().RunModal(dialog);
        // An empty FileName after the dialog closes ends the click without loading anything.
        if (dialog.FileName.empty())
            return;
        LoadWorkbook(dialog.FileName, dialog.SheetName);
    } catch (const std::exception &error) {
        ShowImportNotice(error.what());
    }
}

void TWorkbookImportForm::btnImportClick()
{
    try {
        if (std::none_of(m_lines.begin(), m_lines.end(), [](const TImportPreviewLine &line) { return line.Accepted(); })) {
            ShowImportNotice("没有可导入的数据！");
            return;
        }
        // Write also marks in m_lines the lines the writer refused, before the report is built
        // from them.
        m_report = TWorkbookImport::Write(m_lines, m_spec);
        for (const std::string &table : CachedTables())
            HostCache().Refresh(table);
        // Clearing the lines empties the preview and disables the button, so the same lines cannot
        // be written twice.
        m_lines.clear();
        ShowLines();
        ShowImportNotice(m_report);
    } catch (const std::exception &error) {
        ShowImportNotice(error.what());
    }
}

} // namespace orva
