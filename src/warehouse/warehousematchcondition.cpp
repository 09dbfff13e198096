/*
 * Holds the logic of each match-condition kind without any widget. LoadStored turns a stored
 * TWarehouseMatchConditionInfo into editable values. Validate appends messages prefixed with the
 * kind's name. NewConditionInfo builds the row to store, starting from BaseInfo so RecID,
 * ConditionType and the kind's SQL template are always filled. The address, goods, comparison,
 * list and specification kinds each pack their values differently into Details, ConditionKey and
 * ConditionText, and the factory at the end picks the class from ConditionType.
 */
#include "warehouse/warehousematchcondition.h"

#include "orva/error.h"
#include "core/conditionsql.h"

#include <cstdlib>
#include <optional>

namespace orva {

namespace {

// Only space, tab, CR and LF count as blank; an all-blank text gives an empty string.
std::string Trimmed(const std::string &text)
{
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::string();
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// Empty parts are kept, so the count is always one more than the separators: "" gives one empty
// part and "a,,b" gives three.
std::vector<std::string> Split(const std::string &text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return parts;
}

std::string Join(const std::vector<std::string> &parts, const std::string &separator)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i)
            out += separator;
        out += parts[i];
    }
    return out;
}

// Rejects blank text, anything IsDecimalNumber refuses and any decimal point. strtoll must consume
// the whole trimmed text for success.
bool ParseInteger(const std::string &text, long long &out)
{
    const std::string t = Trimmed(text);
    if (t.empty() || !IsDecimalNumber(t) || t.find('.') != std::string::npos)
        return false;
    char *end = nullptr;
    out = std::strtoll(t.c_str(), &end, 10);
    return end && *end == '\0';
}

// A decimal text as a fixed-point number with four decimals (rounded half away from zero).
std::optional<long long> Fixed4(const std::string &text)
{
    const std::string t = Trimmed(text);
    // Texts longer than 30 characters are refused before any digit is read.
    if (!IsDecimalNumber(t) || t.size() > 30)
        return std::nullopt;
    std::size_t i = 0;
    bool negative = false;
    if (t[i] == '-' || t[i] == '+')
        negative = t[i++] == '-';
    long long whole = 0;
    for (; i < t.size() && t[i] != '.'; ++i) {
        // The whole-part loop stops with nullopt once the accumulated value passes 10^14.
        if (whole > 100000000000000LL)
            return std::nullopt;
        whole = whole * 10 + (t[i] - '0');
    }
    long long fraction = 0;
    int digits = 0;
    bool roundUp = false;
    if (i < t.size() && t[i] == '.') {
        for (++i; i < t.size(); ++i) {
            // Only the first four decimals are kept, and only the fifth decides rounding; later
            // digits are ignored. "12.34567" keeps 3456, sees '7' and gives 120000 + 3456 + 1 =
            // 123457.
            if (digits < 4) {
                fraction = fraction * 10 + (t[i] - '0');
                ++digits;
            } else if (digits == 4) {
                roundUp = t[i] >= '5';
                ++digits;
            }
        }
    }
    // Fewer than four decimals are padded: "1.2" gives fraction 2000, so the value is 12000;
    // "-1.5" gives -15000.
    for (int d = std::min(digits, 4); d < 4; ++d)
        fraction *= 10;
    long long value = whole * 10000 + fraction + (roundUp ? 1 : 0);
    // The sign is applied after rounding the magnitude.
    return negative ? -value : value;
}

} // namespace

// ---- base ----

TWarehouseMatchConditionBase::TWarehouseMatchConditionBase(const TWarehouseMatchConditionTypeInfo &kind) : m_kind(kind) {}

// Maps each comparator word to its stored symbol. The static map is built once on first use.
const std::map<std::string, std::string> &TWarehouseMatchConditionBase::ComparatorMap()
{
    static const std::map<std::string, std::string> map = {{"大于", ">"}, {"小于", "<"}, {"等于", "="}};
    return map;
}

