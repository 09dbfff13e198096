/*
 * Checks each line of a positions workbook and turns every accepted line into one insert
 * statement. PositionsImportSpec builds the headings and a check closure. The closure sends each
 * line through CheckLine with one shared ImportLookups. CheckLine resolves warehouse, area and
 * shelf by name and caches each answer, including "not found", so a repeated name costs one query.
 * It then tests the optional number and switch cells and the name's uniqueness. Lines are checked
 * one after another, and a line is refused on its first failing check.
 */
#include "positions/positionsimport.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "import/importheadings.h"
#include "positions/positionsdb.h"

#include "orva/dataset.h"

#include <QString>

#include <map>
#include <memory>
#include <set>

namespace orva::positions {

namespace {

// Where a shelf stands; the area id is compared with the line's area before the line is accepted.
struct ShelfPlace
{
    long long shelfId = 0;
    long long areaId = 0;
};

// What the lines looked up so far, so that a sheet of many lines on few shelves asks once each.
struct ImportLookups
{
    // An empty id is cached as well, so every later line naming the same unknown warehouse is
    // refused without another query.
    std::map<std::string, std::string> warehouses;            // name -> id ("" = unknown)
    std::map<std::string, std::string> areas;                 // "<wh>|<area>" -> id
    std::map<std::string, std::optional<ShelfPlace>> shelves; // "<wh>|<shelf>"
    std::set<std::string> names;                              // lower-cased names of earlier lines
};

// QString's toLower also folds non-ASCII letters, so "Ａ" and "ａ" count as the same name within the
// sheet.
std::string Lower(const std::string &text)
{
    return QString::fromStdString(text).toLower().toStdString();
}

// An empty cell means "no". Any text other than the six listed values gives nullopt, which
// CheckLine turns into a refusal.
std::optional<bool> MultiGoods(const std::string &text)
{
    if (text.empty() || text == "0" || text == "否")
        return false;
    if (text == "1" || text == "是" || text == "√")
        return true;
    return std::nullopt;
}

TImportVerdict CheckLine(const TImportLine &line, ImportLookups &seen)
{
    const std::string warehouse = line.Cell("仓库");
    const std::string area = line.Cell("库区");
    const std::string shelf = line.Cell("货架");
    const std::string name = line.Cell("货位");
    if (warehouse.empty())
        return TImportVerdict::Refused("仓库不能为空！");
    if (area.empty())
        return TImportVerdict::Refused("库区不能为空！");
    if (shelf.empty())
        return TImportVerdict::Refused("货架不能为空！");
    if (name.empty())
        return TImportVerdict::Refused("货位不能为空！");

    // Only warehouses that are not blocked up count. If two share a name, the lowest id is taken.
    if (!seen.warehouses.count(warehouse))
        seen.warehouses[warehouse] = Scalar("select WareHouseID from G_Cfg_WareHouseList where bBlockUp = 0 and "
                                            "WareHouseName = " + QuotedStr(warehouse) + " order by WareHouseID limit 1");
    const std::string wh = seen.warehouses[warehouse];
    if (wh.empty())
        return TImportVerdict::Refused("仓库[" + warehouse + "]不存在！");
    // The area is keyed by the warehouse id, not its name, so two warehouse names resolving to one
    // id share their area answers.
    const std::string areaKey = wh + "|" + area;
    // The area cell may hold a name or a number. The order by puts a name match first: if "A1" is
    // the number of area 5 and the name of area 8, area 8 is taken.
    if (!seen.areas.count(areaKey))
        seen.areas[areaKey] = Scalar("select WAreaID from G_Cfg_WareHouseArea where WareHouseID = " + wh +
                                     " and (WAreaName = " + QuotedStr(area) + " or WAreaNO = " + QuotedStr(area) +
                                     ") order by WAreaName = " + QuotedStr(area) + " desc limit 1");
    const std::string areaId = seen.areas[areaKey];
    if (areaId.empty())
        return TImportVerdict::Refused("库区[" + area + "]不存在！");
    const std::string shelfKey = wh + "|" + shelf;
    // A missing shelf is cached as nullopt and refused again on later lines without a query. Only
    // the first row returned is used.
    if (!seen.shelves.count(shelfKey)) {
        QueryGuard query = OpenSQL("select ShelfID,WAreaID from G_Cfg_ShelfList where WareHouseID = " + wh +
                                   " and ShelfName = " + QuotedStr(shelf));
        Dataset &rows = query.dataset();
        rows.First();
        seen.shelves[shelfKey] = rows.Eof() ? std::nullopt
                                            : std::optional<ShelfPlace>(ShelfPlace{rows.FieldAt(0).AsInteger(),
                                                                                   rows.FieldAt(1).AsInteger()});
    }
    const std::optional<ShelfPlace> place = seen.shelves[shelfKey];
    if (!place)
        return TImportVerdict::Refused("货架[" + shelf + "]不存在！");
    // The area id is text from Scalar, so the shelf's integer area is turned to text to compare,
    // for example 8 against "8".
    if (std::to_string(place->areaId) != areaId)
        return TImportVerdict::Refused("货架[" + shelf + "]不在库区[" + area + "]中！");

    const std::string orderPos = line.Cell("排序");
    const std::string length = line.Cell("长(CM)");
    const std::string width = line.Cell("宽(CM)");
    const std::string height = line.Cell("高(CM)");
    if (!orderPos.empty() && !IsInteger(orderPos))
        return TImportVerdict::Refused("排序必须为整数数字！");
    if (!length.empty() && !IsNumber(length))
        return TImportVerdict::Refused("长度必须为数字！");
    if (!width.empty() && !IsNumber(width))
        return TImportVerdict::Refused("宽度必须为数字！");
    if (!height.empty() && !IsNumber(height))
        return TImportVerdict::Refused("高度必须为数字！");
    const std::optional<bool> multi = MultiGoods(line.Cell("一位多货"));
    if (!multi)
        return TImportVerdict::Refused("一位多货只能填是或否！");

    if (seen.names.count(Lower(name)))
        return TImportVerdict::Refused("货位[" + name + "]在表格中重复！");
    if (Exists("select 1 from G_Cfg_PositionsList where PositionsName = " + QuotedStr(name)))
        return TImportVerdict::Refused("货位名[" + name + "]不能重复！");
    // A name is recorded only once every check has passed, so a refused line does not block a
    // later line of the same name.
    seen.names.insert(Lower(name));

    // The accepted line carries its SQL text. Area and warehouse come from the lookups and the
    // shelf id from the shelf row.
    return TImportVerdict::Accepted(
        "insert into G_Cfg_PositionsList (WAreaID,PositionsName,OrderPos,ShelfID,nLength,nWidth,nHeight,bMultiGoods,"
        "WareHouseID) values (" + areaId + "," + QuotedStr(name) + "," + IntegerText(orderPos) + "," +
        std::to_string(place->shelfId) + "," + NumberText(length) + "," + NumberText(width) + "," + NumberText(height) +
        "," + (*multi ? "1" : "0") + "," + wh + ");");
}

} // namespace

// Headings follow the kind's sample template. A "*" is appended to the four required ones, for
// example "仓库*".
TImportSpec PositionsImportSpec()
{
    TImportSpec spec;
    // The sample's headings; the first four must be in the sheet.
    for (const std::string &heading : ImportKindHeadings(kPositionsImportKind)) {
        const bool required = heading == "仓库" || heading == "库区" || heading == "货架" || heading == "货位";
        spec.headings.push_back(required ? heading + "*" : heading);
    }
    // The lookups live as long as the closure, so this spec and every copy of it share one cache
    // and one set of seen names.
    auto seen = std::make_shared<ImportLookups>();
    spec.check = [seen](const TImportLine &line) { return CheckLine(line, *seen); };
    return spec;
}

} // namespace orva::positions
