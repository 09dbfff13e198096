#include "host/app/hostcontext.h"
#include "host/app/mainwindow.h"
#include "host/app/shelloptions.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <memory>

using orva::host::HostContext;
using orva::host::MainWindow;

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

// Lets layouts and posted events finish, writes the picture and ends the event loop.
void TakeScreenshot(MainWindow &window, const QString &path)
{
    for (int round = 0; round < 5; ++round) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
    const QImage image = window.RenderScreen();
    if (image.isNull() || !image.save(path, "PNG")) {
        std::fprintf(stderr, "无法写入截图：%s\n", path.toLocal8Bit().constData());
        QApplication::exit(1);
        return;
    }
    std::printf("%s\n", path.toLocal8Bit().constData());
    std::fflush(stdout);
    QApplication::exit(0);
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

    // Declared after the context: the window and its forms go before the services they use.
    auto window = std::make_unique<MainWindow>(
        [&context](std::intptr_t id, orva::Application *application) { return context.QueryMenuForm(id, application); });
    MainWindow *mainWindow = window.get();
    mainWindow->SetStatusEcho(headless);
    context.SetNoticeSink([mainWindow](const orva::host::NoticeRequest &request) { mainWindow->ShowNotice(request); });
    mainWindow->show();

    QTimer::singleShot(0, mainWindow, [mainWindow, &options] {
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
