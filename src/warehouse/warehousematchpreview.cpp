/*
 * Previews a batch of orders. It reads the orders and templates, gives each order its template,
 * then walks each template's rules in pipeline order in growing chunks. Each chunk's conditions
 * are evaluated together for every order still unmatched. A chosen rule gets its exceptions
 * judged, and every walked order gets its deliveries judged. After all walks, Explain reads value
 * rows and display names for the rules considered only, then writes the texts. m_configs is
 * rebuilt on each call and holds one config per template group, in the groups' order.
 */
#include "warehouse/warehousematchpreview.h"

#include "warehouse/warehousematchexceptions.h"
#include "warehouse/warehousematchexplain.h"
#include "warehouse/warehousematchpipeline.h"

#include <algorithm>
#include <limits>
#include <set>

namespace orva::warehousematch {

namespace {

// Rules put into the first step of a walk; each further step takes twice as many (the batch
// splits a step's conditions into statements by the text budget). Most orders are taken by one
// of the first rules, so the first steps stay small, while an order no rule takes needs few
// steps all the same.
constexpr std::size_t kFirstChunkRules = 16;
// Limits the doubling: 16, 32, 64 and so on reach 4096 after eight doublings and stay there.
constexpr std::size_t kMaxChunkRules = 4096;

// Without a cancel flag the preview is never cancelled.
bool Cancelled(const PreviewControl &control)
{
    return control.cancel && control.cancel->load();
}

// Empty, non-numeric or out-of-range text gives 0 instead of throwing. Leading digits still count,
// so "12x" gives 12.
long long ToId(const std::string &text)
{
    try {
        return text.empty() ? 0 : std::stoll(text);
    } catch (const std::exception &) {
        return 0;
    }
}

// Replaces tabs and line breaks with spaces so free text cannot break the tab-separated,
// line-per-record layout of VerdictLines.
std::string Flat(std::string text)
{
    for (char &c : text)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return text;
}

const char *VerdictWord(RuleOutcome outcome)
{
    switch (outcome) {
    case RuleOutcome::Chosen: return "chosen";
    case RuleOutcome::NotSatisfied: return "fail";
    case RuleOutcome::Failed: return "error";
    case RuleOutcome::SkippedRule: return "skip-rule";
    case RuleOutcome::SkippedWarehouse: return "skip-warehouse";
    }
    return "";
}

const char *ConditionWord(Verdict verdict)
{
    switch (verdict) {
    case Verdict::True: return "true";
    case Verdict::False: return "false";
    case Verdict::Error: return "error";
    }
    return "";
}

} // namespace

// The reader is shared by the source and the batch; only the batch gets the text budget.
WarehouseMatchPreview::WarehouseMatchPreview(SqlReader reader, std::size_t textBudget)
    : m_source(reader), m_batch(reader, textBudget)
{
}

// Previews a one-order batch and returns its single verdict. A missing order still yields a
// verdict, with orderFound false.
MatchVerdict WarehouseMatchPreview::PreviewOrder(long long tradeId)
{
    std::vector<MatchVerdict> verdicts;
    PreviewOrders({tradeId}, verdicts);
    return verdicts.front();
}

// Duplicate ids are previewed once but reported once per occurrence, in the given order. Returns
// false only on cancellation, with verdicts left empty.
bool WarehouseMatchPreview::PreviewOrders(const std::vector<long long> &tradeIds, std::vector<MatchVerdict> &verdicts,
                                          const PreviewControl &control)
{
    verdicts.clear();
    m_configs.clear();
    std::vector<long long> unique;
    for (const long long id : tradeIds)
        if (std::find(unique.begin(), unique.end(), id) == unique.end())
            unique.push_back(id);
    const std::map<long long, OrderFacts> orders = m_source.ReadOrders(unique);
    const std::vector<MatchTemplate> templates = m_source.ReadTemplates();

    std::map<long long, MatchVerdict> byOrder;
    // Keyed by template index, so both loops below visit the groups in the same ascending order,
    // and m_configs[at] pairs with its group.
    std::map<std::size_t, std::vector<long long>> groups; // template index → its orders
    for (const long long id : unique) {
        MatchVerdict &v = byOrder[id];
        v.tradeId = id;
        const auto order = orders.find(id);
        if (order == orders.end())
            continue;
        v.orderFound = true;
        v.tradeNo = order->second.tradeNo;
        // An order without a template keeps templateId 0 and is never walked, so it stays
        // unmatched.
        if (const auto index = ChooseTemplate(templates, order->second.shopId)) {
            v.templateId = templates[*index].id;
            v.templateName = templates[*index].name;
            groups[*index].push_back(id);
        }
    }
    m_configs.reserve(groups.size());
    for (const auto &[index, ids] : groups) {
        if (Cancelled(control))
            return false;
        m_configs.push_back(m_source.ReadTemplate(templates[index]));
    }
    // Every template's first page is read before any walk, so ruleCount is known for all of them
    // and progress has a full total; e.g. templates of 40 and 10 rules give 50.
    long long total = 0;
    for (TemplateConfig &config : m_configs) {
        m_source.ReadRulePage(config, kFirstChunkRules, true);
        total += static_cast<long long>(config.ruleCount);
    }
    long long done = 0;
    std::size_t at = 0;
    for (const auto &[index, ids] : groups) {
        if (!WalkTemplate(m_configs[at++], ids, orders, byOrder, control, done, total))
            return false;
    }
    // A sample lists the rules no order reached: it needs every rule, though not their conditions.
    if (unique.size() > 1)
        for (TemplateConfig &config : m_configs)
            m_source.ReadRulePage(config, std::numeric_limits<std::size_t>::max() / 2, false);
    // Copies each verdict from byOrder, once per occurrence in tradeIds.
    for (const long long id : tradeIds)
        verdicts.push_back(byOrder[id]);
    // Runs after every walk, so value rows and names are read once for the whole batch.
    Explain(verdicts, orders);
    return true;
}

// from..to is the slice of read rules not yet evaluated. When every read rule has been evaluated,
// another page of up to cap rules is read. The loop ends when no order is pending or a read adds
// no rule. Orders chosen in a chunk drop out, and the rest go on to the next chunk.
bool WarehouseMatchPreview::WalkTemplate(TemplateConfig &config, const std::vector<long long> &tradeIds,
                                         const std::map<long long, OrderFacts> &orders,
                                         std::map<long long, MatchVerdict> &verdicts, const PreviewControl &control,
                                         long long &done, long long total)
{
    const std::vector<MatchRule> &rules = config.rules;
    std::vector<RuleOutcome> skipOutcome;
    std::vector<std::string> skipReason;

    std::vector<long long> pending = tradeIds;
    std::size_t from = 0;
    std::size_t cap = kFirstChunkRules;
    while (!pending.empty()) {
        if (Cancelled(control))
            return false;
        // A read that adds nothing means the template has no more rules.
        if (from == rules.size())
            m_source.ReadRulePage(config, cap, true);
        if (from == rules.size())
            break;
        // Skip results are worked out once per rule as pages arrive, indexed like rules.
        for (std::size_t r = skipReason.size(); r < rules.size(); ++r) {
            skipOutcome.push_back(RuleOutcome::NotSatisfied);
            skipReason.push_back(SkipReason(rules[r], config.warehouses, skipOutcome.back()));
        }
        const std::size_t to = rules.size();
        // Conditions of skipped rules are left out, so their SQL never runs.
        std::vector<const MatchCondition *> conditions;
        for (std::size_t r = from; r < to; ++r)
            if (skipReason[r].empty())
                for (const MatchCondition &c : rules[r].conditions)
                    conditions.push_back(&c);
        ConditionValues values;
        // One evaluation covers all pending orders and all this chunk's conditions. Results are
        // keyed by (trade, condition RecID).
        m_batch.Evaluate(pending, conditions, values);

        std::vector<long long> still;
        for (const long long trade : pending) {
            MatchVerdict &verdict = verdicts[trade];
            bool chosen = false;
            // Stopping at the chosen rule means later rules of the chunk are not recorded for this
            // order.
            for (std::size_t r = from; r < to && !chosen; ++r) {
                const MatchRule &rule = rules[r];
                RuleVerdict rv;
                rv.billId = rule.billId;
                rv.name = rule.name;
                rv.priority = rule.priority;
                rv.itemType = rule.itemType;
                rv.warehouseId = rule.warehouseId;
                if (const auto w = config.warehouses.find(rule.warehouseId); w != config.warehouses.end())
                    rv.warehouseName = w->second.name;
                if (!skipReason[r].empty()) {
                    rv.outcome = skipOutcome[r];
                    rv.skipReason = skipReason[r];
                } else {
                    std::vector<Verdict> list;
                    for (const MatchCondition &c : rule.conditions) {
                        ConditionVerdict cv;
                        cv.recId = c.recId;
                        cv.type = c.type;
                        cv.kindName = c.kindName;
                        // A pair missing from values keeps the default False.
                        const auto value = values.find({trade, c.recId});
                        if (value != values.end()) {
                            cv.verdict = value->second.verdict;
                            cv.error = value->second.error;
                        }
                        list.push_back(cv.verdict);
                        rv.conditions.push_back(std::move(cv));
                    }
                    rv.outcome = CombineConditions(rule.itemType, list);
                }
                if (rv.outcome == RuleOutcome::Chosen) {
                    chosen = true;
                    verdict.chosenBillId = rule.billId;
                    verdict.chosenRuleName = rule.name;
                    verdict.warehouseId = rule.warehouseId;
                    verdict.warehouseName = rv.warehouseName;
                    // Only found orders were put in groups, so at finds this one.
                    const OrderFacts &order = orders.at(trade);
                    long long finalWarehouse = rule.warehouseId;
                    // finalWarehouse starts at the rule's warehouse and is passed by reference so
                    // JudgeExceptions can change it.
                    verdict.exceptions = JudgeExceptions(config, rule, order, finalWarehouse);
                    verdict.finalWarehouseId = finalWarehouse;
                    if (finalWarehouse == rule.warehouseId) {
                        verdict.finalWarehouseName = rv.warehouseName;
                    } else {
                        const auto name = config.warehouseNames.find(finalWarehouse);
                        verdict.finalWarehouseName =
                            name != config.warehouseNames.end() ? name->second : std::to_string(finalWarehouse);
                    }
                }
                verdict.rules.push_back(std::move(rv));
            }
            if (!chosen)
                still.push_back(trade);
        }
        pending.swap(still);
        // Progress counts rules per template, not per order: a chunk of 16 rules adds 16 whatever
        // the number of pending orders.
        done += static_cast<long long>(to - from);
        if (control.progress)
            control.progress(done, total);
        from = to;
        cap = std::min(cap * 2, kMaxChunkRules);
    }
    // Rules never reached are added so progress ends at this template's full count; e.g. ruleCount
    // 100 with from 48 adds 52.
    done += from < config.ruleCount ? static_cast<long long>(config.ruleCount - from) : 0;
    if (control.progress)
        control.progress(done, total);
    for (const long long trade : tradeIds) {
        MatchVerdict &verdict = verdicts[trade];
        // Counts the rules after the last one recorded, skipped ones included in the recorded;
        // e.g. 100 rules with the fifth chosen gives 95. An order that saw every rule gives 0.
        verdict.notReached =
            config.ruleCount > verdict.rules.size() ? static_cast<int>(config.ruleCount - verdict.rules.size()) : 0;
        // Deliveries are judged for every order of the template, matched or not.
        verdict.deliveries = JudgeDeliveries(config, orders.at(trade));
    }
    return true;
}

// Maps each condition RecID to its stored condition and reads value rows only for conditions some
// order recorded. It then gathers every id the texts need (order shop, line goods, classes and
// flags, delivery goods, and ids in value rows) and reads all names in one call before writing
// condition, rule and delivery texts.
void WarehouseMatchPreview::Explain(std::vector<MatchVerdict> &verdicts, const std::map<long long, OrderFacts> &orders)
{
    std::map<long long, MatchCondition *> conditionOf;
    for (TemplateConfig &config : m_configs)
        for (MatchRule &rule : config.rules)
            for (MatchCondition &c : rule.conditions)
                conditionOf[c.recId] = &c;
    std::vector<MatchCondition *> considered;
    for (const MatchVerdict &v : verdicts)
        for (const RuleVerdict &r : v.rules)
            for (const ConditionVerdict &cv : r.conditions)
                considered.push_back(conditionOf.at(cv.recId));
    m_source.ReadDetails(considered);

    std::set<long long> goods, fits, specs, classes, fitClasses, flags, shops;
    const auto addGoods = [&](const GoodsKey &key) {
        (key.bFit == 1 ? fits : goods).insert(key.goodsId);
        if (key.bFit == 0 && key.specId > 0)
            specs.insert(key.specId);
    };
    for (const MatchVerdict &v : verdicts) {
        const auto order = orders.find(v.tradeId);
        if (order == orders.end())
            continue;
        shops.insert(order->second.shopId);
        for (const OrderLine &line : order->second.lines) {
            addGoods(line.goods);
            (line.goods.bFit == 1 ? fitClasses : classes).insert(line.classId);
            if (line.flagId != 0)
                flags.insert(line.flagId);
        }
        for (const DeliveryFinding &d : v.deliveries)
            addGoods(d.goods);
        for (const RuleVerdict &r : v.rules)
            for (const ConditionVerdict &cv : r.conditions) {
                const MatchCondition *c = conditionOf.at(cv.recId);
                // The row layout depends on the condition type: type 1 holds goods id, spec id and
                // bFit; type 4 a class id and "1" for a combination class; type 6 a flag id; types
                // 7 and 10 a shop id.
                for (const ConditionParams &row : c->details) {
                    if (c->type == 1)
                        addGoods({ToId(row[0]), ToId(row[1]), static_cast<int>(ToId(row[2]))});
                    else if (c->type == 4)
                        (row[1] == "1" ? fitClasses : classes).insert(ToId(row[0]));
                    else if (c->type == 6)
                        flags.insert(ToId(row[0]));
                    else if (c->type == 7 || c->type == 10)
                        shops.insert(ToId(row[0]));
                }
            }
    }
    const NameBook names = m_source.ReadNames(goods, fits, specs, classes, fitClasses, flags, shops);
    for (MatchVerdict &v : verdicts) {
        const auto order = orders.find(v.tradeId);
        if (order == orders.end())
            continue;
        for (RuleVerdict &r : v.rules) {
            for (ConditionVerdict &cv : r.conditions)
                cv.explanation = ExplainCondition(*conditionOf.at(cv.recId), cv, order->second, names);
            r.explanation = ExplainRule(r);
        }
        for (DeliveryFinding &d : v.deliveries) {
            d.goodsText = GoodsText(d.goods, names);
            d.explanation = ExplainDelivery(d, order->second);
        }
    }
}

// Orders with no chosen rule, including missing orders and orders without a template, go to
// unmatched. Chosen orders are counted per warehouse name. The counts come out of the map in name
// order and stable_sort keeps that order among ties; e.g. A:3, B:5, C:3 becomes B:5, A:3, C:3.
// Listing rules never chosen relies on every rule having been read, which PreviewOrders does for
// batches of more than one order.
SampleSummary Summarize(const std::vector<MatchVerdict> &verdicts, const std::vector<TemplateConfig> &configs)
{
    SampleSummary summary;
    std::map<std::string, int> counts;
    std::set<long long> chosen;
    for (const MatchVerdict &v : verdicts) {
        if (v.chosenBillId == 0) {
            summary.unmatched.push_back(v.tradeId);
            continue;
        }
        chosen.insert(v.chosenBillId);
        ++counts[v.warehouseName];
    }
    for (const auto &[name, count] : counts)
        summary.ordersPerWarehouse.emplace_back(name, count);
    std::stable_sort(summary.ordersPerWarehouse.begin(), summary.ordersPerWarehouse.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    for (const TemplateConfig &config : configs)
        for (const MatchRule &rule : config.rules) {
            RuleOutcome outcome = RuleOutcome::NotSatisfied;
            // Skipped rules and rules some order chose are left out.
            if (!SkipReason(rule, config.warehouses, outcome).empty() || chosen.count(rule.billId))
                continue;
            RuleVerdict r;
            r.billId = rule.billId;
            r.name = rule.name;
            r.priority = rule.priority;
            r.warehouseId = rule.warehouseId;
            if (const auto w = config.warehouses.find(rule.warehouseId); w != config.warehouses.end())
                r.warehouseName = w->second.name;
            summary.rulesNeverChosen.push_back(std::move(r));
        }
    return summary;
}

// The first line has trade id, template id, chosen BillID, rule warehouse id, and a name: "订单不存在"
// for a missing order, "未匹配" when no rule holds, otherwise the rule's warehouse. Then comes one
// tab-led line per rule with BillID, outcome word, the skip reason if any, and
// recId:verdict:explanation for each condition.
std::string VerdictLines(const MatchVerdict &v)
{
    std::string name = v.orderFound ? (v.chosenBillId == 0 ? std::string("未匹配") : v.warehouseName) : "订单不存在";
    std::string out = std::to_string(v.tradeId) + "\t" + std::to_string(v.templateId) + "\t" + std::to_string(v.chosenBillId)
                      + "\t" + std::to_string(v.warehouseId) + "\t" + Flat(name) + "\n";
    for (const RuleVerdict &r : v.rules) {
        out += "\t" + std::to_string(r.billId) + "\t" + VerdictWord(r.outcome);
        if (!r.skipReason.empty())
            out += "\t" + Flat(r.skipReason);
        for (const ConditionVerdict &c : r.conditions)
            out += "\t" + std::to_string(c.recId) + ":" + ConditionWord(c.verdict) + ":" + Flat(c.explanation);
        out += "\n";
    }
    return out;
}

} // namespace orva::warehousematch
