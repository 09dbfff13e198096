/*
 * Runs one saved statistic item and shows its result. OpenItem checks that the item exists and may
 * be run, reads its statement and paging options, and builds the filter panel. btnQueryClick puts
 * the filter values into the statement, and RunPage then reads either one counted page or the
 * whole result into the model. ShowResult rebuilds the list's columns only when the field set
 * changes, and it adds buyer-column masking when a TradeID or BillID key is present.
 * ApplyColumnLayout then orders and sizes the columns from the saved layout. Export goes either
 * through the masking exporter or into a CSV of the visible columns in their shown order.
 */
#include "staff/form_mystacfg_sta.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "data/sqlcheck.h"
#include "listview/commonlistview.h"
#include "listview/listviewexport.h"
#include "masking/commonlistviewsensitivebase.h"
#include "masking/fuzzyquerycheck.h"
#include "data/cfgsys.h"
#include "session/hostrecord.h"
#include "session/rights.h"
#include "orva/dataservice.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "staff/mystaaccess.h"
#include "staff/mystafilterpanel.h"
#include "staff/mystaitems.h"
#include "staff/mystaresultmodel.h"
#include "staff/mystarun.h"
#include "ui/interaction.h"

#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <map>
#include <memory>

namespace orva {

namespace {

constexpr int kColumnWidth = 80;
constexpr int kDefaultPageRows = 100;

QPushButton *MakeButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

// The guard releases the query when the function returns; the dataset is returned by value so that
// it outlives the guard.
Dataset RunReadOnly(const std::string &sql)
{
    DataService &service = HostData();
    QueryGuard query(service, service.OpenReadOnlyQuery(sql));
    return query.dataset();
}

} // namespace

TForm_MyStaCfg_Sta::TForm_MyStaCfg_Sta(QWidget *owner, const std::string &caption) : QDialog(owner)
{
    setObjectName("TForm_MyStaCfg_Sta");
    setWindowTitle(QString::fromStdString(caption));
    resize(960, 600);
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    pnlFilter = new TMyStaFilterPanel(this);
    top->addWidget(pnlFilter, 1);
    btnQuery = MakeButton(this, "btnQuery", QStringLiteral("查询"));
    btnExport = MakeButton(this, "btnExport", QStringLiteral("导出"));
    top->addWidget(btnQuery, 0, Qt::AlignTop);
    top->addWidget(btnExport, 0, Qt::AlignTop);
    layout->addLayout(top);

    btnExportFuzzy = MakeButton(this, "btnExportFuzzy", QStringLiteral("导出"));
    // Starts hidden; AttachMasking decides which of the two export buttons is shown.
    btnExportFuzzy->hide();
    top->addWidget(btnExportFuzzy, 0, Qt::AlignTop);
    dbgResult = new QTableView(this);
    dbgResult->setObjectName("dbgResult");
    m_model = new TMyStaResultModel(this);
    // the result is shown through the common list (its buyer columns masked), the rows kept as read
    TCommonListViewFlags flags;
    // Columns are not taken from the rows automatically; ShowResult sets them from each result's
    // field names.
    flags.autoColumns = false;
    m_list = new TCommonListView(dbgResult, "自定义统计:" + caption, flags, this);
    // The grid is read only: there are no editors on the result cells.
    dbgResult->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgResult->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    dbgResult->horizontalHeader()->setSectionsMovable(true);
    dbgResult->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    layout->addWidget(dbgResult, 1);

    auto *pager = new QHBoxLayout;
    lblRecordCount = new QLabel(this);
    lblRecordCount->setObjectName("lblRecordCount");
    lblPageInfo = new QLabel(this);
    lblPageInfo->setObjectName("lblPageInfo");
    lblStatus = new QLabel(this);
    lblStatus->setObjectName("lblStatus");
    btnFirst = MakeButton(this, "btnFirst", QStringLiteral("首页"));
    btnPrior = MakeButton(this, "btnPrior", QStringLiteral("上一页"));
    btnNext = MakeButton(this, "btnNext", QStringLiteral("下一页"));
    btnLast = MakeButton(this, "btnLast", QStringLiteral("末页"));
    pager->addWidget(lblRecordCount);
    pager->addWidget(lblPageInfo);
    pager->addWidget(lblStatus, 1);
    lblDecrypt = new QLabel(this);
    lblDecrypt->setObjectName("lblDecrypt");
    pager->addWidget(lblDecrypt);
    for (QPushButton *button : {btnFirst, btnPrior, btnNext, btnLast})
        pager->addWidget(button);
    layout->addLayout(pager);

    connect(btnQuery, &QPushButton::clicked, this, &TForm_MyStaCfg_Sta::btnQueryClick);
    connect(btnExport, &QPushButton::clicked, this, &TForm_MyStaCfg_Sta::btnExportClick);
    connect(btnFirst, &QPushButton::clicked, this, &TForm_MyStaCfg_Sta::btnFirstClick);
    connect(btnPrior, &QPushButton::clicked, this, &TForm_MyStaCfg_Sta::btnPriorClick);
    connect(btnNext, &QPushButton::clicked, this, &TForm_MyStaCfg_Sta::btnNextClick);
    connect(btnLast, &QPushButton::clicked, this, &TForm_MyStaCfg_Sta::btnLastClick);
    // With m_page and m_pageCount both 1 and m_total 0, all four pager buttons start disabled
    // until a query runs.
    UpdatePager();
}

long long TForm_MyStaCfg_Sta::FindItemByName(const std::string &itemName)
{
    // Ordering by ItemID makes the lowest id win when several items share the name.
    QueryGuard query = OpenSQL("select ItemID from G_Cfg_MySta where ItemName=" + QuotedStr(itemName) + " order by ItemID");
    Dataset &data = query.dataset();
    return data.IsEmpty() ? 0 : data.FieldByName("ItemID").AsInteger();
}

bool TForm_MyStaCfg_Sta::OpenItem(long long itemId)
{
    const std::string id = std::to_string(itemId);
    {
        // Existence and the run refusal are checked before any option is read. Both cases raise,
        // so no form state changes.
        QueryGuard state = OpenSQL("select RightID,bBlockUp from G_Cfg_MySta where ItemID=" + id);
        Dataset &data = state.dataset();
        if (data.IsEmpty())
            throw OrvaError(mysta::kItemMissingMessage + id);
        const std::string refusal = mysta::ItemRunRefusal(HostSession(), data.FieldByName("bBlockUp").AsBoolean(),
                                                          data.FieldByName("RightID").AsInteger());
        if (!refusal.empty())
            throw OrvaError(refusal);
    }
    std::string isParamIN;
    {
        QueryGuard options =
            OpenSQL("select OrderText,sSQL,bTest,bPaging,pageRows,isParamIN from G_Cfg_MySta where ItemID=" + id);
        Dataset &data = options.dataset();
        m_sql = data.FieldByName("sSQL").AsString();
        m_paging = data.FieldByName("bPaging").AsBoolean();
        const long long pageRows = data.FieldByName("pageRows").AsInteger();
        // A page size outside 1..100000, such as 0 or 250000, falls back to 100 rows.
        m_pageRows = pageRows > 0 && pageRows <= 100000 ? static_cast<int>(pageRows) : kDefaultPageRows;
        isParamIN = data.FieldByName("isParamIN").AsString();
    }
    // A run-check refusal is only shown, and the function returns false without raising. m_itemId,
    // the layout and the filter panel stay untouched.
    if (const std::string refusal = CheckStatisticRun(m_sql, isParamIN); !refusal.empty()) {
        ShowMessage(refusal, "提示", MessageIcon::Information, this);
        return false;
    }
    // The item id and layout are set only after every check has passed.
    m_itemId = itemId;
    m_layout.clear();
    for (const mysta::ColumnLayout &column : mysta::LoadColumnLayout(itemId))
        m_layout.push_back({column.fieldName, column.width});
    pnlFilter->Build(itemId);
    // An item with no filter inputs runs at once; otherwise the user fills the panel and presses
    // 查询.
    if (pnlFilter->IsEmpty())
        btnQueryClick();
    return true;
}

void TForm_MyStaCfg_Sta::btnQueryClick()
{
    std::map<std::string, std::string> values;
    // When the panel does not yield its values, no statement is built and the previous result
    // stays on screen.
    if (!pnlFilter->CollectValues(values))
        return;
    // a statement reading buyers' data marks its rows for masking
    m_statement = WithNeedFuzzyForBuyerData(mysta::SubstitutePlaceholders(m_sql, values));
    // Resetting to -1 makes RunPage probe the column count again, because the new statement may
    // have a different shape.
    m_columnCount = -1;
    RunPage(1);
}

void TForm_MyStaCfg_Sta::RunPage(int page)
{
    try {
        if (m_paging) {
            // The count runs first so that the requested page can be clamped to the real page
            // count.
            const Dataset count = RunReadOnly(mysta::CountStatement(m_statement));
            m_total = count.IsEmpty() ? 0 : count.FieldByName("nCount").AsInteger();
            m_pageCount = mysta::PageCount(m_total, m_pageRows);
            // For example, with m_pageCount 3, a request for page 4 is clamped back to 3, and a
            // request for page 0 becomes 1.
            m_page = std::clamp(page, 1, m_pageCount);
            // The probe runs at most once per statement and only when the paging statement needs
            // it; otherwise 0 is kept. Later page turns reuse the value.
            if (m_columnCount < 0)
                m_columnCount = mysta::PagingNeedsColumnCount(m_statement)
                                    ? RunReadOnly(mysta::ColumnProbeStatement(m_statement)).FieldCount()
                                    : 0;
            m_model->SetRows(RunReadOnly(mysta::PageStatement(m_statement, true, m_pageRows, m_page, m_columnCount)));
            ShowResult();
        } else {
            // Without paging, the whole result is read as one page, and the total is its physical
            // row count.
            m_model->SetRows(RunReadOnly(mysta::PageStatement(m_statement, false, 0, 1)));
            ShowResult();
            m_total = m_model->Rows().PhysicalRowCount();
            m_pageCount = 1;
            m_page = 1;
        }
        ApplyColumnLayout();
        lblStatus->setText(QStringLiteral("统计完成。"));
    } catch (const std::exception &error) {
        lblStatus->setText(QStringLiteral("统计出错。"));
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
    UpdatePager();
}

namespace {

// Columns the masking reads that are not for the operator's eyes.
bool IsMaskingColumn(const std::string &name)
{
    // The comparison ignores case, so "BNEEDFUZZY" is hidden too.
    return QString::fromStdString(name).compare(QStringLiteral("bNeedFuzzy"), Qt::CaseInsensitive) == 0;
}

} // namespace

void TForm_MyStaCfg_Sta::ShowResult()
{
    const Dataset &rows = m_model->Rows();
    std::vector<std::string> fields;
    for (int c = 0; c < rows.FieldCount(); ++c)
        if (!IsMaskingColumn(rows.ColumnAt(c).name))
            fields.push_back(rows.ColumnAt(c).name);
    // Comparing the field list keeps columns, widths and masking unchanged across page turns of
    // the same statement.
    if (fields != m_shownFields) {
        // a new result shape: new columns, and masking when it has a row key and buyer columns
        delete m_masking;
        m_masking = nullptr;
        std::vector<TGridLayoutColumn> columns;
        for (const std::string &field : fields)
            columns.push_back({field, field, kColumnWidth});
        // The key is cleared before the columns are replaced; only AttachMasking sets it again.
        m_list->SetKeyField(std::string());
        m_list->SetColumns(columns);
        m_shownFields = fields;
        std::string keyField;
        // TradeID is preferred over BillID. The name is taken as the result spells it.
        for (const char *key : {"TradeID", "BillID"})
            if (keyField.empty() && rows.FieldIndex(key) >= 0)
                keyField = rows.ColumnAt(rows.FieldIndex(key)).name;
        if (!keyField.empty())
            AttachMasking(keyField);
    }
    Dataset copy = rows;
    m_list->LoadRows(copy);
}

void TForm_MyStaCfg_Sta::AttachMasking(const std::string &keyField)
{
    // The key is set before the masking is built, because the masking reads the list it is given.
    m_list->SetKeyField(keyField);
    try {
        // If construction fails, the warning is shown and the result stays unmasked, with the
        // export buttons as they were.
        m_masking = new TCommonListViewSensitiveBase(*m_list);
    } catch (const std::exception &error) {
        m_masking = nullptr;
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
        return;
    }
    // A masking with no fields to mask is dropped, so Masking() returns null for this result.
    if (m_masking->Fields().empty()) {
        delete m_masking;
        m_masking = nullptr;
        return;
    }
    m_masking->OnStatus = [this](const std::string &text) { lblDecrypt->setText(QString::fromStdString(text)); };
    // "ExportFuzzy_KeepOriginalMenu_MyStaCfg" = "1" keeps the plain "导出" (writing masked values);
    // otherwise "导出" offers the masked and clear exports
    const bool keepOriginal = ReadCfgSys("ExportFuzzy_KeepOriginalMenu_MyStaCfg") == "1";
    btnExport->setVisible(keepOriginal);
    btnExportFuzzy->setVisible(!keepOriginal);
    // The masked-export menu is borrowed from the list's popup when the popup has one.
    if (QMenu *fuzzy = m_list->PopupMenu() ? m_list->PopupMenu()->findChild<QMenu *>("miExportFuzzy") : nullptr)
        btnExportFuzzy->setMenu(fuzzy);
}

void TForm_MyStaCfg_Sta::ApplyColumnLayout()
{
    QHeaderView *header = dbgResult->horizontalHeader();
    // Every column goes back to 80 first, so columns missing from the saved layout don't keep
    // widths from an earlier result.
    for (int c = 0; c < header->count(); ++c)
        header->resizeSection(c, kColumnWidth);
    int position = 0;
    for (const SavedColumn &column : m_layout) {
        const int logical = m_list->ColumnIndex(column.fieldName);
        if (logical < 0)
            continue;
        // Saved columns are moved to the left in saved order. A layout of [B, A] puts B at visual
        // 0 and A at 1. Fields absent from the result are skipped without taking a position, and a
        // width of 0 or less becomes 80.
        header->moveSection(header->visualIndex(logical), position++);
        header->resizeSection(logical, column.width > 0 ? column.width : kColumnWidth);
    }
}

void TForm_MyStaCfg_Sta::UpdatePager()
{
    lblRecordCount->setText(QString::fromStdString(mysta::RecordCountText(m_total)));
    lblPageInfo->setText(QString::fromStdString(mysta::PageInfoText(m_pageCount, m_page)));
    // The buttons are enabled only when a page exists in that direction.
    btnFirst->setEnabled(m_page > 1);
    btnPrior->setEnabled(m_page > 1);
    btnNext->setEnabled(m_page < m_pageCount);
    btnLast->setEnabled(m_page < m_pageCount);
}

void TForm_MyStaCfg_Sta::btnFirstClick() { RunPage(1); }
// Prior and Next rely on these button states and on RunPage's clamp in paged mode.
void TForm_MyStaCfg_Sta::btnPriorClick() { RunPage(m_page - 1); }
void TForm_MyStaCfg_Sta::btnNextClick() { RunPage(m_page + 1); }
void TForm_MyStaCfg_Sta::btnLastClick() { RunPage(m_pageCount); }

void TForm_MyStaCfg_Sta::btnExportClick()
{
    const Dataset &rows = m_model->Rows();
    // The old-order check runs before either export path, so a refused export writes nothing.
    if (mysta::HoldsOldPinduoduoOrders(rows, mysta::ThreeMonthsAgo())) {
        ShowMessage(mysta::kOldPinduoduoExportMessage, "提示", MessageIcon::Warning, this);
        return;
    }
    if (m_masking) {
        // the plain "导出" kept by the rule writes the buyer columns masked, and logs the records
        if (m_masking->Exporter().Run(false, false) >= 0)
            lblStatus->setText(QStringLiteral("导出完成。"));
        return;
    }
    // An empty file name means the dialog was cancelled.
    const std::string fileName = ActiveInteraction().SaveFileName(this, "导出", std::string(), "CSV (*.csv)");
    if (fileName.empty())
        return;
    QFile file(QString::fromStdString(fileName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ShowMessage("文件无法写入：" + fileName, "提示", MessageIcon::Warning, this);
        return;
    }
    QHeaderView *header = dbgResult->horizontalHeader();
    std::vector<int> columns;
    // Logical columns are collected in visual order, skipping hidden ones, so the file follows
    // what the grid shows.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical >= 0 && !header->isSectionHidden(logical))
            columns.push_back(logical);
    }
    QByteArray out("\xEF\xBB\xBF");
    // Writes one line: for each collected column, cellText gives the text, CsvField escapes it,
    // cells are comma-separated, and the line ends in CRLF. It is used once for the header and
    // once per row.
    const auto line = [&](auto cellText) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (i)
                out += ',';
            out += QByteArray::fromStdString(CsvField(cellText(columns[i]).toStdString()));
        }
        out += "\r\n";
    };
    QAbstractItemModel *shown = dbgResult->model();
    line([shown](int c) { return shown->headerData(c, Qt::Horizontal).toString(); });
    // Cells are read from the view's model, so the file holds the values as shown.
    for (int r = 0; r < m_list->RowCount(); ++r)
        line([shown, r](int c) { return shown->data(shown->index(r, c)).toString(); });
    // A short write is treated as a failure and the success status is not set.
    if (file.write(out) != out.size()) {
        ShowMessage("文件无法写入：" + fileName, "提示", MessageIcon::Warning, this);
        return;
    }
    lblStatus->setText(QStringLiteral("导出完成。"));
}

void ShowMyStaViewer(QWidget *owner, const std::string &caption, bool modal)
{
    // The name is resolved first, so an unknown caption raises before any form is created.
    const long long itemId = TForm_MyStaCfg_Sta::FindItemByName(caption);
    if (itemId <= 0)
        throw OrvaError("未找到自定义统计项目：" + caption);
    auto form = std::make_unique<TForm_MyStaCfg_Sta>(owner, caption);
    // On false the refusal has already been shown, and the unique_ptr destroys the form.
    if (!form->OpenItem(itemId))
        return;
    if (modal) {
        // A modal form is destroyed when the function returns.
        ActiveInteraction().RunModal(*form);
        return;
    }
    // A modeless form deletes itself when closed; release hands ownership over to that close.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    form.release();
}

} // namespace orva
