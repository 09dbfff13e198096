/*
 * Lets the operator pick an Excel workbook, choose the sheets that hold the areas, fees and
 * optional supplementary rules, map each field to a column of its sheet, preview the sheet and run
 * FreightCombinedImport. Opening a workbook refills the three sheet selectors and preselects
 * sheets by name. Each sheet change refills that panel's field selectors and the preview. Sheets
 * are queried on first use and cached in m_sheets until another workbook is opened. Import checks
 * the mapping first, then hands the cached sheets and their mappings to Run.
 */
#include "freight/form_logistiscfreeimp.h"

#include "freight/freightimportsample.h"
#include "freight/freightimportsql.h"
#include "import/form_selexcel.h"
#include "import/workbook.h"
#include "session/hostrecord.h"
#include "ui/interaction.h"
#include "orva/error.h"
#include "orva/session.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orva {

namespace {

// Only the preview is capped at this many rows; Run reads every physical row of the sheet.
constexpr int kPreviewRows = 200;

// QString::fromStdString reads the bytes as UTF-8.
QString Q(const std::string &text)
{
    return QString::fromStdString(text);
}

} // namespace

// templateId is kept only to be passed to the import; the close button rejects the dialog.
TLogistiscFreeImpForm::TLogistiscFreeImpForm(QWidget *owner, long long templateId)
    : QDialog(owner), m_templateId(templateId)
{
    setObjectName("LogistiscFreeImpForm");
    setWindowTitle("物流资费导入");
    resize(900, 600);
    auto *layout = new QVBoxLayout(this);

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel("Excel文件：", this));
    m_edtFile = new QLineEdit(this);
    m_edtFile->setObjectName("edtFile");
    m_edtFile->setReadOnly(true);
    fileRow->addWidget(m_edtFile, 1);
    auto *browse = new QPushButton("选择Excel", this);
    browse->setObjectName("btnBrowse");
    connect(browse, &QPushButton::clicked, this, &TLogistiscFreeImpForm::btnBrowseClick);
    fileRow->addWidget(browse);
    auto *sample = new QPushButton("Excel推荐模板>>", this);
    sample->setObjectName("lblTemplate");
    sample->setFlat(true);
    connect(sample, &QPushButton::clicked, this, &TLogistiscFreeImpForm::lblTemplateClick);
    fileRow->addWidget(sample);
    layout->addLayout(fileRow);

    auto *grid = new QGridLayout;
    // The field lists come from FreightCombinedImport, so each combo stands for a field that
    // CheckMapping and Run look up by name; the last argument is the panel's grid column.
    BuildPanel(m_areas, "Area", "区域：", FreightCombinedImport::AreaFields(), grid, 0);
    BuildPanel(m_fees, "Fee", "资费：", FreightCombinedImport::FeeFields(), grid, 1);
    BuildPanel(m_extras, "Extra", "补充策略：", FreightCombinedImport::ExtraFields(), grid, 2);
    layout->addLayout(grid);

    m_preview = new QTableWidget(this);
    m_preview->setObjectName("tbPreview");
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_preview, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *import = new QPushButton("导入", this);
    import->setObjectName("btnImport");
    connect(import, &QPushButton::clicked, this, &TLogistiscFreeImpForm::btnImportClick);
    buttons->addWidget(import);
    auto *close = new QPushButton("关闭", this);
    close->setObjectName("btnClose");
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);
    layout->addLayout(buttons);
}

TLogistiscFreeImpForm::~TLogistiscFreeImpForm() = default;

