/*
 * Holds a panel's items. Load creates each item through the kind factory in row order and has it
 * build its row of controls under the parent. Condition, Reset and Find then walk the items in
 * that same order.
 */
#include "filters/filterinfo.h"

#include "filters/filteritembase.h"
#include "filters/filteritemfactory.h"
#include "filters/filtertemplate.h"

#include <exception>

namespace orva {

TFilterInfo::TFilterInfo(std::string formName, std::string operatorName, std::int64_t clientId, QWidget *parent)
    : m_formName(std::move(formName)), m_operatorName(std::move(operatorName)), m_clientId(clientId), m_parent(parent)
{
}

TFilterInfo::~TFilterInfo() = default;

std::string TFilterInfo::Load(const std::vector<TFilterItemDef> &defs)
{
    std::string failures;
    for (const TFilterItemDef &def : defs) {
        try {
            std::unique_ptr<TFilterItemBase> item = CreateFilterItem(def, *this);
            // Rows are numbered from the count of items already loaded, so a failed definition
            // takes no number. If the first definition fails, the second is numbered 1.
            item->CreateControls(m_parent, static_cast<int>(m_items.size()) + 1);
            m_items.push_back(std::move(item));
        } catch (const std::exception &e) {
            // Each failure is caught per definition so the remaining items still load; only the
            // first message goes without the "\r\n" separator.
            failures += (failures.empty() ? "加载控件：" : "\r\n加载控件：") + def.filterName + " 出错，" + e.what();
        }
    }
    return failures;
}

std::string TFilterInfo::Condition()
{
    std::string joined;
    for (const auto &item : m_items) {
        // Empty conditions are skipped so no stray " and " appears. An exception from an item
        // leaves this method without a result.
        const std::string condition = TrimmedText(item->Condition());
        if (!condition.empty())
            joined += (joined.empty() ? "" : " and ") + condition;
    }
    return TrimmedText(joined);
}

void TFilterInfo::Reset()
{
    for (const auto &item : m_items)
        item->Reset();
}

TFilterItemBase *TFilterInfo::Find(const std::string &filterName) const
{
    for (const auto &item : m_items)
        if (item->FilterName() == filterName)
            return item.get();
    return nullptr;
}

} // namespace orva
