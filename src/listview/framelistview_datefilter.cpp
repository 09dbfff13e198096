/*
 * Date filter kind: two date pickers joined by a dash label give the begin and end day that
 * DateFilterCondition receives together with the field and caption. PutValue sets both bounds to
 * the single day read from a cell.
 */
#include "listview/framelistview_datefilter.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include "listview/filterframecondition.h"

namespace orva {

namespace {

QDateEdit *DatePicker(QWidget *parent, const char *name)
{
    // Each picker starts at today, is held within FilterDateMinimum to FilterDateMaximum, and is
    // shown as yyyy-MM-dd with a calendar popup.
    auto *picker = new QDateEdit(QDate::currentDate(), parent);
    picker->setObjectName(name);
    picker->setDisplayFormat("yyyy-MM-dd");
    picker->setCalendarPopup(true);
    picker->setDateRange(FilterDateMinimum(), FilterDateMaximum());
    return picker;
}

} // namespace

TFrameListView_DateFilter::TFrameListView_DateFilter(QWidget *owner, const std::string &fieldName,
                                                     const std::string &caption)
    : TFrameListView_BaseFilter(owner, fieldName, caption)
{
    m_begin = DatePicker(this, "dtp_begin");
    m_end = DatePicker(this, "dtp_end");
    auto *to = new QLabel(QStringLiteral("——"), this);
    to->setObjectName("lblTo");
    InputRow()->addWidget(m_begin, 1);
    InputRow()->addWidget(to);
    InputRow()->addWidget(m_end, 1);
}

// A refusal is always pointed at the end picker.
QWidget *TFrameListView_DateFilter::InputControl() const { return m_end; }

TFilterCondition TFrameListView_DateFilter::ActiveCondition()
{
    return DateFilterCondition(FieldName(), Caption(), m_begin->date(), m_end->date());
}

void TFrameListView_DateFilter::PutValue(const std::string &value)
{
    const QString text = QString::fromStdString(value).trimmed();
    // Only the first ten characters are parsed, so a cell holding a date and a time still yields
    // its day. Anything that does not parse, an empty cell included, gives today.
    QDate date = QDate::fromString(text.left(10), "yyyy-MM-dd");
    if (!date.isValid())
        date = QDate::currentDate();
    m_begin->setDate(date);
    m_end->setDate(date);
}

} // namespace orva
