/*
 * Imports goods exception deliveries from a worksheet into a template. Each nonblank line is
 * checked (warehouse, goods and spec, country, address levels and lengths) with Lookups resolving
 * names to ids; lines sharing a warehouse and goods item merge into one Delivery with its distinct
 * destinations. All errors are gathered per line and raised together, so nothing is written unless
 * every line passes; then one SQL batch inserts each delivery, its addresses and a log entry.
 */
#include "warehouse/goodsdeliveryimport.h"

#include "core/functext.h"
#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "import/importheadings.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "warehouse/form_warehousecfggoodsdeliveryextraedit.h"
#include "warehouse/warehouserulestore.h"

#include <QString>

#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace orva {

namespace {

constexpr int kImportKind = 57; // the workbook dialog's kind for the goods exception delivery

std::string Cell(const Dataset &sheet, const std::string &column)
{
    const Field field = sheet.FieldByName(column);
    // Null cells read as empty text and values are trimmed, so a cell of spaces counts as empty.
    return field.IsNull() ? std::string() : QString::fromStdString(field.AsString()).trimmed().toStdString();
}

std::string RowPrefix(int row)
{
    return "excel中第[" + std::to_string(row) + "]行";
}

struct Goods
{
    long long goodsId = 0;
    long long specId = 0;
    // fit is 0 for a single goods item and 1 for a combination, as in bFit; specId stays 0 unless
    // a multi-spec goods item is matched.
    int fit = 0;
    std::string text; // number, with the specification in full-width brackets for a single goods item
};

struct Delivery
{
    // The sheet line on which errors about the delivery as a whole, such as its address length,
    // are reported.
    int firstRow = 0;
    long long warehouseId = 0;
    Goods goods;
    std::vector<GoodsDeliveryAddress> addresses;
    // The destinations already added, keyed by country, province, city and area, so a repeated one
    // is dropped.
    std::set<std::tuple<std::string, std::string, std::string, std::string>> seen;
};

// The lookups are cached: an import repeats the same warehouses, goods and countries on many lines.
class Lookups
{
public:
    // 0 when there is no such warehouse.
    long long Warehouse(const std::string &name)
    {
        auto found = m_warehouses.find(name);
        if (found == m_warehouses.end()) {
            QueryGuard query = OpenSQL("select WareHouseID from G_Cfg_WareHouseList where WareHouseName = " + QuotedStr(name));
            // An unknown name is cached as 0 as well, so it is queried once however many lines
            // name it.
            found = m_warehouses.emplace(name, query.dataset().IsEmpty() ? 0 : query.dataset().FieldByName("WareHouseID").AsInteger()).first;
        }
        return found->second;
    }
    // The country's code for its shown name or its code; "" when unknown.
    std::pair<std::string, std::string> Country(const std::string &text)
    {
        auto found = m_countries.find(text);
        if (found == m_countries.end()) {
            // Matches either the shown name or the code; ordering by ShowName = text desc prefers
            // a shown-name match when both exist. Unknown text yields a pair of empty strings.
            QueryGuard query = OpenSQL("select Code1,ShowName from g_cfg_countrylist where Code1 <> '' and (ShowName = " +
                                       QuotedStr(text) + " or Code1 = " + QuotedStr(text) + ") order by ShowName = " +
                                       QuotedStr(text) + " desc limit 1");
            Dataset &data = query.dataset();
            found = m_countries
                        .emplace(text, data.IsEmpty() ? std::pair<std::string, std::string>()
                                                      : std::pair{data.FieldByName("Code1").AsString(), data.FieldByName("ShowName").AsString()})
                        .first;
        }
        return found->second;
    }
    // The goods item (single goods first, then combinations) with its specification; an error text otherwise.
    std::string FindGoods(const std::string &number, const std::string &spec, Goods &out)
    {
        QueryGuard goods = OpenSQL("select GoodsID,bMultiSpec from G_Goods_GoodsList where GoodsNO = " + QuotedStr(number));
        if (!goods.dataset().IsEmpty()) {
            out.goodsId = goods.dataset().FieldByName("GoodsID").AsInteger();
            out.fit = 0;
            out.text = number;
            // Goods without multiple specs take no spec, so the 规格 cell is ignored for them;
            // multi-spec goods need the name of a spec that is not blocked up.
            if (goods.dataset().FieldByName("bMultiSpec").AsInteger() != 1)
                return {};
            QueryGuard found = OpenSQL("select SpecID from G_Goods_GoodsSpec where GoodsID = " + std::to_string(out.goodsId) +
                                       " and SpecName = " + QuotedStr(spec) + " and ifnull(bBlockUp,0) = 0");
            if (spec.empty() || found.dataset().IsEmpty())
                return "无效规格（" + spec + "）！";
            out.specId = found.dataset().FieldByName("SpecID").AsInteger();
            out.text = number + "（" + spec + "）";
            return {};
        }
        // A combination is looked up only when no single goods item has the number, and its spec
        // cell is ignored.
        QueryGuard combination = OpenSQL("select GoodsID from G_Goods_GoodsListFit where GoodsNO = " + QuotedStr(number));
        if (combination.dataset().IsEmpty())
            return "货品（" + number + "）不存在！";
        out.goodsId = combination.dataset().FieldByName("GoodsID").AsInteger();
        out.fit = 1;
        out.text = number;
        return {};
    }

private:
    std::map<std::string, long long> m_warehouses;
    std::map<std::string, std::pair<std::string, std::string>> m_countries;
};

} // namespace

