/*
 * Maps each cooperating logistics company to an ordered list of interface libraries, each with a
 * set of shop types, and docks the selected library's own configuration form. LoadData fills the
 * company list and the shop-type choices from one snapshot held in m_data. Selecting a company
 * rebuilds the interface tabs, and selecting a tab shows its shop types and docks its form through
 * ShowInterface. Edits change m_data in place and mark the company changed. btnSaveClick checks
 * and writes all assignments in one batch, then asks the loaded libraries of each changed company
 * to save their own settings. m_filling keeps the handlers quiet while widgets are refilled in
 * code.
 */
#include "logistics/frmlogisticintmapper.h"

#include "controls/qmadvancedkeycomboboxex.h"
#include "data/dataroutines.h"
#include "logistics/frm_logisticintlog.h"
#include "logistics/frmselmapperlogisticint.h"
#include "plugins/logisticintmanager.h"
#include "session/formregistry.h"
#include "session/hostrecord.h"
#include "ui/interaction.h"
#include "orva/logisticinterface.h"
#include "orva/session.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include <filesystem>

namespace orva {

namespace {

// The product's pages for an interface without its own help address and for how orders find
// their interface.
const char *const kDefaultHelpLink = "https://help.orva.example/logistics/interfaces";
const char *const kMatchingHelpLink = "https://help.orva.example/logistics/interface-matching";
// Caption of the tab that FocusCompany prefers, compared without regard to case.
const char *const kUnifiedTemplate = "菜鸟统一模板";

// Hides the saving panel however the save ends.
class SavingPanelGuard
{
public:
    // Raised so the overlay, a plain child placed by fixed geometry, is drawn above the widgets in
    // the layouts.
    explicit SavingPanelGuard(QWidget *panel) : m_panel(panel)
    {
        m_panel->show();
        m_panel->raise();
    }
    ~SavingPanelGuard() { m_panel->hide(); }
    SavingPanelGuard(const SavingPanelGuard &) = delete;
    SavingPanelGuard &operator=(const SavingPanelGuard &) = delete;

private:
    QWidget *m_panel;
};

} // namespace

// A null manager means the object returned by LogisticIntManager() is used.
TfrmLogisticIntMapper::TfrmLogisticIntMapper(QWidget *owner, TLogisticIntManager *manager)
    : QDialog(owner), m_manager(manager ? *manager : LogisticIntManager())
{
    setObjectName("TfrmLogisticIntMapper");
    setWindowTitle(QStringLiteral("物流接口设置"));
    resize(980, 640);

    edtSearch = new QLineEdit(this);
    edtSearch->setObjectName("edtSearch");
    edtSearch->setPlaceholderText(QStringLiteral("搜索物流公司"));
    lbxLogisticList = new QListWidget(this);
    lbxLogisticList->setObjectName("lbxLogisticList");
    auto *left = new QVBoxLayout;
    left->addWidget(edtSearch);
    left->addWidget(lbxLogisticList, 1);

    pgcIntNav = new QTabBar(this);
    pgcIntNav->setObjectName("pgcIntNav");
    pgcIntNav->setShape(QTabBar::RoundedNorth);
    pgcIntNav->setExpanding(false);
    btnAddInt = new QPushButton(QStringLiteral("添加"), this);
    btnAddInt->setObjectName("btnAddInt");
    btnAddInt->setToolTip(QStringLiteral("添加接口"));
    btnDelInt = new QPushButton(QStringLiteral("移除"), this);
    btnDelInt->setObjectName("btnDelInt");
    btnDelInt->setToolTip(QStringLiteral("移除接口"));
    auto *tabs = new QHBoxLayout;
    tabs->addWidget(pgcIntNav, 1);
    tabs->addWidget(btnAddInt);
    tabs->addWidget(btnDelInt);

    auto *lblShopType = new QLabel(QStringLiteral("店铺类别"), this);
    cbbShopType = new TQmAdvancedKeyComboBoxEx(this);
    cbbShopType->setObjectName("cbbShopType");
    cbbShopType->SetMultiCheck(true);
    cbbShopType->SetTextHint(QStringLiteral("请选择…"));
    auto *shopType = new QHBoxLayout;
    shopType->addWidget(lblShopType);
    shopType->addWidget(cbbShopType, 1);

    pnlIntConfig = new QWidget(this);
    pnlIntConfig->setObjectName("pnlIntConfig");
    m_configLayout = new QVBoxLayout(pnlIntConfig);
    m_configLayout->setContentsMargins(0, 0, 0, 0);

    lblVersion = new QLabel(QStringLiteral("接口版本号："), this);
    lblVersion->setObjectName("lblVersion");
    lblHelp = new QLabel(QStringLiteral("查看在线帮助文档"), this);
    lblHelp->setObjectName("lblHelp");
    lblHelp->setCursor(Qt::PointingHandCursor);
    lblHelp->setStyleSheet(QStringLiteral("color: #1f5fbf; text-decoration: underline;"));
    auto *info = new QHBoxLayout;
    info->addWidget(lblVersion);
    info->addStretch();
    info->addWidget(lblHelp);

    auto *right = new QVBoxLayout;
    right->addLayout(tabs);
    right->addLayout(shopType);
    right->addWidget(pnlIntConfig, 1);
    right->addLayout(info);

    btnSave = new QPushButton(QStringLiteral("保存"), this);
    btnSave->setObjectName("btnSave");
    btnClose = new QPushButton(QStringLiteral("关闭"), this);
    btnClose->setObjectName("btnClose");
    btnOpenLog = new QPushButton(QStringLiteral("打开日志文件"), this);
    btnOpenLog->setObjectName("btnOpenLog");
    btnLog = new QPushButton(QStringLiteral("操作日志"), this);
    btnLog->setObjectName("btnLog");
    auto *lblRestart = new QLabel(QStringLiteral("注：修改物流接口配置后，需重启客户端才能生效。"), this);
    lblRestart->setObjectName("lblRestart");
    lblIntDesc = new QLabel(QStringLiteral("订单匹配物流接口说明"), this);
    lblIntDesc->setObjectName("lblIntDesc");
    lblIntDesc->setCursor(Qt::PointingHandCursor);
    lblIntDesc->setStyleSheet(QStringLiteral("color: #1f5fbf; text-decoration: underline;"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(btnOpenLog);
    bottom->addWidget(btnLog);
    bottom->addWidget(lblRestart);
    bottom->addWidget(lblIntDesc);
    bottom->addStretch();
    bottom->addWidget(btnSave);
    bottom->addWidget(btnClose);

    auto *body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(bottom);

    // Laid over the body at fixed coordinates rather than in a layout, and hidden until a save
    // runs.
    pnlSaving = new QLabel(QStringLiteral("正在保存，请稍后..."), this);
    pnlSaving->setObjectName("pnlSaving");
    pnlSaving->setAlignment(Qt::AlignCenter);
    pnlSaving->setFrameShape(QFrame::Box);
    pnlSaving->setAutoFillBackground(true);
    pnlSaving->setGeometry(340, 260, 300, 60);
    pnlSaving->hide();

    connect(edtSearch, &QLineEdit::textChanged, this, [this] { edtSearchChange(); });
    // Row and tab changes run through Guarded, so a std::exception thrown while rebuilding tabs or
    // docking a form becomes a warning.
    connect(lbxLogisticList, &QListWidget::currentRowChanged, this, [this] { Guarded(&TfrmLogisticIntMapper::lbxLogisticListClick); });
    connect(pgcIntNav, &QTabBar::currentChanged, this, [this] { Guarded(&TfrmLogisticIntMapper::pgcIntNavChange); });
    // The shop-type combo reports changes through a callback member rather than a Qt signal. The
    // handler itself ignores changes made while m_filling is set.
    cbbShopType->OnChange = [this] { cbbShopTypeChange(); };
    connect(btnAddInt, &QPushButton::clicked, this, [this] { Guarded(&TfrmLogisticIntMapper::btnAddIntClick); });
    connect(btnDelInt, &QPushButton::clicked, this, [this] { Guarded(&TfrmLogisticIntMapper::btnDelIntClick); });
    connect(btnSave, &QPushButton::clicked, this, [this] { Guarded(&TfrmLogisticIntMapper::btnSaveClick); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnOpenLog, &QPushButton::clicked, this, [this] { Guarded(&TfrmLogisticIntMapper::btnOpenLogClick); });
    connect(btnLog, &QPushButton::clicked, this, [this] { Guarded(&TfrmLogisticIntMapper::btnLogClick); });
    // The two labels act as links: eventFilter turns a mouse release on either of them into its
    // click handler.
    lblHelp->installEventFilter(this);
    lblIntDesc->installEventFilter(this);
    // Runs before any data is loaded. With no company selected, it disables removal, the shop
    // types and the log button.
    ShowInterface();
}

TfrmLogisticIntMapper::~TfrmLogisticIntMapper()
{
    // The configuration forms belong to their libraries: hand them back instead of deleting them.
    for (auto &[name, form] : m_docked) {
        // The QPointer is null for a form that was already destroyed elsewhere, so that form is
        // skipped.
        if (form) {
            form->hide();
            form->setParent(nullptr);
        }
    }
}

// Every handler that can throw goes through here, so the slot always returns normally.
void TfrmLogisticIntMapper::Guarded(void (TfrmLogisticIntMapper::*handler)())
{
    try {
        (this->*handler)();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

// The filter only reacts to the release. It always passes the event on, so the labels keep their
// normal handling.
bool TfrmLogisticIntMapper::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == lblHelp)
            lblHelpClick();
        else if (watched == lblIntDesc)
            lblIntDescClick();
    }
    return QDialog::eventFilter(watched, event);
}

// Acts on the first show only. Loading is deferred to a zero-delay timer, so the window is painted
// before the data is read. Later shows do not reload.
void TfrmLogisticIntMapper::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    QTimer::singleShot(0, this, [this] { Guarded(&TfrmLogisticIntMapper::tmrFormShowTimer); });
}

void TfrmLogisticIntMapper::tmrFormShowTimer()
{
    LoadData();
    // NoFocus and FocusLogisticID are set by the caller before the show. A FocusLogisticID of 0 or
    // less falls back to LogisticIntFocusCompany().
    if (NoFocus || m_data.companies.empty())
        return;
    FocusCompany(FocusLogisticID > 0 ? FocusLogisticID : LogisticIntFocusCompany());
}

void TfrmLogisticIntMapper::LoadData()
{
    // Loaded into a local first, so a load that throws leaves m_data and the widgets as they were.
    LogisticIntMapperData data = LoadLogisticIntMapper();
    // m_filling stops currentRowChanged from rebuilding tabs for each cleared or added row.
    // RebuildTabs runs once at the end instead.
    m_filling = true;
    m_data = std::move(data);
    cbbShopType->Clear();
    for (const std::string &key : m_data.shopTypes)
        cbbShopType->Add(cbbShopType->SpecialChar(key) + "=" + cbbShopType->SpecialChar(key));
    lbxLogisticList->clear();
    for (const LogisticIntCompany &company : m_data.companies) {
        auto *item = new QListWidgetItem(QString::fromStdString(company.name), lbxLogisticList);
        // The item stores the company id, which is how the current company is found in m_data. The
        // search only hides rows and never removes them.
        item->setData(Qt::UserRole, company.logisticId);
    }
    m_filling = false;
    edtSearchChange();
    RebuildTabs();
}

// Selects the company with this id, then its kUnifiedTemplate tab if it has one; otherwise
// RebuildTabs has already chosen the first tab. setCurrentRow rebuilds the tabs through the
// signal, because m_filling is clear here. An id that is not listed changes nothing.
void TfrmLogisticIntMapper::FocusCompany(long long logisticId)
{
    for (int row = 0; row < lbxLogisticList->count(); ++row) {
        if (lbxLogisticList->item(row)->data(Qt::UserRole).toLongLong() != logisticId)
            continue;
        lbxLogisticList->setCurrentRow(row);
        for (int tab = 0; tab < pgcIntNav->count(); ++tab) {
            if (pgcIntNav->tabText(tab).compare(QString::fromUtf8(kUnifiedTemplate), Qt::CaseInsensitive) == 0) {
                pgcIntNav->setCurrentIndex(tab);
                break;
            }
        }
        return;
    }
}

void TfrmLogisticIntMapper::edtSearchChange()
{
    // A search that is empty or only spaces shows every row. A current row that becomes hidden
    // stays current.
    const QString text = edtSearch->text().trimmed();
    for (int row = 0; row < lbxLogisticList->count(); ++row) {
        QListWidgetItem *item = lbxLogisticList->item(row);
        item->setHidden(!text.isEmpty() && !item->text().contains(text, Qt::CaseInsensitive));
    }
}

// Returns a pointer into m_data.companies, or null when no row is current. The pointer is valid
// until LoadData replaces the snapshot.
LogisticIntCompany *TfrmLogisticIntMapper::MutableCurrentCompany()
{
    QListWidgetItem *item = lbxLogisticList->currentItem();
    if (!item)
        return nullptr;
    const long long id = item->data(Qt::UserRole).toLongLong();
    for (LogisticIntCompany &company : m_data.companies) {
        if (company.logisticId == id)
            return &company;
    }
    return nullptr;
}

const LogisticIntCompany *TfrmLogisticIntMapper::CurrentCompany() const
{
    // Reuses MutableCurrentCompany's lookup and hands the result back as const.
    return const_cast<TfrmLogisticIntMapper *>(this)->MutableCurrentCompany();
}

const LogisticIntCatalogueItem *TfrmLogisticIntMapper::CatalogueItem(long long intId) const
{
    for (const LogisticIntCatalogueItem &item : m_data.catalogue) {
        if (item.recId == intId)
            return &item;
    }
    return nullptr;
}

// The tab index equals the index into the company's assignments, because RebuildTabs adds one tab
// per assignment in order. Returns null when there is no company or no tab, or when the interface
// id is missing from the catalogue.
const LogisticIntCatalogueItem *TfrmLogisticIntMapper::CurrentInterface() const
{
    const LogisticIntCompany *company = CurrentCompany();
    const int tab = pgcIntNav->currentIndex();
    if (!company || tab < 0 || tab >= static_cast<int>(company->assignments.size()))
        return nullptr;
    return CatalogueItem(company->assignments[static_cast<std::size_t>(tab)].intId);
}

void TfrmLogisticIntMapper::lbxLogisticListClick()
{
    if (!m_filling)
        RebuildTabs();
}

// Removing and adding tabs emits currentChanged; m_filling makes pgcIntNavChange ignore those
// signals, so ShowInterface runs once at the end. An assignment whose interface is missing from
// the catalogue still gets a tab, captioned with its id.
void TfrmLogisticIntMapper::RebuildTabs()
{
    m_filling = true;
    while (pgcIntNav->count() > 0)
        pgcIntNav->removeTab(0);
    if (const LogisticIntCompany *company = CurrentCompany()) {
        for (const LogisticIntAssignment &assignment : company->assignments) {
            const LogisticIntCatalogueItem *item = CatalogueItem(assignment.intId);
            pgcIntNav->addTab(item ? QString::fromStdString(item->dllDesc) : QStringLiteral("接口%1").arg(assignment.intId));
        }
        if (pgcIntNav->count() > 0)
            pgcIntNav->setCurrentIndex(0);
    }
    m_filling = false;
    ShowInterface();
}

void TfrmLogisticIntMapper::pgcIntNavChange()
{
    if (!m_filling)
        ShowInterface();
}

// Hides every docked form first, so at most one is visible. The shop types are set under
// m_filling, so cbbShopTypeChange does not write them back as a user edit.
void TfrmLogisticIntMapper::ShowInterface()
{
    for (auto &[name, form] : m_docked) {
        if (form)
            form->hide();
    }
    const LogisticIntCompany *company = CurrentCompany();
    const int tab = pgcIntNav->currentIndex();
    const bool hasTab = company && tab >= 0 && tab < static_cast<int>(company->assignments.size());
    btnDelInt->setEnabled(hasTab);
    cbbShopType->setEnabled(hasTab);
    m_filling = true;
    cbbShopType->SetKeyValue(hasTab ? company->assignments[static_cast<std::size_t>(tab)].shopTypeList : std::string());
    m_filling = false;
    const LogisticIntCatalogueItem *item = hasTab ? CurrentInterface() : nullptr;
    btnLog->setEnabled(item != nullptr);
    lblVersion->setText(QStringLiteral("接口版本号："));
    // With no interface, the help label returns to its generic text, nothing is docked, and the
    // version label stays bare.
    if (!item) {
        lblHelp->setText(QStringLiteral("查看在线帮助文档"));
        return;
    }
    lblHelp->setText(QStringLiteral("查看“%1”在线帮助文档").arg(QString::fromStdString(item->dllDesc)));
    DockForm(*item);
}

// The version label starts with the error text and is replaced only when the library is found.
// Each library's form is created once, parented to pnlIntConfig and cached by dllName. If that
// form is destroyed elsewhere, the QPointer clears and the form is requested again. A null form
// leaves only the version shown.
void TfrmLogisticIntMapper::DockForm(const LogisticIntCatalogueItem &item)
{
    lblVersion->setText(QStringLiteral("接口版本号：接口文件异常"));
    LogisticInterface *plugin = m_manager.Interface(item.dllName);
    if (!plugin)
        return;
    lblVersion->setText(QStringLiteral("接口版本号：") + QString::fromStdString(plugin->Version()));
    QPointer<QWidget> &docked = m_docked[item.dllName];
    if (!docked) {
        QWidget *form = plugin->ConfigForm();
        if (!form)
            return;
        form->setParent(pnlIntConfig);
        m_configLayout->addWidget(form);
        docked = form;
    }
    docked->show();
    docked->raise();
}

QWidget *TfrmLogisticIntMapper::DockedForm() const
{
    const LogisticIntCatalogueItem *item = CurrentInterface();
    if (!item)
        return nullptr;
    const auto found = m_docked.find(item->dllName);
    return found == m_docked.end() ? nullptr : found->second.data();
}

// Writes the chosen keys to the assignment under the current tab and marks the company changed, so
// that btnSaveClick saves it.
void TfrmLogisticIntMapper::cbbShopTypeChange()
{
    if (m_filling)
        return;
    LogisticIntCompany *company = MutableCurrentCompany();
    const int tab = pgcIntNav->currentIndex();
    if (!company || tab < 0 || tab >= static_cast<int>(company->assignments.size()))
        return;
    company->assignments[static_cast<std::size_t>(tab)].shopTypeList = cbbShopType->KeyValue();
    company->changed = true;
}

// The picker receives the ids already assigned. A cancel, or a SelectedIntID of 0 or less, adds
// nothing. A new assignment starts with no shop types.
void TfrmLogisticIntMapper::btnAddIntClick()
{
    LogisticIntCompany *company = MutableCurrentCompany();
    if (!company) {
        ShowMessage("请选中合作物流公司！", "提示", MessageIcon::Information, this);
        return;
    }
    std::vector<long long> assigned;
    for (const LogisticIntAssignment &assignment : company->assignments)
        assigned.push_back(assignment.intId);
    TfrmSelMapperLogisticInt dialog(this, assigned);
    dialog.LoadTree();
    if (ActiveInteraction().RunModal(dialog) != QDialog::Accepted || dialog.SelectedIntID <= 0)
        return;
    company->assignments.push_back({dialog.SelectedIntID, std::string()});
    company->changed = true;
    RebuildTabs();
    // RebuildTabs has selected tab 0, so this moves to the last tab to show the interface just
    // added.
    pgcIntNav->setCurrentIndex(pgcIntNav->count() - 1);
}

void TfrmLogisticIntMapper::btnDelIntClick()
{
    LogisticIntCompany *company = MutableCurrentCompany();
    const int tab = pgcIntNav->currentIndex();
    if (!company || tab < 0 || tab >= static_cast<int>(company->assignments.size()))
        return;
    // The assignment's shop types go with it, and RebuildTabs returns to the first tab.
    company->assignments.erase(company->assignments.begin() + tab);
    company->changed = true;
    RebuildTabs();
}

bool TfrmLogisticIntMapper::SavingPanelVisible() const
{
    return !pnlSaving->isHidden();
}

void TfrmLogisticIntMapper::btnSaveClick()
{
    std::vector<std::string> failures;
    {
        SavingPanelGuard saving(pnlSaving);
        const std::string problem = CheckLogisticIntMapper(m_data.companies);
        if (!problem.empty()) {
            // Hidden before the message so the box is not shown over the saving panel. The guard
            // hides it again on return, and nothing has been written yet.
            pnlSaving->hide();
            ShowMessage(problem, "提示", MessageIcon::Information, this);
            return;
        }
        const std::string batch = LogisticIntMapperSaveBatch(m_data.companies);
        // An empty batch skips the database call. An exception from the write leaves the scope,
        // hides the panel through the guard and reaches Guarded, with no success message.
        if (!batch.empty())
            ExecSQL(batch);
        // The assignments are written: what follows can fail without undoing them, so its
        // failures are told after the save is reported.
        for (LogisticIntCompany &company : m_data.companies) {
            if (!company.changed)
                continue;
            // The flag is cleared before the libraries save, so a library failure does not mark
            // the company for the next save.
            company.changed = false;
            for (const LogisticIntAssignment &assignment : company.assignments) {
                const LogisticIntCatalogueItem *item = CatalogueItem(assignment.intId);
                // An assignment is skipped when its interface is not in the catalogue or when
                // LoadedInterface returns no library.
                LogisticInterface *plugin = item ? m_manager.LoadedInterface(item->dllName) : nullptr;
                if (!plugin)
                    continue;
                try {
                    // The company id is narrowed to 32 bits for the library call.
                    plugin->SaveConfig(static_cast<std::int32_t>(company.logisticId));
                } catch (const std::exception &error) {
                    failures.emplace_back(error.what());
                }
            }
        }
        // The two tables are announced in order. After the first failure, the second is not
        // attempted.
        for (const char *table : {"g_cfg_sys", "g_cfg_logisticintmapper"}) {
            try {
                m_manager.Post().CacheChanged(table);
            } catch (const std::exception &error) {
                failures.emplace_back(error.what());
                break;
            }
        }
    }
    // Reached after the guard has hidden the panel. Success is reported even when library or cache
    // steps failed; those failures follow as separate warnings.
    ShowMessage("保存成功", "提示", MessageIcon::Information, this);
    for (const std::string &failure : failures)
        ShowMessage(failure, "提示", MessageIcon::Warning, this);
}

void TfrmLogisticIntMapper::btnOpenLogClick()
{
    // Log folder under the install directory. A creation error is captured in error_code and
    // ignored, so the folder is still opened.
    const std::filesystem::path folder = std::filesystem::path(HostSession().installDir) / "Log" / "LogisticLog";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    ActiveInteraction().ShellOpen(folder.string() + "/");
}

void TfrmLogisticIntMapper::btnLogClick()
{
    // With no interface selected there is nothing to show, which matches the disabled button.
    const LogisticIntCatalogueItem *item = CurrentInterface();
    if (!item)
        return;
    TFrm_LogisticIntLog log(this, item->dllName, item->dllDesc);
    log.ShowLog();
    ActiveInteraction().RunModal(log);
}

void TfrmLogisticIntMapper::lblHelpClick()
{
    const LogisticIntCatalogueItem *item = CurrentInterface();
    // No interface selected, or an interface without its own help address, opens the default page.
    const std::string link = item && !item->helpLink.empty() ? item->helpLink : std::string(kDefaultHelpLink);
    ActiveInteraction().ShellOpen(link);
}

void TfrmLogisticIntMapper::lblIntDescClick()
{
    ActiveInteraction().ShellOpen(kMatchingHelpLink);
}

void ShowLogisticIntMapperModal(QWidget *owner)
{
    // Created on the stack and run modally. showEvent loads the data on the first show, so no
    // FormShow call is needed.
    TfrmLogisticIntMapper form(owner);
    ActiveInteraction().RunModal(form);
}

namespace {

// Unlike the self-send template registrar, this one makes no load call: the data is read in
// showEvent once the host shows the form.
const MenuFormRegistrar kRegistrar("TfrmLogisticIntMapper", [](const MenuFormRequest &request) -> QWidget * {
    auto *form = new TfrmLogisticIntMapper(request.owner);
    // The host shows the menu form and forgets it: it goes when the user closes it.
    form->setAttribute(Qt::WA_DeleteOnClose);
    return form;
});

} // namespace

} // namespace orva
