/*
 * Validates the form input for one exception rule and writes it, keeping the rule table, its
 * goods-id rows and the log table in step. Check turns an input into ordered column/value pairs, a
 * display row used for the condition and log text, and goods pairs; it returns an empty string on
 * success or the message to show. Create, Update, BatchChange and SetGroup all run Check or their
 * own tests before writing, and every write appends a log row of type kLogRule. The rule they
 * share is that combined rules (bGroup = 1) of the same node and priority must all name one
 * logistics company. SndMapAreaRuleLookups loads the name-to-id maps and valid-name sets once, so
 * many checks can reuse them.
 */
#include "sndmap/sndmaparearulestore.h"

#include "sndmap/sndmapareastore.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "orva/dataset.h"
#include "orva/error.h"

#include <QDate>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTime>

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace orva {

namespace {

// The limit is compared with std::string::size, so it counts bytes of the UTF-8 text, not
// characters.
constexpr std::size_t kMaxGoodsIdChars = 200;
// The message shown when a single node, or a single rule, would break the one-company rule for
// combined rules.
const char *const kGroupConflict =
    "启用组合条件时，相同优先级的条件改用物流方式必须一致，请重新选择物流、修改优先级或取消勾选启用组合条件！";

std::string Num(long long value)
{
    return std::to_string(value);
}

// Trimming goes through QString, so Qt's idea of whitespace applies, not only ASCII spaces.
std::string Trim(const std::string &text)
{
    return QString::fromStdString(text).trimmed().toStdString();
}

// The whole trimmed text must parse. "12" passes; "12a", "", "+5" and values beyond long long
// fail; "-3" passes, so callers that need a non-negative value test for that themselves.
bool WholeNumber(const std::string &text, long long &value)
{
    const std::string t = Trim(text);
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    return !t.empty() && ec == std::errc() && end == t.data() + t.size();
}

// A plain decimal (digits, one optional point, optional leading minus not allowed).
bool Decimal(const std::string &text, double &value, int maxDecimals = 4)
{
    const QString t = QString::fromStdString(text).trimmed();
    // At most 12 integer digits are allowed, and no sign. The decimal limit is checked separately:
    // with the default of 4, "1.2345" passes and "1.23456" fails.
    static const QRegularExpression kPattern(QStringLiteral("^[0-9]{1,12}(\\.[0-9]+)?$"));
    if (!kPattern.match(t).hasMatch())
        return false;
    const int dot = t.indexOf(QLatin1Char('.'));
    if (dot >= 0 && t.size() - dot - 1 > maxDecimals)
        return false;
    value = t.toDouble();
    return true;
}

// Always four decimals, so 12.5 is written as "12.5000". ShortDecimal strips this padding again
// for display and for reading a rule back.
std::string DecimalText(double value)
{
    return QString::number(value, 'f', 4).toStdString();
}

// Each part is trimmed and empty parts are dropped. For example, "a, ,b," split on ',' gives
// {"a","b"}, so stray separators never produce an empty id.
std::vector<std::string> Split(const std::string &text, char separator)
{
    std::vector<std::string> parts;
    for (const QString &part : QString::fromStdString(text).split(QLatin1Char(separator))) {
        const QString item = part.trimmed();
        if (!item.isEmpty())
            parts.push_back(item.toStdString());
    }
    return parts;
}

// The padding of two spaces on each side is part of the stored OperationSign. Read trims it off
// again. Any other input gives "", which Check reports as no comparison chosen.
std::string SignText(const std::string &sign)
{
    const std::string s = Trim(sign);
    if (s == ">" || s == "=" || s == "<")
        return "  " + s + "  ";
    return std::string();
}

// Columns are kept in the order they are set. Create and Update write them in that order, with
// RuleType always first.
void Set(SndMapAreaRuleValues &v, const char *column, const std::string &sql)
{
    v.columns.emplace_back(column, sql);
}

std::string NodeCondition(const SndMapNode &node)
{
    const std::string id = Num(node.id);
    return node.level == SndMapLevel::Province ? "ProvinceID = " + id + " and CityID = 0 and AreaID = 0"
           : node.level == SndMapLevel::City   ? "ProvinceID = 0 and CityID = " + id + " and AreaID = 0"
                                               : "ProvinceID = 0 and CityID = 0 and AreaID = " + id;
}

// Builds one derived row per (goods, sku) pair joined with union all and inserts a multioptions
// row of usetype 1 for each. The bill id comes from billExpr, and fromWhere lets Create join to
// every rule it has just inserted. For example, pairs (1001,s1), (1001,s2), (1002,"") give three
// rows per rule. No pairs gives an empty string, so nothing is appended.
std::string GoodsInsert(const std::string &billExpr, const std::vector<std::pair<std::string, std::string>> &goods,
                        const std::string &fromWhere)
{
    if (goods.empty())
        return std::string();
    std::string values;
    for (const auto &[g, s] : goods)
        values += std::string(values.empty() ? "" : " union all ") + "select " + QuotedStr(g) + " g," + QuotedStr(s) + " s";
    return "insert into g_cfg_scheme_multioptions(Billid,usetype,GoodsID,SkuID) select " + billExpr +
           ",1,v.g,v.s from (" + values + ") v" + fromWhere + ";";
}

} // namespace

SndMapAreaRuleLookups::SndMapAreaRuleLookups()
{
    // Later rows with a name that is already present are ignored by emplace. Ordering by id
    // therefore decides which id a duplicate name maps to.
    auto read = [](const std::string &sql, std::map<std::string, std::string> &into) {
        QueryGuard query = OpenSQL(sql);
        for (Dataset &ds = query.dataset(); !ds.Eof(); ds.Next())
            into.emplace(ds.FieldAt(0).AsString(), ds.FieldAt(1).AsString()); // the first id of a name
    };
    // These sets only test whether a typed name is valid; no id is stored for them.
    auto names = [](const std::string &sql, std::set<std::string> &into) {
        QueryGuard query = OpenSQL(sql);
        for (Dataset &ds = query.dataset(); !ds.Eof(); ds.Next())
            into.insert(ds.FieldAt(0).AsString());
    };
    read("select ShopName,ShopID from G_Cfg_ShopList order by ShopID", shops);
    read("select WareHouseName,WareHouseID from G_Cfg_WareHouseList order by WareHouseID", warehouses);
    read("select FlagName,FlagID from G_Cfg_RecordFlag order by FlagID", flags);
    read("select GradeName,GradeID from G_Cfg_MemberGrade order by GradeID", grades);
    read("select ClassName,ClassID from g_goods_goodsclass order by ClassID", classes);
    names("select DictKey from g_cfg_dict where DictType = 'SndMapShopType'", shopTypes);
    names("select DictKey from g_cfg_dict where DictType = 'SndMapPlatBusType'", channels);
    names("select ListValue from G_Cfg_OtherList where ListType = 3", brands);
    names("select Name from G_Cfg_LogisticList", companies);
}

// Loads a fresh set of lookups on every call. The three-argument overload lets a caller check many
// inputs against one set.
std::string SndMapAreaRuleStore::Check(const SndMapAreaRuleInput &in, SndMapAreaRuleValues &v)
{
    return Check(in, v, SndMapAreaRuleLookups());
}

std::string SndMapAreaRuleStore::Check(const SndMapAreaRuleInput &in, SndMapAreaRuleValues &v,
                                       const SndMapAreaRuleLookups &lookups)
{
    auto find = [](const std::map<std::string, std::string> &map, const std::string &name) {
        const auto it = map.find(name);
        return it == map.end() ? std::string() : it->second;
    };
    // Resetting first means a failed check never leaves values from an earlier call in v.
    v = SndMapAreaRuleValues();
    const auto &types = AreaRuleTypeNames();
    // The rule type is validated before anything else, and also guards the later index into the
    // type names in LogBody.
    if (in.ruleType < 0 || in.ruleType >= static_cast<int>(types.size()))
        return "请选择例外类型！";
    v.shown.ruleType = in.ruleType;
    Set(v, "RuleType", Num(in.ruleType));
    double a = 0, b = 0;
    long long whole = 0;
    switch (in.ruleType) {
    case 0: {
        const std::string adr = Trim(in.adr);
        if (adr.empty())
            return "请填写地址包含内容！";
        Set(v, "Adr", QuotedStr(adr));
        v.shown.adr = adr;
        break;
    }
    case 1: {
        // Both dates must be exactly yyyy-MM-dd. They are stored at midnight, so "2024-03-01"
        // becomes "2024-03-01 00:00:00".
        const QDate start = QDate::fromString(QString::fromStdString(Trim(in.dateStart)), QStringLiteral("yyyy-MM-dd"));
        const QDate end = QDate::fromString(QString::fromStdString(Trim(in.dateEnd)), QStringLiteral("yyyy-MM-dd"));
        if (!start.isValid() || !end.isValid())
            return "例外条件：日期格式不正确！(" + in.dateStart + "-" + in.dateEnd + ")";
        v.shown.dateStart = start.toString(QStringLiteral("yyyy-MM-dd")).toStdString() + " 00:00:00";
        v.shown.dateEnd = end.toString(QStringLiteral("yyyy-MM-dd")).toStdString() + " 00:00:00";
        Set(v, "DateStart", QuotedStr(v.shown.dateStart));
        Set(v, "DateEnd", QuotedStr(v.shown.dateEnd));
        break;
    }
    case 2:
        // Weight here must be a whole, non-negative number, so "1500" passes while "1.5" and "-1"
        // fail.
        if (!WholeNumber(in.weight, whole) || whole < 0)
            return "请填写整数！";
        Set(v, "Weight", Num(whole));
        v.shown.weight = Num(whole);
        break;
    case 3:
        if (in.goodsType < 0 || in.goodsType >= static_cast<int>(AreaRuleGoodsAttributes().size()))
            return "请选择包含货品属性类型！";
        Set(v, "GoodsType", Num(in.goodsType));
        v.shown.goodsType = in.goodsType;
        break;
    case 4: {
        if (Trim(in.shop).empty())
            return "请选择所在店铺！";
        const std::string id = find(lookups.shops, Trim(in.shop));
        if (id.empty())
            return "店铺无效，请重新选择或输入店铺！";
        Set(v, "ShopID", id);
        v.shown.shopName = Trim(in.shop);
        break;
    }
    case 5: {
        if (Trim(in.warehouse).empty())
            return "请选择所在仓库！";
        const std::string id = find(lookups.warehouses, Trim(in.warehouse));
        if (id.empty())
            return "仓库无效，请重新选择或输入仓库！";
        Set(v, "WarehouseID", id);
        v.shown.warehouseName = Trim(in.warehouse);
        break;
    }
    case 6: {
        // Unlike kind 9, the whole trimmed text is looked up as a single flag name, so a list of
        // names is not accepted here.
        const std::string id = find(lookups.flags, Trim(in.flags));
        if (id.empty())
            return "请选择包含货品标记类型！";
        Set(v, "GoodsFlagID", QuotedStr(id));
        v.shown.flagNames = Trim(in.flags);
        break;
    }
    case 7:
    case 18: {
        // Kinds 7 and 18 share the comparison sign. The amount is checked before the sign, while
        // the goods count is checked after it.
        const std::string sign = SignText(in.sign);
        if (in.ruleType == 7) {
            if (!Decimal(in.amount, a))
                return "请输入有效金额！";
            if (sign.empty())
                return "未选择比较关系，请指定 >，< 或 = ！";
            Set(v, "AllTotal", DecimalText(a));
            v.shown.allTotal = DecimalText(a);
        } else {
            if (sign.empty())
                return "未选择比较关系，请指定 >，< 或 = ！";
            // The count must pass both tests. "5.0" is a valid Decimal but not a WholeNumber, so
            // it gets the same message as a value out of range.
            if (!Decimal(in.goodsCount, a) || a > 999999999999.9999)
                return "货品总数必须为大于等于0小于等于999999999999.9999的数字！";
            if (!WholeNumber(in.goodsCount, whole))
                return "货品总数必须为大于等于0小于等于999999999999.9999的数字！";
            Set(v, "TradeGoodsCount", Num(whole));
            v.shown.tradeGoodsCount = Num(whole);
        }
        Set(v, "OperationSign", QuotedStr(sign));
        v.shown.operationSign = sign;
        break;
    }
    case 8:
        if (!Decimal(in.weight, a) || !Decimal(in.weight2, b))
            return "请输入有效的重量区间！";
        if (a >= b)
            return "起始重量必须小于截止重量，请重新输入！";
        Set(v, "Weight", DecimalText(a));
        Set(v, "Weight2", DecimalText(b));
        v.shown.weight = DecimalText(a);
        v.shown.weight2 = DecimalText(b);
        break;
    case 9: {
        std::string ids, names;
        // Every name must resolve, or the whole input is refused. The ids and the names keep the
        // order they were typed in.
        for (const std::string &name : Split(in.flags, ',')) {
            const std::string id = find(lookups.flags, name);
            if (id.empty())
                return "请选择包含规格标记！";
            ids += (ids.empty() ? "" : ",") + id;
            names += (names.empty() ? "" : ",") + name;
        }
        if (ids.empty())
            return "请选择包含规格标记！";
        Set(v, "GoodsFlagID", QuotedStr(ids));
        v.shown.flagNames = names;
        break;
    }
    case 10: {
        // Both times must be exactly HH:mm:ss on the 24-hour clock. "8:30:00" fails because HH
        // requires two digits.
        const QTime start = QTime::fromString(QString::fromStdString(Trim(in.dateStart)), QStringLiteral("HH:mm:ss"));
        const QTime end = QTime::fromString(QString::fromStdString(Trim(in.dateEnd)), QStringLiteral("HH:mm:ss"));
        if (!start.isValid() || !end.isValid())
            return "例外条件：时间格式不正确！(" + in.dateStart + "-" + in.dateEnd + ")";
        // Only the time of day counts; the date part is the empty date.
        v.shown.dateStart = "1900-01-01 " + start.toString(QStringLiteral("HH:mm:ss")).toStdString();
        v.shown.dateEnd = "1900-01-01 " + end.toString(QStringLiteral("HH:mm:ss")).toStdString();
        Set(v, "DateStart", QuotedStr(v.shown.dateStart));
        Set(v, "DateEnd", QuotedStr(v.shown.dateEnd));
        break;
    }
    case 11: {
        if (Trim(in.grade).empty())
            return "请选择会员等级！";
        const std::string id = find(lookups.grades, Trim(in.grade));
        if (id.empty())
            return "会员等级无效，请重新选择或输入会员等级！";
        Set(v, "MemberGradeID", id);
        v.shown.gradeName = Trim(in.grade);
        break;
    }
    case 12:
        if (!Decimal(in.vol, a) || !Decimal(in.vol2, b))
            return "请输入有效的体积区间！";
        if (a >= b)
            return "起始体积必须小于截止体积，请重新输入！";
        Set(v, "vol", DecimalText(a));
        Set(v, "vol2", DecimalText(b));
        v.shown.vol = DecimalText(a);
        v.shown.vol2 = DecimalText(b);
        break;
    case 13:
        if (Trim(in.shopType).empty())
            return "请选择店铺类别！";
        if (!lookups.shopTypes.count(Trim(in.shopType)))
            return "店铺类别无效，请重新选择或输入店铺类别！";
        Set(v, "ShopType", QuotedStr(Trim(in.shopType)));
        v.shown.shopType = Trim(in.shopType);
        break;
    case 14:
        if (!Decimal(in.param1, a))
            return "请填写正确的数字！";
        Set(v, "param1", DecimalText(a));
        v.shown.param1 = DecimalText(a);
        break;
    case 15:
        if (Trim(in.channel).empty() || !lookups.channels.count(Trim(in.channel)))
            return "请选择渠道！";
        Set(v, "platbustype", QuotedStr(Trim(in.channel)));
        v.shown.platBusType = Trim(in.channel);
        break;
    case 16: {
        std::string ids, names;
        for (const std::string &name : Split(in.classes, ',')) {
            const std::string id = find(lookups.classes, name);
            if (id.empty())
                return "请选择货品分类！";
            ids += (ids.empty() ? "" : ",") + id;
            names += (names.empty() ? "" : ",") + name;
        }
        if (ids.empty())
            return "请选择货品分类！";
        Set(v, "GoodsClassID", QuotedStr(ids));
        v.shown.classNames = names;
        break;
    }
    case 17:
        if (Trim(in.brand).empty())
            return "请选择货品品牌！";
        if (!lookups.brands.count(Trim(in.brand)))
            return "货品品牌无效，请重新选择或输入货品品牌！";
        Set(v, "Brand", QuotedStr(Trim(in.brand)));
        v.shown.brand = Trim(in.brand);
        break;
    case 19: {
        // Goods and sku ids are both separated by ';' in the input, even though the stored goods
        // list uses ','.
        const std::vector<std::string> goods = Split(in.goodsIds, ';');
        const std::vector<std::string> skus = Split(in.skuIds, ';');
        if (goods.empty())
            return "平台商品ID不能为空！";
        for (const std::string &g : goods)
            if (g.size() > kMaxGoodsIdChars)
                return "单个平台商品ID长度不能超过200！";
        for (const std::string &s : skus)
            if (s.size() > kMaxGoodsIdChars)
                return "单个平台规格ID长度不能超过200！";
        // The sku ids belong to the first goods id; further goods ids stand for all their skus.
        std::string goodsText, skuText;
        // Only the first goods id is paired with each sku. For goods "1001;1002" and skus "s1;s2"
        // the pairs are (1001,s1), (1001,s2) and (1002,"").
        for (std::size_t i = 0; i < goods.size(); ++i) {
            goodsText += (i ? "," : "") + goods[i];
            if (i == 0 && !skus.empty())
                for (const std::string &s : skus)
                    v.goods.emplace_back(goods[i], s);
            else
                v.goods.emplace_back(goods[i], std::string());
        }
        for (const std::string &s : skus)
            skuText += (skuText.empty() ? "" : ";") + s;
        v.shown.goodsIds = goodsText;
        v.shown.skuIds = skuText;
        // Stores the condition text without its label, which cuts off exactly that many bytes. For
        // example, "平台商品ID:1001,1002(s1;s2)" is stored as "1001,1002(s1;s2)".
        Set(v, "PlatGoodsidSkuID", QuotedStr(AreaRuleConditionText(v.shown).substr(std::string("平台商品ID:").size())));
        break;
    }
    default:
        break;
    }
    // These checks run for every kind. The company must be a listed logistics name, and the
    // priority must be a whole number, which may be negative.
    const std::string company = Trim(in.company);
    if (company.empty() || !lookups.companies.count(company))
        return "请填写改用物流！";
    if (!WholeNumber(in.priority, v.pri))
        return "请填写整数！";
    Set(v, "LogisticName", QuotedStr(company));
    Set(v, "LogisticArea", QuotedStr(in.logisticArea));
    Set(v, "Remark", QuotedStr(in.remark));
    Set(v, "PRI", Num(v.pri));
    Set(v, "bGroup", in.bGroup ? "1" : "0");
    v.shown.logisticName = company;
    return std::string();
}

// Indexes the type names with in.ruleType without testing it, so it may only be called after Check
// has succeeded for the same input.
std::string SndMapAreaRuleStore::LogBody(const SndMapAreaRuleValues &v, const SndMapAreaRuleInput &in)
{
    return AreaRuleTypeNames()[static_cast<std::size_t>(in.ruleType)] + "；" + AreaRuleConditionText(v.shown) +
           "；启用组合条件：" + (in.bGroup ? "√" : "x") + "；改用物流：" + Trim(in.company) + "；投递区域：" +
           in.logisticArea + "；备注：" + in.remark + "；优先级：" + Num(v.pri);
}

// Creates one rule row for each selected node, all with the same values.
std::string SndMapAreaRuleStore::Create(const std::vector<SndMapNode> &nodes, const SndMapAreaRuleInput &in,
                                        const std::string &operatorName)
{
    if (nodes.empty())
        return "请先在左边选择地域！";
    // All nodes must share the first node's template, because that single template id is written
    // into every staged row.
    const long long t = nodes.front().templateId;
    for (const SndMapNode &node : nodes)
        if (node.templateId != t)
            return "仅支持一个模板下的地域新建例外处理，请重新选择地域！";
    SndMapAreaRuleValues v;
    if (std::string problem = Check(in, v); !problem.empty())
        return problem;
    const std::string company = QuotedStr(Trim(in.company));

    // The working list of this connection: its old rows go first.
    std::string staged = "delete from client_globalbillidlist where ClientID = CONNECTION_ID();"
                         "insert into client_globalbillidlist(ClientID,billID,Param1,Param2,Param3,Param4) values ";
    // One staged row per node: billID holds the template, Param1 to Param3 hold the node's id in
    // the column of its level and '0' in the others, and Param4 holds the node name used in the
    // conflict messages.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const SndMapNode &n = nodes[i];
        staged += std::string(i ? "," : "") + "(CONNECTION_ID()," + Num(t) + ",'" +
                  (n.level == SndMapLevel::Province ? Num(n.id) : "0") + "','" +
                  (n.level == SndMapLevel::City ? Num(n.id) : "0") + "','" +
                  (n.level == SndMapLevel::Area ? Num(n.id) : "0") + "'," + QuotedStr(n.name) + ")";
    }
    staged += ";";
    const std::string clear = "delete from client_globalbillidlist where ClientID = CONNECTION_ID();";
    // The conflict test runs in the same batch as the staging, so it joins the staged nodes to
    // their existing combined rules at the new priority that name a different company.
    if (in.bGroup) {
        QueryGuard query = OpenSQL(
            staged + "select distinct l.Param4 from client_globalbillidlist l join G_Cfg_SndMap_AreaRule r on "
                     "r.LogisticRuleTmpID = l.billID and r.ProvinceID = l.Param1 and r.CityID = l.Param2 and r.AreaID = "
                     "l.Param3 where l.ClientID = CONNECTION_ID() and r.PRI = " + Num(v.pri) +
                     " and r.LogisticName <> " + company + " and r.bGroup = 1");
        Dataset &ds = query.dataset();
        if (!ds.IsEmpty()) {
            std::string text;
            // A single node gets the general message. For several nodes, each node in conflict is
            // named on its own line.
            if (nodes.size() == 1)
                text = kGroupConflict;
            else
                for (; !ds.Eof(); ds.Next())
                    text += "【" + ds.FieldAt(0).AsString() +
                            "】启用组合条件时，相同优先级的条件改用物流方式必须一致，请重新选择物流或停用分组！\n";
            query.Reset();
            ExecSQL(clear);
            return text;
        }
        // The staged rows already exist for this connection, so the insert below must not stage
        // them a second time.
        staged.clear(); // the working rows are in place
    }
    std::string columns, values;
    for (const auto &[column, value] : v.columns) {
        columns += "," + column;
        values += "," + value;
    }
    // A fresh UUID is written into RecNO of every row inserted here. The goods insert and the log
    // insert then find exactly these new rows by that tag.
    std::string sql = staged + "set @orva_recno = UUID();"
                      "insert into G_Cfg_SndMap_AreaRule (LogisticRuleTmpID,ProvinceID,CityID,AreaID,RecNO" + columns +
                      ") select billID,Param1,Param2,Param3,@orva_recno" + values +
                      " from client_globalbillidlist where clientID = CONNECTION_ID() order by RecID;";
    sql += GoodsInsert("r.RecID", v.goods, " join G_Cfg_SndMap_AreaRule r on r.RecNO = @orva_recno");
    // The log text is built on the server so it can include each new row's RecID.
    sql += "insert into g_cfg_logisticrule_log(id,btype,logdetail,Operator,templateid,logtime) select RecID,'" +
           Num(SndMapAreaStore::kLogRule) + "',concat('新建例外处理(编号：',RecID,')：'," + QuotedStr(LogBody(v, in)) + ")," +
           QuotedStr(operatorName) + ",LogisticRuleTmpID,Now() from G_Cfg_SndMap_AreaRule where RecNO = @orva_recno;";
    // The tag is cleared once it has served its purpose, and the staging rows of this connection
    // are removed.
    sql += "update G_Cfg_SndMap_AreaRule set RecNO = NULL where RecNO = @orva_recno;" + clear;
    ExecSQL(sql);
    return std::string();
}

