/*
 * Supplies the goods-class list with each class's id and name, ordered by NewClassID, then
 * ClassID.
 */
#include "filters/goodsclassfilter.h"

#include "filters/filtertemplate.h"

namespace orva {

std::vector<TFilterChoice> TGoodsClassFilter::DefaultChoices() const
{
    return ChoicesFromSql("select ClassID, ClassName from g_goods_goodsclass order by NewClassID, ClassID");
}

} // namespace orva
