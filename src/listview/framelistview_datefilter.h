#pragma once

#include "listview/framelistview_basefilter.h"

class QDateEdit;

namespace orva {

// The date frame: dtp_begin "——" dtp_end, whole days from 2016-01-01 to 2099-12-31 (today at first).
class TFrameListView_DateFilter final : public TFrameListView_BaseFilter
{
    Q_OBJECT

public:
    TFrameListView_DateFilter(QWidget *owner, const std::string &fieldName, const std::string &caption);
    QWidget *InputControl() const override;

protected:
    TFilterCondition ActiveCondition() override;
    // The cell's date for both bounds; today when the cell holds no date.
    void PutValue(const std::string &value) override;

private:
    QDateEdit *m_begin = nullptr;
    QDateEdit *m_end = nullptr;
};

} // namespace orva
