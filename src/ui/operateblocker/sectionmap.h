#pragma once

#include <map>
#include <string>

namespace orva::OperateBlocker {

class TOperate;

// The running operations of a list by their section key (the case-folded key, with the scope of
// an instance operation): one operation per section.
class TSectionMap
{
public:
    TOperate *Find(const std::string &sectionKey) const;
    void Add(const std::string &sectionKey, TOperate *operate);
    void Remove(const std::string &sectionKey, const TOperate *operate);
    bool Empty() const { return m_operates.empty(); }

private:
    std::map<std::string, TOperate *> m_operates;
};

} // namespace orva::OperateBlocker
