#pragma once

#include <string>

namespace orva {

class Dataset;

// What the background decryption needs of a list's dataset: EncryptType and bNeedFuzzy must be
// there ("missing EncryptType field in dataset", "missing bNeedFuzzy field in dataset" otherwise);
// SensitiveOperationType, ShopID and the row key (TradeID or BillID) may be.
struct TCommonListViewAsyncConfig
{
    bool hasOperationType = false;
    bool hasShopId = false;
    std::string keyField; // TradeID or BillID when the dataset has one

    // Raises OrvaError with the message of the first missing field.
    static TCommonListViewAsyncConfig FromDataset(const Dataset &rows);
};

inline constexpr const char *kMissingEncryptType = "missing EncryptType field in dataset";
inline constexpr const char *kMissingNeedFuzzy = "missing bNeedFuzzy field in dataset";

} // namespace orva
