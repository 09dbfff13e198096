/*
 * Builds the lower tab set of the BOM screen: list pages for materials, products and custom
 * parameters, a read-only price-formula page and a log page, each list a TCommonListView over its
 * own QTreeView. The constructor creates every page first, then finds the buttons by object name
 * with findChild and connects them, each handler wrapped in Guarded so a std::exception becomes a
 * warning box. ShowItem sets m_bomId and reloads all tabs. The edit actions open a modal editor
 * for the current item; when it is accepted, Changed reloads everything and calls OnChanged.
 * Deletes and workbook imports go through the bom store functions.
 */
#include "goods/bomdetailtabs.h"

#include "goods/bomeditstore.h"
#include "goods/bomformulaform.h"
#include "goods/bominform.h"
#include "goods/bomliststore.h"
#include "goods/bomoutform.h"
#include "goods/bomparamform.h"
#include "import/form_selexcel.h"
#include "import/workbook.h"
#include "import/workbookimport.h"
#include "listview/commonlistview.h"
#include "listview/layoutcolumn.h"
#include "orva/dataset.h"
#include "ui/interaction.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <exception>

namespace orva {

namespace {

// Import kind handed to the workbook selection dialog in ImportLines.
constexpr int kSheetImportKind = 36;

// Creates a flat, read-only tree view under owner, named name, that selects one whole row at a
// time.
QTreeView *NewView(QWidget *owner, const char *name)
{
    auto *view = new QTreeView(owner);
    view->setObjectName(name);
    view->setRootIsDecorated(false);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return view;
}

// Wraps view in a list with fixed columns (autoColumns is off). The key field supplies the row ids
// that CurrentKey reads, and exports are named after the grid type.
std::unique_ptr<TCommonListView> NewList(QTreeView *view, const char *gridType, const char *key,
                                         const std::vector<TGridLayoutColumn> &columns)
{
    TCommonListViewFlags flags;
    flags.autoColumns = false;
    auto list = std::make_unique<TCommonListView>(view, gridType, flags);
    list->SetColumns(columns);
    list->SetKeyField(key);
    list->ExportInfo().exportName = gridType;
    return list;
}

} // namespace

TBomDetailTabs::TBomDetailTabs(QWidget *owner) : QTabWidget(owner)
{
    setObjectName("tabsBottom");
    // Page writes each new tree view into the referenced member, so m_materialView and the other
    // view pointers are set before NewList uses them further down.
    addTab(Page("Material", m_materialView,
                {{"btnMaterialNew", "新建"}, {"btnMaterialEdit", "修改"}, {"btnMaterialDelete", "删除"},
                 {"btnMaterialExport", "导出"}, {"btnMaterialImport", "导入"}}),
           QStringLiteral("输入原材料"));
    addTab(Page("Product", m_productView,
                {{"btnProductNew", "新建"}, {"btnProductEdit", "修改"}, {"btnProductDelete", "删除"},
                 {"btnProductExport", "导出"}, {"btnProductImport", "导入"}}),
           QStringLiteral("输出产品"));
    addTab(Page("Param", m_parameterView,
                {{"btnParamNew", "新建"}, {"btnParamEdit", "修改"}, {"btnParamDelete", "删除"}, {"btnParamExport", "导出"}}),
           QStringLiteral("定制参数"));
    // The formula page is built by hand: one edit button above a read-only text view holding the
    // item's price expression.
    auto *formulaPage = new QWidget(this);
    m_formula = new QPlainTextEdit(formulaPage);
    m_formula->setObjectName("memPriceExpr");
    m_formula->setReadOnly(true);
    auto *formulaButton = new QPushButton(QStringLiteral("修改"), formulaPage);
    formulaButton->setObjectName("btnFormulaEdit");
    auto *formulaLayout = new QVBoxLayout(formulaPage);
    auto *formulaButtons = new QHBoxLayout;
    formulaButtons->addWidget(formulaButton);
    formulaButtons->addStretch(1);
    formulaLayout->addLayout(formulaButtons);
    formulaLayout->addWidget(m_formula, 1);
    addTab(formulaPage, QStringLiteral("报价公式"));
    addTab(Page("Log", m_logView, {{"btnLogExport", "导出"}}), QStringLiteral("日志"));

    // Materials and products key their rows by RecID; CurrentKey parses that key text with
    // std::stoll.
    m_materials = NewList(m_materialView, bom::kMaterialGrid, "RecID",
                          {LayoutColumn("GoodsNO", "编号", 110), LayoutColumn("GoodsName", "品名", 160),
                           LayoutColumn("SpecName", "规格", 90), LayoutColumn("GoodsCount", "数量", 70),
                           LayoutColumn("Unit", "单位", 50), LayoutColumn("GoodsCountExpr", "动态数量值", 120),
                           LayoutColumn("Remark", "备注", 140)});
    m_products = NewList(m_productView, bom::kProductGrid, "RecID",
                         {LayoutColumn("GoodsNO", "编号", 110), LayoutColumn("GoodsName", "品名", 160),
                          LayoutColumn("SpecName", "规格", 90), LayoutColumn("Unit", "单位", 50),
                          LayoutColumn("GoodsCount", "数量", 70), LayoutColumn("CostRate", "成本系数", 70),
                          LayoutColumn("Remark", "备注", 140)});
    // Parameters key by FieldID; RowNo is not stored but computed by the query in ShowItem.
    m_parameters = NewList(m_parameterView, "BOM定制参数", "FieldID",
                           {LayoutColumn("RowNo", "序号", 50), LayoutColumn("FieldName", "字段名", 120),
                            LayoutColumn("AllowNull", "是否必填", 70), LayoutColumn("FieldType", "输入类型", 80),
                            LayoutColumn("FieldFormat", "输入格式", 70), LayoutColumn("MemoList", "备选项", 200)});
    // Turns stored codes into shown text. AllowNull "0" (required) shows a tick and anything else
    // shows blank. FieldType and FieldFormat are indexes into the store's name lists. MemoList's
    // newline-separated choices show comma-joined. Other fields pass through unchanged.
    m_parameters->OnCellText = [](const std::string &field, const std::string &text, Dataset &) -> std::string {
        if (field == "AllowNull")
            return text == "0" ? "√" : "";
        // Text that parses to an index inside the list gives that name, so FieldType "1" shows
        // FieldTypeNames()[1], while "9" stays "9". Text that does not parse becomes 0 under toInt
        // and shows the first name.
        const auto name = [&text](const std::vector<std::string> &names) {
            const int index = QString::fromStdString(text).toInt();
            return index >= 0 && index < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(index)] : text;
        };
        if (field == "FieldType")
            return name(bom::FieldTypeNames());
        if (field == "FieldFormat")
            return name(bom::FieldFormatNames());
        if (field == "MemoList")
            return QString::fromStdString(text).replace(QLatin1Char('\n'), QLatin1Char(',')).toStdString();
        return text;
    };
    // Log rows are keyed by LogTime; the log page has no edit actions, only export.
    m_log = NewList(m_logView, "BOM日志", "LogTime",
                    {LayoutColumn("LogDetail", "日志", 420), LayoutColumn("Operator", "操作员", 80),
                     LayoutColumn("LogTime", "时间", 140)});