std::string TWarehouseMatchConditionBase::SummaryOf(int bOnly, const std::string &shownValue) const
{
    return m_kind.ConditionName + "：" + (bOnly == 1 ? "仅包含 " : "") + shownValue;
}

// RecID is 0 for a new condition and bOnly starts at 0; each kind overwrites what it needs.
TWarehouseMatchConditionInfo TWarehouseMatchConditionBase::BaseInfo() const
{
    TWarehouseMatchConditionInfo info;
    info.RecID = m_storedRecID;
    info.ConditionType = m_kind.ConditionType;
    info.ConditionSql = m_kind.ParamSql;
    info.bOnly = 0;
    return info;
}

void TWarehouseMatchConditionBase::Message(std::vector<std::string> &messages, const std::string &text) const
{
    messages.push_back(m_kind.ConditionName + text);
}

// ---- address ----

void TWarehouseMatchConditionAdr::LoadStored(const TWarehouseMatchConditionInfo &info)
{
    // Param[0] to Param[4] of each detail become country, province, city, district and street. The
    // stored text is kept so it is not rebuilt from the codes.
    m_storedRecID = info.RecID;
    areas.clear();
    for (const TWarehouseMatchConditionDetail &detail : info.Details)
        areas.push_back({detail.Param[0], detail.Param[1], detail.Param[2], detail.Param[3], detail.Param[4]});
    shownText = info.ConditionText;
}

void TWarehouseMatchConditionAdr::Validate(std::vector<std::string> &messages) const
{
    if (areas.empty())
        Message(messages, "：请选择收货区域！");
}

TWarehouseMatchConditionInfo TWarehouseMatchConditionAdr::NewConditionInfo() const
{
    TWarehouseMatchConditionInfo info = BaseInfo();
    std::vector<std::string> names;
    for (const Area &area : areas) {
        TWarehouseMatchConditionDetail detail;
        detail.Param = {area.country, area.province, area.city, area.district, area.street, "", ""};
        info.Details.push_back(detail);
        std::vector<std::string> parts;
        for (const std::string *part : {&area.province, &area.city, &area.district, &area.street}) {
            if (!part->empty())
                parts.push_back(*part);
        }
        // Province "P" with city "C" gives "P-C"; an area with only a country shows its country
        // code.
        names.push_back(parts.empty() ? area.country : Join(parts, "-"));
    }
    // The box text wins over the joined names whenever it is not empty.
    info.ConditionText = shownText.empty() ? Join(names, ",") : shownText;
    info.Summary = SummaryOf(0, info.ConditionText);
    return info;
}

// ---- goods ----

std::string TWarehouseMatchConditionGoods::Key() const
{
    // Any relation other than "and" is written as "or". With only set, "and" and goods 5 without a
    // specification, the key is "1|and|5,-1,0".
    std::string key = std::string(only ? "1" : "0") + "|" + (relation == "and" ? "and" : "or");
    for (const Goods &g : goods)
        key += "|" + std::to_string(g.goodsId) + "," + std::to_string(g.specId) + "," + std::to_string(g.bFit);
    return key;
}

void TWarehouseMatchConditionGoods::ParseKey(const std::string &key)
{
    const std::vector<std::string> parts = Split(key, '|');
    if (parts.size() < 2 || (parts[0] != "0" && parts[0] != "1") || (parts[1] != "or" && parts[1] != "and"))
        throw OrvaError("仓库匹配规则数据异常！\n(" + key + ")");
    // Parsing into a local list means a malformed part throws before any member changes.
    std::vector<Goods> parsed;
    for (std::size_t i = 2; i < parts.size(); ++i) {
        const std::vector<std::string> fields = Split(parts[i], ',');
        Goods g;
        long long fit = 0;
        if (fields.size() != 3 || !ParseInteger(fields[0], g.goodsId) || !ParseInteger(fields[1], g.specId) ||
            !ParseInteger(fields[2], fit) || (fit != 0 && fit != 1))
            throw OrvaError("仓库匹配规则货品数据异常！\n(" + parts[i] + ")");
        g.bFit = static_cast<int>(fit);
        parsed.push_back(g);
    }
    only = parts[0] == "1";
    relation = parts[1];
    goods = std::move(parsed);
}

