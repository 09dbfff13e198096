#pragma once

#include "orva/dataset.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orva {

// Value rules shared by filters, Locate and sorting.
namespace values {

// True when the text (blanks around it allowed) is a decimal number: optional sign, digits with an
// optional fraction, optional exponent. Words such as "inf" or "nan" and hex are not numbers.
bool ParseNumber(std::string_view text, double &out);

// ASCII-only case folding: field names and text may be Chinese, whose bytes are left alone.
inline char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b);
int CompareText(std::string_view a, std::string_view b, bool caseInsensitive); // <0, 0, >0
bool StartsWith(std::string_view text, std::string_view prefix, bool caseInsensitive);

inline bool IsNumericType(Dataset::ColumnType type)
{
    return type == Dataset::ColumnType::Integer || type == Dataset::ColumnType::Float;
}

} // namespace values

// A parsed dataset filter, evaluated row by row. Immutable once parsed, so datasets and their
// clones can share one.
//
// The language: comparisons (=, <>, !=, <, <=, >, >=) between field names, 'quoted text' (''
// doubles a quote) and numbers; and/or/not with parentheses (not binds tighter than and, and
// tighter than or); field [not] in (v1, v2, ...); field [not] like 'pattern' with % and _;
// field is [not] null. Keywords and field names are case-insensitive; field names may be written
// in [brackets].
//
// Null semantics are strict, as in SQL: a null cell compared with anything (including '' and
// another null) is false, and so are in and like (and their negations) on a null; only
// "is null" matches it. In particular Field = '' does not match null cells.
class FilterExpression
{
public:
    // Nesting deeper than this (parentheses plus not) is refused rather than recursed into.
    static constexpr int MaxDepth = 100;

    // Raises OrvaError "Filter expression error: <detail> in: <expression>" on malformed text or
    // an unknown field.
    static std::shared_ptr<const FilterExpression> Parse(std::string_view text,
                                                         const std::vector<Dataset::Column> &columns);

    bool Matches(const Dataset::Row &row, bool caseInsensitive) const;
    const std::string &Text() const { return m_text; }

    struct Node;
    ~FilterExpression();

private:
    FilterExpression() = default;
    std::string m_text;
    std::vector<Node> m_nodes; // m_nodes[m_root] is the root; children refer by index
    int m_root = -1;

    bool Evaluate(int node, const Dataset::Row &row, bool caseInsensitive) const;

    friend class FilterParser;
};

} // namespace orva
