#pragma once

#include "masking/commonlistviewasyncthdbase.h"
#include "masking/commonlistviewasynctypes.h"
#include "masking/sensitivedecryptor.h"

#include <functional>
#include <map>

namespace orva {

// Turns the interface thread's answers into cell values; values of address columns go on to the
// local thread for the address parts, the others to the update thread. Refused keys give nothing:
// their cells keep the masked text.
class TCommonListViewAsyncIntAfterThd final : public TCommonListViewAsyncThdBase
{
public:
    using Next = std::function<void(std::vector<TCommonListViewAsyncUpdateItem> items, bool needsLocal)>;
    using Failed = std::function<void(const std::string &line)>;
    TCommonListViewAsyncIntAfterThd(Next next, Failed failed);
    void Add(const TCommonListViewAsyncTask &task, const std::map<std::string, TDecryptAnswer> &answers);

private:
    Next m_next;
    Failed m_failed;
};

} // namespace orva
