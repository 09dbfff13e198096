/*
 * Builds and runs the SQL behind the bill-of-materials list: search and filter conditions, paging
 * parameters, class-tree codes, producible counts, deletions, batch additions and removals over
 * checked items, detail export and sheet import. SearchClause and ListCondition produce one
 * condition that both ListParams and CountRows run against the same list view, so the page and its
 * total agree. Each writing function sends its statements and their log rows as one ExecSQL batch.
 * Batch and imported lines go through the same CheckMaterial or CheckProduct calls and value
 * builders as the editors, so they are accepted by the same rules as a typed line.
 */
#include "goods/bomliststore.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "data/logroutines.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/session.h"
#include "session/hostrecord.h"

#include <QString>

#include <algorithm>

namespace orva::bom {

namespace {

std::string Id(long long id)
{
    return std::to_string(id);
}

std::string Trim(const std::string &text)
{
    // Trims through QString, so Unicode whitespace is removed as well as ASCII spaces, tabs and
    // line breaks.
    return QString::fromStdString(text).trimmed().toStdString();
}

std::string IdList(const std::vector<long long> &ids)
{
    std::string list;
    for (const long long id : ids)
        list += (list.empty() ? "" : ",") + Id(id);
    // An empty list gives "0" so a generated IN (...) stays valid SQL; e.g. {} gives "0" and {5,
    // 9} gives "5,9".
    return list.empty() ? "0" : list;
}

std::string QuotedList(const std::vector<std::string> &values)
{
    std::string list;
    for (const std::string &value : values)
        list += (list.empty() ? "" : ",") + QuotedStr(value);
    // Unlike IdList, an empty input gives "", so callers add an IN clause only when their list is
    // non-empty.
    return list;
}

std::string WithoutTrailingSemicolon(std::string sql)
{
    // Strips every trailing ';' and space, e.g. "insert …; ;" becomes "insert …", so the text can
    // close a batch without an empty statement.
    while (!sql.empty() && (sql.back() == ';' || sql.back() == ' '))
        sql.pop_back();
    return sql;
}

// The per-item stock figure of one material line "a": its whole number of items, 0 for a zero
// quantity (FLOOR(x / 0) would be NULL and MIN would skip it).
constexpr const char *kMaterialFigure =
    "CASE WHEN a.GoodsCount <= 0 THEN 0 ELSE FLOOR(IFNULL((SELECT SUM(v.Stock) FROM V_GoodsWarehouseList v "
    "WHERE v.GoodsID = a.GoodsID AND v.SpecID = a.SpecID AND v.WarehouseType < 2), 0) / a.GoodsCount) END";

} // namespace

const std::vector<std::string> &SearchKindNames()
{
    // The order matches SearchKind, so a position in this list and the enum value at that index
    // name the same search.
    static const std::vector<std::string> names = {"按编号查询",     "按项目查询",       "按摘要查询",
                                                   "按产品编号查询", "按产品名称查询",   "按原材料编号查询",
                                                   "按原材料名称查询", "模糊查询",       "显示全部"};
    return names;
}

std::string SearchClause(SearchKind kind, const std::string &typed, std::string *problem)
{
    // All ignores the keyword and adds no clause, even when text was typed.
    if (kind == SearchKind::All)
        return {};
    const std::string keyword = Trim(typed);
    // A blank keyword yields no clause, plus a problem when the caller passed somewhere to put it;
    // ListCondition passes null, so there a bad keyword simply leaves the search out.
    if (keyword.empty()) {
        if (problem)
            *problem = "请输入有效的关键词！";
        return {};
    }
    const std::string like = QuotedLikeContaining(keyword);
    switch (kind) {
    case SearchKind::ById: {
        bool ok = false;
        // ById needs a whole number: "12" gives " and BOMID=12", while "12a" gives the problem and
        // no clause.
        const long long id = QString::fromStdString(keyword).toLongLong(&ok);
        if (!ok) {
            if (problem)
                *problem = "请输入有效的数字编号查询！";
            return {};
        }
        return " and BOMID=" + Id(id);
    }
    case SearchKind::ByItem:
        return " and ItemName like " + like;
    case SearchKind::BySummary:
        return " and Summary like " + like;
    case SearchKind::ByProductNo:
        // Product and material searches match an item when any one of its lines matches, through
        // the product view v_bom2 or the material view v_bomfrom.
        return " and BOMID IN (SELECT BOMID FROM v_bom2 WHERE GoodsNO LIKE " + like + ")";
    case SearchKind::ByProductName:
        return " and BOMID IN (SELECT BOMID FROM v_bom2 WHERE GoodsName LIKE " + like + ")";
    case SearchKind::ByMaterialNo:
        return " and BOMID IN (SELECT BOMID FROM v_bomfrom WHERE GoodsNO LIKE " + like + ")";
    case SearchKind::ByMaterialName:
        return " and BOMID IN (SELECT BOMID FROM v_bomfrom WHERE GoodsName LIKE " + like + ")";
    case SearchKind::Fuzzy:
        return " and (ItemName like " + like + " or Summary like " + like + ")";
    case SearchKind::All:
        break;
    }
    return {};
}

std::string ListCondition(const ListFilter &filter)
{
    // Starting with "1=1" lets every further part begin with " and", whichever parts are present.
    std::string condition = "1=1" + SearchClause(filter.kind, filter.keyword, nullptr);
    if (!filter.showBlockUp)
        condition += " and bBlockUp=0";
    // Unclassified keeps items with a product whose class is empty or no longer in the class
    // table; Classes with an empty code list adds nothing and so acts like All.
    if (filter.classes.kind == ClassChoice::Kind::Unclassified)
        condition += " and BOMID IN (SELECT n.BOMID FROM V_BOM2 n WHERE ifnull(n.newClassID,'')='' or n.newClassID "
                     "not in (SELECT NewClassID FROM g_goods_goodsclass))";
    else if (filter.classes.kind == ClassChoice::Kind::Classes && !filter.classes.classCodes.empty())
        condition += " and BOMID IN (SELECT n.BOMID FROM V_BOM2 n WHERE n.newClassID IN (" +
                     QuotedList(filter.classes.classCodes) + "))";
    if (!filter.operators.empty())
        condition += " and RegOperator in (" + QuotedList(filter.operators) + ")";
    if (!filter.regFrom.empty())
        condition += " and RegTime>=" + QuotedStr(filter.regFrom);
    if (!filter.regTo.empty())
        condition += " and RegTime<=" + QuotedStr(filter.regTo);
    return condition;
}

TPageDataParams ListParams(const std::string &condition, int pageSize)
{
    TPageDataParams params;
    params.table = kListView;
    params.keyField = "BOMID";
    params.pageSize = pageSize;
    params.condition = condition;
    params.orderBy = "BOMID desc";
    return params;
}

long long CountRows(const std::string &condition)
{
    // Counts over the same view and condition as ListParams, so the pager total matches the rows
    // it pages.
    QueryGuard query = OpenSQL(std::string("select count(*) as nCount from ") + kListView + " where " + condition);
    return query.dataset().FieldByName("nCount").AsInteger();
}

std::vector<GoodsClass> GoodsClasses()
{
    std::vector<GoodsClass> classes;
    QueryGuard query = OpenSQL("select NewClassID,newFatherID,ClassName,classLevel from G_Goods_GoodsClass "
                               "order by classLevel,orderPos,NewClassID");
    Dataset &rows = query.dataset();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        GoodsClass c;
        c.code = rows.FieldByName("NewClassID").AsString();
        // Top-level rows get an empty parent whatever newFatherID holds, so ClassWithDescendants
        // never places them under another class.
        c.parentCode = rows.FieldByName("classLevel").AsInteger() == 0 ? "" : rows.FieldByName("newFatherID").AsString();
        c.name = rows.FieldByName("ClassName").AsString();
        classes.push_back(std::move(c));
    }
    return classes;
}

