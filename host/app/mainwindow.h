#pragma once

#include "host/db/noticerequest.h"
#include "orva/application.h"

#include <QImage>
#include <QMainWindow>

#include <cstdint>
#include <functional>
#include <optional>

#include "host/app/hostoperationcalls.h"

class QMdiArea;
class QMenu;

namespace orva {
class BasicCfgModule;
class DataService;
} // namespace orva

namespace orva::host {

// The shell's main window and the module's "application": MDI children of the module appear in
// its QMdiArea, other forms become windows owned by it. The menu "基础配置" lists the module's
// menu entries; choosing one asks the module for the form.
class MainWindow final : public QMainWindow, public orva::Application
{
    Q_OBJECT
public:
    // How a menu entry is turned into a form (the host context's QueryMenuForm).
    using MenuFormQuery = std::function<QWidget *(std::intptr_t menuId, orva::Application *application)>;

    explicit MainWindow(MenuFormQuery query, QWidget *parent = nullptr);

    // Application
    std::string Title() const override;
    QWidget *OwnerWidget() const override;
    void AdoptMdiChild(QWidget *form) override;
    void MenuFormDeclined(int menuId, orva::MenuFormDecline reason) override;

    // Opens one menu entry as if the user chose it. Returns the form shown (null: none).
    QWidget *OpenMenu(int menuId);
    // The host's notice window for a ShowNotice request (non-blocking).
    QWidget *ShowNotice(const NoticeRequest &request);

    // The database of the shell's own master-data windows (menu "资料"); without one they stay
    // disabled.
    void SetDataService(orva::DataService *service);
    // Opens one of the shell's master-data windows by the object name of its menu action
    // ("mniHostWarehouses", "mniHostGoods", "mniHostCombinations", "mniHostLogistics"); null when
    // unknown or disabled.
    QWidget *OpenHostForm(const QString &actionName);

    // The module's interface object, which the menu "宿主调用" calls as the host's own screens do;
    // without one the menu stays disabled.
    void SetModule(orva::BasicCfgModule *module);
    // Asks for one text per argument; nullopt when the user cancelled.
    using ArgumentPrompt = std::function<std::optional<QString>(const QString &caption, const HostCallArgument &argument)>;
    // Replaces the input boxes of the argument prompts (scripts and tests).
    void SetArgumentPrompt(ArgumentPrompt prompt) { m_prompt = std::move(prompt); }
    // Calls a module operation as its "宿主调用" entry does: prompts the arguments, calls the
    // module and shows "「caption」(slot)：" followed by the returned text, the raised message or
    // "已取消" in the status bar. Returns that status text ("" when the slot is not offered).
    QString CallHostOperation(int slot);

    QMdiArea *mdiArea() const { return m_mdiArea; }
    QMenu *moduleMenu() const { return m_moduleMenu; }
    // The main window with its MDI children, and the other visible windows of the application
    // (notices, dialogs, forms) drawn over it, cascading from its centre; withModuleMenu draws
    // the module's menu pulled down as well.
    QImage RenderScreen(bool withModuleMenu = false);

    // Also writes the status messages of menu entries to stderr (headless runs and scripts).
    void SetStatusEcho(bool on) { m_statusEcho = on; }

    // The caption the shell shows for a menu id ("" when unknown).
    static QString MenuCaption(int menuId);

private:
    void BuildMenu();
    void ShowError(const QString &text);
    void ShowStatus(const QString &text);

    void BuildMasterDataMenu();
    void BuildHostCallMenu();

    MenuFormQuery m_query;
    QMdiArea *m_mdiArea = nullptr;
    QMenu *m_moduleMenu = nullptr;
    QMenu *m_masterDataMenu = nullptr;
    orva::DataService *m_dataService = nullptr;
    QMenu *m_hostCallMenu = nullptr;
    orva::BasicCfgModule *m_module = nullptr;
    ArgumentPrompt m_prompt;
    // Why the module handed back no form for the menu entry being opened (set by MenuFormDeclined).
    std::optional<orva::MenuFormDecline> m_declined;
    bool m_statusEcho = false;
};

} // namespace orva::host
