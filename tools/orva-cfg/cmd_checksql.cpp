// orva-cfg check-sql: the safety check of user-written statistics on one statement or many.
#include "statementinput.h"
#include "subcommand.h"

#include "data/sqlcheck_core.h"
#include "host/db/cachedtables.h"
#include "host/db/connectionparams.h"
#include "host/db/mariadbdataservice.h"

#include "orva/error.h"

#include <cstdio>
#include <memory>

namespace orva::cfgtool {

namespace {

int RunCheckSql(const std::vector<std::string> &arguments)
{
    OptionReader reader(arguments);
    std::string dbUrl;
    reader.Take("--db", dbUrl);
    const bool many = reader.TakeFlag("--many");
    std::string file = "-";
    reader.TakeFlag("-"); // "-" is the default anyway
    const std::vector<std::string> rest = reader.Rest();
    for (const std::string &argument : rest) {
        if (argument.rfind("--", 0) == 0 || rest.size() > 1)
            throw orva::OrvaError("无法识别的参数：" + argument);
    }
    if (!rest.empty())
        file = rest.front();

    // The lists: built in, or the system rules of the given database read the way the module
    // reads them (the table cache; no value counts as "-1").
    std::unique_ptr<orva::host::MariaDbDataService> service;
    std::unique_ptr<orva::host::CachedTables> cache;
    orva::sqlcheck::RuleReader rules = orva::sqlcheck::BuiltInRules();
    if (!dbUrl.empty()) {
        service = std::make_unique<orva::host::MariaDbDataService>(orva::host::ParseDbUrl(dbUrl));
        cache = std::make_unique<orva::host::CachedTables>(*service);
        rules = [&cache](const std::string &key) {
            const std::string value = cache->LookupValue("G_Cfg_Sys", "CfgKey", key, "CfgValue");
            return value.empty() ? std::string("-1") : value;
        };
    }
    const orva::sqlcheck::NoticeSink notice = [](const std::string &text) {
        std::fprintf(stderr, "%s\n", text.c_str());
    };

    const std::string text = ReadStatementText(file);
    const std::vector<std::string> statements = many ? SplitStatements(text) : std::vector<std::string>{text};
    for (const std::string &statement : statements) {
        const std::string verdict = orva::sqlcheck::CheckStatisticSql(statement, rules, notice);
        std::printf("%s\n", verdict.c_str());
    }
    std::fflush(stdout);
    return 0;
}

const SubcommandRegistration registration({
    "check-sql",
    "check-sql [--many] [--db URL] [FILE|-]",
    "检查自定义统计语句：每条语句输出一行，通过为 1，否则为拒绝原因（--many：语句之间以只有 -- 的行分隔；--db：使用该数据库的系统规则）",
    RunCheckSql,
});

} // namespace
} // namespace orva::cfgtool
