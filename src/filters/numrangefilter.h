#pragma once

#include "filters/filteritembase.h"

class QCheckBox;
class QLineEdit;

namespace orva {

// "数量": a lower and an upper bound ("@P1", "@P2"), both numbers, not negative unless
// "allowinputminus", the upper not below the lower. With "needcheck" a check box (captioned
// "needchecklabel") switches the item on. A column of the template that the operator may not see
// (the list's field-group rights) refuses the search.
class TNumRangeFilter : public TFilterItemBase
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
    void CheckRights() const;

    QLineEdit *m_min = nullptr;
    QLineEdit *m_max = nullptr;
    QCheckBox *m_check = nullptr;
};

// The refusal for an item whose template reads a column withheld from the operator ("" when none).
std::string WithheldColumnMessage(const std::string &caption, const std::string &templateText);

} // namespace orva