void TWarehouseMatchConditionGoods::LoadStored(const TWarehouseMatchConditionInfo &info)
{
    m_storedRecID = info.RecID;
    ParseKey(info.ConditionKey);
    // The row's bOnly overrides the flag just read from the key's first field.
    only = info.bOnly == 1;
    shownText = info.ConditionText;
}

void TWarehouseMatchConditionGoods::Validate(std::vector<std::string> &messages) const
{
    if (goods.empty())
        Message(messages, "：请选择货品！");
}

TWarehouseMatchConditionInfo TWarehouseMatchConditionGoods::NewConditionInfo() const
{
    TWarehouseMatchConditionInfo info = BaseInfo();
    info.bOnly = only ? 1 : 0;
    info.ConditionKey = Key();
    std::vector<std::string> ids;
    for (const Goods &g : goods) {
        TWarehouseMatchConditionDetail detail;
        detail.Param[0] = std::to_string(g.goodsId);
        detail.Param[1] = std::to_string(g.specId);
        detail.Param[2] = std::to_string(g.bFit);
        info.Details.push_back(detail);
        ids.push_back(detail.Param[0]);
    }
    // Without box text, the stored text is the GoodsIDs joined by ",".
    info.ConditionText = shownText.empty() ? Join(ids, ",") : shownText;
    info.Summary = SummaryOf(info.bOnly, info.ConditionText);
    return info;
}

// ---- quantity and weight ----

TWarehouseMatchConditionCompare::TWarehouseMatchConditionCompare(const TWarehouseMatchConditionTypeInfo &kind,
                                                                 std::string measure)
    : TWarehouseMatchConditionBase(kind), m_measure(std::move(measure))
{
}

void TWarehouseMatchConditionCompare::LoadStored(const TWarehouseMatchConditionInfo &info)
{
    m_storedRecID = info.RecID;
    // Both comparisons are cleared first, so a row without details loads as two blank comparisons.
    first = second = Comparison();
    if (info.Details.empty())
        return;
    // This is a reverse lookup from symbol to word. An unknown symbol yields an empty word, so
    // that comparison loads as unset.
    auto word = [](const std::string &symbol) {
        for (const auto &[w, s] : ComparatorMap()) {
            if (s == symbol)
                return w;
        }
        return std::string();
    };
    const TWarehouseMatchConditionDetail &detail = info.Details.front();
    first = {word(detail.Param[0]), detail.Param[1]};
    // Param[0]/[1] fill the first comparison and Param[2]/[3] the second. A lone second comparison
    // is stored in Param[0]/[1], so it loads back as the first.
    second = {word(detail.Param[2]), detail.Param[3]};
}

void TWarehouseMatchConditionCompare::Validate(std::vector<std::string> &messages) const
{
    const Comparison rows[2] = {first, second};
    // Checks run in order and stop at the first problem. The order is: readable numbers, at least
    // one word, a value for each word, then for two words distinct words, no "等于", and lower bound
    // not above upper.
    for (const Comparison &row : rows) {
        if (!Trimmed(row.value).empty() && !Fixed4(row.value)) {
            Message(messages, "：请填写有效的" + m_measure + "！");
            return;
        }
    }
    if (first.word.empty() && second.word.empty()) {
        Message(messages, "：至少选择一个比较符！");
        return;
    }
    for (const Comparison &row : rows) {
        if (!row.word.empty() && Trimmed(row.value).empty()) {
            Message(messages, "：请填写" + m_measure + "！");
            return;
        }
    }
    if (first.word.empty() || second.word.empty())
        return;
    if (first.word == second.word) {
        Message(messages, "：不能同时存在两个相同的比较符！");
        return;
    }
    if (first.word == "等于" || second.word == "等于") {
        Message(messages, "：不能同时存在“等于”和其它比较符！");
        return;
    }
    // With words from ComparatorMap, the pair left here is one "大于" and one "小于". "大于 10" with "小于
    // 5" compares 100000 > 50000 and reports the range; equal bounds pass.
    const Comparison &lower = first.word == "大于" ? first : second;
    const Comparison &upper = first.word == "小于" ? first : second;
    // Both values were checked above to be non-blank and readable by Fixed4, so the optionals hold
    // values.
    if (*Fixed4(lower.value) > *Fixed4(upper.value))
        Message(messages, "：" + m_measure + "范围无效！");
}

