#pragma once

#include "filters/listfilterbase.h"

class QRadioButton;

namespace orva {

// "可选列表": "不限", "是" or "否" with values checked in a list; "是" searches the template's
// column " in " the checked keys, "否" " not in " them.
class TOptionalListFilter final : public TListFilterBase
{
public:
    using TListFilterBase::TListFilterBase;

    std::string Condition() override;
    TFilterState ReadState() const override;
    void ApplyState(const TFilterState &state) override;
    void Reset() override;

protected:
    void BuildControls(QWidget *row, QHBoxLayout *layout) override;
    bool MultiChoice() const override { return true; }

private:
    QRadioButton *m_any = nullptr;
    QRadioButton *m_yes = nullptr;
    QRadioButton *m_no = nullptr;
};

} // namespace orva
