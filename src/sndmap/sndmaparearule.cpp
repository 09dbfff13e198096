/*
 * Reads exception rules together with the names they refer to, and formats a rule for the list's
 * condition and handling columns. AreaRulesOfNode turns a template node into a where clause and
 * passes it to AreaRulesWhere, which owns the one select and copies each row into a
 * SndMapAreaRuleRow. AreaRuleConditionText uses the rule type to pick which stored fields it
 * shows, and passes stored decimals through ShortDecimal. The two name lists are function-local
 * statics, built on first use and shared by every caller.
 */
#include "sndmap/sndmaparearule.h"

#include "data/dataroutines.h"
#include "orva/dataset.h"

#include <string>
#include <vector>

namespace orva {

// The position in this list is the stored RuleType, so adding or moving an entry changes the
// meaning of every saved rule.
const std::vector<std::string> &AreaRuleTypeNames()
{
    static const std::vector<std::string> kNames = {
        "地址包含", "指定生效日期", "货重超过", "包含货品属性", "所在店铺", "所在仓库", "包含货品标记",
        "交易金额", "货重区间", "包含规格标记", "指定生效时间", "会员等级", "体积区间", "店铺类别",
        "三边之和超过", "所属渠道", "包含货品分类", "包含货品品牌", "货品总数（排除赠品）", "平台商品ID"};
    return kNames;
}

const std::vector<std::string> &AreaRuleGoodsAttributes()
{
    static const std::vector<std::string> kNames = {"赠品", "预售品", "代销品", "包装材料", "序列号管理",
                                                    "大件", "允许负库存出库", "不能走航空", "按单生产"};
    return kNames;
}

// Trailing zeros are only stripped when there is a point, so "100" stays "100". With a point,
// "12.5000" loses its zeros to give "12.5", and "3.0000" becomes "3." and then "3". An input of
// ".000" comes back empty.
std::string ShortDecimal(const std::string &value)
{
    const auto dot = value.find('.');
    if (dot == std::string::npos)
        return value;
    std::string text = value;
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

namespace {

// The dates arrive as 'yyyy-mm-dd hh:nn:ss', so the first 10 characters are the date. A shorter
// string is returned whole.
std::string DatePart(const std::string &value)
{
    return value.substr(0, 10);
}

std::string TimePart(const std::string &value)
{
    // Characters 11 to 18 hold hh:nn:ss. For example, "1900-01-01 08:30:00" gives "08:30:00". A
    // value shorter than a full date-time is shown unchanged.
    return value.size() >= 19 ? value.substr(11, 8) : value;
}

} // namespace

std::string AreaRuleConditionText(const SndMapAreaRuleRow &r)
{
    switch (r.ruleType) {
    case 0:
        return "包含地址:" + r.adr;
    case 1:
        return "日期段:" + DatePart(r.dateStart) + "-" + DatePart(r.dateEnd);
    case 2:
        return "超重:" + ShortDecimal(r.weight) + "克";
    case 3: {
        const auto &names = AreaRuleGoodsAttributes();
        // A GoodsType outside the attribute list shows as its bare number instead of being indexed
        // out of range.
        const bool known = r.goodsType >= 0 && r.goodsType < static_cast<int>(names.size());
        return "货品包含属性:" + (known ? names[static_cast<std::size_t>(r.goodsType)] : std::to_string(r.goodsType));
    }
    case 4:
        return "所在店铺:" + r.shopName;
    case 5:
        return "所在仓库:" + r.warehouseName;
    case 6:
        return "货品包含标记:" + r.flagNames;
    case 7:
        // The comparison sign is shown as stored, including any padding around it, followed by the
        // amount. For example, a sign "  >  " with "100.0000" shows as "交易金额:  >  100".
        return "交易金额:" + r.operationSign + ShortDecimal(r.allTotal);
    case 8:
        return "货重区间:" + ShortDecimal(r.weight) + "-" + ShortDecimal(r.weight2);
    case 9:
        return "包含规格标记:" + r.flagNames;
    case 10:
        return "时间段:" + TimePart(r.dateStart) + "-" + TimePart(r.dateEnd);
    case 11:
        return "会员等级:" + r.gradeName;
    case 12:
        return "体积区间:" + ShortDecimal(r.vol) + "-" + ShortDecimal(r.vol2);
    case 13:
        return "店铺类别:" + r.shopType;
    case 14:
        return "三边之和超过:" + ShortDecimal(r.param1);
    case 15:
        return "所属渠道:" + r.platBusType;
    case 16:
        return "包含货品分类:" + r.classNames;
    case 17:
        return "货品品牌:" + r.brand;
    case 18:
        return "货品总数（排除赠品）:" + r.operationSign + r.tradeGoodsCount;
    case 19:
        // The sku list is added in brackets only when there is one. For example, goods "1001,1002"
        // with skus "s1;s2" show as "平台商品ID:1001,1002(s1;s2)", and goods "1001" alone shows as
        // "平台商品ID:1001".
        return "平台商品ID:" + r.goodsIds + (r.skuIds.empty() ? std::string() : "(" + r.skuIds + ")");
    default:
        // An unknown rule type gives an empty condition cell instead of an error.
        return std::string();
    }
}

std::string AreaRuleHandlingText(const SndMapAreaRuleRow &rule)
{
    return "改用物流:" + rule.logisticName;
}

std::vector<SndMapAreaRuleRow> AreaRulesOfNode(const SndMapNode &node)
{
    const std::string id = std::to_string(node.id);
    // A rule belongs to exactly one level: the node's id goes in the column of its level, and the
    // other two id columns must be 0. For example, city 12 in template 3 gives
    // "r.LogisticRuleTmpID = 3 and r.CityID = 12 and r.ProvinceID = 0 and r.AreaID = 0".
    const std::string nodeCondition =
        node.level == SndMapLevel::Province ? "r.ProvinceID = " + id + " and r.CityID = 0 and r.AreaID = 0"
        : node.level == SndMapLevel::City   ? "r.CityID = " + id + " and r.ProvinceID = 0 and r.AreaID = 0"
                                            : "r.AreaID = " + id + " and r.ProvinceID = 0 and r.CityID = 0";
    return AreaRulesWhere("r.LogisticRuleTmpID = " + std::to_string(node.templateId) + " and " + nodeCondition);
}

std::vector<SndMapAreaRuleRow> AreaRulesWhere(const std::string &condition)
{
    // The condition is pasted after "where" and must use the alias "r". Dates are formatted to
    // fixed-width text for DatePart and TimePart. The comma id lists of flags and classes are
    // turned into names, ordered by id. Goods ids are joined with "," and non-empty sku ids with
    // ";". The place joins climb the levels: the district's own city is used when AreaID is set,
    // and the city's province when ProvinceID is 0. As a result, a district rule also gets its
    // city and province names.
    const std::string sql =
        "select r.RecID,r.RuleType,r.Adr,date_format(r.DateStart,'%Y-%m-%d %H:%i:%s') DateStart,"
        "date_format(r.DateEnd,'%Y-%m-%d %H:%i:%s') DateEnd,r.Weight,r.Weight2,r.GoodsType,s.ShopName,w.WareHouseName,"
        "(select group_concat(f.FlagName order by f.FlagID separator ',') from G_Cfg_RecordFlag f "
        "where find_in_set(f.FlagID, r.GoodsFlagID) > 0) FlagNames,"
        "r.OperationSign,r.AllTotal,g.GradeName,r.vol,r.vol2,r.ShopType,r.param1,r.platbustype,"
        "(select group_concat(c.ClassName order by c.ClassID separator ',') from g_goods_goodsclass c "
        "where find_in_set(c.ClassID, r.GoodsClassID) > 0) ClassNames,"
        "r.Brand,r.TradeGoodsCount,"
        "(select group_concat(distinct m.GoodsID order by m.RecID separator ',') from g_cfg_scheme_multioptions m "
        "where m.usetype = 1 and m.Billid = r.RecID) GoodsIds,"
        "(select group_concat(m.SkuID order by m.RecID separator ';') from g_cfg_scheme_multioptions m "
        "where m.usetype = 1 and m.Billid = r.RecID and m.SkuID <> '') SkuIds,"
        "r.LogisticName,r.LogisticArea,r.PRI,r.Remark,r.bGroup,p.ProvinceName,c.CityName,a.AreaName "
        "from G_Cfg_SndMap_AreaRule r left join G_Cfg_ShopList s on s.ShopID = r.ShopID "
        "left join G_Cfg_SndMap_Area a on r.AreaID <> 0 and a.AreaID = r.AreaID and a.LogisticRuleTmpID = r.LogisticRuleTmpID "
        "left join G_Cfg_SndMap_City c on c.LogisticRuleTmpID = r.LogisticRuleTmpID and "
        "c.CityID = IF(r.AreaID <> 0, a.CityID, r.CityID) "
        "left join G_Cfg_SndMap_Province p on p.LogisticRuleTmpID = r.LogisticRuleTmpID and "
        "p.ProvinceID = IF(r.ProvinceID <> 0, r.ProvinceID, c.ProvinceID) "
        "left join G_Cfg_WareHouseList w on w.WareHouseID = r.WarehouseID "
        "left join G_Cfg_MemberGrade g on g.GradeID = r.MemberGradeID "
        "where " + condition + " Order By r.PRI, r.RecID";
    std::vector<SndMapAreaRuleRow> rules;
    QueryGuard query = OpenSQL(sql);
    Dataset &ds = query.dataset();
    auto text = [&](const char *name) { return ds.FieldByName(name).AsString(); };
    for (ds.First(); !ds.Eof(); ds.Next()) {
        SndMapAreaRuleRow r;
        r.recId = ds.FieldByName("RecID").AsInteger();
        r.ruleType = static_cast<int>(ds.FieldByName("RuleType").AsInteger());
        r.adr = text("Adr");
        r.dateStart = text("DateStart");
        r.dateEnd = text("DateEnd");
        r.weight = text("Weight");
        r.weight2 = text("Weight2");
        r.goodsType = static_cast<int>(ds.FieldByName("GoodsType").AsInteger());
        r.shopName = text("ShopName");
        r.warehouseName = text("WareHouseName");
        r.flagNames = text("FlagNames");
        r.operationSign = text("OperationSign");
        r.allTotal = text("AllTotal");
        r.gradeName = text("GradeName");
        r.vol = text("vol");
        r.vol2 = text("vol2");
        r.shopType = text("ShopType");
        r.param1 = text("param1");
        r.platBusType = text("platbustype");
        r.classNames = text("ClassNames");
        r.brand = text("Brand");
        r.tradeGoodsCount = text("TradeGoodsCount");
        r.goodsIds = text("GoodsIds");
        r.skuIds = text("SkuIds");
        r.logisticName = text("LogisticName");
        r.logisticArea = text("LogisticArea");
        r.pri = ds.FieldByName("PRI").AsInteger();
        r.remark = text("Remark");
        // Only a stored 1 counts as combined; any other value reads as off.
        r.bGroup = ds.FieldByName("bGroup").AsInteger() == 1;
        r.provinceName = text("ProvinceName");
        r.cityName = text("CityName");
        r.areaName = text("AreaName");
        rules.push_back(r);
    }
    return rules;
}

} // namespace orva
