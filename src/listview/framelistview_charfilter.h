#pragma once

#include "listview/framelistview_basefilter.h"

class QComboBox;

namespace orva {

// The text frame: cmb_char (editable); its trimmed text matches with "like" as typed.
class TFrameListView_CharFilter final : public TFrameListView_BaseFilter
{
    Q_OBJECT

public:
    TFrameListView_CharFilter(QWidget *owner, const std::string &fieldName, const std::string &caption);
    QWidget *InputControl() const override;

protected:
    TFilterCondition ActiveCondition() override;
    void PutValue(const std::string &value) override;

private:
    QComboBox *m_cmbChar = nullptr;
};

} // namespace orva
