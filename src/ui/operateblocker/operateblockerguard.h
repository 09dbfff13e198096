#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace orva::OperateBlocker {

class TOperate;

// Placed on the stack around an operation: registers it with the blocker of its kind and
// unregisters it when the scope ends. Kind 0 runs one operation per key in the module (the code is
// not used: 0); kind 1 and above hold the order given by the code, so the same operation on two
// orders runs side by side while any two operations on one order do not. The key defaults to the
// name (for kinds of 1 and above, the name with the code).
class TOperateBlockerGuard final
{
public:
    TOperateBlockerGuard(std::int64_t code, int kind, const std::string &name, const std::string &key = std::string());
    ~TOperateBlockerGuard();
    TOperateBlockerGuard(const TOperateBlockerGuard &) = delete;
    TOperateBlockerGuard &operator=(const TOperateBlockerGuard &) = delete;

    // True when another operation of the key runs: the user was told and the caller must not go on.
    bool Blocked() const { return m_blocked; }
    std::int64_t Code() const { return m_code; }

private:
    std::int64_t m_code;
    std::unique_ptr<TOperate> m_operate;
    bool m_blocked = false;
};

} // namespace orva::OperateBlocker
