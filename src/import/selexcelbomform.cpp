/*
 * Dialog that picks a workbook and four of its sheets for a BOM import, plus an optional import
 * mode. The caller sets UpdateMode before showing the dialog; a negative value hides the mode row.
 * Browse opens the workbook and fills all four combos with its sheet tables. OK checks the file
 * and the first three sheets, then writes FileName, Sheets and UpdateMode and accepts. The
 * template button writes the sample file if it is missing, then opens it.
 */
#include "import/selexcelbomform.h"

#include "import/bomimport.h"
#include "import/form_selexcel.h"
#include "import/workbook.h"
#include "import/workbookmessages.h"
#include "orva/error.h"
#include "orva/session.h"
#include "session/hostrecord.h"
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

// Index order (items, outputs, inputs, parameters) is the order of m_sheets and Sheets; OK
// requires indexes 0–2.
const char *const TSelExcelBomForm::kSheetCaptions[4] = {"选择BOM项目页面：", "选择输出产品页面：", "选择输入材料页面：",
                                                         "选择定制参数页面："};

namespace {

// Object names in the same order as the captions.
const char *const kSheetNames[4] = {"cbbBomSheet", "cbbOutputSheet", "cbbInputSheet", "cbbParamSheet"};

bool FileExists(const std::string &path)
{
    std::error_code error;
    // An empty path, a directory or a status error all count as no file.
    return !path.empty() && std::filesystem::is_regular_file(std::filesystem::path(path), error);
}

} // namespace

TSelExcelBomForm::TSelExcelBomForm(QWidget *owner) : QDialog(owner)
{
    setObjectName("SelExcelBomForm");
    setWindowTitle(QStringLiteral("Excel文档导入"));
    auto *layout = new QGridLayout(this);
    auto *lblFile = new QLabel(QStringLiteral("Excel文件："), this);
    m_edtFile = new QLineEdit(this);
    m_edtFile->setObjectName("edtFile");
    auto *btnBrowse = new QPushButton(this);
    btnBrowse->setObjectName("btnBrowse");
    btnBrowse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    layout->addWidget(lblFile, 0, 0);
    layout->addWidget(m_edtFile, 0, 1);
    layout->addWidget(btnBrowse, 0, 2);
    // Combo i sits in grid row i + 1 under the file row.
    for (int i = 0; i < 4; ++i) {
        layout->addWidget(new QLabel(QString::fromUtf8(kSheetCaptions[i]), this), i + 1, 0);
        m_sheets[i] = new QComboBox(this);
        m_sheets[i]->setObjectName(kSheetNames[i]);
        layout->addWidget(m_sheets[i], i + 1, 1, 1, 2);
    }
    auto *lblMode = new QLabel(QStringLiteral("导入方式："), this);
    lblMode->setObjectName("lblUpdateMode");
    m_cbbUpdateMode = new QComboBox(this);
    m_cbbUpdateMode->setObjectName("cbbUpdateMode");
    // The item data 0 or 1 is what OK writes back into UpdateMode.
    m_cbbUpdateMode->addItem(QStringLiteral("只新增BOM"), 0);
    m_cbbUpdateMode->addItem(QStringLiteral("新增并更新已有BOM"), 1);
    layout->addWidget(lblMode, 5, 0);
    layout->addWidget(m_cbbUpdateMode, 5, 1, 1, 2);
    auto *btnOK = new QPushButton(QStringLiteral("确定[&O]"), this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    auto *btnCancel = new QPushButton(QStringLiteral("取消[&C]"), this);
    btnCancel->setObjectName("btnCancel");
    auto *btnTemplate = new QPushButton(QStringLiteral("推荐模板"), this);
    btnTemplate->setObjectName("btnTemplate");
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnTemplate);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons, 6, 0, 1, 3);
    resize(460, 240);

    connect(btnBrowse, &QPushButton::clicked, this, &TSelExcelBomForm::btnBrowseClick);
    connect(btnOK, &QPushButton::clicked, this, &TSelExcelBomForm::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TSelExcelBomForm::btnCancelClick);
    connect(btnTemplate, &QPushButton::clicked, this, &TSelExcelBomForm::btnTemplateClick);
}