std::string SndMapAreaRuleStore::Update(long long recId, const SndMapAreaRuleInput &in, const std::string &operatorName)
{
    SndMapAreaRuleValues v;
    if (std::string problem = Check(in, v); !problem.empty())
        return problem;
    const std::string id = Num(recId);
    // Only other combined rules of the same node are compared (r.RecID <> id), at the new priority
    // and with a different company.
    if (in.bGroup) {
        QueryGuard query = OpenSQL(
            "select 1 from G_Cfg_SndMap_AreaRule a join G_Cfg_SndMap_AreaRule r on r.LogisticRuleTmpID = a.LogisticRuleTmpID "
            "and r.ProvinceID = a.ProvinceID and r.CityID = a.CityID and r.AreaID = a.AreaID where a.RecID = " + id +
            " and r.PRI = " + Num(v.pri) + " and r.LogisticName <> " + QuotedStr(Trim(in.company)) + " and r.RecID <> " +
            id + " and r.bGroup = 1");
        if (!query.dataset().IsEmpty())
            return kGroupConflict;
    }
    // Every column of the kinds goes back to its empty value, then the rule's own are set.
    std::string sql = "update G_Cfg_SndMap_AreaRule set Adr = NULL,Weight = 0,Weight2 = 0,GoodsType = 0,DateStart = NULL,"
                      "DateEnd = NULL,ShopID = 0,WarehouseID = 0,AllTotal = 0,OperationSign = NULL,GoodsFlagID = NULL,"
                      "MemberGradeID = 0,vol = 0,vol2 = 0,ShopType = NULL,param1 = 0,platbustype = NULL,GoodsClassID = NULL,"
                      "Brand = NULL,TradeGoodsCount = 0,PlatGoodsidSkuID = NULL";
    for (const auto &[column, value] : v.columns)
        sql += "," + column + " = " + value;
    // The goods rows are replaced, not merged: all old ones of this rule are deleted, and the new
    // pairs, if any, are inserted with the rule's id as Billid.
    sql += " where RecID = " + id + ";delete from g_cfg_scheme_multioptions where usetype = 1 and Billid = " + id + ";";
    sql += GoodsInsert(id, v.goods, std::string());
    sql += "insert into g_cfg_logisticrule_log(id,btype,logdetail,Operator,templateid,logtime) select RecID,'" +
           Num(SndMapAreaStore::kLogRule) + "'," + QuotedStr("修改例外处理(编号：" + id + ")：" + LogBody(v, in)) + "," +
           QuotedStr(operatorName) + ",LogisticRuleTmpID,Now() from G_Cfg_SndMap_AreaRule where RecID = " + id + ";";
    ExecSQL(sql);
    return std::string();
}

