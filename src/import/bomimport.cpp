/*
 * Imports bills of materials from an item sheet, an output-product sheet, an input-material sheet
 * and an optional custom-parameter sheet, and writes the accepted bills in one SQL batch. Check
 * must run first. It loads goods and specifications into maps, reads the item sheet into m_bills
 * indexed by normalised name, then attaches each detail row to its bill through BillOf. Any bad
 * row marks the whole bill refused, and every problem collects in m_problems. Write then updates
 * existing items and replaces their details, inserts new ones with ids reserved inside the batch,
 * and adds log rows. Report summarises both.
 */
#include "import/bomimport.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "import/importlookup.h"
#include "import/workbookimport.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/session.h"
#include "session/hostrecord.h"

#include <QString>
#include <xlsxwriter.h>

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <functional>
#include <optional>

namespace orva {

// Each list ends with nullptr, where Headings stops. The order is the sheet's column order, which
// the sample file also follows.
const char *const TBomImport::kItemHeadings[] = {"项目名称*", "摘要", "其它成本", "加工方式", "定制项目",
                                                 "停用",      "排序", "报价公式", nullptr};
const char *const TBomImport::kProductHeadings[] = {"项目名称*", "货品编号*", "规格", "单位",
                                                    "数量*",     "成本系数",  "备注", nullptr};
const char *const TBomImport::kMaterialHeadings[] = {"项目名称*", "货品编号*",    "规格", "单位",
                                                     "数量",      "动态数量公式", "备注", nullptr};
const char *const TBomImport::kParameterHeadings[] = {"项目名称*", "字段名*",  "输入类型", "输入格式",
                                                      "是否必填",  "备选项",   nullptr};

namespace {

// Per-bill limits the parameter check enforces: parameters per bill, choices per parameter, and
// code points per choice.
constexpr int kMaxParameters = 20;
constexpr int kMaxChoices = 20;
constexpr int kMaxChoiceChars = 20;
// Inserts splits larger lists: 4500 rows become three statements of 2000, 2000 and 500 rows.
constexpr std::size_t kRowsPerInsert = 2000;

std::vector<std::string> Headings(const char *const *headings)
{
    std::vector<std::string> list;
    for (; *headings; ++headings)
        list.emplace_back(*headings);
    return list;
}

std::optional<double> Number(const std::string &text)
{
    bool ok = false;
    const double value = QString::fromStdString(text).trimmed().toDouble(&ok);
    // Rejects text that does not parse and values that are not finite, as the editor's own Number
    // helper does.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string Sql(double value)
{
    // SQL literal with four decimals: 1.5 becomes "1.5000".
    return QString::number(value, 'f', 4).toStdString();
}

std::string Shown(double value)
{
    return QString::number(value, 'g', 15).toStdString();
}

// "是"/"1" yes, "否"/"0"/"" no, anything else nullopt.
std::optional<bool> YesNo(const std::string &text)
{
    // Empty counts as no, so a blank yes/no column defaults to false instead of being refused.
    if (text.empty() || text == "否" || text == "0")
        return false;
    if (text == "是" || text == "1")
        return true;
    return std::nullopt;
}

int IndexOf(const std::vector<std::string> &names, const std::string &text)
{
    // A position in the list serves as the stored code: "选择项" gives 1, which the parameter check
    // treats as the choice type. -1 means unknown.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == text)
            return static_cast<int>(i);
    return -1;
}

// Reads the lines of one sheet by heading, handing each to the reader in sheet order.
void ReadSheet(const Dataset &sheet, const char *const *headings, const std::function<void(const TImportLine &)> &reader)
{
    TImportSpec spec;
    spec.headings = Headings(headings);
    // The check always accepts and the reader validates on its own, recording problems on the
    // import. TWorkbookImport::Check is used here only to walk the lines in sheet order.
    spec.check = [&reader](const TImportLine &line) {
        reader(line);
        return TImportVerdict::Accepted();
    };
    TWorkbookImport::Check(sheet, spec);
}

// Statements "insert into <table>(<fields>) values …" of at most kRowsPerInsert rows each.
std::string Inserts(const std::string &table, const std::string &fields, const std::vector<std::string> &rows)
{
    std::string sql;
    // Each pass takes up to kRowsPerInsert rows starting at start, and the last chunk may be
    // shorter.
    for (std::size_t start = 0; start < rows.size(); start += kRowsPerInsert) {
        const std::vector<std::string> part(rows.begin() + static_cast<long>(start),
                                            rows.begin() + static_cast<long>(std::min(rows.size(), start + kRowsPerInsert)));
        // Each statement ends with ";", so the chunks join straight into the batch that Write
        // builds.
        sql += BuildBatchInsert(table, fields, part) + ";";
    }
    return sql;
}

} // namespace

void TBomImport::Refuse(int row, const std::string &sheet, const std::string &problem)
{
    // Message format: row number, sheet caption, then the problem.
    m_problems.push_back("excel中第[" + std::to_string(row) + "]行" + sheet + problem);
}

TBomImport::Bill *TBomImport::BillOf(int row, const std::string &sheet, const std::string &name)
{
    // Looks up by the same normalised key that the item sheet stored under.
    const auto found = m_billByName.find(TImportNameLookup::Normalised(name));
    if (found == m_billByName.end()) {
        Refuse(row, sheet, "项目[" + name + "]不存在！");
        return nullptr;
    }
    Bill &bill = m_bills[found->second];
    // Detail rows of a skipped bill are ignored without a further message. A refused bill is still
    // returned, so its detail rows are checked and reported too.
    return bill.skipped ? nullptr : &bill;
}

void TBomImport::LoadGoods()
{
    {
        QueryGuard query = OpenSQL("select GoodsID,GoodsNO,bMultiSpec,Unit from G_Goods_GoodsList");
        Dataset &rows = query.dataset();
        // Keyed by normalised goods number; a later row with the same number overwrites an earlier
        // one.
        for (rows.First(); !rows.Eof(); rows.Next())
            m_goods[TImportNameLookup::Normalised(rows.FieldByName("GoodsNO").AsString())] = {
                rows.FieldByName("GoodsID").AsInteger(), rows.FieldByName("bMultiSpec").AsInteger() == 1,
                rows.FieldByName("Unit").AsString()};
    }
    QueryGuard query = OpenSQL("select SpecID,GoodsID,SpecName from G_Goods_GoodsSpec");
    Dataset &rows = query.dataset();
    // Keyed by the pair (goods id, normalised specification name), so the same name under
    // different goods stays apart.
    for (rows.First(); !rows.Eof(); rows.Next())
        m_specs[{rows.FieldByName("GoodsID").AsInteger(), TImportNameLookup::Normalised(rows.FieldByName("SpecName").AsString())}] =
            rows.FieldByName("SpecID").AsInteger();
}

bool TBomImport::ResolveGoods(int row, const std::string &sheet, const std::string &goodsNo,
                              const std::string &specName, Detail &detail)
{
    const auto goods = m_goods.find(TImportNameLookup::Normalised(goodsNo));
    if (goods == m_goods.end()) {
        Refuse(row, sheet, "货品[" + goodsNo + "]不存在！");
        return false;
    }
    detail.goodsId = goods->second.id;
    detail.goodsNo = goodsNo;
    detail.unit = goods->second.unit;
    // A specification is required for multi-spec goods. A specification given for any other item
    // must also exist. Otherwise specId stays 0.
    if (goods->second.multiSpec || !specName.empty()) {
        const auto spec = m_specs.find({goods->second.id, TImportNameLookup::Normalised(specName)});
        if (spec == m_specs.end()) {
            Refuse(row, sheet, "货品[" + goodsNo + "]的规格[" + specName + "]不存在！");
            return false;
        }
        detail.specId = spec->second;
        detail.specName = specName;
    }
    return true;
}

void TBomImport::Check(const Dataset &items, const Dataset &products, const Dataset &materials,
                       const Dataset *parameters)
{
    m_bills.clear();
    m_billByName.clear();
    m_problems.clear();
    LoadGoods();
    // Find returns the existing item's id as text, or an empty string when the name is new.
    const TImportNameLookup existing("G_Cfg_BOMList", "BOMID", "ItemName");

    const std::string itemSheet = "BOM项目：";
    ReadSheet(items, kItemHeadings, [&](const TImportLine &line) {
        const int row = line.ExcelRow();
        const std::string name = line.Cell("项目名称");
        if (name.empty())
            return Refuse(row, itemSheet, "项目名称不能为空！");
        const std::string key = TImportNameLookup::Normalised(name);
        // Within the sheet the first row with a name wins, and later duplicates are refused.
        if (m_billByName.count(key))
            return Refuse(row, itemSheet, "项目名称[" + name + "]重复！");
        Bill bill;
        bill.row = row;
        bill.name = name;
        bill.summary = line.Cell("摘要");
        bill.priceExpr = line.Cell("报价公式");
        const std::string existingId = existing.Find(name);
        std::string problem;
        if (!existingId.empty()) {
            // m_updateMode below zero refuses an existing name, zero skips it, and above zero
            // overwrites that item's id.
            if (m_updateMode < 0)
                problem = "项目名称[" + name + "]已存在！";
            else if (m_updateMode == 0)
                bill.skipped = true;
            else
                bill.existingId = std::stoll(existingId);
        }
        const auto cost = Number(line.Cell("其它成本"));
        const std::string process = line.Cell("加工方式");
        const auto custom = YesNo(line.Cell("定制项目"));
        const auto blockUp = YesNo(line.Cell("停用"));
        bool ok = false;
        // A missing order defaults to 1. Unparsable text, 0 and negatives are refused below.
        const long long pos = line.Has("排序") ? QString::fromStdString(line.Cell("排序")).toLongLong(&ok) : 1;
        // The empty first branch keeps the existing-name problem ahead of the field checks. Only
        // the first problem of a row is reported.
        if (!problem.empty()) {
        } else if (line.Has("其它成本") && !cost) {
            problem = "其它成本必须为数字！";
        } else if (!process.empty() && process != "领料加工" && process != "加工商包料") {
            problem = "加工方式[" + process + "]不正确！";
        } else if (!custom) {
            problem = "定制项目只能填写是或否！";
        } else if (!blockUp) {
            problem = "停用只能填写是或否！";
        } else if ((line.Has("排序") && !ok) || pos <= 0) {
            problem = "排序必须为正整数！";
        }
        // Values are stored even on a refused bill, so that its detail rows can still be checked
        // against it, for example against the custom flag.
        bill.otherCost = cost.value_or(0);
        bill.processType = process == "加工商包料" ? 1 : 0;
        bill.custom = custom.value_or(false);
        bill.blockUp = blockUp.value_or(false);
        bill.orderPos = pos;
        if (!problem.empty()) {
            Refuse(row, itemSheet, problem);
            bill.refused = true;
        } else if (bill.skipped) {
            Refuse(row, itemSheet, "项目名称[" + name + "]已存在，已跳过！");
        }
        // The bill is registered under its name whether refused, skipped or accepted, so that
        // BillOf finds it instead of reporting an unknown name.
        m_billByName[key] = m_bills.size();
        m_bills.push_back(std::move(bill));
    });

    const std::string productSheet = "输出产品：";
    ReadSheet(products, kProductHeadings, [&](const TImportLine &line) {
        const int row = line.ExcelRow();
        Bill *bill = BillOf(row, productSheet, line.Cell("项目名称"));
        if (!bill)
            return;
        Detail detail;
        detail.row = row;
        detail.remark = line.Cell("备注");
        if (!ResolveGoods(row, productSheet, line.Cell("货品编号"), line.Cell("规格"), detail)) {
            bill->refused = true;
            return;
        }
        // A filled unit cell overrides the unit ResolveGoods took from the goods.
        if (line.Has("单位"))
            detail.unit = line.Cell("单位");
        const auto count = Number(line.Cell("数量"));
        // A blank cost rate means 1, and a filled one must parse as a number.
        const auto rate = line.Has("成本系数") ? Number(line.Cell("成本系数")) : std::optional<double>(1);
        std::string problem;
        // Only the first failing condition is reported. The products check needs a positive count,
        // while materials accept 0.
        if (!count || *count <= 0)
            problem = "数量必须为大于0的数字！";
        else if (!rate)
            problem = "成本系数必须为数字！";
        else if (bill->custom && !bill->products.empty())
            problem = "定制项目[" + bill->name + "]的输出产品个数不能大于1！";
        if (!problem.empty()) {
            Refuse(row, productSheet, problem);
            bill->refused = true;
            // Any bad detail row refuses its whole bill, so a bill is never written with only some
            // of its details.
            return;
        }
        detail.count = *count;
        detail.costRate = *rate;
        bill->products.push_back(std::move(detail));
    });

    const std::string materialSheet = "输入材料：";
    ReadSheet(materials, kMaterialHeadings, [&](const TImportLine &line) {
        const int row = line.ExcelRow();
        Bill *bill = BillOf(row, materialSheet, line.Cell("项目名称"));
        if (!bill)
            return;
        Detail detail;
        detail.row = row;
        detail.remark = line.Cell("备注");
        detail.expr = line.Cell("动态数量公式");
        if (!ResolveGoods(row, materialSheet, line.Cell("货品编号"), line.Cell("规格"), detail)) {
            bill->refused = true;
            return;
        }
        if (line.Has("单位"))
            detail.unit = line.Cell("单位");
        const auto count = Number(line.Cell("数量"));
        const bool countOk = count && *count >= 0;
        // Without a formula a count of at least 0 is required. With a formula the count is
        // optional but must be valid when given, and a blank one stores 0.
        if ((detail.expr.empty() && !countOk) || (!detail.expr.empty() && line.Has("数量") && !countOk)) {
            Refuse(row, materialSheet, "数量格式不正确或数量小于0！");
            bill->refused = true;
            return;
        }
        detail.count = count.value_or(0);
        bill->materials.push_back(std::move(detail));
    });

    // The parameter sheet is optional, and without it no bill gets parameters.
    if (!parameters)
        return;
    const std::string parameterSheet = "定制参数：";
    // Positions in these lists are the stored codes, types 0 to 5 and formats 0 to 1, and an empty
    // cell means 0.
    static const std::vector<std::string> types = {"输入项", "选择项", "时间", "原材料", "用户名", "图片"};
    static const std::vector<std::string> formats = {"文本", "数值"};
    ReadSheet(*parameters, kParameterHeadings, [&](const TImportLine &line) {
        const int row = line.ExcelRow();
        Bill *bill = BillOf(row, parameterSheet, line.Cell("项目名称"));
        if (!bill)
            return;
        Parameter p;
        p.name = line.Cell("字段名");
        const std::string type = line.Cell("输入类型");
        const std::string format = line.Cell("输入格式");
        p.type = type.empty() ? 0 : IndexOf(types, type);
        p.format = format.empty() ? 0 : IndexOf(formats, format);
        const auto required = YesNo(line.Cell("是否必填"));
        QStringList choices;
        // Choices split at "|" or at a newline, and are trimmed with blanks dropped: "a| |b" gives
        // two choices.
        for (const QString &choice : QString::fromStdString(line.Cell("备选项")).split(QRegularExpression("[|\\n]")))
            if (!choice.trimmed().isEmpty())
                choices << choice.trimmed();
        std::string problem;
        if (p.name.empty()) {
            problem = "字段名称不能为空！";
        } else if (bill->parameters.size() >= static_cast<std::size_t>(kMaxParameters)) {
            problem = "项目[" + bill->name + "]的定制参数超过20个！";
        } else if (p.type < 0) {
            problem = "输入类型[" + type + "]不正确！";
        } else if (p.format < 0) {
            problem = "输入格式[" + format + "]不正确！";
        } else if (!required) {
            problem = "是否必填只能填写是或否！";
        } else if (p.type == 1 && choices.isEmpty()) {
            problem = "输入类型为选择项时输入备选值不能为空！";
        } else if (p.type == 1 && choices.size() > kMaxChoices) {
            problem = "备选项个数不能超过20个！";
        } else if (p.type == 1) {
            // Reports the first choice that is too long, numbered from 1.
            for (int i = 0; i < choices.size() && problem.empty(); ++i)
                if (static_cast<int>(choices.at(i).toUcs4().size()) > kMaxChoiceChars)
                    problem = "备选项" + std::to_string(i + 1) + "长度不能超过20！";
        }
        if (!problem.empty()) {
            Refuse(row, parameterSheet, problem);
            bill->refused = true;
            return;
        }
        p.required = *required;
        // Choices are stored joined by newlines. Other types store an empty memo.
        p.memo = p.type == 1 ? choices.join(QLatin1Char('\n')).toStdString() : std::string();
        bill->parameters.push_back(std::move(p));
    });
}

int TBomImport::AcceptedBills() const
{
    int count = 0;
    for (const Bill &bill : m_bills)
        count += !bill.refused && !bill.skipped;
    return count;
}

std::string TBomImport::Write()
{
    std::vector<const Bill *> accepted;
    for (const Bill &bill : m_bills)
        if (!bill.refused && !bill.skipped)
            accepted.push_back(&bill);
    // Reset first, so a Write with nothing to write reports 0.
    m_written = 0;
    if (accepted.empty())
        return Report();
    // The operator name is quoted once and reused in every inserted item and log row.
    const std::string op = QuotedStr(HostSession().operatorName);
    std::vector<std::string> items, materials, products, parameters, logs;
    std::string replaced;
    std::string sql;
    // New items take a block of ids from the same generator CreateIDByName draws on, reserved in
    // the batch itself: one reservation for the whole import instead of a server call per bill.
    long long fresh = 0;
    for (const Bill *bill : accepted)
        fresh += bill->existingId == 0;
    if (fresh > 0) {
        const std::string n = std::to_string(fresh);
        // The upsert either creates the generator row at the table's maximum id plus n, or
        // advances the existing row to the larger of LastID+n and max+n. The base is LastID-n.
        // Example: LastID 100 with three new bills becomes 103, base 100, and the new ids are
        // 101–103.
        sql += "INSERT INTO G_Sys_IDGenerator(TableName,KeyField,LastID) SELECT 'g_cfg_bomlist','bomid',"
               "IFNULL(MAX(BOMID),0)+" + n + " FROM G_Cfg_BOMList ON DUPLICATE KEY UPDATE "
               "LastID=GREATEST(G_Sys_IDGenerator.LastID+" + n + ",VALUES(LastID));"
               "SELECT LastID-" + n + " INTO @orva_bom_base FROM G_Sys_IDGenerator WHERE TableName='g_cfg_bomlist' "
               "AND KeyField='bomid';";
    }
    long long next = 0;
    for (const Bill *bill : accepted) {
        // key: the item's id as SQL (a number, or the reserved block's base plus its place).
        const std::string key = bill->existingId > 0 ? std::to_string(bill->existingId)
                                                     : "@orva_bom_base+" + std::to_string(++next);
        // Flag order matches bBlockUp, bCustom and ProcessType in the item insert's field list.
        const std::string flags = std::string(bill->blockUp ? "1" : "0") + "," + (bill->custom ? "1" : "0") + "," +
                                  (bill->processType == 1 ? "1" : "0");
        if (bill->existingId > 0) {
            // Collects the ids whose details are deleted and then inserted again.
            replaced += (replaced.empty() ? "" : ",") + key;
            sql += "update G_Cfg_BOMList set ItemName=" + QuotedStr(bill->name) + ",Summary=" + QuotedStr(bill->summary) +
                   ",OtherCost=" + Sql(bill->otherCost) + ",bBlockUp=" + (bill->blockUp ? "1" : "0") +
                   ",bCustom=" + (bill->custom ? "1" : "0") + ",ProcessType=" + std::to_string(bill->processType) +
                   ",OrderPos=" + std::to_string(bill->orderPos) + ",PriceExpr=" + QuotedStr(bill->priceExpr) +
                   " where BOMID=" + key + ";";
            // An existing key is a plain number, so it can be quoted into the log text. A new key
            // is an SQL expression, so its log text uses CONCAT and the server evaluates it.
            logs.push_back("(" + key + "," + op + "," + QuotedStr("BOM项目：导入覆盖系统编号为" + key + "记录") + ",Now())");
        } else {
            items.push_back("(" + key + "," + QuotedStr(bill->name) + "," + QuotedStr(bill->summary) + "," +
                            Sql(bill->otherCost) + "," + flags + "," + op + ",Now()," + std::to_string(bill->orderPos) +
                            "," + QuotedStr(bill->priceExpr) + ")");
            logs.push_back("(" + key + "," + op + ",CONCAT('BOM项目：新增系统编号为'," + key + ",'记录'),Now())");
        }
        for (const Detail &m : bill->materials)
            materials.push_back("(" + key + "," + std::to_string(m.goodsId) + "," + std::to_string(m.specId) + "," +
                                QuotedStr(m.unit) + "," + Sql(m.count) + "," + QuotedStr(m.remark) + "," +
                                QuotedStr(m.expr) + "," + (m.expr.empty() ? "0" : "1") + ")");
        for (const Detail &p : bill->products)
            products.push_back("(" + key + "," + std::to_string(p.goodsId) + "," + std::to_string(p.specId) + "," +
                               QuotedStr(p.unit) + "," + Sql(p.count) + "," + Sql(p.costRate) + "," +
                               QuotedStr(p.remark) + ")");
        for (const Parameter &p : bill->parameters)
            parameters.push_back("(" + key + "," + QuotedStr(p.name) + "," + std::to_string(p.type) + "," +
                                 std::to_string(p.format) + "," + (p.required ? "0" : "1") + "," + QuotedStr(p.memo) +
                                 ")");
    }
    // The deletes come after the updates but before the detail inserts, so an overwritten item's
    // old details are replaced rather than added to.
    if (!replaced.empty())
        sql += "delete from G_P_BOMFrom where BOMID in (" + replaced + ");delete from G_P_BOM2 where BOMID in (" +
               replaced + ");delete from G_P_BomCustomField where BomID in (" + replaced + ");";
    // The items are inserted before their details and logs, within the same batch.
    sql += Inserts("G_Cfg_BOMList",
                   "BOMID,ItemName,Summary,OtherCost,bBlockUp,bCustom,ProcessType,RegOperator,RegTime,OrderPos,PriceExpr",
                   items);
    sql += Inserts("G_P_BOMFrom", "BOMID,GoodsID,SpecID,Unit,GoodsCount,Remark,GoodsCountExpr,bExpr", materials);
    sql += Inserts("G_P_BOM2", "BOMID,GoodsID,SpecID,Unit,GoodsCount,CostRate,Remark", products);
    sql += Inserts("G_P_BomCustomField", "BomID,FieldName,FieldType,FieldFormat,AllowNull,MemoList", parameters);
    sql += Inserts("G_Cfg_BomLog", "BomID,Operator,LogDetail,LogTime", logs);
    // Drops the last ";". There is always one log row per accepted bill, so the batch ends with a
    // statement here.
    sql.pop_back();
    // The whole import runs as one ExecSQL. m_written is set only after it returns, so a thrown
    // error leaves it at 0.
    ExecSQL(sql);
    m_written = static_cast<int>(accepted.size());
    return Report();
}

void TBomImport::WriteSample(const std::string &path)
{
    struct Sheet
    {
        const char *name;
        const char *const *headings;
        std::vector<std::vector<const char *>> rows;
    };
    // Sample rows follow each sheet's heading order. Empty strings become blank cells.
    const Sheet sheets[] = {
        {"BOM项目", kItemHeadings,
         {{"保温杯礼盒加工", "杯子配袋装盒", "1.5", "领料加工", "否", "否", "1", ""},
          {"定制刻字杯", "按长度报价", "0", "领料加工", "是", "否", "2", "{原料成本}+{字数}*0.5"}}},
        {"输出产品", kProductHeadings,
         {{"保温杯礼盒加工", "D1011", "", "", "1", "1", ""}, {"定制刻字杯", "D1002", "白色", "", "1", "1", ""}}},
        {"输入材料", kMaterialHeadings,
         {{"保温杯礼盒加工", "D1001", "红色", "", "2", "", ""},
          {"保温杯礼盒加工", "D1006", "", "", "1", "", ""},
          {"定制刻字杯", "D1002", "白色", "", "1", "", ""}}},
        {"定制参数", kParameterHeadings, {{"定制刻字杯", "字数", "输入项", "数值", "是", ""},
                                       {"定制刻字杯", "字体", "选择项", "文本", "否", "宋体|楷体|黑体"}}},
    };
    lxw_workbook *workbook = workbook_new(path.c_str());
    if (!workbook)
        throw OrvaError("无法创建文件 " + path);
    lxw_format *bold = workbook_add_format(workbook);
    // The bold format is used only for the heading row.
    format_set_bold(bold);
    for (const Sheet &sheet : sheets) {
        lxw_worksheet *page = workbook_add_worksheet(workbook, sheet.name);
        // A sheet that cannot be added is skipped, and the remaining sheets are still written.
        if (!page)
            continue;
        lxw_col_t column = 0;
        for (const std::string &heading : Headings(sheet.headings)) {
            // Each heading is written through HeadingName, and every column is set to width 16.
            worksheet_write_string(page, 0, column, TImportSpec::HeadingName(heading).c_str(), bold);
            worksheet_set_column(page, column, column, 16, nullptr);
            ++column;
        }
        lxw_row_t row = 1;
        for (const auto &cells : sheet.rows) {
            for (lxw_col_t c = 0; c < static_cast<lxw_col_t>(cells.size()); ++c)
                if (*cells[c])
                    worksheet_write_string(page, row, c, cells[c], nullptr);
            ++row;
        }
    }
    // workbook_close writes the file, and its error code is reported together with the path.
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR)
        throw OrvaError(std::string(lxw_strerror(error)) + "：" + path);
}

std::string TBomImport::Report() const
{
    // The written count comes first, then each problem on its own line, separated by CRLF.
    std::string report = "导入成功" + std::to_string(m_written) + "条。";
    for (const std::string &problem : m_problems)
        report += "\r\n" + problem;
    return report;
}

} // namespace orva