TSelExcelBomForm::~TSelExcelBomForm() = default;

void TSelExcelBomForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Example: UpdateMode 1 selects the second item; a value with no item gives findData -1, so
    // index 0 is selected.
    const bool withMode = UpdateMode >= 0;
    // Found by the object name set in the constructor.
    findChild<QLabel *>("lblUpdateMode")->setVisible(withMode);
    m_cbbUpdateMode->setVisible(withMode);
    if (withMode)
        m_cbbUpdateMode->setCurrentIndex(std::max(0, m_cbbUpdateMode->findData(UpdateMode)));
}

void TSelExcelBomForm::btnBrowseClick()
{
    const std::string path = ActiveInteraction().OpenFileName(this, "", "", TForm_SelExcel::FileFilter());
    // An empty path means the file dialog was cancelled.
    if (path.empty())
        return;
    if (!FileExists(path)) {
        ShowImportNotice(workbook::kMissingFileMessage);
        return;
    }
    m_edtFile->setText(QString::fromStdString(path));
    try {
        // If the open fails, the earlier workbook and the combo lists stay as they were.
        m_workbook = std::make_unique<workbook::Workbook>(workbook::Workbook::Open(path));
    } catch (const OrvaError &failure) {
        qWarning().noquote() << "workbook" << QString::fromStdString(path) << "not readable:" << failure.what();
        ShowImportNotice(workbook::kUnreadableWorkbookMessage);
        return;
    }
    // Every combo gets the same sheet list; index -1 leaves each one unchosen until the user
    // picks.
    for (QComboBox *combo : m_sheets) {
        combo->clear();
        for (const std::string &table : m_workbook->SheetTables())
            combo->addItem(QString::fromStdString(table));
        combo->setCurrentIndex(-1);
    }
}

void TSelExcelBomForm::btnOKClick()
{
    const std::string path = m_edtFile->text().toStdString();
    if (path.empty()) {
        ShowImportNotice("请选择Excel文件！");
        return;
    }
    // The bill needs its items, outputs and inputs; custom parameters may be left out.
    for (int i = 0; i < 3; ++i) {
        // Focus goes to the first combo still empty.
        if (m_sheets[i]->currentText().isEmpty()) {
            ShowImportNotice("请选择Excel页面！");
            m_sheets[i]->setFocus();
            return;
        }
    }
    // Checked again here because the path may have been typed or the file removed since browsing.
    if (!FileExists(path)) {
        ShowImportNotice(workbook::kMissingFileMessage);
        return;
    }
    // Outputs are written only after every check passes; Sheets[3] may be "".
    FileName = path;
    for (int i = 0; i < 4; ++i)
        Sheets[i] = m_sheets[i]->currentText().toStdString();
    // Written back only when the caller enabled the mode, so a negative value stays negative.
    if (UpdateMode >= 0)
        UpdateMode = m_cbbUpdateMode->currentData().toInt();
    accept();
}

void TSelExcelBomForm::btnTemplateClick()
{
    // The sample is written beside the other import samples when it is not there yet.
    const std::filesystem::path folder = std::filesystem::path(HostSession().installDir) / "XMLSample";
    const std::filesystem::path file = folder / kSampleFile;
    std::error_code error;
    // An error while checking counts as "not there", so the sample is written.
    if (!std::filesystem::exists(file, error)) {
        try {
            std::filesystem::create_directories(folder, error);
            if (error)
                throw OrvaError(error.message());
            TBomImport::WriteSample(file.string());
        } catch (const std::exception &failure) {
            // An exception with empty text gets the generic message.
            const std::string reason = failure.what();
            ShowImportNotice(reason.empty() ? std::string("下载文件未知异常") : "下载文件异常：" + reason);
            return;
        }
    }
    // Opens the sample through the shell, whether it was just written or was already there.
    ActiveInteraction().ShellOpen(file.string());
}

void TSelExcelBomForm::btnCancelClick()
{
    reject();
}

} // namespace orva