// The sheet selector goes in row 0 and one label and combo per field below it, each combo named by
// its zero-based field position, e.g. the first area field gets "cbbAreaMap0"; panel.fields keeps
// the field name beside its combo for Mapping to read.
void TLogistiscFreeImpForm::BuildPanel(SheetPanel &panel, const char *name, const char *caption,
                                       const std::vector<std::string> &fields, QGridLayout *grid, int column)
{
    auto *box = new QGroupBox(this);
    auto *form = new QGridLayout(box);
    form->addWidget(new QLabel(caption, box), 0, 0);
    panel.sheet = new QComboBox(box);
    panel.sheet->setObjectName(QString("cbb%1Sheet").arg(name));
    form->addWidget(panel.sheet, 0, 1);
    int row = 1;
    for (const std::string &field : fields) {
        form->addWidget(new QLabel(Q(field + "："), box), row, 0);
        auto *combo = new QComboBox(box);
        combo->setObjectName(QString("cbb%1Map%2").arg(name).arg(row - 1));
        form->addWidget(combo, row, 1);
        panel.fields.emplace_back(field, combo);
        ++row;
    }
    grid->addWidget(box, 0, column);
    // The lambda holds a reference to panel, which works because each panel passed here is a
    // member living as long as the dialog.
    connect(panel.sheet, &QComboBox::currentIndexChanged, this, [this, &panel] { SheetChanged(panel); });
}

// If Workbook::Open throws, the message is shown and the previous workbook, its cached sheets and
// the selectors stay as they were.
bool TLogistiscFreeImpForm::OpenWorkbook(const std::string &path)
{
    try {
        m_workbook = std::make_unique<workbook::Workbook>(workbook::Workbook::Open(path));
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
        return false;
    }
    // The cache is keyed by sheet name only, so it must be emptied when the workbook changes or a
    // same-named sheet of the old file would be reused.
    m_sheets.clear();
    m_edtFile->setText(Q(path));
    const std::vector<std::string> &tables = m_workbook->SheetTables();
    // Signals are blocked while each list is rebuilt so SheetChanged does not run on half-filled
    // lists. Only the supplementary selector gets a blank first entry, so it can stay unchosen and
    // the import runs without extras.
    for (SheetPanel *panel : {&m_areas, &m_fees, &m_extras}) {
        const QSignalBlocker block(panel->sheet);
        panel->sheet->clear();
        if (panel == &m_extras)
            panel->sheet->addItem("");
        for (const std::string &table : tables)
            panel->sheet->addItem(Q(table));
    }
    // When the named sheet is missing, the index stays at 0: the first sheet, or the blank entry
    // for the supplementary panel. SheetChanged is called directly because signals were blocked
    // above and setCurrentIndex may not change the index.
    const auto preselect = [&](SheetPanel &panel, const char *table) {
        const int index = panel.sheet->findText(table);
        if (index >= 0)
            panel.sheet->setCurrentIndex(index);
        SheetChanged(panel);
    };
    // The preview ends up showing the supplementary sheet, the last one refreshed, and stays empty
    // when that selector is blank.
    preselect(m_areas, "区域$");
    preselect(m_fees, "资费$");
    preselect(m_extras, "补充策略$");
    return true;
}

// Returns null for an empty name or no workbook, otherwise queries the sheet once and caches it.
// std::map never moves its nodes, so the pointer stays valid until m_sheets is cleared. A failing
// query throws before emplace, so nothing is cached.
const Dataset *TLogistiscFreeImpForm::SheetData(const std::string &table)
{
    if (table.empty() || !m_workbook)
        return nullptr;
    auto found = m_sheets.find(table);
    if (found == m_sheets.end())
        found = m_sheets.emplace(table, m_workbook->Query("select * from [" + table + "]")).first;
    return &found->second;
}