// Turns a stored rule back into form text that Check accepts again. It throws if the rule no
// longer exists.
SndMapAreaRuleInput SndMapAreaRuleStore::Read(long long recId)
{
    SndMapAreaRuleInput in;
    const std::vector<SndMapAreaRuleRow> rules = AreaRulesWhere("r.RecID = " + Num(recId));
    if (rules.empty())
        throw OrvaError("例外处理已不存在，请刷新后重试！");
    const SndMapAreaRuleRow &r = rules.front();
    in.ruleType = r.ruleType;
    in.adr = r.adr;
    if (r.ruleType == 1) {
        in.dateStart = r.dateStart.substr(0, 10);
        in.dateEnd = r.dateEnd.substr(0, 10);
    } else if (r.ruleType == 10) {
        // Kind 10 keeps only hh:nn:ss, which drops the placeholder date that Check adds.
        in.dateStart = r.dateStart.size() >= 19 ? r.dateStart.substr(11, 8) : r.dateStart;
        in.dateEnd = r.dateEnd.size() >= 19 ? r.dateEnd.substr(11, 8) : r.dateEnd;
    }
    in.weight = ShortDecimal(r.ruleType == 12 ? r.vol : r.weight);
    in.weight2 = ShortDecimal(r.weight2);
    in.goodsType = r.goodsType;
    in.shop = r.shopName;
    in.warehouse = r.warehouseName;
    in.flags = r.flagNames;
    // Trimming removes the padding added by SignText, so the sign matches Check's test again.
    in.sign = Trim(r.operationSign);
    in.amount = ShortDecimal(r.allTotal);
    in.grade = r.gradeName;
    in.vol = ShortDecimal(r.vol);
    in.vol2 = ShortDecimal(r.vol2);
    in.shopType = r.shopType;
    in.param1 = ShortDecimal(r.param1);
    in.channel = r.platBusType;
    in.classes = r.classNames;
    in.brand = r.brand;
    in.goodsCount = r.tradeGoodsCount;
    // The stored goods list uses ',', while Check splits goods ids on ';', so the separator is
    // swapped back.
    QString goods = QString::fromStdString(r.goodsIds);
    goods.replace(QLatin1Char(','), QLatin1Char(';'));
    in.goodsIds = goods.toStdString();
    in.skuIds = r.skuIds;
    in.company = r.logisticName;
    in.logisticArea = r.logisticArea;
    in.remark = r.remark;
    in.priority = Num(r.pri);
    in.bGroup = r.bGroup;
    return in;
}

