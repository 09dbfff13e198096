/*
 * Builds a checkable tree of up to three levels from a statement per level, turns each checked
 * node into a copy of the template joined by " or ", and saves the checked nodes as "level:key"
 * strings. Each node keeps its key and level in item data roles. LoadLevel, Condition, ReadState
 * and ApplyState all read these roles through AllNodes.
 */
#include "filters/multtreefilter.h"

#include "filters/filtertemplate.h"

#include "data/dataroutines.h"
#include "orva/dataset.h"

#include <QHBoxLayout>
#include <QTreeWidget>

#include <map>
#include <set>

namespace orva {

namespace {

// Item data roles that hold a node's key and its level (0 to 2).
constexpr int kKeyRole = Qt::UserRole;
constexpr int kLevelRole = Qt::UserRole + 1;

// Replaces each "%s" in order with the next value; once the values run out, any later "%s" stays
// as written. Example: "%s from %s" with {"a","b"} gives "a from b".
std::string Format(const std::string &pattern, const std::vector<std::string> &values)
{
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern.compare(i, 2, "%s") == 0 && next < values.size()) {
            out += values[next++];
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

} // namespace

std::string TreeLevelSql(int level, const std::string &parentId, const std::string &id, const std::string &name,
                         const std::string &table)
{
    // Level 0 has no parent column, so ParentID is an empty literal.
    if (level == 0)
        return Format("select '' as 'ParentID', %s as 'KeyID',%s as 'Desc' from %s", {id, name, table});
    return Format("select %s as 'ParentID', %s as 'KeyID',%s as 'Desc' from %s", {parentId, id, name, table});
}

void TMultTreeFilter::BuildControls(QWidget *row, QHBoxLayout *layout)
{
    m_tree = new QTreeWidget(row);
    m_tree->setObjectName("tvValues");
    m_tree->setHeaderHidden(true);
    m_tree->setMaximumHeight(140);
    layout->addWidget(m_tree, 1);
    // Levels load in order because each level hangs its rows under the nodes of the level above,
    // which must already exist.
    for (int level = 0; level <= 2; ++level)
        LoadLevel(level);
}

void TMultTreeFilter::LoadLevel(int level)
{
    const std::string key = "level" + std::to_string(level);
    const std::string table = Description().Value(key + "/tablename");
    // A level without a table is skipped; the levels below it then find no parents and add
    // nothing.
    if (table.empty())
        return;
    QueryGuard query = OpenSQL(TreeLevelSql(level, Description().Value(key + "/sqlparentid"),
                                            Description().Value(key + "/sqlid"), Description().Value(key + "/sqlname"),
                                            table));
    std::map<std::string, QTreeWidgetItem *> parents;
    // Parents are indexed by key; emplace keeps the first node when two nodes share a key.
    for (QTreeWidgetItem *node : AllNodes())
        if (node->data(0, kLevelRole).toInt() == level - 1)
            parents.emplace(node->data(0, kKeyRole).toString().toStdString(), node);
    Dataset &rows = query.dataset();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        QTreeWidgetItem *node = nullptr;
        if (level == 0) {
            node = new QTreeWidgetItem(m_tree);
        } else {
            const auto parent = parents.find(rows.FieldByName("ParentID").AsString());
            // Rows whose parent is not in the tree are dropped.
            if (parent == parents.end())
                continue;
            node = new QTreeWidgetItem(parent->second);
        }
        node->setText(0, QString::fromStdString(rows.FieldByName("Desc").AsString()));
        node->setData(0, kKeyRole, QString::fromStdString(rows.FieldByName("KeyID").AsString()));
        node->setData(0, kLevelRole, level);
        node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
        node->setCheckState(0, Qt::Unchecked);
    }
}

std::vector<QTreeWidgetItem *> TMultTreeFilter::AllNodes() const
{
    std::vector<QTreeWidgetItem *> nodes;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        nodes.push_back(*it);
    return nodes;
}

std::string TMultTreeFilter::Condition()
{
    std::string joined;
    int count = 0;
    for (QTreeWidgetItem *node : AllNodes()) {
        if (node->checkState(0) != Qt::Checked)
            continue;
        joined += (joined.empty() ? "" : " or ") +
                  FillFilterTemplate(FilterSQL(),
                                     {{"[level]", TTemplateValue::Sql(std::to_string(node->data(0, kLevelRole).toInt()))},
                                      {"@P1", TTemplateValue::Typed(node->data(0, kKeyRole).toString().toStdString())}},
                                     Caption());
        ++count;
    }
    // Several checked nodes are bracketed so the " or " chain stays one term.
    return count > 1 ? "(" + joined + ")" : joined;
}

TFilterState TMultTreeFilter::ReadState() const
{
    TFilterState state{DataText(QJsonObject()), {}};
    for (QTreeWidgetItem *node : AllNodes())
        if (node->checkState(0) == Qt::Checked)
            state.values.push_back(std::to_string(node->data(0, kLevelRole).toInt()) + ":" +
                                   node->data(0, kKeyRole).toString().toStdString());
    return state;
}

void TMultTreeFilter::ApplyState(const TFilterState &state)
{
    const std::set<std::string> wanted(state.values.begin(), state.values.end());
    for (QTreeWidgetItem *node : AllNodes()) {
        const std::string value = std::to_string(node->data(0, kLevelRole).toInt()) + ":" +
                                  node->data(0, kKeyRole).toString().toStdString();
        // Nodes whose value is absent are unchecked, so restoring replaces the whole check state.
        node->setCheckState(0, wanted.count(value) ? Qt::Checked : Qt::Unchecked);
    }
}

void TMultTreeFilter::Reset()
{
    // An empty state unchecks every node.
    ApplyState({});
}

} // namespace orva
