#pragma once

#include "rules/ruleitembase.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace orva {

// "WithCount": a comparison ("=", ">=", "<=") and a number, written "<comparison>,<number>".
class TWithCountRule final : public TRuleItemBase
{
public:
    TWithCountRule(const TRuleDictRow &row, QWidget *parent);
    void LoadValue(const std::string &value) override;
    std::string Value() const override;
    TRuleResult Check() const override;

private:
    QComboBox *m_compare = nullptr;
    QLineEdit *m_number = nullptr;
};

// A range of two numbers written "<min>,<max>".
class TRangeRuleBase : public TRuleItemBase
{
public:
    TRangeRuleBase(const TRuleDictRow &row, QWidget *parent, bool percent);
    void LoadValue(const std::string &value) override;
    std::string Value() const override;
    TRuleResult Check() const override;

private:
    QLineEdit *m_min = nullptr;
    QLineEdit *m_max = nullptr;
};

// "MultiTotalReceivable": an amount range.
class TReceivableTotal final : public TRangeRuleBase
{
public:
    TReceivableTotal(const TRuleDictRow &row, QWidget *parent) : TRangeRuleBase(row, parent, false) {}
};

// "MultiProfitReceivable", "MultiProfitReceivablePercent": a profit or profit-rate ("%") range.
class TProfitReceivablePercent final : public TRangeRuleBase
{
public:
    TProfitReceivablePercent(const TRuleDictRow &row, QWidget *parent)
        : TRangeRuleBase(row, parent, row.kind == "MultiProfitReceivablePercent")
    {
    }
};

// "WithCheck": a switch, "1" or "0".
class TWithCheckRule final : public TRuleItemBase
{
public:
    TWithCheckRule(const TRuleDictRow &row, QWidget *parent);
    void LoadValue(const std::string &value) override;
    std::string Value() const override;

private:
    QCheckBox *m_check = nullptr;
};

// "MultiPlatGoodsType": platform goods categories separated by ",".
class TPlatGoodsTypeRule final : public TRuleItemBase
{
public:
    TPlatGoodsTypeRule(const TRuleDictRow &row, QWidget *parent);
    void LoadValue(const std::string &value) override;
    std::string Value() const override;
    TRuleResult Check() const override;

private:
    QLineEdit *m_edit = nullptr;
};

// "Normal": a text; Reserved2 "number" requires a number, "required" a value. A full-width "；"
// is stored as ";".
class TNormalRule final : public TRuleItemBase
{
public:
    TNormalRule(const TRuleDictRow &row, QWidget *parent);
    void LoadValue(const std::string &value) override;
    std::string Value() const override;
    TRuleResult Check() const override;

private:
    QLineEdit *m_edit = nullptr;
};

} // namespace orva
