/*
 * Tests the shell two ways. The built orva and orva-cfg programs run as child processes against a
 * fresh test database, with checks on exit codes, output and the files they leave. The MainWindow
 * is also driven inside the test process through HostFixture. Every child-process test goes
 * through RunProgram, which forces the offscreen Qt platform and drops ORVA_DB_URL, so only the
 * arguments choose a database. The in-process tests open menus by id and limit rights, then check
 * that a refusal comes back as a null form plus a status text, message box or scripted message,
 * not as an exception.
 */
#include "host/app/mainwindow.h"
#include "host/app/noticewindow.h"
#include "host/app/masterdatalistform.h"
#include "host/local/localstore.h"
#include "module/menutable.h"
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include "orva/error.h"
#include "orva/goodspicker.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Builds an absolute path from orva::host::ExecutableDir(), so QProcess starts that exact file
// instead of searching PATH.
QString Program(const char *name)
{
    return QString::fromStdString((fs::path(orva::host::ExecutableDir()) / name).string());
}

// exitCode stays -1 when the program did not start, did not finish or crashed, so a test expecting
// 0 or 2 cannot pass by accident.
struct ProgramRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program to its end with no time limit (the -1 waits), so a program that never exits
// blocks the test.
ProgramRun RunProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Lets the GUI program create its windows and render without a display.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // Without this, an inherited ORVA_DB_URL could pick a database; these tests pass --db
    // themselves or check the case where none is given.
    environment.remove("ORVA_DB_URL");
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProgramRun run;
    // On a start or wait failure only QProcess's error text is kept; exitCode stays -1 and no
    // output is read.
    if (!process.waitForStarted(-1) || !process.waitForFinished(-1)) {
        run.err = process.errorString();
        return run;
    }
    // An abnormal exit is reported as -1, even though exitCode() would return some number.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The shell and orva-cfg as a user runs them, against a fresh database of the test server.
class ShellProgramTest : public orva::test::DatabaseTest
{
protected:
    // A separate temporary directory per test serves as --data-dir and holds screenshots; it is
    // removed along with the fixture.
    QTemporaryDir m_dir;
    QString dir() const { return m_dir.path(); }
    QString url() { return QString::fromStdString(database().Url()); }
};

TEST_F(ShellProgramTest, ScreenshotOfTheFreightFormFillsTheProvincesFromTheLocalStore)
{
    // The province table starts empty, so the 31 rows checked below can only come from the shell
    // run.
    ASSERT_EQ(scalar("select count(*) from G_Cfg_SndMap_Province"), "0");
    const QString shot = dir() + "/shot.png";
    // The program must open menu 2026, write the screenshot, print its path and exit by itself,
    // because RunProgram waits without a limit.
    const ProgramRun run = RunProgram(Program("orva"), {"--db", url(), "--data-dir", dir(), "--open", "2026", "--screenshot", shot});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(shot));

    QImage image(shot);
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 640);
    EXPECT_GE(image.height(), 400);
    // The byte-size floor rejects a blank or near-uniform image that would still have valid
    // dimensions.
    EXPECT_GT(fs::file_size(shot.toStdString()), 5000u);
    // More than one colour: something was drawn.
    const QRgb corner = image.pixel(image.width() / 2, image.height() / 2);
    // Compares every 7th pixel in both directions with the centre pixel and stops at the first
    // difference; a 640x400 image gives 92x58 = 5336 samples at most.
    bool varied = false;
    for (int y = 0; y < image.height() && !varied; y += 7)
        for (int x = 0; x < image.width() && !varied; x += 7)
            varied = image.pixel(x, y) != corner;
    EXPECT_TRUE(varied);

    // The module's area-data check ran in the shell: the provinces came from the local store.
    EXPECT_EQ(scalar("select count(*) from G_Cfg_SndMap_Province"), "31");
    EXPECT_EQ(scalar("select ProvinceName from G_Cfg_SndMap_Province where ProvinceID = 13"), "河北省");
    // The local store file is created inside the given data directory.
    EXPECT_TRUE(fs::is_regular_file(dir().toStdString() + "/local.db"));
}

TEST_F(ShellProgramTest, BadOptionsAndAnUnreachableDatabaseEndWithAnError)
{
    // A non-numeric --open is refused with exit code 2, and the message names the option.
    const ProgramRun badMenu = RunProgram(Program("orva"), {"--open", "abc", "--data-dir", dir()});
    EXPECT_EQ(badMenu.exitCode, 2);
    EXPECT_TRUE(badMenu.err.contains("--open")) << badMenu.err.toStdString();

    // --rights 5183 is also refused with code 2, and the message quotes the value.
    const ProgramRun badRights = RunProgram(Program("orva"), {"--rights", "5183", "--data-dir", dir()});
    EXPECT_EQ(badRights.exitCode, 2);
    EXPECT_TRUE(badRights.err.contains("5183")) << badRights.err.toStdString();

    // The socket path points into the empty temporary directory, so no server answers there. The
    // error must include that path, and because no screenshot exists afterwards, the program
    // failed before drawing.
    const ProgramRun noServer = RunProgram(Program("orva"), {"--db", "mysql://root@localhost/x?socket=" + dir() + "/none.sock",
                                                      "--data-dir", dir(), "--screenshot", dir() + "/never.png"});
    EXPECT_NE(noServer.exitCode, 0);
    EXPECT_TRUE(noServer.err.contains(dir())) << noServer.err.toStdString();
    EXPECT_FALSE(fs::exists(dir().toStdString() + "/never.png"));
}

