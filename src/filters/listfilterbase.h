#pragma once

#include "filters/filteritembase.h"

#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QListWidget;

namespace orva {

// A choice value of a list item: its key (what the condition compares) and its text.
struct TFilterChoice
{
    std::string key;
    std::string text;
};

// The base of the list kinds. The values come from the host cache ("cachedb": "cachetable",
// "keyfield", "descfield", "filter", "distinct"), from a statement ("sqldb": "sqlstr", "sqlid",
// "sqlname"; or "sql": key and text as its first two columns), from the fixed "fixvalues"
// ("key=text,key=text"), else from the kind's own source. One value is chosen in a drop-down, or
// several are checked in a list ("multicheck", and the kinds that always check several), at most
// "maxallowcheck" of them. The condition puts the chosen keys, each quoted, in "@P1" / "@PP".
class TListFilterBase : public TFilterItemBase
{
public:
    using TFilterItemBase::TFilterItemBase;

    std::string Condition() override;
    TFilterState ReadState() const override;
    void ApplyState(const TFilterState &state) override;
    void Reset() override;

    const std::vector<TFilterChoice> &Choices() const { return m_choices; }
    // The chosen keys, in list order.
    std::vector<std::string> ChosenKeys() const;
    // Chooses the keys (the others are cleared).
    void ChooseKeys(const std::vector<std::string> &keys);

protected:
    void BuildControls(QWidget *row, QHBoxLayout *layout) override;
    // Whether several values are checked (a list) rather than one chosen (a drop-down).
    virtual bool MultiChoice() const;
    // The kind's own values when the settings name no source.
    virtual std::vector<TFilterChoice> DefaultChoices() const { return {}; }
    // Refuses more checked values than allowed ("最大允许勾选条数为" + n).
    void CheckCount(std::size_t count) const;
    virtual int MaxAllowCheck() const;

private:
    std::vector<TFilterChoice> LoadChoices() const;

    std::vector<TFilterChoice> m_choices;
    QComboBox *m_combo = nullptr;
    QListWidget *m_list = nullptr;
};

// Values read from a statement: key and text from the named columns (the first two when unnamed).
std::vector<TFilterChoice> ChoicesFromSql(const std::string &sql, const std::string &keyField = std::string(),
                                          const std::string &textField = std::string());

} // namespace orva
