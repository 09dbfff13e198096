/*
 * Builds the date-range search item: two date editors whose lowest value, 1900-01-01, is shown
 * blank and means "not set", an optional time check box, and the step that turns both bounds into
 * a filled template. Condition refuses a half-set or reversed range with TFilterCheckError and,
 * without times, widens the range to whole days before filling @P1 and @P2. ReadState and
 * ApplyState keep both bounds and the check box as JSON text in one fixed format, so an unset
 * bound restores as unset. BuildControls has to run first, since the other methods use the widgets
 * it creates.
 */
#include "filters/datefilter.h"

#include "filters/filtercheckerror.h"
#include "filters/filtertemplate.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>

namespace orva {

QDateTime UnsetFilterDate()
{
    // The editors' minimum is this value, so an unset bound equals it and every set bound is
    // greater.
    return QDateTime(QDate(1900, 1, 1), QTime(0, 0, 0));
}

QDateTimeEdit *NewFilterDateEdit(QWidget *parent, const char *name)
{
    auto *edit = new QDateTimeEdit(parent);
    edit->setObjectName(name);
    edit->setMinimumDateTime(UnsetFilterDate());
    // The special value text is shown while the editor holds its minimum, so an unset bound
    // appears blank instead of as 1900-01-01.
    edit->setSpecialValueText(QStringLiteral(" "));
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setDateTime(UnsetFilterDate());
    return edit;
}

std::string FilterDateText(const QDateTime &value)
{
    // Condition sends this text to the template and ReadState stores it; ApplyState parses it back
    // with the same format.
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}

void TDateFilter::BuildControls(QWidget *row, QHBoxLayout *layout)
{
    m_start = NewFilterDateEdit(row, "dtpStart");
    m_end = NewFilterDateEdit(row, "dtpEnd");
    layout->addWidget(m_start);
    layout->addWidget(new QLabel(QStringLiteral("至"), row));
    layout->addWidget(m_end);
    // Without "needtime" m_needTime stays null, which WithTime, ApplyState and Reset test for.
    if (Description().IsOn("needtime")) {
        m_needTime = new QCheckBox(QStringLiteral("精确到时分"), row);
        m_needTime->setObjectName("chkNeedTime");
        // Toggling only changes the display format; whether times count is read through WithTime
        // when Condition runs.
        QObject::connect(m_needTime, &QCheckBox::toggled, row, [this](bool on) { ShowTime(on); });
        layout->addWidget(m_needTime);
    }
    // Gives the editors their starting range: the current month under "currentmonth", otherwise
    // unset.
    Reset();
}

bool TDateFilter::WithTime() const
{
    return m_needTime && m_needTime->isChecked();
}

void TDateFilter::ShowTime(bool on)
{
    const QString format = on ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd");
    m_start->setDisplayFormat(format);
    m_end->setDisplayFormat(format);
}

std::string TDateFilter::Condition()
{
    // Strictly greater, because the editor cannot go below the minimum and a bound equal to it is
    // unset.
    const bool hasStart = m_start->dateTime() > UnsetFilterDate();
    const bool hasEnd = m_end->dateTime() > UnsetFilterDate();
    // Neither bound set: an empty condition, so the item adds nothing to the search.
    if (!hasStart && !hasEnd)
        return std::string();
    if (!hasStart)
        throw TFilterCheckError(Caption() + "的起始时间必须选择时间");
    if (!hasEnd)
        throw TFilterCheckError(Caption() + "的结束时间必须选择时间");
    QDateTime start = m_start->dateTime();
    QDateTime end = m_end->dateTime();
    // Without times a start at 14:20 on one day and an end at 09:00 two days later become 00:00:00
    // and 23:59:59 of those days, so both end days count in full.
    if (!WithTime()) {
        start = QDateTime(start.date(), QTime(0, 0, 0));
        end = QDateTime(end.date(), QTime(23, 59, 59));
    }
    // Compared after widening, so with times off two bounds on the same day pass whatever times
    // the editors hold.
    if (start > end)
        throw TFilterCheckError(Caption() + "的起始时间必须小于截止时间，请重新选择");
    return FillFilterTemplate(FilterSQL(),
                              {{"@P1", TTemplateValue::Typed(FilterDateText(start))},
                               {"@P2", TTemplateValue::Typed(FilterDateText(end))}},
                              Caption());
}

TFilterState TDateFilter::ReadState() const
{
    QJsonObject data;
    // Unset bounds are stored as 1900-01-01 00:00:00, which ApplyState turns back into unset.
    data.insert("start", QString::fromStdString(FilterDateText(m_start->dateTime())));
    data.insert("end", QString::fromStdString(FilterDateText(m_end->dateTime())));
    data.insert("time", WithTime());
    return {DataText(data), {}};
}

void TDateFilter::ApplyState(const TFilterState &state)
{
    const QJsonObject data = ParseData(state.data);
    const auto read = [](const QJsonValue &value) {
        const QDateTime parsed = QDateTime::fromString(value.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // A missing or unreadable bound becomes unset instead of failing.
        return parsed.isValid() ? parsed : UnsetFilterDate();
    };
    // The box is set before the dates; toggled fires only when its state changes and then switches
    // the display format.
    if (m_needTime)
        m_needTime->setChecked(data.value("time").toBool());
    m_start->setDateTime(read(data.value("start")));
    m_end->setDateTime(read(data.value("end")));
}

void TDateFilter::Reset()
{
    if (m_needTime)
        m_needTime->setChecked(false);
    // The range runs from day 1 00:00:00 to the last day 23:59:59 of today's month; daysInMonth
    // gives that last day, e.g. 30 for a 30-day month.
    if (Description().IsOn("currentmonth")) {
        const QDate today = QDate::currentDate();
        m_start->setDateTime(QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0, 0)));
        m_end->setDateTime(QDateTime(QDate(today.year(), today.month(), today.daysInMonth()), QTime(23, 59, 59)));
    } else {
        m_start->setDateTime(UnsetFilterDate());
        m_end->setDateTime(UnsetFilterDate());
    }
}

} // namespace orva
