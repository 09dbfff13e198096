/*
 * Shows the drop-down form modally on the combo's items and applies the form's checked indexes on
 * OK. m_confirming brackets ApplyChecked so that Changed can record whether the keys really
 * changed.
 */
#include "controls/qmadvanceddbcombobox.h"

#include "controls/frmadvanceddata.h"
#include "ui/interaction.h"

namespace orva {

TQmAdvancedDBComboBox::TQmAdvancedDBComboBox(QWidget *parent) : TQmAdvancedDBComboBoxEx(parent) {}

void TQmAdvancedDBComboBox::DoDropDown()
{
    ShowDataForm();
}

bool TQmAdvancedDBComboBox::ShowDataForm()
{
    TfrmAdvancedData form(Items(), this);
    form.SetButtonsVisible(SelectAllButton, ReverseSelectButton, RecoverButton);
    if (ActiveInteraction().RunModal(form) != QDialog::Accepted)
        return false;
    m_confirming = true;
    m_changedWhileConfirming = false;
    const bool applied = ApplyChecked(form.CheckedIndexes());
    m_confirming = false;
    // If Changed already raised OnChange, it is not raised twice; otherwise a non-strict combo
    // raises it after every applied OK.
    if (applied && !StrictChange && !m_changedWhileConfirming && OnChange)
        OnChange();
    return applied;
}

void TQmAdvancedDBComboBox::Changed()
{
    if (m_confirming)
        m_changedWhileConfirming = true;
    TQmAdvancedDBComboBoxEx::Changed();
}

} // namespace orva
