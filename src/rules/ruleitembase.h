#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QWidget;

namespace orva {

// One row of G_Cfg_Dict describing a control of a rule page.
struct TRuleDictRow
{
    long long recId = 0;
    std::string key;     // DictKey: the rule edited
    std::string caption; // DictValue
    std::string kind;    // Reserved1
    std::string reserved2;
    std::string reserved3;
    std::string reserved4 = "0";  // defaults when empty
    std::string reserved5 = "10";
    std::string remark;
    long long orderPos = 0;
    std::string pageType; // DictType of the page
};

// The verdict of an item's check: empty message when the value may be saved.
struct TRuleResult
{
    std::string message;
    QWidget *focus = nullptr;
    bool Ok() const { return message.empty(); }
    static TRuleResult Fail(std::string message, QWidget *focus = nullptr) { return {std::move(message), focus}; }
};

// A detail value of a named rule (G_Cfg_SysRuleExtDetail), keyed by its text.
struct TSysRuleExtDetail
{
    long long recId = 0;
    std::string ruleValue;
    std::string pri;
};

// Base of every rule item: a panel with the caption and the kind's editor. The value is text in
// the formats of the rules (lists separated by ";", fields by ","). Load reads the stored value,
// Check judges the input, Save writes it.
class TRuleItemBase
{
public:
    TRuleItemBase(const TRuleDictRow &row, QWidget *parent);
    virtual ~TRuleItemBase();
    TRuleItemBase(const TRuleItemBase &) = delete;
    TRuleItemBase &operator=(const TRuleItemBase &) = delete;

    QWidget *Widget() const { return m_panel; }
    const TRuleDictRow &Row() const { return m_row; }
    const std::string &Key() const { return m_row.key; }

    // The editors show this value ("" when the rule is unset).
    virtual void LoadValue(const std::string &value) = 0;
    // The value as the editors hold it now.
    virtual std::string Value() const = 0;
    virtual TRuleResult Check() const { return {}; }

    // Reads the stored value (G_Cfg_Sys by default) and shows it.
    virtual void Load();
    // Writes the value (SaveCfgSys by default) when it changed since Load.
    virtual void Save(int kind);

protected:
    // Adds an editor to the panel's row, right of the caption.
    void AddEditor(QWidget *editor, int stretch = 0);
    // An object name for an editor of this item: prefix + "_" + key.
    std::string Name(const std::string &prefix) const { return prefix + "_" + m_row.key; }
    std::string m_loaded;

private:
    TRuleDictRow m_row;
    QWidget *m_panel = nullptr;
};

// Text helpers shared by the items.
std::string TrimText(const std::string &text);
// Full-width "；" → ";" and, with commas, "，" → ",".
std::string NormaliseSeparators(const std::string &text, bool commas = true);
std::vector<std::string> SplitText(const std::string &text, char separator); // drops empty parts
bool ParseNumber(const std::string &text, double &out);                       // whole text, finite
bool ParseInteger(const std::string &text, long long &out);

} // namespace orva
