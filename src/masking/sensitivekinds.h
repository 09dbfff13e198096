#pragma once

// The kinds of buyers' personal data a list may carry, the column maps that tell a column's
// kind(s) from its field name, and the map from a kind to the field a decryption request names.

#include <string>
#include <vector>

namespace orva {

// The fifteen kinds, in their fixed order.
const std::vector<std::string> &SensitiveKindNames();
// Field names that are sensitive in lists although no kind of their own decrypts them.
const std::vector<std::string> &ExtraSensitiveFieldNames();

// Which column map a list uses. Order lists (rows keyed by TradeID or BillID) carry identity cards,
// payment numbers and the street, so they use the extended map; every other list (customers,
// suppliers, staff, other records) the basic one.
enum class TSensitiveMap { Basic, Extended };
TSensitiveMap SensitiveMapForKeyField(const std::string &keyField);

// The kinds of a column, looked up by field name without regard to letter case; empty when the
// column is not sensitive. "tel" gives {"mobile", "phone"}: a telephone column may hold either.
std::vector<std::string> SensitiveKindsOfField(const std::string &fieldName, TSensitiveMap map);
// The kinds as the maps write them ("mobile,phone" for the pair).
std::string SensitiveKindText(const std::vector<std::string> &kinds);

// The decryption-request field of a kind (compared without letter case), "" when the kind is not
// decrypted by a request (the value's own key then stands for it). A buyer's account asks for
// "customerAccount", not "receiverName": the receiver's name is another person's data and would
// show in the account's column.
std::string DecryptRequestField(const std::string &kind);
// The request field names, in their order.
const std::vector<std::string> &DecryptRequestFieldNames();

} // namespace orva
