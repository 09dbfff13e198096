/*
 * Reads and writes the company's customs settings and each goods specification's customs data, and
 * builds the goods queries that the customs windows list. CustomsKeys and ExtFields fix the order
 * of values: settings travel in CustomsKeys order, and CustomsGoods::values in ExtFields order,
 * whose names are also the column names of G_Goods_GoodsListExt. Every text put into these
 * statements goes through QuotedStr, and ids are written with std::to_string.
 */
#include "customs/customsstore.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "orva/dataset.h"

#include <map>

namespace orva::customs {

namespace {

// The shared head of the goods queries ends in a blank so that a WHERE clause can follow; the left
// joins keep an ext row whose goods or specification row is absent, with those columns null.
constexpr const char *kGoodsSelect =
    "SELECT B.GoodsNo,B.GoodsName,B.GoodsSpec,B.Unit,C.SpecName,A.CustomItemNo,A.H2010ItemNo,A.CustomCoin"
    ",A.CheckItemNo,A.PackageType,A.CheckCoin,A.UnitNo,A.OriginCountry,A.SpecID,A.GoodsID,B.newClassID "
    "FROM G_Goods_GoodsListExt A LEFT JOIN G_Goods_GoodsList B ON A.GoodsID = B.GoodsID "
    "LEFT JOIN G_Goods_GoodsSpec C ON A.GoodsID = C.GoodsID AND A.SpecID = C.SpecID ";

} // namespace

const std::vector<CustomsKey> &CustomsKeys()
{
    // A setting's index here is its index in the value vectors of ReadSettings and SaveSettings,
    // so the order must not change on its own.
    static const std::vector<CustomsKey> keys = {
        {"CBECode", "电商海关备案编号："},
        {"CBEName", "电商海关备案名称："},
        {"ECPCode", "电商平台海关备案编号："},
        {"CollectUserCountry", "收货人国家（海关代码）："},
        {"SenderUserCountry", "发货人所在国（海关代码）："},
        {"IDType", "证件类型："},
        {"CustomerID", "证件号码："},
        {"IEType", "进出口标志："},
        {"BillMode", "模式代码："},
        {"WasterORnot", "是否有废旧物品（检验检疫）："},
        {"BotanyORnot", "是否带有植物性包装及铺垫材料（检验检疫）："},
        {"TaxedEnterprise", "缴税单位海关备案编号："},
        {"CBECodeINSP", "电商检验检疫CIQ备案编号："},
        {"TREPCodeINSP", "物流企业CIQ检验检疫备案编号："},
        {"TradeCompany", "贸易国别（检验检疫代码）："},
        {"TotalFeeUnit", "总费用单位（检验检疫）："},
        {"CountofGoodsType", "商品种类数（检验检疫）："},
        {"WeightUnit", "毛重单位（检验检疫）："},
        {"NetWeightUnit", "净重单位（检验检疫）："},
        {"PayNumber", "支付交易号："},
        {"PayEnterPriseCode", "支付企业海关代码："},
        {"DECLCode", "报关企业海关备案编码："},
    };
    return keys;
}

const std::vector<ExtField> &ExtFields()
{
    static const std::vector<ExtField> fields = {
        {"CustomItemNo", "海关备案商品编号："},
        {"H2010ItemNo", "H2010项号："},
        {"CustomCoin", "币制（海关代码）："},
        {"CheckItemNo", "检验检疫商品备案编号："},
        {"PackageType", "包装类型代码："},
        {"CheckCoin", "币制（检验检疫代码）："},
        {"UnitNo", "计量单位（检验检疫代码）："},
        {"OriginCountry", "原产国（检验检疫代码）："},
    };
    return fields;
}

std::vector<std::string> ReadSettings()
{
    auto read = [] {
        std::map<std::string, std::string> stored;
        QueryGuard query = OpenSQL("SELECT CfgKey,CfgValue FROM g_cfg_CustomsInfo");
        Dataset &rows = query.dataset();
        for (rows.First(); !rows.Eof(); rows.Next())
            stored[rows.FieldByName("CfgKey").AsString()] = rows.FieldByName("CfgValue").AsString();
        return stored;
    };
    std::map<std::string, std::string> stored = read();
    std::string missing;
    // One INSERT IGNORE per missing key, all sent as one batch; IGNORE turns a duplicate-key
    // conflict into a warning. Example: with only CBECode stored, 21 statements are sent.
    for (const CustomsKey &key : CustomsKeys())
        if (!stored.count(key.key))
            missing += std::string("INSERT IGNORE INTO g_cfg_CustomsInfo(CfgKey,CfgValue) SELECT ") + QuotedStr(key.key) +
                       ",'';";
    if (!missing.empty()) {
        ExecSQL(missing);
        stored = read();
    }
    std::vector<std::string> values;
    // operator[] gives an empty value for a key the re-read still lacks, so the result always has
    // one entry per key.
    for (const CustomsKey &key : CustomsKeys())
        values.push_back(stored[key.key]);
    return values;
}

void SaveSettings(const std::vector<std::string> &values)
{
    std::string sql;
    const auto &keys = CustomsKeys();
    // Pairs values with keys by index and stops at the shorter of the two: extra values are
    // dropped, and keys past the end keep their stored value.
    for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i)
        sql += "UPDATE g_cfg_CustomsInfo set CfgValue=" + QuotedStr(values[i]) + " WHERE CfgKey=" +
               QuotedStr(keys[i].key) + ";";
    ExecSQL(sql);
}

