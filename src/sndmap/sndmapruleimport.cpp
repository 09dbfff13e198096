/*
 * Reads an exception sheet into rules on one template's area tree and writes them all in one
 * statement batch. ImportAreaRules first checks the headings and loads the template's provinces,
 * cities and districts, along with the combined rules already stored. It then walks the rows: each
 * row is placed on the tree by name, its kind is looked up, and its cells go through
 * SndMapAreaRuleStore::Check. Each passing row becomes part of one multi-row insert plus goods and
 * log selects. Row errors are collected and refuse the whole import; otherwise the new rows are
 * tagged through RecNO so that multi-options and log rows can be joined to their new RecIDs.
 */
#include "sndmap/sndmapruleimport.h"

#include "sndmap/sndmaparearule.h"
#include "sndmap/sndmaparearulestore.h"
#include "sndmap/sndmapareastore.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "orva/dataset.h"
#include "orva/error.h"

#include <QString>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace orva {

namespace {

// QString trimming removes all Unicode whitespace, not only spaces.
std::string Trim(const std::string &text)
{
    return QString::fromStdString(text).trimmed().toStdString();
}

std::string Num(long long value)
{
    return std::to_string(value);
}

// The name without one of the administrative suffixes, longest first ("" when none applies).
std::string Bare(const std::string &name)
{
    // Only one suffix is cut, the first in the list that matches, for example "湖北省" → "湖北". A name
    // equal to a suffix is kept whole, because the name must be longer than the suffix.
    static const char *const kSuffixes[] = {"省直辖县级行政单位", "省直辖行政单位", "市辖区", "省", "市", "县"};
    for (const char *suffix : kSuffixes) {
        const std::string s = suffix;
        if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0)
            return name.substr(0, name.size() - s.size());
    }
    return name;
}

// The template's tree, by name and by bare name.
struct Tree
{
    struct Place
    {
        long long id = 0;
        long long parent = 0;
        std::string name;
    };
    std::vector<Place> provinces, cities, areas;

    // Two names match when they are equal or equal after Bare, for example "北京市" and "北京".
    static bool Same(const std::string &stored, const std::string &wanted)
    {
        return stored == wanted || Bare(stored) == Bare(wanted);
    }
    template <typename Accept>
    static long long Find(const std::vector<Place> &places, const std::string &name, Accept accept)
    {
        for (const Place &p : places) // an exact name first
            if (p.name == name && accept(p))
                return p.id;
        // This bare-name pass runs only when no exact name passes accept; 0 means not found to
        // every caller.
        for (const Place &p : places)
            if (Same(p.name, name) && accept(p))
                return p.id;
        return 0;
    }
};

// Each query must return id, parent id and name in that order; the province query passes a
// constant 0 as parent.
std::vector<Tree::Place> ReadPlaces(const std::string &sql)
{
    std::vector<Tree::Place> places;
    QueryGuard query = OpenSQL(sql);
    for (Dataset &ds = query.dataset(); !ds.Eof(); ds.Next())
        places.push_back({ds.FieldAt(0).AsInteger(), ds.FieldAt(1).AsInteger(), ds.FieldAt(2).AsString()});
    return places;
}

bool Yes(const std::string &text)
{
    const std::string t = Trim(text);
    // Anything else, including an empty cell, counts as no.
    return t == "是" || t == "1" || t == "√" || t == "Y" || t == "y";
}

// ">100" → (">", "100"); "" sign when the text holds none.
std::pair<std::string, std::string> SignAndNumber(const std::string &text)
{
    const std::string t = Trim(text);
    // Only the first character is taken as the sign, so ">=100" gives (">", "=100").
    if (!t.empty() && (t[0] == '>' || t[0] == '<' || t[0] == '='))
        return {t.substr(0, 1), Trim(t.substr(1))};
    return {std::string(), t};
}

