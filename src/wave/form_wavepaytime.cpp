/*
 * Edits an optional payment-time range by day. The constructor ticks a side only when its incoming
 * string is non-empty and seeds its date edit from that string. Each checkbox enables its date
 * edit. Start and End turn a ticked side into a full timestamp and an unticked side into "".
 */
#include "wave/form_wavepaytime.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orva {

namespace {

// Only the first 10 characters are parsed as yyyy-MM-dd; a shorter string is taken whole. An empty
// or unparsable value falls back to today, so the edit never holds an invalid date.
QDate DayOf(const std::string &time)
{
    const QDate day = QDate::fromString(QString::fromStdString(time.substr(0, 10)), QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? day : QDate::currentDate();
}

} // namespace

TForm_WavePayTime::TForm_WavePayTime(QWidget *owner, const std::string &start, const std::string &end) : QDialog(owner)
{
    setObjectName("TForm_WavePayTime");
    setWindowTitle(QStringLiteral("付款时间"));
    chkStart = new QCheckBox(QStringLiteral("付款时间："), this);
    chkStart->setObjectName("chkStart");
    // An empty start leaves the box unticked; its date edit still shows today.
    chkStart->setChecked(!start.empty());
    dtpStart = new QDateEdit(DayOf(start), this);
    dtpStart->setObjectName("dtpStart");
    dtpStart->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpStart->setCalendarPopup(true);
    chkEnd = new QCheckBox(QStringLiteral("到"), this);
    chkEnd->setObjectName("chkEnd");
    chkEnd->setChecked(!end.empty());
    dtpEnd = new QDateEdit(DayOf(end), this);
    dtpEnd->setObjectName("dtpEnd");
    dtpEnd->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpEnd->setCalendarPopup(true);
    auto *range = new QHBoxLayout;
    range->addWidget(chkStart);
    range->addWidget(dtpStart);
    range->addWidget(chkEnd);
    range->addWidget(dtpEnd);
    auto *ok = new QPushButton(QStringLiteral("确定[&O]"), this);
    ok->setObjectName("btnOK");
    auto *cancel = new QPushButton(QStringLiteral("取消[&C]"), this);
    cancel->setObjectName("btnCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(range);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // toggled fires only on a change, and setChecked ran before these connections, so the enabled
    // state is also set once by hand below.
    connect(chkStart, &QCheckBox::toggled, dtpStart, &QWidget::setEnabled);
    connect(chkEnd, &QCheckBox::toggled, dtpEnd, &QWidget::setEnabled);
    dtpStart->setEnabled(chkStart->isChecked());
    dtpEnd->setEnabled(chkEnd->isChecked());
}

std::string TForm_WavePayTime::Start() const
{
    if (!chkStart->isChecked())
        return std::string();
    // A ticked start always covers the day from its first second.
    return dtpStart->date().toString(QStringLiteral("yyyy-MM-dd")).toStdString() + " 00:00:00";
}

std::string TForm_WavePayTime::End() const
{
    if (!chkEnd->isChecked())
        return std::string();
    // A ticked end always covers the day through its last second.
    return dtpEnd->date().toString(QStringLiteral("yyyy-MM-dd")).toStdString() + " 23:59:59";
}

} // namespace orva
