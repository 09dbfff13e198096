#pragma once

#include <cstdint>
#include <string>

namespace orva::OperateBlocker {

// What the blocker compares and tells about a running operation: its key (operations with equal
// keys, compared without regard to case, may not run together), the name shown to the user and a
// numeric code (an order id for the order blocker, 0 elsewhere).
class TOperateBase
{
public:
    TOperateBase(std::string key, std::string name, std::int64_t code);
    virtual ~TOperateBase();
    TOperateBase(const TOperateBase &) = delete;
    TOperateBase &operator=(const TOperateBase &) = delete;

    const std::string &Key() const { return m_key; }
    const std::string &Name() const { return m_name; }
    std::int64_t Code() const { return m_code; }
    // The text equal keys share: the key case-folded (an operation scoped more narrowly adds its scope).
    virtual std::string SectionKey() const;

private:
    std::string m_key;
    std::string m_name;
    std::int64_t m_code;
};

// The case-folded form of a key (Unicode-aware, so "Export" and "EXPORT" are one key).
std::string FoldedKey(const std::string &key);

} // namespace orva::OperateBlocker