TEST_F(ShellProgramTest, CfgToolInitialisesTheDatabaseAndListsTheMenu)
{
    // A second fresh database, separate from the fixture's own, so init-db starts from a database
    // the fixture has not used.
    const orva::test::FreshDatabase bare(false);
    const ProgramRun init = RunProgram(Program("orva-cfg"), {"init-db", "--db", QString::fromStdString(bare.Url()), "--data-dir", dir()});
    ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
    // The first run reports the structure it applied and the street count it loaded.
    EXPECT_TRUE(init.out.contains("已应用店铺结构")) << init.out.toStdString();
    EXPECT_TRUE(init.out.contains("街道 41352")) << init.out.toStdString();
    // A second init-db on the same database must report the structure as current and must not load
    // the address data again, so the command can be repeated safely.
    const ProgramRun again = RunProgram(Program("orva-cfg"), {"init-db", "--db", QString::fromStdString(bare.Url()), "--data-dir", dir()});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains("店铺数据库结构已是最新")) << again.out.toStdString();
    EXPECT_FALSE(again.out.contains("已载入地址资料"));

    const ProgramRun menu = RunProgram(Program("orva-cfg"), {"menu"});
    ASSERT_EQ(menu.exitCode, 0);
    // menu prints one line per MenuEntries() entry plus one further line; each entry line is
    // tab-separated: id, caption, form class.
    const QStringList lines = menu.out.split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), static_cast<int>(orva::MenuEntries().size()) + 1);
    EXPECT_TRUE(menu.out.contains("2027\t仓库匹配\tTForm_WareHouseCfg")) << menu.out.toStdString();

    // An unknown subcommand ends with 2 and a usage text naming init-db. An unknown option after a
    // valid subcommand ends with 1 instead. --help ends with 0 and writes to standard output.
    const ProgramRun unknown = RunProgram(Program("orva-cfg"), {"frobnicate"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.contains("init-db"));
    const ProgramRun extra = RunProgram(Program("orva-cfg"), {"menu", "--bogus"});
    EXPECT_EQ(extra.exitCode, 1);
    EXPECT_TRUE(extra.err.contains("--bogus"));
    const ProgramRun help = RunProgram(Program("orva-cfg"), {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("menu"));
}

// The main window with the real module inside the test process.
class MainWindowTest : public orva::test::HostFixture
{
};

TEST_F(MainWindowTest, MenuListsEveryEntryAndUnknownResultsSayWhy)
{
    orva::host::MainWindow &window = application();
    EXPECT_EQ(window.Title(), "Orva");
    EXPECT_EQ(window.OwnerWidget(), &window);
    QMenu *menu = window.menuBar()->findChild<QMenu *>("mnuBasicCfg");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), "基础配置");
    // Each entry needs an action named "mni<id>" inside the mnuBasicCfg menu, its id shown in the
    // action text, and a non-empty caption.
    for (const orva::MenuEntry &entry : orva::MenuEntries()) {
        SCOPED_TRACE(entry.menuId);
        QAction *action = menu->findChild<QAction *>(QStringLiteral("mni%1").arg(entry.menuId));
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->text().contains(QString::number(entry.menuId)));
        EXPECT_FALSE(orva::host::MainWindow::MenuCaption(entry.menuId).isEmpty());
    }
    EXPECT_EQ(orva::host::MainWindow::MenuCaption(2028), "店铺授权管理");

    // An id the module does not provide gives a null form and a status-bar message rather than an
    // exception.
    EXPECT_EQ(window.OpenMenu(424242), nullptr);
    EXPECT_TRUE(window.statusBar()->currentMessage().contains("模块未提供此界面"));
}

