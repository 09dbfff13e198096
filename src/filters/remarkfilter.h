#pragma once

#include "filters/filteritembase.h"

class QRadioButton;

namespace orva {

// "备注": "不限", "有" or "无" for the template's column: "有" searches a non-empty text
// (" != '' "), "无" an empty one ("='' ").
class TReMarkFilter final : public TFilterItemBase
{
public:
    using TFilterItemBase::TFilterItemBase;

    std::string Condition() override;
    TFilterState ReadState() const override;
    void ApplyState(const TFilterState &state) override;
    void Reset() override;

protected:
    void BuildControls(QWidget *row, QHBoxLayout *layout) override;

private:
    QRadioButton *m_any = nullptr;
    QRadioButton *m_with = nullptr;
    QRadioButton *m_without = nullptr;
};

} // namespace orva
