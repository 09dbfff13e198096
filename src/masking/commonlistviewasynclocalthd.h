#pragma once

#include "masking/commonlistviewasyncthdbase.h"
#include "masking/commonlistviewasynctypes.h"

#include <functional>

namespace orva {

// Reads the address parts that are not sensitive (province, city, district, street) of the
// orders from the original-order tables and puts them before the decrypted address detail (a
// detail that already starts with the province stays as it is).
class TCommonListViewAsyncLocalThd final : public TCommonListViewAsyncThdBase
{
public:
    using Next = std::function<void(std::vector<TCommonListViewAsyncUpdateItem> items)>;
    using Failed = std::function<void(const std::string &line)>;
    TCommonListViewAsyncLocalThd(Next next, Failed failed);
    void Add(std::vector<TCommonListViewAsyncUpdateItem> items);

private:
    Next m_next;
    Failed m_failed;
};

} // namespace orva
