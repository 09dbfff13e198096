#pragma once

#include "listview/framelistview_basefilter.h"

class QLineEdit;

namespace orva {

// The number frame: edt_begin "——" edt_end, typed under the number rules (FloatFilterKeyAllowed).
class TFrameListView_FloatFilter final : public TFrameListView_BaseFilter
{
    Q_OBJECT

public:
    TFrameListView_FloatFilter(QWidget *owner, const std::string &fieldName, const std::string &caption);
    QWidget *InputControl() const override;

protected:
    TFilterCondition ActiveCondition() override;
    // The cell's number for both bounds; 0 when the cell holds no number.
    void PutValue(const std::string &value) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_begin = nullptr;
    QLineEdit *m_end = nullptr;
    QLineEdit *m_refused = nullptr;
};

} // namespace orva
