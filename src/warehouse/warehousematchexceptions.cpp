/*
 * Judges a chosen rule's exceptions and the template's goods exception deliveries against an
 * order's lines. JudgeExceptions takes the rule-level exceptions of the rule's billId and the
 * warehouse-level ones of its warehouse, and runs JudgeLevel on them in that order. The two runs
 * share a changed flag and the warehouse id: the first unit that applies sets the warehouse, and
 * later units that apply are marked Outranked. A unit is one exception, or adjacent grouped
 * exceptions of equal priority, so the order of the config lists decides the grouping.
 * JudgeDeliveries lists the deliveries whose goods the order holds.
 */
#include "warehouse/warehousematchexceptions.h"

#include <algorithm>

namespace orva::warehousematch {

namespace {

bool AnyLine(const OrderFacts &order, const auto &test)
{
    return std::any_of(order.lines.begin(), order.lines.end(), test);
}

std::string WarehouseName(const TemplateConfig &config, long long id)
{
    // Warehouses missing from the name map are shown by their id.
    const auto found = config.warehouseNames.find(id);
    return found != config.warehouseNames.end() ? found->second : std::to_string(id);
}

// Effects of one unit: a single exception, or the grouped exceptions of one priority.
ExceptionEffect UnitEffect(const std::vector<const MatchException *> &unit, const OrderFacts &order)
{
    // Stock kinds 0 and 1 cannot be decided from the order, so they only mark the unit as
    // depending on stock. Any other member that fails ends the judgement at once. For example,
    // {kind 0, failing kind 2} gives DoesNotApply, while {kind 0, holding kind 2} gives
    // DependsOnStock.
    bool stock = false;
    for (const MatchException *e : unit) {
        if (e->extraType == 0 || e->extraType == 1)
            stock = true;
        else if (!ExceptionHolds(*e, order))
            return ExceptionEffect::DoesNotApply;
    }
    return stock ? ExceptionEffect::DependsOnStock : ExceptionEffect::Applies;
}

void JudgeLevel(const TemplateConfig &config, const std::vector<const MatchException *> &sorted, bool ruleLevel,
                const OrderFacts &order, bool &changed, long long &warehouseId, std::vector<ExceptionFinding> &out)
{
    std::size_t i = 0;
    while (i < sorted.size()) {
        std::vector<const MatchException *> unit{sorted[i]};
        std::size_t next = i + 1;
        // Only a grouped entry gathers followers, and the chain stops at the first entry that is
        // ungrouped or has another priority. For example, [3 grouped, 3 grouped, 3, 3 grouped]
        // forms the units {0,1}, {2} and {3}.
        if (sorted[i]->group) {
            while (next < sorted.size() && sorted[next]->group && sorted[next]->priority == sorted[i]->priority)
                unit.push_back(sorted[next++]);
        }
        ExceptionEffect effect = UnitEffect(unit, order);
        // DependsOnStock does not set changed, so a later unit that applies can still move the
        // warehouse.
        if (effect == ExceptionEffect::Applies) {
            if (changed) {
                effect = ExceptionEffect::Outranked;
            } else {
                changed = true;
                warehouseId = unit.front()->newWarehouseId;
            }
        }
        // Every member of the unit gets the unit's effect, so a grouped exception is reported as a
        // whole.
        for (const MatchException *e : unit) {
            ExceptionFinding finding;
            finding.ruleLevel = ruleLevel;
            finding.recId = e->recId;
            finding.extraType = e->extraType;
            finding.hint = e->hint;
            finding.priority = e->priority;
            finding.group = e->group;
            finding.newWarehouseId = e->newWarehouseId;
            finding.newWarehouseName = WarehouseName(config, e->newWarehouseId);
            finding.effect = effect;
            out.push_back(std::move(finding));
        }
        i = next;
    }
}

bool DestinationListed(const DeliveryDestination &place, const OrderFacts &order)
{
    // An empty part of the destination matches anything, and the destination's area is compared
    // with the order's town.
    return (place.country.empty() || place.country == order.country)
           && (place.province.empty() || place.province == order.province)
           && (place.city.empty() || place.city == order.city) && (place.area.empty() || place.area == order.town);
}

} // namespace

double OrderWeight(const OrderFacts &order)
{
    double weight = 0;
    for (const OrderLine &line : order.lines)
        weight += line.weight;
    return weight;
}

bool LineIsGoods(const OrderLine &line, const GoodsKey &wanted)
{
    // goodsId and bFit must match exactly, while a wanted specId of 0 or below accepts any
    // specification.
    return line.goods.goodsId == wanted.goodsId && line.goods.bFit == wanted.bFit
           && (wanted.specId <= 0 || wanted.specId == line.goods.specId);
}

bool ExceptionHolds(const MatchException &e, const OrderFacts &order)
{
    switch (e.extraType) {
    case 2: {
        const double weight = OrderWeight(order);
        // Both bounds are inclusive: with bounds 1000 and 2000, an order of 2000 holds.
        return weight >= e.weightBegin && weight <= e.weightEnd;
    }
    case 3:
        return AnyLine(order, [&](const OrderLine &line) {
            return std::any_of(e.goods.begin(), e.goods.end(), [&](const GoodsKey &g) { return LineIsGoods(line, g); });
        });
    case 4:
        // With classFit 1, only combination lines of that classId count. Otherwise only
        // non-combination lines count: matched by prefix when classPrefix is set (prefix "0102"
        // matches "010203"), else by exact classId.
        return AnyLine(order, [&](const OrderLine &line) {
            if (e.classFit == 1)
                return line.goods.bFit == 1 && line.classId == e.classId;
            if (line.goods.bFit != 0)
                return false;
            if (!e.classPrefix.empty())
                return line.classPrefix.compare(0, e.classPrefix.size(), e.classPrefix) == 0;
            return line.classId == e.classId;
        });
    case 5:
        // An empty brand or a flag of 0 never holds, even for lines whose brand or flag is also
        // unset.
        return !e.brand.empty() && AnyLine(order, [&](const OrderLine &line) { return line.brand == e.brand; });
    case 6:
        return e.flagId != 0 && AnyLine(order, [&](const OrderLine &line) { return line.flagId == e.flagId; });
    default:
        // Covers the stock kinds 0 and 1 and any unknown kind.
        return false;
    }
}

std::vector<ExceptionFinding> JudgeExceptions(const TemplateConfig &config, const MatchRule &chosen, const OrderFacts &order,
                                              long long &warehouseId)
{
    std::vector<const MatchException *> ruleLevel;
    for (const MatchException &e : config.ruleExceptions)
        if (e.billId == chosen.billId)
            ruleLevel.push_back(&e);
    std::vector<const MatchException *> warehouseLevel;
    for (const MatchException &e : config.warehouseExceptions)
        if (e.warehouseId == chosen.warehouseId)
            warehouseLevel.push_back(&e);
    std::vector<ExceptionFinding> out;
    bool changed = false;
    // The warehouse stays the rule's own when no unit applies.
    warehouseId = chosen.warehouseId;
    // Rule level goes first, so a rule-level exception that applies outranks every warehouse-level
    // one through the shared changed flag.
    JudgeLevel(config, ruleLevel, true, order, changed, warehouseId, out);
    JudgeLevel(config, warehouseLevel, false, order, changed, warehouseId, out);
    return out;
}

std::vector<DeliveryFinding> JudgeDeliveries(const TemplateConfig &config, const OrderFacts &order)
{
    std::vector<DeliveryFinding> out;
    for (const MatchDelivery &d : config.deliveries) {
        // A delivery none of whose goods appear in the order is left out entirely.
        if (!AnyLine(order, [&](const OrderLine &line) { return LineIsGoods(line, d.goods); }))
            continue;
        DeliveryFinding finding;
        finding.gdid = d.gdid;
        finding.warehouseId = d.warehouseId;
        finding.warehouseName = WarehouseName(config, d.warehouseId);
        finding.goods = d.goods;
        finding.addrDesc = d.addrDesc;
        // A delivery without destinations is never listed.
        finding.destinationListed = std::any_of(d.destinations.begin(), d.destinations.end(),
                                                [&](const DeliveryDestination &place) { return DestinationListed(place, order); });
        out.push_back(std::move(finding));
    }
    return out;
}

} // namespace orva::warehousematch