std::vector<std::string> ClassWithDescendants(const std::vector<GoodsClass> &classes, const std::string &code)
{
    std::vector<std::string> codes{code};
    // Breadth-first: codes grows while it is walked, so each added class is scanned for its own
    // children; with B under A and C under B, "A" gives A, B, C. The find check keeps codes
    // unique, so a loop in the parent links still ends.
    for (std::size_t i = 0; i < codes.size(); ++i)
        for (const GoodsClass &c : classes)
            if (c.parentCode == codes[i] && std::find(codes.begin(), codes.end(), c.code) == codes.end())
                codes.push_back(c.code);
    return codes;
}

std::map<long long, long long> ProducibleCounts(const std::vector<long long> &bomIds)
{
    std::map<long long, long long> counts;
    // No items means no query and an empty map.
    if (bomIds.empty())
        return counts;
    // The counting warehouses are few: named by id, the stock rows are filtered inside the index
    // that holds them instead of a look-up of each row's warehouse. The stock of every goods line
    // the items use is then summed once, and each item takes the smallest figure of its materials.
    std::string warehouses;
    {
        QueryGuard query = OpenSQL("select WareHouseID from G_Cfg_WareHouseList where WarehouseType < 2");
        Dataset &rows = query.dataset();
        for (rows.First(); !rows.Eof(); rows.Next())
            warehouses += (warehouses.empty() ? "" : ",") + Id(rows.FieldByName("WareHouseID").AsInteger());
    }
    const std::string ids = IdList(bomIds);
    // Worked case: an item needing 2 of material X with 7 in stock and 3 of Y with 10 gives
    // MIN(FLOOR(7/2), FLOOR(10/3)) = MIN(3, 3) = 3; a material with no stock row joins as NULL,
    // counts as 0 and makes the item 0.
    QueryGuard query = OpenSQL(
        "SELECT a.BOMID, MIN(CASE WHEN a.GoodsCount <= 0 THEN 0 ELSE FLOOR(IFNULL(s.Stock, 0) / a.GoodsCount) END) "
        "AS PCount FROM G_P_BOMFrom a LEFT JOIN (SELECT st.GoodsID, st.SpecID, SUM(st.Stock) AS Stock FROM "
        "g_stock_spec st WHERE st.WarehouseID IN (" + (warehouses.empty() ? std::string("0") : warehouses) +
        ") AND st.GoodsID IN (SELECT m.GoodsID FROM G_P_BOMFrom m WHERE m.BOMID IN (" + ids + ")) GROUP BY "
        "st.GoodsID, st.SpecID) s ON s.GoodsID = a.GoodsID AND s.SpecID = a.SpecID WHERE a.BOMID IN (" + ids +
        ") GROUP BY a.BOMID");
    Dataset &rows = query.dataset();
    // Items without material rows form no group and stay absent from the map.
    for (rows.First(); !rows.Eof(); rows.Next())
        counts[rows.FieldByName("BOMID").AsInteger()] = rows.FieldByName("PCount").AsInteger();
    return counts;
}

