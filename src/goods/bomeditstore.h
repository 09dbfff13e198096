#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orva::bom {

inline constexpr const char *kTable = "G_Cfg_BOMList";
inline constexpr int kMaxParameters = 20;
inline constexpr int kMaxChoices = 20;
inline constexpr int kMaxChoiceChars = 20;
inline constexpr const char *kRowGone = "无效的记录，可能被其他用户删除！";
inline constexpr const char *kItemGone = "定位失败，操作被取消！";

// A refused save: the message and the object name of the control to focus.
struct Problem
{
    std::string message;
    std::string control;
};

// "领料加工" (0) or "加工商包料" (1).
std::string ProcessTypeName(int processType);

// The item form's values as typed.
struct Item
{
    long long id = 0; // 0 = new
    std::string name;
    std::string summary;
    std::string otherCost;
    std::string orderPos;
    bool blockUp = false;
    bool custom = false;
    int processType = 0;
    std::string priceExpr; // read only; changed by the formula form
};

std::optional<Item> LoadItem(long long id);
// The checks in order; a database check (name, products of a custom item) after the typed ones.
std::optional<Problem> CheckItem(const Item &item);
// The log rows of a change, one per changed value, in the form's order.
std::vector<std::string> ItemChangeLogs(const Item &before, const Item &after);
// Checks and writes the item with its log rows in one batch; returns its id (0 when refused).
// copyFrom > 0 copies that item's materials, products, parameters and formula into a new item in
// the same batch ("复制并新建"). Raises kItemGone when an edited item vanished meanwhile.
long long SaveItem(const Item &item, std::optional<Problem> &problem, long long copyFrom = 0);

// The goods a material or product names: number and specification resolved to ids.
struct GoodsRef
{
    long long goodsId = 0;
    long long specId = 0;
    std::string goodsNo;
    std::string goodsName;
    std::string specName;
    std::string unit;
    bool multiSpec = false;
};
// The goods item by number ("select GoodsNO,GoodsName,GoodsSpec,… where GoodsNo=<no>"); nullopt
// when there is none. The specification is resolved when given (SpecID 0 for a spec-less item).
std::optional<GoodsRef> FindGoods(const std::string &goodsNo);
std::optional<GoodsRef> FindGoods(long long goodsId);
// The enabled specification names of the goods item, and its units (its own first).
std::vector<std::string> SpecNames(long long goodsId);
std::vector<std::string> UnitNames(long long goodsId);

// A material ("输入原材料") or product ("输出产品") line as typed.
struct Line
{
    long long recId = 0; // 0 = new
    long long bomId = 0;
    std::string goodsNo;
    std::string goodsName;
    std::string specName;
    std::string unit;
    std::string count;
    std::string remark;
    // materials
    bool expr = false; // "动态数量值"
    std::string countExpr;
    // products
    std::string costRate;
};

std::optional<Line> LoadMaterial(long long recId);
std::optional<Line> LoadProduct(long long recId);
// The goods checks both forms start with: number, name, then the goods item and specification.
std::optional<Problem> CheckGoods(const Line &line, GoodsRef &goods);
// The checks of the material form in order, resolving the goods; nullopt when it passes.
std::optional<Problem> CheckMaterial(const Line &line, GoodsRef &goods);
std::optional<Problem> CheckProduct(const Line &line, GoodsRef &goods);
// "<no>(<spec>),单位：<unit>,数量(固定)：<n>" / ",数量(动态)：<formula>" / ",数量：<n>".
std::string DescribeMaterial(const Line &line);
std::string DescribeProduct(const Line &line);
// The values part "(BOMID,GoodsID,SpecID,Unit,GoodsCount,Remark,GoodsCountExpr,bExpr)" of an insert.
std::string MaterialValues(long long bomId, const GoodsRef &goods, const Line &line);
std::string ProductValues(long long bomId, const GoodsRef &goods, const Line &line);
// A log row of the item for the operator in session, as one statement.
std::string LogSql(long long bomId, const std::string &detail);
// Check, then write the line with its log row in one batch; returns its RecID (0 when refused).
// Raises kRowGone when an edited line vanished meanwhile.
long long SaveMaterial(const Line &line, std::optional<Problem> &problem);
long long SaveProduct(const Line &line, std::optional<Problem> &problem);

// A custom parameter ("定制参数") as typed.
struct Parameter
{
    long long fieldId = 0; // 0 = new
    long long bomId = 0;
    std::string name;
    int fieldType = 0;   // 0 输入项, 1 选择项, 2 时间, 3 原材料, 4 用户名, 5 图片
    int fieldFormat = 0; // 0 文本, 1 数值
    bool required = false; // AllowNull 0
    std::string memoList;  // the choices, one per line
};

const std::vector<std::string> &FieldTypeNames();
const std::vector<std::string> &FieldFormatNames();
std::optional<Parameter> LoadParameter(long long fieldId);
long long ParameterCount(long long bomId);
std::optional<Problem> CheckParameter(const Parameter &parameter);
long long SaveParameter(const Parameter &parameter, std::optional<Problem> &problem);
void DeleteParameter(long long fieldId);

// The names of the item's numeric parameters (what its formulas may refer to).
std::vector<std::string> NumericParameters(long long bomId);
// Stores the price formula with the log row "公式：修改公式原公式为<old>,现公式为<new>".
void SavePriceFormula(long long bomId, const std::string &formula);

} // namespace orva::bom