// A blank priority or group means that value is kept for every ticked rule. At least one of the
// two must be given.
std::string SndMapAreaRuleStore::BatchChange(const std::vector<long long> &ids, const std::string &priority,
                                             const std::string &group, const std::string &operatorName)
{
    const std::string pri = Trim(priority);
    const std::string grp = Trim(group);
    if (pri.empty() && grp.empty())
        return "请输入需要修改的内容！";
    // The group input must be exactly "是" or "否" after trimming; any other text is refused.
    if (!grp.empty() && grp != "是" && grp != "否")
        return "启用组合条件的输入只能为'是'或'否'";
    long long newPri = 0;
    if (!pri.empty() && !WholeNumber(pri, newPri))
        return "请填写整数！";
    if (ids.empty())
        return "请选择需要修改的例外处理！";
    std::string list;
    for (long long id : ids)
        list += (list.empty() ? "" : ",") + Num(id);

    // Each ticked rule's node at the priority it will have: its combined rules afterwards (the
    // ticked ones as changed, the others as they are) must name one company.
    using NodeKey = std::tuple<std::string, std::string, std::string, std::string, long long>;
    std::map<NodeKey, std::set<std::string>> companies;
    std::set<std::tuple<std::string, std::string, std::string, std::string>> nodes;
    {
        QueryGuard query = OpenSQL("select LogisticRuleTmpID,ProvinceID,CityID,AreaID,PRI,bGroup,LogisticName from "
                                   "G_Cfg_SndMap_AreaRule where RecID in (" + list + ")");
        for (Dataset &ds = query.dataset(); !ds.Eof(); ds.Next()) {
            // Each ticked rule is counted at its future priority and combined state: the new value
            // where one was given, otherwise the stored one.
            const long long p = pri.empty() ? ds.FieldAt(4).AsInteger() : newPri;
            const bool combined = grp.empty() ? ds.FieldAt(5).AsInteger() == 1 : grp == "是";
            nodes.insert({ds.FieldAt(0).AsString(), ds.FieldAt(1).AsString(), ds.FieldAt(2).AsString(),
                          ds.FieldAt(3).AsString()});
            if (combined)
                companies[{ds.FieldAt(0).AsString(), ds.FieldAt(1).AsString(), ds.FieldAt(2).AsString(),
                           ds.FieldAt(3).AsString(), p}]
                    .insert(ds.FieldAt(6).AsString());
        }
    }
    // For each affected node, combined rules that are not ticked are added only under priorities
    // that already have a key in the map. For example, if ticked rules will be combined at
    // priority 5 with company A, an untouched combined rule there with B makes two names, and the
    // change is refused.
    for (const auto &[t, p, c, a] : nodes) {
        QueryGuard query = OpenSQL("select PRI,LogisticName from G_Cfg_SndMap_AreaRule where LogisticRuleTmpID = " + t +
                                   " and ProvinceID = " + p + " and CityID = " + c + " and AreaID = " + a +
                                   " and bGroup = 1 and RecID not in (" + list + ")");
        for (Dataset &ds = query.dataset(); !ds.Eof(); ds.Next()) {
            auto found = companies.find({t, p, c, a, ds.FieldAt(0).AsInteger()});
            if (found != companies.end())
                found->second.insert(ds.FieldAt(1).AsString());
        }
    }
    for (const auto &[key, names] : companies)
        if (names.size() > 1)
            return "启用组合条件时，相同优先级的条件改用物流方式必须一致，请重新设置优先级或启用组合条件选否！";

    // Only the given fields are updated. For example, group "否" alone gives "bGroup = 0", while
    // both fields give "bGroup = 1,PRI = 3".
    std::string set;
    if (!grp.empty())
        set += std::string("bGroup = ") + (grp == "是" ? "1" : "0");
    if (!pri.empty())
        set += std::string(set.empty() ? "" : ",") + "PRI = " + Num(newPri);
    // The log rows are read after the update in the same batch, so they record each rule's
    // resulting priority and group state.
    ExecSQL("update G_Cfg_SndMap_AreaRule set " + set + " where RecID in (" + list + ");"
            "insert into g_cfg_logisticrule_log(id,btype,logdetail,Operator,templateid,logtime) select RecID,'" +
            Num(SndMapAreaStore::kLogRule) + "',concat('批量修改例外处理(编号：',RecID,')；优先级：',PRI,'；启用组合条件：',"
            "IF(bGroup = 1,'是','否'))," + QuotedStr(operatorName) + ",LogisticRuleTmpID,Now() from G_Cfg_SndMap_AreaRule "
            "where RecID in (" + list + ") order by RecID");
    return std::string();
}

