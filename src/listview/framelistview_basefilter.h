#pragma once

#include "listview/filtercondition.h"

#include <QFrame>

#include <string>

class QCheckBox;
class QHBoxLayout;

namespace orva {

// One filter frame of a TFrameListView's filter panel: the check box chkTitle, captioned with the
// field's caption (the field name when it has none), switches the frame's condition on; Bevel1
// closes the frame. The kinds add their inputs to InputRow().
class TFrameListView_BaseFilter : public QFrame
{
    Q_OBJECT

public:
    TFrameListView_BaseFilter(QWidget *owner, const std::string &fieldName, const std::string &caption);

    const std::string &FieldName() const { return m_fieldName; }
    const std::string &Caption() const { return m_caption; }
    bool Active() const;
    void SetActive(bool on);

    // The fragment for the list's query; " " when the frame is inactive. A refused input carries
    // the message to show (the search stops).
    TFilterCondition Condition();
    // Puts a cell's value into the frame's input and switches the frame on.
    void SetValue(const std::string &value);
    // The control a refusal concerns.
    virtual QWidget *InputControl() const = 0;

protected:
    virtual TFilterCondition ActiveCondition() = 0;
    virtual void PutValue(const std::string &value) = 0;
    QHBoxLayout *InputRow() const { return m_inputRow; }

private:
    std::string m_fieldName;
    std::string m_caption;
    QCheckBox *m_chkTitle = nullptr;
    QFrame *m_bevel = nullptr;
    QHBoxLayout *m_inputRow = nullptr;
};

} // namespace orva