std::string GoodsListSql(const std::string &newClassId)
{
    // The class code is escaped for LIKE and the % is appended afterwards, so code 01 matches 01
    // and 0102, while a _ in the code matches only itself.
    return std::string(kGoodsSelect) + "WHERE B.newClassID Like " + QuotedStr(EscapeLikePattern(newClassId) + "%");
}

std::string GoodsSearchSql(const std::string &text)
{
    // The left join gives one row per specification of a matching goods item, and one row with
    // null spec columns for a goods item without specifications.
    const std::string pattern = QuotedLikeContaining(text);
    return "SELECT A.GoodsNo,A.BarCode,A.GoodsName,A.GoodsSpec,A.Unit,B.SpecName,A.GoodsID,B.SpecID FROM "
           "G_Goods_GoodsList A LEFT JOIN G_Goods_GoodsSpec B ON A.GoodsID = B.GoodsID WHERE (A.BarCode LIKE " +
           pattern + ") OR (A.GoodsNo LIKE " + pattern + ") limit 30";
}

std::optional<CustomsGoods> LoadGoods(long long goodsId, long long specId)
{
    QueryGuard query = OpenSQL(std::string(kGoodsSelect) + "WHERE A.GoodsID = " + std::to_string(goodsId) +
                               " and A.SpecID = " + std::to_string(specId));
    Dataset &rows = query.dataset();
    if (rows.IsEmpty())
        return std::nullopt;
    CustomsGoods goods;
    goods.goodsId = goodsId;
    goods.specId = specId;
    goods.goodsNo = rows.FieldByName("GoodsNo").AsString();
    goods.goodsName = rows.FieldByName("GoodsName").AsString();
    goods.specName = rows.FieldByName("SpecName").AsString();
    // Values are read by column name in ExtFields order, the order that the edit form and
    // SaveGoods rely on; only the first row is read.
    for (const ExtField &field : ExtFields())
        goods.values.push_back(rows.FieldByName(field.field).AsString());
    return goods;
}

bool H2010Taken(const std::string &h2010, long long goodsId, long long specId)
{
    // Only the exact goods/specification pair is excluded: saving "X" for (5,0) ignores that row
    // itself, but a row (5,1) holding "X" counts as taken.
    QueryGuard query = OpenSQL("SELECT 1 FROM G_Goods_GoodsListExt WHERE H2010ItemNo=" + QuotedStr(h2010) +
                               " and (not (GoodsID = " + std::to_string(goodsId) + " and SpecID = " +
                               std::to_string(specId) + "))");
    return !query.dataset().IsEmpty();
}

void SaveGoods(const CustomsGoods &goods)
{
    const std::string key = " WHERE GoodsID = " + std::to_string(goods.goodsId) + " and SpecID = " +
                            std::to_string(goods.specId);
    // values are kept in ExtFields() order; the insert names them in that order too
    std::string fields = "GoodsID,SpecID";
    // Example for goods 5, spec 0: INSERT G_Goods_GoodsListExt(GoodsID,SpecID,CustomItemNo,…)
    // SELECT 5,0,'…',…; a value missing from goods.values is written as ''.
    std::string values = std::to_string(goods.goodsId) + "," + std::to_string(goods.specId);
    for (std::size_t i = 0; i < ExtFields().size(); ++i) {
        fields += std::string(",") + ExtFields()[i].field;
        values += "," + QuotedStr(i < goods.values.size() ? goods.values[i] : std::string());
    }
    ExecSQL("DELETE FROM G_Goods_GoodsListExt" + key + ";INSERT G_Goods_GoodsListExt(" + fields + ") SELECT " + values);
}

} // namespace orva::customs