    // Connects the button with object name name to a member slot, run through Guarded. The buttons
    // exist here because Page created them above as descendants of this widget.
    const auto on = [this](const char *name, void (TBomDetailTabs::*slot)()) {
        connect(findChild<QPushButton *>(name), &QPushButton::clicked, this, [this, slot] { Guarded([&] { (this->*slot)(); }); });
    };
    on("btnMaterialNew", &TBomDetailTabs::MaterialNew);
    on("btnMaterialEdit", &TBomDetailTabs::MaterialEdit);
    on("btnMaterialDelete", &TBomDetailTabs::MaterialDelete);
    on("btnProductNew", &TBomDetailTabs::ProductNew);
    on("btnProductEdit", &TBomDetailTabs::ProductEdit);
    on("btnProductDelete", &TBomDetailTabs::ProductDelete);
    on("btnParamNew", &TBomDetailTabs::ParameterNew);
    on("btnParamEdit", &TBomDetailTabs::ParameterEdit);
    on("btnParamDelete", &TBomDetailTabs::ParameterDelete);
    on("btnFormulaEdit", &TBomDetailTabs::FormulaEdit);
    // The two import buttons share ImportLines: true writes materials, false writes products.
    connect(findChild<QPushButton *>("btnMaterialImport"), &QPushButton::clicked, this,
            [this] { Guarded([this] { ImportLines(true); }); });
    connect(findChild<QPushButton *>("btnProductImport"), &QPushButton::clicked, this,
            [this] { Guarded([this] { ImportLines(false); }); });
    // Each export button exports its own list. The lambda copies list with an init-capture,
    // because C++17 lambdas cannot capture a structured binding directly.
    const std::pair<const char *, TCommonListView *> exports[] = {{"btnMaterialExport", m_materials.get()},
                                                                 {"btnProductExport", m_products.get()},
                                                                 {"btnParamExport", m_parameters.get()},
                                                                 {"btnLogExport", m_log.get()}};
    for (const auto &[name, list] : exports)
        connect(findChild<QPushButton *>(name), &QPushButton::clicked, this,
                [this, list = list] { Guarded([list] { list->Export(false); }); });
    // Double-clicking a row acts like that page's edit button; the log view has no such binding.
    connect(m_materialView, &QTreeView::doubleClicked, this, [this] { Guarded([this] { MaterialEdit(); }); });
    connect(m_productView, &QTreeView::doubleClicked, this, [this] { Guarded([this] { ProductEdit(); }); });
    connect(m_parameterView, &QTreeView::doubleClicked, this, [this] { Guarded([this] { ParameterEdit(); }); });
}

