/*
 * Loads the choice values of a list item, shows them as a drop-down or a checkable list, and turns
 * the chosen keys into a condition. BuildControls loads the values once into m_choices and creates
 * just one of m_combo and m_list. ChosenKeys and ChooseKeys then test which one is set to know
 * which control is in use. ReadState saves the chosen keys; ApplyState and Reset choose keys again
 * through ChooseKeys.
 */
#include "filters/listfilterbase.h"

#include "filters/filtercheckerror.h"
#include "filters/filtertemplate.h"

#include "data/dataroutines.h"
#include "session/hostrecord.h"
#include "orva/dataset.h"
#include "orva/tablecache.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QListWidget>

#include <set>

namespace orva {

std::vector<TFilterChoice> ChoicesFromSql(const std::string &sql, const std::string &keyField, const std::string &textField)
{
    QueryGuard query = OpenSQL(sql);
    Dataset &rows = query.dataset();
    // Without names, the first column is the key and the second the text; a one-column result uses
    // column 0 for both.
    const int key = keyField.empty() ? 0 : rows.FieldIndex(keyField);
    const int text = textField.empty() ? (rows.FieldCount() > 1 ? 1 : 0) : rows.FieldIndex(textField);
    // A named column that is not found gives a negative index and raises an error naming that
    // column.
    if (key < 0 || text < 0)
        throw OrvaError("列表数据缺少字段：" + (key < 0 ? keyField : textField));
    std::vector<TFilterChoice> choices;
    for (rows.First(); !rows.Eof(); rows.Next())
        choices.push_back({rows.FieldAt(key).AsString(), rows.FieldAt(text).AsString()});
    return choices;
}

std::vector<TFilterChoice> TListFilterBase::LoadChoices() const
{
    const TFilterDescription &d = Description();
    // Sources are tried in order: host cache, sqldb statement, plain sql, fixvalues, then the
    // kind's DefaultChoices. The first one that is set wins.
    if (d.IsOn("cachedb/need")) {
        // The cached table is cloned, so the filter set below applies only to this copy.
        Dataset rows = HostCache().GetTable(d.Value("cachedb/cachetable"))->Clone();
        const std::string filter = d.Value("cachedb/filter");
        rows.SetFilter(filter);
        rows.SetFiltered(!filter.empty());
        const std::string keyField = d.Value("cachedb/keyfield");
        const std::string textField = d.Value("cachedb/descfield");
        const bool distinct = d.IsOn("cachedb/distinct");
        std::set<std::string> seen;
        std::vector<TFilterChoice> choices;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            TFilterChoice choice{rows.FieldByName(keyField).AsString(), rows.FieldByName(textField).AsString()};
            // With distinct, only the first row of each key is kept; later rows with the same key
            // are skipped even if their text differs.
            if (distinct && !seen.insert(choice.key).second)
                continue;
            choices.push_back(std::move(choice));
        }
        return choices;
    }
    if (!d.Value("sqldb/sqlstr").empty())
        return ChoicesFromSql(d.Value("sqldb/sqlstr"), d.Value("sqldb/sqlid"), d.Value("sqldb/sqlname"));
    if (!d.Value("sql").empty())
        return ChoicesFromSql(d.Value("sql"));
    const std::string fixed = d.Value("fixvalues");
    if (!fixed.empty()) {
        std::vector<TFilterChoice> choices;
        // Example: "1=Red, 2 = Blue,Green," gives {1,Red}, {2,Blue} and {Green,Green}; the empty
        // piece after the last comma is skipped.
        for (std::size_t start = 0; start <= fixed.size();) {
            std::size_t comma = fixed.find(',', start);
            if (comma == std::string::npos)
                comma = fixed.size();
            const std::string pair = fixed.substr(start, comma - start);
            const std::size_t eq = pair.find('=');
            if (!TrimmedText(pair).empty())
                choices.push_back(eq == std::string::npos
                                      ? TFilterChoice{TrimmedText(pair), TrimmedText(pair)}
                                      : TFilterChoice{TrimmedText(pair.substr(0, eq)), TrimmedText(pair.substr(eq + 1))});
            start = comma + 1;
        }
        return choices;
    }
    return DefaultChoices();
}

