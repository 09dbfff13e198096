// orva-cfg init-db: creates or upgrades the shop schema and the local store; --demo also loads
// the demo shop.
#include "subcommand.h"

#include "host/app/hostcontext.h"

#include "orva/error.h"

#include <cstdio>

namespace orva::cfgtool {

namespace {

// Opens the shop database, then the local store, then optionally loads the demo shop, printing
// what each step did. Failures propagate as exceptions to main, which prints them and exits 1.
int RunInitDb(const std::vector<std::string> &arguments)
{
    OptionReader reader(arguments);
    orva::host::HostOptions options;
    reader.Take("--db", options.dbUrl);
    reader.Take("--data-dir", options.dataDir);
    const bool demo = reader.TakeFlag("--demo");
    // Called after every option is taken, so any leftover argument is reported as unrecognised.
    reader.ExpectEmpty();

    orva::host::HostContext context(options);
    std::printf("数据文件夹: %s\n", context.dataDir().c_str());
    context.OpenDatabase();
    std::printf("数据库: %s%s\n", context.databaseDescription().c_str(),
                context.privateServer() ? "（私有服务器）" : "");
    // An empty list means OpenDatabase applied no schema file, so the schema was already current.
    if (context.appliedSchemaFiles().empty()) {
        std::printf("店铺数据库结构已是最新\n");
    } else {
        for (const auto &file : context.appliedSchemaFiles())
            std::printf("已应用店铺结构: %s\n", file.c_str());
    }
    context.OpenLocalStore();
    const auto &local = context.localStoreStatus();
    std::printf("本地数据库: %s%s（结构版本 %d）\n", local.path.c_str(), local.created ? "（新建）" : "", local.schemaVersion);
    if (local.addressLoaded)
        std::printf("已载入地址资料: %s\n", local.addressDir.c_str());
    // The counts are printed with %lld to match their long long type.
    std::printf("地址资料: 省 %lld, 市 %lld, 区县 %lld, 街道 %lld\n", local.provinces, local.cities, local.areas,
                local.streets);
    if (demo) {
        const orva::host::DemoShopResult result = context.LoadDemoShop();
        // The "already loaded" line and the copied or loaded lines are printed independently, so a
        // rerun may print only the first.
        if (result.alreadyLoaded)
            std::printf("演示店铺已载入过，未重复载入\n");
        if (result.areasCopied > 0)
            std::printf("已填入物流匹配区域: 区县 %lld\n", result.areasCopied);
        for (const auto &file : result.loadedFiles)
            std::printf("已载入演示数据: %s\n", file.c_str());
    }
    return 0;
}

const SubcommandRegistration registration({
    "init-db",
    "init-db [--db URL] [--data-dir DIR] [--demo]",
    "创建或升级店铺数据库结构和本地数据库（无 --db 与 $ORVA_DB_URL 时使用数据文件夹下的私有服务器）；"
    "--demo 另载入演示店铺（只载入一次，已有自己资料的数据库不载入）",
    RunInitDb,
});

} // namespace
} // namespace orva::cfgtool
