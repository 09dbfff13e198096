#pragma once

#include "data/pagedataparams.h"
#include "goods/bomeditstore.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orva::bom {

inline constexpr const char *kListName = "BOM表";
inline constexpr const char *kMaterialGrid = "BOM输入原材料";
inline constexpr const char *kProductGrid = "BOM输出产品";
inline constexpr const char *kListView = "V_BomList";

// The search kinds in the order the list offers them.
enum class SearchKind
{
    ById = 0,
    ByItem,
    BySummary,
    ByProductNo,
    ByProductName,
    ByMaterialNo,
    ByMaterialName,
    Fuzzy,
    All
};
const std::vector<std::string> &SearchKindNames();

// Which output products the "产品类别" tree keeps: all, unclassified, or the classes given (a
// class and every class below it).
struct ClassChoice
{
    enum class Kind { All, Unclassified, Classes } kind = Kind::All;
    std::vector<std::string> classCodes; // NewClassID of the chosen class and its descendants
};

struct ListFilter
{
    SearchKind kind = SearchKind::All;
    std::string keyword;
    bool showBlockUp = false;
    ClassChoice classes;
    std::vector<std::string> operators; // "登记人" checked; empty: anyone
    std::string regFrom;                // "yyyy-mm-dd[ hh:nn:ss]"; empty: no range
    std::string regTo;
};

// The search's clause (" and …"); a problem ("请输入有效的关键词！", "请输入有效的数字编号查询！")
// when the keyword does not fit the kind.
std::string SearchClause(SearchKind kind, const std::string &keyword, std::string *problem);
// The whole WHERE part after "1=1" for the list.
std::string ListCondition(const ListFilter &filter);
TPageDataParams ListParams(const std::string &condition, int pageSize);
long long CountRows(const std::string &condition);

// One goods class of the "产品类别" tree.
struct GoodsClass
{
    std::string code;       // NewClassID
    std::string parentCode; // newFatherID ("" at the top)
    std::string name;
};
std::vector<GoodsClass> GoodsClasses();
// The code and the codes of every class below it.
std::vector<std::string> ClassWithDescendants(const std::vector<GoodsClass> &classes, const std::string &code);

// "计算可生产量" for the items given, in one query: per item the smallest whole number of items the
// stock of each material allows (stock in warehouses of type below 2); a material with quantity 0
// makes it 0; materials without a specification row (SpecID 0) count like the others. Items
// without materials are absent.
std::map<long long, long long> ProducibleCounts(const std::vector<long long> &bomIds);
// The same figure for one item by the one-query-per-item way (kept for comparison).
std::optional<long long> ProducibleCountOf(long long bomId);

// Deletes the item with every row it owns and writes the key log, in one batch.
void DeleteItem(long long bomId);
// Deletes a material or product line with its log row, in one batch.
void DeleteMaterial(long long recId);
void DeleteProduct(long long recId);

// Batch change over checked items. Adding: refused (message) when one of them is custom.
// Returns "" when done.
std::string BatchAddMaterial(const std::vector<long long> &bomIds, const Line &line,
                             std::optional<Problem> &problem);
std::string BatchAddProduct(const std::vector<long long> &bomIds, const Line &line, std::optional<Problem> &problem);
// "确定删除所选BOM中编号为<no>，规格为<spec>的<输入原材料|输出产品>吗？"
std::string BatchDeleteQuestion(bool material, const std::string &goodsNo, const std::string &specName);
// Deletes the goods item and specification from every item given (one log row per item).
// Returns the problem text ("货品不存在！") or "".
std::string BatchDelete(bool material, const std::vector<long long> &bomIds, const std::string &goodsNo,
                        const std::string &specName);

// The rows of "BOM(包含明细)": each listed item with each of its materials and products.
std::string DetailExportSql(const std::vector<long long> &bomIds);

// Adds material (or product) lines read from a sheet ("货品编号", "规格", "数量", "单位", "备注")
// to one item, checking every line as the editor does; returns the problems per Excel row, and
// writes the accepted lines with their logs in one batch.
struct SheetLine
{
    int excelRow = 0;
    Line line;
};
std::vector<std::string> ImportLines(long long bomId, bool material, const std::vector<SheetLine> &lines,
                                     int *written);

} // namespace orva::bom
