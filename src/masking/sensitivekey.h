#pragma once

#include <string>
#include <vector>

namespace orva::SensitiveInfoTypes {

// One sensitive value's key: the record (row key such as TradeID or BillID and its value), the
// shop, the kind, and what travels with it to the decryption service (the platform order number,
// the buyer's mask id, the row's EncryptType) and the stored (masked or encrypted) value.
struct TSensitiveKey
{
    std::string keyField;      // TradeID, BillID, …
    std::string recordId;      // the row key's value
    std::string shopId;
    std::string kind;          // the column's kind(s), "mobile,phone" for the pair
    std::string fieldName;     // the column the value shows in
    std::string tradeNo;       // the platform order number
    std::string maskId;        // ReceiverMaskID
    std::string encryptType;   // EncryptType of the row
    std::string secret;        // the stored value

    // The cache key: record, field and stored value (a row whose stored value changes is asked anew).
    std::string Text() const;
    bool IsNull() const { return recordId.empty() || fieldName.empty(); }
};

using TSensitiveKeyList = std::vector<TSensitiveKey>;

// The key a list is working on (the selected row's cell) for the single-value routes.
struct TCurrentKey
{
    TSensitiveKey key;
    bool valid = false;
};

// Raised for a key that names no record or column.
inline constexpr const char *kSensitiveKeyNull = "SensitiveKey is null (SensitiveKey)";

} // namespace orva::SensitiveInfoTypes
