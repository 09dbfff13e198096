#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orva {

// A matching template of the shipping map.
struct SndMapTemplate
{
    long long id = 0;            // 0 for a new template
    std::string name;
    std::string warehouseIds;    // "-1" = all; ids separated by ","; 0 = orders without a warehouse
    std::string shopIds;         // "-1" = all
    std::string remark;
    long long orderPos = 0;
    std::string warehouseNames;  // "全部" for "-1"
    std::string shopNames;
};

// Which control a refused save concerns.
enum class SndMapTemplateField { Name, Warehouses, Shops, Remark };

struct SndMapTemplateProblem
{
    std::string message;
    SndMapTemplateField field;
};

// The matching templates: list, save checks in their order, save through the server function,
// deletion with everything that hangs on the template, and the template log.
class SndMapTemplateStore
{
public:
    static constexpr long long kDefaultTemplate = 1000;
    static constexpr std::size_t kNameChars = 50;
    static constexpr std::size_t kRemarkChars = 200;
    static constexpr std::size_t kIdListChars = 5000;

    static std::vector<SndMapTemplate> List();
    static std::optional<SndMapTemplate> Find(long long id);
    static long long NextOrderPos();

    // The first problem of a save, in the order the operator meets them; nullopt when it may go.
    // An empty shop list means all shops ("-1").
    static std::optional<SndMapTemplateProblem> Check(const SndMapTemplate &t);
    // The call text of the save ("Func(UpdateSndMapRuleTemplate,…)").
    static std::string SaveCall(const SndMapTemplate &t, const std::string &operatorName);
    // Saves through the server function and returns the template's id.
    static long long Save(const SndMapTemplate &t, const std::string &operatorName);

    // Deletes the template with its tree, exception rules and their multi-options, its warehouse
    // and shop rows, and writes the key log and the template log. One batch.
    static void Delete(const SndMapTemplate &t, const std::string &operatorName);
    static std::string DeleteSql(const SndMapTemplate &t, const std::string &operatorName);
};

} // namespace orva