std::string SndMapAreaRuleStore::SetGroup(long long recId, bool on, const std::string &operatorName)
{
    const std::string id = Num(recId);
    // Only switching the group on needs a check: another combined rule of the same node and
    // priority that names a different company blocks it. Switching it off cannot cause a conflict.
    if (on) {
        QueryGuard query = OpenSQL(
            "select 1 from G_Cfg_SndMap_AreaRule a join G_Cfg_SndMap_AreaRule r on r.LogisticRuleTmpID = a.LogisticRuleTmpID "
            "and r.ProvinceID = a.ProvinceID and r.CityID = a.CityID and r.AreaID = a.AreaID and r.PRI = a.PRI where "
            "a.RecID = " + id + " and r.LogisticName <> a.LogisticName and r.RecID <> a.RecID and r.bGroup = 1");
        if (!query.dataset().IsEmpty())
            return kGroupConflict;
    }
    ExecSQL("update G_Cfg_SndMap_AreaRule set bGroup = " + std::string(on ? "1" : "0") + " where RecID = " + id + ";"
            "insert into g_cfg_logisticrule_log(id,btype,logdetail,Operator,templateid,logtime) select RecID,'" +
            Num(SndMapAreaStore::kLogRule) + "'," +
            QuotedStr("修改例外处理(编号：" + id + ")：启用组合条件 " + (on ? "√" : "x")) + "," + QuotedStr(operatorName) +
            ",LogisticRuleTmpID,Now() from G_Cfg_SndMap_AreaRule where RecID = " + id);
    return std::string();
}