std::optional<long long> ProducibleCountOf(long long bomId)
{
    QueryGuard query = OpenSQL(std::string("SELECT MIN(") + kMaterialFigure +
                               ") AS PCount FROM G_P_BOMFrom a WHERE a.BOMID = " + Id(bomId));
    Dataset &rows = query.dataset();
    // MIN over no material rows returns one NULL row, reported as nullopt rather than 0.
    if (rows.IsEmpty() || rows.FieldByName("PCount").IsNull())
        return std::nullopt;
    return rows.FieldByName("PCount").AsInteger();
}

void DeleteItem(long long bomId)
{
    const std::string id = Id(bomId);
    // Owned rows go before the G_Cfg_BOMList row itself, and the key log runs in the same batch.
    ExecSQL("delete from G_P_BOMFrom where BOMID=" + id + ";delete from G_P_BOM2 where BOMID=" + id +
            ";delete from G_P_BomCustomField where BOMID=" + id + ";delete from G_Cfg_BomLog where BOMID=" + id +
            ";delete from G_Cfg_BOMList where BOMID=" + id + ";" +
            WithoutTrailingSemicolon(KeyLogSql("BOM表：删除系统编号为" + id + "的记录")));
}

void DeleteMaterial(long long recId)
{
    // The line is read first because its item id and goods number go into the log row; a vanished
    // line raises kRowGone and nothing is deleted.
    const auto line = LoadMaterial(recId);
    if (!line)
        throw OrvaError(kRowGone);
    ExecSQL("delete from G_P_BOMFrom where RecID=" + Id(recId) + ";" +
            LogSql(line->bomId, "输入原材料：删除货品编号" + line->goodsNo));
}

