/*
 * Builds the shell's main window and carries out its menus. Module entries go through the
 * MenuFormQuery given at construction, master-data entries open the host's own list forms, and
 * host-call entries prompt for arguments and then call a module operation. The menus exist from
 * construction, but the master-data and host-call actions stay disabled until SetDataService and
 * SetModule hand over a service and a module, which are held only as pointers. While a module form
 * is requested, MenuFormDeclined can record why none came back, and OpenMenu turns that reason
 * into a status message; RenderScreen composes a picture of the window and its other windows for
 * runs without a display.
 */
#include "host/app/mainwindow.h"

#include "host/app/masterdataforms.h"
#include "host/app/masterdatalistform.h"
#include "host/app/noticewindow.h"
#include "module/menutable.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QStatusBar>

#include <cstdio>
#include <exception>

namespace orva::host {

namespace {
// Menu 2028 opens a form of the host itself: its shop list.
constexpr int kHostFormMenuId = 2028;
// MenuCaption returns this for kHostFormMenuId before it looks in the module's menu table.
const char *const kHostFormCaption = "店铺授权管理";
}

MainWindow::MainWindow(MenuFormQuery query, QWidget *parent) : QMainWindow(parent), m_query(std::move(query))
{
    setObjectName("MainWindow");
    setWindowTitle(QStringLiteral("Orva"));
    resize(1280, 800);
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName("mdiArea");
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);
    BuildMenu();
    statusBar()->setObjectName("statusBar");
    statusBar()->showMessage(QStringLiteral("就绪"));
}

// The host's own id is checked first, then the module's table; an id found in neither gives an
// empty caption, which OpenMenu replaces with "菜单".
QString MainWindow::MenuCaption(int menuId)
{
    if (menuId == kHostFormMenuId)
        return QString::fromUtf8(kHostFormCaption);
    const orva::MenuEntry *entry = orva::FindMenuEntry(menuId);
    return entry ? QString::fromUtf8(entry->caption) : QString();
}

void MainWindow::BuildMenu()
{
    QMenu *menu = menuBar()->addMenu(QStringLiteral("基础配置"));
    menu->setObjectName("mnuBasicCfg");
    m_moduleMenu = menu;
    for (const orva::MenuEntry &entry : orva::MenuEntries()) {
        const int id = entry.menuId;
        // Each action shows the caption and the id, and the id is also stored in the action's
        // data; an id without a caption shows only "  (id)".
        QAction *action = menu->addAction(QStringLiteral("%1  (%2)").arg(MenuCaption(id)).arg(id));
        action->setObjectName(QStringLiteral("mni%1").arg(id));
        action->setData(id);
        // id is captured by value, so each action opens its own entry.
        connect(action, &QAction::triggered, this, [this, id] { OpenMenu(id); });
    }
    // The menu bar lists menus in the order they are added: 基础配置, then 资料, 宿主调用 and 窗口.
    BuildMasterDataMenu();
    BuildHostCallMenu();
    QMenu *window = menuBar()->addMenu(QStringLiteral("窗口"));
    window->setObjectName("mnuWindow");
    window->addAction(QStringLiteral("层叠"), m_mdiArea, &QMdiArea::cascadeSubWindows);
    window->addAction(QStringLiteral("平铺"), m_mdiArea, &QMdiArea::tileSubWindows);
    window->addAction(QStringLiteral("全部关闭"), m_mdiArea, &QMdiArea::closeAllSubWindows);
    window->addSeparator();
    window->addAction(QStringLiteral("退出"), this, &QWidget::close);
}

