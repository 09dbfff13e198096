#pragma once

#include <cstdint>
#include <string>

namespace orva {

// One paging request, in the member order of the server function "GetPageData".
struct TPageDataParams
{
    std::string table;     // the FROM part: a table or a joined table expression
    std::string keyField;  // the list's key column
    std::string fieldList; // the select list; empty means all columns
    std::int32_t pageSize = 0;
    std::int32_t pageNo = 1; // 1-based; 0 and below read as 1
    std::string condition; // WHERE part without the keyword
    std::string groupBy;   // without the keywords
    std::string orderBy;   // without the keywords
    std::int32_t rowOffset = 0; // rows skipped before the first page
    std::string note;      // cleared by every request build
};

// The argument widths of "GetPageData" in member order (4 for the integers, 0 for the offset).
inline constexpr const char *kPageDataWidths = "5000,50,5000,4,4,8000,200,200,0";
inline constexpr std::size_t kPageTableWidth = 5000;
inline constexpr std::size_t kPageKeyWidth = 50;
inline constexpr std::size_t kPageFieldsWidth = 5000;
inline constexpr std::size_t kPageConditionWidth = 8000;
inline constexpr std::size_t kPageGroupWidth = 200;
inline constexpr std::size_t kPageOrderWidth = 200;

} // namespace orva
