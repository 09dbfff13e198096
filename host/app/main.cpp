#include "host/app/hostcontext.h"
#include "host/app/loginreminders.h"
#include "host/app/mainwindow.h"
#include "host/app/screenshot.h"
#include "host/app/shelloptions.h"
#include "host/db/mariadbdataservice.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <memory>

using orva::host::HostContext;
using orva::host::MainWindow;
using orva::host::TakeScreenshot;

namespace {

bool Headless()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

void Report(const QString &text, bool boxToo)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    if (boxToo)
        QMessageBox::critical(nullptr, QStringLiteral("Orva"), text);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orva"));
    QApplication::setApplicationDisplayName(QStringLiteral("Orva"));

    orva::host::ShellOptions options;
    QString message;
    bool helpRequested = false;
    if (!orva::host::ParseShellOptions(QApplication::arguments(), options, message, helpRequested)) {
        std::fprintf(helpRequested ? stdout : stderr, "%s\n", message.toLocal8Bit().constData());
        return helpRequested ? 0 : 2;
    }
    const bool headless = Headless() || !options.screenshotPath.isEmpty();

    HostContext context(options.host);
    try {
        context.Start();
    } catch (const std::exception &error) {
        Report(QStringLiteral("Orva 无法启动（数据文件夹 %1）：\n%2")
                   .arg(QString::fromStdString(context.dataDir()), QString::fromUtf8(error.what())),
               !headless);
        return 1;
    }
    if (options.demo) {
        // A refused or failed demo load is told, and the shell opens on the database as it is.
        try {
            const orva::host::DemoShopResult demo = context.LoadDemoShop();
            std::printf("%s\n", demo.alreadyLoaded ? "演示店铺已载入过，未重复载入"
                                                    : ("已载入演示店铺：" + std::to_string(demo.loadedFiles.size()) + " 个文件").c_str());
            std::fflush(stdout);
        } catch (const std::exception &error) {
            Report(QStringLiteral("演示店铺未载入：%1").arg(QString::fromUtf8(error.what())), !headless);
        }
    }

    // Declared after the context: the window and its forms go before the services they use.
    auto window = std::make_unique<MainWindow>(
        [&context](std::intptr_t id, orva::Application *application) { return context.QueryMenuForm(id, application); });
    MainWindow *mainWindow = window.get();
    mainWindow->SetStatusEcho(headless);
    mainWindow->SetDataService(context.dataService());
    mainWindow->SetModule(context.module());
    if (!options.screenshotPath.isEmpty())
        mainWindow->resize(1680, 1000); // room for the pulled-down menu beside the screens
    context.SetNoticeSink([mainWindow](const orva::host::NoticeRequest &request) { mainWindow->ShowNotice(request); });
    mainWindow->show();

    QTimer::singleShot(0, mainWindow, [mainWindow, &options, &context, headless] {
        // The operator's due login reminders come first; a run without a display asks nothing.
        if (!headless && context.module()) {
            try {
                orva::host::ShowDueLoginReminders(*context.dataService(), *context.module(), *mainWindow,
                                                  context.session().operatorId);
            } catch (const std::exception &error) {
                Report(QStringLiteral("登录提醒未能显示：%1").arg(QString::fromUtf8(error.what())), true);
            }
        }
        for (int id : options.openMenus)
            mainWindow->OpenMenu(id);
        if (!options.screenshotPath.isEmpty()) {
            // A short pause after the forms opened, so that their own queued work has run.
            QTimer::singleShot(250, mainWindow, [mainWindow, &options] { TakeScreenshot(*mainWindow, options.screenshotPath); });
        }
    });

    const int status = app.exec();
    context.SetNoticeSink({});
    // Close what the module left open while its services still exist.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget != mainWindow)
            widget->close();
    }
    window.reset();
    return status;
}
