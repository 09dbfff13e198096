/*
 * Checks, saves and loads the host's master-data records through DataService. Each Check function
 * tests its rules in a fixed order and returns the first message, or an empty string when the
 * record passes. The Save functions do not validate, and SaveCombination relies on the member ids
 * that CheckCombination fills in, so Check must run first. A Save updates when the record's key is
 * positive and inserts otherwise; multi-statement batches carry the key in a session variable and
 * end by selecting it, and KeyOf parses that value. The Load functions read the main row through
 * RowOf, which raises OrvaError when the row is missing, and then read the child rows.
 */
#include "host/app/masterdatastore.h"

#include "host/db/queryutil.h"

#include "core/sqlquote.h"
#include "orva/dataservice.h"
#include "orva/error.h"

#include <QString>

#include <set>

namespace orva::host {

namespace {

// Goes through QString::trimmed, so leading and trailing whitespace is removed, for example "  A1
// " → "A1".
std::string Trim(const std::string &text)
{
    return QString::fromStdString(text).trimmed().toStdString();
}

// Numbers are spliced into SQL unquoted, as decimal text.
std::string Num(long long value)
{
    return std::to_string(value);
}

std::string Flag(bool value)
{
    return value ? "1" : "0";
}

// Runs the batch and reads the key its last statement selects.
long long KeyOf(DataService &service, const std::string &batch, const char *what)
{
    // The batch's last selected value must parse as a positive integer. Empty, "0" or non-numeric
    // text raises OrvaError prefixed with what.
    const std::string key = QueryScalar(service, batch);
    bool ok = false;
    const long long id = QString::fromStdString(key).toLongLong(&ok);
    if (!ok || id <= 0)
        throw OrvaError(std::string(what) + "编号获取失败！");
    return id;
}

bool Taken(DataService &service, const std::string &table, const std::string &field, const std::string &value,
           const std::string &keyField, long long ownKey)
{
    // Counts other rows holding the value, leaving out the record's own key. Editing shop 5 while
    // it alone is named "A" gives 0, so the name is not taken. A new record passes ownKey 0, so
    // every row holding the value counts.
    return QueryScalar(service, "select count(*) from " + table + " where " + field + " = " + QuotedStr(value) + " and " +
                                    keyField + " <> " + Num(ownKey)) != "0";
}

Dataset RowOf(DataService &service, const std::string &sql, const char *what)
{
    // Positions on the first row; an empty result raises a not-found OrvaError naming what.
    Dataset rows = QueryRows(service, sql);
    rows.First();
    if (rows.Eof())
        throw OrvaError(std::string(what) + "不存在或已被删除！");
    return rows;
}

} // namespace

// ---- shops ----

std::string CheckShop(DataService &service, const ShopRecord &shop)
{
    if (Trim(shop.name).empty())
        return "请输入店铺名称！";
    if (Trim(shop.type).empty())
        return "请选择平台！";
    // The trimmed name is compared, matching the trimmed text that SaveShop stores.
    if (Taken(service, "G_Cfg_ShopList", "ShopName", Trim(shop.name), "ShopID", shop.shopId))
        return "店铺名称已经存在！";
    return {};
}

long long SaveShop(DataService &service, const ShopRecord &shop)
{
    // Names and types are trimmed before they are stored, but the remark is stored as typed.
    const std::string values = "ShopName=" + QuotedStr(Trim(shop.name)) + ",ShopType=" + QuotedStr(Trim(shop.type)) +
                               ",Remark=" + QuotedStr(shop.remark) + ",OrderPos=" + Num(shop.orderPos) +
                               ",bBlockUp=" + Flag(shop.blockUp);
    // A positive id means an existing shop, updated in place; its id is returned without reading
    // anything back.
    if (shop.shopId > 0) {
        service.ExecSQL("update G_Cfg_ShopList set " + values + " where ShopID=" + Num(shop.shopId), 0, 0);
        return shop.shopId;
    }
    // ShopID has no AUTO_INCREMENT: the server's id allocation hands out the key.
    const FunctionResult id = service.CallFunction("Func(CreateIDByName,G_Cfg_ShopList,ShopID)");
    bool ok = false;
    // The returned text must parse as a positive integer before the insert is attempted.
    const long long shopId = QString::fromStdString(id.Value()).toLongLong(&ok);
    if (!ok || shopId <= 0)
        throw OrvaError("店铺编号获取失败！");
    service.ExecSQL("insert into G_Cfg_ShopList set ShopID=" + Num(shopId) + "," + values, 0, 0);
    return shopId;
}

ShopRecord LoadShop(DataService &service, long long shopId)
{
    Dataset row = RowOf(service, "select ShopID,ShopName,ShopType,Remark,OrderPos,bBlockUp from G_Cfg_ShopList where ShopID=" +
                                     Num(shopId), "店铺");
    // The values are listed in ShopRecord's member order, since aggregate initialization binds
    // them by position. OrderPos is narrowed to int.
    return {row.FieldByName("ShopID").AsInteger(), row.FieldByName("ShopName").AsString(),
            row.FieldByName("ShopType").AsString(), row.FieldByName("Remark").AsString(),
            static_cast<int>(row.FieldByName("OrderPos").AsInteger()), row.FieldByName("bBlockUp").AsInteger() == 1};
}

// ---- warehouses ----

std::string CheckWarehouse(DataService &service, const WarehouseRecord &warehouse)
{
    if (Trim(warehouse.name).empty())
        return "请输入仓库名称！";
    if (Taken(service, "G_Cfg_WareHouseList", "WareHouseName", Trim(warehouse.name), "WareHouseID", warehouse.warehouseId))
        return "仓库名称已经存在！";
    // The number is optional, and its uniqueness is only checked when it is non-empty, so several
    // warehouses may have a blank number.
    if (!Trim(warehouse.number).empty() &&
        Taken(service, "G_Cfg_WareHouseList", "WareHouseNO", Trim(warehouse.number), "WareHouseID", warehouse.warehouseId))
        return "仓库编号已经存在！";
    return {};
}

long long SaveWarehouse(DataService &service, const WarehouseRecord &warehouse)
{
    const std::string values = "WareHouseNO=" + QuotedStr(Trim(warehouse.number)) + ",WareHouseName=" +
                               QuotedStr(Trim(warehouse.name)) + ",Remark=" + QuotedStr(warehouse.remark) +
                               ",OrderPos=" + Num(warehouse.orderPos) + ",bBlockUp=" + Flag(warehouse.blockUp);
    if (warehouse.warehouseId > 0) {
        service.ExecSQL("update G_Cfg_WareHouseList set " + values + " where WareHouseID=" + Num(warehouse.warehouseId), 0, 0);
        return warehouse.warehouseId;
    }
    // The insert and LAST_INSERT_ID() run in one batch, so the id is read from the same session
    // that inserted the row.
    return KeyOf(service, "insert into G_Cfg_WareHouseList set " + values + ";select LAST_INSERT_ID()", "仓库");
}

WarehouseRecord LoadWarehouse(DataService &service, long long warehouseId)
{
    Dataset row = RowOf(service, "select WareHouseID,WareHouseNO,WareHouseName,Remark,OrderPos,bBlockUp from "
                                 "G_Cfg_WareHouseList where WareHouseID=" + Num(warehouseId), "仓库");
    return {row.FieldByName("WareHouseID").AsInteger(), row.FieldByName("WareHouseNO").AsString(),
            row.FieldByName("WareHouseName").AsString(), row.FieldByName("Remark").AsString(),
            static_cast<int>(row.FieldByName("OrderPos").AsInteger()), row.FieldByName("bBlockUp").AsInteger() == 1};
}

// ---- goods ----

std::string CheckGoods(DataService &service, const GoodsRecord &goods)
{
    if (Trim(goods.number).empty())
        return "请输入货品编号！";
    if (Trim(goods.name).empty())
        return "请输入货品名称！";
    // Goods numbers must be unique; goods names are not checked for uniqueness.
    if (Taken(service, "G_Goods_GoodsList", "GoodsNO", Trim(goods.number), "GoodsID", goods.goodsId))
        return "货品编号已经存在！";
    // Spec names must be non-empty and distinct within this record after trimming, so " 红 " and
    // "红" count as the same name.
    std::set<std::string> names;
    for (const SpecRecord &spec : goods.specs) {
        const std::string name = Trim(spec.name);
        if (name.empty())
            return "规格名称不能为空！";
        if (!names.insert(name).second)
            return "规格名称重复：" + name;
    }
    return {};
}

long long SaveGoods(DataService &service, const GoodsRecord &goods)
{
    // newClassID is copied from the class row, or '' when no class matches classId. bMultiSpec is
    // set exactly when the record has specs.
    const std::string values = "GoodsNO=" + QuotedStr(Trim(goods.number)) + ",GoodsName=" + QuotedStr(Trim(goods.name)) +
                               ",GoodsSpec=" + QuotedStr(Trim(goods.spec)) + ",Unit=" + QuotedStr(Trim(goods.unit)) +
                               ",BarCode=" + QuotedStr(Trim(goods.barCode)) + ",ClassID=" + Num(goods.classId) +
                               ",newClassID=IFNULL((select c.NewClassID from g_goods_goodsclass c where c.ClassID=" +
                               Num(goods.classId) + "),''),bMultiSpec=" + Flag(!goods.specs.empty()) +
                               ",bBlockUp=" + Flag(goods.blockUp);
    // @goods holds the goods key for the spec statements and for the final select, whether the
    // goods row was updated or inserted.
    std::string batch = goods.goodsId > 0
                            ? "update G_Goods_GoodsList set " + values + " where GoodsID=" + Num(goods.goodsId) +
                                  ";set @goods=" + Num(goods.goodsId)
                            : "insert into G_Goods_GoodsList set " + values + ";set @goods=LAST_INSERT_ID()";
    for (const SpecRecord &spec : goods.specs) {
        const std::string specValues = "SpecName=" + QuotedStr(Trim(spec.name)) + ",SpecCode=" + QuotedStr(Trim(spec.code)) +
                                       ",BarCode=" + QuotedStr(Trim(spec.barCode)) + ",bBlockUp=" + Flag(spec.blockUp);
        // A known spec is only updated when it belongs to @goods, and a new spec is inserted under
        // @goods. Specs stored but missing from the list are left as they are.
        batch += spec.specId > 0 ? ";update G_Goods_GoodsSpec set " + specValues + " where GoodsID=@goods and SpecID=" +
                                       Num(spec.specId)
                                 : ";insert into G_Goods_GoodsSpec set GoodsID=@goods," + specValues;
    }
    return KeyOf(service, batch + ";select @goods", "货品");
}

GoodsRecord LoadGoods(DataService &service, long long goodsId)
{
    Dataset row = RowOf(service, "select GoodsID,GoodsNO,GoodsName,GoodsSpec,Unit,BarCode,ClassID,bBlockUp from "
                                 "G_Goods_GoodsList where GoodsID=" + Num(goodsId), "货品");
    GoodsRecord goods;
    goods.goodsId = row.FieldByName("GoodsID").AsInteger();
    goods.number = row.FieldByName("GoodsNO").AsString();
    goods.name = row.FieldByName("GoodsName").AsString();
    goods.spec = row.FieldByName("GoodsSpec").AsString();
    goods.unit = row.FieldByName("Unit").AsString();
    goods.barCode = row.FieldByName("BarCode").AsString();
    goods.classId = row.FieldByName("ClassID").AsInteger();
    goods.blockUp = row.FieldByName("bBlockUp").AsInteger() == 1;
    Dataset specs = QueryRows(service, "select SpecID,SpecName,SpecCode,BarCode,bBlockUp from G_Goods_GoodsSpec where GoodsID=" +
                                           Num(goodsId) + " order by SpecID");
    for (specs.First(); !specs.Eof(); specs.Next())
        goods.specs.push_back({specs.FieldByName("SpecID").AsInteger(), specs.FieldByName("SpecName").AsString(),
                               specs.FieldByName("SpecCode").AsString(), specs.FieldByName("BarCode").AsString(),
                               specs.FieldByName("bBlockUp").AsInteger() == 1});
    return goods;
}

// ---- combinations ----

std::string CheckCombination(DataService &service, CombinationRecord &combination)
{
    // The header fields are checked first, then the member list must be non-empty, then each
    // member in order. The first failure wins.
    if (Trim(combination.number).empty())
        return "请输入组合装编号！";
    if (Trim(combination.name).empty())
        return "请输入组合装名称！";
    if (Taken(service, "G_Goods_GoodsListFit", "GoodsNO", Trim(combination.number), "GoodsID", combination.fitId))
        return "组合装编号已经存在！";
    if (combination.members.empty())
        return "请添加组合装的货品！";
    for (MemberRecord &member : combination.members) {
        const std::string number = Trim(member.goodsNumber);
        const std::string specName = Trim(member.specName);
        // The lookup uses the trimmed number. An empty number or an unknown one both return the
        // same message before the row is read.
        Dataset goods = QueryRows(service, "select GoodsID,bMultiSpec from G_Goods_GoodsList where GoodsNO=" + QuotedStr(number));
        goods.First();
        if (number.empty() || goods.Eof())
            return "货品不存在：" + number;
        member.goodsId = goods.FieldByName("GoodsID").AsInteger();
        // Reset on each check, so a spec id from an earlier check does not linger when the goods
        // no longer needs one.
        member.specId = 0;
        // A spec is required when the goods is multi-spec or when a spec name was typed. It must
        // match an active spec of that goods by name.
        if (goods.FieldByName("bMultiSpec").AsInteger() == 1 || !specName.empty()) {
            const std::string specId = QueryScalar(service, "select SpecID from G_Goods_GoodsSpec where bBlockUp=0 and GoodsID=" +
                                                                Num(member.goodsId) + " and SpecName=" + QuotedStr(specName));
            if (specId.empty())
                return "无效规格：" + number + "（" + specName + "）";
            member.specId = QString::fromStdString(specId).toLongLong();
        }
        bool ok = false;
        // The count must parse as a number greater than 0: "1.5" passes, while "0", "-1" and "abc"
        // are refused.
        const double count = QString::fromStdString(Trim(member.count)).toDouble(&ok);
        if (!ok || count <= 0)
            return "数量必须是大于0的数字：" + number;
    }
    return {};
}

long long SaveCombination(DataService &service, const CombinationRecord &combination)
{
    const std::string values = "GoodsNO=" + QuotedStr(Trim(combination.number)) + ",GoodsName=" +
                               QuotedStr(Trim(combination.name)) + ",ClassID=" + Num(combination.classId) +
                               ",bBlockUp=" + Flag(combination.blockUp);
    std::string batch = combination.fitId > 0
                            ? "update G_Goods_GoodsListFit set " + values + " where GoodsID=" + Num(combination.fitId) +
                                  ";set @fit=" + Num(combination.fitId)
                            : "insert into G_Goods_GoodsListFit set " + values + ";set @fit=LAST_INSERT_ID()";
    // The members belong to the combination alone: written anew with it.
    batch += ";delete from G_Goods_GoodsFitDetail where FitID=@fit;insert into G_Goods_GoodsFitDetail(FitID,GoodsID,SpecID,"
             "GoodsCount) values ";
    for (std::size_t i = 0; i < combination.members.size(); ++i) {
        const MemberRecord &member = combination.members[i];
        // Parsed as a number by CheckCombination; written back from the number, not the text.
        const double count = QString::fromStdString(Trim(member.count)).toDouble();
        // The first tuple gets no leading comma. Counts are written with four decimals, so "1.5"
        // becomes 1.5000 and " 2 " becomes 2.0000.
        batch += (i ? "," : "") + std::string("(@fit,") + Num(member.goodsId) + "," + Num(member.specId) + "," +
                 QString::number(count, 'f', 4).toStdString() + ")";
    }
    return KeyOf(service, batch + ";select @fit", "组合装");
}

CombinationRecord LoadCombination(DataService &service, long long fitId)
{
    // The combination's key lives in the GoodsID column of the combination table, so it is read
    // back as fitId.
    Dataset row = RowOf(service, "select GoodsID,GoodsNO,GoodsName,ClassID,bBlockUp from G_Goods_GoodsListFit where GoodsID=" +
                                     Num(fitId), "组合装");
    CombinationRecord combination;
    combination.fitId = row.FieldByName("GoodsID").AsInteger();
    combination.number = row.FieldByName("GoodsNO").AsString();
    combination.name = row.FieldByName("GoodsName").AsString();
    combination.classId = row.FieldByName("ClassID").AsInteger();
    combination.blockUp = row.FieldByName("bBlockUp").AsInteger() == 1;
    // The spec join applies only when SpecID>0, so members without a spec get an empty SpecName.
    // RecID order gives the members back in the order they were written.
    Dataset members = QueryRows(service, "select g.GoodsNO,ifnull(s.SpecName,'') as SpecName,d.GoodsCount,d.GoodsID,d.SpecID "
                                         "from G_Goods_GoodsFitDetail d join G_Goods_GoodsList g on g.GoodsID=d.GoodsID "
                                         "left join G_Goods_GoodsSpec s on s.SpecID=d.SpecID and d.SpecID>0 where d.FitID=" +
                                             Num(fitId) + " order by d.RecID");
    for (members.First(); !members.Eof(); members.Next()) {
        MemberRecord member;
        member.goodsNumber = members.FieldByName("GoodsNO").AsString();
        member.specName = members.FieldByName("SpecName").AsString();
        // The stored count is normalized for editing, so 2.0000 → "2" and 1.5000 → "1.5".
        member.count = QString::number(QString::fromStdString(members.FieldByName("GoodsCount").AsString()).toDouble()).toStdString();
        member.goodsId = members.FieldByName("GoodsID").AsInteger();
        member.specId = members.FieldByName("SpecID").AsInteger();
        combination.members.push_back(member);
    }
    return combination;
}

} // namespace orva::host
