#pragma once

#include "filters/filteritembase.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace orva {

// "树列表": nodes of up to three levels ("level0" … "level2", each with "tablename", "sqlparentid",
// "sqlid", "sqlname") checked in a tree. Each checked node puts its key in "@P1" and its level in
// "[level]"; the nodes' conditions are joined by " or ".
class TMultTreeFilter final : public TFilterItemBase
{
public:
    using TFilterItemBase::TFilterItemBase;

    std::string Condition() override;
    TFilterState ReadState() const override;
    void ApplyState(const TFilterState &state) override;
    void Reset() override;

    QTreeWidget *Tree() const { return m_tree; }

protected:
    void BuildControls(QWidget *row, QHBoxLayout *layout) override;

private:
    void LoadLevel(int level);
    std::vector<QTreeWidgetItem *> AllNodes() const;

    QTreeWidget *m_tree = nullptr;
};

// The statement of a tree level's rows (level 0 without a parent).
std::string TreeLevelSql(int level, const std::string &parentId, const std::string &id, const std::string &name,
                         const std::string &table);

} // namespace orva
