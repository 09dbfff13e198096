/*
 * Maps kind names to item classes. A static table, built once in order, pairs each name with a
 * creator made by Make. CreateFilterItem searches that table by name, and FilterKindNames copies
 * the names out once in the same order.
 */
#include "filters/filteritemfactory.h"

#include "filters/customerfilter.h"
#include "filters/datefilter.h"
#include "filters/flagfilter.h"
#include "filters/goodsclassfilter.h"
#include "filters/goodsfilter.h"
#include "filters/goodsmultselectfilter.h"
#include "filters/goodsmultselectfilter2.h"
#include "filters/listfilter.h"
#include "filters/morelistfilter.h"
#include "filters/multcheckedlistfilter.h"
#include "filters/multtreefilter.h"
#include "filters/numrangefilter.h"
#include "filters/optionallistfilter.h"
#include "filters/radiofilter.h"
#include "filters/remarkfilter.h"
#include "filters/selectshelfselectfilter.h"
#include "filters/selectwarehousearetfilter.h"
#include "filters/sellbackreasonclassfilter.h"
#include "filters/stadatefilter.h"
#include "filters/textfilter.h"

#include "orva/error.h"

#include <functional>
#include <map>

namespace orva {

namespace {

using Creator = std::function<std::unique_ptr<TFilterItemBase>(const TFilterItemDef &, TFilterInfo &)>;

// Make wraps make_unique of one item class in the common Creator signature, so each table row
// needs only its name and class.
template<typename Item>
Creator Make()
{
    return [](const TFilterItemDef &def, TFilterInfo &info) { return std::make_unique<Item>(def, info); };
}

const std::vector<std::pair<std::string, Creator>> &Kinds()
{
    // The row order here is exactly the order FilterKindNames returns. Inserting or moving a row
    // shifts the position of every later kind, so new kinds belong at the end.
    static const std::vector<std::pair<std::string, Creator>> kinds = {
        {"文本", Make<TTextFilter>()},
        {"数量", Make<TNumRangeFilter>()},
        {"列表", Make<TListFilter>()},
        {"多列表", Make<TMoreListFilter>()},
        {"日期", Make<TDateFilter>()},
        {"货品", Make<TGoodsFilter>()},
        {"标记", Make<TFlagFilter>()},
        {"多货品", Make<TGoodsMultSelectFilter>()},
        {"货品类别", Make<TGoodsClassFilter>()},
        {"货架", Make<TSelectShelfSelectFilter>()},
        {"库区", Make<TSelectWareHouseAretFilter>()},
        {"备注", Make<TReMarkFilter>()},
        {"不含货品", Make<TGoodsMultSelectFilter2>()},
        {"树列表", Make<TMultTreeFilter>()},
        {"多选列表", Make<TMultCheckedListFilter>()},
        {"客户", Make<TCustomerFilter>()},
        {"单选", Make<TRadioFilter>()},
        {"退换原因类别", Make<TSellBackReasonClassFilter>()},
        {"统计时间", Make<TStaDateFilter>()},
        {"可选列表", Make<TOptionalListFilter>()},
    };
    return kinds;
}

} // namespace

std::unique_ptr<TFilterItemBase> CreateFilterItem(const TFilterItemDef &def, TFilterInfo &info)
{
    // Matching is an exact comparison on kindName; the definition's kindId is not consulted.
    for (const auto &[name, creator] : Kinds())
        if (name == def.kindName)
            return creator(def, info);
    // Reaching here means no row matched. TFilterInfo::Load catches std::exception around this
    // call and reports that item.
    throw OrvaError("filtertype is unknown, filter info loading error");
}

const std::vector<std::string> &FilterKindNames()
{
    // The immediately invoked lambda runs once, on the first call, when the function-local static
    // is initialised.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const auto &kind : Kinds())
            list.push_back(kind.first);
        return list;
    }();
    return names;
}

} // namespace orva
