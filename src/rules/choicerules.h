#pragma once

#include "rules/ruleitembase.h"

#include <utility>

class QListWidget;

namespace orva {

// A set of choices shown as a check list; the value is the chosen keys joined by ",".
class TChoiceRuleBase : public TRuleItemBase
{
public:
    TChoiceRuleBase(const TRuleDictRow &row, QWidget *parent, std::string emptyMessage);
    void LoadValue(const std::string &value) override;
    std::string Value() const override;
    TRuleResult Check() const override;
    QListWidget *List() const { return m_list; }

protected:
    void AddChoice(const std::string &key, const std::string &caption);

private:
    std::string m_emptyMessage;
    QListWidget *m_list = nullptr;
};

// Database-backed choices where the list is a whole configuration table: "MultiShop",
// "MultiWarehouse", "MultiLogistic" (rows with bBlockUp = 0).
class TQmDBComBoRule final : public TChoiceRuleBase
{
public:
    TQmDBComBoRule(const TRuleDictRow &row, QWidget *parent);
};

// Database-backed choices of a kind: record flags of the trade, goods or customer flag type
// ("MultiTradeFlag", "MultiGoodsFlag", "MultiCustomerFlag"; Reserved2 may name another flag type),
// "MultiProvider", "MultiCustomerClass".
class TMultiQmDBComRule final : public TChoiceRuleBase
{
public:
    TMultiQmDBComRule(const TRuleDictRow &row, QWidget *parent);
};

// Fixed lists: "MultiTradeFrom", "MultiTradeType", "MultiChargeType", "MultiInvoiceKind",
// "MultiSplitOrMerge". Items written "<key>=<caption>" store the key.
class TQmComBoRule final : public TChoiceRuleBase
{
public:
    TQmComBoRule(const TRuleDictRow &row, QWidget *parent);
    static std::vector<std::string> FixedList(const std::string &kind);
};

bool IsDbChoiceKind(const std::string &kind);
bool IsMultiDbChoiceKind(const std::string &kind);
bool IsFixedChoiceKind(const std::string &kind);

} // namespace orva
