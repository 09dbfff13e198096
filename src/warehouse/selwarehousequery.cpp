/*
 * Reads the warehouse picker's two host arguments into flags and builds the SQL that lists
 * warehouses, optionally limited to active ones and filtered by a keyword.
 */
#include "warehouse/selwarehousequery.h"

#include "core/sqlquote.h"

namespace orva {

SelWareHouseMode ReadSelWareHouseMode(std::int32_t mode, bool multiSelect)
{
    SelWareHouseMode read;
    read.multiSelect = multiSelect;
    // Any odd mode, such as 1, 3 or -1, sets the flag; 0 or 2 leave disabled warehouses out.
    read.includeBlockedUp = (mode & 1) != 0;
    return read;
}

std::string SelWareHouseQuery(bool includeBlockedUp, const std::string &keyword)
{
    // "1=1" lets each optional filter be appended with a leading "and".
    std::string sql = "select WareHouseID,WareHouseNO,WareHouseName,Remark,"
                      "case when bBlockUp=0 then '' else '停用' end as BlockUpState "
                      "from G_Cfg_WareHouseList where 1=1";
    if (!includeBlockedUp)
        sql += " and bBlockUp=0";
    if (!keyword.empty()) {
        const std::string pattern = QuotedLikeContaining(keyword);
        sql += " and (WareHouseNO like " + pattern + " or WareHouseName like " + pattern + " or Remark like " +
               pattern + ")";
    }
    return sql + " order by OrderPos,WareHouseID";
}

} // namespace orva
