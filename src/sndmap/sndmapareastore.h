#pragma once

#include "sndmap/sndmapnode.h"

#include <string>
#include <vector>

namespace orva {

// What the node panel shows and saves.
struct SndMapNodeSettings
{
    std::string remark;
    std::string defaultLogistic;
    std::string logisticArea; // districts only
};

// The area tree of the shipping map: reading, first-use initialisation, node edits, default
// companies, deletion and clearing. Every write is one batch together with its log rows, so a
// failing statement leaves tree, rules and log as they were.
class SndMapAreaStore
{
public:
    static constexpr long long kDefaultTemplate = 1000;
    // Kinds of g_cfg_logisticrule_log rows (btype): 1 area nodes, 2 default companies,
    // 3 exception rules, 4 template exports and imports; 5 / 6 are the send rules.
    static constexpr int kLogNode = 1;
    static constexpr int kLogDefault = 2;
    static constexpr int kLogRule = 3;
    static constexpr int kLogTemplate = 4;

    // How far the default template's tree is: empty (first use), provinces only (filled by the
    // freight fee screen's province check) or complete.
    enum class TreeState { Empty, ProvincesOnly, Complete };
    static TreeState DefaultTreeState();

    // Full initialisation from the local store's national address tree: every tree, every
    // exception rule with its multi-options and every template but the default one go; the
    // default template is reset to all warehouses and shops ("-1") and gets the national tree; the
    // area log rows give way to one "初始化地区资料" row. One batch.
    static void Initialise(const std::string &operatorName);
    static std::string InitialiseSql(const std::string &operatorName);
    // Completes a default tree that holds provinces only: adds the missing provinces, cities and
    // districts and keeps every row and rule already there. One batch.
    static void Complete(const std::string &operatorName);

    static std::vector<SndMapNode> Provinces(long long templateId);
    static std::vector<SndMapNode> Children(const SndMapNode &parent);
    static SndMapNodeSettings Settings(const SndMapNode &node);
    // The node's name, alias and remark ("" when gone).
    static bool Read(const SndMapNode &node, std::string &name, std::string &alias, std::string &remark);
    // The names from the province down to the node, joined by ">>".
    static std::string Path(const SndMapNode &node);

    // Whether a sibling of the node (same level, same parent, same template) other than the node
    // itself bears the name.
    static bool NameTaken(const SndMapNode &node, const std::string &name);
    // Adds a node under its parent (node.parentId; provinces have none). The id is taken inside the
    // batch under a locking read of the level's ids in the template, so two operators adding at
    // once never share one. Returns the new id.
    static long long Add(SndMapNode node, const std::string &name, const std::string &alias, const std::string &remark,
                         const std::string &operatorName);
    static void Edit(const SndMapNode &node, const std::string &name, const std::string &alias,
                     const std::string &remark, const std::string &operatorName);

    // Sets the company (and, on districts, the delivery area) of every node, with one log row per
    // node, and the remark of the current node when given.
    static void SetDefaultLogistic(const std::vector<SndMapNode> &nodes, const std::string &company,
                                   const std::string &logisticArea, const std::string &operatorName);
    static void SetRemark(const SndMapNode &node, const std::string &remark, const std::string &operatorName);

    // Deletes the node with everything below it and the exception rules (and their multi-options)
    // of all of them. One batch.
    static void Delete(const SndMapNode &node, const std::string &operatorName);
    static std::string DeleteSql(const SndMapNode &node, const std::string &operatorName);
    // "清空下级设置": clears aliases, remarks and companies of the nodes below and deletes their
    // exception rules (with their multi-options); the node itself keeps its settings.
    static void ClearBelow(const SndMapNode &node, const std::string &operatorName);

    // The condition selecting the exception rules of a node and (when withBelow) of its descendants,
    // over the rule table aliased "r".
    static std::string RuleScope(const SndMapNode &node, bool withSelf, bool withBelow);
    // Statements deleting the rules in scope and their type-19 multi-options.
    static std::string DeleteRulesSql(const std::string &scope);

    static std::string LogSql(long long id, int kind, const std::string &detail, const std::string &operatorName,
                              long long templateId);
};

} // namespace orva
