#pragma once

#include "data/pagedataparams.h"

#include <optional>
#include <string>
#include <vector>

namespace orva::packagelist {

// The editor's values as typed (numbers still text, so that the checks can name a bad one).
struct PackageMaterial
{
    long long id = 0; // 0 = new
    std::string name;
    std::string goodsNo;  // empty = no goods tied
    std::string specName; // for a goods item with specifications
    std::string weight;
    std::string cost;
    std::string len;
    std::string width;
    std::string height;
    std::string orderPos;
    bool blockUp = false;
};

// The goods item (or combination, bFit 1) a material is; all 0 when none.
struct MaterialGoods
{
    long long goodsId = 0;
    long long specId = 0;
    int bFit = 0;
};

// A refused save: the message and the object name of the control to focus.
struct PackageProblem
{
    std::string message;
    std::string control;
};

// The goods shown after a pick ("该商品无法被定位…" when the id no longer resolves).
struct PickedGoods
{
    std::string goodsNo;
    std::string goodsName;
    std::string unit;
    std::string goodsSpec;
};

inline constexpr const char *kListName = "包装材料";
inline constexpr const char *kView = "V_PackageList";
inline constexpr const char *kTable = "G_Cfg_PackageList";
inline constexpr const char *kListFields =
    "PackageID,PackageName,GoodsName,PackageWeight,PackageCost,SpecName,bBlockUp,nLen,nWidth,nHeight,bFit";
inline constexpr const char *kRowGone = "无效的记录，可能被其他用户删除！";
inline constexpr const char *kGoodsNotFound =
    "该商品无法被定位，可能原因：1该商品被删除，2该商品系统编码存在重复！";
inline constexpr int kMaxNameChars = 20;

// The search modes in the order the list offers them.
enum class SearchMode { ByName = 0, ByGoods = 1, Fuzzy = 2, All = 3 };

// The list's WHERE part: "bBlockUp=0" unless disabled materials are shown, and the keyword's
// condition (a literal "%keyword%" match: LIKE's own characters in the keyword match themselves).
std::string ListCondition(SearchMode mode, const std::string &keyword, bool showBlockUp);
// The paging request of one list page.
TPageDataParams ListParams(const std::string &condition, int pageSize);
long long CountRows(const std::string &condition);

// Checks 1–3 (no database): empty numbers become "0", then name and number checks in order.
std::optional<PackageProblem> CheckInput(PackageMaterial &material);
// Checks 4–5: the name is unused by another material, the goods number (and specification)
// resolve to a goods item or combination, filled into goods.
std::optional<PackageProblem> CheckStored(const PackageMaterial &material, MaterialGoods &goods);
// Every check in order, then the write; returns the material's id. Raises OrvaError with
// kRowGone when an edited material was deleted meanwhile.
long long Save(PackageMaterial material, std::optional<PackageProblem> &problem);
// The material's stored values as the editor shows them; nullopt when the row is gone.
std::optional<PackageMaterial> Load(long long id);
// A new material's order position: the current maximum plus one.
long long NextOrderPos();
// The goods item (or combination) picked in the goods picker, read back by id.
std::optional<PickedGoods> ReadPickedGoods(long long goodsId, bool combination);
// The enabled specification names of a goods number's item.
std::vector<std::string> SpecNames(const std::string &goodsNo);
// Asks the server to delete the material: "1" when deleted, else the reason it was kept.
std::string Delete(long long id);
// The host's cached copy of the material table is read again.
void RefreshCache();

} // namespace orva::packagelist
