#pragma once

#include <QDialog>

class QDateEdit;
class QTimeEdit;

namespace orva {

// Declared only: moc cannot read the three-way comparison of its header.
struct DateTime;

// "选择时间": a date editor and a time editor (to the second), OK and cancel.
//
// Opens on the value it is given; when that value is the empty date (1900-01-01 00:00:00) it opens
// on today's date and the current time instead, since no one means to pick 1900.
// Returned: Value() is the date and time shown when OK was pressed. SelectDateTime writes it into
// the argument and returns true; on cancel the argument is left as it was and the result is false.
class TForm_selDateTime final : public QDialog
{
    Q_OBJECT
public:
    TForm_selDateTime(QWidget *owner, const DateTime &initial);

    DateTime Value() const;

private:
    void btnOKClick();

    QDateEdit *dtpDate = nullptr;
    QTimeEdit *dtpTime = nullptr;
};

// Runs the picker modally through the interaction seam; see TForm_selDateTime for the result.
bool SelectDateTime(QWidget *owner, DateTime &value);

} // namespace orva
