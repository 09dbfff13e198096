#pragma once

#include "controls/qmadvanceddbcomboboxex.h"

namespace orva {

// The full advanced combo: dropping down opens the drop-down form (search, check all, reverse,
// restore) and takes its checked set on OK; cancel keeps the previous choice.
class TQmAdvancedDBComboBox : public TQmAdvancedDBComboBoxEx
{
    Q_OBJECT
public:
    explicit TQmAdvancedDBComboBox(QWidget *parent = nullptr);

    bool SelectAllButton = true;
    bool ReverseSelectButton = true;
    bool RecoverButton = true;
    // Raise OnChange only when the keys really changed (otherwise after every OK).
    bool StrictChange = true;

    // Opens the drop-down form modally; true when the user confirmed.
    bool ShowDataForm();

protected:
    void DoDropDown() override;
    void Changed() override;

private:
    bool m_confirming = false;
    bool m_changedWhileConfirming = false;
};

} // namespace orva
