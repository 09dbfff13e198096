#pragma once

#include "rules/goodsselection.h"
#include "rules/ruleitembase.h"

#include <QObject>

#include <cstdint>

class QPushButton;
class QTableWidget;

namespace orva {

// Goods groups with a count and a priority ("批量拆分"): one named rule row in G_Cfg_SysRule
// (RuleType 'SplitTrade', RuleKey = the item's key) and one G_Cfg_SysRuleExtDetail row per group
// ('SplitTradeByGoodsPerCountGroup', the group's goods as the value, its priority), written in
// one batch. "GoodsCountBatch" makes one group per goods picked; "GoodsCountBatchMulti" one group
// of all goods picked together. Reserved3 limits the goods of a pick (default 50), Reserved5 the
// groups ("最多支持" n "行"), Reserved4 the minimum number of groups.
// The goods of the groups are staged in the client's working list client_globalbillidlist at the
// start of the same batch and removed at its end (see SaveSql).
class TGoodsCountBatchRuleBase : public QObject, public TRuleItemBase
{
    Q_OBJECT
public:
    TGoodsCountBatchRuleBase(const TRuleDictRow &row, QWidget *parent, bool multi);
    void LoadValue(const std::string &value) override;
    std::string Value() const override; // "<pri>:<group>|…" for comparing
    TRuleResult Check() const override;
    void Load() override;
    void Save(int kind) override;

    long long RuleRecID() const { return m_ruleId; }
    // The batch Save runs (for the given rule id, 0 for a new rule row), staging the goods under
    // the given client id.
    std::string SaveSql(long long ruleId, std::int64_t clientId) const;
    QTableWidget *Table() const { return m_table; }

    // Groups owned by another named rule (a split rule's plan): LoadGroups shows the groups of
    // that rule; GroupsSql replaces them, billIdExpr being the owner's id or a variable set
    // earlier in the same batch (e.g. "@RecID"), with the goods staged as in SaveSql.
    void LoadGroups(long long billId);
    std::string GroupsSql(const std::string &billIdExpr, std::int64_t clientId) const;

public slots:
    void btnAddClick();
    void btnDelClick();

private:
    // The detail rows ("([_RecID_],…)") and the staged goods rows of the groups.
    void BuildRows(const std::string &client, std::string &rows, std::string &staged) const;
    void ShowDetails();
    void AddGroup(const std::vector<TRuleGoods> &goods, const std::string &pri);
    long long MaxGoodsPerPick() const;
    long long MaxRows() const;
    long long MinRows() const;

    bool m_multi;
    long long m_ruleId = 0;
    std::vector<TSysRuleExtDetail> m_details;
    QTableWidget *m_table = nullptr;
};

class TGoodsCountBatchRule final : public TGoodsCountBatchRuleBase
{
    Q_OBJECT
public:
    TGoodsCountBatchRule(const TRuleDictRow &row, QWidget *parent) : TGoodsCountBatchRuleBase(row, parent, false) {}
};

class TGoodsCountBatchMultiRule final : public TGoodsCountBatchRuleBase
{
    Q_OBJECT
public:
    TGoodsCountBatchMultiRule(const TRuleDictRow &row, QWidget *parent) : TGoodsCountBatchRuleBase(row, parent, true) {}
};

} // namespace orva
