#pragma once

#include <map>
#include <string>

namespace orva {

// The settings text of a filter item: a sequence of XML elements, one per key ("<maxlength>20
// </maxlength>"), some holding their own keys ("<radio1><caption>…</caption></radio1>"). Read as
// the document "<?xml version="1.0" encoding="UTF-8"?><description>…</description>"; a nested key
// is named by its path, "radio1/caption". A key given twice keeps its last value, so an item's
// own settings override those of its kind. A missing key reads as "".
class TFilterDescription
{
public:
    TFilterDescription() = default;
    // Raises OrvaError with the parser's message when the text is not well-formed.
    explicit TFilterDescription(const std::string &text);

    std::string Value(const std::string &key) const;
    bool IsOn(const std::string &key) const { return Value(key) == "1"; }
    bool Has(const std::string &key) const { return m_values.count(key) > 0; }
    const std::string &Text() const { return m_text; }

private:
    std::string m_text;
    std::map<std::string, std::string> m_values;
};

} // namespace orva