void MainWindow::BuildMasterDataMenu()
{
    // The master data the host owns and the module only reads: a new shop is set up here.
    m_masterDataMenu = menuBar()->addMenu(QStringLiteral("资料"));
    m_masterDataMenu->setObjectName("mnuMasterData");
    // The shop list is enabled from the start and goes through OpenMenu, so it reaches its form
    // through m_query like a module entry, not through OpenHostForm.
    QAction *shops = m_masterDataMenu->addAction(QStringLiteral("店铺授权管理  (2028)"));
    shops->setObjectName("mniHostShops");
    connect(shops, &QAction::triggered, this, [this] { OpenMenu(kHostFormMenuId); });
    const struct
    {
        const char *name;
        const char *caption;
    } entries[] = {{"mniHostWarehouses", "仓库目录"}, {"mniHostGoods", "货品目录"}, {"mniHostCombinations", "组合装"},
                   {"mniHostLogistics", "合作物流公司"}};
    for (const auto &entry : entries) {
        QAction *action = m_masterDataMenu->addAction(QString::fromUtf8(entry.caption));
        action->setObjectName(entry.name);
        // Stays disabled until SetDataService gets a non-null service; the object names are also
        // the keys OpenHostForm matches.
        action->setEnabled(false);
        const QString name = entry.name;
        connect(action, &QAction::triggered, this, [this, name] { OpenHostForm(name); });
    }
}

void MainWindow::BuildHostCallMenu()
{
    // The module's interface object as the host's own screens call it: every operation that opens
    // a window, with its arguments asked for first.
    m_hostCallMenu = menuBar()->addMenu(QStringLiteral("宿主调用"));
    m_hostCallMenu->setObjectName("mnuHostCall");
    for (const HostOperationCall &call : HostOperationCalls()) {
        const int slot = call.slot;
        QAction *action = m_hostCallMenu->addAction(QStringLiteral("%1  %2").arg(slot).arg(call.caption));
        action->setObjectName(QStringLiteral("mniHostCall%1").arg(slot));
        action->setEnabled(false);
        connect(action, &QAction::triggered, this, [this, slot] { CallHostOperation(slot); });
    }
    // The default prompt shows one modal input box per argument, seeded with the argument's
    // initial text; closing it gives nullopt, which CallHostOperation treats as a cancel.
    // SetArgumentPrompt can replace it later.
    m_prompt = [this](const QString &caption, const HostCallArgument &argument) -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(this, caption, argument.label, QLineEdit::Normal, argument.initial, &ok);
        return ok ? std::optional<QString>(text) : std::nullopt;
    };
}

void MainWindow::SetModule(orva::BasicCfgModule *module)
{
    m_module = module;
    // Every host-call action follows the module together; m_module is held, not owned.
    for (QAction *action : m_hostCallMenu->actions())
        action->setEnabled(module != nullptr);
}

QString MainWindow::CallHostOperation(int slot)
{
    const HostOperationCall *call = FindHostOperationCall(slot);
    // An unknown slot, or no module, returns an empty string and shows no status message.
    if (!call || !m_module)
        return {};
    const QString prefix = QStringLiteral("「%1」(%2)：").arg(call->caption).arg(slot);
    QStringList arguments;
    for (const HostCallArgument &argument : call->arguments) {
        // Without a prompt each argument takes its initial text, so the call runs without asking.
        const std::optional<QString> typed = m_prompt ? m_prompt(call->caption, argument) : std::optional<QString>(argument.initial);
        // The first cancelled argument stops the whole call before the module is called, and the
        // returned text is the status line just set, the prefix plus "已取消".
        if (!typed) {
            ShowStatus(prefix + QStringLiteral("已取消"));
            return statusBar()->currentMessage();
        }
        arguments << *typed;
    }
    QString result;
    try {
        result = call->call(*m_module, this, arguments);
    } catch (const std::exception &error) {
        // An exception from the module becomes the result text, trimmed, so it is shown and
        // returned like a normal result instead of leaving this method.
        result = QString::fromUtf8(error.what()).trimmed();
    }
    ShowStatus(prefix + result);
    return prefix + result;
}

void MainWindow::SetDataService(orva::DataService *service)
{
    m_dataService = service;
    for (QAction *action : m_masterDataMenu->actions()) {
        // Every master-data action except the shop list follows the service; the shop list stays
        // enabled because it goes through OpenMenu.
        if (action->objectName() != QLatin1String("mniHostShops"))
            action->setEnabled(service != nullptr);
    }
}

