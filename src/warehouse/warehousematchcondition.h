#pragma once

#include "warehouse/warehousematchconditiontypes.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace orva {

// One condition of a match rule: the values its editor shows, how they are checked and how
// they are stored. The editor widget (built by the rule form) reads and writes these values; the
// logic here runs without any widget.
class TWarehouseMatchConditionBase
{
public:
    explicit TWarehouseMatchConditionBase(const TWarehouseMatchConditionTypeInfo &kind);
    virtual ~TWarehouseMatchConditionBase() = default;

    const TWarehouseMatchConditionTypeInfo &Kind() const { return m_kind; }
    int ConditionType() const { return m_kind.ConditionType; }
    const std::string &ConditionName() const { return m_kind.ConditionName; }

    // Takes the stored values into the editor's values. Raises OrvaError for a stored value that
    // cannot be read.
    virtual void LoadStored(const TWarehouseMatchConditionInfo &info) = 0;
    // Appends this condition's problems, each prefixed with the kind's name.
    virtual void Validate(std::vector<std::string> &messages) const = 0;
    // The condition as it will be stored (ConditionSql is the kind's template).
    virtual TWarehouseMatchConditionInfo NewConditionInfo() const = 0;

    // The stored row this condition came from (0 for a new one).
    long long StoredRecID() const { return m_storedRecID; }

    // The summary of a condition: "<name>：" + "仅包含 " when bOnly is 1 + the shown value.
    std::string SummaryOf(int bOnly, const std::string &shownValue) const;

    // Comparator words of the quantity and weight boxes and their stored symbols.
    static const std::map<std::string, std::string> &ComparatorMap();

protected:
    TWarehouseMatchConditionInfo BaseInfo() const;
    void Message(std::vector<std::string> &messages, const std::string &text) const;

    TWarehouseMatchConditionTypeInfo m_kind;
    long long m_storedRecID = 0;
};

// Receiving areas (kinds 0 and 9): country code, province, city, district, street (empty = any).
class TWarehouseMatchConditionAdr final : public TWarehouseMatchConditionBase
{
public:
    struct Area
    {
        std::string country; // g_cfg_countrylist.Code1, "CN" for China
        std::string province, city, district, street;
        bool operator==(const Area &) const = default;
    };
    using TWarehouseMatchConditionBase::TWarehouseMatchConditionBase;

    std::vector<Area> areas;
    std::string shownText; // the text of the area box

    void LoadStored(const TWarehouseMatchConditionInfo &info) override;
    void Validate(std::vector<std::string> &messages) const override;
    TWarehouseMatchConditionInfo NewConditionInfo() const override;
};

// Goods items, specifications and combinations (kind 1).
class TWarehouseMatchConditionGoods final : public TWarehouseMatchConditionBase
{
public:
    struct Goods
    {
        long long goodsId = 0;
        long long specId = -1; // -1 any specification
        int bFit = 0;          // 0 goods item, 1 combination
        bool operator==(const Goods &) const = default;
    };
    using TWarehouseMatchConditionBase::TWarehouseMatchConditionBase;

    std::vector<Goods> goods;
    std::string relation = "or"; // "and" when the goods selection says so
    bool only = false;
    std::string shownText;

    void LoadStored(const TWarehouseMatchConditionInfo &info) override;
    void Validate(std::vector<std::string> &messages) const override;
    TWarehouseMatchConditionInfo NewConditionInfo() const override;

    // "<bOnly>|<relation>|<GoodsID>,<SpecID>,<bFit>|…"
    std::string Key() const;
    // Reads a stored key; raises OrvaError "仓库匹配规则数据异常！\n(<key>)" or
    // "仓库匹配规则货品数据异常！\n(<part>)".
    void ParseKey(const std::string &key);
};

// Up to two comparisons on the goods quantity (kind 2) or weight (kind 3).
class TWarehouseMatchConditionCompare : public TWarehouseMatchConditionBase
{
public:
    struct Comparison
    {
        std::string word;  // "大于", "小于", "等于" or empty
        std::string value; // as typed
    };
    TWarehouseMatchConditionCompare(const TWarehouseMatchConditionTypeInfo &kind, std::string measure);

    Comparison first, second;