void DeleteProduct(long long recId)
{
    // As in DeleteMaterial, the line is read before the delete because the log needs its item and
    // goods number.
    const auto line = LoadProduct(recId);
    if (!line)
        throw OrvaError(kRowGone);
    ExecSQL("delete from G_P_BOM2 where RecID=" + Id(recId) + ";" +
            LogSql(line->bomId, "输出产品：删除货品编号" + line->goodsNo));
}

namespace {

std::string BatchAdd(bool material, const std::vector<long long> &bomIds, const Line &typed,
                     std::optional<Problem> &problem)
{
    // Cleared first so a refusal returned as text never leaves an earlier problem behind.
    problem.reset();
    {
        // A custom item among the checked ones refuses the whole batch before any check; the
        // refusal is the returned text and problem stays empty.
        QueryGuard query = OpenSQL("select count(*) as nCount from G_Cfg_BOMList where bCustom=1 and BOMID in (" +
                                   IdList(bomIds) + ")");
        if (query.dataset().FieldByName("nCount").AsInteger() > 0)
            return material ? "不支持定制项目操作批量新增输入原材料！" : "不支持定制项目操作批量新增输出产品！";
    }
    Line line = typed;
    // Ids are cleared so the line is checked once, as a new line, and the result is reused for
    // every item.
    line.bomId = 0;
    line.recId = 0;
    GoodsRef goods;
    problem = material ? CheckMaterial(line, goods) : CheckProduct(line, goods);
    // A failed check comes back through problem with an empty return, and nothing is written.
    if (problem)
        return {};
    // Unit and specification are taken from the resolved goods, replacing what was typed.
    line.unit = goods.unit;
    line.specName = goods.specName;
    std::vector<std::string> rows;
    std::string logs;
    const std::string detail = material ? "输入原材料：新增货品编号" + DescribeMaterial(line)
                                        : "输出产品：新增货品编号" + DescribeProduct(line);
    // Each item gets one value row and one log row; detail is built once since the line is the
    // same for all.
    for (const long long id : bomIds) {
        rows.push_back(material ? MaterialValues(id, goods, line) : ProductValues(id, goods, line));
        logs += ";" + LogSql(id, detail);
    }
    ExecSQL(BuildBatchInsert(material ? "G_P_BOMFrom" : "G_P_BOM2",
                             material ? "BOMID,GoodsID,SpecID,Unit,GoodsCount,Remark,GoodsCountExpr,bExpr"
                                      : "BOMID,GoodsID,SpecID,Unit,GoodsCount,CostRate,Remark",
                             rows) +
            logs);
    return {};
}

} // namespace

std::string BatchAddMaterial(const std::vector<long long> &bomIds, const Line &line, std::optional<Problem> &problem)
{
    return BatchAdd(true, bomIds, line, problem);
}

std::string BatchAddProduct(const std::vector<long long> &bomIds, const Line &line, std::optional<Problem> &problem)
{
    return BatchAdd(false, bomIds, line, problem);
}

std::string BatchDeleteQuestion(bool material, const std::string &goodsNo, const std::string &specName)
{
    return "确定删除所选BOM中编号为" + Trim(goodsNo) + "，规格为" + Trim(specName) + "的" +
           (material ? "输入原材料" : "输出产品") + "吗？";
}

std::string BatchDelete(bool material, const std::vector<long long> &bomIds, const std::string &goodsNo,
                        const std::string &specName)
{
    Line line;
    line.goodsNo = goodsNo;
    line.goodsName = "-";
    line.specName = specName;
    GoodsRef goods;
    // The number and specification must resolve to goods ids; otherwise the check's message is
    // returned and nothing runs.
    if (auto problem = CheckGoods(line, goods))
        return problem->message;
    const std::string table = material ? "G_P_BOMFrom" : "G_P_BOM2";
    // Both statements share this WHERE, so the logged items are exactly those whose lines are
    // deleted.
    const std::string where = " where BOMID in (" + IdList(bomIds) + ") and GoodsID = " + Id(goods.goodsId) +
                              " and SpecID = " + Id(goods.specId);
    const std::string detail = std::string(material ? "输入原材料" : "输出产品") + "：删除货品编号" + goods.goodsNo;
    // One log row per item that held the line, written before the lines go.
    ExecSQL("insert into G_Cfg_BomLog(BomID,Operator,LogDetail,LogTime) select distinct BOMID," +
            QuotedStr(HostSession().operatorName) + "," + QuotedStr(detail) + ",Now() from " + table + where +
            ";delete from " + table + where);
    return {};
}

