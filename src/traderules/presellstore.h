#pragma once

#include <string>
#include <utility>
#include <vector>

namespace orva {

// One presell rule: a goods item and specification (or a combination, bFit with SpecID 0), its
// validity period, activation date, the texts the platform's title and specification must contain
// and the shops it holds for (none = every shop).
struct PreSellRule
{
    long long billId = 0; // 0 for a new rule
    long long goodsId = 0;
    long long specId = 0;
    bool fit = false;
    std::string goodsNo;
    std::string goodsName;
    std::string dateStart; // "yyyy-mm-dd hh:nn:ss", "" when not set
    std::string dateEnd;
    std::string preDate; // "yyyy-mm-dd"
    bool blockUp = false;
    std::string tradeName;
    std::string tradeSpec;
    std::vector<long long> shops;
};

// A goods item or combination found by its number, with its active specifications.
struct PreSellGoods
{
    long long goodsId = 0;
    bool fit = false;
    bool blockUp = false;
    std::string goodsNo;
    std::string goodsName;
    std::vector<std::pair<long long, std::string>> specs; // active, by OrderPos
};

// The first problem of a save: the message and the object name of the control to focus.
struct PreSellProblem
{
    std::string message;
    std::string control;
};

// The list's search kinds, in the order of the search box.
enum class PreSellSearch { GoodsNo = 0, GoodsName = 1, Fuzzy = 2, All = 3 };

// The presell rules (g_cfg_SplitPresellRule, their shops as g_cfg_businessidinfo rows with UseType
// 0), the checks of a save and the list's query.
//
// Two rules overlap when they are for the same goods item and specification (or the same
// combination), their validity periods share at least one moment (both ends count, so a period
// ending at the second another starts overlaps it) and they hold for a shop in common; a rule
// without shops holds for every shop. Disabled rules count too: enabling one must not create an
// overlap. A rule never overlaps itself.
class PreSellStore
{
public:
    static constexpr int kShopUseType = 0;

    // The server's current time, "yyyy-mm-dd hh:nn:ss".
    static std::string Now();

    // Checks 1 to 5 of a save, in their order, against `now`.
    static PreSellProblem Check(const PreSellRule &rule, const std::string &now);
    static bool Overlap(const PreSellRule &a, const PreSellRule &b);
    // The stored rules of the goods item (any specification), with their shops.
    static std::vector<PreSellRule> RulesOfGoods(long long goodsId, bool fit);
    // True when a stored rule other than `rule` itself overlaps it.
    static bool OverlapsStored(const PreSellRule &rule);

    // The goods item with that number, else the combination; false when neither exists.
    static bool FindGoods(const std::string &goodsNo, PreSellGoods &goods);
    static bool FindGoodsById(long long goodsId, bool fit, PreSellGoods &goods);

    // Reads one rule with its shops; false when it is no longer there.
    static bool Load(long long billId, PreSellRule &rule);

    // Writes a rule that passed the checks with its shops as one batch and returns its BillID.
    // Raises "无效的记录，可能被其他用户删除！" when a changed rule is no longer stored.
    static long long Save(const PreSellRule &rule);
    static std::string UpdateSql(const PreSellRule &rule);
    static std::string InsertSql(const PreSellRule &rule); // ends with "select @NewID as NewID"
    // Deletes rules and their shops as one batch.
    static void Delete(const std::vector<long long> &billIds);
    static std::string DeleteSql(const std::vector<long long> &billIds);

    // The list's query (the view's columns, the search and the disabled rules shown or not).
    static std::string ListSql(PreSellSearch kind, const std::string &keyword, bool showBlockUp);
};

} // namespace orva
