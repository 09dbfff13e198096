/*
 * Reads, checks and writes BOM data. Items live in G_Cfg_BOMList, material lines in G_P_BOMFrom,
 * product lines in G_P_BOM2 and custom parameters in G_P_BomCustomField; lines are read back
 * through the V_BOMFrom and V_BOM2 views. SaveItem, SaveMaterial, SaveProduct and SaveParameter
 * first run their check. On failure they return 0 with problem set to a message and the object
 * name of the widget at fault. Otherwise they send their SQL in one batch together with a
 * G_Cfg_BomLog row built by LogSql. Updates and deletes load the stored row first, both to
 * describe the change in the log and to raise kItemGone or kRowGone when the row is missing.
 */
#include "goods/bomeditstore.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/session.h"
#include "session/hostrecord.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace orva::bom {

namespace {

// Trims leading and trailing whitespace as QString defines it.
std::string Trim(const std::string &text)
{
    return QString::fromStdString(text).trimmed().toStdString();
}

// Parses trimmed text as a double. Empty or non-numeric text gives nullopt, and so does a
// non-finite result. For example, " 2.5 " gives 2.5 and "" gives nullopt.
std::optional<double> Number(const std::string &text)
{
    bool ok = false;
    const double value = QString::fromStdString(text).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A number as SQL text and as the lists show it: "2.5000" reads "2.5", "3.0000" reads "3".
std::string Sql(double value)
{
    return QString::number(value, 'f', 4).toStdString();
}

// Text that is not a number is returned as stored, so a blank stored value stays blank.
std::string Shown(const std::string &stored)
{
    const auto value = Number(stored);
    return value ? QString::number(*value, 'g', 15).toStdString() : stored;
}

std::string Id(long long id)
{
    return std::to_string(id);
}

// Reads a field of the current row as text.
std::string Text(Dataset &rows, const char *field)
{
    return rows.FieldByName(field).AsString();
}

// The SQL must name its count column nCount, since that is the only field read.
long long Count(const std::string &sql)
{
    QueryGuard query = OpenSQL(sql);
    return query.dataset().FieldByName("nCount").AsInteger();
}

// Reads the goods columns of the current row. multiSpec is true only when bMultiSpec is 1; specId
// and specName keep their defaults for ResolveGoods to fill.
GoodsRef ReadGoods(Dataset &rows)
{
    GoodsRef goods;
    goods.goodsId = rows.FieldByName("GoodsID").AsInteger();
    goods.goodsNo = Text(rows, "GoodsNO");
    goods.goodsName = Text(rows, "GoodsName");
    goods.unit = Text(rows, "Unit");
    goods.multiSpec = rows.FieldByName("bMultiSpec").AsInteger() == 1;
    return goods;
}

// The goods and specification a line names, or the problem "货品不存在！".
std::optional<Problem> ResolveGoods(const Line &line, GoodsRef &goods)
{
    const auto found = FindGoods(line.goodsNo);
    if (!found)
        return Problem{"货品不存在！", "edtGoodsNo"};
    goods = *found;
    const std::string spec = Trim(line.specName);
    // A spec is looked up when the goods has several specs or when one was typed. A multi-spec
    // goods therefore needs a typed spec name that exactly matches one of its specs. A single-spec
    // goods with a blank spec keeps the default specId.
    if (goods.multiSpec || !spec.empty()) {
        QueryGuard query = OpenSQL("select SpecID,SpecName from G_Goods_GoodsSpec where GoodsID=" + Id(goods.goodsId) +
                                   " and SpecName=" + QuotedStr(spec));
        if (query.dataset().IsEmpty())
            return Problem{"货品不存在！", "cbbSpecName"};
        goods.specId = query.dataset().FieldByName("SpecID").AsInteger();
        goods.specName = spec;
    }
    // A typed unit replaces the goods' own unit; a blank one keeps it.
    if (!Trim(line.unit).empty())
        goods.unit = Trim(line.unit);
    return std::nullopt;
}

// count and costRate pass through Shown, so a stored 2.5000 loads as "2.5". The dynamic-quantity
// fields are read only for materials and the cost rate only for products.
std::optional<Line> LoadLine(const std::string &view, long long recId, bool material)
{
    QueryGuard query = OpenSQL("select * from " + view + " where RecID=" + Id(recId));
    Dataset &rows = query.dataset();
    if (rows.IsEmpty())
        return std::nullopt;
    Line line;
    line.recId = recId;
    line.bomId = rows.FieldByName("BOMID").AsInteger();
    line.goodsNo = Text(rows, "GoodsNO");
    line.goodsName = Text(rows, "GoodsName");
    line.specName = Text(rows, "SpecName");
    line.unit = Text(rows, "Unit");
    line.count = Shown(Text(rows, "GoodsCount"));
    line.remark = Text(rows, "Remark");
    if (material) {
        line.expr = rows.FieldByName("bExpr").AsInteger() == 1;
        line.countExpr = Text(rows, "GoodsCountExpr");
    } else {
        line.costRate = Shown(Text(rows, "CostRate"));
    }
    return line;
}

// Runs the insert and its log row as one batch and returns the inserted row's new id.
long long InsertReturningId(const std::string &insert, const std::string &log)
{
    // The new id is stored in a session variable right after the insert, so the later log insert
    // in the same batch cannot change the value that is returned. An empty result or an id of 0 or
    // less raises.
    QueryGuard query =
        OpenSQL(insert + ";set @orva_bom_rec := LAST_INSERT_ID();" + log + ";select @orva_bom_rec as NewID;");
    const long long id = query.dataset().IsEmpty() ? 0 : query.dataset().FieldByName("NewID").AsInteger();
    if (id <= 0)
        throw OrvaError("新记录编号获取失败！");
    return id;
}

// Splits on newlines, trims each piece and drops empty ones: "a\n\n b \n" gives "a" and "b".
QStringList Choices(const std::string &memoList)
{
    QStringList choices;
    for (const QString &line : QString::fromStdString(memoList).split(QLatin1Char('\n'))) {
        const QString choice = line.trimmed();
        if (!choice.isEmpty())
            choices << choice;
    }
    return choices;
}

} // namespace

// Process type 1 gives the first name; every other value gives the second.
std::string ProcessTypeName(int processType)
{
    return processType == 1 ? "加工商包料" : "领料加工";
}

// The operator comes from the host session and the time from the database's Now().
std::string LogSql(long long bomId, const std::string &detail)
{
    return "insert into G_Cfg_BomLog(BomID,Operator,LogDetail,LogTime) values(" + Id(bomId) + "," +
           QuotedStr(HostSession().operatorName) + "," + QuotedStr(detail) + ",Now())";
}

// ---- items ----

std::optional<Item> LoadItem(long long id)
{
    // bBlockUp and bCustom count as set only when they equal 1.
    QueryGuard query = OpenSQL("select * from G_Cfg_BOMList where BOMID=" + Id(id));
    Dataset &rows = query.dataset();
    if (rows.IsEmpty())
        return std::nullopt;
    Item item;
    item.id = id;
    item.name = Text(rows, "ItemName");
    item.summary = Text(rows, "Summary");
    item.otherCost = Shown(Text(rows, "OtherCost"));
    item.orderPos = Text(rows, "OrderPos");
    item.blockUp = rows.FieldByName("bBlockUp").AsInteger() == 1;
    item.custom = rows.FieldByName("bCustom").AsInteger() == 1;
    item.processType = static_cast<int>(rows.FieldByName("ProcessType").AsInteger());
    item.priceExpr = Text(rows, "PriceExpr");
    return item;
}

// Checks run in order and the first failure is returned. A blank other cost passes and is saved as
// 0. The order position must parse as a whole number above 0, so "0", "-3" and "1.5" fail. The
// name must be unique among the other items; a new item has id 0, so it is compared with all of
// them.
std::optional<Problem> CheckItem(const Item &item)
{
    const std::string name = Trim(item.name);
    if (name.empty())
        return Problem{"名称不能为空！", "edtItemName"};
    if (!Trim(item.otherCost).empty() && !Number(item.otherCost))
        return Problem{"其它成本必须为数字！", "edtOtherCost"};
    bool ok = false;
    const long long pos = QString::fromStdString(item.orderPos).trimmed().toLongLong(&ok);
    if (!ok || pos <= 0)
        return Problem{"排序必须为正整数！", "edtOrderPos"};
    if (Count("select count(*) as nCount from G_Cfg_BOMList where ItemName=" + QuotedStr(name) +
              " and BOMID<>" + Id(item.id)) > 0)
        return Problem{"名称不能重复！", "edtItemName"};
    // An existing item may become custom only while it has at most one product.
    if (item.custom && item.id > 0 &&
        Count("select count(*) as nCount from G_P_BOM2 where BOMID=" + Id(item.id)) > 1)
        return Problem{"更改为定制项目，输出产品个数不能大于1！", "chkCustom"};
    return std::nullopt;
}

// Gives one log text per changed field. Names and order positions are compared after trimming.
// Costs are compared as numbers with blank counting as 0, so "2" against "2.00" logs nothing.
std::vector<std::string> ItemChangeLogs(const Item &before, const Item &after)
{
    std::vector<std::string> logs;
    if (Trim(before.name) != Trim(after.name))
        logs.push_back("BOM项目：修改项目名称，原项目名称 " + before.name);
    if (before.custom != after.custom)
        logs.push_back(after.custom ? "BOM项目：修改为定制项目" : "BOM项目：修改为非定制项目");
    if (before.summary != after.summary)
        logs.push_back("BOM项目：修改摘要，原摘要 " + (before.summary.empty() ? std::string("空") : before.summary));
    if (Number(before.otherCost).value_or(0) != Number(after.otherCost).value_or(0))
        logs.push_back("BOM项目：修改其它成本" + Shown(before.otherCost) + " 为 " + Shown(after.otherCost));
    if (before.processType != after.processType)
        logs.push_back("BOM项目：修改加工方式" + ProcessTypeName(before.processType) + " 为 " +
                       ProcessTypeName(after.processType));
    if (Trim(before.orderPos) != Trim(after.orderPos))
        logs.push_back("BOM项目：修改排序:" + Trim(before.orderPos) + "->" + Trim(after.orderPos));
    if (before.blockUp != after.blockUp)
        logs.push_back(after.blockUp ? "BOM项目：修改为停用" : "BOM项目：修改为启用");
    return logs;
}

// For a new item copied from copyFrom, the single-product rule is checked against the source item,
// because CheckItem only counts products for an existing id.
long long SaveItem(const Item &item, std::optional<Problem> &problem, long long copyFrom)
{
    problem = CheckItem(item);
    if (!problem && item.id == 0 && copyFrom > 0 && item.custom &&
        Count("select count(*) as nCount from G_P_BOM2 where BOMID=" + Id(copyFrom)) > 1)
        problem = Problem{"更改为定制项目，输出产品个数不能大于1！", "chkCustom"};
    if (problem)
        return 0;
    const std::string name = QuotedStr(Trim(item.name));
    const std::string cost = Sql(Number(item.otherCost).value_or(0));
    const std::string pos = std::to_string(QString::fromStdString(item.orderPos).trimmed().toLongLong());
    // Any process type other than 1 is stored as 0.
    const std::string flags = std::string(item.blockUp ? "1" : "0") + "," + (item.custom ? "1" : "0") + "," +
                              (item.processType == 1 ? "1" : "0");
    // The update and all of its change logs go in one batch.
    if (item.id > 0) {
        const auto before = LoadItem(item.id);
        if (!before)
            throw OrvaError(kItemGone);
        std::string sql = "update G_Cfg_BOMList set ItemName=" + name + ",Summary=" + QuotedStr(item.summary) +
                          ",OtherCost=" + cost + ",bBlockUp=" + (item.blockUp ? "1" : "0") + ",bCustom=" +
                          (item.custom ? "1" : "0") + ",ProcessType=" + (item.processType == 1 ? "1" : "0") +
                          ",OrderPos=" + pos + " where BOMID=" + Id(item.id);
        for (const std::string &log : ItemChangeLogs(*before, item))
            sql += ";" + LogSql(item.id, log);
        ExecSQL(sql);
        return item.id;
    }
    // The new BOMID comes from CreateIDByName rather than from the insert, so the copy statements
    // below can use it in the same batch.
    const long long id = std::stoll(CreateIDByName(kTable, "BOMID"));
    std::string sql = "insert into G_Cfg_BOMList(BOMID,ItemName,Summary,OtherCost,bBlockUp,bCustom,ProcessType,"
                      "RegOperator,RegTime,OrderPos,PriceExpr)values(" +
                      Id(id) + "," + name + "," + QuotedStr(item.summary) + "," + cost + "," + flags + "," +
                      QuotedStr(HostSession().operatorName) + ",Now()," + pos + "," + QuotedStr(item.priceExpr) + ")";
    sql += ";" + LogSql(id, "BOM项目：新增系统编号为" + Id(id) + "记录");
    // Copying duplicates the source's materials, products and parameters under the new id. The
    // parameters get fresh FieldIDs from their own table. The price expression saved is
    // item.priceExpr, not the source's formula.
    if (copyFrom > 0) {
        const std::string from = Id(copyFrom);
        sql += ";insert into G_P_BOMFrom(BOMID,GoodsID,SpecID,Unit,GoodsCount,Remark,GoodsCountExpr,bExpr) select " +
               Id(id) + ",GoodsID,SpecID,Unit,GoodsCount,Remark,GoodsCountExpr,bExpr from G_P_BOMFrom where BOMID=" +
               from + " order by RecID";
        sql += ";insert into G_P_BOM2(BOMID,GoodsID,SpecID,Unit,GoodsCount,CostRate,Remark) select " + Id(id) +
               ",GoodsID,SpecID,Unit,GoodsCount,CostRate,Remark from G_P_BOM2 where BOMID=" + from + " order by RecID";
        sql += ";insert into G_P_BomCustomField(BomID,FieldName,FieldType,FieldFormat,AllowNull,MemoList) select " +
               Id(id) + ",FieldName,FieldType,FieldFormat,AllowNull,MemoList from G_P_BomCustomField where BomID=" +
               from + " order by FieldID";
    }
    ExecSQL(sql);
    return id;
}

// ---- goods ----

std::optional<GoodsRef> FindGoods(const std::string &goodsNo)
{
    // A blank goods number gives nullopt without querying.
    const std::string number = Trim(goodsNo);
    if (number.empty())
        return std::nullopt;
    QueryGuard query = OpenSQL("select GoodsID,GoodsNO,GoodsName,GoodsSpec,bMultiSpec,bMultiUnit,Unit,BarCode from "
                               "G_Goods_GoodsList where GoodsNo=" + QuotedStr(number));
    if (query.dataset().IsEmpty())
        return std::nullopt;
    return ReadGoods(query.dataset());
}

std::optional<GoodsRef> FindGoods(long long goodsId)
{
    QueryGuard query = OpenSQL("select GoodsID,GoodsNO,GoodsName,GoodsSpec,bMultiSpec,bMultiUnit,Unit,BarCode from "
                               "G_Goods_GoodsList where GoodsID=" + Id(goodsId));
    if (query.dataset().IsEmpty())
        return std::nullopt;
    return ReadGoods(query.dataset());
}

// Only specs whose bBlockUp is 0 are listed.
std::vector<std::string> SpecNames(long long goodsId)
{
    std::vector<std::string> names;
    QueryGuard query = OpenSQL("select SpecName from G_Goods_GoodsSpec where bBlockUp=0 and GoodsID=" + Id(goodsId));
    Dataset &rows = query.dataset();
    for (rows.First(); !rows.Eof(); rows.Next())
        names.push_back(Text(rows, "SpecName"));
    return names;
}

// The goods' own unit comes first, then its extra units, each listed once.
std::vector<std::string> UnitNames(long long goodsId)
{
    std::vector<std::string> names;
    if (const auto goods = FindGoods(goodsId); goods && !goods->unit.empty())
        names.push_back(goods->unit);
    QueryGuard query = OpenSQL("select Unit from G_Goods_GoodsUnit where GoodsID=" + Id(goodsId));
    Dataset &rows = query.dataset();
    for (rows.First(); !rows.Eof(); rows.Next())
        if (std::find(names.begin(), names.end(), Text(rows, "Unit")) == names.end())
            names.push_back(Text(rows, "Unit"));
    return names;
}

// ---- materials and products ----

std::optional<Line> LoadMaterial(long long recId)
{
    return LoadLine("V_BOMFrom", recId, true);
}

std::optional<Line> LoadProduct(long long recId)
{
    return LoadLine("V_BOM2", recId, false);
}

// The number and name must not be blank. ResolveGoods then fills goods, or reports the goods or
// spec that was not found.
std::optional<Problem> CheckGoods(const Line &line, GoodsRef &goods)
{
    if (Trim(line.goodsNo).empty())
        return Problem{"编号不能为空！", "edtGoodsNo"};
    if (Trim(line.goodsName).empty())
        return Problem{"名称不能为空！", "edtGoodsName"};
    return ResolveGoods(line, goods);
}

// A fixed quantity must be a number of 0 or more, so 0 is allowed. A dynamic quantity needs a
// formula, and the typed count is not checked.
std::optional<Problem> CheckMaterial(const Line &line, GoodsRef &goods)
{
    if (auto problem = CheckGoods(line, goods))
        return problem;
    if (!line.expr) {
        if (Trim(line.count).empty())
            return Problem{"固定设置选中时，数量不能为空，请输入后再保存！", "edtGoodsCount"};
        const auto count = Number(line.count);
        if (!count || *count < 0)
            return Problem{"数量格式不正确或数量小于0，请重新输入！", "edtGoodsCount"};
    } else if (Trim(line.countExpr).empty()) {
        return Problem{"动态数值选中时，请编辑公式！", "btnEditExpr"};
    }
    return std::nullopt;
}

// Product counts must be above 0, and the cost rate must parse as a number, so a blank cost rate
// is refused.
std::optional<Problem> CheckProduct(const Line &line, GoodsRef &goods)
{
    if (auto problem = CheckGoods(line, goods))
        return problem;
    if (Trim(line.count).empty())
        return Problem{"数量不能为空，请输入后再保存！", "edtGoodsCount"};
    const auto count = Number(line.count);
    if (!count || *count <= 0)
        return Problem{"数量必须为大于0的数字，请重新输入！", "edtGoodsCount"};
    if (!Number(line.costRate))
        return Problem{"成本系数必须为数字！", "edtCostRate"};
    // A custom item makes exactly one product.
    if (line.bomId > 0 &&
        Count("select count(*) as nCount from G_Cfg_BOMList where bCustom=1 and BOMID=" + Id(line.bomId)) > 0 &&
        Count("select count(*) as nCount from G_P_BOM2 where BOMID=" + Id(line.bomId) + " and RecID<>" +
              Id(line.recId)) > 0)
        return Problem{"定制项目的输出产品个数不能大于1！", "edtGoodsNo"};
    return std::nullopt;
}

// For goods A01, spec S, unit U and a fixed count "2.5000", the text is A01(S),单位：U,数量(固定)：2.5.
std::string DescribeMaterial(const Line &line)
{
    std::string text = Trim(line.goodsNo) + "(" + Trim(line.specName) + "),单位：" + Trim(line.unit);
    if (line.expr)
        return text + ",数量(动态)：" + Trim(line.countExpr);
    return text + ",数量(固定)：" + Shown(line.count);
}

std::string DescribeProduct(const Line &line)
{
    return Trim(line.goodsNo) + "(" + Trim(line.specName) + "),单位：" + Trim(line.unit) + ",数量：" + Shown(line.count);
}

// A fixed line stores an empty formula, and a count that is not a number is written as 0.
std::string MaterialValues(long long bomId, const GoodsRef &goods, const Line &line)
{
    return "(" + Id(bomId) + "," + Id(goods.goodsId) + "," + Id(goods.specId) + "," + QuotedStr(goods.unit) + "," +
           Sql(Number(line.count).value_or(0)) + "," + QuotedStr(line.remark) + "," +
           QuotedStr(line.expr ? Trim(line.countExpr) : std::string()) + "," + (line.expr ? "1" : "0") + ")";
}

// Dereferences both Number results, relying on CheckProduct having accepted count and costRate.
std::string ProductValues(long long bomId, const GoodsRef &goods, const Line &line)
{
    return "(" + Id(bomId) + "," + Id(goods.goodsId) + "," + Id(goods.specId) + "," + QuotedStr(goods.unit) + "," +
           Sql(*Number(line.count)) + "," + Sql(*Number(line.costRate)) + "," + QuotedStr(line.remark) + ")";
}

long long SaveMaterial(const Line &typed, std::optional<Problem> &problem)
{
    GoodsRef goods;
    problem = CheckMaterial(typed, goods);
    if (problem)
        return 0;
    // The copy takes the resolved unit and spec so that the SQL and the log use the stored values.
    // specName is empty when no spec was looked up.
    Line line = typed;
    line.unit = goods.unit;
    line.specName = goods.specName;
    if (line.recId == 0) {
        return InsertReturningId(
            "insert into G_P_BOMFrom(BOMID,GoodsID,SpecID,Unit,GoodsCount,Remark,GoodsCountExpr,bExpr) values " +
                MaterialValues(line.bomId, goods, line),
            LogSql(line.bomId, "输入原材料：新增货品编号" + DescribeMaterial(line)));
    }
    const auto before = LoadMaterial(line.recId);
    if (!before)
        throw OrvaError(kRowGone);
    // A dynamic quantity leaves the fixed quantity as it was unless a new one is typed.
    std::string count = Sql(Number(line.count).value_or(0));
    // For a dynamic line typed with a blank count, the stored count 2.5 is kept and written as
    // "2.5000".
    if (line.expr && !Number(line.count))
        count = Sql(Number(before->count).value_or(0));
    // The log row goes under the stored row's item, and it describes both the old and the new
    // line.
    ExecSQL("update G_P_BOMFrom set GoodsID = " + Id(goods.goodsId) + ",SpecID = " + Id(goods.specId) +
            ",Unit = " + QuotedStr(goods.unit) + ",GoodsCount = " + count + ",Remark = " + QuotedStr(line.remark) +
            ",GoodsCountExpr = " + QuotedStr(line.expr ? Trim(line.countExpr) : std::string()) +
            ", bExpr= " + (line.expr ? "1" : "0") + " where RecID=" + Id(line.recId) + ";" +
            LogSql(before->bomId, "输入原材料：修改原货品编号" + DescribeMaterial(*before) + ",现货品编号" +
                                      DescribeMaterial(line)));
    return line.recId;
}

// Mirrors SaveMaterial without the dynamic quantity: insert with a returned id for RecID 0,
// otherwise load, update and log.
long long SaveProduct(const Line &typed, std::optional<Problem> &problem)
{
    GoodsRef goods;
    problem = CheckProduct(typed, goods);
    if (problem)
        return 0;
    Line line = typed;
    line.unit = goods.unit;
    line.specName = goods.specName;
    if (line.recId == 0) {
        return InsertReturningId("insert into G_P_BOM2(BOMID,GoodsID,SpecID,Unit,GoodsCount,CostRate,Remark) values " +
                                     ProductValues(line.bomId, goods, line),
                                 LogSql(line.bomId, "输出产品：新增货品编号" + DescribeProduct(line)));
    }
    const auto before = LoadProduct(line.recId);
    if (!before)
        throw OrvaError(kRowGone);
    ExecSQL("update G_P_BOM2 set GoodsID=" + Id(goods.goodsId) + ",SpecID=" + Id(goods.specId) + ",Unit=" +
            QuotedStr(goods.unit) + ",GoodsCount=" + Sql(*Number(line.count)) + ",CostRate=" +
            Sql(*Number(line.costRate)) + ",Remark=" + QuotedStr(line.remark) + " where RecID=" + Id(line.recId) +
            ";" +
            LogSql(before->bomId,
                   "输出产品：修改原货品编号" + DescribeProduct(*before) + ",现货品编号" + DescribeProduct(line)));
    return line.recId;
}

// ---- parameters ----

const std::vector<std::string> &FieldTypeNames()
{
    // Indexed by the stored FieldType. Index 1 is the choice type, whose MemoList CheckParameter
    // validates.
    static const std::vector<std::string> names = {"输入项", "选择项", "时间", "原材料", "用户名", "图片"};
    return names;
}

const std::vector<std::string> &FieldFormatNames()
{
    // Indexed by the stored FieldFormat. Index 1 is the numeric format that NumericParameters
    // selects.
    static const std::vector<std::string> names = {"文本", "数值"};
    return names;
}

std::optional<Parameter> LoadParameter(long long fieldId)
{
    QueryGuard query = OpenSQL("select * from G_P_BomCustomField where FieldID=" + Id(fieldId));
    Dataset &rows = query.dataset();
    if (rows.IsEmpty())
        return std::nullopt;
    Parameter p;
    p.fieldId = fieldId;
    p.bomId = rows.FieldByName("BomID").AsInteger();
    p.name = Text(rows, "FieldName");
    p.fieldType = static_cast<int>(rows.FieldByName("FieldType").AsInteger());
    p.fieldFormat = static_cast<int>(rows.FieldByName("FieldFormat").AsInteger());
    // AllowNull is inverted: 0 means the parameter is required.
    p.required = rows.FieldByName("AllowNull").AsInteger() == 0;
    p.memoList = Text(rows, "MemoList");
    return p;
}

long long ParameterCount(long long bomId)
{
    return Count("select count(*) as nCount from G_P_BomCustomField where BomID=" + Id(bomId));
}

std::optional<Problem> CheckParameter(const Parameter &p)
{
    // The limit applies only to new parameters (FieldID 0), so editing one at the limit still
    // passes.
    if (p.fieldId == 0 && ParameterCount(p.bomId) >= kMaxParameters)
        return Problem{"定制参数最多设置20个！", "edtFieldName"};
    if (Trim(p.name).empty())
        return Problem{"字段名称不能为空！", "edtFieldName"};
    // Choice rules apply only to type 1. There must be at least one and at most kMaxChoices
    // choices. Each choice may have at most kMaxChoiceChars characters, counted as code points by
    // toUcs4, so a Chinese character counts as one. The message numbers the choices from 1.
    if (p.fieldType == 1) {
        const QStringList choices = Choices(p.memoList);
        if (choices.isEmpty())
            return Problem{"输入类型为选择项时输入备选值不能为空！", "memMemoList"};
        if (choices.size() > kMaxChoices)
            return Problem{"备选项个数不能超过20个！", "memMemoList"};
        for (int i = 0; i < choices.size(); ++i)
            if (static_cast<int>(choices.at(i).toUcs4().size()) > kMaxChoiceChars)
                return Problem{"备选项" + std::to_string(i + 1) + "长度不能超过20！", "memMemoList"};
    }
    return std::nullopt;
}

long long SaveParameter(const Parameter &p, std::optional<Problem> &problem)
{
    problem = CheckParameter(p);
    if (problem)
        return 0;
    // Only the choice type keeps its MemoList, normalised to trimmed, non-empty, newline-joined
    // choices; other types store it empty.
    const std::string memo = p.fieldType == 1 ? Choices(p.memoList).join(QLatin1Char('\n')).toStdString() : "";
    const std::string values = QuotedStr(Trim(p.name)) + "," + std::to_string(p.fieldType) + "," +
                               std::to_string(p.fieldFormat) + "," + (p.required ? "0" : "1") + "," + QuotedStr(memo);
    if (p.fieldId == 0) {
        return InsertReturningId("insert into G_P_BomCustomField ( BomID,FieldName,FieldType,FieldFormat,AllowNull,"
                                 "MemoList) values (" + Id(p.bomId) + "," + values + ")",
                                 LogSql(p.bomId, "定制参数：新增字段名" + Trim(p.name)));
    }
    const auto before = LoadParameter(p.fieldId);
    if (!before)
        throw OrvaError(kRowGone);
    ExecSQL("update G_P_BomCustomField set FieldName=" + QuotedStr(Trim(p.name)) + ",FieldType=" +
            std::to_string(p.fieldType) + ",FieldFormat=" + std::to_string(p.fieldFormat) + ",AllowNull=" +
            (p.required ? "0" : "1") + ",MemoList=" + QuotedStr(memo) + " where FieldID=" + Id(p.fieldId) + ";" +
            LogSql(before->bomId, "定制参数：修改原字段名" + before->name + ",现字段名" + Trim(p.name)));
    return p.fieldId;
}

// The row is loaded first so that the log can name the deleted field; a missing row raises
// kRowGone.
void DeleteParameter(long long fieldId)
{
    const auto before = LoadParameter(fieldId);
    if (!before)
        throw OrvaError(kRowGone);
    ExecSQL("delete from G_P_BomCustomField where FieldID=" + Id(fieldId) + ";" +
            LogSql(before->bomId, "定制参数：删除字段名" + before->name));
}

// ---- formulas ----

std::vector<std::string> NumericParameters(long long bomId)
{
    // Names of the numeric-format parameters, in FieldID order.
    std::vector<std::string> names;
    QueryGuard query = OpenSQL("select FieldName from G_P_BomCustomField where FieldFormat = 1 and BomID=" + Id(bomId) +
                               " order by FieldID");
    Dataset &rows = query.dataset();
    for (rows.First(); !rows.Eof(); rows.Next())
        names.push_back(Text(rows, "FieldName"));
    return names;
}

void SavePriceFormula(long long bomId, const std::string &formula)
{
    // The item must still exist. The stored formula is trimmed, and the log records the old and
    // the new text.
    const auto item = LoadItem(bomId);
    if (!item)
        throw OrvaError(kItemGone);
    const std::string text = Trim(formula);
    ExecSQL("update G_Cfg_BOMList set PriceExpr = " + QuotedStr(text) + " where BOMID=" + Id(bomId) + ";" +
            LogSql(bomId, "公式：修改公式原公式为" + item->priceExpr + ",现公式为" + text));
}

} // namespace orva::bom
