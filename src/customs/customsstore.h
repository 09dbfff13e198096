#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orva::customs {

// One company-wide customs setting: its key and the label of its edit.
struct CustomsKey
{
    const char *key;
    const char *label;
};
// The settings in the order the window shows and saves them.
const std::vector<CustomsKey> &CustomsKeys();

// Reads every setting, creating the missing keys empty first (one batch); values in key order.
std::vector<std::string> ReadSettings();
// Writes every setting in key order, as one batch.
void SaveSettings(const std::vector<std::string> &values);

// One goods specification's customs data; the goods fields are for display.
struct CustomsGoods
{
    long long goodsId = 0;
    long long specId = 0; // 0 for a goods item without specifications
    std::string goodsNo;
    std::string goodsName;
    std::string specName;
    // CustomItemNo, H2010ItemNo, CustomCoin, CheckItemNo, PackageType, CheckCoin, UnitNo,
    // OriginCountry, in the order of ExtFields().
    std::vector<std::string> values;
};

// A customs data field: its column and the label of its edit.
struct ExtField
{
    const char *field;
    const char *label;
};
const std::vector<ExtField> &ExtFields();

// The customs goods of a goods class and all its sub-classes (prefix of newClassID).
std::string GoodsListSql(const std::string &newClassId);
// The goods specifications whose barcode or number holds the text, at most 30.
std::string GoodsSearchSql(const std::string &text);
// The stored customs data of a goods specification; nullopt when it has none.
std::optional<CustomsGoods> LoadGoods(long long goodsId, long long specId);
// True when another goods specification holds the H2010 item number.
bool H2010Taken(const std::string &h2010, long long goodsId, long long specId);
// Replaces the specification's customs row in one batch: a failing insert keeps the old row.
void SaveGoods(const CustomsGoods &goods);

} // namespace orva::customs