std::string TWarehouseMatchConditionCompare::ShownValue() const
{
    std::vector<const Comparison *> active;
    for (const Comparison *row : {&first, &second}) {
        if (!row->word.empty())
            active.push_back(row);
    }
    std::string text;
    for (std::size_t i = 0; i < active.size(); ++i) {
        if (i)
            text += " 且 ";
        // at() throws std::out_of_range for a word outside ComparatorMap.
        text += ComparatorMap().at(active[i]->word) + " " + Trimmed(active[i]->value);
    }
    return text;
}

TWarehouseMatchConditionInfo TWarehouseMatchConditionCompare::NewConditionInfo() const
{
    TWarehouseMatchConditionInfo info = BaseInfo();
    TWarehouseMatchConditionDetail detail;
    // Active comparisons are packed from Param[0], two slots each. One detail is pushed even when
    // both are unset.
    int at = 0;
    for (const Comparison *row : {&first, &second}) {
        if (row->word.empty())
            continue;
        const auto symbol = ComparatorMap().find(row->word);
        // A word outside ComparatorMap stops the save with OrvaError.
        if (symbol == ComparatorMap().end())
            throw OrvaError(ConditionName() + "：无效的比较符：" + row->word);
        detail.Param[at] = symbol->second;
        detail.Param[at + 1] = Trimmed(row->value);
        at += 2;
    }
    info.Details.push_back(detail);
    info.Summary = SummaryOf(0, ShownValue());
    return info;
}

// ---- lists ----

TWarehouseMatchConditionList::TWarehouseMatchConditionList(const TWarehouseMatchConditionTypeInfo &kind, bool hasOnly,
                                                           std::string emptyMessage)
    : TWarehouseMatchConditionBase(kind), m_hasOnly(hasOnly), m_emptyMessage(std::move(emptyMessage))
{
}

void TWarehouseMatchConditionList::LoadStored(const TWarehouseMatchConditionInfo &info)
{
    m_storedRecID = info.RecID;
    items.clear();
    // Names from the stored text are paired with details by position, and only when the counts
    // match. Otherwise, such as when a name contains ",", every item shows its key as name.
    std::vector<std::string> names = Split(info.ConditionText, ',');
    if (names.size() != info.Details.size())
        names.clear();
    for (std::size_t i = 0; i < info.Details.size(); ++i) {
        const TWarehouseMatchConditionDetail &detail = info.Details[i];
        items.push_back({detail.Param[0], names.empty() ? detail.Param[0] : names[i], detail.Param[1]});
    }
    // Kinds without the only box never load it as set.
    only = m_hasOnly && info.bOnly == 1;
}

void TWarehouseMatchConditionList::Validate(std::vector<std::string> &messages) const
{
    if (items.empty())
        Message(messages, m_emptyMessage);
}

std::string TWarehouseMatchConditionList::ShownText() const
{
    std::vector<std::string> names;
    for (const Item &item : items)
        names.push_back(item.name);
    return Join(names, ",");
}

