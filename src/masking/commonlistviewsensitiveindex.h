#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace orva {

// A sensitive column of a list: its field, caption and kind(s).
struct TCommonListViewSensitiveField
{
    std::string fieldName;
    std::string caption;
    std::string kind;
};

// One record of a list (all rows with its key) and its sensitive values: what is stored, the text
// shown masked, and the clear text once it is known.
struct TCommonListViewSensitiveRow
{
    struct Value
    {
        std::string secret;
        std::string masked;
        std::string clear;
        bool hasClear = false;
        bool needsClear = false; // shown masked and the operator may see it in clear
    };
    std::string recordId;
    std::string shopId;
    std::string tradeNo;
    std::string maskId;
    std::string encryptType;
    std::map<std::string, Value> values; // by field name as the column has it
};

// The records of a list by row key (never by row index: sorting and reloading move rows).
class TCommonListViewSensitiveIndex
{
public:
    void Clear()
    {
        m_rows.clear();
        m_order.clear();
    }
    TCommonListViewSensitiveRow &Row(const std::string &recordId)
    {
        auto [it, added] = m_rows.try_emplace(recordId);
        if (added) {
            it->second.recordId = recordId;
            m_order.push_back(recordId);
        }
        return it->second;
    }
    TCommonListViewSensitiveRow *Find(const std::string &recordId)
    {
        const auto it = m_rows.find(recordId);
        return it == m_rows.end() ? nullptr : &it->second;
    }
    const TCommonListViewSensitiveRow *Find(const std::string &recordId) const
    {
        const auto it = m_rows.find(recordId);
        return it == m_rows.end() ? nullptr : &it->second;
    }
    // The records in the order they were loaded.
    const std::vector<std::string> &Order() const { return m_order; }
    std::size_t Size() const { return m_rows.size(); }

private:
    std::unordered_map<std::string, TCommonListViewSensitiveRow> m_rows;
    std::vector<std::string> m_order;
};

} // namespace orva
