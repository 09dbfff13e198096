/*
 * Builds the FreightSql that the running module uses, wiring reads, writes and id allocation to
 * the module's data routines.
 */
#include "freight/freightimportsql.h"

#include "data/dataroutines.h"
#include "orva/error.h"

namespace orva {

FreightSql ModuleFreightSql()
{
    FreightSql sql;
    sql.read = [](const std::string &text) {
        QueryGuard query = OpenSQL(text);
        // The dataset is taken from the query while the guard is still in scope and is set to its
        // first row before it is returned.
        Dataset copy = query.dataset();
        copy.First();
        return copy;
    };
    sql.exec = [](const std::string &text) { ExecSQL(text); };
    sql.newIds = [](const std::string &table, const std::string &keyField, int count) {
        // The table and key names must be plain identifiers before they go into the server call;
        // any other name throws instead of allocating ids.
        if (!IsPlainIdentifier(table) || !IsPlainIdentifier(keyField))
            throw OrvaError("无法生成" + table + "的新编号");
        return FreightSql::ParseId(CallServerFunction(FreightSql::CreateIdsCall(table, keyField, count)), table);
    };
    return sql;
}

} // namespace orva
