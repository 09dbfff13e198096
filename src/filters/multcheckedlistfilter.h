#pragma once

#include "filters/listfilterbase.h"

class QCheckBox;
class QRadioButton;

namespace orva {

// "多选列表": at most 10 values checked (or "maxallowcheck"), searched in the mode "与（and）" or
// "或（or）", optionally "仅包含所选". The template holds a section per mode ("@AND", "@OR",
// "@ONLYAND", "@ONLYOR") and the text repeated per checked value after "@Loop" ("@P1" = the value);
// the repetitions, joined by " AND " / " OR " and bracketed when several, replace "[_Loop_]" in the
// mode's section, where "@PP" is the list of checked values.
class TMultCheckedListFilter final : public TListFilterBase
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
    int MaxAllowCheck() const override;

private:
    QRadioButton *m_and = nullptr;
    QRadioButton *m_or = nullptr;
    QCheckBox *m_only = nullptr;
};

} // namespace orva
