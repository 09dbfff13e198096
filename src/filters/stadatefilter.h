#pragma once

#include "filters/filteritembase.h"

class QDateTimeEdit;

namespace orva {

// "统计时间": with "datenodes" = "1" one point in time ("统计时间点：", "@P1" and "@P2" both take
// it); otherwise a range "统计时间：" … "至：". With "currentmonth" the range starts as the
// current month, from "yyyy-mm-01 00:00:00" to the month's last day "23:59:59".
class TStaDateFilter final : public TFilterItemBase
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
    bool Point() const { return Description().IsOn("datenodes"); }

    QDateTimeEdit *m_start = nullptr;
    QDateTimeEdit *m_end = nullptr;
};

} // namespace orva
