#pragma once

// The exceptions of a chosen rule's warehouse and the goods exception deliveries, judged from the
// order's own rows (see warehousematchpipeline.h, step 3, for the order and the grouping).

#include "warehouse/warehousematchmodel.h"

#include <vector>

namespace orva::warehousematch {

// Whether an exception of kinds 2–6 holds for the order: 2 the order's weight lies within
// [WeightBegin, WeightEnd] grams; 3 a line is one of the listed goods (SpecID 0 or -1: any
// specification); 4 a line of the class (a goods class with its sub-classes by NewClassID, or a
// combination class); 5 a line of the brand; 6 a line with the goods flag. Kinds 0 and 1 (stock)
// never hold here.
bool ExceptionHolds(const MatchException &exception, const OrderFacts &order);

// The exceptions that concern the chosen rule, in the pipeline's order, each with its effect;
// `warehouseId` comes in as the rule's warehouse and leaves as the warehouse after them.
std::vector<ExceptionFinding> JudgeExceptions(const TemplateConfig &config, const MatchRule &chosen, const OrderFacts &order,
                                              long long &warehouseId);

// Whether a line carries the goods (SpecID 0 or -1 in `wanted`: any specification).
bool LineIsGoods(const OrderLine &line, const GoodsKey &wanted);

// The goods exception deliveries of the template whose goods the order holds, with whether the
// order's destination is one of theirs (empty parts of a destination match anything).
std::vector<DeliveryFinding> JudgeDeliveries(const TemplateConfig &config, const OrderFacts &order);

// The order's weight in grams (the sum of its lines).
double OrderWeight(const OrderFacts &order);

} // namespace orva::warehousematch