// Only the given ids are compared with each other; rules outside the list are ignored. An empty
// list returns at once without a query.
std::vector<long long> SndMapAreaRuleStore::GroupConflicts(const std::vector<long long> &ids)
{
    std::vector<long long> out;
    if (ids.empty())
        return out;
    std::string list;
    for (long long id : ids)
        list += (list.empty() ? "" : ",") + Num(id);
    // The combined rules of every node and priority that name more than one company.
    QueryGuard query = OpenSQL(
        "select r.RecID from G_Cfg_SndMap_AreaRule r join (select LogisticRuleTmpID,ProvinceID,CityID,AreaID,Pri from "
        "G_Cfg_SndMap_AreaRule where RecID in (" + list + ") and bGroup = 1 group by LogisticRuleTmpID,ProvinceID,CityID,"
        "AreaID,Pri having count(distinct LogisticName) > 1) g on g.LogisticRuleTmpID = r.LogisticRuleTmpID and "
        "g.ProvinceID = r.ProvinceID and g.CityID = r.CityID and g.AreaID = r.AreaID and g.Pri = r.PRI where r.RecID in (" +
        list + ") and r.bGroup = 1 order by r.RecID");
    // The ids come back in RecID order, and each one is a combined rule in a node and priority
    // group that names more than one company.
    for (Dataset &ds = query.dataset(); !ds.Eof(); ds.Next())
        out.push_back(ds.FieldAt(0).AsInteger());
    return out;
}

// Turns the group off for each id and logs each change, all sent as one batch. An empty list sends
// nothing.
void SndMapAreaRuleStore::ClearGroup(const std::vector<long long> &ids, const std::string &operatorName)
{
    std::string sql;
    for (long long id : ids)
        sql += "update G_Cfg_SndMap_AreaRule set bGroup = 0 where RecID = " + Num(id) + ";" +
               "insert into g_cfg_logisticrule_log(id,btype,logdetail,Operator,templateid,logtime) select RecID,'" +
               Num(SndMapAreaStore::kLogRule) + "'," + QuotedStr("修改例外处理(编号：" + Num(id) + ")：启用组合条件 x") + "," +
               QuotedStr(operatorName) + ",LogisticRuleTmpID,Now() from G_Cfg_SndMap_AreaRule where RecID = " + Num(id) + ";";
    if (!sql.empty())
        ExecSQL(sql);
}

} // namespace orva
