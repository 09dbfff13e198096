/*
 * A modal date-and-time picker. The constructor seeds a date editor and a to-the-second time
 * editor from the given DateTime, or from the current moment when that value is the empty date,
 * and Value reads the two editors back into a DateTime. SelectDateTime runs the dialog and copies
 * Value into its argument only when the dialog was accepted.
 */
#include "pickers/form_seldatetime.h"

#include "orva/datetime.h"
#include "ui/interaction.h"

#include <QDateEdit>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace orva {

TForm_selDateTime::TForm_selDateTime(QWidget *owner, const DateTime &initial) : QDialog(owner)
{
    setObjectName("TForm_selDateTime");
    setWindowTitle(QStringLiteral("选择时间"));
    setMinimumWidth(260);

    QDateTime start = QDateTime::currentDateTime();
    // Milliseconds are dropped so the seeded time equals what the HH:mm:ss editor shows; e.g.
    // 10:15:30.742 becomes 10:15:30.
    start.setTime(QTime(start.time().hour(), start.time().minute(), start.time().second()));
    if (!initial.IsEmptyDate())
        start = QDateTime(QDate(initial.year, initial.month, initial.day),
                          QTime(initial.hour, initial.minute, initial.second));

    dtpDate = new QDateEdit(start.date(), this);
    dtpDate->setObjectName("dtpDate");
    dtpDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpDate->setCalendarPopup(true);
    // The date editor cannot go below 1900-01-01, the empty date.
    dtpDate->setMinimumDate(QDate(1900, 1, 1));
    dtpTime = new QTimeEdit(start.time(), this);
    dtpTime->setObjectName("dtpTime");
    dtpTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("日期："), dtpDate);
    form->addRow(QStringLiteral("时间："), dtpTime);

    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName("btnOK");
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName("btnCancel");
    connect(ok, &QPushButton::clicked, this, &TForm_selDateTime::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

DateTime TForm_selDateTime::Value() const
{
    const QDate date = dtpDate->date();
    const QTime time = dtpTime->time();
    // The fields are filled in year, month, day, hour, minute, second order, from whatever the
    // editors show at the moment of the call.
    return DateTime{date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()};
}

void TForm_selDateTime::btnOKClick()
{
    accept();
}

bool SelectDateTime(QWidget *owner, DateTime &value)
{
    TForm_selDateTime dialog(owner, value);
    if (ActiveInteraction().RunModal(dialog) != QDialog::Accepted)
        return false;
    value = dialog.Value();
    return true;
}

} // namespace orva
