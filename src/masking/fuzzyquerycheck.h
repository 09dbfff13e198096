#pragma once

// The check a masked list's query passes before it runs: every SELECT part (each part of a UNION
// on its own) must deliver the column EncryptType and a constant bNeedFuzzy. The SELECT list is
// searched with regular expressions (letter case ignored) for EncryptType plain, table-qualified
// or aliased to EncryptType, after "select", "distinct", "," or the escaped comma "[_DH_]" of a
// call text, and for a constant "<number> as bNeedFuzzy". A part without the constant gets
// ",0 as bneedfuzzy" (its rows are shown as stored); a missing EncryptType is reported, not made up.
//
// Call texts ("func(" / "fun(" in any case) follow their own rule: a paging call ("getpagedata")
// carries its SELECT list as its third argument, which is checked and completed like a SELECT list
// and written back escaped; any other call text is only searched.

#include <string>

namespace orva {

struct TFuzzyQueryCheck
{
    std::string sql;           // the query with the missing constants added
    bool hasEncryptType = false; // every SELECT part delivers EncryptType
    bool addedNeedFuzzy = false; // a part got ",0 as bneedfuzzy"
};

TFuzzyQueryCheck CheckFuzzyQuery(const std::string &sql);

// Statistics statements that read buyers' data (an order table g_trade_tradelist / g_api_tradelist
// with _arc / _his, g_trade_deletetrade, the customer list, or the markers "bneedfuzzy",
// "fuzzyisimportant", "apitradelist_tradeno") get ", 1 as bNeedFuzzy" in every SELECT part that has
// no bNeedFuzzy constant, so that their rows are masked; other statements stay as they are.
bool ReadsBuyerData(const std::string &sql);
std::string WithNeedFuzzyForBuyerData(const std::string &sql);

} // namespace orva