GoodsDeliveryImportResult ImportGoodsDelivery(long long templateId, const Dataset &source)
{
    {
        QueryGuard query = OpenSQL("select TemplateType from g_cfg_WarehouseRuleTemplate where WareRuleTmpID = " +
                                   std::to_string(templateId));
        if (query.dataset().IsEmpty())
            throw OrvaError("模板不存在或已被删除！");
        // Only template type 0 accepts goods exception deliveries; any other type is refused
        // before the sheet is read.
        if (query.dataset().FieldByName("TemplateType").AsInteger() != 0)
            throw OrvaError("JITX寻仓模板不能导入货品例外配送！");
    }
    // The columns are the kind's sample headings, the same as the export writes.
    const std::vector<std::string> &columns = ImportKindHeadings(kImportKind);
    std::string missing;
    // Every missing column is named in one message, joined by full-width commas.
    for (const std::string &column : columns) {
        if (!source.HasField(column))
            missing += (missing.empty() ? "" : "，") + std::string(column);
    }
    if (!missing.empty())
        throw OrvaError("Excel中缺少列：" + missing + "，请使用导出的格式！");

    // A copy is iterated because the source is const.
    Dataset sheet = source;
    Lookups lookups;
    std::vector<Delivery> deliveries;
    std::map<std::tuple<long long, long long, long long, int>, std::size_t> byKey;
    std::string errors;
    // Each message is prefixed with its line and ends with CRLF, giving one line per problem in
    // the raised error.
    auto fail = [&errors](int row, const std::string &text) { errors += RowPrefix(row) + text + "\r\n"; };

    int row = 1;
    for (sheet.First(); !sheet.Eof(); sheet.Next()) {
        ++row;
        std::map<std::string, std::string> cells;
        bool blank = true;
        for (const std::string &column : columns) {
            cells[column] = Cell(sheet, column);
            blank = blank && cells[column].empty();
        }
        if (blank)
            continue;
        // Comparing the error length after the checks tells whether this line added any; a line
        // with any error is skipped whole and never merged into a delivery.
        const std::size_t before = errors.size();
        long long warehouseId = 0;
        if (cells["仓库"].empty())
            fail(row, "仓库不能为空！");
        else if ((warehouseId = lookups.Warehouse(cells["仓库"])) == 0)
            fail(row, "仓库（" + cells["仓库"] + "）不存在！");
        Goods goods;
        if (cells["编号"].empty()) {
            fail(row, "编号不能为空！");
        } else if (const std::string problem = lookups.FindGoods(cells["编号"], cells["规格"], goods); !problem.empty()) {
            fail(row, problem);
        }
        GoodsDeliveryAddress address;
        if (cells["国家/地区"].empty()) {
            fail(row, "国家/地区不能为空！");
        } else {
            std::tie(address.country, address.countryName) = lookups.Country(cells["国家/地区"]);
            if (address.country.empty())
                fail(row, "国家/地区（" + cells["国家/地区"] + "）不存在！");
        }
        address.province = cells["州省"];
        address.city = cells["区市"];
        address.area = cells["区县"];
        // A destination is a path from the country down: no level may be skipped.
        if ((address.province.empty() && !address.city.empty()) || (address.city.empty() && !address.area.empty()))
            fail(row, "配送地址不完整，区市需要州省，区县需要区市！");
        const std::pair<const char *, std::string *> parts[] = {{"州省", &address.province}, {"区市", &address.city}, {"区县", &address.area}};
        for (const auto &[caption, value] : parts) {
            // A value is too long when cutting it to 50 characters shortens it.
            if (CutToChars(*value, 50).size() < value->size())
                fail(row, std::string(caption) + "长度不能超过50！");
        }
        if (errors.size() != before)
            continue;

        const auto key = std::make_tuple(warehouseId, goods.goodsId, goods.specId, goods.fit);
        auto found = byKey.find(key);
        if (found == byKey.end()) {
            {
                // Only a key not yet seen is checked against stored deliveries; on a clash the key
                // is not recorded, so a later line with the same key queries and fails again.
                QueryGuard twin = OpenSQL("select count(*) as Count from G_Cfg_WarehouseGoodsDeliveryExtra where WareRuleTmpID = " +
                                          std::to_string(templateId) + " and WarehouseID = " + std::to_string(warehouseId) +
                                          " and GoodsID = " + std::to_string(goods.goodsId) + " and SpecID = " +
                                          std::to_string(goods.specId) + " and bFit = " + std::to_string(goods.fit));
                if (twin.dataset().FieldByName("Count").AsInteger() > 0) {
                    fail(row, "货品（" + goods.text + "）在仓库（" + cells["仓库"] + "）已经存在！");
                    continue;
                }
            }
            Delivery delivery;
            delivery.firstRow = row;
            delivery.warehouseId = warehouseId;
            delivery.goods = goods;
            deliveries.push_back(std::move(delivery));
            // byKey holds an index into deliveries rather than a pointer, since push_back may move
            // the elements.
            found = byKey.emplace(key, deliveries.size() - 1).first;
        }
        Delivery &delivery = deliveries[found->second];
        // The same destination twice is kept once.
        if (delivery.seen.insert({address.country, address.province, address.city, address.area}).second)
            delivery.addresses.push_back(address);
    }
    for (const Delivery &delivery : deliveries) {
        const std::string text = TForm_WarehouseCfgGoodsDeliveryExtraEdit::AddressText(delivery.addresses);
        // The joined address text is checked per delivery, after all lines, against 200 characters
        // and reported on the delivery's first line.
        if (CutToChars(text, 200).size() < text.size())
            fail(delivery.firstRow, "货品（" + delivery.goods.text + "）的配送地址长度不能超过200，请重新输入！");
    }
    // Line errors are raised before the empty check, so a sheet where every line failed reports
    // the failures rather than having no data.
    if (!errors.empty())
        throw OrvaError(errors);
    if (deliveries.empty())
        throw OrvaError("Excel中没有可导入的数据！");

    GoodsDeliveryImportResult result;
    std::string batch;
    for (const Delivery &delivery : deliveries) {
        const std::string addrDesc = TForm_WarehouseCfgGoodsDeliveryExtraEdit::AddressText(delivery.addresses);
        // Each delivery's insert sets @orva_gdid to its new GDID so that the address rows and log
        // entry following it in the batch refer to that delivery.
        batch += "insert into G_Cfg_WarehouseGoodsDeliveryExtra(WareRuleTmpID,WarehouseID,GoodsID,SpecID,bFit,AddrDesc) values(" +
                 std::to_string(templateId) + "," + std::to_string(delivery.warehouseId) + "," +
                 std::to_string(delivery.goods.goodsId) + "," + std::to_string(delivery.goods.specId) + "," +
                 std::to_string(delivery.goods.fit) + "," + QuotedStr(addrDesc) + ");set @orva_gdid = LAST_INSERT_ID();";
        std::string values;
        for (const GoodsDeliveryAddress &address : delivery.addresses) {
            values += std::string(values.empty() ? "" : ",") + "(@orva_gdid," + QuotedStr(address.country) + "," +
                      QuotedStr(address.province) + "," + QuotedStr(address.city) + "," + QuotedStr(address.area) + ")";
            ++result.destinations;
        }
        batch += "insert into G_Cfg_WarehouseGoodsDeliveryAddrExtra(GDID,Country,Province,City,Area) values " + values + ";" +
                 WarehouseRuleLogSql(delivery.warehouseId, templateId,
                                     "导入货品例外配送：（" + delivery.goods.text + "）的配送地址为：" + addrDesc) + ";";
        ++result.deliveries;
    }
    // The whole import runs as one batch, only after every check has passed.
    ExecSQL(batch);
    return result;
}

} // namespace orva
