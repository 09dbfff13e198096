/*
 * Keeps package materials: it builds the list's WHERE part and paging request, validates an edited
 * material in two stages, writes it, and reads it back for the editor. Save runs CheckInput first
 * (text only, with blank numbers turned into "0") and then CheckStored (database lookups that fill
 * MaterialGoods). Only when neither reports a problem does it build the update or the insert. The
 * SQL numbers it writes come from the same Number and Whole helpers that validated them. Load
 * reverses this with Shown, so that stored four-decimal values read naturally. Delete goes through
 * a server function, and RefreshCache goes to the host cache.
 */
#include "goods/packageliststore.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/tablecache.h"
#include "session/hostrecord.h"

#include <QList>
#include <QString>

#include <cmath>

namespace orva::packagelist {

namespace {

std::string Trim(const std::string &text)
{
    return QString::fromStdString(text).trimmed().toStdString();
}

// A decimal number as typed, written back as a plain SQL number; nullopt when it is none.
std::optional<std::string> Number(const std::string &text)
{
    // Written with four fixed decimals: "2.5" becomes "2.5000". Infinities and NaN are refused, so
    // only finite values reach the SQL.
    bool ok = false;
    const double value = QString::fromStdString(text).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return QString::number(value, 'f', 4).toStdString();
}

std::optional<std::string> Whole(const std::string &text)
{
    bool ok = false;
    // Accepts whole numbers only: "3.5" fails toLongLong and is refused. The value is written out
    // again, so surrounding blanks and a leading "+" disappear.
    const long long value = QString::fromStdString(text).trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return std::to_string(value);
}

std::string Text(Dataset &rows, const char *field)
{
    return rows.FieldByName(field).AsString();
}

// A number as the editor shows it: "2.5000" reads "2.5", "3.0000" reads "3".
std::string Shown(const std::string &stored)
{
    bool ok = false;
    // 'g' with 15 significant digits drops the trailing zeros of the stored four-decimal form.
    // Text that is not a number is shown unchanged.
    const double value = QString::fromStdString(stored).toDouble(&ok);
    return ok ? QString::number(value, 'g', 15).toStdString() : stored;
}

} // namespace

std::string ListCondition(SearchMode mode, const std::string &keyword, bool showBlockUp)
{
    // "1=1" gives a condition that can always be extended with " and …", even when disabled
    // materials are shown.
    std::string condition = showBlockUp ? "1=1" : "bBlockUp=0";
    if (mode == SearchMode::All)
        return condition;
    // The keyword is quoted once and the result is reused in every LIKE below.
    const std::string pattern = QuotedStr("%" + keyword + "%");
    switch (mode) {
    case SearchMode::ByName:
        return condition + " and PackageName like " + pattern;
    case SearchMode::ByGoods:
        return condition + " and GoodsName like " + pattern;
    // Fuzzy, and any other mode value, matches the package name, goods name, goods number or
    // barcode.
    default:
        return condition + " and  ( PackageName like " + pattern + "  or GoodsName like " + pattern +
               " or GoodsNo like " + pattern + " or Barcode like " + pattern + " ) ";
    }
}

TPageDataParams ListParams(const std::string &condition, int pageSize)
{
    TPageDataParams params;
    params.table = kView;
    params.keyField = "PackageID";
    params.fieldList = kListFields;
    params.pageSize = pageSize;
    params.condition = condition;
    params.orderBy = "OrderPos,PackageID";
    return params;
}

long long CountRows(const std::string &condition)
{
    // Uses the same view and condition as the pages, so the total agrees with what paging shows.
    QueryGuard query = OpenSQL(std::string("select count(*) as nCount from ") + kView + " where " + condition);
    return query.dataset().FieldByName("nCount").AsInteger();
}

std::optional<PackageProblem> CheckInput(PackageMaterial &m)
{
    // Blank numeric fields are written back as "0" into the caller's material, which is why it is
    // taken by reference.
    for (std::string *value : {&m.weight, &m.cost, &m.len, &m.width, &m.height})
        if (Trim(*value).empty())
            *value = "0";
    const std::string name = Trim(m.name);
    if (name.empty())
        return PackageProblem{"名称不能为空！", "edtPackageName"};
    // Length is counted in code points, not bytes, so a name of twenty Chinese characters is
    // accepted.
    if (QString::fromStdString(name).toUcs4().size() > kMaxNameChars)
        return PackageProblem{"名称长度不能大于20！", "edtPackageName"};
    const struct
    {
        const std::string &value;
        const char *message;
        const char *control;
    } numbers[] = {{m.weight, "重量必须为数字！", "edtPackageWeight"},
                   {m.cost, "成本必须为数字！", "edtPackageCost"},
                   {m.len, "长度必须为数字！", "edtLen"},
                   {m.width, "宽度必须为数字！", "edtWidth"},
                   {m.height, "高度必须为数字！", "edtHeight"}};
    // Checked in array order, so the first bad field found is the one reported and focused.
    for (const auto &number : numbers)
        if (!Number(number.value))
            return PackageProblem{number.message, number.control};
    // The order position is normalised only after the name and number checks, and a blank becomes
    // "0".
    if (Trim(m.orderPos).empty())
        m.orderPos = "0";
    if (!Whole(m.orderPos))
        return PackageProblem{"排序必须为数字！", "edtOrderPos"};
    return std::nullopt;
}

std::optional<PackageProblem> CheckStored(const PackageMaterial &m, MaterialGoods &goods)
{
    {
        // Excluding the material's own id lets an edited material keep its name. For a new
        // material (id 0), every other row with that name counts.
        QueryGuard query = OpenSQL("select count(*) as nCount from \t\t\tG_Cfg_PackageList where PackageID<>" +
                                   std::to_string(m.id) + " and PackageName=" + QuotedStr(Trim(m.name)));
        if (query.dataset().FieldByName("nCount").AsInteger() > 0)
            return PackageProblem{"名称重复，请重新输入！", "edtPackageName"};
    }
    // Reset first, so a material without a goods number saves goodsId, specId and bFit as 0.
    goods = {};
    const std::string goodsNo = Trim(m.goodsNo);
    if (goodsNo.empty())
        return std::nullopt;
    bool multiSpec = false;
    {
        QueryGuard query = OpenSQL("select GoodsID,bMultiSpec from G_Goods_GoodsList where goodsNO=" + QuotedStr(goodsNo));
        Dataset &rows = query.dataset();
        if (!rows.IsEmpty()) {
            goods.goodsId = rows.FieldByName("GoodsID").AsInteger();
            multiSpec = rows.FieldByName("bMultiSpec").AsInteger() == 1;
        }
    }
    // A number that is not in the goods list is tried as a combination. A match sets bFit to 1 and
    // skips the specification check.
    if (goods.goodsId == 0) {
        QueryGuard query = OpenSQL("select GoodsID from G_Goods_GoodsListFit where goodsNO=" + QuotedStr(goodsNo));
        if (query.dataset().IsEmpty())
            return PackageProblem{"货品编号无效！", "edtGoodsNo"};
        goods.goodsId = query.dataset().FieldByName("GoodsID").AsInteger();
        goods.bFit = 1;
        return std::nullopt;
    }
    // Only items flagged multi-spec need a specification, and its name must match one of that
    // item's specifications.
    if (multiSpec) {
        QueryGuard query = OpenSQL("select SpecID from G_Goods_GoodsSpec \t\t\t\t\t\t\t\t\t\t\t\t\twhere GoodsID=" +
                                   std::to_string(goods.goodsId) + " and SpecName=" + QuotedStr(Trim(m.specName)));
        if (query.dataset().IsEmpty())
            return PackageProblem{"货品规格无效！", "cbbSpecName"};
        goods.specId = query.dataset().FieldByName("SpecID").AsInteger();
    }
    return std::nullopt;
}

long long Save(PackageMaterial m, std::optional<PackageProblem> &problem)
{
    // m is a copy, so the "0" values filled in by CheckInput stay local to this save. CheckStored
    // queries the database only after CheckInput has passed.
    problem = CheckInput(m);
    MaterialGoods goods;
    if (!problem)
        problem = CheckStored(m, goods);
    if (problem)
        return 0;
    // Dereferencing the optionals is only reached after CheckInput accepted these same fields.
    // Both the update and the insert index this array by position.
    const std::string values[] = {std::to_string(goods.goodsId), std::to_string(goods.specId), QuotedStr(Trim(m.name)),
                                  *Number(m.cost), *Number(m.weight), *Whole(m.orderPos), m.blockUp ? "1" : "0",
                                  *Number(m.len), *Number(m.width), *Number(m.height), std::to_string(goods.bFit)};
    if (m.id > 0) {
        const std::string id = std::to_string(m.id);
        {
            // Reads the row again before updating, so a material deleted meanwhile raises
            // OrvaError instead of silently updating nothing.
            QueryGuard query = OpenSQL("select * from G_Cfg_PackageList where PackageID=" + id);
            if (query.dataset().IsEmpty())
                throw OrvaError(kRowGone);
        }
        ExecSQL("update G_Cfg_PackageList set GoodsID=" + values[0] + ",SpecID=" + values[1] + ",PackageName=" +
                values[2] + ",PackageCost=" + values[3] + ",PackageWeight=" + values[4] + ",OrderPos=" + values[5] +
                ",bBlockUp=" + values[6] + ",nLen=" + values[7] + ",nWidth=" + values[8] + ",nHeight=" + values[9] +
                ",bFit=" + values[10] + " where PackageID=" + id);
        return m.id;
    }
    // The new id comes back from CreateIDByName as text and is parsed so that it can be returned.
    const std::string key = CreateIDByName(kTable, "PackageID");
    const long long id = std::stoll(key);
    ExecSQL("insert into G_Cfg_PackageList \t\t\t(PackageID,GoodsID,SpecID,\t\t\tPackageName,PackageCost,PackageWeight,"
            "OrderPos,bBlockUp,\t\t\tnLen,nWidth,nHeight,bFit) \t\t\tvalues (" +
            std::to_string(id) + "," + values[0] + "," + values[1] + "," + values[2] + "," + values[3] + "," +
            values[4] + "," + values[5] + "," + values[6] + "," + values[7] + "," + values[8] + "," + values[9] + "," +
            values[10] + ")");
    return id;
}

std::optional<PackageMaterial> Load(long long id)
{
    QueryGuard query = OpenSQL(std::string("select * from ") + kView + " where PackageID=" + std::to_string(id));
    Dataset &rows = query.dataset();
    if (rows.IsEmpty())
        return std::nullopt;
    PackageMaterial m;
    m.id = id;
    m.name = Text(rows, "PackageName");
    // Goods number and specification are filled only when goods are tied. Otherwise they stay
    // empty, which CheckStored treats as "no goods".
    if (rows.FieldByName("GoodsID").AsInteger() != 0) {
        m.goodsNo = Text(rows, "GoodsNo");
        m.specName = Text(rows, "SpecName");
    }
    m.weight = Shown(Text(rows, "PackageWeight"));
    m.cost = Shown(Text(rows, "PackageCost"));
    m.len = Shown(Text(rows, "nLen"));
    m.width = Shown(Text(rows, "nWidth"));
    m.height = Shown(Text(rows, "nHeight"));
    // The order position is shown as stored, without passing through Shown.
    m.orderPos = Text(rows, "OrderPos");
    m.blockUp = rows.FieldByName("bBlockUp").AsInteger() == 1;
    return m;
}

long long NextOrderPos()
{
    return MaxID("OrderPos", kTable) + 1;
}

std::optional<PickedGoods> ReadPickedGoods(long long goodsId, bool combination)
{
    const std::string sql = combination
                                ? "select GoodsID,GoodsNO,GoodsName from G_Goods_GoodsListFit where GoodsID=" +
                                      std::to_string(goodsId)
                                : "select GoodsID,GoodsNO,GoodsName,Unit,\t\tGoodsSpec from G_Goods_GoodsList where GoodsID=" +
                                      std::to_string(goodsId);
    QueryGuard query = OpenSQL(sql);
    Dataset &rows = query.dataset();
    // Anything other than exactly one row gives nullopt, so a missing id and a duplicated id end
    // up in the same case.
    if (rows.RecordCount() != 1)
        return std::nullopt;
    PickedGoods goods;
    goods.goodsNo = Text(rows, "GoodsNO");
    goods.goodsName = Text(rows, "GoodsName");
    // The combination query selects no unit or specification, so those two fields stay empty.
    if (!combination) {
        goods.unit = Text(rows, "Unit");
        goods.goodsSpec = Text(rows, "GoodsSpec");
    }
    return goods;
}

std::vector<std::string> SpecNames(const std::string &goodsNo)
{
    std::vector<std::string> names;
    const std::string number = Trim(goodsNo);
    // A blank goods number returns no names without querying.
    if (number.empty())
        return names;
    long long goodsId = 0;
    {
        QueryGuard query = OpenSQL("select GoodsID from G_Goods_GoodsList where goodsNO=" + QuotedStr(number));
        // A number the goods list does not know, such as a combination's, also yields no names.
        if (query.dataset().IsEmpty())
            return names;
        goodsId = query.dataset().FieldByName("GoodsID").AsInteger();
    }
    QueryGuard query = OpenSQL("select SpecName from \t\tG_Goods_GoodsSpec where bBlockUp=0 and GoodsID=" +
                               std::to_string(goodsId));
    Dataset &rows = query.dataset();
    for (rows.First(); !rows.Eof(); rows.Next())
        names.push_back(Text(rows, "SpecName"));
    return names;
}

std::string Delete(long long id)
{
    // The server decides whether the material may go, and its reply string is passed back
    // unchanged.
    return CallServerFunction("Fun(DelPackageList," + std::to_string(id) + ")");
}

void RefreshCache()
{
    HostCache().Refresh(kTable);
}

} // namespace orva::packagelist
