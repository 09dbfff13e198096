#pragma once

#include "rules/ruleitembase.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QVBoxLayout;

namespace orva {

// Creates the rule item of the row's kind (Reserved1); raises OrvaError for an unknown kind.
std::unique_ptr<TRuleItemBase> CreateRuleItem(const TRuleDictRow &row, QWidget *parent);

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
              int saveKind = 0);
    ~TRulePage() override;

    const std::vector<std::unique_ptr<TRuleItemBase>> &Items() const { return m_items; }
    TRuleItemBase *Item(const std::string &key) const;
    const std::vector<std::string> &LoadErrors() const { return m_loadErrors; }

    // The checks in order; the first problem as (message, control) or an empty message.
    TRuleResult CheckAll() const;
    // Checks and saves; false when a check stopped it (its notice shown) or saving failed.
    bool SaveRules();

public slots:
    void btnSaveClick();

private:
    void Build();

    std::string m_dictType;
    std::string m_flagColumn;
    int m_saveKind;
    QVBoxLayout *m_itemsLayout = nullptr;
    std::vector<std::unique_ptr<TRuleItemBase>> m_items;
    std::vector<std::string> m_loadErrors;
};

} // namespace orva
