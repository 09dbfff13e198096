#pragma once

#include "filters/filteritembase.h"

#include <vector>

class QRadioButton;

namespace orva {

// "单选": up to three buttons ("radio1" … "radio3", each with "caption" and "width"), the one of
// "default" chosen first. The template holds a section per button after "@P1", "@P2", "@P3";
// the chosen button's section is the condition (an empty section searches nothing).
class TRadioFilter final : public TFilterItemBase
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
    int Chosen() const; // 1..3, 0 when none
    void Choose(int number);

    std::vector<std::pair<int, QRadioButton *>> m_buttons;
};

} // namespace orva
