#pragma once

#include "filters/filteritembase.h"

#include <QDateTime>

class QCheckBox;
class QDateTimeEdit;

namespace orva {

// "日期": a start and an end ("@P1", "@P2" as "YYYY-MM-DD hh:nn:ss"). A bound at 1900-01-01 is
// unset; an item with neither bound set searches nothing. With "needtime" the check box
// "精确到时分" lets the operator give times; without it the range covers whole days. With
// "currentmonth" the range starts as the current month.
class TDateFilter final : public TFilterItemBase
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
    bool WithTime() const;
    void ShowTime(bool on);

    QDateTimeEdit *m_start = nullptr;
    QDateTimeEdit *m_end = nullptr;
    QCheckBox *m_needTime = nullptr;
};

// The unset bound of a date item, 1900-01-01 00:00:00.
QDateTime UnsetFilterDate();
// A date editor whose lowest value (shown blank) means "not set".
QDateTimeEdit *NewFilterDateEdit(QWidget *parent, const char *name);
// "yyyy-MM-dd HH:mm:ss".
std::string FilterDateText(const QDateTime &value);

} // namespace orva