    void LoadStored(const TWarehouseMatchConditionInfo &info) override;
    void Validate(std::vector<std::string> &messages) const override;
    TWarehouseMatchConditionInfo NewConditionInfo() const override;
    // "> 5 且 < 10"
    std::string ShownValue() const;

private:
    std::string m_measure; // "数量" or "重量"
};

class TWarehouseMatchConditionGoodsCount final : public TWarehouseMatchConditionCompare
{
public:
    explicit TWarehouseMatchConditionGoodsCount(const TWarehouseMatchConditionTypeInfo &kind)
        : TWarehouseMatchConditionCompare(kind, "数量") {}
};

class TWarehouseMatchConditionGoodsWeight final : public TWarehouseMatchConditionCompare
{
public:
    explicit TWarehouseMatchConditionGoodsWeight(const TWarehouseMatchConditionTypeInfo &kind)
        : TWarehouseMatchConditionCompare(kind, "重量") {}
};

// A multi-choice list (classes, brands, flags, shops, platform order tags): each chosen entry is
// one value row; the box shows the chosen names joined by ",".
class TWarehouseMatchConditionList : public TWarehouseMatchConditionBase
{
public:
    struct Item
    {
        std::string key;   // stored in Param1
        std::string name;  // shown
        std::string kind;  // classes: "0" goods class, "1" combination class (Param2)
        bool operator==(const Item &) const = default;
    };
    TWarehouseMatchConditionList(const TWarehouseMatchConditionTypeInfo &kind, bool hasOnly, std::string emptyMessage);

    std::vector<Item> items;
    bool only = false;
    bool HasOnly() const { return m_hasOnly; }

    void LoadStored(const TWarehouseMatchConditionInfo &info) override;
    void Validate(std::vector<std::string> &messages) const override;
    TWarehouseMatchConditionInfo NewConditionInfo() const override;
    std::string ShownText() const;

private:
    bool m_hasOnly;
    std::string m_emptyMessage;
};

class TWarehouseMatchConditionGoodsClass final : public TWarehouseMatchConditionList
{
public:
    explicit TWarehouseMatchConditionGoodsClass(const TWarehouseMatchConditionTypeInfo &kind)
        : TWarehouseMatchConditionList(kind, true, "：请选择货品类别！") {}
};
class TWarehouseMatchConditionGoodsBrand final : public TWarehouseMatchConditionList
{
public:
    explicit TWarehouseMatchConditionGoodsBrand(const TWarehouseMatchConditionTypeInfo &kind)
        : TWarehouseMatchConditionList(kind, true, "：请选择货品品牌！") {}
};
class TWarehouseMatchConditionGoodsFlag final : public TWarehouseMatchConditionList
{
public:
    explicit TWarehouseMatchConditionGoodsFlag(const TWarehouseMatchConditionTypeInfo &kind)
        : TWarehouseMatchConditionList(kind, true, "：请选择货品标记！") {}
};
class TWarehouseMatchConditionShops final : public TWarehouseMatchConditionList
{
public:
    explicit TWarehouseMatchConditionShops(const TWarehouseMatchConditionTypeInfo &kind)
        : TWarehouseMatchConditionList(kind, false, "：请选择店铺！") {}
};
class TWarehouseMatchConditionTradeTag final : public TWarehouseMatchConditionList
{
public:
    explicit TWarehouseMatchConditionTradeTag(const TWarehouseMatchConditionTypeInfo &kind)
        : TWarehouseMatchConditionList(kind, true, "：请选择平台订单标记！") {}
};

// Keywords of the platform specification text (kind 8): at most five, separated by "," or "，".
class TWarehouseMatchConditionGoodsTradeSpec final : public TWarehouseMatchConditionBase
{
public:
    using TWarehouseMatchConditionBase::TWarehouseMatchConditionBase;
    std::string text;

    void LoadStored(const TWarehouseMatchConditionInfo &info) override;
    void Validate(std::vector<std::string> &messages) const override;
    TWarehouseMatchConditionInfo NewConditionInfo() const override;
    std::vector<std::string> Keywords() const;
};

// Creates the condition object of a kind; raises "create condition error！\nConditionType not
// found！(<type>)" for a kind without a class.
std::unique_ptr<TWarehouseMatchConditionBase> CreateWarehouseMatchCondition(const TWarehouseMatchConditionTypeInfo &kind);

} // namespace orva