// Releases the lists while the views they wrap, owned as Qt children, still exist; the QObject
// base deletes those views later.
TBomDetailTabs::~TBomDetailTabs()
{
    m_materials.reset();
    m_products.reset();
    m_parameters.reset();
    m_log.reset();
}

// Runs action and shows the text of any std::exception it throws as a warning box, so the
// exception does not leave the Qt slot.
template <typename Action> void TBomDetailTabs::Guarded(Action action)
{
    try {
        action();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

// Builds one tab named "tab"+name. It has a left-aligned row of buttons with the given object
// names and captions, above a tree view named "lv"+name that takes the remaining space. The view
// is returned to the caller through view.
QWidget *TBomDetailTabs::Page(const char *name, QTreeView *&view,
                              const std::vector<std::pair<const char *, const char *>> &buttons)
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tab") + QString::fromUtf8(name));
    auto *row = new QHBoxLayout;
    for (const auto &[object, caption] : buttons) {
        auto *button = new QPushButton(QString::fromUtf8(caption), page);
        button->setObjectName(object);
        row->addWidget(button);
    }
    row->addStretch(1);
    view = NewView(page, (std::string("lv") + name).c_str());
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(row);
    layout->addWidget(view, 1);
    return page;
}

// Every tab is cleared first, so an id of 0 or less leaves all tabs empty and later actions are
// refused by NeedItem.
void TBomDetailTabs::ShowItem(long long bomId)
{
    m_bomId = bomId;
    m_materials->Clear();
    m_products->Clear();
    m_parameters->Clear();
    m_log->Clear();
    m_formula->clear();
    if (bomId <= 0)
        return;
    const std::string id = std::to_string(bomId);
    m_materials->LoadRows("select * from V_BOMFrom where BOMID = " + id + " order by RecID");
    m_products->LoadRows("select * from V_BOM2 where BOMID = " + id + " order by RecID");
    // RowNo numbers the parameters 1, 2, … by counting the item's fields whose FieldID is at most
    // this one. For example, FieldIDs 7, 9 and 12 show as 1, 2 and 3.
    m_parameters->LoadRows("select FieldID,(select count(*) from G_P_BomCustomField c where c.BomID=f.BomID and "
                           "c.FieldID<=f.FieldID) as RowNo,FieldName,AllowNull,FieldType,FieldFormat,MemoList from "
                           "G_P_BomCustomField f where BomID = " + id + " order by FieldID");
    // The formula text is shown only when the item row still exists.
    if (const auto item = bom::LoadItem(bomId))
        m_formula->setPlainText(QString::fromStdString(item->priceExpr));
    LoadLog();
}

// Newest entries come first; RecID orders entries that share the same LogTime.
void TBomDetailTabs::LoadLog()
{
    m_log->Clear();
    m_log->LoadRows("select LogDetail,Operator,LogTime from G_Cfg_BomLog where BomID = " + std::to_string(m_bomId) +
                    " order by LogTime desc,RecID desc");
}

// Gate for every action that needs a shown item: it tells the user to pick one when m_bomId is 0
// or less.
bool TBomDetailTabs::NeedItem()
{
    if (m_bomId > 0)
        return true;
    ShowMessage("请先选择一条BOM表记录！", "提示", MessageIcon::Information, this);
    return false;
}

// Gives 0 when no row is selected, otherwise the selected row's key text as a number.
long long TBomDetailTabs::CurrentKey(const TCommonListView &list) const
{
    const int row = list.SelectedRow();
    return row < 0 ? 0 : std::stoll(list.KeyOf(row));
}

// Reloads every tab, including the log that the store has just written, before telling the owner
// through OnChanged.
void TBomDetailTabs::Changed()
{
    ShowItem(m_bomId);
    if (OnChanged)
        OnChanged();
}

// Record id 0 opens the editor for a new material line of the current item.
void TBomDetailTabs::MaterialNew()
{
    if (!NeedItem())
        return;
    TForm_BOMINEdit editor(this, m_bomId, 0);
    if (ActiveInteraction().RunModal(editor) == QDialog::Accepted)
        Changed();
}

void TBomDetailTabs::MaterialEdit()
{
    if (!NeedItem())
        return;
    const long long recId = CurrentKey(*m_materials);
    if (recId <= 0) {
        ShowMessage("请先选择一条原材料记录！", "提示", MessageIcon::Information, this);
        return;
    }
    TForm_BOMINEdit editor(this, m_bomId, recId);
    if (ActiveInteraction().RunModal(editor) == QDialog::Accepted)
        Changed();
}

// Deletes skip NeedItem. With no item shown, ShowItem has cleared the lists, so CurrentKey gives 0
// and the selection message appears instead.
void TBomDetailTabs::MaterialDelete()
{
    const long long recId = CurrentKey(*m_materials);
    if (recId <= 0) {
        ShowMessage("请选择要删除的原材料条目！", "提示", MessageIcon::Information, this);
        return;
    }
    if (!AskQuestion("确定删除吗？", "请确认", this))
        return;
    bom::DeleteMaterial(recId);
    Changed();
}

void TBomDetailTabs::ProductNew()
{
    if (!NeedItem())
        return;
    TForm_BOMOutEdit editor(this, m_bomId, 0);
    if (ActiveInteraction().RunModal(editor) == QDialog::Accepted)
        Changed();
}

void TBomDetailTabs::ProductEdit()
{
    if (!NeedItem())
        return;
    const long long recId = CurrentKey(*m_products);
    if (recId <= 0) {
        ShowMessage("请先选择一条输出产品记录！", "提示", MessageIcon::Information, this);
        return;
    }
    TForm_BOMOutEdit editor(this, m_bomId, recId);
    if (ActiveInteraction().RunModal(editor) == QDialog::Accepted)
        Changed();
}

void TBomDetailTabs::ProductDelete()
{
    const long long recId = CurrentKey(*m_products);
    if (recId <= 0) {
        ShowMessage("请选择要删除的输出产品条目！", "提示", MessageIcon::Information, this);
        return;
    }
    if (!AskQuestion("确定删除吗？", "请确认", this))
        return;
    bom::DeleteProduct(recId);
    Changed();
}

void TBomDetailTabs::ParameterNew()
{
    if (!NeedItem())
        return;
    // The limit is checked before the editor opens; CheckParameter checks it again when a new
    // parameter is saved.
    if (bom::ParameterCount(m_bomId) >= bom::kMaxParameters) {
        ShowMessage("定制参数最多设置20个！", "提示", MessageIcon::Information, this);
        return;
    }
    TForm_BOMParamEdit editor(this, m_bomId, 0);
    if (ActiveInteraction().RunModal(editor) == QDialog::Accepted)
        Changed();
}

void TBomDetailTabs::ParameterEdit()
{
    if (!NeedItem())
        return;
    const long long fieldId = CurrentKey(*m_parameters);
    if (fieldId <= 0) {
        ShowMessage("请先选择一条定制参数！", "提示", MessageIcon::Information, this);
        return;
    }
    TForm_BOMParamEdit editor(this, m_bomId, fieldId);
    if (ActiveInteraction().RunModal(editor) == QDialog::Accepted)
        Changed();
}

void TBomDetailTabs::ParameterDelete()
{
    const long long fieldId = CurrentKey(*m_parameters);
    if (fieldId <= 0) {
        ShowMessage("请选择要删除的定制参数！", "提示", MessageIcon::Information, this);
        return;
    }
    if (!AskQuestion("确定删除吗？", "请确认", this))
        return;
    bom::DeleteParameter(fieldId);
    Changed();
}

// The editor starts from the formula text currently shown, in price mode; acceptance reloads the
// page from the stored item.
void TBomDetailTabs::FormulaEdit()
{
    if (!NeedItem())
        return;
    TForm_BomFormulaEdit editor(this, TForm_BomFormulaEdit::Mode::Price, m_bomId,
                                m_formula->toPlainText().toStdString());
    if (ActiveInteraction().RunModal(editor) == QDialog::Accepted)
        Changed();
}

// Lets the user pick a workbook and a sheet. If no file name is chosen, nothing is read.
void TBomDetailTabs::ImportLines(bool material)
{
    if (!NeedItem())
        return;
    TForm_SelExcel dialog(this);
    dialog.ImportKind = kSheetImportKind;
    ActiveInteraction().RunModal(dialog);
    if (dialog.FileName.empty())
        return;
    const workbook::Workbook book = workbook::Workbook::Open(dialog.FileName);
    const Dataset sheet = book.ReadSheet(dialog.SheetName);
    std::vector<bom::SheetLine> lines;
    TImportSpec spec;
    // The goods-number heading carries an asterisk, but cells are read by the name without it.
    spec.headings = {"货品编号*", "规格", "数量", "单位", "备注"};
    // The check accepts every sheet line and only collects its cells with the Excel row number.
    // All validation is left to bom::ImportLines, which returns one problem text per refused line
    // and counts the lines it wrote.
    spec.check = [&lines](const TImportLine &line) {
        bom::SheetLine sheetLine;
        sheetLine.excelRow = line.ExcelRow();
        sheetLine.line.goodsNo = line.Cell("货品编号");
        sheetLine.line.specName = line.Cell("规格");
        sheetLine.line.count = line.Cell("数量");
        sheetLine.line.unit = line.Cell("单位");
        sheetLine.line.remark = line.Cell("备注");
        lines.push_back(std::move(sheetLine));
        return TImportVerdict::Accepted();
    };
    // Check runs spec.check over the sheet's lines, which fills lines before the store call below.
    TWorkbookImport::Check(sheet, spec);
    int written = 0;
    const std::vector<std::string> problems = bom::ImportLines(m_bomId, material, lines, &written);
    // With 3 lines written and 2 problems, the report is the success count for 3 followed by each
    // problem on its own CRLF-separated line.
    std::string report = "导入成功" + std::to_string(written) + "条。";
    for (const std::string &problem : problems)
        report += "\r\n" + problem;
    // The tabs reload only when at least one line was written; the report is shown either way.
    if (written > 0)
        Changed();
    ShowMessage(report, "提示", MessageIcon::Information, this);
}

} // namespace orva
