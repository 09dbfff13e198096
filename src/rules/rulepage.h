#pragma once

#include "rules/ruleitembase.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QButtonGroup;
class QVBoxLayout;

namespace orva {

// Creates the rule item of the row's kind (Reserved1); raises OrvaError for an unknown kind.
std::unique_ptr<TRuleItemBase> CreateRuleItem(const TRuleDictRow &row, QWidget *parent);

// Settings: every item edits its own system rule. OnePlan: the rows are alternative plans of one
// named rule (G_Cfg_SysRule); a radio button in front of each chooses the plan, only its value
// counts and the caller writes it (nothing is read from or written to G_Cfg_Sys).
enum class TRulePageMode { Settings, OnePlan };

// A rule page built from the dictionary: one item per G_Cfg_Dict row of the page's DictType with
// a key, in OrderPos order, each showing its stored value. An item that fails to load shows
// "加载控件：<caption> 出错，<error>" in its place and the page goes on. Saving checks every item
// in page order and then the split-strategy values, stopping at the first problem with an
// information notice; then each changed value is written.
class TRulePage final : public QWidget
{
    Q_OBJECT
public:
    // flagColumn: an optional G_Cfg_Dict column that must be 1 for a row to show.
    TRulePage(const std::string &dictType, QWidget *parent = nullptr, const std::string &flagColumn = std::string(),
              int saveKind = 0, TRulePageMode mode = TRulePageMode::Settings);
    ~TRulePage() override;

    TRulePageMode Mode() const { return m_mode; }

    // ---- OnePlan mode ----
    // The chosen plan's key ("" when none).
    std::string ChosenPlan() const;
    // Chooses a plan and shows the value stored for it (goods groups are read for ownerId).
    // False when the page has no such plan.
    bool ShowPlan(const std::string &key, const std::string &value, long long ownerId);
    // The chosen plan's checks: its item's own, an empty value (caption + "的值不能为空！"), then
    // the split-strategy values. "" when none is chosen (the caller asks for a choice first).
    TRuleResult CheckPlan() const;
    // The value written for the chosen plan (goods groups: their number).
    std::string PlanValue() const;
    // The chosen plan as shown in lists: caption + "：" + its input.
    std::string PlanText() const;
    // The plan's hint (the dictionary row's Remark); "" for an unknown key.
    std::string PlanHint(const std::string &key) const;
    // Statements that store what the chosen plan keeps beside its value (goods groups) for the
    // owning rule billIdExpr; "" when there is nothing.
    std::string PlanDetailSql(const std::string &billIdExpr) const;

    const std::vector<std::unique_ptr<TRuleItemBase>> &Items() const { return m_items; }
    TRuleItemBase *Item(const std::string &key) const;
    const std::vector<std::string> &LoadErrors() const { return m_loadErrors; }

    // The checks in order; the first problem as (message, control) or an empty message.
    TRuleResult CheckAll() const;
    // Checks and saves; false when a check stopped it (its notice shown) or saving failed.
    bool SaveRules();

public slots:
    void btnSaveClick();

signals:
    void PlanChanged(const QString &key);

private:
    void Build();

    std::string m_dictType;
    std::string m_flagColumn;
    int m_saveKind;
    TRulePageMode m_mode;
    QButtonGroup *m_plans = nullptr;
    QVBoxLayout *m_itemsLayout = nullptr;
    std::vector<std::unique_ptr<TRuleItemBase>> m_items;
    std::vector<std::string> m_loadErrors;
};

} // namespace orva
