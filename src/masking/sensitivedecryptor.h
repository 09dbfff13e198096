#pragma once

#include "masking/decryptlog.h"
#include "masking/sensitivekey.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orva {

class TSensitiveInfoCacheEntity;

// A shop as the decryption requests name it.
struct TDecryptShop
{
    std::string platform;   // its platform code (G_Cfg_ShopList.ShopType)
    std::string platShopId; // the platform's id of the shop (Userid), else ShopID
};

// What the routine needs besides the keys; read on the main thread (rules, shops, session) so
// that the worker threads touch nothing but the host's data service.
struct TDecryptContext
{
    std::map<std::string, TDecryptShop> shops;  // by ShopID
    std::vector<std::string> specialPlats;      // "SpecialDecryptPlats": platforms of the agent path
    std::vector<std::string> wphmpShops;        // "WPHMPDecryptShop": shops sent as platform "wphmp"
    std::string account;                        // the operator (isvAccount, userName)
    std::string accountType = "operator";       // isvAccountType
    std::string operation = "view";             // "view" or "export"
    std::string dataType = "0";                 // "0" orders, "1" original orders

    static TDecryptContext Read(const std::string &operation);
    bool UsesAgent(const std::string &shopId) const;
    std::string PlatformOf(const std::string &shopId) const;
};

struct TDecryptAnswer
{
    bool ok = false;
    std::string clearText;
    std::string error;
};

// The one routine that answers sensitive keys: the cache first; a key of a row whose EncryptType is
// "0" (data the system itself keeps in clear) is its stored value; the rest go to the services by
// shop — the gateway's "JHGetEncryptData" batch, or the agent path for the platforms of
// "SpecialDecryptPlats" — and every clear value that comes back is cached. Used by the list's
// button, its background engine and the single-value editor. Safe to call from worker threads.
class TSensitiveDecryptor
{
public:
    TSensitiveDecryptor(TDecryptContext context, TSensitiveInfoCacheEntity &cache, TDecryptLog *log = nullptr);

    // Answers by key text. A service failure raises (the caller logs it); keys the service refused
    // come back with ok = false and its reason.
    std::map<std::string, TDecryptAnswer> Answer(const SensitiveInfoTypes::TSensitiveKeyList &keys);
    // One key; raises "SensitiveKey is null (SensitiveKey)" for a key without record or column.
    TDecryptAnswer AnswerOne(const SensitiveInfoTypes::TSensitiveKey &key);

    const TDecryptContext &Context() const { return m_context; }

private:
    void AskGateway(const std::string &shopId, const SensitiveInfoTypes::TSensitiveKeyList &keys,
                    std::map<std::string, TDecryptAnswer> &answers);
    void AskAgent(const std::string &shopId, const SensitiveInfoTypes::TSensitiveKeyList &keys,
                  std::map<std::string, TDecryptAnswer> &answers);

    TDecryptContext m_context;
    TSensitiveInfoCacheEntity &m_cache;
    TDecryptLog *m_log;
};

} // namespace orva
