#include "cachedtables.h"

#include "queryutil.h"

#include "orva/error.h"

#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>

#include <algorithm>
#include <cctype>

namespace orva::host {

namespace {

bool EndsWithName(const std::string &column)
{
    if (column.size() < 4)
        return false;
    std::string tail = column.substr(column.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == "name";
}

// The column a list shows: the first one named like "…Name" after the key, else the second.
int DisplayColumn(const Dataset &rows)
{
    for (int i = 1; i < rows.FieldCount(); ++i)
        if (EndsWithName(rows.ColumnAt(i).name))
            return i;
    return rows.FieldCount() > 1 ? 1 : 0;
}

struct ListItem
{
    QString text;
    QString key;
};

std::vector<ListItem> ItemsOf(const Dataset &table, const std::string &filter)
{
    // A copy, so that the shared dataset's own filter and cursor stay as its users left them.
    Dataset rows = table.Clone();
    rows.SetFilter(filter);
    rows.SetFiltered(!filter.empty());
    std::vector<ListItem> items;
    if (rows.FieldCount() == 0)
        return items;
    const int display = DisplayColumn(rows);
    for (rows.First(); !rows.Eof(); rows.Next())
        items.push_back({QString::fromStdString(rows.FieldAt(display).AsString()), QString::fromStdString(rows.FieldAt(0).AsString())});
    return items;
}

} // namespace

CachedTables::CachedTables(DataService &service) : m_service(service) {}

CachedTables::~CachedTables() = default;

std::string CachedTables::Key(const std::string &table) const
{
    // The name becomes part of "select * from": only a plain table name is accepted.
    if (!IsPlainIdentifier(table))
        throw OrvaError("缓存表名无效：" + table);
    std::string key = table;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

Dataset CachedTables::Load(const std::string &table)
{
    return QueryRows(m_service, "select * from " + table);
}

bool CachedTables::IsCached(const std::string &table) const
{
    return IsPlainIdentifier(table) && m_tables.count(Key(table)) > 0;
}

Dataset *CachedTables::GetTable(const std::string &table)
{
    const std::string key = Key(table);
    if (const auto it = m_tables.find(key); it != m_tables.end())
        return it->second.get();
    auto rows = std::make_unique<Dataset>(Load(table));
    Dataset *pointer = rows.get();
    m_tables.emplace(key, std::move(rows));
    return pointer;
}

void CachedTables::Refresh(const std::string &table)
{
    const auto it = m_tables.find(Key(table));
    if (it == m_tables.end())
        return; // not loaded yet: the first GetTable reads the current rows
    Dataset &rows = *it->second;
    const std::string filter = rows.Filter();
    const bool filtered = rows.Filtered();
    rows = Load(table);
    if (!filter.empty())
        rows.SetFilter(filter);
    if (filtered)
        rows.SetFiltered(true);
    rows.First();
}

void CachedTables::RefreshAll()
{
    std::vector<std::string> names;
    for (const auto &entry : m_tables)
        names.push_back(entry.first);
    for (const auto &name : names)
        Refresh(name);
}

std::string CachedTables::LookupValue(const std::string &table, const std::string &keyField, const std::string &keyValue,
                                      const std::string &valueField)
{
    const Dataset &rows = *GetTable(table);
    const int keyColumn = rows.FieldIndex(keyField);
    if (keyColumn < 0)
        throw OrvaError("表" + table + "中没有字段" + keyField);
    const int valueColumn = rows.FieldIndex(valueField);
    if (valueColumn < 0)
        throw OrvaError("表" + table + "中没有字段" + valueField);
    // All rows, whatever filter a caller left on the shared dataset.
    for (int i = 0; i < rows.PhysicalRowCount(); ++i) {
        const Dataset::Row &row = rows.PhysicalRow(i);
        if (row[keyColumn] && *row[keyColumn] == keyValue)
            return row[valueColumn].value_or(std::string());
    }
    return std::string();
}

Dataset *CachedTables::FilterTable(const std::string &table, const std::string &filter)
{
    Dataset *rows = GetTable(table);
    rows->SetFilter(filter);
    rows->SetFiltered(!filter.empty());
    rows->First();
    return rows;
}

void CachedTables::FillList(QWidget *control, const std::string &table, const std::string &filter, std::int32_t, std::int32_t)
{
    if (!control)
        throw OrvaError("填充列表：控件为空");
    const std::vector<ListItem> items = ItemsOf(*GetTable(table), filter);
    if (auto *combo = qobject_cast<QComboBox *>(control)) {
        combo->clear();
        for (const auto &item : items)
            combo->addItem(item.text, item.key);
        return;
    }
    if (auto *list = qobject_cast<QListWidget *>(control)) {
        list->clear();
        for (const auto &item : items) {
            auto *entry = new QListWidgetItem(item.text, list);
            entry->setData(Qt::UserRole, item.key);
        }
        return;
    }
    throw OrvaError("填充列表：不支持的控件类型 " + std::string(control->metaObject()->className()));
}

void CachedTables::FillTree(QWidget *control, const std::string &table, std::int32_t withRoot, std::int32_t expand,
                            const std::string &rootCaption)
{
    auto *tree = qobject_cast<QTreeWidget *>(control);
    if (!tree)
        throw OrvaError("填充树：控件不是树");
    const std::vector<ListItem> items = ItemsOf(*GetTable(table), std::string());
    tree->clear();
    QTreeWidgetItem *root = nullptr;
    if (withRoot) {
        root = new QTreeWidgetItem(tree, QStringList(QString::fromStdString(rootCaption)));
        root->setData(0, Qt::UserRole, QString());
    }
    for (const auto &item : items) {
        auto *node = root ? new QTreeWidgetItem(root, QStringList(item.text)) : new QTreeWidgetItem(tree, QStringList(item.text));
        node->setData(0, Qt::UserRole, item.key);
    }
    if (root && expand)
        root->setExpanded(true);
}

void CachedTables::FillCombo(QWidget *control, const std::string &table, const std::string &filter)
{
    FillList(control, table, filter, 0, 0);
}

} // namespace orva::host
