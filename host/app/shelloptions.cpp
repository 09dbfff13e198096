/*
 * Turns the shell's command line into ShellOptions through QCommandLineParser. It declares every
 * option, then rejects parse errors, --help and positional arguments with a message. After that it
 * copies values across, validating --rights, each --switch and each --open on the way. The first
 * failure returns false at once, so options may be partly filled when that happens.
 */
#include "host/app/shelloptions.h"

#include "orva/error.h"

#include <QCommandLineParser>

namespace orva::host {

bool ParseShellOptions(const QStringList &arguments, ShellOptions &options, QString &message, bool &helpRequested)
{
    // This is reset first so that every false return other than --help reports an error.
    helpRequested = false;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Orva 订单管理 — 基础配置模块的桌面外壳"));
    const QCommandLineOption help({"h", "help"}, QStringLiteral("显示帮助"));
    const QCommandLineOption db("db", QStringLiteral("数据库地址 mysql://用户:密码@主机:端口/库（默认 $ORVA_DB_URL，否则使用数据文件夹下的私有服务器）"), "URL");
    const QCommandLineOption dataDir("data-dir", QStringLiteral("数据文件夹（默认 $XDG_DATA_HOME/orva）"), "DIR");
    const QCommandLineOption operatorName("operator", QStringLiteral("操作员名称"), "NAME");
    const QCommandLineOption rights("rights", QStringLiteral("受限操作员的权限列表，如 5183=1,2507=0"), "LIST");
    const QCommandLineOption sessionSwitch("switch", QStringLiteral("会话开关 名称=值（可重复），如 GridLayoutLocal=1"),
                                           "NAME=VALUE");
    const QCommandLineOption open("open", QStringLiteral("启动后打开的菜单号（可重复）"), "MENUID");
    const QCommandLineOption screenshot("screenshot", QStringLiteral("界面稳定后截图保存为 PNG 并退出"), "FILE");
    const QCommandLineOption demo("demo", QStringLiteral("载入演示店铺（只载入一次；已有自己资料的数据库不载入）"));
    parser.addOptions({help, db, dataDir, operatorName, rights, sessionSwitch, open, screenshot, demo});

    if (!parser.parse(arguments)) {
        message = parser.errorText() + QStringLiteral("\n\n") + parser.helpText();
        return false;
    }
    if (parser.isSet(help)) {
        helpRequested = true;
        message = parser.helpText();
        return false;
    }
    if (!parser.positionalArguments().isEmpty()) {
        message = QStringLiteral("多余的参数：%1\n\n%2").arg(parser.positionalArguments().join(' '), parser.helpText());
        return false;
    }
    // value() of an unset option is empty, so an empty dbUrl or dataDir means the option was not
    // given.
    options.host.dbUrl = parser.value(db).toStdString();
    options.host.dataDir = parser.value(dataDir).toStdString();
    // Only a given --operator overwrites the name, so any value already in options.host stays
    // otherwise.
    if (parser.isSet(operatorName))
        options.host.operatorName = parser.value(operatorName).toStdString();
    if (parser.isSet(rights)) {
        // Giving --rights marks the operator limited before the list is parsed; a list that fails
        // returns its OrvaError text.
        options.host.rightsLimited = true;
        try {
            options.host.rights = ParseRightsList(parser.value(rights).toStdString());
        } catch (const orva::OrvaError &error) {
            message = QString::fromUtf8(error.what());
            return false;
        }
    }
    for (const QString &value : parser.values(sessionSwitch)) {
        const qsizetype equals = value.indexOf('=');
        const QString name = value.left(equals).trimmed();
        // indexOf gives -1 without '=' and 0 for a leading one; both fail, as does a blank name
        // such as " =1". "GridLayoutLocal=1" gives the name GridLayoutLocal and the value 1.
        if (equals <= 0 || name.isEmpty()) {
            message = QStringLiteral("--switch 需要 名称=值：%1").arg(value);
            return false;
        }
        // A repeated switch name keeps the last value given.
        options.host.switches[name.toStdString()] = value.mid(equals + 1).trimmed().toStdString();
    }
    for (const QString &value : parser.values(open)) {
        bool ok = false;
        // Surrounding spaces are allowed, but a value such as "12a" fails.
        const int id = value.trimmed().toInt(&ok);
        if (!ok) {
            message = QStringLiteral("--open 需要菜单号（数字）：%1").arg(value);
            return false;
        }
        options.openMenus.push_back(id);
    }
    options.screenshotPath = parser.value(screenshot);
    options.demo = parser.isSet(demo);
    return true;
}

} // namespace orva::host