TEST_F(MainWindowTest, HostFormOfMenu2028ListsTheShopsAndObeysItsRight)
{
    // Exactly one shop exists before the form opens, so the table must show exactly one row.
    exec("insert into G_Cfg_ShopList(ShopID, ShopName, ShopType) values(7, '旗舰店', 1)");
    orva::host::MainWindow &window = application();
    // Menu 2028 is served by the host's own Form_HostShopList. It is a visible top-level window
    // whose parent is the main window.
    QWidget *form = window.OpenMenu(2028);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->objectName(), "Form_HostShopList");
    EXPECT_TRUE(form->isWindow());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->parentWidget(), &window);
    auto *table = form->findChild<QTableWidget *>("tvShopList");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 1);
    bool found = false;
    // The column that holds the shop name is not assumed, so every cell of the first row is
    // checked.
    for (int c = 0; c < table->columnCount(); ++c)
        found = found || table->item(0, c)->text() == "旗舰店";
    EXPECT_TRUE(found);
    QTest::mouseClick(form->findChild<QPushButton *>("btnClose"), Qt::LeftButton);

    // A limited operator without right 5183 gets the module's refusal and no form.
    orva::test::ScriptedInteraction interaction;
    // With right 5183 set to 0, OpenMenu returns null and exactly one message is recorded. After
    // the right is set to 1 again, the module gives a form for 2028 once more.
    limitRights({{5183, 0}});
    EXPECT_EQ(window.OpenMenu(2028), nullptr);
    ASSERT_EQ(interaction.Messages().size(), 1u);
    EXPECT_EQ(interaction.Messages()[0].text, "您无此权限，操作被取消！");
    limitRights({{5183, 1}});
    EXPECT_NE(queryMenuForm(2028), nullptr);
}

TEST_F(MainWindowTest, RaisedRefusalsAreShownNotThrown)
{
    orva::test::ScriptedInteraction interaction;
    // An empty rights list under limited rights. queryMenuForm, which calls the module directly,
    // throws OrvaError. OpenMenu catches the same error and returns null, puts the text in the
    // status bar and shows the msgHostError box.
    limitRights({});
    orva::host::MainWindow &window = application();
    // Menu 2082 checks right 111 by raising; the shell catches it and shows the text.
    EXPECT_THROW(queryMenuForm(2082), orva::OrvaError);
    EXPECT_EQ(window.OpenMenu(2082), nullptr);
    EXPECT_TRUE(window.statusBar()->currentMessage().contains("店铺资料")) << window.statusBar()->currentMessage().toStdString();
    auto *box = window.findChild<QWidget *>("msgHostError");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
}

TEST_F(MainWindowTest, MdiChildrenAreAdoptedAndNoticesShowNonBlocking)
{
    orva::host::MainWindow &window = application();
    auto *form = new QLabel("form");
    // AdoptMdiChild wraps the widget in an MDI subwindow. Adopting the same widget again adds no
    // second subwindow.
    window.AdoptMdiChild(form);
    ASSERT_EQ(window.mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(window.mdiArea()->subWindowList().front()->widget(), form);
    window.AdoptMdiChild(form); // adopting twice keeps one window
    EXPECT_EQ(window.mdiArea()->subWindowList().size(), 1);

    orva::host::NoticeRequest request;
    request.text = "未检测到区域资料,系统即将为您初始化区域资料";
    request.caption = "Orva";
    request.kind = 9;
    request.width = 400;
    request.height = 300;
    // ShowNotice returns the notice window without blocking. It is already visible, sized to the
    // requested width and height, titled with the caption, and its lblNoticeText shows the text.
    QWidget *notice = window.ShowNotice(request);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->size(), QSize(400, 300));
    EXPECT_EQ(notice->windowTitle(), "Orva");
    EXPECT_EQ(notice->findChild<QLabel *>("lblNoticeText")->text(), QString::fromStdString(request.text));

    const QImage screen = window.RenderScreen();
    EXPECT_EQ(screen.size(), window.size());

    // The QPointer becomes null once the widget is destroyed. Flushing DeferredDelete events after
    // the close click shows that closing deletes the notice.
    QPointer<QWidget> watch(notice);
    QTest::mouseClick(notice->findChild<QPushButton *>("btnNoticeClose"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
}

TEST_F(MainWindowTest, FixtureServesTheModuleWithItsLocalStore)
{
    // The fixture provides the loaded module and a local store holding 31 rows in Adr_povince.
    // localData points at the fixture's own local connection, and the session has unlimited
    // rights.
    ASSERT_NE(module(), nullptr);
    EXPECT_EQ(localScalar("select count(*) from Adr_povince"), "31");
    EXPECT_EQ(localData().connection, &localConnection());
    EXPECT_EQ(session().rightsLimited, 0);
    EXPECT_TRUE(fs::is_directory(installDir()));
    // The registry resolves Goods.dll to a GoodsPicker and gives null for Customer.dll. The table
    // cache can load G_Cfg_ShopList.
    EXPECT_NE(dynamic_cast<orva::GoodsPicker *>(moduleRegistry().GetLibrary("Goods.dll")), nullptr);
    EXPECT_EQ(moduleRegistry().GetLibrary("Customer.dll"), nullptr);
    EXPECT_NE(tableCache().GetTable("G_Cfg_ShopList"), nullptr);
}

} // namespace