bool TListFilterBase::MultiChoice() const
{
    return Description().IsOn("multicheck");
}

int TListFilterBase::MaxAllowCheck() const
{
    bool ok = false;
    const int max = QString::fromStdString(Description().Value("maxallowcheck")).toInt(&ok);
    // A missing, non-numeric, zero or negative setting gives 0, meaning no limit.
    return ok && max > 0 ? max : 0;
}

void TListFilterBase::CheckCount(std::size_t count) const
{
    const int max = MaxAllowCheck();
    // A limit of 0 disables the check.
    if (max > 0 && count > static_cast<std::size_t>(max))
        throw TFilterCheckError("最大允许勾选条数为" + std::to_string(max));
}

void TListFilterBase::BuildControls(QWidget *row, QHBoxLayout *layout)
{
    m_choices = LoadChoices();
    if (MultiChoice()) {
        m_list = new QListWidget(row);
        m_list->setObjectName("lstValues");
        for (const TFilterChoice &choice : m_choices) {
            auto *item = new QListWidgetItem(QString::fromStdString(choice.text), m_list);
            item->setData(Qt::UserRole, QString::fromStdString(choice.key));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        m_list->setMaximumHeight(96);
        layout->addWidget(m_list, 1);
    } else {
        m_combo = new QComboBox(row);
        m_combo->setObjectName("cbbValue");
        // The blank first entry stands for nothing chosen; ChosenKeys ignores index 0.
        m_combo->addItem(QString(), QString());
        for (const TFilterChoice &choice : m_choices)
            m_combo->addItem(QString::fromStdString(choice.text), QString::fromStdString(choice.key));
        // allowinput makes the drop-down editable.
        m_combo->setEditable(Description().IsOn("allowinput"));
        layout->addWidget(m_combo, 1);
    }
}

std::vector<std::string> TListFilterBase::ChosenKeys() const
{
    std::vector<std::string> keys;
    if (m_list) {
        for (int i = 0; i < m_list->count(); ++i)
            if (m_list->item(i)->checkState() == Qt::Checked)
                keys.push_back(m_list->item(i)->data(Qt::UserRole).toString().toStdString());
    } else if (m_combo && m_combo->currentIndex() > 0) {
        // Only a real entry (index above 0) counts, so the drop-down yields at most one key.
        keys.push_back(m_combo->currentData().toString().toStdString());
    }
    return keys;
}

void TListFilterBase::ChooseKeys(const std::vector<std::string> &keys)
{
    // Keys are matched as a set, so the order and duplicates in keys don't matter for the list.
    const std::set<std::string> wanted(keys.begin(), keys.end());
    if (m_list) {
        for (int i = 0; i < m_list->count(); ++i)
            m_list->item(i)->setCheckState(
                wanted.count(m_list->item(i)->data(Qt::UserRole).toString().toStdString()) ? Qt::Checked : Qt::Unchecked);
    } else if (m_combo) {
        // The drop-down uses only the first key. An unknown key (findData gives -1) falls back to
        // the blank entry.
        m_combo->setCurrentIndex(keys.empty() ? 0 : std::max(0, m_combo->findData(QString::fromStdString(keys.front()))));
    }
}

std::string TListFilterBase::Condition()
{
    const std::vector<std::string> keys = ChosenKeys();
    // No chosen key gives no condition, and the count check is skipped.
    if (keys.empty())
        return std::string();
    // Raises when more keys are checked than MaxAllowCheck allows.
    CheckCount(keys.size());
    const std::string list = QuotedKeyList(keys);
    // The same quoted list fills both placeholders, so a template may use either one.
    return FillFilterTemplate(FilterSQL(), {{"@P1", TTemplateValue::Sql(list)}, {"@PP", TTemplateValue::Sql(list)}},
                              Caption());
}

TFilterState TListFilterBase::ReadState() const
{
    // The data part is an empty object; only the keys are saved.
    return {DataText(QJsonObject()), ChosenKeys()};
}

void TListFilterBase::ApplyState(const TFilterState &state)
{
    ChooseKeys(state.values);
}

void TListFilterBase::Reset()
{
    // Choosing no keys unchecks every value, or selects the blank drop-down entry.
    ChooseKeys({});
}

} // namespace orva
