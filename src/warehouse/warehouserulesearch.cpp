/*
 * Builds SQL text for the warehouse rule search and the log search. The keyword always goes in
 * through QuotedLikeContaining, and the kind chooses a test over rule `a`'s condition value rows,
 * or over the log's operator and logdetail columns.
 */
#include "warehouse/warehouserulesearch.h"

#include "core/sqlquote.h"

namespace orva {

std::string WarehouseRuleSearchClause(WarehouseRuleSearchKind kind, const std::string &keyword)
{
    const std::string like = QuotedLikeContaining(keyword);
    // Opens an EXISTS over rule a's conditions joined to their value rows. Each clause below
    // appends its own test and closes the parenthesis.
    const std::string detail = "EXISTS (SELECT 1 FROM g_cfg_new_warehouserule_condition b JOIN "
                               "g_cfg_new_warehouserule_conditiondetail c ON c.OriRecID = b.RecID WHERE b.BillID = a.BillID AND ";
    // Matches countries by their displayed name: the ShowName must hold the keyword, and Param1 of
    // condition types 0 and 9 holds the country's Code1.
    const std::string country = detail + "b.conditiontype IN (0,9) AND c.Param1 IN (SELECT Code1 FROM g_cfg_countrylist WHERE "
                                         "ShowName like " + like + "))";
    // Tests one value column for the keyword; the switch uses Param2 for Province through Param5
    // for Street, so area(3) is the City test.
    auto area = [&](int param) {
        return detail + "b.conditiontype IN (0,9) AND c.Param" + std::to_string(param) + " like " + like + ")";
    };
    // Param3 of a goods value says whether Param1 is a goods item (0) or a combination (1).
    const std::string goods = detail + "b.conditiontype = 1 AND ((c.Param3 = '1' AND c.Param1 IN (SELECT GoodsID FROM "
                                       "G_Goods_GoodsListFit WHERE GoodsNO like " + like + ")) OR (c.Param3 <> '1' AND "
                                       "c.Param1 IN (SELECT GoodsID FROM G_Goods_GoodsList WHERE GoodsNO like " + like + "))))";
    switch (kind) {
    case WarehouseRuleSearchKind::Country:
        return " and " + country;
    case WarehouseRuleSearchKind::Province:
        return " and " + area(2);
    case WarehouseRuleSearchKind::City:
        return " and " + area(3);
    case WarehouseRuleSearchKind::District:
        return " and " + area(4);
    case WarehouseRuleSearchKind::Street:
        return " and " + area(5);
    case WarehouseRuleSearchKind::GoodsNo:
        return " and " + goods;
    case WarehouseRuleSearchKind::Any:
        break;
    }
    // Any, and any value the switch does not list, ORs all six tests together.
    return " and (" + country + " OR " + area(2) + " OR " + area(3) + " OR " + area(4) + " OR " + area(5) + " OR " + goods + ")";
}

std::string WarehouseLogSearchCondition(WarehouseLogSearchKind kind, const std::string &keyword)
{
    const std::string like = QuotedLikeContaining(keyword);
    switch (kind) {
    case WarehouseLogSearchKind::Operator:
        return "operator like " + like;
    case WarehouseLogSearchKind::Event:
        return "logdetail like " + like;
    case WarehouseLogSearchKind::Any:
        return "(operator like " + like + " or logdetail like " + like + ")";
    case WarehouseLogSearchKind::All:
        break;
    }
    // All, and any value the switch does not list, gives "1 = 1", which matches every entry.
    return "1 = 1";
}

} // namespace orva
