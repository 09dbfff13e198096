/*
 * Reads which columns a list's dataset has, so the decryption knows what it may use; a missing
 * required column raises at once.
 */
#include "masking/commonlistviewasyncconfig.h"

#include "orva/dataset.h"
#include "orva/error.h"

namespace orva {

TCommonListViewAsyncConfig TCommonListViewAsyncConfig::FromDataset(const Dataset &rows)
{
    if (rows.FieldIndex("EncryptType") < 0)
        throw OrvaError(kMissingEncryptType);
    if (rows.FieldIndex("bNeedFuzzy") < 0)
        throw OrvaError(kMissingNeedFuzzy);
    TCommonListViewAsyncConfig config;
    config.hasOperationType = rows.FieldIndex("SensitiveOperationType") >= 0;
    config.hasShopId = rows.FieldIndex("ShopID") >= 0;
    // TradeID wins when both keys exist; with neither, keyField stays empty.
    if (rows.FieldIndex("TradeID") >= 0)
        config.keyField = "TradeID";
    else if (rows.FieldIndex("BillID") >= 0)
        config.keyField = "BillID";
    return config;
}

} // namespace orva
