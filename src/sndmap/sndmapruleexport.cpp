// The exception rules as rows of the exception sheet (the layout of the exception import).
#include "sndmap/sndmaparearule.h"

#include "import/importheadings.h"

#include <map>
#include <string>
#include <vector>

namespace orva {

namespace {

// The import kind whose headings set the sheet's columns and their order; ImportAreaRules requires
// the same headings.
constexpr int kExceptionImportKind = 42;

// Trims spaces only, not tabs or other whitespace; a text made only of spaces gives "".
std::string Trimmed(const std::string &text)
{
    const auto begin = text.find_first_not_of(' ');
    if (begin == std::string::npos)
        return std::string();
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

std::string Replace(std::string text, char from, char to)
{
    for (char &c : text)
        if (c == from)
            c = to;
    return text;
}

} // namespace

const std::vector<std::string> &AreaRuleSheetHeadings()
{
    return ImportKindHeadings(kExceptionImportKind);
}

// Each rule fills a map keyed by heading text, and the row is then read out in heading order. A
// heading that no case fills reads as an empty cell, because operator[] inserts an empty string.
std::vector<std::vector<std::string>> AreaRuleSheetRows(const std::vector<SndMapAreaRuleRow> &rules)
{
    const std::vector<std::string> &headings = AreaRuleSheetHeadings();
    std::vector<std::vector<std::string>> rows;
    for (const SndMapAreaRuleRow &r : rules) {
        std::map<std::string, std::string> cells;
        cells["所属省份"] = r.provinceName;
        cells["所属城市"] = r.cityName;
        cells["所属区县"] = r.areaName;
        const auto &types = AreaRuleTypeNames();
        // A type with no name in the list is written as its number, for example 25 becomes "25".
        cells["例外类型"] = r.ruleType >= 0 && r.ruleType < static_cast<int>(types.size())
                                ? types[static_cast<std::size_t>(r.ruleType)]
                                : std::to_string(r.ruleType);
        switch (r.ruleType) {
        case 0: cells["地址包含"] = r.adr; break;
        case 1:
            // Keeps the first ten characters, which is the date part of a yyyy-mm-dd hh:mm:ss
            // value.
            cells["开始日期"] = r.dateStart.substr(0, 10);
            cells["结束日期"] = r.dateEnd.substr(0, 10);
            break;
        case 2: cells["货物超重"] = ShortDecimal(r.weight); break;
        case 3: {
            const auto &names = AreaRuleGoodsAttributes();
            // An out-of-range goods type leaves the cell empty.
            if (r.goodsType >= 0 && r.goodsType < static_cast<int>(names.size()))
                cells["货品属性"] = names[static_cast<std::size_t>(r.goodsType)];
            break;
        }
        case 4: cells["所属店铺"] = r.shopName; break;
        case 5: cells["所属仓库"] = r.warehouseName; break;
        case 6: cells["货品标记"] = r.flagNames; break;
        // Sign and amount share one cell: the sign is trimmed of spaces, then the amount text is
        // appended. This is the form that SignAndNumber splits on import.
        case 7: cells["交易金额"] = Trimmed(r.operationSign) + ShortDecimal(r.allTotal); break;
        case 8:
            cells["起始货重"] = ShortDecimal(r.weight);
            cells["结束货重"] = ShortDecimal(r.weight2);
            break;
        case 9: cells["规格标记"] = r.flagNames; break;
        case 10:
            // Only texts of at least 19 characters are cut to the time part (characters 11 to 18,
            // hh:mm:ss); shorter texts are written whole.
            cells["开始时间"] = r.dateStart.size() >= 19 ? r.dateStart.substr(11, 8) : r.dateStart;
            cells["结束时间"] = r.dateEnd.size() >= 19 ? r.dateEnd.substr(11, 8) : r.dateEnd;
            break;
        case 11: cells["会员等级"] = r.gradeName; break;
        case 12:
            cells["体积下限"] = ShortDecimal(r.vol);
            cells["体积上限"] = ShortDecimal(r.vol2);
            break;
        case 13: cells["店铺类别"] = r.shopType; break;
        case 14: cells["三边之和超过"] = ShortDecimal(r.param1); break;
        case 15: cells["所属渠道"] = r.platBusType; break;
        case 16: cells["货品分类"] = r.classNames; break;
        case 17: cells["货品品牌"] = r.brand; break;
        case 18: cells["货品总数（排除赠品）"] = Trimmed(r.operationSign) + r.tradeGoodsCount; break;
        case 19:
            // Goods ids are stored separated by commas and written separated by semicolons.
            cells["平台商品ID"] = Replace(r.goodsIds, ',', ';');
            cells["平台规格ID"] = r.skuIds;
            break;
        default: break;
        }
        cells["改用物流"] = r.logisticName;
        cells["投递区域"] = r.logisticArea;
        cells["备注"] = r.remark;
        cells["优先级"] = std::to_string(r.pri);
        cells["启用组合条件"] = r.bGroup ? "是" : "否";
        std::vector<std::string> row;
        for (const std::string &heading : headings)
            row.push_back(cells[heading]);
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace orva