TWarehouseMatchConditionInfo TWarehouseMatchConditionList::NewConditionInfo() const
{
    TWarehouseMatchConditionInfo info = BaseInfo();
    // This reads as m_hasOnly && only.
    info.bOnly = m_hasOnly && only ? 1 : 0;
    std::vector<std::string> keys;
    for (const Item &item : items) {
        TWarehouseMatchConditionDetail detail;
        detail.Param[0] = item.key;
        // Classes keep their kind beside the id; NewClassID (Param3) is filled when stored.
        if (ConditionType() == 4)
            detail.Param[1] = item.kind == "1" ? "1" : "0";
        info.Details.push_back(detail);
        keys.push_back(ConditionType() == 4 ? detail.Param[1] + ":" + item.key : item.key);
    }
    info.ConditionKey = Join(keys, ",");
    info.ConditionText = ShownText();
    info.Summary = SummaryOf(info.bOnly, info.ConditionText);
    return info;
}

// ---- platform specification ----

std::vector<std::string> TWarehouseMatchConditionGoodsTradeSpec::Keywords() const
{
    const std::string fullWidthComma = "，";
    // Full-width commas are treated like ASCII ones before splitting.
    std::string normalised = ReplaceAll(text, fullWidthComma, ",");
    std::vector<std::string> keywords;
    // Blank parts are dropped: "a，, b" gives two keywords, "a" and "b".
    for (const std::string &part : Split(normalised, ',')) {
        const std::string keyword = Trimmed(part);
        if (!keyword.empty())
            keywords.push_back(keyword);
    }
    return keywords;
}

void TWarehouseMatchConditionGoodsTradeSpec::LoadStored(const TWarehouseMatchConditionInfo &info)
{
    m_storedRecID = info.RecID;
    text = info.ConditionText;
}

void TWarehouseMatchConditionGoodsTradeSpec::Validate(std::vector<std::string> &messages) const
{
    const std::vector<std::string> keywords = Keywords();
    if (keywords.empty())
        Message(messages, "：请输入货品交易规格！");
    else if (keywords.size() > 5)
        Message(messages, "：交易规格关键词不能超过5个！");
}

TWarehouseMatchConditionInfo TWarehouseMatchConditionGoodsTradeSpec::NewConditionInfo() const
{
    TWarehouseMatchConditionInfo info = BaseInfo();
    const std::vector<std::string> keywords = Keywords();
    for (const std::string &keyword : keywords) {
        TWarehouseMatchConditionDetail detail;
        detail.Param[0] = keyword;
        info.Details.push_back(detail);
    }
    info.ConditionKey = Join(keywords, ",");
    // The stored text is the trimmed input, while the key holds the cleaned keywords.
    info.ConditionText = Trimmed(text);
    info.Summary = SummaryOf(0, info.ConditionText);
    return info;
}

// ---- factory ----

std::unique_ptr<TWarehouseMatchConditionBase> CreateWarehouseMatchCondition(const TWarehouseMatchConditionTypeInfo &kind)
{
    // Kinds 0 and 9 share the address class and kinds 7 and 10 share the shop list. Any other
    // number throws.
    switch (kind.ConditionType) {
    case 0:
    case 9:
        return std::make_unique<TWarehouseMatchConditionAdr>(kind);
    case 1:
        return std::make_unique<TWarehouseMatchConditionGoods>(kind);
    case 2:
        return std::make_unique<TWarehouseMatchConditionGoodsCount>(kind);
    case 3:
        return std::make_unique<TWarehouseMatchConditionGoodsWeight>(kind);
    case 4:
        return std::make_unique<TWarehouseMatchConditionGoodsClass>(kind);
    case 5:
        return std::make_unique<TWarehouseMatchConditionGoodsBrand>(kind);
    case 6:
        return std::make_unique<TWarehouseMatchConditionGoodsFlag>(kind);
    case 7:
    case 10:
        return std::make_unique<TWarehouseMatchConditionShops>(kind);
    case 8:
        return std::make_unique<TWarehouseMatchConditionGoodsTradeSpec>(kind);
    case 11:
        return std::make_unique<TWarehouseMatchConditionTradeTag>(kind);
    default:
        throw OrvaError("create condition error！\nConditionType not found！(" + std::to_string(kind.ConditionType) + ")");
    }
}

} // namespace orva
