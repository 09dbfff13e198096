#include "freight/freightimportsql.h"

#include "data/dataroutines.h"
#include "orva/error.h"

namespace orva {

FreightSql ModuleFreightSql()
{
    FreightSql sql;
    sql.read = [](const std::string &text) {
        QueryGuard query = OpenSQL(text);
        Dataset copy = query.dataset();
        copy.First();
        return copy;
    };
    sql.exec = [](const std::string &text) { ExecSQL(text); };
    sql.newId = [](const std::string &table, const std::string &keyField) {
        const std::string id = CreateIDByName(table, keyField);
        if (id.empty() || id.size() > 18 || id.find_first_not_of("0123456789") != std::string::npos)
            throw OrvaError("无法生成" + table + "的新编号：" + id);
        return std::stoll(id);
    };
    return sql;
}

} // namespace orva