std::string DetailExportSql(const std::vector<long long> &bomIds)
{
    const std::string ids = IdList(bomIds);
    const std::string item = "b.BOMID,b.ItemName,b.Summary,b.OtherCost,b.ProcessTypeName,b.RegOperator,b.RegTime,";
    // UNION ALL puts each item's materials and products in one result, told apart by LineKind; the
    // inner joins leave an item without lines out entirely.
    return "select " + item +
           "'输入原材料' as LineKind,f.GoodsNO,f.GoodsName,f.SpecName,f.Unit,f.GoodsCount,f.Remark "
           "from V_BomList b join V_BOMFrom f on f.BOMID=b.BOMID where b.BOMID in (" + ids + ") union all select " +
           item +
           "'输出产品' as LineKind,p.GoodsNO,p.GoodsName,p.SpecName,p.Unit,p.GoodsCount,p.Remark "
           "from V_BomList b join V_BOM2 p on p.BOMID=b.BOMID where b.BOMID in (" + ids +
           ") order by BOMID desc,LineKind desc";
}

std::vector<std::string> ImportLines(long long bomId, bool material, const std::vector<SheetLine> &lines, int *written)
{
    std::vector<std::string> problems;
    std::vector<std::string> rows;
    std::string logs;
    bool custom = false;
    long long products = 0;
    // For products, the item's custom flag and current product count are read once; a missing item
    // raises kItemGone before any line is checked.
    if (!material) {
        const auto item = LoadItem(bomId);
        if (!item)
            throw OrvaError(kItemGone);
        custom = item->custom;
        QueryGuard query = OpenSQL("select count(*) as nCount from G_P_BOM2 where BOMID=" + Id(bomId));
        products = query.dataset().FieldByName("nCount").AsInteger();
    }
    for (const SheetLine &sheetLine : lines) {
        Line line = sheetLine.line;
        line.bomId = material ? bomId : 0; // the custom check below counts the sheet's lines too
        // A known number takes its stored name; an unknown non-blank number gets "-", and a blank
        // number leaves the name as read from the sheet.
        if (const auto goods = FindGoods(line.goodsNo))
            line.goodsName = goods->goodsName;
        else if (!Trim(line.goodsNo).empty())
            line.goodsName = "-";
        // A blank cost share defaults to "1", the same value the product editor starts with.
        if (!material && Trim(line.costRate).empty())
            line.costRate = "1";
        GoodsRef goods;
        auto problem = material ? CheckMaterial(line, goods) : CheckProduct(line, goods);
        // products counts existing rows plus lines accepted so far, so a custom item with no
        // products takes its first valid sheet line and refuses the rest: with rows 2 and 3 both
        // valid, row 2 is written and row 3 refused.
        if (!problem && custom && products >= 1)
            problem = Problem{"定制项目的输出产品个数不能大于1！", ""};
        if (problem) {
            // A failed line is reported with its Excel row and skipped; the other lines are still
            // written.
            problems.push_back("excel中第[" + std::to_string(sheetLine.excelRow) + "]行" + problem->message);
            continue;
        }
        line.unit = goods.unit;
        line.specName = goods.specName;
        ++products;
        rows.push_back(material ? MaterialValues(bomId, goods, line) : ProductValues(bomId, goods, line));
        logs += ";" + LogSql(bomId, material ? "输入原材料：新增货品编号" + DescribeMaterial(line)
                                             : "输出产品：新增货品编号" + DescribeProduct(line));
    }
    // Nothing is executed when no line passed.
    if (!rows.empty())
        ExecSQL(BuildBatchInsert(material ? "G_P_BOMFrom" : "G_P_BOM2",
                                 material ? "BOMID,GoodsID,SpecID,Unit,GoodsCount,Remark,GoodsCountExpr,bExpr"
                                          : "BOMID,GoodsID,SpecID,Unit,GoodsCount,CostRate,Remark",
                                 rows) +
                logs);
    // Receives the number of accepted lines when the caller asks for it.
    if (written)
        *written = static_cast<int>(rows.size());
    return problems;
}

} // namespace orva::bom
