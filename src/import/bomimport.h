#pragma once

#include <map>
#include <string>
#include <vector>

namespace orva {

class Dataset;

// The bill-of-materials workbook import: four sheets whose lines refer to each other by item name.
//
//   BOM项目   项目名称*, 摘要, 其它成本, 加工方式 ("领料加工" or "加工商包料"), 定制项目 ("是"/"否"),
//             停用 ("是"/"否"), 排序 (positive whole number, 1 when empty), 报价公式
//   输出产品  项目名称*, 货品编号*, 规格, 单位, 数量*, 成本系数 (1 when empty), 备注
//   输入材料  项目名称*, 货品编号*, 规格, 单位, 数量, 动态数量公式, 备注  (a formula makes the
//             quantity dynamic; without one the quantity is required)
//   定制参数  项目名称*, 字段名*, 输入类型 ("输入项", "选择项", "时间", "原材料", "用户名", "图片"),
//             输入格式 ("文本"/"数值"), 是否必填 ("是"/"否"), 备选项 (choices separated by "|" or lines)
//
// Goods are named by number and, for goods with specifications, by specification name; the unit
// defaults to the goods item's own. Every line is checked; a bill is written only when its item
// line and all its detail lines pass. Update mode -1: an item name that exists already is an error
// line; 0: such items are skipped and reported; 1: they are replaced, details and all.
class TBomImport
{
public:
    static const char *const kItemHeadings[];
    static const char *const kProductHeadings[];
    static const char *const kMaterialHeadings[];
    static const char *const kParameterHeadings[];

    explicit TBomImport(int updateMode) : m_updateMode(updateMode) {}

    // Writes the sample workbook: the four sheets with their headings and one example bill.
    static void WriteSample(const std::string &path);

    // Checks every line of the sheets (parameters may be null). Raises OrvaError
    // "excel中缺少[<heading>]列！" when a sheet lacks a required column.
    void Check(const Dataset &items, const Dataset &products, const Dataset &materials, const Dataset *parameters);
    // "excel中第[n]行…" for every refused line and every skipped item, in sheet order.
    const std::vector<std::string> &Problems() const { return m_problems; }
    int AcceptedBills() const;
    // Writes the accepted bills with their log rows in one batch and returns the report
    // ("导入成功<n>条。" and the problem lines).
    std::string Write();
    std::string Report() const;

private:
    struct Detail
    {
        int row = 0;
        long long goodsId = 0;
        long long specId = 0;
        std::string goodsNo;
        std::string specName;
        std::string unit;
        double count = 0;
        double costRate = 1;
        std::string expr;
        std::string remark;
    };
    struct Parameter
    {
        std::string name;
        int type = 0;
        int format = 0;
        bool required = false;
        std::string memo;
    };
    struct Bill
    {
        int row = 0;
        std::string name;
        std::string summary;
        double otherCost = 0;
        int processType = 0;
        bool custom = false;
        bool blockUp = false;
        long long orderPos = 1;
        std::string priceExpr;
        long long existingId = 0;
        bool refused = false;
        bool skipped = false;
        std::vector<Detail> products;
        std::vector<Detail> materials;
        std::vector<Parameter> parameters;
    };

    void Refuse(int row, const std::string &sheet, const std::string &problem);
    Bill *BillOf(int row, const std::string &sheet, const std::string &name);
    bool ResolveGoods(int row, const std::string &sheet, const std::string &goodsNo, const std::string &specName,
                      Detail &detail);
    void LoadGoods();

    int m_updateMode;
    std::vector<Bill> m_bills;
    std::map<std::string, std::size_t> m_billByName;
    std::vector<std::pair<int, std::string>> m_problemRows;
    std::vector<std::string> m_problems;
    struct Goods
    {
        long long id = 0;
        bool multiSpec = false;
        std::string unit;
    };
    std::map<std::string, Goods> m_goods;                       // by normalised number
    std::map<std::pair<long long, std::string>, long long> m_specs; // (goods, normalised spec) → SpecID
    int m_written = 0;
};

} // namespace orva