// A query error is shown and leaves sheet null, so each field combo keeps only its blank entry and
// the preview is cleared.
void TLogistiscFreeImpForm::SheetChanged(SheetPanel &panel)
{
    const Dataset *sheet = nullptr;
    try {
        sheet = SheetData(panel.sheet->currentText().toStdString());
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
    for (auto &[field, combo] : panel.fields) {
        combo->clear();
        combo->addItem("");
        if (!sheet)
            continue;
        for (int column = 0; column < sheet->FieldCount(); ++column)
            combo->addItem(Q(sheet->ColumnAt(column).name));
        // Preselects the column whose heading equals the field name, else the blank entry; e.g. a
        // column headed "首重" is mapped to the field 首重 without any choice by the operator.
        const int same = combo->findText(Q(field));
        combo->setCurrentIndex(same >= 0 ? same : 0);
    }
    ShowPreview(sheet);
}

// Items and headers are cleared first, so a null sheet leaves an empty table. Rows shorter than
// the heading count leave their trailing cells without items, and null cells show as empty text.
void TLogistiscFreeImpForm::ShowPreview(const Dataset *sheet)
{
    m_preview->clear();
    m_preview->setRowCount(0);
    m_preview->setColumnCount(0);
    if (!sheet)
        return;
    QStringList headings;
    for (int column = 0; column < sheet->FieldCount(); ++column)
        headings << Q(sheet->ColumnAt(column).name);
    m_preview->setColumnCount(sheet->FieldCount());
    m_preview->setHorizontalHeaderLabels(headings);
    const int rows = std::min(sheet->PhysicalRowCount(), kPreviewRows);
    m_preview->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        const Dataset::Row &cells = sheet->PhysicalRow(row);
        for (int column = 0; column < sheet->FieldCount() && column < static_cast<int>(cells.size()); ++column)
            m_preview->setItem(row, column, new QTableWidgetItem(Q(cells[column].value_or(""))));
    }
}

// Fields left on the blank entry are omitted, so FreightSheetMapping::Has reports them as
// unmapped.
FreightSheetMapping TLogistiscFreeImpForm::Mapping(const SheetPanel &panel) const
{
    FreightSheetMapping mapping;
    for (const auto &[field, combo] : panel.fields)
        if (!combo->currentText().isEmpty())
            mapping.columns[field] = combo->currentText().toStdString();
    return mapping;
}

void TLogistiscFreeImpForm::btnBrowseClick()
{
    const std::string path = ActiveInteraction().OpenFileName(this, "选择Excel", "", TForm_SelExcel::FileFilter());
    if (!path.empty())
        OpenWorkbook(path);
}

void TLogistiscFreeImpForm::lblTemplateClick()
{
    try {
        ActiveInteraction().ShellOpen(FreightImportSamplePath());
    } catch (const std::exception &error) {
        ShowImportNotice("下载文件异常：" + std::string(error.what()));
    }
}

void TLogistiscFreeImpForm::btnImportClick()
{
    if (!m_workbook) {
        ShowMessage("请选择Excel文件！", "提示", MessageIcon::Information, this);
        return;
    }
    // Extras take part only when a supplementary sheet is chosen; its mapping is still passed to
    // Run, which ignores it when the sheet pointer is null.
    const bool withExtras = !m_extras.sheet->currentText().isEmpty();
    const std::string problem =
        FreightCombinedImport::CheckMapping(Mapping(m_areas), Mapping(m_fees), Mapping(m_extras), withExtras);
    if (!problem.empty()) {
        ShowMessage(problem, "提示", MessageIcon::Information, this);
        return;
    }
    try {
        const Dataset *areas = SheetData(m_areas.sheet->currentText().toStdString());
        const Dataset *fees = SheetData(m_fees.sheet->currentText().toStdString());
        const Dataset *extras = withExtras ? SheetData(m_extras.sheet->currentText().toStdString()) : nullptr;
        // These are null only when the selector text is empty, e.g. for a workbook without sheets.
        if (!areas || !fees)
            throw OrvaError("请选择区域和资费工作表！");
        FreightCombinedImport import(ModuleFreightSql(), m_templateId, HostSession().operatorName);
        const FreightImportOutcome outcome =
            import.Run(*areas, Mapping(m_areas), *fees, Mapping(m_fees), extras, Mapping(m_extras));
        // The report is kept for LastReport. The dialog is accepted only when no row was refused,
        // so a run in which single rows failed to write still closes it.
        m_report = outcome.report;
        ShowImportNotice(outcome.report);
        if (!outcome.Refused())
            accept();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

} // namespace orva
