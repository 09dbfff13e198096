#pragma once

#include <string>

namespace orva {

class TQmFuzzyEdit;

// Gives a single-value edit its fuzzy button: the clear value of the edit's masked value
// (SensitiveData, of the order ApiTradeNO of shop ShopID, with its EncryptType and
// ReceiverMaskID) comes from the same cache-first routine the lists use. Without the right
// ("vieworder") the edit shows "无权限查看"; a refused or failed answer is told and the edit keeps
// its masked text. `recordId` is the order's key (TradeID); `fieldName` and `kind` name the value.
void AttachFuzzyEditDecryption(TQmFuzzyEdit &edit, const std::string &recordId, const std::string &fieldName,
                               const std::string &kind);

} // namespace orva