// The sheet's wording of a value the rule editor refuses.
std::string ImportMessage(int type, const std::string &problem, const std::string &place, const Dataset &sheet)
{
    // Messages already beginning with 例外条件 pass through unchanged, and ones beginning with 单个 get
    // the row's place in front.
    if (problem.rfind("例外条件", 0) == 0)
        return problem;
    if (problem.rfind("单个", 0) == 0)
        return place + "的" + problem;
    struct Kind
    {
        int type;
        const char *column;
        const char *label;
        const char *emptyText;   // the whole message when the cell is empty ("" = use the label)
        const char *emptyValue;  // the name shown for an empty lookup
    };
    static const Kind kKinds[] = {
        {0, "地址包含", "地址包含", "地址包含不能为空！", ""},
        {3, "货品属性", "货品属性", "", ""},
        {4, "所属店铺", "所属店铺", "所属店铺不能为空！", ""},
        {5, "所属仓库", "所属仓库", "所属仓库不能为空！", ""},
        {6, "货品标记", "货品标记", "", ""},
        {9, "规格标记", "规格标记", "", ""},
        {11, "会员等级", "会员等级", "会员等级不能为空！", ""},
        {12, "体积下限", "体积", "", ""},
        {13, "店铺类别", "店铺类别", "", "空的店铺类别"},
        {14, "三边之和超过", "三边之和", "", ""},
        {15, "所属渠道", "所属渠道", "", "空的渠道"},
        {16, "货品分类", "货品分类", "", "空的货品分类"},
        {17, "货品品牌", "货品品牌", "", "空的货品品牌"},
    };
    for (const Kind &k : kKinds) {
        if (k.type != type)
            continue;
        std::string value = Trim(sheet.FieldByName(k.column).AsString());
        // For volume the shown value is lower-upper, for example 1 and 5 give "1-5".
        if (type == 12)
            value += "-" + Trim(sheet.FieldByName("体积上限").AsString());
        // The empty check reads only the kind's own column, not the joined value.
        if (Trim(sheet.FieldByName(k.column).AsString()).empty() && *k.emptyText)
            return k.emptyText;
        if (value.empty())
            value = k.emptyValue;
        return std::string("例外条件：") + k.label + "部分数据不正确！(" + value + ")";
    }
    // Kinds missing from the table get the editor's text unchanged.
    return problem;
}

} // namespace

