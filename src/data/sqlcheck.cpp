/*
 * Binds the rule-free core checks to the module: rules come from ReadCfgSys, and refusal notices
 * go to the host's notice window, titled with the current application's title when there is one.
 * Each public function only forwards its arguments with these two callbacks.
 */
#include "data/sqlcheck.h"

#include "data/cfgsys.h"
#include "data/sqlcheck_core.h"
#include "session/hostrecord.h"
#include "orva/application.h"
#include "orva/dataservice.h"
#include "orva/moduleapi.h"

namespace orva {

namespace {

std::string ReadRule(const std::string &key)
{
    // A failing rule store yields "-1", so the core falls back to its built-in list instead of
    // aborting the check.
    try {
        return ReadCfgSys(key);
    } catch (...) {
        return "-1"; // a rule that cannot be read counts as unset
    }
}

void ShowCheckNotice(const std::string &text)
{
    try {
        Application *application = CurrentApplication();
        HostData().ShowNotice(text, application ? application->Title() : std::string(), kModuleFileName, 9, 0, 0,
                              400, 300, "", "");
    } catch (...) {
        // The refusal stands even when the notice cannot be shown.
    }
}

} // namespace

bool CheckSqlWords(const std::string &sql)
{
    return sqlcheck::CheckSqlWords(sql, ReadRule);
}

bool CheckLargeTableWhere(const std::string &sql)
{
    return sqlcheck::CheckLargeTableWhere(sql, ReadRule, ShowCheckNotice);
}

std::string CheckStatisticSql(const std::string &sql)
{
    return sqlcheck::CheckStatisticSql(sql, ReadRule, ShowCheckNotice);
}

std::string CheckStatisticRun(const std::string &sql, const std::string &isParamIN)
{
    return sqlcheck::CheckStatisticRun(sql, isParamIN, ReadRule, ShowCheckNotice);
}

} // namespace orva
