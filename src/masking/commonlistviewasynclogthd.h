#pragma once

#include "masking/commonlistviewasyncthdbase.h"
#include "masking/decryptlog.h"

namespace orva {

// Writes the log lines of the background decryption (requests and failures only) in the order
// they were given, away from the threads that wait on services.
class TCommonListViewAsyncLogThd final : public TCommonListViewAsyncThdBase
{
public:
    explicit TCommonListViewAsyncLogThd(TDecryptLog &log);
    void Add(const std::string &category, const std::string &text);

private:
    TDecryptLog &m_log;
};

} // namespace orva