int ImportAreaRules(long long templateId, const Dataset &source, const std::string &sheetName,
                    const std::string &operatorName)
{
    // A local Dataset is used because source is const and the loop moves the cursor.
    Dataset sheet = source;
    // 组合装货品分类 is the only heading the sheet may lack; any other missing heading refuses the sheet
    // before any row is read.
    for (const std::string &column : AreaRuleSheetHeadings())
        if (column != "组合装货品分类" && !sheet.HasField(column))
            throw OrvaError("[" + sheetName + "]页面缺少" + column + "字段\n建议使用推荐模板设置好再重新导入！");
    const std::string t = Num(templateId);
    Tree tree;
    tree.provinces = ReadPlaces("select ProvinceID,0,ProvinceName from G_Cfg_SndMap_Province where LogisticRuleTmpID = " + t);
    tree.cities = ReadPlaces("select CityID,ProvinceID,CityName from G_Cfg_SndMap_City where LogisticRuleTmpID = " + t);
    tree.areas = ReadPlaces("select AreaID,CityID,AreaName from G_Cfg_SndMap_Area where LogisticRuleTmpID = " + t);
    std::map<long long, long long> provinceOfCity;
    for (const Tree::Place &c : tree.cities)
        provinceOfCity[c.id] = c.parent;
    const SndMapAreaRuleLookups lookups;
    const std::vector<std::string> &types = AreaRuleTypeNames();

    // The combined rules already on the template's nodes: (node, priority) → companies.
    using Key = std::tuple<long long, long long, long long, long long>;
    // Seeded with the stored bGroup rules so that new combined rows are checked against them too.
    // The key is the stored province, city and district ids plus the priority.
    std::map<Key, std::set<std::string>> combined;
    {
        QueryGuard query = OpenSQL("select ProvinceID,CityID,AreaID,PRI,LogisticName from G_Cfg_SndMap_AreaRule where "
                                   "bGroup = 1 and LogisticRuleTmpID = " + t);
        for (Dataset &ds = query.dataset(); !ds.Eof(); ds.Next())
            combined[{ds.FieldAt(0).AsInteger(), ds.FieldAt(1).AsInteger(), ds.FieldAt(2).AsInteger(),
                      ds.FieldAt(3).AsInteger()}]
                .insert(ds.FieldAt(4).AsString());
    }

    std::string errors;
    std::vector<std::string> rows, goods, logs;
    // Counts data rows from 1; the number is used in messages and in RecNO, which pairs each
    // insert with its goods and log selects.
    int line = 0;
    for (sheet.First(); !sheet.Eof(); sheet.Next()) {
        ++line;
        auto cell = [&](const char *column) { return Trim(sheet.FieldByName(column).AsString()); };
        const std::string prefix = "excel中第[" + Num(line) + "]行";
        auto fail = [&](const std::string &text) { errors += prefix + text + "\n"; };
        const std::string province = cell("所属省份"), city = cell("所属城市"), area = cell("所属区县");
        if (province.empty() && city.empty() && area.empty()) {
            fail("所属省，市，县不能全为空,请检查！");
            continue;
        }
        // A district needs its city, because districts are looked up only under the city that was
        // found.
        if (!area.empty() && city.empty()) {
            fail(area + " 的所属城市不能为空！");
            continue;
        }
        long long provinceId = 0, cityId = 0, areaId = 0;
        if (!province.empty()) {
            provinceId = Tree::Find(tree.provinces, province, [](const Tree::Place &) { return true; });
            if (provinceId == 0) {
                fail("省份或直辖市名称为：(" + province + ")在系统中无法找到！");
                continue;
            }
        }
        if (!city.empty()) {
            cityId = Tree::Find(tree.cities, city,
                                [&](const Tree::Place &c) { return provinceId == 0 || c.parent == provinceId; });
            if (cityId == 0) {
                fail("省份（" + province + "） 下的城市（" + city + "）在系统中无法找到！");
                continue;
            }
        }
        if (!area.empty()) {
            // cityId is nonzero here: a district requires a city, and a failed city lookup has
            // already skipped the row.
            areaId = Tree::Find(tree.areas, area, [&](const Tree::Place &a) { return a.parent == cityId; });
            if (areaId == 0) {
                fail("城市名称为：(" + city + ")并且区县名为：(" + area + ") 在系统中无法找到！");
                continue;
            }
        }
        // The rule hangs on the lowest place given.
        const long long nodeProvince = areaId == 0 && cityId == 0 ? provinceId : 0;
        // Only the lowest given level keeps its id, for example a row with province and city but
        // no district is stored as (0, cityId, 0).
        const long long nodeCity = areaId == 0 ? cityId : 0;

        const std::string typeName = cell("例外类型");
        int type = -1;
        for (std::size_t i = 0; i < types.size(); ++i)
            if (types[i] == typeName)
                type = static_cast<int>(i);
        // type stays -1 when the name is not in AreaRuleTypeNames.
        if (type < 0) {
            fail("例外类型：不正确！(" + typeName + ")");
            continue;
        }
        SndMapAreaRuleInput in;
        in.ruleType = type;
        in.adr = cell("地址包含");
        // Cells are shared by kind: kind 10 reads the time columns instead of the dates, kind 8
        // reads 起始货重 instead of 货物超重, and kind 9 reads 规格标记 instead of 货品标记.
        in.dateStart = type == 10 ? cell("开始时间") : cell("开始日期");
        in.dateEnd = type == 10 ? cell("结束时间") : cell("结束日期");
        in.weight = type == 8 ? cell("起始货重") : cell("货物超重");
        in.weight2 = cell("结束货重");
        const std::string attribute = cell("货品属性");
        for (std::size_t i = 0; i < AreaRuleGoodsAttributes().size(); ++i)
            if (AreaRuleGoodsAttributes()[i] == attribute)
                in.goodsType = static_cast<int>(i);
        in.shop = cell("所属店铺");
        in.warehouse = cell("所属仓库");
        in.flags = type == 9 ? cell("规格标记") : cell("货品标记");
        in.grade = cell("会员等级");
        in.vol = cell("体积下限");
        in.vol2 = cell("体积上限");
        in.shopType = cell("店铺类别");
        in.param1 = cell("三边之和超过");
        in.channel = cell("所属渠道");
        in.classes = cell("货品分类");
        in.brand = cell("货品品牌");
        in.goodsIds = cell("平台商品ID");
        in.skuIds = cell("平台规格ID");
        in.company = cell("改用物流");
        // 投递区域 and 备注 are read untrimmed, unlike the other cells.
        in.logisticArea = sheet.FieldByName("投递区域").AsString();
        in.remark = sheet.FieldByName("备注").AsString();
        in.priority = cell("优先级");
        in.bGroup = Yes(cell("启用组合条件"));
        const std::string place = "城市名称为：" + city + ",区县名为:" + area;
        // A trade amount or goods count without a leading sign is refused before Check.
        if (type == 7) {
            std::tie(in.sign, in.amount) = SignAndNumber(cell("交易金额"));
            if (in.sign.empty()) {
                fail(place + "的交易金额格式不对！");
                continue;
            }
        }
        if (type == 18) {
            std::tie(in.sign, in.goodsCount) = SignAndNumber(cell("货品总数（排除赠品）"));
            if (in.sign.empty()) {
                fail(place + "的货品总数（排除赠品）格式错误！");
                continue;
            }
        }
        if (type == 19 && in.goodsIds.empty()) {
            fail(place + "的平台商品ID不能为空！");
            continue;
        }
        // The company must be a name known to the lookups.
        if (!lookups.companies.count(in.company)) {
            fail("改用物流：不正确！(" + in.company + ")");
            continue;
        }
        SndMapAreaRuleValues v;
        if (const std::string problem = SndMapAreaRuleStore::Check(in, v, lookups); !problem.empty()) {
            fail(ImportMessage(type, problem, place, sheet));
            continue;
        }
        if (in.bGroup) {
            // The set for this node and priority gathers companies from stored rules and from
            // earlier rows of the sheet. A second, different company refuses the row; the same
            // company again is accepted.
            std::set<std::string> &companies = combined[{nodeProvince, nodeCity, areaId, v.pri}];
            companies.insert(in.company);
            if (companies.size() > 1) {
                fail("启用分组时，相同优先级的条件改用物流方式必须一致，请重新设置物流、修改优先级或取消勾选启用组合条件！");
                continue;
            }
        }
        std::string columns = "LogisticRuleTmpID,ProvinceID,CityID,AreaID,RecNO";
        // RecNO holds the batch tag and the sheet line, which the joins below match on.
        std::string values = t + "," + Num(nodeProvince) + "," + Num(nodeCity) + "," + Num(areaId) +
                             ",concat(@orva_recno,':'," + Num(line) + ")";
        // Each row names all columns in the same order: the kinds' columns default to their empty values.
        static const std::vector<std::pair<std::string, std::string>> kAll = {
            {"RuleType", "0"}, {"Adr", "NULL"}, {"DateStart", "NULL"}, {"DateEnd", "NULL"}, {"Weight", "0"},
            {"Weight2", "0"}, {"GoodsType", "0"}, {"ShopID", "0"}, {"WarehouseID", "0"}, {"GoodsFlagID", "NULL"},
            {"OperationSign", "NULL"}, {"AllTotal", "0"}, {"MemberGradeID", "0"}, {"vol", "0"}, {"vol2", "0"},
            {"ShopType", "NULL"}, {"param1", "0"}, {"platbustype", "NULL"}, {"GoodsClassID", "NULL"}, {"Brand", "NULL"},
            {"TradeGoodsCount", "0"}, {"PlatGoodsidSkuID", "NULL"}, {"LogisticName", "NULL"}, {"LogisticArea", "NULL"},
            {"Remark", "NULL"}, {"PRI", "0"}, {"bGroup", "0"}};
        // Check's columns override the defaults, and a column Check returns that is not in kAll is
        // not written.
        std::map<std::string, std::string> given(v.columns.begin(), v.columns.end());
        for (const auto &[column, empty] : kAll) {
            columns += "," + column;
            const auto it = given.find(column);
            values += "," + (it == given.end() ? empty : it->second);
        }
        if (rows.empty())
            rows.push_back("insert into G_Cfg_SndMap_AreaRule (" + columns + ") values ");
        // rows[0] is the insert head, so the first value tuple gets no comma and later tuples get
        // a leading comma.
        rows.push_back(std::string(rows.size() > 1 ? "," : "") + "(" + values + ")");
        for (const auto &[g, s] : v.goods)
            goods.push_back("select " + Num(line) + " n," + QuotedStr(g) + " g," + QuotedStr(s) + " s");
        logs.push_back("select " + Num(line) + " n," + QuotedStr(SndMapAreaRuleStore::LogBody(v, in)) + " d");
    }
    // Nothing is executed unless every row passed; the raised text holds one line per failed row.
    if (!errors.empty())
        throw OrvaError(errors);
    // A sheet with no data rows returns 0 without running anything.
    if (rows.empty())
        return 0;
    auto unionAll = [](const std::vector<std::string> &parts) {
        std::string text;
        for (const std::string &p : parts)
            text += (text.empty() ? "" : " union all ") + p;
        return text;
    };
    // A UUID keeps this batch's tags apart from other rows' RecNO values; the statements are built
    // into one text so that they all see the same variable.
    std::string sql = "set @orva_recno = UUID();";
    for (const std::string &part : rows)
        sql += part;
    sql += ";";
    // Joins select row n to the rule inserted from sheet line n.
    const std::string join = " join G_Cfg_SndMap_AreaRule r on r.RecNO = concat(@orva_recno,':',v.n)";
    if (!goods.empty())
        sql += "insert into g_cfg_scheme_multioptions(Billid,usetype,GoodsID,SkuID) select r.RecID,1,v.g,v.s from (" +
               unionAll(goods) + ") v" + join + ";";
    sql += "insert into g_cfg_logisticrule_log(id,btype,logdetail,Operator,templateid,logtime) select r.RecID,'" +
           Num(SndMapAreaStore::kLogRule) + "',concat('新建例外处理(编号：',r.RecID,')：',v.d)," + QuotedStr(operatorName) +
           "," + t + ",Now() from (" + unionAll(logs) + ") v" + join + " order by r.RecID;";
    // The tags are cleared last, after both joins that need them.
    sql += "update G_Cfg_SndMap_AreaRule set RecNO = NULL where RecNO like concat(@orva_recno,':%')";
    ExecSQL(sql);
    // Returns the number of rules inserted, one log select per inserted row.
    return static_cast<int>(logs.size());
}

} // namespace orva
