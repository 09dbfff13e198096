/*
 * Builds a button embedded in an edit, hidden at first and never focused, that passes its clicks
 * to OnButtonClick when one is set.
 */
#include "controls/editbutton.h"

#include "controls/qmfuzzyedit.h"

namespace orva {

TEditButton::TEditButton(TQmFuzzyEdit *edit, bool fuzzyButton)
    : QToolButton(edit), m_edit(edit), m_fuzzyButton(fuzzyButton)
{
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
    setVisible(false);
    connect(this, &QToolButton::clicked, this, [this] {
        if (OnButtonClick)
            OnButtonClick(*this);
    });
}

} // namespace orva
