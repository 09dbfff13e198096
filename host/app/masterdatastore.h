#pragma once

#include <string>
#include <vector>

namespace orva {
class DataService;
}

namespace orva::host {

// The master data the host owns and the module only reads — shops, warehouses, goods with their
// specifications, combinations with their members — as the shell's editors check and save it.
// Each Check returns the first problem as the message to show ("" when the record may be saved);
// each Save writes the record in one batch (one transaction) and returns its key. New keys come
// from AUTO_INCREMENT / LAST_INSERT_ID(), shops' from CreateIDByName. Texts go through the one
// quoting function.

struct ShopRecord
{
    long long shopId = 0; // 0: a new shop
    std::string name;
    std::string type;     // the platform ("淘宝", "京东", …)
    std::string remark;
    int orderPos = 0;
    bool blockUp = false;
};

struct WarehouseRecord
{
    long long warehouseId = 0; // 0: a new warehouse
    std::string number;
    std::string name;
    std::string remark;
    int orderPos = 0;
    bool blockUp = false;
};

struct SpecRecord
{
    long long specId = 0; // 0: a new specification
    std::string name;
    std::string code;
    std::string barCode;
    bool blockUp = false;
};

struct GoodsRecord
{
    long long goodsId = 0; // 0: new goods
    std::string number;
    std::string name;
    std::string spec;      // the goods item's own specification text (goods without specifications)
    std::string unit;
    std::string barCode;
    long long classId = 0;
    bool blockUp = false;
    // Specifications are never deleted (orders and rules keep their ids): a spec is disabled.
    std::vector<SpecRecord> specs;
};

struct MemberRecord
{
    std::string goodsNumber;
    std::string specName; // "" for goods without specifications
    std::string count;    // as typed
    // Filled by CheckCombination.
    long long goodsId = 0;
    long long specId = 0;
};

struct CombinationRecord
{
    long long fitId = 0; // 0: a new combination
    std::string number;
    std::string name;
    long long classId = 0;
    bool blockUp = false;
    std::vector<MemberRecord> members;
};

std::string CheckShop(DataService &service, const ShopRecord &shop);
long long SaveShop(DataService &service, const ShopRecord &shop);

std::string CheckWarehouse(DataService &service, const WarehouseRecord &warehouse);
long long SaveWarehouse(DataService &service, const WarehouseRecord &warehouse);

std::string CheckGoods(DataService &service, const GoodsRecord &goods);
long long SaveGoods(DataService &service, const GoodsRecord &goods);

// Also resolves each member's goods and specification ids.
std::string CheckCombination(DataService &service, CombinationRecord &combination);
long long SaveCombination(DataService &service, const CombinationRecord &combination);

// Reading a record back for editing (raises OrvaError when it is gone).
ShopRecord LoadShop(DataService &service, long long shopId);
WarehouseRecord LoadWarehouse(DataService &service, long long warehouseId);
GoodsRecord LoadGoods(DataService &service, long long goodsId);
CombinationRecord LoadCombination(DataService &service, long long fitId);

} // namespace orva::host
