/*
 * Runs the dialog that picks a workbook file and one of its sheets for an import. Browsing opens
 * the file, fills the sheet list and preselects the sheet named for the current ImportKind. OK
 * checks the inputs, opens the workbook again and stores FileName and SheetName for the caller
 * before accepting. The open workbook stays in m_workbook so Query can read it, and failures reach
 * the user through ShowImportNotice while the reader's detail goes to the log.
 */
#include "import/form_selexcel.h"

#include "import/importkinds.h"
#include "import/sampletemplates.h"
#include "import/workbook.h"
#include "import/workbookmessages.h"
#include "session/hostrecord.h"
#include "orva/application.h"
#include "orva/dataservice.h"
#include "orva/error.h"
#include "orva/moduleapi.h"
#include "orva/session.h"
#include "ui/interaction.h"

#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <filesystem>

namespace orva {

void ShowImportNotice(const std::string &text)
{
    // The notice carries the application's title, or an empty title when no application is
    // current.
    Application *application = CurrentApplication();
    HostData().ShowNotice(text, application ? application->Title() : std::string(), kModuleFileName, 9, 0, 0, 400,
                          300, "", "");
}

namespace {

bool FileExists(const std::string &path)
{
    // The error_code form makes a missing or unreadable path give false instead of throwing, and
    // an empty path or a directory also gives false.
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(std::filesystem::path(path), error);
}

} // namespace

const char *TForm_SelExcel::FileFilter()
{
    // The product's filter named .csv but did not list it; the reader reads .csv, so it is listed.
    return "Excel files(*.XLS,*xls,*XLSX,*xlsx,*csv) (*.XLS *.xls *.XLSX *.xlsx *.csv *.CSV)";
}

TForm_SelExcel::TForm_SelExcel(QWidget *owner) : QDialog(owner)
{
    setObjectName("Form_SelExcel");
    setWindowTitle(QStringLiteral("导入Excel"));

    auto *layout = new QGridLayout(this);
    auto *lblFile = new QLabel(QStringLiteral("Excel文件："), this);
    lblFile->setObjectName("lblFile");
    m_edtFile = new QLineEdit(this);
    m_edtFile->setObjectName("edtFile");
    m_btnBrowse = new QPushButton(this);
    m_btnBrowse->setObjectName("btnBrowse");
    m_btnBrowse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    m_btnBrowse->setToolTip(QStringLiteral("选择文件"));
    auto *lblSheet = new QLabel(QStringLiteral("Excel页面："), this);
    lblSheet->setObjectName("lblSheet");
    m_cbbSheet = new QComboBox(this);
    m_cbbSheet->setObjectName("cbbSheet");
    m_lblTemplate = new QPushButton(QStringLiteral("推荐模板>>"), this);
    m_lblTemplate->setObjectName("lblTemplate");
    m_lblTemplate->setFlat(true);
    m_lblTemplate->setCursor(Qt::PointingHandCursor);
    m_lblHint1 = new QLabel(QStringLiteral("如果是多规格货品"), this);
    m_lblHint1->setObjectName("lblHint1");
    m_lblHint2 = new QLabel(QStringLiteral("excel表格上条码列内容填写多规格的条码+附加码"), this);
    m_lblHint2->setObjectName("lblHint2");
    m_lblSubHint = new QLabel(QStringLiteral("*原始单相同的订单，导入后中转物流信息相同"), this);
    m_lblSubHint->setObjectName("lblSubHint");
    m_btnOK = new QPushButton(QStringLiteral("确定[&O]"), this);
    m_btnOK->setObjectName("btnOK");
    m_btnOK->setDefault(true);
    m_btnCancel = new QPushButton(QStringLiteral("取消[&C]"), this);
    m_btnCancel->setObjectName("btnCancel");

    layout->addWidget(lblFile, 0, 0);
    layout->addWidget(m_edtFile, 0, 1);
    layout->addWidget(m_btnBrowse, 0, 2);
    layout->addWidget(lblSheet, 1, 0);
    layout->addWidget(m_cbbSheet, 1, 1, 1, 2);
    layout->addWidget(m_lblHint1, 2, 1, 1, 2);
    layout->addWidget(m_lblHint2, 3, 1, 1, 2);
    layout->addWidget(m_lblSubHint, 4, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_lblTemplate);
    buttons->addStretch();
    buttons->addWidget(m_btnOK);
    buttons->addWidget(m_btnCancel);
    layout->addLayout(buttons, 5, 0, 1, 3);
    // The hints start hidden, and FormShow decides which of them to show once the dialog appears.
    m_lblHint1->setVisible(false);
    m_lblHint2->setVisible(false);
    m_lblSubHint->setVisible(false);
    resize(460, 180);

    connect(m_btnBrowse, &QPushButton::clicked, this, &TForm_SelExcel::btnBrowseClick);
    connect(m_btnOK, &QPushButton::clicked, this, &TForm_SelExcel::btnOKClick);
    connect(m_btnCancel, &QPushButton::clicked, this, &TForm_SelExcel::btnCancelClick);
    connect(m_lblTemplate, &QPushButton::clicked, this, &TForm_SelExcel::lblTemplateClick);
}

TForm_SelExcel::~TForm_SelExcel() = default;

void TForm_SelExcel::showEvent(QShowEvent *event)
{
    // This runs on every show, so the hints follow whatever ImportKind and ImportSubKind hold at
    // that moment.
    QDialog::showEvent(event);
    FormShow();
}

void TForm_SelExcel::FormShow()
{
    // Kind 18 shows the two multi-spec barcode hints and sub-kind 2 the note on shared transfer
    // details. Every kind except 3 offers the template link.
    const bool multiSpec = ImportKind == 18;
    m_lblHint1->setVisible(multiSpec);
    m_lblHint2->setVisible(multiSpec);
    m_lblSubHint->setVisible(ImportSubKind == 2);
    m_lblTemplate->setVisible(ImportKind != 3);
}

Dataset TForm_SelExcel::Query(const std::string &sql) const
{
    // Query works only after OpenWorkbook has succeeded at least once.
    if (!m_workbook)
        throw OrvaError("没有打开的Excel文件");
    return m_workbook->Query(sql);
}

bool TForm_SelExcel::OpenWorkbook(const std::string &path)
{
    try {
        // m_workbook is replaced only after Open returns, so a failed open keeps the previous
        // workbook. Only OrvaError is caught here, and anything else propagates.
        m_workbook = std::make_unique<workbook::Workbook>(workbook::Workbook::Open(path));
        return true;
    } catch (const OrvaError &failure) {
        // The user gets the product's message; the reader's reason goes to the log for support.
        qWarning().noquote() << "workbook" << QString::fromStdString(path) << "not readable:" << failure.what();
        ShowImportNotice(workbook::kUnreadableWorkbookMessage);
        return false;
    }
}

void TForm_SelExcel::btnBrowseClick()
{
    const std::string path = ActiveInteraction().OpenFileName(this, "", "", FileFilter());
    // An empty path leaves the dialog unchanged.
    if (path.empty())
        return;
    if (!FileExists(path)) {
        ShowImportNotice(workbook::kMissingFileMessage);
        return;
    }
    m_edtFile->setText(QString::fromStdString(path));
    if (m_edtFile->text().isEmpty())
        return;
    // (The providers' type guessing needed a registry setting; this reader reads every cell as
    // text where types mix, so there is nothing to set.)
    if (!OpenWorkbook(path))
        return;

    // The sheet list is rebuilt only after the workbook has opened, so a failed open leaves the
    // previous list in place.
    m_cbbSheet->clear();
    for (const std::string &table : m_workbook->SheetTables())
        m_cbbSheet->addItem(QString::fromStdString(table));
    // findText gives -1 when the kind's sheet is absent. A kind with no sheet name also selects
    // nothing, which leaves OK to demand a choice.
    const int preselected = m_cbbSheet->findText(QString::fromStdString(ImportKindSheet(ImportKind)),
                                                 Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_cbbSheet->setCurrentIndex(ImportKindSheet(ImportKind).empty() ? -1 : preselected);
}

void TForm_SelExcel::btnOKClick()
{
    // The path is read from the edit box rather than from the last browse, so a typed path is
    // checked and opened here too. The file is reopened even when it was browsed, so one removed
    // or unreadable since is caught.
    const std::string path = m_edtFile->text().toStdString();
    if (path.empty()) {
        ShowImportNotice("请选择Excel文件！");
        return;
    }
    const std::string sheet = m_cbbSheet->currentText().toStdString();
    if (sheet.empty()) {
        ShowImportNotice("请选择Excel页面！");
        return;
    }
    if (!FileExists(path)) {
        ShowImportNotice(workbook::kMissingFileMessage);
        return;
    }
    if (!OpenWorkbook(path))
        return;
    // FileName and SheetName are set only on success and before accept, so the caller can read
    // them once the dialog is accepted.
    FileName = path;
    SheetName = sheet;
    accept();
}

void TForm_SelExcel::btnCancelClick()
{
    reject();
}

void TForm_SelExcel::lblTemplateClick()
{
    // Kinds without a sample file do nothing.
    const std::string sample = ImportKindSample(ImportKind);
    if (sample.empty())
        return;
    const std::filesystem::path folder = std::filesystem::path(HostSession().installDir) / "XMLSample";
    const std::filesystem::path file = folder / std::filesystem::path(sample);
    std::error_code error;
    // A sample already in place is opened as it is. It is written only when absent, and an error
    // while checking for it counts as absent.
    if (!std::filesystem::exists(file, error)) {
        // The product's template store is out of reach here: the module writes the sample itself.
        try {
            std::filesystem::create_directories(folder, error);
            // A directory failure becomes an OrvaError, so the single handler below reports it
            // with its message.
            if (error)
                throw OrvaError(error.message());
            WriteSampleTemplate(ImportKind, file.string());
        } catch (const std::exception &failure) {
            const std::string reason = failure.what();
            // An exception with no message still gets a notice, the generic one.
            ShowImportNotice(reason.empty() ? std::string("下载文件未知异常") : "下载文件异常：" + reason);
            return;
        }
    }
    ActiveInteraction().ShellOpen(file.string());
}

} // namespace orva
