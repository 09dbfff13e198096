/*
 * Stores an operation's key, name and code. The default section key is the key case-folded through
 * QString, so keys that differ only in letter case share one section.
 */
#include "ui/operateblocker/operatebase.h"

#include <QString>

#include <utility>

namespace orva::OperateBlocker {

TOperateBase::TOperateBase(std::string key, std::string name, std::int64_t code)
    : m_key(std::move(key)), m_name(std::move(name)), m_code(code)
{
}

TOperateBase::~TOperateBase() = default;

std::string TOperateBase::SectionKey() const { return FoldedKey(m_key); }

std::string FoldedKey(const std::string &key) { return QString::fromStdString(key).toCaseFolded().toStdString(); }

} // namespace orva::OperateBlocker
