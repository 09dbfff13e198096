#pragma once

#include "masking/commonlistviewasyncthdbase.h"
#include "masking/commonlistviewasynctypes.h"
#include "masking/sensitivedecryptor.h"

#include <functional>
#include <map>

namespace orva {

// Calls the decryption interfaces for a batch (through the one routine, cache first). Several
// batches are asked at once (`lanes` threads), since each waits on a remote service.
class TCommonListViewAsyncIntThd final : public TCommonListViewAsyncThdBase
{
public:
    using Done = std::function<void(const TCommonListViewAsyncTask &, const std::map<std::string, TDecryptAnswer> &)>;
    using Failed = std::function<void(const TCommonListViewAsyncTask &, const std::string &line)>;
    TCommonListViewAsyncIntThd(TSensitiveDecryptor &decryptor, Done done, Failed failed, int lanes);
    void Add(TCommonListViewAsyncTask task);

private:
    TSensitiveDecryptor &m_decryptor;
    Done m_done;
    Failed m_failed;
};

// The failure line of a thread: its prefix and the error text, or "未知异常" without one.
std::string AsyncFailureLine(const std::string &prefix, const std::exception *error);

} // namespace orva
