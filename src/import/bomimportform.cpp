/*
 * Shows the result of checking a bill-of-materials workbook and lets the user write the accepted
 * bills. The registrar builds the form from a menu request with the chosen update mode and loads
 * the workbook when a file name is given. LoadWorkbook reads the sheets, runs TBomImport::Check
 * and shows the count of accepted bills and the problem lines. The import button is enabled only
 * while bills are accepted; clicking it runs TBomImport::Write, keeps the report and disables the
 * button afterwards.
 */
#include "import/bomimportform.h"

#include "import/workbook.h"
#include "orva/dataset.h"
#include "session/formregistry.h"
#include "ui/interaction.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace orva {

Tfrm_ImportBom_Excebatch::Tfrm_ImportBom_Excebatch(QWidget *owner, int updateMode)
    : QWidget(owner), m_import(updateMode)
{
    setObjectName("Tfrm_ImportBom_Excebatch");
    setWindowTitle(QStringLiteral("BOM批量导入"));
    resize(720, 460);
    m_summary = new QLabel(this);
    m_summary->setObjectName("lblSummary");
    m_problems = new QPlainTextEdit(this);
    m_problems->setObjectName("memProblems");
    m_problems->setReadOnly(true);
    m_btnImport = new QPushButton(QStringLiteral("导入"), this);
    m_btnImport->setObjectName("btnImport");
    m_btnImport->setEnabled(false);
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName("btnClose");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnImport);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_problems, 1);
    layout->addLayout(buttons);
    connect(m_btnImport, &QPushButton::clicked, this, &Tfrm_ImportBom_Excebatch::btnImportClick);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

void Tfrm_ImportBom_Excebatch::LoadWorkbook(const WorkbookChoice &choice)
{
    const workbook::Workbook book = workbook::Workbook::Open(choice.fileName);
    const Dataset items = book.ReadSheet(choice.bomSheets[0]);
    const Dataset products = book.ReadSheet(choice.bomSheets[1]);
    const Dataset materials = book.ReadSheet(choice.bomSheets[2]);
    // An empty name for the fourth sheet means there are no parameters, so Check gets null instead
    // of a dataset.
    if (choice.bomSheets[3].empty()) {
        m_import.Check(items, products, materials, nullptr);
    } else {
        const Dataset parameters = book.ReadSheet(choice.bomSheets[3]);
        m_import.Check(items, products, materials, &parameters);
    }
    // The second count includes skipped items as well as refused lines, since Problems holds both.
    m_summary->setText(QStringLiteral("可导入BOM：%1条，有误或跳过的行：%2条")
                           .arg(m_import.AcceptedBills())
                           .arg(static_cast<int>(m_import.Problems().size())));
    QStringList lines;
    for (const std::string &problem : m_import.Problems())
        lines << QString::fromStdString(problem);
    m_problems->setPlainText(lines.join(QLatin1Char('\n')));
    // With no accepted bill there is nothing to write, so the button stays disabled.
    m_btnImport->setEnabled(m_import.AcceptedBills() > 0);
}

void Tfrm_ImportBom_Excebatch::btnImportClick()
{
    try {
        m_report = m_import.Write();
        // Reached only when Write succeeds; if it throws, the button stays enabled and the error
        // is shown below.
        m_btnImport->setEnabled(false);
        ShowMessage(m_report, "提示", MessageIcon::Information, this);
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

namespace {

const MenuFormRegistrar kRegistrar("Tfrm_ImportBom_Excebatch", [](const MenuFormRequest &request) -> QWidget * {
    // Without a workbook choice, a default one supplies the update mode and an empty file name, so
    // the form opens without loading anything.
    const WorkbookChoice choice = request.workbook.value_or(WorkbookChoice{});
    // The unique_ptr deletes the form if LoadWorkbook throws; after release, WA_DeleteOnClose
    // frees it when it is closed.
    auto form = std::make_unique<Tfrm_ImportBom_Excebatch>(request.owner, choice.updateMode);
    form->setAttribute(Qt::WA_DeleteOnClose);
    if (!choice.fileName.empty())
        form->LoadWorkbook(choice);
    return form.release();
});

} // namespace

} // namespace orva
