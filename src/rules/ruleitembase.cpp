/*
 * Gives every rule item its panel: a horizontal row with a caption label, followed by editors in
 * the order AddEditor is called. Load reads the item's key from G_Cfg_Sys and remembers the text
 * in m_loaded, and Save writes only when Value() differs from it. It also holds the trim,
 * separator, split and number helpers that all item formats use.
 */
#include "rules/ruleitembase.h"

#include "data/cfgsys.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace orva {

TRuleItemBase::TRuleItemBase(const TRuleDictRow &row, QWidget *parent) : m_row(row)
{
    m_panel = new QWidget(parent);
    m_panel->setObjectName(QString::fromStdString("pnl_" + row.key));
    auto *layout = new QHBoxLayout(m_panel);
    layout->setContentsMargins(0, 2, 0, 2);
    auto *caption = new QLabel(QString::fromStdString(row.caption), m_panel);
    caption->setObjectName(QString::fromStdString("lbl_" + row.key));
    caption->setMinimumWidth(160);
    if (!row.remark.empty())
        caption->setToolTip(QString::fromStdString(row.remark));
    layout->addWidget(caption);
}

TRuleItemBase::~TRuleItemBase() = default; // the panel belongs to the page's widget tree

void TRuleItemBase::AddEditor(QWidget *editor, int stretch)
{
    // The cast holds because the constructor always installs a QHBoxLayout on m_panel.
    static_cast<QHBoxLayout *>(m_panel->layout())->addWidget(editor, stretch);
}

void TRuleItemBase::Load()
{
    m_loaded = ReadCfgSysDef(m_row.key, "");
    LoadValue(m_loaded);
}

void TRuleItemBase::Save(int kind)
{
    const std::string value = Value();
    // m_loaded starts empty, so without Load any non-empty value is written. After a write
    // m_loaded follows, so a second Save with no edits writes nothing.
    if (value == m_loaded)
        return;
    SaveCfgSys(m_row.key, value, kind);
    m_loaded = value;
}

std::string TrimText(const std::string &text)
{
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::string();
    const auto end = text.find_last_not_of(" \t\r\n");
    // For example, "  ab \n" gives begin 2 and end 3, so the result is "ab"; text that is all
    // whitespace gives "".
    return text.substr(begin, end - begin + 1);
}

std::string NormaliseSeparators(const std::string &text, bool commas)
{
    std::string out = text;
    // The search resumes just after each inserted narrow character, so "a；；b" becomes "a;;b".
    for (const auto &[wide, narrow] : {std::pair<std::string, std::string>{"；", ";"}, {"，", ","}}) {
        if (!commas && narrow == ",")
            continue;
        for (std::size_t at = out.find(wide); at != std::string::npos; at = out.find(wide, at + narrow.size()))
            out.replace(at, wide.size(), narrow);
    }
    return out;
}

std::vector<std::string> SplitText(const std::string &text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Using <= lets empty text reach one pass. Parts are trimmed and empty ones dropped, so " a ;
    // ;b" split on ';' gives {"a","b"}.
    while (start <= text.size()) {
        const std::size_t end = text.find(separator, start);
        const std::string part = TrimText(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (!part.empty())
            parts.push_back(part);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return parts;
}

bool ParseNumber(const std::string &text, double &out)
{
    const std::string value = TrimText(text);
    if (value.empty())
        return false;
    char *end = nullptr;
    out = std::strtod(value.c_str(), &end);
    // The whole trimmed text must be consumed and the result must be finite, so "1.5x" and "inf"
    // fail.
    return end == value.c_str() + value.size() && std::isfinite(out);
}

bool ParseInteger(const std::string &text, long long &out)
{
    const std::string value = TrimText(text);
    const char *first = value.data();
    // from_chars rejects a leading '+', so it is skipped here; "+12" gives 12. "12 3" fails
    // because parsing stops short of the end, and out-of-range values fail through ec.
    if (!value.empty() && value[0] == '+')
        ++first;
    const auto [end, ec] = std::from_chars(first, value.data() + value.size(), out);
    return !value.empty() && ec == std::errc() && end == value.data() + value.size();
}

} // namespace orva
