#pragma once

#include "host/db/noticerequest.h"
#include "orva/application.h"

#include <QImage>
#include <QMainWindow>

#include <cstdint>
#include <functional>

class QMdiArea;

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

    // Opens one menu entry as if the user chose it. Returns the form shown (null: none).
    QWidget *OpenMenu(int menuId);
    // The host's notice window for a ShowNotice request (non-blocking).
    QWidget *ShowNotice(const NoticeRequest &request);

    QMdiArea *mdiArea() const { return m_mdiArea; }
    // The main window with its MDI children, and the other visible windows of the application
    // (notices, dialogs, forms) drawn over it, cascading from its centre.
    QImage RenderScreen();

    // Also writes the status messages of menu entries to stderr (headless runs and scripts).
    void SetStatusEcho(bool on) { m_statusEcho = on; }

    // The caption the shell shows for a menu id ("" when unknown).
    static QString MenuCaption(int menuId);

private:
    void BuildMenu();
    void ShowError(const QString &text);
    void ShowStatus(const QString &text);

    MenuFormQuery m_query;
    QMdiArea *m_mdiArea = nullptr;
    bool m_statusEcho = false;
};

} // namespace orva::host
