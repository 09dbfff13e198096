/*
 * Shows one date-time editor, or a start and an end, and fills "@P1" and "@P2" of the template
 * with them. In point mode there is no end editor and the start stands for both ends. Times not
 * after UnsetFilterDate count as unset, and the saved state keeps each editor's time as text under
 * "start" and "end".
 */
#include "filters/stadatefilter.h"

#include "filters/datefilter.h"
#include "filters/filtercheckerror.h"
#include "filters/filtertemplate.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>

namespace orva {

void TStaDateFilter::BuildControls(QWidget *row, QHBoxLayout *layout)
{
    layout->addWidget(new QLabel(Point() ? QStringLiteral("统计时间点：") : QStringLiteral("统计时间："), row));
    m_start = NewFilterDateEdit(row, "dtpStart");
    m_start->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    layout->addWidget(m_start);
    if (!Point()) {
        layout->addWidget(new QLabel(QStringLiteral("至："), row));
        m_end = NewFilterDateEdit(row, "dtpEnd");
        m_end->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        layout->addWidget(m_end);
    }
    // Reset runs once every editor exists, since it writes to m_end when there is one.
    Reset();
}

std::string TStaDateFilter::Condition()
{
    const QDateTime start = m_start->dateTime();
    const QDateTime end = m_end ? m_end->dateTime() : start;
    const bool hasStart = start > UnsetFilterDate();
    const bool hasEnd = end > UnsetFilterDate();
    // Both unset means no condition; one of them unset, or a start after the end, is refused.
    if (!hasStart && !hasEnd)
        return std::string();
    if (!hasStart)
        throw TFilterCheckError(Caption() + "的起始时间必须选择时间");
    if (!hasEnd)
        throw TFilterCheckError(Caption() + "的结束时间必须选择时间");
    if (start > end)
        throw TFilterCheckError(Caption() + "的起始时间必须小于截止时间，请重新选择");
    return FillFilterTemplate(FilterSQL(),
                              {{"@P1", TTemplateValue::Typed(FilterDateText(start))},
                               {"@P2", TTemplateValue::Typed(FilterDateText(end))}},
                              Caption());
}

TFilterState TStaDateFilter::ReadState() const
{
    QJsonObject data;
    data.insert("start", QString::fromStdString(FilterDateText(m_start->dateTime())));
    // Only range mode saves "end"; ApplyState likewise skips it without an end editor.
    if (m_end)
        data.insert("end", QString::fromStdString(FilterDateText(m_end->dateTime())));
    return {DataText(data), {}};
}

void TStaDateFilter::ApplyState(const TFilterState &state)
{
    const QJsonObject data = ParseData(state.data);
    const auto read = [](const QJsonValue &value) {
        // Text that doesn't parse in the saved format leaves the editor unset.
        const QDateTime parsed = QDateTime::fromString(value.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return parsed.isValid() ? parsed : UnsetFilterDate();
    };
    m_start->setDateTime(read(data.value("start")));
    if (m_end)
        m_end->setDateTime(read(data.value("end")));
}

void TStaDateFilter::Reset()
{
    // Unset until the operator picks a time, unless the item starts on the current month.
    const QDate today = QDate::currentDate();
    const bool month = Description().IsOn("currentmonth");
    if (!m_end) {
        // Point mode with currentmonth starts at today 00:00:00.
        m_start->setDateTime(month ? QDateTime(today, QTime(0, 0, 0)) : UnsetFilterDate());
        return;
    }
    // In a 30-day month the range runs from day 1 00:00:00 to day 30 23:59:59.
    m_start->setDateTime(month ? QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0, 0)) : UnsetFilterDate());
    m_end->setDateTime(month ? QDateTime(QDate(today.year(), today.month(), today.daysInMonth()), QTime(23, 59, 59))
                             : UnsetFilterDate());
}

} // namespace orva