QWidget *MainWindow::OpenHostForm(const QString &actionName)
{
    // With no service nothing opens; an action name other than the four known ones leaves form
    // null, and null is returned.
    if (!m_dataService)
        return nullptr;
    MasterDataListForm *form = nullptr;
    if (actionName == QLatin1String("mniHostWarehouses"))
        form = CreateWarehouseListForm(*m_dataService, this);
    else if (actionName == QLatin1String("mniHostGoods"))
        form = CreateGoodsListForm(*m_dataService, this);
    else if (actionName == QLatin1String("mniHostCombinations"))
        form = CreateCombinationListForm(*m_dataService, this);
    else if (actionName == QLatin1String("mniHostLogistics"))
        form = CreateLogisticCompanyListForm(*m_dataService, this);
    if (!form)
        return nullptr;
    // The form is shown and raised here; the MDI area is not involved.
    form->show();
    form->raise();
    ShowStatus(QStringLiteral("「%1」：已打开").arg(form->windowTitle()));
    return form;
}

void MainWindow::MenuFormDeclined(int menuId, orva::MenuFormDecline reason)
{
    // The id is not kept: OpenMenu clears m_declined before each query, so the reason belongs to
    // the entry being opened.
    static_cast<void>(menuId);
    m_declined = reason;
}

std::string MainWindow::Title() const
{
    return windowTitle().toStdString();
}

QWidget *MainWindow::OwnerWidget() const
{
    // The interface method is const, but the owner it hands out must be a mutable widget.
    return const_cast<MainWindow *>(this);
}

void MainWindow::AdoptMdiChild(QWidget *form)
{
    if (!form)
        return;
    // A form already in a subwindow of this area is only shown and activated, so adopting it twice
    // does not wrap it in a second subwindow.
    if (auto *existing = qobject_cast<QMdiSubWindow *>(form->parentWidget()); existing && existing->mdiArea() == m_mdiArea) {
        existing->show();
        m_mdiArea->setActiveSubWindow(existing);
        return;
    }
    QMdiSubWindow *sub = m_mdiArea->addSubWindow(form);
    // Closing the subwindow deletes it, and with it the form it holds as a child.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    sub->show();
    m_mdiArea->setActiveSubWindow(sub);
}

