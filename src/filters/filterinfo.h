#pragma once

#include "filters/filteritemdef.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace orva {

class TFilterItemBase;

// A search panel's items: created from the form's effective item rows in order, each building its
// row of controls under the parent; the form name, the operator and the client id under which
// items keep their working rows (goods choices, keyword matches).
class TFilterInfo
{
public:
    TFilterInfo(std::string formName, std::string operatorName, std::int64_t clientId, QWidget *parent);
    ~TFilterInfo();
    TFilterInfo(const TFilterInfo &) = delete;
    TFilterInfo &operator=(const TFilterInfo &) = delete;

    // Creates the items; an item that fails is left out and reported in the returned text
    // ("加载控件：" + name + " 出错，" + error, several joined by "\r\n"); "" when all loaded.
    std::string Load(const std::vector<TFilterItemDef> &defs);
    // Every item's condition in order, the non-empty ones joined by " and ", trimmed. Raises
    // TFilterCheckError at the first item whose input cannot be searched with.
    std::string Condition();
    void Reset();

    const std::vector<std::unique_ptr<TFilterItemBase>> &Items() const { return m_items; }
    TFilterItemBase *Find(const std::string &filterName) const;
    const std::string &FormName() const { return m_formName; }
    const std::string &OperatorName() const { return m_operatorName; }
    std::int64_t ClientId() const { return m_clientId; }
    QWidget *Parent() const { return m_parent; }

private:
    std::string m_formName;
    std::string m_operatorName;
    std::int64_t m_clientId = 0;
    QWidget *m_parent = nullptr;
    std::vector<std::unique_ptr<TFilterItemBase>> m_items;
};

} // namespace orva