void MainWindow::ShowError(const QString &text)
{
    // open() makes the box window-modal without blocking the caller; it deletes itself when
    // closed.
    auto *box = new QMessageBox(QMessageBox::Critical, windowTitle(), text, QMessageBox::Ok, this);
    box->setObjectName("msgHostError");
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void MainWindow::ShowStatus(const QString &text)
{
    statusBar()->showMessage(text);
    // The echo writes one stderr line per status message for headless runs and scripts.
    if (m_statusEcho)
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

QWidget *MainWindow::OpenMenu(int menuId)
{
    QString caption = MenuCaption(menuId);
    if (caption.isEmpty())
        caption = QStringLiteral("菜单");
    QWidget *form = nullptr;
    // Cleared before the query so that a reason left over from an earlier entry is not reported
    // for this one.
    m_declined.reset();
    try {
        // m_query may call MenuFormDeclined on this window, filling m_declined, before it returns
        // null.
        form = m_query(menuId, this);
    } catch (const std::exception &error) {
        // The full text goes to the error box; the status line uses it trimmed.
        const QString text = QString::fromUtf8(error.what());
        ShowStatus(QStringLiteral("「%1」(%2)：%3").arg(caption).arg(menuId).arg(text.trimmed()));
        ShowError(text);
        return nullptr;
    }
    if (!form) {
        // The module says why; without a word from it the entry has no screen.
        QString why = QStringLiteral("模块未提供此界面");
        // No recorded reason, or any reason other than these two, keeps the default message.
        if (m_declined == orva::MenuFormDecline::RightRefused)
            why = QStringLiteral("无此权限，操作被取消");
        else if (m_declined == orva::MenuFormDecline::Cancelled)
            why = QStringLiteral("已取消");
        ShowStatus(QStringLiteral("「%1」(%2)：%3").arg(caption).arg(menuId).arg(why));
        return nullptr;
    }
    // Three cases follow: a form already in an MDI subwindow, a dialog, or any other widget.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget())) {
        // The module adopted its MDI child already.
        sub->show();
        form->show();
    } else if (auto *dialog = qobject_cast<QDialog *>(form)) {
        // A parentless dialog is reparented to this window, keeping its flags plus Qt::Dialog, so
        // it stays a separate window owned by the main window.
        if (!dialog->parentWidget())
            dialog->setParent(this, dialog->windowFlags() | Qt::Dialog);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // open() shows the dialog window-modal without blocking, so OpenMenu returns at once.
        dialog->open();
    } else {
        // A form that is not yet a window, or has no parent, becomes a top-level window owned by
        // its parent or, failing that, by this window; setParent hides a widget, hence the show
        // below.
        if (!form->isWindow() || !form->parentWidget())
            form->setParent(form->parentWidget() ? form->parentWidget() : this, form->windowFlags() | Qt::Window);
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        form->raise();
    }
    ShowStatus(QStringLiteral("「%1」(%2)：已打开").arg(caption).arg(menuId));
    return form;
}

QWidget *MainWindow::ShowNotice(const NoticeRequest &request)
{
    // Parented to this window, so the notice is deleted with it at the latest; show does not
    // block.
    auto *notice = new NoticeWindow(request, this);
    notice->show();
    notice->raise();
    return notice;
}

QImage MainWindow::RenderScreen(bool withModuleMenu)
{
    // Posted and pending events run first, so freshly opened forms have laid out and painted
    // before the grab.
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    QImage image = grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QPainter painter(&image);
    const int titleHeight = 24;
    int cascade = 0;
    int menuRight = 0;
    QPixmap menuShot;
    QPoint menuAt;
    if (withModuleMenu) {
        // Offscreen there is no pop-up to grab: draw the menu itself below its title.
        m_moduleMenu->ensurePolished();
        m_moduleMenu->adjustSize();
        menuShot = m_moduleMenu->grab();
        const QRect title = menuBar()->actionGeometry(m_moduleMenu->menuAction());
        // The menu title's bottom-left corner in the menu bar, mapped into window coordinates, is
        // where the pulled-down menu is drawn.
        menuAt = menuBar()->mapTo(this, title.bottomLeft());
        menuRight = menuAt.x() + menuShot.width();
    }
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // Skips the main window itself, hidden windows, pop-ups, tooltips and menus.
        if (window == this || !window->isVisible() || window->windowType() == Qt::Popup
            || window->windowType() == Qt::ToolTip || qobject_cast<QMenu *>(window))
            continue;
        const QPixmap shot = window->grab();
        // Each window is centred, then shifted 32 pixels right and down per window already drawn;
        // e.g. on a 1680 × 1000 image a 400 × 300 window lands at (640, 350) and a second one of
        // that size at (672, 382).
        QPoint at((image.width() - shot.width()) / 2 + cascade, (image.height() - shot.height()) / 2 + cascade);
        // Keeps windows 16 pixels to the right of a drawn menu and at least 24 pixels down,
        // leaving room for the title bar above them; e.g. a menu ending at x 300 moves a window
        // from x 200 to x 316.
        at.setX(std::max(menuRight > 0 ? menuRight + 16 : 0, at.x()));
        at.setY(std::max(titleHeight, at.y()));
        // No window manager draws a frame offscreen: draw a title bar so the picture reads right.
        const QRect title(at.x(), at.y() - titleHeight, shot.width(), titleHeight);
        painter.fillRect(title, QColor(52, 86, 140));
        painter.setPen(Qt::white);
        painter.drawText(title.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, window->windowTitle());
        painter.drawPixmap(at, shot);
        painter.setPen(QColor(52, 86, 140));
        painter.drawRect(QRect(at, shot.size()).adjusted(0, 0, -1, -1));
        cascade += 32;
    }
    // The menu is painted last so that it lies over the windows, as a pulled-down menu would.
    if (!menuShot.isNull()) {
        painter.drawPixmap(menuAt, menuShot);
        painter.setPen(QColor(120, 120, 120));
        painter.drawRect(QRect(menuAt, menuShot.size()).adjusted(0, 0, -1, -1));
    }
    painter.end();
    return image;
}

} // namespace orva::host
